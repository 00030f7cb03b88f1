// A backdrop rasterised in bands looks like the same picture rasterised whole: shapes and
// gradients crossing the cuts included. Pictures the cut would change are left to the caller.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>

#include "engine/backend/sdl/image_library.h"
#include "engine/backend/sdl/svg_bands.h"

namespace bs {
namespace {

// Shapes across every cut, as the backdrops have them: a vertical gradient, a circle, an
// outlined hill and thin stripes.
const std::string kScene = R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 1600 1000">
  <defs><linearGradient id="sky" x1="0" y1="0" x2="0" y2="1000" gradientUnits="userSpaceOnUse">
    <stop offset="0" stop-color="#7fcaff"/><stop offset="1" stop-color="#ffe7a8"/></linearGradient></defs>
  <rect x="0" y="0" width="1600" height="1000" fill="url(#sky)"/>
  <circle cx="780" cy="500" r="420" fill="#2f8fd0" fill-opacity="0.6"/>
  <path d="M0 1000 C300 150 500 700 800 400 S1300 100 1600 1000 Z" fill="#ffcc00" stroke="#333" stroke-width="7"/>
  <rect x="100" y="245" width="1200" height="3" fill="#000"/>
  <rect x="100" y="501" width="1200" height="2" fill="#000"/>
</svg>)svg";

SDL_Surface* Whole(const std::string& text, int longSide) {
    SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
    SDL_Surface* s = Images().LoadSizedSVG_RW(rw, longSide, longSide);
    SDL_RWclose(rw);
    SDL_Surface* argb = s ? SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    if (s) SDL_FreeSurface(s);
    return argb;
}

TEST(SvgBands, ABandedRasterIsTheWholeRaster) {
    // Bands of uneven heights (the lower ones are thinner), as many as the machine has cores.
    for (auto [longSide, bands] : {std::pair{1280, 8}, {1280, 2}, {1000, 3}, {777, 4}}) {
        SDL_Surface* whole = Whole(kScene, longSide);
        SDL_Surface* banded = RasteriseSvgInBands(kScene, longSide, bands);
        ASSERT_NE(whole, nullptr);
        ASSERT_NE(banded, nullptr) << longSide << " in " << bands;
        ASSERT_EQ(banded->w, whole->w);
        ASSERT_EQ(banded->h, whole->h);
        int worst = 0;
        long long total = 0;
        for (int y = 0; y < whole->h; ++y)
            for (int x = 0; x < whole->w * 4; ++x) {
                const int d = std::abs(static_cast<const uint8_t*>(whole->pixels)[y * whole->pitch + x] -
                                       static_cast<const uint8_t*>(banded->pixels)[y * banded->pitch + x]);
                worst = std::max(worst, d);
                total += d;
            }
        // An edge pixel may differ by a shade; no seam, no shifted band.
        EXPECT_LE(worst, 48) << longSide << " in " << bands;
        EXPECT_LT(static_cast<double>(total) / (whole->w * whole->h * 4.0), 0.01) << longSide << " in " << bands;
        SDL_FreeSurface(whole);
        SDL_FreeSurface(banded);
    }
}

TEST(SvgBands, OneBandIsSizedAsManyBands) {
    // 1600 x 0.6f is a hair over 960: the picture is the screen's width, however many cores.
    for (int bands : {1, 4}) {
        SDL_Surface* s = RasteriseSvgInBands(kScene, 960, bands);
        ASSERT_NE(s, nullptr) << bands;
        EXPECT_EQ(s->w, 960) << bands;
        EXPECT_EQ(s->h, 600) << bands;
        SDL_FreeSurface(s);
    }
}

TEST(SvgBands, PicturesTheCutWouldChangeAreLeftWhole) {
    const std::string sized = R"(<svg xmlns="http://www.w3.org/2000/svg" width="800" height="500" viewBox="0 0 1600 1000"><rect width="10" height="10"/></svg>)";
    const std::string noBox = R"(<svg xmlns="http://www.w3.org/2000/svg"><rect width="10" height="10"/></svg>)";
    EXPECT_EQ(RasteriseSvgInBands(sized, 1280, 4), nullptr) << "a root size scales the view box again";
    std::string ownSize = kScene;
    ownSize.replace(ownSize.find(" viewBox"), 0, R"( width="1600" height="1000")");
    SDL_Surface* same = RasteriseSvgInBands(ownSize, 1280, 4);
    ASSERT_NE(same, nullptr) << "a root size that is the view box's own changes nothing";
    EXPECT_EQ(same->w, 1280);
    EXPECT_EQ(same->h, 800);
    SDL_FreeSurface(same);
    EXPECT_EQ(RasteriseSvgInBands(noBox, 1280, 4), nullptr);
    EXPECT_EQ(RasteriseSvgInBands("not a picture", 1280, 4), nullptr);
    EXPECT_EQ(RasteriseSvgInBands(kScene, 150, 4), nullptr) << "too few rows to share out";
}

}  // namespace
}  // namespace bs
