// The triangles a textured quad is drawn with. SDL's software renderer (headless, and a window
// without a GPU) fills a textured triangle in 32-bit integers: it multiplies a texture
// coordinate (up to the texture's side in pixels) by the triangle's cross product in half
// pixels (four times the quad's area). Past 2^31 the product wraps, the coordinate comes out
// far negative and the blitter reads outside the picture: a picture 810 px large, turned, on a
// 2560 x 1440 screen. Such a quad is cut into a grid of smaller quads that stay in range; the
// pieces of a grid that lie off the screen are left out, so a picture reaching far past the
// screen also keeps the blitter's other products small.
#pragma once

#include <SDL.h>

#include <vector>

#include "engine/backend/sdl/frame_damage.h"
#include "engine/core/math.h"

namespace bs {

struct QuadMesh {
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;  // two triangles a piece
};

// Corners clockwise from the picture's top left (texture coordinates 0,0 1,0 1,1 0,1);
// `textureSide` is the texture's longer side in pixels (1 without a texture).
void MeshQuad(const Vec2 corners[4], SDL_Color color, int textureSide, const PixelBox& screen, QuadMesh& out);

}  // namespace bs
