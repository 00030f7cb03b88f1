// A rectangular field of hexagonal tiles, each with a small variant number (a terrain kind),
// and for each tile the six-bit set of directions in which the neighbour has the same variant,
// so that tile pictures can join up with their neighbours. Also walks neighbours and tiles
// within a hex distance. HexTileModelSelector turns such a set into a tile model.
//
// Tiles are stored row by row (index = row * columns + column, row 0 first). Columns are
// vertical stacks of flat-topped hexagons; odd columns sit half a tile lower than even ones.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/handle.h"
#include "framework/checked_behaviour.h"

namespace bs {
class SceneObject;
}

enum class HexTileNeighbor : int { TOP = 0, TOP_RIGHT = 1, BOTTOM_RIGHT = 2, BOTTOM = 3, BOTTOM_LEFT = 4, TOP_LEFT = 5, NUM_OF = 6 };

constexpr uint8_t HexNeighborBit(HexTileNeighbor direction) { return static_cast<uint8_t>(1u << static_cast<int>(direction)); }

class HexField {
public:
    // A field with every variant 0. Fewer than one row or column gives an empty field (and one
    // error line naming the scene).
    HexField(int rows, int columns);
    // A field over `tileVariants` (taken, not copied); an array of the wrong length is logged and
    // cut or padded with variant 0 to rows * columns.
    HexField(std::vector<uint8_t> tileVariants, int rows, int columns);
    virtual ~HexField() = default;

    // Whether the field's border counts as a same-variant neighbour for tiles of `variant`.
    // C++ does not dispatch to a derived class from a base constructor, so a derived field that
    // overrides this calls RecomputeAllNeighborsBitsets() in its own constructor.
    virtual bool ConsiderBorderAsNeighborForTileVariant(uint8_t variant) const;
    virtual void CleanUp() {}

    int Rows() const { return rows; }
    int Columns() const { return columns; }
    int Area() const { return area; }

    const std::vector<uint8_t>& TileVariantsByteArray() const { return tileVariants; }
    const std::vector<uint8_t>& TileNeighborsBitsetArray() const { return tileNeighborsBitsets; }
    uint8_t GetVariantOfTile(int tileIndex) const;
    uint8_t GetNeighborsBitsetOfTile(int tileIndex) const;

    // Changes one tile and keeps every neighbour set right.
    void SetTileVariant(int tileIndex, uint8_t newTileVariant);
    void RecomputeAllNeighborsBitsets();

    // The neighbour of (row, column) in `direction`; false when it lies outside the field.
    bool GetNeighbor(int row, int column, HexTileNeighbor direction, int& neighborRow, int& neighborColumn) const;
    bool IsInside(int row, int column) const { return row >= 0 && row < rows && column >= 0 && column < columns; }

    // `processTile(row, column, index)` for each neighbour inside the field, TOP to TOP_LEFT.
    template <class ProcessTile>
    void ForAllTileNeighbors(int index, ProcessTile&& processTile) const;
    // The neighbours as above, then the tile itself.
    template <class ProcessTile>
    void ForAllTileNeighborsAndTileItself(int index, ProcessTile&& processTile) const;
    // Every tile at most `range` steps from the tile at `index`, the centre included, row by row.
    template <class ProcessTile>
    void ForAllTilesInRangeOf(int index, int range, ProcessTile&& processTile) const;

    int GetHexDistanceBetweenTiles(int index1, int index2) const;
    static int GetHexDistanceBetweenTiles(int row1, int column1, int row2, int column2);

protected:
    uint8_t ComputeNeighborsBitset(int row, int column) const;
    void CheckIndex(int tileIndex) const;

    int rows = 0;
    int columns = 0;
    int area = 0;
    std::vector<uint8_t> tileVariants;
    std::vector<uint8_t> tileNeighborsBitsets;
};

template <class ProcessTile>
void HexField::ForAllTileNeighbors(int index, ProcessTile&& processTile) const {
    CheckIndex(index);
    const int row = index / columns, column = index % columns;
    for (int d = 0; d < static_cast<int>(HexTileNeighbor::NUM_OF); ++d) {
        int r, c;
        if (GetNeighbor(row, column, static_cast<HexTileNeighbor>(d), r, c)) processTile(r, c, r * columns + c);
    }
}

template <class ProcessTile>
void HexField::ForAllTileNeighborsAndTileItself(int index, ProcessTile&& processTile) const {
    ForAllTileNeighbors(index, processTile);
    processTile(index / columns, index % columns, index);
}

template <class ProcessTile>
void HexField::ForAllTilesInRangeOf(int index, int range, ProcessTile&& processTile) const {
    CheckIndex(index);
    const int row = index / columns, column = index % columns;
    const int rowEnd = row + range < rows - 1 ? row + range : rows - 1;
    const int columnEnd = column + range < columns - 1 ? column + range : columns - 1;
    for (int r = row - range > 0 ? row - range : 0; r <= rowEnd; ++r)
        for (int c = column - range > 0 ? column - range : 0; c <= columnEnd; ++c)
            if (GetHexDistanceBetweenTiles(row, column, r, c) <= range) processTile(r, c, r * columns + c);
}

// Holds one template per neighbour pattern up to rotation and makes the tile model that fits a
// neighbour set, turned in steps of 60 degrees. The field lies in the screen plane, so "up" is
// the axis towards the viewer: one step turns the TOP side to where TOP_RIGHT was (clockwise).
class HexTileModelSelector : public CheckedBehaviour {
    BS_COMPONENT(HexTileModelSelector, CheckedBehaviour)
public:
    bs::Ref<bs::SceneObject> model_0;
    bs::Ref<bs::SceneObject> model_6;
    bs::Ref<bs::SceneObject> model_1;
    bs::Ref<bs::SceneObject> model_5;
    bs::Ref<bs::SceneObject> model_2_60;
    bs::Ref<bs::SceneObject> model_2_120;
    bs::Ref<bs::SceneObject> model_2_180;
    bs::Ref<bs::SceneObject> model_3_60_60;
    bs::Ref<bs::SceneObject> model_3_60_120;
    bs::Ref<bs::SceneObject> model_3_60_180;
    bs::Ref<bs::SceneObject> model_3_120_120;
    bs::Ref<bs::SceneObject> model_4_60_60_60;
    bs::Ref<bs::SceneObject> model_4_60_60_120;
    bs::Ref<bs::SceneObject> model_4_60_120_60;

    struct Model {
        bs::Ref<bs::SceneObject> templ;
        uint8_t neighborsBitset6 = 0;
    };

    // A new scene object at the world origin, or nullptr when the matching template is missing
    // (or, with one error line, when nothing matches).
    bs::SceneObject* CreateModelForNeighborsBitset6(uint8_t neighborsBitset6);
    // The z turn, in degrees, of `steps` steps of 60 degrees.
    static float RotationOfSteps(int steps) { return -60.0f * static_cast<float>(steps); }

private:
    void BuildModels();
    std::vector<Model> models;
};
