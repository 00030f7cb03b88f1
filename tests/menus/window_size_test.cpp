// The window size picked on the size screen opens the window at the next launch.
#include "app/command_line.h"
#include "menus/gui_resolution_setup.h"
#include "tests/menus/menus_fixture.h"

using namespace bs;

namespace {

// Options starts from its defaults, so 960 by 640 can come only from what the tap stored and
// Restart left in place.
TEST_F(MenusTest, PickedWindowSizeIsTheNextLaunchsWindow) {
    null.platform.resolutions = {{1920, 1080}};
    Launch();
    ASSERT_EQ(Scene(), "ResolutionSetup");
    auto* menu = Find<GUIResolutionSetup>();
    TapRect(menu->RectOfButton(3));  // 960x640
    ASSERT_EQ(Scene(), "StartScreen");

    Restart();
    Options o;
    ApplyRememberedWindow(o);
    EXPECT_EQ(o.width, 960);
    EXPECT_EQ(o.height, 640);
    EXPECT_FALSE(o.fullscreen);
    Launch();
    EXPECT_EQ(Scene(), "ResolutionSetup") << "the size screen still shows once per run";

    // Full screen, picked on the second page, is remembered as full screen.
    menu = Find<GUIResolutionSetup>();
    // Button 6 is on the second page, so the page is turned and given half a second before the
    // button's rectangle is read.
    TapRect(menu->RectDot(1));
    RunSeconds(0.5);
    TapRect(menu->RectOfButton(6));
    ASSERT_TRUE(null.platform.fullScreen);
    Restart();
    Options full;
    ApplyRememberedWindow(full);
    EXPECT_TRUE(full.fullscreen);
}

// Each row combines stored values with flags. An expected 0 by 0 means no size was taken over, as
// for the stored 10 by 10.
TEST_F(MenusTest, RememberedWindowGivesWayToFlagsAndNonsense) {
    const struct {
        const char* label;
        int storedWidth, storedHeight, storedFull;
        std::vector<std::string> flags;
        int width, height;
        bool fullscreen;
    } cases[] = {
        {"nothing stored", 0, 0, 0, {}, 0, 0, false},
        {"a stored size", 1200, 800, 0, {}, 1200, 800, false},
        {"--size wins", 1200, 800, 0, {"--size", "600x400"}, 600, 400, false},
        {"--fullscreen wins over a size", 1200, 800, 0, {"--fullscreen"}, 0, 0, true},
        {"too small", 10, 10, 0, {}, 0, 0, false},
        {"too large", 99999, 800, 0, {}, 0, 0, false},
        {"stored full screen", 0, 0, 1, {}, 0, 0, true},
        {"headless keeps its size", 1200, 800, 1, {"--headless"}, 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Without this a row would inherit keys: the stored full screen row would still find the
        // 99999 by 800 set before it.
        Prefs::DeleteAll();
        // A zero leaves its key unset, so such rows test a missing value, not a stored zero.
        if (c.storedWidth) Prefs::SetInt(GUIResolutionSetup::PREFS_WINDOW_WIDTH, c.storedWidth);
        if (c.storedHeight) Prefs::SetInt(GUIResolutionSetup::PREFS_WINDOW_HEIGHT, c.storedHeight);
        if (c.storedFull) Prefs::SetInt(GUIResolutionSetup::PREFS_WINDOW_FULLSCREEN, c.storedFull);
        std::vector<std::string> args = {"brainsprouts"};
        args.insert(args.end(), c.flags.begin(), c.flags.end());
        std::vector<char*> argv;
        // The pointers lead into the strings of args, which must stay unchanged until parsing is
        // done.
        for (auto& a : args) argv.push_back(a.data());
        Options o;
        std::string error;
        ASSERT_TRUE(ParseCommandLine(static_cast<int>(argv.size()), argv.data(), o, error)) << error;
        // Parsing comes first because the remembered window must yield to flags: 600x400 from
        // --size survives a stored 1200x800.
        ApplyRememberedWindow(o);
        EXPECT_EQ(o.width, c.width);
        EXPECT_EQ(o.height, c.height);
        EXPECT_EQ(o.fullscreen, c.fullscreen);
    }
}

}  // namespace
