/*
 * Drives the parental gate and the satisfaction survey through the null backends: a dialog is
 * shown, frames run, the centres of its rectangles are tapped, and then the opened addresses,
 * drawn texts and played sounds are checked. Both dialogs are reached through static instances, so
 * the fixture clears singleton and GUI state and loads an empty scene before a test shows
 * anything. The survey's fixture adds a preferences file, which it saves and reopens to imitate a
 * new launch. The two dialogs meet in the last test, where an answer to the survey brings up the
 * gate with the address to open.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/core/scene.h"
#include "engine/l10n/localization.h"
#include "engine/platform/preferences.h"
#include "framework/assets.h"
#include "gui/gui_scale.h"
#include "gui/gui_utils.h"
#include "gui/popup.h"
#include "localization/language_utils.h"
#include "services/parental_gate.h"
#include "services/user_satisfaction_survey.h"
#include "services/web_links.h"
#include "util/singleton_template.h"
#include "tests/support/engine_fixture.h"
#include "tests/services/scene_content.h"

using namespace bs;

namespace {

class DialogsTest : public EngineTest {
protected:
    // The static state is cleared before the scene loads, and the scene content must be in place
    // before LoadScene can find it. If the load fails, the fatal assertion makes GoogleTest skip
    // the test body.
    void SetUp() override {
        EngineTest::SetUp();
        SingletonTemplate::ResetForTests();
        GUIScale::Reset();
        Popup::ResetForTests();
        GUIUtils::ResetForTests();
        bs::testing::UseContentWithEmptyScenes(TempDir(), {"First", "Second"});
        ASSERT_TRUE(LoadScene("First"));
    }
    // Applies to the survey tests too: a test that makes a dialog log an error on purpose would
    // fail here. The log is read before the base fixture goes down.
    void TearDown() override {
        // The templates are complete and nothing in the dialogs logs a fault.
        EXPECT_EQ(log.Errors(), std::vector<std::string>{});
        EngineTest::TearDown();
        SingletonTemplate::ResetForTests();
    }
    static Vec2 Centre(const Rect& r) { return {r.x + r.width * 0.5f, r.y + r.height * 0.5f}; }
    ParentalGate* Gate() { return ParentalGate::instance(); }
    // Gives the first reply that differs from the right one. The replies are distinct, so that is
    // 0, or 1 when the right one stands first. A wrong tap produces a new sum, so the index has to
    // be asked for again before every tap.
    int WrongIndex() {
        const auto& r = Gate()->Replies();
        return static_cast<int>(std::find_if(r.begin(), r.end(), [&](int v) { return v != Gate()->CorrectReply(); }) - r.begin());
    }
    // If the right reply were not among the five, this would give 5, which is past the end. The
    // range test below checks that it occurs exactly once.
    int RightIndex() {
        const auto& r = Gate()->Replies();
        return static_cast<int>(std::find(r.begin(), r.end(), Gate()->CorrectReply()) - r.begin());
    }
    int WrongTapSounds() { return null.audio.CountPlayed(Assets::Instance()->audioWrongTap); }
};

// ---- Parental gate -------------------------------------------------------------------------

TEST_F(DialogsTest, GateSumsAndRepliesStayInTheirRanges) {
    ParentalGate::OpenURLWithExplanation("https://a.example", "why");
    ASSERT_NE(Gate(), nullptr);
    std::set<int> seenCorrectAt;
    // Each round draws new random numbers. If the five positions are about equally likely, 2000
    // rounds leave practically no chance that one is never seen, so the check after the loop does
    // not fail by bad luck.
    for (int round = 0; round < 2000; ++round) {
        ParentalGate::OpenURLWithExplanation("https://a.example", "why");  // same gate, new sum
        const ParentalGate& g = *Gate();
        ASSERT_GE(g.Number1(), 11);
        ASSERT_LE(g.Number1(), 23);
        ASSERT_GE(g.Number2(), 11);
        ASSERT_LE(g.Number2(), 23);
        ASSERT_EQ(g.CorrectReply(), g.Number1() + g.Number2());
        ASSERT_EQ(g.MathTask(), std::to_string(g.Number1()) + " + " + std::to_string(g.Number2()) + " = ?");
        const auto& r = g.Replies();
        // A set drops duplicates, so a size of 5 means all replies differ and only one button can
        // be right.
        ASSERT_EQ(std::set<int>(r.begin(), r.end()).size(), 5u) << "replies repeat";
        ASSERT_EQ(std::count(r.begin(), r.end(), g.CorrectReply()), 1);
        for (int v : r) {
            // The right reply lies between 11 + 11 = 22 and 23 + 23 = 46. The replies as a whole
            // are allowed one more at the top.
            ASSERT_GE(v, 22);
            ASSERT_LE(v, 47);
        }
        seenCorrectAt.insert(RightIndex());
    }
    EXPECT_EQ(seenCorrectAt.size(), 5u);  // the right answer moves over every button
    EXPECT_EQ(FindObjectsOfType<ParentalGate>().size(), 1u);
}

TEST_F(DialogsTest, GateLaysOutOneRowBelowTheMessage) {
    ParentalGate::OpenURLWithExplanation("u", "e");
    // 960 x 640, scale 2: the dialog stands 32 px from the top and bottom, so the centre button
    // is 128 px at (416, 450); gaps of 12.8 px; the row starts one gap left of centred and one
    // gap above the centre button's bottom edge.
    const auto& rects = Gate()->RectReplies();
    // One button and one gap make a step of 128 + 12.8 = 140.8. The middle button starts at 416 -
    // 12.8 = 403.2, and two steps to the left of it is 121.6. The last one starts at 684.8.
    EXPECT_FLOAT_EQ(rects[0].x, 121.6f);
    EXPECT_FLOAT_EQ(rects[0].y, 437.2f);
    EXPECT_FLOAT_EQ(rects[4].x, 121.6f + 4 * 140.8f);
    EXPECT_FLOAT_EQ(rects[4].y, 437.2f);
    EXPECT_FLOAT_EQ(rects[2].width, 128);
    const Rect close = Gate()->RectClose();
    EXPECT_FLOAT_EQ(close.x, Popup::RectBg().x);
    EXPECT_FLOAT_EQ(close.y, 32);
    // 48 units at scale 2.
    EXPECT_FLOAT_EQ(close.width, 96);
}

// On an upright screen the dialog is narrower than five answers of the usual size: they shrink
// to stay in one row inside it, square, and the close button stays on the screen.
TEST_F(DialogsTest, GateAnswersAndCloseStayInsideANarrowDialog) {
    ParentalGate::OpenURLWithExplanation("u", "e");
    for (const Vec2 size : {Vec2{720, 1280}, Vec2{320, 480}, Vec2{1080, 2400}}) {
        SCOPED_TRACE(std::to_string(size.x) + " x " + std::to_string(size.y));
        null.renderer.SetScreenSize(size);  // the open gate lays itself out again
        // The rectangles are read only after a frame, because the new layout follows the size
        // change in the course of one.
        RunFrames(1);
        ASSERT_NE(Gate(), nullptr);
        const Rect bg = Popup::RectBg();
        for (const Rect& r : Gate()->RectReplies()) {
            EXPECT_GE(r.x, bg.x);
            EXPECT_LE(r.xMax(), bg.xMax());
            EXPECT_GT(r.y, Popup::RectMessage().y);
            EXPECT_LE(r.yMax(), bg.yMax());
            EXPECT_FLOAT_EQ(r.width, r.height);
            // The least size grows with the GUI scale, so it is compared in scaled units and not
            // in fixed pixels.
            EXPECT_GE(r.width, 44 * GUIScale::Scale());  // still a finger's size
        }
        const Rect close = Gate()->RectClose();
        EXPECT_GE(close.x, 0);
        EXPECT_GE(close.y, 0);
        EXPECT_LE(close.xMax(), size.x);
    }
}

TEST_F(DialogsTest, OnlyTheRightAnswerOpensTheAddress) {
    ParentalGate::OpenURLWithExplanation("https://brainsprouts.example/rate", "Rate us");
    RunFrames(2);
    EXPECT_EQ(Gate()->guiDepth, -100);
    EXPECT_TRUE(null.renderer.DrewText("Rate us\n\n" + Gate()->MathTask()));

    for (int attempt = 0; attempt < 3; ++attempt) {
        // The gate stays open after each wrong answer, with one sound per tap and nothing opened.
        Tap(Centre(Gate()->RectReplies()[WrongIndex()]));
        ASSERT_TRUE(ParentalGate::IsShown());
        EXPECT_EQ(WrongTapSounds(), attempt + 1);
        EXPECT_TRUE(null.platform.openedUrls.empty());
    }
    // The last tap changed the sum, and the new text is drawn only when another frame runs.
    RunFrames(1);
    EXPECT_TRUE(null.renderer.DrewText(Gate()->MathTask()));  // the new sum is on screen

    Tap(Centre(Gate()->RectReplies()[RightIndex()]));
    EXPECT_FALSE(ParentalGate::IsShown());
    EXPECT_EQ(null.platform.openedUrls, std::vector<std::string>{"https://brainsprouts.example/rate"});
    EXPECT_EQ(WrongTapSounds(), 3);
    // IsShown turns false with the tap, but the object itself is looked for only after two more
    // frames. They would also reveal an address opened a second time.
    RunFrames(2);
    EXPECT_TRUE(FindObjectsOfType<ParentalGate>().empty());
    EXPECT_EQ(null.platform.openedUrls.size(), 1u);
}

TEST_F(DialogsTest, CloseOpensNothing) {
    ParentalGate::OpenURLWithExplanation("https://x.example", "e");
    RunFrames(1);
    Tap(Centre(Gate()->RectClose()));
    EXPECT_FALSE(ParentalGate::IsShown());
    RunFrames(2);
    EXPECT_TRUE(null.platform.openedUrls.empty());
    EXPECT_EQ(WrongTapSounds(), 0);
    // A new call makes a new gate.
    ParentalGate::OpenURLWithExplanation("https://y.example", "e2");
    EXPECT_TRUE(ParentalGate::IsShown());
}

// The pointer comparison shows that the open gate is kept and only its contents change. The first
// address is dropped, so the right answer opens the second one alone.
TEST_F(DialogsTest, SecondCallReusesTheGateWithTheNewAddress) {
    ParentalGate::OpenURLWithExplanation("https://first.example", "first");
    ParentalGate* first = Gate();
    ParentalGate::OpenURLWithExplanation("https://second.example", "second");
    EXPECT_EQ(Gate(), first);
    EXPECT_EQ(FindObjectsOfType<ParentalGate>().size(), 1u);
    EXPECT_EQ(Gate()->Url(), "https://second.example");
    EXPECT_EQ(Gate()->Explanation(), "second");
    RunFrames(1);
    Tap(Centre(Gate()->RectReplies()[RightIndex()]));
    EXPECT_EQ(null.platform.openedUrls, std::vector<std::string>{"https://second.example"});
}

TEST_F(DialogsTest, SwitchedOffGateOpensAtOnce) {
    ParentalGate::SetIsEnabled(false);
    ParentalGate::OpenURLWithExplanation("https://now.example", "e");
    // No frame has run and nothing was tapped: the address is opened inside the call.
    EXPECT_EQ(null.platform.openedUrls, std::vector<std::string>{"https://now.example"});
    EXPECT_FALSE(ParentalGate::IsShown());
}

// Unlike the survey, which outlives a scene change, the gate is destroyed with the scene it was
// opened in.
TEST_F(DialogsTest, GateGoesWithItsScene) {
    ParentalGate::OpenURLWithExplanation("https://x.example", "e");
    ASSERT_TRUE(ParentalGate::IsShown());
    ASSERT_TRUE(LoadScene("Second"));
    EXPECT_FALSE(ParentalGate::IsShown());
}

// ---- Satisfaction survey -------------------------------------------------------------------

class SurveyTest : public DialogsTest {
protected:
    UserSatisfactionSurvey* Survey() { return UserSatisfactionSurvey::instance(); }
    // A new launch: the store is written, then read back from its file.
    void Relaunch() {
        // Saving comes before reopening, since Open reads the file and unsaved values would be
        // lost. An open survey has to be destroyed by hand because it survives scene changes, and
        // the frame lets that destruction finish. A failed assertion leaves only this helper, not
        // the test that called it.
        ASSERT_TRUE(Prefs::Save());
        if (Survey()) Destroy(Survey()->GetSceneObject());
        RunFrames(1);
        Prefs::Open(prefsPath);
    }
    void SetUp() override {
        DialogsTest::SetUp();
        prefsPath = TempDir() + "/preferences.json";
        Prefs::Open(prefsPath);
    }
    std::string prefsPath;
};

TEST_F(SurveyTest, ShowOnceShowsOnlyTheFirstTimeEver) {
    UserSatisfactionSurvey::ShowOnce();
    ASSERT_TRUE(UserSatisfactionSurvey::IsShown());
    // The mark is stored when the survey is shown, not when it is answered, so closing it without
    // an answer still uses up the one showing.
    EXPECT_EQ(Prefs::GetInt("USER_SATISFACTION_SURVEY_HAS_SHOWN"), 1);
    RunFrames(1);
    Tap(Centre(Survey()->RectClose()));  // closed without an answer
    EXPECT_FALSE(UserSatisfactionSurvey::IsShown());
    EXPECT_TRUE(null.platform.openedUrls.empty());
    EXPECT_FALSE(ParentalGate::IsShown());

    UserSatisfactionSurvey::ShowOnce();
    EXPECT_FALSE(UserSatisfactionSurvey::IsShown());
    for (int launch = 0; launch < 3; ++launch) {
        Relaunch();
        UserSatisfactionSurvey::ShowOnce();
        EXPECT_FALSE(UserSatisfactionSurvey::IsShown());
    }
}

TEST_F(SurveyTest, FifthLaunchOnlyAndTheCountGoesOn) {
    // The stored number is that of the current launch, with 1 assumed while nothing is stored, and
    // each call stores one more. Launch 5 reads 5, shows the survey and stores 6. The next
    // Relaunch removes that survey, so a dialog seen at launch 6 would be a new one.
    for (int launch = 1; launch <= 8; ++launch) {
        SCOPED_TRACE(launch);
        Relaunch();
        EXPECT_EQ(Prefs::GetInt("USER_SATISFACTION_SURVEY_NUM_LAUNCHED", 1), launch);
        UserSatisfactionSurvey::ShowOnceOnFifthLaunch();
        EXPECT_EQ(UserSatisfactionSurvey::IsShown(), launch == 5);
        EXPECT_EQ(Prefs::GetInt("USER_SATISFACTION_SURVEY_NUM_LAUNCHED"), launch + 1);
    }
}

TEST_F(SurveyTest, ShowTwiceMakesOneAndItOutlivesASceneChange) {
    UserSatisfactionSurvey::Show();
    UserSatisfactionSurvey::Show();
    EXPECT_EQ(FindObjectsOfType<UserSatisfactionSurvey>().size(), 1u);
    ASSERT_TRUE(LoadScene("Second"));
    RunFrames(2);
    ASSERT_TRUE(UserSatisfactionSurvey::IsShown());
    EXPECT_EQ(Survey()->guiDepth, -100);
    EXPECT_TRUE(null.renderer.DrewText(LanguageUtils::Get("STR_USER_SATISFACTION_SURVEY")));
    EXPECT_TRUE(null.renderer.DrewText(LanguageUtils::Get("STR_USER_SATISFACTION_SURVEY_YES")));
    EXPECT_TRUE(null.renderer.DrewText(LanguageUtils::Get("STR_USER_SATISFACTION_SURVEY_NO")));
}

TEST_F(SurveyTest, ButtonsSitCentredAtTheDialogsBottom) {
    UserSatisfactionSurvey::Show();
    const Rect bg = Popup::RectBg();  // 960 x 640 at scale 2
    // The screen's middle is 480 and half the button's width is 300, so the left edge is at 180.
    EXPECT_FLOAT_EQ(Survey()->RectNo().x, 480 - 300);
    EXPECT_FLOAT_EQ(Survey()->RectNo().y, bg.yMax() - 140);
    // With a height of 80 this button reaches from 220 to 140 above the dialog's bottom, which is
    // where the other one begins.
    EXPECT_FLOAT_EQ(Survey()->RectYes().y, bg.yMax() - 220);
    EXPECT_FLOAT_EQ(Survey()->RectYes().width, 600);
    EXPECT_FLOAT_EQ(Survey()->RectYes().height, 80);
    EXPECT_FLOAT_EQ(Survey()->RectClose().x, bg.x);
    EXPECT_FLOAT_EQ(Survey()->RectClose().width, 96);
}

struct AnswerCase {
    RuntimePlatform platform;
    bool yes;
    // Only the beginning is compared, because the mail address goes on after "subject=" with text
    // that the test leaves open.
    std::string addressPrefix;
    const char* explanationKey;
};

TEST_F(SurveyTest, AnswersLeadToTheGateWithTheRightAddress) {
    WebLinks::SetAddresses({.FEEDBACK_EMAIL = "kids@brainsprouts.example", .WEBSITE = "https://brainsprouts.example"});
    // The expected address depends on platform and answer together: on Linux both answers lead to
    // the website, on Android a yes leads to the rating address, and on the iPhone a no leads to a
    // mail whose @ is written as %40.
    const AnswerCase cases[] = {
        {RuntimePlatform::LinuxPlayer, true, "https://brainsprouts.example", "STR_SEND_FEEDBACK"},
        {RuntimePlatform::LinuxPlayer, false, "https://brainsprouts.example", "STR_SEND_FEEDBACK"},
        {RuntimePlatform::Android, true, WebLinks::ANDROID_FULL, "STR_RATE_GAME"},
        {RuntimePlatform::IPhonePlayer, false, "mailto:kids%40brainsprouts.example?subject=", "STR_SEND_FEEDBACK"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.platform)) + (c.yes ? " yes" : " no"));
        null.platform.platform = c.platform;
        UserSatisfactionSurvey::Show();
        RunFrames(1);
        Tap(Centre(c.yes ? Survey()->RectYes() : Survey()->RectNo()));
        EXPECT_FALSE(UserSatisfactionSurvey::IsShown());
        ASSERT_TRUE(ParentalGate::IsShown());
        EXPECT_EQ(Gate()->Url().rfind(c.addressPrefix, 0), 0u) << Gate()->Url();
        EXPECT_EQ(Gate()->Explanation(), LanguageUtils::Get(c.explanationKey));
        EXPECT_TRUE(null.platform.openedUrls.empty());
        // Closing the gate leaves each case with no dialog open, so the next one cannot pass on
        // the gate of the one before.
        Tap(Centre(Gate()->RectClose()));
        ASSERT_FALSE(ParentalGate::IsShown());
    }
}

}  // namespace
