#include "engine/backend/sdl/frame_damage.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace bs {

void PixelBox::Add(const PixelBox& o) {
    // An empty box has to be skipped: a default one sits at 0,0 and would stretch this box to that
    // corner.
    if (o.Empty()) return;
    if (Empty()) {
        *this = o;
        return;
    }
    x0 = std::min(x0, o.x0);
    y0 = std::min(y0, o.y0);
    x1 = std::max(x1, o.x1);
    y1 = std::max(y1, o.y1);
}

PixelBox PixelBox::ClampedTo(const PixelBox& screen) const {
    PixelBox b{std::max(x0, screen.x0), std::max(y0, screen.y0), std::min(x1, screen.x1), std::min(y1, screen.y1)};
    return b.Empty() ? PixelBox{} : b;
}

// A span from 10.2 to 20.5 gives 9 to 22: floor 10 less 1, ceil 21 plus 1.
PixelBox PixelBox::Around(float minX, float minY, float maxX, float maxY) {
    // Far outside the screen (or not a number): the whole range, which clamping cuts down.
    auto low = [](float v) { return v > -1e8f ? static_cast<int>(std::floor(v)) - 1 : -100000000; };
    auto high = [](float v) { return v < 1e8f ? static_cast<int>(std::ceil(v)) + 1 : 100000000; };
    return {low(minX), low(minY), high(maxX), high(maxY)};
}

namespace {

// Joins overlapping boxes until none overlaps another.
void JoinOverlapping(std::vector<PixelBox>& boxes) {
    for (bool joined = true; joined;) {
        joined = false;
        for (size_t i = 0; i < boxes.size() && !joined; ++i)
            for (size_t j = i + 1; j < boxes.size() && !joined; ++j)
                if (boxes[i].Overlaps(boxes[j])) {
                    boxes[i].Add(boxes[j]);
                    boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(j));
                    joined = true;
                }
    }
}

void AddApart(FrameDamage& d, const PixelBox& b) {
    if (b.Empty()) return;
    d.box.Add(b);
    d.boxes.push_back(b);
}

}  // namespace

FrameDamage FindDamage(const std::vector<DrawSummary>& before, const std::vector<DrawSummary>& now) {
    FrameDamage d;
    // Nothing drawn before (a first frame, a frame not kept): nothing to compare with.
    d.comparable = before.empty() == now.empty();
    if (!d.comparable) return d;
    if (before.size() != now.size()) {
        // Draws came or went (a card turned face up shows its picture): the frames agree on the
        // draws before the first change and after the last, and differ in those between, taken
        // out of the one frame and put into the other.
        const size_t nb = before.size(), nn = now.size();
        size_t head = 0, tail = 0;
        while (head < nb && head < nn && before[head].hash == now[head].hash) ++head;
        while (tail < nb - head && tail < nn - head && before[nb - 1 - tail].hash == now[nn - 1 - tail].hash) ++tail;
        d.any = true;
        d.first = head;
        for (size_t i = head; i < nb - tail; ++i) AddApart(d, before[i].box);
        for (size_t i = head; i < nn - tail; ++i) AddApart(d, now[i].box);
        JoinOverlapping(d.boxes);
        return d;
    }
    for (size_t i = 0; i < now.size(); ++i) {
        if (before[i].hash == now[i].hash) continue;
        if (!d.any) d.first = i;
        d.any = true;
        AddApart(d, before[i].box);
        AddApart(d, now[i].box);
    }
    JoinOverlapping(d.boxes);
    return d;
}

// In x only: box 0 to 10, draws at 15 to 25 and then 5 to 20. The first round passes over 15 to 25
// and grows to 20, the second grows to 25, and the third changes nothing and ends.
PixelBox GrowOverLaterDraws(const std::vector<DrawSummary>& draws, size_t base, PixelBox box) {
    // A draw taken in can reach a draw passed over before it: go round until nothing grows.
    for (bool grew = true; grew;) {
        grew = false;
        for (size_t i = base; i < draws.size(); ++i) {
            const PixelBox& b = draws[i].box;
            if (b.Overlaps(box) && !box.Holds(b)) {
                box.Add(b);
                grew = true;
            }
        }
    }
    return box;
}

std::vector<PixelBox> GrowApartOverLaterDraws(const std::vector<DrawSummary>& draws, size_t base, std::vector<PixelBox> boxes) {
    for (bool changed = true; changed;) {
        changed = false;
        for (PixelBox& b : boxes) {
            const PixelBox grown = GrowOverLaterDraws(draws, base, b);
            changed = changed || grown.x0 != b.x0 || grown.y0 != b.y0 || grown.x1 != b.x1 || grown.y1 != b.y1;
            b = grown;
        }
        const size_t count = boxes.size();
        JoinOverlapping(boxes);
        changed = changed || boxes.size() != count;
    }
    return boxes;
}

}  // namespace bs
