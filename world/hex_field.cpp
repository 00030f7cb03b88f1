/*
 * Keeps two arrays in step: the variant of each tile and the bits of the directions in which its
 * neighbour matches. The constructors settle the size first, then the variants, then the bitsets,
 * because ComputeNeighborsBitset reads the variants of a tile and its neighbours. SetTileVariant
 * repairs just the sets a change can touch. Neighbour lookup uses an offset table chosen by column
 * parity, while distance is worked out on slanted axes from the coordinates alone.
 */
#include "world/hex_field.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <string>

#include "engine/core/log.h"
#include "engine/core/scene.h"

using namespace bs;

namespace {
// Row and column offsets of the six directions, for even and for odd columns.
constexpr int kNeighborOffsets[2][6][2] = {
    {{+1, 0}, {+1, +1}, {0, +1}, {-1, 0}, {0, -1}, {+1, -1}},   // even column
    {{+1, 0}, {0, +1}, {-1, +1}, {-1, 0}, {-1, -1}, {0, -1}},   // odd column
};

// Writes the usable size to the out parameters and returns the area. Negative sizes become 0, so
// the area of a bad field is 0 and not negative: -2 rows and 5 columns give 0 rows, 5 columns and
// area 0.
int CheckedSize(int rows, int columns, int& outRows, int& outColumns) {
    outRows = rows;
    outColumns = columns;
    if (rows < 1 || columns < 1) {
        Log::Error("HexField in scene " + SceneManager::ActiveSceneName() + " must have at least 1 row and 1 column but it has " +
                   std::to_string(rows) + " rows and " + std::to_string(columns) + " columns; the field stays empty");
        outRows = rows < 0 ? 0 : rows;
        outColumns = columns < 0 ? 0 : columns;
    }
    return outRows * outColumns;
}
}  // namespace

HexField::HexField(int rows_, int columns_) {
    area = CheckedSize(rows_, columns_, rows, columns);
    tileVariants.assign(static_cast<size_t>(area), 0);
    RecomputeAllNeighborsBitsets();
}

HexField::HexField(std::vector<uint8_t> tileVariants_, int rows_, int columns_) : tileVariants(std::move(tileVariants_)) {
    area = CheckedSize(rows_, columns_, rows, columns);
    if (static_cast<int>(tileVariants.size()) != area) {
        Log::Error("tileVariants array parameter of HexField constructor must have length " + std::to_string(area) +
                   " but it has " + std::to_string(tileVariants.size()));
        // Walking a short array would read past its end; a long one would hold tiles nobody sees.
        tileVariants.resize(static_cast<size_t>(area), 0);
    }
    RecomputeAllNeighborsBitsets();
}

bool HexField::ConsiderBorderAsNeighborForTileVariant(uint8_t) const { return true; }

// The assert disappears when NDEBUG is defined, which leaves tileIndex unused; hence maybe_unused.
// Callers must pass an index from 0 to area - 1.
void HexField::CheckIndex([[maybe_unused]] int tileIndex) const { assert(tileIndex >= 0 && tileIndex < area && "tile index out of range"); }

uint8_t HexField::GetVariantOfTile(int tileIndex) const {
    CheckIndex(tileIndex);
    return tileVariants[static_cast<size_t>(tileIndex)];
}

uint8_t HexField::GetNeighborsBitsetOfTile(int tileIndex) const {
    CheckIndex(tileIndex);
    return tileNeighborsBitsets[static_cast<size_t>(tileIndex)];
}

bool HexField::GetNeighbor(int row, int column, HexTileNeighbor direction, int& neighborRow, int& neighborColumn) const {
    // Parity picks the table because odd columns sit lower. BOTTOM_RIGHT of (2, 2) is (2, 3), but
    // BOTTOM_RIGHT of (2, 3) is (1, 4). Both results are written even when the neighbour lies
    // outside, so the return value must be tested before they are used as an index.
    const auto& offset = kNeighborOffsets[column & 1][static_cast<int>(direction)];
    neighborRow = row + offset[0];
    neighborColumn = column + offset[1];
    return IsInside(neighborRow, neighborColumn);
}

uint8_t HexField::ComputeNeighborsBitset(int row, int column) const {
    const uint8_t variant = tileVariants[static_cast<size_t>(row * columns + column)];
    uint8_t bits = 0;
    for (int d = 0; d < static_cast<int>(HexTileNeighbor::NUM_OF); ++d) {
        int r, c;
        const bool same = GetNeighbor(row, column, static_cast<HexTileNeighbor>(d), r, c)
                              ? tileVariants[static_cast<size_t>(r * columns + c)] == variant
                              : ConsiderBorderAsNeighborForTileVariant(variant);
        // Bit d stands for direction d: matches at TOP and BOTTOM_RIGHT give 1 + 4 = 5.
        if (same) bits |= static_cast<uint8_t>(1u << d);
    }
    return bits;
}

void HexField::RecomputeAllNeighborsBitsets() {
    tileNeighborsBitsets.assign(static_cast<size_t>(area), 0);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) tileNeighborsBitsets[static_cast<size_t>(r * columns + c)] = ComputeNeighborsBitset(r, c);
}

void HexField::SetTileVariant(int tileIndex, uint8_t newTileVariant) {
    CheckIndex(tileIndex);
    // Stored before any set is recomputed, since the tile and its neighbours all compare against
    // this value. Matching is between direct neighbours, so at most seven sets can change.
    tileVariants[static_cast<size_t>(tileIndex)] = newTileVariant;
    tileNeighborsBitsets[static_cast<size_t>(tileIndex)] = ComputeNeighborsBitset(tileIndex / columns, tileIndex % columns);
    ForAllTileNeighbors(tileIndex, [this](int r, int c, int index) {
        tileNeighborsBitsets[static_cast<size_t>(index)] = ComputeNeighborsBitset(r, c);
    });
}

int HexField::GetHexDistanceBetweenTiles(int index1, int index2) const {
    CheckIndex(index1);
    CheckIndex(index2);
    return GetHexDistanceBetweenTiles(index1 / columns, index1 % columns, index2 / columns, index2 % columns);
}

int HexField::GetHexDistanceBetweenTiles(int row1, int column1, int row2, int column2) {
    // Subtracting (column + 1) / 2 takes out the stagger of the columns, so a TOP_RIGHT step
    // leaves this slanted row unchanged from even and odd columns alike. Columns must be 0 or
    // more, as the division rounds towards zero.
    const int a1 = row1 - (column1 + 1) / 2;
    const int a2 = row2 - (column2 + 1) / 2;
    const int dq = column2 - column1;
    const int dr = a2 - a1;
    // With opposite signs one diagonal step covers both differences, so the larger counts: (0, 0)
    // to (0, 2) has dq = 2, dr = -1 and distance 2. Otherwise they add up: (0, 0) to (3, 2) has dq
    // = 2, dr = 2 and distance 4.
    if ((dq < 0) != (dr < 0) && dq != 0 && dr != 0) return std::max(std::abs(dq), std::abs(dr));
    return std::abs(dq + dr);
}
