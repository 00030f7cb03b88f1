/*
 * Checks the hexagonal tile grid: which tiles are neighbours, the six-bit set that tells which
 * neighbours share a tile's variant, distances, ranges and bad constructor input. Tiles are
 * numbered row by row, index = row * columns + column, and rows grow upwards. Which row a sideways
 * neighbour lies in depends on whether the column is even or odd, so the cases cover both. Several
 * tests compare the field with a second way of getting the same answer, such as a field built
 * afresh or a plain scan over all tiles.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "tests/support/engine_fixture.h"
#include "world/hex_field.h"

using namespace bs;

namespace {

// Compares member by member, which std::find and the vector comparisons below depend on.
struct Cell {
    int row, column;
    bool operator==(const Cell&) const = default;
};

// Collects the neighbours in the order the field visits them, so callers can check the order too.
// It also checks that the index passed to the callback agrees with its row and column.
std::vector<Cell> NeighborsOf(const HexField& field, int row, int column) {
    std::vector<Cell> out;
    field.ForAllTileNeighbors(row * field.Columns() + column, [&](int r, int c, int index) {
        EXPECT_EQ(index, r * field.Columns() + c);
        out.push_back({r, c});
    });
    return out;
}

class NoBorderField : public HexField {
public:
    // The sets are computed again here because a virtual call made while the base constructor runs
    // reaches the base version. Without this call the override would have no effect on the sets
    // built there.
    NoBorderField(int rows, int columns) : HexField(rows, columns) { RecomputeAllNeighborsBitsets(); }
    // Tiles beyond the edge never count as being of the same variant.
    bool ConsiderBorderAsNeighborForTileVariant(uint8_t) const override { return false; }
};

class HexFieldTest : public EngineTest {};

TEST_F(HexFieldTest, NeighboursOfEvenAndOddColumnsFollowTheDirectionTable) {
    const HexField field(5, 5);
    // From an even column TOP_RIGHT goes one row up, (2,2) to (3,3). From an odd column it stays
    // in the row, (2,1) to (2,2), and BOTTOM_RIGHT goes one row down instead.
    struct Case {
        int row, column;
        HexTileNeighbor direction;
        Cell expected;
    } cases[] = {
        {2, 2, HexTileNeighbor::TOP, {3, 2}},          {2, 2, HexTileNeighbor::TOP_RIGHT, {3, 3}},
        {2, 2, HexTileNeighbor::BOTTOM_RIGHT, {2, 3}}, {2, 2, HexTileNeighbor::BOTTOM, {1, 2}},
        {2, 2, HexTileNeighbor::BOTTOM_LEFT, {2, 1}},  {2, 2, HexTileNeighbor::TOP_LEFT, {3, 1}},
        {2, 1, HexTileNeighbor::TOP, {3, 1}},          {2, 1, HexTileNeighbor::TOP_RIGHT, {2, 2}},
        {2, 1, HexTileNeighbor::BOTTOM_RIGHT, {1, 2}}, {2, 1, HexTileNeighbor::BOTTOM, {1, 1}},
        {2, 1, HexTileNeighbor::BOTTOM_LEFT, {1, 0}},  {2, 1, HexTileNeighbor::TOP_LEFT, {2, 0}},
    };
    for (const Case& c : cases) {
        Cell got{};
        EXPECT_TRUE(field.GetNeighbor(c.row, c.column, c.direction, got.row, got.column));
        EXPECT_EQ(got, c.expected) << "tile (" << c.row << ", " << c.column << ") direction " << static_cast<int>(c.direction);
        // Every neighbour is one step away, and the relation is mutual.
        EXPECT_EQ(HexField::GetHexDistanceBetweenTiles(c.row, c.column, got.row, got.column), 1);
        // Looks back from the neighbour, whose column may be of the other parity, so both halves
        // of the direction table must agree.
        const auto back = NeighborsOf(field, got.row, got.column);
        EXPECT_NE(std::find(back.begin(), back.end(), Cell{c.row, c.column}), back.end());
    }
}

TEST_F(HexFieldTest, NeighbourSetsOfATable) {
    // Variant 1 in the middle of a 3 x 3 field of variant 0; the border counts as the same.
    HexField field({0, 0, 0, 0, 1, 0, 0, 0, 0}, 3, 3);
    // Bits count clockwise from TOP as the lowest: TOP_RIGHT is bit 1, BOTTOM bit 3 and TOP_LEFT
    // bit 5. A set bit means the neighbour has the same variant. The middle tile has no equal
    // neighbour and gets 0, and the upper corners do not touch it, so they keep all six bits.
    const uint8_t expected[] = {
        0b111101, 0b111110, 0b011111,  // row 0: (0,0) loses TOP_RIGHT, (0,1) TOP, (0,2) TOP_LEFT
        0b111011, 0b000000, 0b101111,  // row 1: (1,0) loses BOTTOM_RIGHT, (1,2) BOTTOM_LEFT
        0b111111, 0b110111, 0b111111,  // row 2: (2,1) loses BOTTOM
    };
    for (int i = 0; i < 9; ++i) EXPECT_EQ(field.GetNeighborsBitsetOfTile(i), expected[i]) << "tile " << i;
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(HexFieldTest, OneTileFieldFollowsTheBorderRule) {
    // All six neighbours of a single tile lie outside, so the border rule alone decides: every bit
    // set, or none.
    EXPECT_EQ(HexField(1, 1).GetNeighborsBitsetOfTile(0), 0b111111);
    EXPECT_EQ(NoBorderField(1, 1).GetNeighborsBitsetOfTile(0), 0b000000);
}

TEST_F(HexFieldTest, ChangingOneVariantChangesExactlyThatTileAndItsNeighbours) {
    for (int centre : {12, 0, 4, 20, 7}) {  // the middle, corners and an odd-column edge tile of 5 x 5
        HexField field(5, 5);
        // This is a copy, so it keeps the old sets while the field changes.
        const auto before = field.TileNeighborsBitsetArray();
        field.SetTileVariant(centre, 3);
        // The centre loses the bits of its neighbours inside the field, and each of those loses
        // the one bit that points back. Other tiles must keep their sets.
        std::set<int> expectedChanged{centre};
        field.ForAllTileNeighbors(centre, [&](int, int, int index) { expectedChanged.insert(index); });
        std::set<int> changed;
        for (int i = 0; i < field.Area(); ++i)
            if (field.GetNeighborsBitsetOfTile(i) != before[static_cast<size_t>(i)]) changed.insert(i);
        EXPECT_EQ(changed, expectedChanged) << "centre " << centre;
        // The same sets as a field built from the new variants at once.
        const HexField fresh(field.TileVariantsByteArray(), 5, 5);
        // SetTileVariant updates just a part of the table, and the result must not differ from a
        // full computation.
        EXPECT_EQ(field.TileNeighborsBitsetArray(), fresh.TileNeighborsBitsetArray());
    }
}

TEST_F(HexFieldTest, WalksStayInsideTheField) {
    const HexField field(3, 3);
    // Neighbours come clockwise from TOP and those outside are skipped. For (0,0) that leaves TOP,
    // TOP_RIGHT and BOTTOM_RIGHT.
    EXPECT_EQ(NeighborsOf(field, 0, 0), (std::vector<Cell>{{1, 0}, {1, 1}, {0, 1}}));
    EXPECT_EQ(NeighborsOf(field, 0, 1), (std::vector<Cell>{{1, 1}, {0, 2}, {0, 0}}));
    EXPECT_EQ(NeighborsOf(field, 1, 1).size(), 6u);

    std::vector<int> withSelf;
    field.ForAllTileNeighborsAndTileItself(0, [&](int, int, int index) { withSelf.push_back(index); });
    // The tile itself comes last, after its neighbours 3, 4 and 1.
    EXPECT_EQ(withSelf, (std::vector<int>{3, 4, 1, 0}));
}

TEST_F(HexFieldTest, HexDistances) {
    // Two steps sideways can also gain one row. From (0,0) to (3,4) the four column steps gain two
    // rows and the third row costs one more step, which makes 5. Going from (0,1) to (1,0) takes
    // 2, because the way up-left from an odd column stays in the row.
    struct Case {
        int r1, c1, r2, c2, distance;
    } cases[] = {
        {0, 0, 0, 0, 0}, {0, 0, 0, 1, 1}, {0, 0, 1, 1, 1}, {0, 1, 1, 0, 2}, {0, 0, 3, 0, 3},
        {0, 0, 0, 4, 4}, {0, 0, 2, 4, 4}, {0, 0, 3, 4, 5}, {4, 4, 0, 0, 6}, {2, 3, 2, 3, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HexField::GetHexDistanceBetweenTiles(c.r1, c.c1, c.r2, c.c2), c.distance)
            << "(" << c.r1 << ", " << c.c1 << ") to (" << c.r2 << ", " << c.c2 << ")";
        EXPECT_EQ(HexField::GetHexDistanceBetweenTiles(c.r2, c.c2, c.r1, c.c1), c.distance);
    }
    const HexField field(5, 5);
    // The overload on tile indices must agree with the one on coordinates: index 19 is tile (3,4).
    EXPECT_EQ(field.GetHexDistanceBetweenTiles(0, 5 * 3 + 4), 5);
}

TEST_F(HexFieldTest, TilesInRangeAreThoseWithinTheDistance) {
    const HexField field(6, 7);
    // Tiles 0 and 41 are opposite corners of the 42 tiles, where the range is cut off by the edge.
    // Tiles 17 and 24 lie inside.
    for (int centre : {0, 17, 24, 41})
        for (int range : {0, 1, 2, 3}) {
            std::vector<int> visited;
            field.ForAllTilesInRangeOf(centre, range, [&](int, int, int index) { visited.push_back(index); });
            std::vector<int> expected;
            for (int i = 0; i < field.Area(); ++i)
                if (field.GetHexDistanceBetweenTiles(centre, i) <= range) expected.push_back(i);
            // Comparing vectors, not sets, also demands ascending index order and no tile visited
            // twice.
            EXPECT_EQ(visited, expected) << "centre " << centre << " range " << range;
        }
    std::vector<int> onlyCentre;
    field.ForAllTilesInRangeOf(17, 0, [&](int, int, int index) { onlyCentre.push_back(index); });
    EXPECT_EQ(onlyCentre, std::vector<int>{17});
}

TEST_F(HexFieldTest, BadSizesAreLoggedAndLeaveAnEmptyField) {
    for (auto [rows, columns] : {std::pair{0, 5}, std::pair{4, 0}, std::pair{-2, 3}}) {
        // Cleared so that the count below belongs to this size alone.
        log.Clear();
        const HexField field(rows, columns);
        // The area is 0 even for -2 x 3, so loops up to Area() do nothing.
        EXPECT_EQ(field.Area(), 0);
        EXPECT_TRUE(field.TileNeighborsBitsetArray().empty());
        ASSERT_EQ(log.Errors().size(), 1u) << rows << " x " << columns;
        EXPECT_NE(log.Errors()[0].find("HexField in scene"), std::string::npos) << log.Errors()[0];
    }
}

TEST_F(HexFieldTest, AnArrayOfTheWrongLengthIsLoggedAndFitted) {
    const HexField field({1, 1, 1}, 2, 2);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(log.Errors()[0], "tileVariants array parameter of HexField constructor must have length 4 but it has 3");
    ASSERT_EQ(field.TileVariantsByteArray().size(), 4u);
    // The missing fourth entry is filled with variant 0 and the three given ones are kept.
    EXPECT_EQ(field.GetVariantOfTile(3), 0);
    EXPECT_EQ(field.GetNeighborsBitsetOfTile(0) & HexNeighborBit(HexTileNeighbor::TOP_RIGHT), 0);  // (1,1) holds variant 0
}

}  // namespace
