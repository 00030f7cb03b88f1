// The minigame selection and the swiping of the flow menus: pages that follow the finger, taps
// that are taps, swipes that are not, and taps on a row that is still moving.
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/imgui/gui.h"
#include "input/touch_screen.h"
#include "localization/language_utils.h"
#include "menus/flow_menu.h"
#include "menus/gui_minigames_selection.h"
#include "tests/menus/menus_fixture.h"

using namespace bs;

namespace {

class MinigamesMenuTest : public MenusTest {
protected:
    void SetUp() override {
        MenusTest::SetUp();
        null.platform.platform = RuntimePlatform::Android;
        Launch("MinigamesSelection");
        menu = Find<GUIMinigamesSelection>();
        ASSERT_NE(menu, nullptr);
        for (int n = 0; n < static_cast<int>(menu->games.size()); ++n) easyScenes.push_back(menu->SceneNameFor(n));
    }
    // Whether the menu asked for game n's scene: it opened, or (not made yet) its load was refused.
    // (Names at the default difficulty, taken before a tap can replace the menu's scene.)
    bool Requested(int n) {
        const std::string scene = easyScenes[static_cast<size_t>(n)];
        auto* still = Find<GUIMinigamesSelection>();
        return Scene() == scene || (still && (still->IsLoading() || still->PendingScene() == scene)) ||
               log.Contains(LogLevel::Error, "'" + scene + "'");
    }
    std::vector<std::string> easyScenes;
    // Shows the page of game n and waits for the row to settle.
    void ShowPageOf(int n) {
        const int page = n / 6;
        if (menu->PageInFocus() != page) TapRect(menu->RectDot(page));
        RunSeconds(0.5);
    }
    GUIMinigamesSelection* menu = nullptr;
};

TEST_F(MinigamesMenuTest, ListsTheSevenMinigamesWithPicturesInTheirOwnShape) {
    ASSERT_EQ(menu->games.size(), 7u);
    EXPECT_EQ(menu->NumPages(), 2);
    EXPECT_TRUE(null.renderer.DrewText(LanguageUtils::Get("STR_MINIGAME_SCHULTE_TABLE")));
    EXPECT_TRUE(null.renderer.DrewText(LanguageUtils::Get("STR_MINIGAME_DIFFICULTY_0")));
    for (const GameButton& g : menu->games) {
        ASSERT_NE(g.icon, nullptr) << g.sceneName;
        EXPECT_FALSE(g.icon->placeholder) << g.sceneName;
        const Rect r = menu->RectOfButton(0);
        const Rect pic = GUIMinigamesSelection::PictureRect(r, 40 * GUIScale::Scale(), g.icon);
        EXPECT_NEAR(pic.width / pic.height, 200.0f / 160.0f, 1e-3) << g.sceneName;
        EXPECT_LE(pic.width, r.width + 1e-3f);
        EXPECT_LE(pic.y + pic.height, r.y + r.height - 40 * GUIScale::Scale() + 1e-3f);
    }
    // Every difficulty button draws its sprouts.
    int sprouts = 0;
    for (const auto& t : null.renderer.lastTextures)
        if (t.texture && t.texture->name.rfind("gui/diff_", 0) == 0) ++sprouts;
    EXPECT_EQ(sprouts, 4);
    // Buttons a child can hit: at least 44 reference units each way.
    const float s = GUIScale::Scale();
    EXPECT_GE(menu->RectOfButton(0).width / s, 44);
    EXPECT_GE(menu->RectDifficultyLevel(0).width / s, 44);
}

TEST_F(MinigamesMenuTest, DifficultyNamesTheSceneAndIsRemembered) {
    struct Case {
        int difficulty;
        const char* suffix;
    };
    EXPECT_EQ(menu->Difficulty(), 0);
    EXPECT_EQ(menu->SceneNameFor(1), "MemoryEasy");
    for (const Case& c : {Case{1, ""}, Case{2, "Hard"}, Case{3, "VeryHard"}, Case{0, "Easy"}}) {
        TapRect(menu->RectDifficultyLevel(c.difficulty));
        EXPECT_EQ(menu->Difficulty(), c.difficulty);
        EXPECT_EQ(Prefs::GetInt("minigames_difficulty", -1), c.difficulty);
        EXPECT_EQ(menu->SceneNameFor(0), std::string("SchulteTable") + c.suffix);
    }
}

TEST_F(MinigamesMenuTest, PickHardAndOpenEveryMinigameThatExists) {
    TapRect(menu->RectDifficultyLevel(2));
    int opened = 0;
    for (int n = 0; n < 7; ++n) {
        ShowPageOf(n);
        const std::string scene = menu->SceneNameFor(n);
        log.Clear();
        TapRect(menu->RectOfButton(n));
        RunFrames(3);  // the load
        if (SceneManager::SceneExists(scene)) {
            ASSERT_EQ(Scene(), scene);
            ++opened;
            RunSeconds(1);
            Escape();
            RunFrames(5);
            ASSERT_EQ(Scene(), "MinigamesSelection") << "back from " << scene;
        } else {
            // Not made yet: the request names the right scene, and the menu stays.
            EXPECT_TRUE(log.Contains(LogLevel::Error, "'" + scene + "'")) << scene;
            EXPECT_EQ(Scene(), "MinigamesSelection");
            Launch("MinigamesSelection");
        }
        menu = Find<GUIMinigamesSelection>();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->Difficulty(), 2);
    }
    std::printf("minigame scenes opened: %d of 7\n", opened);
}

TEST_F(MinigamesMenuTest, ASwipeThatStartsOnAButtonTurnsThePageAndPressesNothing) {
    const Rect b = menu->RectOfButton(2);
    // A short swipe: the row follows the finger, so it ends on the button it started on.
    Swipe(Center(b), Center(b) + Vec2(-b.width * 0.3f, 0), 6);
    RunFrames(2);
    EXPECT_FALSE(Requested(2));
    EXPECT_EQ(Scene(), "MinigamesSelection");
    RunSeconds(0.5);
    EXPECT_EQ(menu->PageInFocus(), 0);
    EXPECT_FLOAT_EQ(menu->ListOffset(), 0) << "and eases back";
    Swipe(Center(b), Center(b) + Vec2(-b.width * 1.5f, 0), 12);
    RunFrames(2);
    for (int n = 0; n < 7; ++n) EXPECT_FALSE(Requested(n)) << n;
    RunSeconds(0.5);
    EXPECT_EQ(menu->PageInFocus(), 1);
    EXPECT_FLOAT_EQ(menu->ListOffset(), -menu->PagePitch()) << "the row eases onto the page";
    // And a plain tap on the page now shown opens its game.
    TapRect(menu->RectOfButton(6));
    EXPECT_TRUE(Requested(6));
}

TEST_F(MinigamesMenuTest, AShortFlickTurnsThePageAndTheRowStopsAtTheEnds) {
    const float pitch = menu->PagePitch();
    const Vec2 mid = Center(menu->RectPageInFocus());
    Swipe(mid, mid + Vec2(-pitch * 0.25f, 0), 5);  // a quarter page: rounding alone would stay
    RunSeconds(0.5);
    EXPECT_EQ(menu->PageInFocus(), 1);
    Swipe(mid, mid + Vec2(-pitch, 0), 8);  // past the last page
    RunSeconds(0.5);
    EXPECT_EQ(menu->PageInFocus(), 1);
    EXPECT_FLOAT_EQ(menu->ListOffset(), -pitch);
    Swipe(mid, mid + Vec2(pitch * 3, 0), 8);  // far past the first
    RunSeconds(0.5);
    EXPECT_EQ(menu->PageInFocus(), 0);
    EXPECT_FLOAT_EQ(menu->ListOffset(), 0);
}

TEST_F(MinigamesMenuTest, WhileHeldThePageInFocusRoundsHalfwayToEven) {
    const float pitch = menu->PagePitch();
    const Vec2 mid = Center(menu->RectPageInFocus());
    // The mouse's first drag step counts from the press point, so the row is exactly half a page
    // along: page 0 (the even neighbour) is in focus.
    Swipe(mid, mid + Vec2(-pitch * 0.5f, 0), 4, false);
    EXPECT_FLOAT_EQ(menu->ListOffset(), -pitch * 0.5f);
    EXPECT_EQ(menu->PageInFocus(), 0);
    null.input.MouseMove(mid + Vec2(-pitch * 0.6f, 0));
    RunFrames(1);
    EXPECT_EQ(menu->PageInFocus(), 1);
    null.input.MouseUp(mid + Vec2(-pitch * 0.6f, 0));
    RunFrames(1);
}

TEST_F(MinigamesMenuTest, ATapOnAMovingRowLandsOnTheButtonDrawnUnderTheFinger) {
    TapRect(menu->RectDot(1));  // the row starts to ease toward page 1
    RunFrames(3);
    ASSERT_GT(menu->ListOffset(), -menu->PagePitch() + 1) << "still moving";
    ASSERT_LT(menu->ListOffset(), -1.0f);
    // Aim at game 6 where it is drawn now; the press and release come in the next two frames,
    // while the row goes on moving.
    const Rect seen = menu->RectOfButton(6);
    log.Clear();
    Tap(Center(seen));
    RunFrames(2);
    EXPECT_TRUE(Requested(6)) << "the tap opened " << Scene();
    for (int n = 0; n < 6; ++n) EXPECT_FALSE(Requested(n)) << n;
}

TEST_F(MinigamesMenuTest, LeavingOnPageTwoComesBackToPageTwo) {
    TapRect(menu->RectDot(1));
    RunSeconds(0.5);
    Escape();
    ASSERT_EQ(Scene(), "StartScreen");
    EXPECT_EQ(Prefs::GetInt("MinigamesSelection_page_in_focus", -1), 1);
    TapRect(Find<GUIStartScreen>()->rectStartBtn);
    menu = Find<GUIMinigamesSelection>();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->PageInFocus(), 1);
}

// A single-row menu of three buttons, built in code.
class ThreeButtonFlowMenu : public FlowMenu {
    BS_COMPONENT(ThreeButtonFlowMenu, FlowMenu)
public:
    int drawnMask = 0;
    int clicked = -1;

protected:
    int GetNumButtons() override { return 3; }
    void DrawButton(int n, const Rect& r) override {
        if (GUI::CurrentEvent().type == GuiEventType::Repaint) drawnMask |= 1 << n;
        if (GUIUtils::DrawButton(r, "", CustomStyle::BTN_4_1) && !IsSwipeGesture()) clicked = n;
    }
};
BS_REGISTER_COMPONENT(ThreeButtonFlowMenu);
void ThreeButtonFlowMenu::DescribeFields(TypeBuilder<ThreeButtonFlowMenu>&) {}

TEST_F(MenusTest, FlowMenuDrawsTheNeighboursOfTheFocusAndRemembersIt) {
    null.platform.platform = RuntimePlatform::Android;
    Launch("LanguageSetup");
    FindObject("Menu")->SetActive(false);  // only the row under test takes the taps
    SceneObject* o = CreateSceneObject("Row");
    o->AddComponent<AudioSource>();
    o->AddComponent<TouchScreen>();
    auto* row = o->AddComponent<ThreeButtonFlowMenu>();
    // The default 330 units are taller than the reference screen and would cover the dots.
    row->buttonWidth = row->buttonHeight = 150;
    RunFrames(2);
    row->drawnMask = 0;
    RunFrames(1);
    EXPECT_EQ(row->drawnMask, 0b011) << "first in focus: the first two";
    TapRect(row->RectDot(1));
    RunSeconds(0.5);
    EXPECT_EQ(row->ButtonInFocus(), 1);
    row->drawnMask = 0;
    RunFrames(1);
    EXPECT_EQ(row->drawnMask, 0b111);
    TapRect(row->RectButtonInFocus());
    EXPECT_EQ(row->clicked, 1);
    row->clicked = -1;
    const Vec2 mid = Center(row->RectButtonInFocus());
    Swipe(mid, mid + Vec2(-row->ButtonPitch() * 0.8f, 0), 8);
    RunSeconds(0.5);
    EXPECT_EQ(row->clicked, -1);
    EXPECT_EQ(row->ButtonInFocus(), 2);
    EXPECT_FLOAT_EQ(row->ListOffset(), -2 * row->ButtonPitch());
    Escape();
    EXPECT_EQ(Scene(), "StartScreen");
    EXPECT_EQ(Prefs::GetInt("LanguageSetup_button_in_focus", -1), 2);
}

}  // namespace
