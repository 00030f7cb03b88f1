/*
 * Lays out a grid of tile backgrounds and fits it to the play area. OnAwake derives numTiles, then
 * BuildTable clones the template into bgTiles and runs the first layout; later calls of
 * PlacePieces move and rescale the same tiles. Within a layout the pitch tileSize comes first,
 * since the field's size, both centres and the tile scale are worked out from it. A tile's index
 * is row * columns + col, so the dimensions must not change once the table is built.
 */
#include "minigames/game_with_table.h"

#include <algorithm>

#include "util/engine_utils.h"

using namespace bs;

BS_REGISTER_COMPONENT(GameWithTable);
void GameWithTable::DescribeFields(TypeBuilder<GameWithTable>& t) {
    t.Field<float>("fieldMaxWidth", &GameWithTable::fieldMaxWidth);
    t.Field<float>("fieldMaxHeight", &GameWithTable::fieldMaxHeight);
    t.Field("tileRelativeSpacing", &GameWithTable::tileRelativeSpacing).Markers(CanBeZero);
    t.Field("fieldWidth", &GameWithTable::fieldWidth).Private().NonSerialized();
    t.Field("fieldHeight", &GameWithTable::fieldHeight).Private().NonSerialized();
    t.Field("columns", &GameWithTable::columns);
    t.Field("rows", &GameWithTable::rows);
    t.Field("numTiles", &GameWithTable::numTiles).Protected().NonSerialized();
    t.Field("tileSize", &GameWithTable::tileSize).Protected().NonSerialized();
    t.Field("tileBgScale", &GameWithTable::tileBgScale).Protected().NonSerialized();
    t.Field<Vec3>("tableCenterPos", &GameWithTable::tableCenterPos);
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
    // Extents are half sizes. Without a template the width is 0, and PlacePieces then sets
    // tileBgScale to 0 rather than divide by it.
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
    // The slots exist even when a clone fails: such a slot holds null and PlacePieces skips it, so
    // the other tiles keep their indices.
    bgTiles.resize(static_cast<size_t>(numTiles));
    const KitSprite* tpl = templateTileBg.get();
    if (!tpl) return;
    for (int i = 0; i < numTiles; ++i) {
        KitSprite* tile = Instantiate(tpl, tableCenterPos, Vec3{});
        if (!tile) continue;
        tile->GetSceneObject()->SetParent(GetSceneObject(), true);
        bgTiles[static_cast<size_t>(i)] = tile;
    }
    // The qualified name keeps the call in this class: an override that also places sprites is not
    // entered while the table is being built. AsideWidth and the other virtual hooks still reach
    // the derived class.
    GameWithTable::PlacePieces();
}

void GameWithTable::PlacePieces() {
    if (columns <= 0 || rows <= 0) return;
    const float c = static_cast<float>(columns), r = static_cast<float>(rows);
    const Area area = PlayArea();
    const float aside = AsideWidth(), asideTiles = AsideWidthInTiles();
    // On a tall play area (a portrait window) the aside goes above the table, not beside it.
    asideAbove = (aside > 0 || asideTiles > 0) && area.Height() > area.Width() * 1.2f;
    // The largest pitch within the field's bounds that also fits the play area, the aside included.
    const float byWidth = asideAbove ? area.Width() / c : (area.Width() - aside) / (c + asideTiles);
    // The aside costs a fixed part plus asideTiles pitches, so along the axis it shares with the
    // table the pitch is (length - aside) / (tiles + asideTiles).
    const float byHeight = asideAbove ? (area.Height() - aside) / (r + asideTiles) : area.Height() / r;
    // For 5 by 5 tiles, field bounds of 2.4 by 1.6, an area of 3.2 by 1.8 and an aside of 0.35 on
    // the left, the candidates are 0.48, 0.32, 0.57 and 0.36, so the pitch is 0.32. An aside wider
    // than the area would make it negative, hence the floor of 0.
    tileSize = std::max(std::min({fieldMaxWidth / c, fieldMaxHeight / r, byWidth, byHeight}), 0.0f);
    fieldWidth = c * tileSize;
    fieldHeight = r * tileSize;
    const float asideSize = aside + asideTiles * tileSize;
    const bool hasAside = aside > 0 || asideTiles > 0;
    // The authored places where the table and the aside both fit between the controls.
    const float asideX = AuthoredAsideCenterX(), asideHalf = AsideHalfWidth();
    // The 1e-4 slack keeps rounding from rejecting a table that just fills the area.
    const bool authoredFits = tableCenterPos.x - fieldWidth / 2 >= area.left - 1e-4f && tableCenterPos.x + fieldWidth / 2 <= area.right + 1e-4f &&
                              tableCenterPos.y - fieldHeight / 2 >= area.bottom - 1e-4f && tableCenterPos.y + fieldHeight / 2 <= area.top + 1e-4f &&
                              (!hasAside || (asideX - asideHalf >= area.left - 1e-4f && asideX + asideHalf <= tableCenterPos.x - fieldWidth / 2 + 1e-4f));
    if (authoredFits) {
        asideAbove = false;
        tableCenter = tableCenterPos;
        asideCenter = {asideX, tableCenterPos.y, tableCenterPos.z};
    } else {
        // Otherwise the table and the aside are centred as one group.
        const float groupWidth = fieldWidth + (asideAbove ? 0 : asideSize);
        const float groupHeight = fieldHeight + (asideAbove ? asideSize : 0);
        const float groupLeft = (area.left + area.right) / 2 - groupWidth / 2;
        const float groupY = CenterYIn(area, groupHeight);
        // The table takes the right end of the group, or its lower end when the aside is above.
        // With a table 1.6 wide and an aside of 0.4 centred on 0, groupLeft is -1, the table's
        // centre 0.2 and the aside's -0.8.
        tableCenter = {groupLeft + groupWidth - fieldWidth / 2, groupY - groupHeight / 2 + fieldHeight / 2, tableCenterPos.z};
        asideCenter = asideAbove ? Vec3{tableCenter.x, tableCenter.y + fieldHeight / 2 + asideSize / 2, tableCenter.z}
                                 : Vec3{tableCenter.x - fieldWidth / 2 - asideSize / 2, tableCenter.y, tableCenter.z};
    }
    const float w = TemplateTileWidth();
    // A column holds r backgrounds and r - 1 gaps: 5 rows at a spacing of 0.05 make 5.2
    // backgrounds, so a field 1.6 high gives about 0.308 for one, divided by the template's width
    // to get a scale.
    tileBgScale = w > 0 ? fieldHeight / (tileRelativeSpacing * (r - 1) + r) / w : 0;
    for (int row = 0; row < rows; ++row) {
        for (int col = 0; col < columns; ++col) {
            const size_t i = static_cast<size_t>(row * columns + col);
            KitSprite* tile = i < bgTiles.size() ? bgTiles[i].get() : nullptr;
            if (!tile) continue;
            SceneObject* o = tile->GetSceneObject();
            o->SetPosition({tableCenter.x + (static_cast<float>(col) + 0.5f) * tileSize - fieldWidth / 2,
                            tableCenter.y + fieldHeight / 2 - (static_cast<float>(row) + 0.5f) * tileSize, tableCenter.z});
            o->localScale = {tileBgScale, tileBgScale, tileBgScale};
        }
    }
}

