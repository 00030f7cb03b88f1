#include "minigames/game_with_table.h"

#include <algorithm>

#include "util/engine_utils.h"

using namespace bs;

BS_REGISTER_COMPONENT(GameWithTable);
void GameWithTable::DescribeFields(TypeBuilder<GameWithTable>& t) {
    t.Field("fieldMaxWidth", &GameWithTable::fieldMaxWidth);
    t.Field("fieldMaxHeight", &GameWithTable::fieldMaxHeight);
    t.Field("tileRelativeSpacing", &GameWithTable::tileRelativeSpacing).Markers(CanBeZero);
    t.Field("fieldWidth", &GameWithTable::fieldWidth).Private().NonSerialized();
    t.Field("fieldHeight", &GameWithTable::fieldHeight).Private().NonSerialized();
    t.Field("columns", &GameWithTable::columns);
    t.Field("rows", &GameWithTable::rows);
    t.Field("numTiles", &GameWithTable::numTiles).Protected().NonSerialized();
    t.Field("tileSize", &GameWithTable::tileSize).Protected().NonSerialized();
    t.Field("tileBgScale", &GameWithTable::tileBgScale).Protected().NonSerialized();
    t.Field("tableCenterPos", &GameWithTable::tableCenterPos);
    t.Field("bgTiles", &GameWithTable::bgTiles).Protected().NonSerialized();
    t.Field("placedSprites", &GameWithTable::placedSprites).Protected().NonSerialized();
    t.Field("templateTileBg", &GameWithTable::templateTileBg);
}

void GameWithTable::OnAwake() {
    Game::OnAwake();
    numTiles = columns * rows;
    BuildTable();
}

float GameWithTable::TemplateTileWidth() const {
    const KitSprite* tpl = templateTileBg.get();
    return tpl ? tpl->LocalBounds().extents.x * 2 : 0;
}

void GameWithTable::ScaleSpriteToFitSize(SceneObject* sprite, float reqSize) {
    if (!sprite) return;
    const Bounds b = EngineUtils::GetBoundsOfObjectWithItsChildren(sprite);
    const float m = std::max(b.Size().x, b.Size().y);
    // A sprite with no extent can't be fitted; it keeps its scale rather than become infinite.
    if (m <= 0) return;
    sprite->localScale = sprite->localScale * (reqSize * 0.8f / m);
}

void GameWithTable::BuildTable() {
    bgTiles.clear();
    // A table without rows or columns is a set-up fault that validation has already named.
    if (columns <= 0 || rows <= 0) return;
    tileSize = std::min(fieldMaxWidth / static_cast<float>(columns), fieldMaxHeight / static_cast<float>(rows));
    fieldWidth = static_cast<float>(columns) * tileSize;
    fieldHeight = static_cast<float>(rows) * tileSize;
    bgTiles.resize(static_cast<size_t>(numTiles));
    const float w = TemplateTileWidth();
    const float r = static_cast<float>(rows);
    tileBgScale = w > 0 ? fieldHeight / (tileRelativeSpacing * (r - 1) + r) / w : 0;
    const KitSprite* tpl = templateTileBg.get();
    if (!tpl) return;
    for (int row = 0; row < rows; ++row) {
        for (int c = 0; c < columns; ++c) {
            const Vec3 pos{tableCenterPos.x + (static_cast<float>(c) + 0.5f) * tileSize - fieldWidth / 2,
                           tableCenterPos.y + fieldHeight / 2 - (static_cast<float>(row) + 0.5f) * tileSize,
                           tableCenterPos.z};
            KitSprite* tile = Instantiate(tpl, pos, Vec3{});
            if (!tile) continue;
            SceneObject* o = tile->GetSceneObject();
            o->localScale = {tileBgScale, tileBgScale, tileBgScale};
            o->SetParent(GetSceneObject(), true);
            bgTiles[static_cast<size_t>(row * columns + c)] = tile;
        }
    }
}
