// The menus by keyboard and by one switch, on the real scenes: scanning walks the start screen
// by itself, the adult check's answers and the parents' page are reached with Tab and Enter, and
// Escape goes back one screen at a time until it quits.
#include <gtest/gtest.h>

#include <vector>

#include "engine/imgui/focus.h"
#include "engine/platform/platform.h"
#include "gui/switch_scanning.h"
#include "framework/my_audio_settings.h"
#include "menus/gui_parents_page.h"
#include "menus/gui_start_screen.h"
#include "services/parental_gate.h"
#include "tests/menus/menus_fixture.h"

using namespace bs;

namespace {

class KeyboardMenusTest : public MenusTest {
protected:
    // Tabs to the place that holds `pixel` and presses Enter there.
    void PressAt(Vec2 pixel) {
        const size_t places = GUI::FocusableRects().size();
        for (size_t i = 0; i <= places + 1; ++i) {
            Rect r;
            if (GUI::IsFocusVisible() && GUI::FocusedRect(r) && r.Contains(pixel)) {
                PressKey(Key::Enter);
                RunFrames(4);
                return;
            }
            PressKey(Key::Tab);
        }
        FAIL() << "no focusable place at " << pixel.x << "," << pixel.y;
    }
    void Settle() {
        Launch();
        if (Scene() == "ResolutionSetup") Launch();  // a desktop run's first start screen sends there once
        ASSERT_EQ(Scene(), "StartScreen");
    }
};

TEST_F(KeyboardMenusTest, ScanningVisitsEveryStartScreenControlInReadingOrderWithNoInput) {
    Settle();
    SwitchScanning::SetOn(true);
    RunFrames(1);
    const std::vector<Rect> order = GUI::FocusableRects();
    ASSERT_GE(order.size(), 5u) << "play, language, music, sound, exit, parents";
    std::vector<Rect> visited;
    std::vector<double> at;
    const double start = null.clock.Now();
    while (null.clock.Now() - start < 1.5 * static_cast<double>(order.size()) - 0.05) {
        Rect r;
        if (GUI::IsFocusVisible() && GUI::FocusedRect(r) && (visited.empty() || !(visited.back() == r))) {
            visited.push_back(r);
            at.push_back(null.clock.Now() - start);
        }
        RunFrames(1);
    }
    EXPECT_EQ(visited, order);
    for (size_t i = 1; i < at.size(); ++i) EXPECT_NEAR(at[i] - at[i - 1], 1.5, 0.05) << "step " << i;
    EXPECT_EQ(Scene(), "StartScreen") << "nothing was pressed";

    // The setting is kept, and a new run scans at the step the parent chose.
    SwitchScanning::SetIntervalMs(2250);
    Restart();
    Settle();
    EXPECT_TRUE(SwitchScanning::IsOn());
    EXPECT_DOUBLE_EQ(GUI::ScanInterval(), 2.25);
}

TEST_F(KeyboardMenusTest, WithScanningASwitchPressPlaysAndTheNextScreenScansFromItsFirstControl) {
    Settle();
    SwitchScanning::SetOn(true);
    RunFrames(1);
    const auto* play = Find<GUIStartScreen>();
    ASSERT_NE(play, nullptr);
    // Wait for the ring on the play button, then press the switch.
    Rect r;
    for (int i = 0; i < 60 * 12 && !(GUI::FocusedRect(r) && r == play->rectStartBtn); ++i) RunFrames(1);
    ASSERT_EQ(r, play->rectStartBtn);
    PressKey(Key::Space);
    RunFrames(4);
    EXPECT_EQ(Scene(), "MinigamesSelection");
    RunFrames(2);
    ASSERT_TRUE(GUI::FocusedRect(r));
    EXPECT_EQ(r, GUI::FocusableRects().front());
}

TEST_F(KeyboardMenusTest, TheGateAnswersAndTheParentsPageAreReachedByKeyboard) {
    Settle();
    const auto* start = Find<GUIStartScreen>();
    ASSERT_NE(start, nullptr);
    PressAt(Center(start->rectParentsBtn));
    ParentalGate* gate = ParentalGate::instance();
    ASSERT_NE(gate, nullptr);
    for (size_t i = 0; i < gate->Replies().size(); ++i)
        if (gate->Replies()[i] == gate->CorrectReply()) {
            PressAt(Center(gate->RectReplies()[i]));
            break;
        }
    RunFrames(4);
    EXPECT_EQ(Scene(), "ParentsPage");
    EXPECT_FALSE(GUI::FocusableRects().empty());
}

TEST_F(KeyboardMenusTest, TheParentsSettingsSetEachSoundAndScanningByKeyboardAndAreKept) {
    Settle();
    Launch("ParentsPage");
    auto* page = Find<GUIParentsPage>();
    ASSERT_NE(page, nullptr);
    PressAt(Center(page->RectSettings()));
    const ParentsSettings& panel = page->Settings();
    ASSERT_TRUE(panel.IsOpen());
    using C = MyAudioSettings::Channel;
    PressAt(Center(panel.RectLower(0)));   // effects a tenth down
    PressAt(Center(panel.RectLower(1)));   // music too, twice
    PressAt(Center(panel.RectLower(1)));
    PressAt(Center(panel.RectSwitch(2)));  // the voice off
    PressAt(Center(panel.RectSwitch(3)));  // scanning on
    PressAt(Center(panel.RectHigher(3)));  // a quarter second slower
    EXPECT_EQ(MyAudioSettings::VolumePercent(C::Sound), 90);
    EXPECT_EQ(MyAudioSettings::VolumePercent(C::Music), 80);
    EXPECT_FALSE(MyAudioSettings::IsVoiceOn());
    EXPECT_TRUE(MyAudioSettings::IsSoundOn());
    EXPECT_TRUE(SwitchScanning::IsOn());
    EXPECT_EQ(SwitchScanning::IntervalMs(), 1750);
    // Escape closes the settings first, then the page.
    Escape();
    EXPECT_FALSE(page->Settings().IsOpen());
    EXPECT_EQ(Scene(), "ParentsPage");

    Restart();
    EXPECT_EQ(MyAudioSettings::VolumePercent(C::Sound), 90);
    EXPECT_EQ(MyAudioSettings::VolumePercent(C::Music), 80);
    EXPECT_FALSE(MyAudioSettings::IsVoiceOn());
    EXPECT_EQ(SwitchScanning::IntervalMs(), 1750);
}

TEST_F(KeyboardMenusTest, EscapeGoesFromARoundToTheMenuToTheStartAndThenQuits) {
    Settle();
    Launch("MemoryEasy");
    for (const char* expected : {"MinigamesSelection", "StartScreen"}) {
        Escape();
        RunFrames(4);
        EXPECT_EQ(Scene(), expected);
    }
    EXPECT_FALSE(null.platform.QuitRequested());
    Escape();
    EXPECT_TRUE(null.platform.QuitRequested());
}

}  // namespace
