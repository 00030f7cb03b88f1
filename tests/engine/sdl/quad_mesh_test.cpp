// The triangles a quad is drawn with stay within the integer range of SDL's software blitter,
// cover the quad without gaps, and leave upright and small quads whole.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "engine/backend/sdl/quad_mesh.h"

namespace bs {
namespace {

// A square of `side` pixels about `centre`, turned by `turn` radians.
void Turned(Vec2 k[4], Vec2 centre, float side, float turn) {
    const float c = std::cos(turn), s = std::sin(turn), h = side / 2;
    const Vec2 local[4] = {{-h, -h}, {h, -h}, {h, h}, {-h, h}};
    for (int i = 0; i < 4; ++i) k[i] = {centre.x + local[i].x * c - local[i].y * s, centre.y + local[i].x * s + local[i].y * c};
}

// The cross product SDL's blitter works with: corners cut to whole pixels, then doubled.
int64_t BlitterCross(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c) {
    auto fixed = [](float v) { return int64_t{static_cast<int>(v)} * 2; };
    return (fixed(b.position.x) - fixed(a.position.x)) * (fixed(c.position.y) - fixed(a.position.y)) -
           (fixed(b.position.y) - fixed(a.position.y)) * (fixed(c.position.x) - fixed(a.position.x));
}

TEST(QuadMesh, EveryTriangleStaysInTheBlittersRangeAndThePiecesCoverTheQuad) {
    struct Case {
        const char* name;
        Vec2 screen;
        float side, turn;
        int texture;
        bool onScreen;  // the whole quad lies on the screen
    };
    const Case cases[] = {
        {"a victory star at 2560 x 1440", {2560, 1440}, 900, 0.2f, 912, true},
        {"most of a 3840 x 2160 screen", {3840, 2160}, 1800, 0.7f, 1792, true},
        {"the largest raster", {3840, 2160}, 2000, 1.1f, 4096, true},
        {"reaching far past the screen", {3840, 2160}, 40000, 0.3f, 4096, false},
        {"without a texture", {2560, 1440}, 1300, 0.5f, 1, true},
    };
    const SDL_Color white{255, 255, 255, 255};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Vec2 corners[4];
        Turned(corners, {k.screen.x / 2, k.screen.y / 2}, k.side, k.turn);
        QuadMesh mesh;
        MeshQuad(corners, white, k.texture, {0, 0, static_cast<int>(k.screen.x), static_cast<int>(k.screen.y)}, mesh);
        ASSERT_GT(mesh.indices.size(), 6u);
        ASSERT_EQ(mesh.indices.size() % 6, 0u);
        double covered = 0;
        for (size_t i = 0; i < mesh.indices.size(); i += 3) {
            const SDL_Vertex& a = mesh.vertices[mesh.indices[i]];
            const SDL_Vertex& b = mesh.vertices[mesh.indices[i + 1]];
            const SDL_Vertex& c = mesh.vertices[mesh.indices[i + 2]];
            const int64_t cross = std::llabs(BlitterCross(a, b, c));
            EXPECT_LT(cross * k.texture, int64_t{1} << 31) << "triangle " << i / 3;
            covered += std::abs((b.position.x - a.position.x) * (c.position.y - a.position.y) -
                                (b.position.y - a.position.y) * (c.position.x - a.position.x)) / 2.0;
            for (const SDL_Vertex* v : {&a, &b, &c}) {
                EXPECT_TRUE(v->tex_coord.x >= 0 && v->tex_coord.x <= 1 && v->tex_coord.y >= 0 && v->tex_coord.y <= 1);
            }
        }
        if (k.onScreen) {
            EXPECT_NEAR(covered, double{k.side} * k.side, double{k.side} * k.side * 1e-3);
        } else {
            // Only the pieces near the screen are drawn; they cover all of it.
            EXPECT_GE(covered, double{k.screen.x} * k.screen.y);
            EXPECT_LT(covered, double{k.screen.x} * k.screen.y * 4);
        }
    }
}

TEST(QuadMesh, UprightAndSmallQuadsAreDrawnWhole) {
    const PixelBox screen{0, 0, 3840, 2160};
    const SDL_Color white{255, 255, 255, 255};
    struct Case {
        const char* name;
        Vec2 k[4];
        int texture;
    };
    Case cases[] = {
        // SDL copies an upright rectangle without the triangle blitter, at any size.
        {"an upright backdrop larger than the screen", {{-10, -10}, {3850, -10}, {3850, 2170}, {-10, 2170}}, 4096},
        {"the same mirrored", {{3850, -10}, {-10, -10}, {-10, 2170}, {3850, 2170}}, 4096},
        {"a small turned card", {}, 128},
    };
    Turned(cases[2].k, {500, 400}, 120, 0.3f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QuadMesh mesh;
        MeshQuad(c.k, white, c.texture, screen, mesh);
        ASSERT_EQ(mesh.vertices.size(), 4u);
        ASSERT_EQ(mesh.indices.size(), 6u);
        const float u[4] = {0, 1, 1, 0}, v[4] = {0, 0, 1, 1};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(mesh.vertices[i].position.x, c.k[i].x);
            EXPECT_EQ(mesh.vertices[i].position.y, c.k[i].y);
            EXPECT_EQ(mesh.vertices[i].tex_coord.x, u[i]);
            EXPECT_EQ(mesh.vertices[i].tex_coord.y, v[i]);
        }
    }
}

}  // namespace
}  // namespace bs
