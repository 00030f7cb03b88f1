// What part of the screen a frame has to draw again. Each draw of a frame is summed up by a hash
// of what it shows and the pixel box it can touch; compared draw by draw with the frame before,
// the draws that differ give the damaged box. A kept copy of the picture after the first `base`
// draws then stands in for them: within the box, that copy is put back and the later draws that
// reach into the box are drawn again, whole (the box grows until it holds each of them), so every
// pixel is blended from the same pixels under it as in a full redraw.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace bs {

// Whole pixels, x0 and y0 inclusive, x1 and y1 exclusive.
struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
    int64_t Area() const { return Empty() ? 0 : int64_t{x1 - x0} * (y1 - y0); }
    bool Overlaps(const PixelBox& o) const { return !Empty() && !o.Empty() && x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    bool Holds(const PixelBox& o) const { return o.Empty() || (x0 <= o.x0 && y0 <= o.y0 && o.x1 <= x1 && o.y1 <= y1); }
    void Add(const PixelBox& o);
    PixelBox ClampedTo(const PixelBox& screen) const;
    // The pixels a shape spanning these coordinates can touch, with a pixel to spare for the
    // rounding of the drawing code.
    static PixelBox Around(float minX, float minY, float maxX, float maxY);
};

struct DrawSummary {
    uint64_t hash = 0;
    PixelBox box;
};

struct FrameDamage {
    bool comparable = false;  // there is a frame before to compare with
    bool any = false;         // some draw differs
    size_t first = 0;         // the first draw that differs
    PixelBox box;             // where the differing draws were and are now
    std::vector<PixelBox> boxes;  // the same, in boxes apart from each other (two cards turning)
};

FrameDamage FindDamage(const std::vector<DrawSummary>& before, const std::vector<DrawSummary>& now);

// `box` grown until every draw from `base` on that reaches into it lies within it.
PixelBox GrowOverLaterDraws(const std::vector<DrawSummary>& draws, size_t base, PixelBox box);

// Each box grown so, and boxes that come to overlap joined, until every draw from `base` on
// that reaches into a box lies within that one box: each such draw is drawn once, whole.
std::vector<PixelBox> GrowApartOverLaterDraws(const std::vector<DrawSummary>& draws, size_t base, std::vector<PixelBox> boxes);

}  // namespace bs
