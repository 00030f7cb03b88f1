#include "engine/backend/sdl/quad_mesh.h"

#include <algorithm>
#include <cmath>

namespace bs {

namespace {

// The blitter's product stays below 2^31; half of that leaves room for its rounding of every
// corner to a whole pixel.
constexpr double kMaxProduct = static_cast<double>(1u << 30);
// No piece longer than this either: the blitter's other products (a corner to the pixels it
// fills) then stay small too.
constexpr double kMaxPieceSide = 1024;
// A grid this fine already puts pieces of a pixel or two on any screen.
constexpr int kMaxPiecesPerSide = 1024;

// SDL draws a quad that is an upright rectangle on the screen as a scaled copy of the picture,
// without the triangle blitter: such a quad is drawn whole, as it always was.
bool Upright(const Vec2 k[4]) {
    return (k[0].y == k[1].y && k[1].x == k[2].x && k[2].y == k[3].y && k[3].x == k[0].x) ||
           (k[0].x == k[1].x && k[1].y == k[2].y && k[2].x == k[3].x && k[3].y == k[0].y);
}

float Length(Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Exact at both ends, so a grid's outer corners are the quad's own.
Vec2 Lerp(Vec2 a, Vec2 b, float s) {
    if (s <= 0) return a;
    if (s >= 1) return b;
    return {a.x + (b.x - a.x) * s, a.y + (b.y - a.y) * s};
}

int Pieces(float length, double side) {
    return static_cast<int>(std::clamp(std::ceil(static_cast<double>(length) / side), 1.0, static_cast<double>(kMaxPiecesPerSide)));
}

}  // namespace

void MeshQuad(const Vec2 corners[4], SDL_Color color, int textureSide, const PixelBox& screen, QuadMesh& out) {
    out.vertices.clear();
    out.indices.clear();
    const Vec2* k = corners;
    int across = 1, down = 1;
    if (!Upright(k)) {
        // A piece's area (at most the product of its sides) times four times the texture's
        // side stays within the bound.
        const double side = std::min(kMaxPieceSide, std::sqrt(kMaxProduct / (4.0 * std::max(1, textureSide))));
        across = Pieces(std::max(Length(k[0], k[1]), Length(k[3], k[2])), side);
        down = Pieces(std::max(Length(k[0], k[3]), Length(k[1], k[2])), side);
    }
    // The grid's point at column i and row j; a point shared by two pieces is computed from the
    // same numbers for each, so neighbours meet without a gap.
    auto point = [&](int i, int j) {
        const float s = static_cast<float>(i) / static_cast<float>(across), t = static_cast<float>(j) / static_cast<float>(down);
        return Lerp(Lerp(k[0], k[1], s), Lerp(k[3], k[2], s), t);
    };
    const bool whole = across == 1 && down == 1;
    for (int j = 0; j < down; ++j) {
        for (int i = 0; i < across; ++i) {
            const int ci[4] = {i, i + 1, i + 1, i}, cj[4] = {j, j, j + 1, j + 1};
            Vec2 p[4];
            for (int n = 0; n < 4; ++n) p[n] = point(ci[n], cj[n]);
            if (!whole) {
                const float minX = std::min({p[0].x, p[1].x, p[2].x, p[3].x}), maxX = std::max({p[0].x, p[1].x, p[2].x, p[3].x});
                const float minY = std::min({p[0].y, p[1].y, p[2].y, p[3].y}), maxY = std::max({p[0].y, p[1].y, p[2].y, p[3].y});
                if (maxX < static_cast<float>(screen.x0) - 1 || minX > static_cast<float>(screen.x1) + 1 ||
                    maxY < static_cast<float>(screen.y0) - 1 || minY > static_cast<float>(screen.y1) + 1)
                    continue;
            }
            const int first = static_cast<int>(out.vertices.size());
            for (int n = 0; n < 4; ++n) {
                const float u = static_cast<float>(ci[n]) / static_cast<float>(across), v = static_cast<float>(cj[n]) / static_cast<float>(down);
                out.vertices.push_back(SDL_Vertex{{p[n].x, p[n].y}, color, {u, v}});
            }
            for (int n : {0, 1, 2, 0, 2, 3}) out.indices.push_back(first + n);
        }
    }
}

}  // namespace bs
