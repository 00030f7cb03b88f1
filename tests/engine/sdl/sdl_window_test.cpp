// The real window under an X server (xvfb-run): it opens, draws into its frame and reads it back.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "engine/backend/sdl/sdl_backend.h"
#include "engine/backend/sdl/sdl_platform.h"
#include "engine/backend/sdl/sdl_renderer.h"
#include "engine/core/asset.h"

namespace bs {
namespace {

TEST(SdlWindow, OpensDrawsAndReadsBack) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    AssetRegistry::SetContentRoot(BRAINSPROUTS_TEST_CONTENT);
    SdlOptions o;
    o.width = 640;
    o.height = 400;
    o.audio = false;
    std::string error;
    auto sdl = SdlBackends::Create(o, error);
    ASSERT_TRUE(sdl) << error;
    EXPECT_STREQ(SDL_GetCurrentVideoDriver(), "x11");
    SdlRenderer& r = sdl->Renderer();
    EXPECT_FALSE(r.IsHeadless());
    EXPECT_EQ(r.ScreenSize(), (Vec2{640, 400}));
    EXPECT_FALSE(sdl->Platform().IsFullScreen());

    r.BeginFrame(Color::Hex(0x102030));
    r.DrawRect({100, 80, 60, 40}, Color::Hex(0xffc93c));
    TextDrawCmd text;
    text.text = "Brain Sprouts";
    text.rect = {0, 0, 320, 60};
    text.style.fontSize = 28;
    text.anchor = TextAnchor::MiddleCenter;
    r.DrawText(text);
    r.EndFrame();

    std::vector<uint8_t> px;
    int w = 0, h = 0;
    ASSERT_TRUE(r.ReadPixels(px, w, h));
    ASSERT_EQ(w, 640);
    ASSERT_EQ(h, 400);
    auto at = [&](int x, int y) { return &px[(static_cast<size_t>(y) * w + x) * 4]; };
    EXPECT_EQ(at(130, 100)[0], 0xff);
    EXPECT_EQ(at(130, 100)[1], 0xc9);
    EXPECT_EQ(at(10, 200)[0], 0x10);
    EXPECT_EQ(at(10, 200)[2], 0x30);
    int white = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 320; ++x) white += at(x, y)[0] > 200 && at(x, y)[1] > 200 && at(x, y)[2] > 200;
    EXPECT_GT(white, 100) << "the title text was drawn";

    // A new window size reaches the renderer's output.
    sdl->Platform().SetResolution(800, 500, false);
    for (int i = 0; i < 20 && r.ScreenSize() != Vec2{800, 500}; ++i) {
        SDL_PumpEvents();
        SDL_Delay(20);
    }
    EXPECT_EQ(r.ScreenSize(), (Vec2{800, 500}));
}

}  // namespace
}  // namespace bs
