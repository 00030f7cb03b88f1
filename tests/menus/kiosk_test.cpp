// Kiosk mode on the real screens: no way out for a child, one for a grown-up.
#include "engine/input/input.h"
#include "menus/gui_parents_page.h"
#include "services/kiosk_mode.h"
#include "services/parental_gate.h"
#include "tests/menus/menus_fixture.h"

using namespace bs;

namespace {

class KioskTest : public MenusTest {
protected:
    // Taps the parents' button of the start screen and answers the gate.
    void AnswerGate(bool right) {
        TapRect(Find<GUIStartScreen>()->rectParentsBtn);
        ParentalGate* gate = ParentalGate::instance();
        ASSERT_NE(gate, nullptr);
        for (int i = 0; i < ParentalGate::NUM_REPLIES; ++i) {
            if ((gate->Replies()[i] == gate->CorrectReply()) == right) {
                TapRect(gate->RectReplies()[i]);
                RunFrames(4);
                return;
            }
        }
    }
};

TEST_F(KioskTest, RememberedSwitchKeepsAChildInTheGame) {
    Prefs::SetInt(KioskMode::PREFS_KEY, 1);
    Launch();
    EXPECT_EQ(Scene(), "StartScreen") << "no window-size screen in kiosk mode";
    EXPECT_TRUE(null.platform.kiosk);
    EXPECT_TRUE(null.platform.fullScreen);

    // The exit corner holds no button, and the keys that leave do nothing.
    auto* start = Find<GUIStartScreen>();
    TapRect(start->rectExitBtn);
    for (Key key : {Key::Escape, Key::Back, Key::F11}) {
        PressKey(key);
        RunFrames(4);
    }
    EXPECT_FALSE(null.platform.quitRequested);
    EXPECT_EQ(Scene(), "StartScreen");
    // Escape from a menu does not lead anywhere either.
    TapRect(start->rectStartBtn);
    ASSERT_EQ(Scene(), "MinigamesSelection");
    Escape();
    EXPECT_EQ(Scene(), "MinigamesSelection");
}

TEST_F(KioskTest, OnlyTheRightAnswerLeadsToTheWayOut) {
    KioskMode::SetForRun(true);
    Launch();
    AnswerGate(false);
    EXPECT_TRUE(ParentalGate::IsShown()) << "a wrong answer keeps the gate up with a new sum";
    TapRect(ParentalGate::instance()->RectClose());
    EXPECT_FALSE(ParentalGate::IsShown());
    EXPECT_EQ(Scene(), "StartScreen");

    AnswerGate(true);
    ASSERT_EQ(Scene(), "ParentsPage");
    EXPECT_FALSE(null.platform.quitRequested);
    TapRect(Find<GUIParentsPage>()->RectKioskLeave());
    EXPECT_TRUE(null.platform.quitRequested);
    // --kiosk is for the run only: nothing was stored.
    EXPECT_EQ(Prefs::GetInt(KioskMode::PREFS_KEY, 0), 0);
}

TEST_F(KioskTest, TheParentsSwitchIsRememberedAcrossRuns) {
    Launch();
    Escape();  // from the window-size screen
    ASSERT_EQ(Scene(), "StartScreen");
    AnswerGate(true);
    ASSERT_EQ(Scene(), "ParentsPage");
    auto* page = Find<GUIParentsPage>();
    TapRect(page->RectKioskLeave());
    EXPECT_FALSE(null.platform.quitRequested) << "no way out is drawn outside kiosk mode";
    TapRect(page->RectKioskSwitch());
    EXPECT_TRUE(KioskMode::IsOn());
    EXPECT_TRUE(null.platform.kiosk);
    Escape();
    EXPECT_EQ(Scene(), "ParentsPage") << "Escape is dropped at once";

    Restart();
    Launch();
    EXPECT_EQ(Scene(), "StartScreen");
    EXPECT_TRUE(KioskMode::IsOn());
    EXPECT_TRUE(null.platform.kiosk);
    AnswerGate(true);
    ASSERT_EQ(Scene(), "ParentsPage");
    TapRect(Find<GUIParentsPage>()->RectKioskSwitch());
    EXPECT_FALSE(KioskMode::IsOn());
    EXPECT_FALSE(null.platform.kiosk);
    // Out of kiosk mode the run has a window to size: its size screen comes once, as in any run.
    Escape();
    EXPECT_EQ(Scene(), "ResolutionSetup");
    Escape();
    EXPECT_EQ(Scene(), "StartScreen");
    Escape();
    EXPECT_TRUE(null.platform.quitRequested) << "out of kiosk mode, Escape quits again";
}

}  // namespace
