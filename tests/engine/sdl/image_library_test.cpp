// The image library opened while the game starts: the run's own draws, writes and reads back a
// picture; a library that can't be opened or lacks a function fails every call safely, so the
// renderer draws placeholders instead of crashing.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/backend/sdl/image_library.h"

namespace bs {
namespace {

const std::string kDot = R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10">
  <rect width="10" height="10" fill="#ff0000"/></svg>)svg";

SDL_Surface* Rasterise(const ImageLibrary& img, const std::string& svg, int side) {
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    SDL_Surface* s = img.LoadSizedSVG_RW(rw, side, side);
    SDL_RWclose(rw);
    return s;
}

TEST(ImageLibrary, TheRunsLibraryDrawsWritesAndReadsBack) {
    const ImageLibrary& img = Images();
    ASSERT_EQ(img.error, "");
    SDL_Surface* drawn = Rasterise(img, kDot, 12);
    ASSERT_NE(drawn, nullptr) << SDL_GetError();
    EXPECT_EQ(drawn->w, 12);
    const std::string png = (std::filesystem::temp_directory_path() / "bs_image_library_test.png").string();
    ASSERT_EQ(img.SavePNG_RW(drawn, SDL_RWFromFile(png.c_str(), "wb"), 1), 0) << SDL_GetError();
    SDL_FreeSurface(drawn);
    SDL_Surface* read = img.Load(png.c_str());
    std::remove(png.c_str());
    ASSERT_NE(read, nullptr) << SDL_GetError();
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(read, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(read);
    ASSERT_NE(rgba, nullptr);
    const auto* p = static_cast<const uint8_t*>(rgba->pixels) + 6 * rgba->pitch + 6 * 4;
    EXPECT_EQ(p[0], 255);
    EXPECT_EQ(p[1], 0);
    EXPECT_EQ(p[3], 255);
    SDL_FreeSurface(rgba);
}

TEST(ImageLibrary, AMissingOrIncompleteLibraryFailsEveryCall) {
    struct Case {
        const char* soname;
        const char* why;
    };
    // SDL itself is there but is not the image library.
    for (const Case& c : {Case{"libbs-no-such-image-library.so.0", "can't be loaded"}, Case{"libSDL2-2.0.so.0", "lacks IMG_Load"}}) {
        SCOPED_TRACE(c.soname);
        const ImageLibrary img = OpenImageLibrary(c.soname);
        EXPECT_NE(img.error.find(c.soname), std::string::npos) << img.error;
        EXPECT_NE(img.error.find(c.why), std::string::npos) << img.error;
        ASSERT_TRUE(img.Load && img.LoadSizedSVG_RW && img.SavePNG_RW);
        SDL_ClearError();
        EXPECT_EQ(img.Load("anything.png"), nullptr);
        EXPECT_EQ(std::string(SDL_GetError()), "SDL_image isn't loaded");
        EXPECT_EQ(Rasterise(img, kDot, 12), nullptr);
        // The destination is let go as the real function lets it go (the sanitizers see a leak).
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
        static int closed = 0;
        closed = 0;
        SDL_RWops* out = SDL_AllocRW();
        out->close = [](SDL_RWops* rw) {
            ++closed;
            SDL_FreeRW(rw);
            return 0;
        };
        EXPECT_EQ(img.SavePNG_RW(s, out, 1), -1);
        EXPECT_EQ(closed, 1);
        SDL_FreeSurface(s);
    }
}

}  // namespace
}  // namespace bs
