// The real window under an X server (xvfb-run): it opens, draws into its frame and reads it back.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/sdl/sdl_backend.h"
#include "engine/backend/sdl/sdl_platform.h"
#include "engine/backend/sdl/sdl_renderer.h"
#include "engine/core/asset.h"

// After the engine headers: Xlib defines macros (None, Bool) that clash with engine names.
#include <SDL_syswm.h>
#include <X11/Xutil.h>

namespace bs {
namespace {

// A window of that size on the X display, without sound; nullptr and `error` filled when it
// can't be opened.
std::unique_ptr<SdlBackends> OpenWindow(int width, int height, std::string& error) {
    SdlOptions o;
    o.width = width;
    o.height = height;
    o.audio = false;
    return SdlBackends::Create(o, error);
}

bool OpenGlLoaded() {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find("/libGL") != std::string::npos) return true;
    return false;
}

// First in this file, before any other window: a library once loaded stays for the process.
TEST(SdlWindow, TheSoftwareRendererAskedForByNameLoadsNoOpenGl) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    ASSERT_FALSE(OpenGlLoaded());
    AssetRegistry::SetContentRoot(BRAINSPROUTS_TEST_CONTENT);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    {
        std::string error;
        auto sdl = OpenWindow(320, 200, error);
        ASSERT_TRUE(sdl) << error;
        SdlRenderer& r = sdl->Renderer();
        EXPECT_STREQ(r.DriverName(), "software");
        r.BeginFrame(Color::Hex(0x102030));
        r.EndFrame();
        // SDL would otherwise open OpenGL to decide how to show a software picture, and the
        // GL driver stays loaded (about 100 MB) for the rest of the run.
        EXPECT_FALSE(OpenGlLoaded());
    }
    unsetenv("SDL_RENDER_DRIVER");
}

TEST(SdlWindow, OpensDrawsAndReadsBack) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    AssetRegistry::SetContentRoot(BRAINSPROUTS_TEST_CONTENT);
    std::string error;
    auto sdl = OpenWindow(640, 400, error);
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

// Frames that change only in a small box are drawn and shown only there: the window must still
// show exactly the frame that was drawn.
TEST(SdlWindow, AFrameShownInPartLeavesTheWindowShowingTheWholeFrame) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    AssetRegistry::SetContentRoot(BRAINSPROUTS_TEST_CONTENT);
    std::string error;
    auto sdl = OpenWindow(640, 400, error);
    ASSERT_TRUE(sdl) << error;
    SdlRenderer& r = sdl->Renderer();
    // Only SDL's software renderer keeps the window's picture in memory where it can be read.
    ASSERT_STREQ(r.DriverName(), "software") << "an X server without direct rendering draws in software";
    for (int second = 0; second < 5; ++second) {
        r.BeginFrame(Color::Hex(0x102030));
        r.DrawRect({20, 20, 600, 360}, Color{1, 0.8f, 0.2f, 0.5f});
        r.DrawRect({40, 40, 200, 80}, Color::Hex(0x3060c0));
        TextDrawCmd clock;
        const std::string time = "00:0" + std::to_string(second);
        clock.text = time;
        clock.rect = {40, 40, 200, 80};
        clock.style.fontSize = 40;
        clock.anchor = TextAnchor::MiddleCenter;
        r.DrawText(clock);
        r.EndFrame();
    }
    EXPECT_EQ(r.PartlyDrawnFrames(), 3u);
    EXPECT_LT(r.LastDrawnBox().Area(), 640 * 400 / 4);

    std::vector<uint8_t> frame;
    int w = 0, h = 0;
    ASSERT_TRUE(r.ReadPixels(frame, w, h));
    SDL_Window* window = nullptr;  // the one window open, whichever id it got
    for (Uint32 id = 1; id < 64 && !window; ++id) window = SDL_GetWindowFromID(id);
    ASSERT_TRUE(window);
    // What the X server shows in the window, read from the server itself.
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    ASSERT_TRUE(SDL_GetWindowWMInfo(window, &info));
    ASSERT_EQ(info.subsystem, SDL_SYSWM_X11);
    XSync(info.info.x11.display, False);
    XImage* shown = XGetImage(info.info.x11.display, info.info.x11.window, 0, 0, static_cast<unsigned>(w), static_cast<unsigned>(h), AllPlanes, ZPixmap);
    ASSERT_TRUE(shown);
    int differing = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const unsigned long pixel = XGetPixel(shown, x, y);
            const uint8_t* f = &frame[(static_cast<size_t>(y) * w + x) * 4];
            differing += ((pixel >> 16) & 0xff) != f[0] || ((pixel >> 8) & 0xff) != f[1] || (pixel & 0xff) != f[2];
        }
    XDestroyImage(shown);
    EXPECT_EQ(differing, 0);
}

// The window's icon is rasterised beside SDL's start and reaches the window; the start opens the
// window without the locale's compose table and leaves that setting as it found it, so programs
// the game opens later get the user's own.
TEST(SdlWindow, AStartGivesTheWindowItsIconAndLeavesTheComposeSettingAsItWas) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    AssetRegistry::SetContentRoot(BRAINSPROUTS_TEST_CONTENT);
    for (const char* users : {static_cast<const char*>(nullptr), "/nonexistent/own-compose"}) {
        SCOPED_TRACE(users ? users : "(not set)");
        if (users) setenv("XCOMPOSEFILE", users, 1);
        else unsetenv("XCOMPOSEFILE");
        std::string error;
        auto sdl = OpenWindow(320, 200, error);
        ASSERT_TRUE(sdl) << error;
        const char* after = std::getenv("XCOMPOSEFILE");
        if (users) EXPECT_STREQ(after, users);
        else EXPECT_EQ(after, nullptr) << after;

        SDL_Window* window = nullptr;
        for (Uint32 id = 1; id < 64 && !window; ++id) window = SDL_GetWindowFromID(id);
        ASSERT_TRUE(window);
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        ASSERT_TRUE(SDL_GetWindowWMInfo(window, &info));
        Display* display = info.info.x11.display;
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, left = 0;
        unsigned char* data = nullptr;
        ASSERT_EQ(XGetWindowProperty(display, info.info.x11.window, XInternAtom(display, "_NET_WM_ICON", False), 0, 2, False,
                                     AnyPropertyType, &type, &format, &items, &left, &data),
                  Success);
        ASSERT_EQ(items, 2u) << "the window has no icon";
        const auto* size = reinterpret_cast<const unsigned long*>(data);
        EXPECT_EQ(size[0], 128u);
        EXPECT_EQ(size[1], 128u);
        XFree(data);
    }
    unsetenv("XCOMPOSEFILE");
}

}  // namespace
}  // namespace bs
