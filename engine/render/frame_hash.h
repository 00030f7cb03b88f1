// A cheap running hash of what a frame draws, so the loop can tell a frame that would look the
// same as the last one. Values are mixed field by field (never raw structs: padding is garbage).
// A collision only costs one frame that is not redrawn until the next change or forced redraw.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

#include "engine/core/math.h"

namespace bs {

class FrameHash {
public:
    void Add(uint64_t v) {
        h_ ^= v + 0x9e3779b97f4a7c15ull + (h_ << 6) + (h_ >> 2);
        h_ *= 0xff51afd7ed558ccdull;
        h_ ^= h_ >> 29;
    }
    void Add(float a, float b) {
        uint32_t x, y;
        std::memcpy(&x, &a, 4);
        std::memcpy(&y, &b, 4);
        Add((uint64_t{x} << 32) | y);
    }
    void Add(const void* p) { Add(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(p))); }
    void Add(Vec2 v) { Add(v.x, v.y); }
    void Add(const Rect& r) {
        Add(r.x, r.y);
        Add(r.width, r.height);
    }
    void Add(const Color& c) {
        Add(c.r, c.g);
        Add(c.b, c.a);
    }
    void Add(std::string_view bytes) {
        Add(static_cast<uint64_t>(bytes.size()));
        size_t i = 0;
        for (; i + 8 <= bytes.size(); i += 8) {
            uint64_t w;
            std::memcpy(&w, bytes.data() + i, 8);
            Add(w);
        }
        uint64_t tail = 0;
        // An empty view may hold no pointer at all, and memcpy wants one even for no bytes.
        if (i < bytes.size()) std::memcpy(&tail, bytes.data() + i, bytes.size() - i);
        Add(tail);
    }
    uint64_t Value() const { return h_; }

private:
    uint64_t h_ = 0xcbf29ce484222325ull;
};

}  // namespace bs
