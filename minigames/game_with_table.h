// A minigame laid out as a table: a grid of equally sized tile backgrounds in the middle of the
// scene, the largest that fits the field, with a small gap between tiles. The Schulte table and
// the correction task stand on it; they place their sprites on the tiles.
#pragma once

#include <vector>

#include "engine/render/kit_sprite.h"
#include "framework/game.h"
#include "minigames/table_field.h"

class GameWithTable : public Game, public TableField {
    BS_COMPONENT(GameWithTable, Game)
public:
    GameWithTable() : TableField{2.4f, 1.6f} {}
    // The gap between two tile backgrounds as a fraction of a tile background.
    float tileRelativeSpacing = 0.05f;
    int columns = 0;
    int rows = 0;
    bs::Ref<bs::KitSprite> templateTileBg;

    // The larger side of the sprite with its children becomes 0.8 of reqSize.
    static void ScaleSpriteToFitSize(bs::SceneObject* sprite, float reqSize);

    float TileSize() const { return tileSize; }
    float TileBgScale() const { return tileBgScale; }
    const std::vector<bs::Ref<bs::KitSprite>>& BgTiles() const { return bgTiles; }

    // The table's centre as placed for the current screen.
    bs::Vec3 TableCenter() const { return tableCenter; }

protected:
    void OnAwake() override;
    void BuildTable();
    // Sizes the table to the play area (and the field's largest size) and moves the tiles there.
    void PlacePieces() override;
    // What stands left of the table (the sample or the next-number tip), as a width in world
    // units plus a width in tiles: the table and it share the play area, centred as one.
    virtual float AsideWidth() const { return 0; }
    virtual float AsideWidthInTiles() const { return 0; }
    // Where the aside's centre stands beside the authored table, and half its drawn width: the
    // authored places are kept whenever both fit the play area.
    virtual float AuthoredAsideCenterX() const { return tableCenterPos.x; }
    virtual float AsideHalfWidth() const { return 0; }
    // The centre of the aside's place: left of the table, or above it on a tall play area.
    bs::Vec3 AsideCenter() const { return asideCenter; }
    bs::Vec3 asideCenter;
    bs::Vec3 tableCenter{0, 0.2f, 0};
    bool asideAbove = false;
    // The width of the tile template's sprite in its own coordinates.
    float TemplateTileWidth() const;

    int numTiles = 0;
    float tileSize = 0;  // the pitch: distance between the centres of neighbouring tiles
    float tileBgScale = 0;
    std::vector<bs::Ref<bs::KitSprite>> bgTiles;  // row by row from the top left
    std::vector<bs::Ref<bs::SceneObject>> placedSprites;

private:
    float fieldWidth = 0;
    float fieldHeight = 0;
};
