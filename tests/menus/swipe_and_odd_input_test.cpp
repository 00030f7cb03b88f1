// Swipes that end on a button, and pointer positions that are no number, on the paged menus.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/input/input.h"
#include "menus/gui_minigames_selection.h"
#include "menus/gui_resolution_setup.h"
#include "tests/menus/menus_fixture.h"

using namespace bs;

namespace {

class SwipeAndOddInputTest : public MenusTest {};

TEST_F(SwipeAndOddInputTest, ASwipeEndingOnAWindowSizePicksNoSize) {
    null.platform.resolutions = {{1920, 1080}};
    null.platform.platform = RuntimePlatform::Android;
    Launch("ResolutionSetup");
    auto* menu = Find<GUIResolutionSetup>();
    ASSERT_NE(menu, nullptr);
    const Vec2 sizeBefore = null.renderer.ScreenSize();
    // From one size button to its neighbour, released on it: a child's swipe.
    Swipe(Center(menu->RectOfButton(1)), Center(menu->RectOfButton(0)), 6);
    RunFrames(30);
    EXPECT_EQ(Scene(), "ResolutionSetup");
    EXPECT_EQ(null.renderer.ScreenSize(), sizeBefore);
    EXPECT_FALSE(null.platform.fullScreen);
    // A plain tap still picks.
    TapRect(menu->RectOfButton(0));
    EXPECT_EQ(Scene(), "StartScreen");
    EXPECT_EQ(null.renderer.ScreenSize(), Vec2(480, 320));
}

TEST_F(SwipeAndOddInputTest, PositionsThatAreNoNumberNeverReachTheMenu) {
    null.platform.platform = RuntimePlatform::Android;
    Launch("MinigamesSelection");
    auto* menu = Find<GUIMinigamesSelection>();
    ASSERT_NE(menu, nullptr);
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const Vec2 from = Center(menu->RectOfButton(1));
    for (const Vec2 odd : {Vec2{nan, 100}, Vec2{100, inf}, Vec2{-inf, nan}}) {
        // A mouse drag with an odd step in the middle and an odd release.
        null.input.MouseMove(from);
        null.input.MouseDown(from);
        RunFrames(1);
        null.input.MouseMove(from + Vec2{-40, 0});
        RunFrames(1);
        null.input.MouseMove(odd);
        RunFrames(1);
        EXPECT_TRUE(std::isfinite(Input::MousePosition().x) && std::isfinite(Input::MousePosition().y));
        null.input.MouseUp(odd);
        RunFrames(1);
        // A touch that starts, moves and ends at odd places.
        null.input.TouchDown(odd, 1);
        null.input.TouchDown(from, 2);
        RunFrames(1);
        null.input.TouchMove(odd, 2);
        RunFrames(1);
        null.input.TouchUp(odd, 2);
        RunFrames(1);
        for (int i = 0; i < Input::TouchCount(); ++i)
            EXPECT_TRUE(std::isfinite(Input::GetTouch(i).position.x) && std::isfinite(Input::GetTouch(i).position.y));
        RunFrames(60);
        EXPECT_TRUE(std::isfinite(menu->ListOffset()));
        EXPECT_GE(menu->PageInFocus(), 0);
        EXPECT_LT(menu->PageInFocus(), menu->NumPages());
        EXPECT_EQ(Scene(), "MinigamesSelection");
    }
}

}  // namespace
