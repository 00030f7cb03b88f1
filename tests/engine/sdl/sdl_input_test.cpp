// SDL events pushed into the queue come out as the engine's raw input.
#include <SDL.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/backend/sdl/sdl_input.h"
#include "engine/backend/sdl/sdl_platform.h"
#include "tests/engine/sdl/sdl_fixture.h"

namespace bs {
namespace {

using SdlInputTest = SdlHeadlessTest;
using T = InputEvent::Type;

// The device in `which` is what tells a real mouse from the one SDL makes out of touches, so each
// test event has to state it.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint32 which, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}
// Positions are fractions of the window, from 0 to 1, as SDL reports them. All fingers share one
// touch device, so only the finger id tells them apart.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 7;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}
SDL_Event KeyDown(SDL_Keycode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    return e;
}

// Feeds exactly these events through the real queue. Pumping first brings in whatever the system
// has waiting, and the flush then throws it away; without the pump such events could turn up
// during Poll and upset the counts.
std::vector<InputEvent> PushAndPoll(SdlBackends& sdl, const std::vector<SDL_Event>& events) {
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    // Each event is copied because SDL_PushEvent takes a pointer it may write through. A result of
    // 0 means a filter dropped the event and a negative one means an error; both fail here.
    for (SDL_Event e : events) EXPECT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    std::vector<InputEvent> out;
    sdl.Input().Poll(out);
    return out;
}

TEST_F(SdlInputTest, MouseLeftButtonAndMotionButNotTheMouseMadeFromTouches) {
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 30;
    motion.motion.y = 40;
    SDL_Event touchMotion = motion;
    // Same place as the real motion, so the positions alone would not show which of the two came
    // through; the count of three does.
    touchMotion.motion.which = SDL_TOUCH_MOUSEID;
    const auto out = PushAndPoll(*sdl, {MouseButton(SDL_MOUSEBUTTONDOWN, 10, 20, 0), MouseButton(SDL_MOUSEBUTTONDOWN, 11, 21, SDL_TOUCH_MOUSEID),
                                        MouseButton(SDL_MOUSEBUTTONDOWN, 12, 22, 0, SDL_BUTTON_RIGHT), touchMotion, motion,
                                        MouseButton(SDL_MOUSEBUTTONUP, 11, 21, SDL_TOUCH_MOUSEID), MouseButton(SDL_MOUSEBUTTONUP, 30, 40, 0)});
    // Seven events go in and four are dropped: the press, motion and release of the touch mouse,
    // and the right button.
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].type, T::MouseDown);
    EXPECT_EQ(out[0].position, (Vec2{10, 20}));
    EXPECT_EQ(out[1].type, T::MouseMove);
    EXPECT_EQ(out[1].position, (Vec2{30, 40}));
    EXPECT_EQ(out[2].type, T::MouseUp);
}

TEST_F(SdlInputTest, FingersBecomeTouchesWithSmallIdsInScreenPixels) {
    // SDL's finger ids can be large and arbitrary, so they are mapped to small ones: 900001
    // becomes 0 and 424242 becomes 1. Once both are lifted, finger 5 gets 0 again. Positions are
    // scaled by the 320 x 200 screen, so (0.5, 0.25) becomes (160, 50).
    const auto out = PushAndPoll(*sdl, {Finger(SDL_FINGERDOWN, 900001, 0.5f, 0.25f), Finger(SDL_FINGERDOWN, 424242, 0.1f, 0.1f),
                                        Finger(SDL_FINGERMOTION, 900001, 0.75f, 0.5f), Finger(SDL_FINGERUP, 900001, 0.75f, 0.5f),
                                        Finger(SDL_FINGERUP, 424242, 0.1f, 0.1f), Finger(SDL_FINGERDOWN, 5, 0, 1)});
    ASSERT_EQ(out.size(), 6u);
    const struct {
        T type;
        int finger;
        Vec2 position;
    } want[] = {{T::TouchDown, 0, {160, 50}}, {T::TouchDown, 1, {32, 20}}, {T::TouchMove, 0, {240, 100}},
                {T::TouchUp, 0, {240, 100}},  {T::TouchUp, 1, {32, 20}},   {T::TouchDown, 0, {0, 200}}};
    // The assertion on the size above is what keeps this loop within the six expected rows.
    for (size_t i = 0; i < out.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(out[i].type, want[i].type);
        EXPECT_EQ(out[i].finger, want[i].finger) << "a freed id is given out again";
        EXPECT_NEAR(out[i].position.x, want[i].position.x, 0.01);
        EXPECT_NEAR(out[i].position.y, want[i].position.y, 0.01);
    }
}

TEST_F(SdlInputTest, FocusLossCancelsFingersStillDown) {
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    const auto out = PushAndPoll(*sdl, {Finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f), focus, Finger(SDL_FINGERUP, 3, 0.5f, 0.5f)});
    // The press and its cancel. The release that follows the focus loss yields nothing, as its
    // finger has already been let go.
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[1].type, T::TouchCancel);
    // A focus event has no position, so the cancel carries the place where the finger was last
    // seen.
    EXPECT_EQ(out[1].position, (Vec2{160, 100}));
}

TEST_F(SdlInputTest, KeysAndQuit) {
    const auto out = PushAndPoll(*sdl, {KeyDown(SDLK_ESCAPE), KeyDown(SDLK_AC_BACK), KeyDown(SDLK_F11), KeyDown(SDLK_w), KeyDown(SDLK_F5)});
    const Key want[] = {Key::Escape, Key::Back, Key::F11, Key::W};
    ASSERT_EQ(out.size(), 4u) << "unknown keys are dropped";
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(out[i].type, T::KeyDown);
        EXPECT_EQ(out[i].key, want[i]);
    }
    // Checked before the quit event is pushed, so that the change below can only come from that
    // event.
    EXPECT_FALSE(sdl->Platform().QuitRequested());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // What Poll returns does not matter here: quitting is reported by the platform, although the
    // event is taken from the queue by the input.
    PushAndPoll(*sdl, {quit});
    EXPECT_TRUE(sdl->Platform().QuitRequested());
}

TEST_F(SdlInputTest, PlatformFacts) {
    SdlPlatform& p = sdl->Platform();
    // This holds for a Linux build only.
    EXPECT_EQ(p.GetPlatform(), RuntimePlatform::LinuxPlayer);
    EXPECT_EQ(p.ApplicationIdentifier(), "org.brainsprouts.game");
    EXPECT_EQ(p.TemporaryCachePath(), p.PersistentDataPath() + "/cache");
    const auto modes = p.DisplayResolutions();
    ASSERT_FALSE(modes.empty());
    // Neighbours are compared, so the list must grow by area and hold no two equal modes side by
    // side. Different modes of the same area may follow each other.
    for (size_t i = 1; i < modes.size(); ++i) {
        EXPECT_NE(modes[i], modes[i - 1]);
        EXPECT_LE(modes[i - 1].width * modes[i - 1].height, modes[i].width * modes[i].height);
    }
}

// The system's language, set before the backends start: their font lookup reads the
// environment on a thread of its own, and changing it under a reader is undefined.
class SdlLocaleTest : public SdlHeadlessTest {
protected:
    void SetUp() override {
        // Copied into a string at once, because setenv may invalidate the pointer getenv returned.
        // The optional stays empty when the variable was not set, which is not the same as set to
        // nothing.
        if (const char* lang = std::getenv("LANG")) savedLang_ = lang;
        setenv("LANG", "pt_BR.UTF-8", 1);
        SdlHeadlessTest::SetUp();
    }
    void TearDown() override {
        SdlHeadlessTest::TearDown();  // the lookup is over once the backends are gone
        // Puts the variable back as it was, removing it if it did not exist, so later tests in
        // this process do not run in Portuguese.
        if (savedLang_) setenv("LANG", savedLang_->c_str(), 1);
        else unsetenv("LANG");
    }

private:
    std::optional<std::string> savedLang_;
};

TEST_F(SdlLocaleTest, TheSystemLanguageIsAPreferredLocale) {
    const auto locales = sdl->Platform().PreferredLocales();
    // The encoding after the dot is gone from the name, and the place in the list is left open.
    EXPECT_NE(std::find(locales.begin(), locales.end(), "pt_BR"), locales.end());
}

}  // namespace
}  // namespace bs
