// The minigame selection and the swiping of the flow menus: pages that follow the finger, taps
// that are taps, swipes that are not, and taps on a row that is still moving.
#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/imgui/gui.h"
#include "input/touch_screen.h"
#include "localization/language_utils.h"
#include "menus/flow_menu.h"
#include "menus/gui_language_setup.h"
#include "menus/gui_minigames_selection.h"
#include "menus/gui_resolution_setup.h"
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
        const int page = menu->PageOfButton(n);
        if (menu->PageInFocus() != page) TapRect(menu->RectDot(page));
        RunSeconds(0.5);
    }
    GUIMinigamesSelection* menu = nullptr;
};

// A menu of more minigames than one screen holds (each one twice): it pages.
class CrowdedMinigamesMenuTest : public MinigamesMenuTest {
protected:
    void SetUp() override {
        MinigamesMenuTest::SetUp();
        const std::vector<GameButton> seven = menu->games;
        menu->games.insert(menu->games.end(), seven.begin(), seven.end());
        menu->LayOut();
        for (size_t n = seven.size(); n < menu->games.size(); ++n) easyScenes.push_back(menu->SceneNameFor(static_cast<int>(n)));
        RunFrames(2);
    }
};

bool Inside(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x - 0.5f && inner.y >= outer.y - 0.5f && inner.x + inner.width <= outer.x + outer.width + 0.5f &&
           inner.y + inner.height <= outer.y + outer.height + 0.5f;
}
bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

TEST_F(MinigamesMenuTest, ListsTheSevenMinigamesWithPicturesInTheirOwnShape) {
    ASSERT_EQ(menu->games.size(), 7u);
    EXPECT_TRUE(null.renderer.DrewText(LanguageUtils::Get("STR_MINIGAME_DIFFICULTY_0")));
    const float s = GUIScale::Scale();
    const float t = GUIMinigamesSelection::TITLE_STRIP * s;
    for (size_t n = 0; n < menu->games.size(); ++n) {
        const GameButton& g = menu->games[n];
        ASSERT_NE(g.icon, nullptr) << g.sceneName;
        EXPECT_FALSE(g.icon->placeholder) << g.sceneName;
        const Rect r = menu->RectOfButton(static_cast<int>(n));
        const Rect pic = GUIMinigamesSelection::PictureRect(r, t, g.icon);
        EXPECT_NEAR(pic.width / pic.height, 200.0f / 160.0f, 1e-3) << g.sceneName;
        EXPECT_LE(pic.width, r.width + 1e-3f);
        // The stars stand on the picture's bottom edge and keep clear of the title strip.
        const Rect lastStar = ProgressStars::StarRect(pic, 2);
        EXPECT_LE(lastStar.y + lastStar.height, r.y + r.height - t + 1e-3f) << g.sceneName;
    }
    // Every difficulty button draws its sprouts.
    int sprouts = 0;
    for (const auto& t : null.renderer.lastTextures)
        if (t.texture && t.texture->name.rfind("gui/diff_", 0) == 0) ++sprouts;
    EXPECT_EQ(sprouts, 4);
}

// All seven on one page wherever they fit; every card and tab whole on the screen, none over
// another, and big enough for a finger.
TEST_F(MinigamesMenuTest, AllSevenStandOnOnePageAtEveryShape) {
    const struct {
        int width, height;
    } sizes[] = {{480, 320}, {960, 640}, {1024, 768}, {1280, 800}, {1920, 1080}, {2400, 1080}, {800, 1280}, {768, 1024}};
    for (const auto& size : sizes) {
        null.renderer.SetScreenSize({static_cast<float>(size.width), static_cast<float>(size.height)});
        RunFrames(1);           // the engine reads the new size
        Launch("StartScreen");  // measures the GUI for the new size
        Launch("MinigamesSelection");
        menu = Find<GUIMinigamesSelection>();
        ASSERT_NE(menu, nullptr);
        const std::string where = std::to_string(size.width) + "x" + std::to_string(size.height);
        const float s = GUIScale::Scale();
        const Rect screen{0, 0, static_cast<float>(size.width), static_cast<float>(size.height)};
        EXPECT_EQ(menu->NumPages(), 1) << where;
        std::vector<Rect> taken{menu->RectExitBtn()};
        for (int d = 0; d < GUIMinigamesSelection::DIFFICULTY_LEVELS; ++d) {
            const Rect& tab = menu->RectDifficultyLevel(d);
            EXPECT_GE(tab.width / s, 44) << where << " tab " << d;
            EXPECT_GE(tab.height / s, 44) << where << " tab " << d;
            taken.push_back(tab);
        }
        for (int n = 0; n < 7; ++n) {
            const Rect card = menu->RectOfButton(n);
            EXPECT_TRUE(Inside(card, screen)) << where << " card " << n;
            EXPECT_GE(card.width / s, GUIMinigamesSelection::MIN_CARD_WIDTH - 0.01f) << where;
            taken.push_back(card);
        }
        for (size_t a = 0; a < taken.size(); ++a) {
            EXPECT_TRUE(Inside(taken[a], screen)) << where << " rect " << a;
            for (size_t b = a + 1; b < taken.size(); ++b) EXPECT_FALSE(Overlap(taken[a], taken[b])) << where << " " << a << " and " << b;
        }
    }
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

TEST_F(MinigamesMenuTest, AFingerOnAMinigameAsksForItsBackgroundAtTheSizeItsFirstFrameDrawsIt) {
    for (int n : {0, 3}) {
        SCOPED_TRACE(easyScenes[static_cast<size_t>(n)]);
        ShowPageOf(n);
        null.renderer.prepared.clear();
        const Vec2 at = Center(menu->RectOfButton(n));
        null.input.MouseMove(at);
        null.input.MouseDown(at);
        RunFrames(1);
        ASSERT_EQ(null.renderer.prepared.size(), 1u) << "one background, asked for at the press";
        const TextureDrawCmd asked = null.renderer.prepared[0];
        RunFrames(3);
        EXPECT_EQ(null.renderer.prepared.size(), 1u) << "a held finger asks once";
        null.input.MouseUp(at);
        RunFrames(3);
        ASSERT_EQ(Scene(), easyScenes[static_cast<size_t>(n)]);
        RunFrames(1);
        // The background sprite of the first frame: the same file over the same rectangle.
        bool drawnSo = false;
        for (const SpriteDrawCmd& c : null.renderer.lastSprites) {
            if (!c.collection || c.spriteIndex != 0 || c.collection->sprites[0].path != asked.texture->path) continue;
            const Vec2* k = c.corners;
            drawnSo = std::fabs(k[0].x - asked.rect.x) < 0.01f && std::fabs(k[0].y - asked.rect.y) < 0.01f &&
                      std::fabs(k[2].x - asked.rect.xMax()) < 0.01f && std::fabs(k[2].y - asked.rect.yMax()) < 0.01f;
        }
        EXPECT_TRUE(drawnSo) << asked.texture->name << " drawn over the rectangle it was asked for";
        Escape();
        RunFrames(5);
        ASSERT_EQ(Scene(), "MinigamesSelection");
        menu = Find<GUIMinigamesSelection>();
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

TEST_F(MinigamesMenuTest, ASwipeOnTheOnePagePressesNothingAndMovesNothing) {
    ASSERT_EQ(menu->NumPages(), 1);
    const Rect b = menu->RectOfButton(2);
    for (float along : {0.3f, 1.5f}) {
        Swipe(Center(b), Center(b) + Vec2(-b.width * along, 0), 8);
        RunFrames(2);
        for (int n = 0; n < 7; ++n) EXPECT_FALSE(Requested(n)) << n;
        EXPECT_EQ(Scene(), "MinigamesSelection");
        RunSeconds(0.5);
        EXPECT_EQ(menu->PageInFocus(), 0);
        EXPECT_FLOAT_EQ(menu->ListOffset(), 0);
    }
}

TEST_F(CrowdedMinigamesMenuTest, ASwipeThatStartsOnAButtonTurnsThePageAndPressesNothing) {
    ASSERT_GE(menu->NumPages(), 2);
    const Rect b = menu->RectOfButton(2);
    // A short swipe: the row follows the finger, so it ends on the button it started on.
    Swipe(Center(b), Center(b) + Vec2(-b.width * 0.3f, 0), 6);
    RunFrames(2);
    EXPECT_FALSE(Requested(2));
    EXPECT_EQ(Scene(), "MinigamesSelection");
    RunSeconds(0.5);
    EXPECT_EQ(menu->PageInFocus(), 0);
    EXPECT_FLOAT_EQ(menu->ListOffset(), 0) << "and eases back";
    Swipe(Center(b), Center(b) + Vec2(-menu->PagePitch() * 0.6f, 0), 12);
    RunFrames(2);
    for (int n = 0; n < static_cast<int>(menu->games.size()); ++n) EXPECT_FALSE(Requested(n)) << n;
    RunSeconds(0.5);
    EXPECT_EQ(menu->PageInFocus(), 1);
    EXPECT_FLOAT_EQ(menu->ListOffset(), -menu->PagePitch()) << "the row eases onto the page";
    // And a plain tap on the page now shown opens its game.
    const int onPage2 = menu->FirstButtonOfPage(1);
    TapRect(menu->RectOfButton(onPage2));
    EXPECT_TRUE(Requested(onPage2));
}

// Pages turn by big arrows beside the page, and by dots small to see but big to hit; a page at
// rest shows no cut-off card of its neighbours, and no arrow covers a card.
TEST_F(CrowdedMinigamesMenuTest, ArrowsAndDotsTurnThePagesAndNoCardShowsHalfCut) {
    ASSERT_GE(menu->NumPages(), 2);
    const float s = GUIScale::Scale();
    const Rect screen{0, 0, null.renderer.ScreenSize().x, null.renderer.ScreenSize().y};
    for (const Rect& arrow : {menu->RectPrevPage(), menu->RectNextPage()}) {
        EXPECT_GE(arrow.width / s, 44);
        EXPECT_GE(arrow.height / s, 44);
        EXPECT_TRUE(Inside(arrow, screen));
    }
    for (int page = 0; page < menu->NumPages(); ++page) {
        const Rect dot = menu->RectDot(page);
        EXPECT_GE(dot.width / s, 44);
        EXPECT_GE(dot.height / s, 44);
        EXPECT_TRUE(Inside(dot, screen));
        if (page > 0) {
            EXPECT_GE(dot.x, menu->RectDot(page - 1).x + menu->RectDot(page - 1).width - 0.5f) << "hit areas apart";
        }
    }
    auto checkPage = [&](int page) {
        for (int n = 0; n < static_cast<int>(menu->games.size()); ++n) {
            const Rect card = menu->RectOfButton(n);
            const bool onScreen = Overlap(card, screen);
            EXPECT_EQ(onScreen, menu->PageOfButton(n) == page) << "page " << page << " card " << n;
            if (onScreen) {
                EXPECT_TRUE(Inside(card, screen)) << "page " << page << " card " << n;
                if (page > 0) {
                    EXPECT_FALSE(Overlap(card, menu->RectPrevPage())) << n;
                }
                if (page < menu->NumPages() - 1) {
                    EXPECT_FALSE(Overlap(card, menu->RectNextPage())) << n;
                }
            }
        }
    };
    checkPage(0);
    TapRect(menu->RectNextPage());
    RunSeconds(0.5);
    EXPECT_EQ(menu->PageInFocus(), 1);
    checkPage(1);
    TapRect(menu->RectPrevPage());
    RunSeconds(0.5);
    EXPECT_EQ(menu->PageInFocus(), 0);
    // The corner of a dot's hit area, well off the small dot drawn in its middle.
    const Rect dot = menu->RectDot(menu->NumPages() - 1);
    Tap({dot.x + 2, dot.y + 2});
    RunSeconds(0.5);
    EXPECT_EQ(menu->PageInFocus(), menu->NumPages() - 1);
    checkPage(menu->NumPages() - 1);
    // A short swipe that starts and ends on an arrow is a swipe, not a press of the arrow.
    const Rect prev = menu->RectPrevPage();
    Swipe(Center(prev) - Vec2(prev.width * 0.4f, 0), Center(prev) + Vec2(prev.width * 0.4f, 0), 6);
    RunSeconds(0.5);
    EXPECT_EQ(menu->PageInFocus(), menu->NumPages() - 1);
}

TEST_F(CrowdedMinigamesMenuTest, AShortFlickTurnsThePageAndTheRowStopsAtTheEnds) {
    const float pitch = menu->PagePitch();
    const int last = menu->NumPages() - 1;
    const Vec2 mid = Center(menu->RectPageInFocus());
    Swipe(mid, mid + Vec2(-pitch * 0.25f, 0), 5);  // a quarter page: rounding alone would stay
    RunSeconds(0.5);
    EXPECT_EQ(menu->PageInFocus(), 1);
    Swipe(mid, mid + Vec2(-pitch * 3, 0), 8);  // past the last page
    RunSeconds(0.5);
    EXPECT_EQ(menu->PageInFocus(), last);
    EXPECT_FLOAT_EQ(menu->ListOffset(), -pitch * static_cast<float>(last));
    Swipe(mid, mid + Vec2(pitch * 4, 0), 8);  // far past the first
    RunSeconds(0.5);
    EXPECT_EQ(menu->PageInFocus(), 0);
    EXPECT_FLOAT_EQ(menu->ListOffset(), 0);
}

TEST_F(CrowdedMinigamesMenuTest, WhileHeldThePageInFocusRoundsHalfwayToEven) {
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

TEST_F(CrowdedMinigamesMenuTest, ATapOnAMovingRowLandsOnTheButtonDrawnUnderTheFinger) {
    TapRect(menu->RectDot(1));  // the row starts to ease toward page 1
    RunFrames(3);
    ASSERT_GT(menu->ListOffset(), -menu->PagePitch() + 1) << "still moving";
    ASSERT_LT(menu->ListOffset(), -1.0f);
    // Aim at the first game of page 1 where it is drawn now; the press and release come in the
    // next two frames, while the row goes on moving.
    const int target = menu->FirstButtonOfPage(1);
    const Rect seen = menu->RectOfButton(target);
    log.Clear();
    Tap(Center(seen));
    RunFrames(2);
    EXPECT_TRUE(Requested(target)) << "the tap opened " << Scene();
    for (int n = 0; n < target; ++n) EXPECT_FALSE(Requested(n) && easyScenes[static_cast<size_t>(n)] != easyScenes[static_cast<size_t>(target)]) << n;
}

TEST_F(MenusTest, LeavingAPageComesBackToIt) {
    null.platform.platform = RuntimePlatform::Android;
    null.platform.resolutions = {{1920, 1080}};  // two pages of window sizes
    Launch("ResolutionSetup");
    auto* menu = Find<GUIResolutionSetup>();
    ASSERT_NE(menu, nullptr);
    ASSERT_GE(menu->NumPages(), 2);
    TapRect(menu->RectDot(1));
    RunSeconds(0.5);
    Escape();
    ASSERT_EQ(Scene(), "StartScreen");
    EXPECT_EQ(Prefs::GetInt("ResolutionSetup_page_in_focus", -1), 1);
    Launch("ResolutionSetup");
    menu = Find<GUIResolutionSetup>();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->PageInFocus(), 1);
}

// The language screen opens on the page that holds the language in use, marked, in landscape
// and upright, whatever page it was left on.
TEST_F(MenusTest, LanguageScreenOpensOnThePageOfTheLanguageInUse) {
    null.platform.platform = RuntimePlatform::Android;
    for (const Vec2 size : {Vec2{480, 320}, Vec2{720, 1280}}) {
        null.renderer.SetScreenSize(size);
        for (const char* code : {"EN", "HI", "TH", "AF", "VI"}) {
            SCOPED_TRACE(std::string(code) + " at " + std::to_string(static_cast<int>(size.x)));
            ASSERT_TRUE(L10n::SwitchLanguage(code));
            Prefs::SetInt("LanguageSetup_page_in_focus", 2);
            Launch("LanguageSetup");
            auto* menu = Find<GUILanguageSetup>();
            ASSERT_NE(menu, nullptr);
            const auto& langs = menu->selectableLanguages;
            const int index = static_cast<int>(std::find(langs.begin(), langs.end(), code) - langs.begin());
            ASSERT_LT(index, static_cast<int>(langs.size()));
            EXPECT_EQ(menu->PageInFocus(), menu->PageOfButton(index));
            RunFrames(1);
            // Its button is on the screen, in the marked look.
            const Rect r = menu->RectOfButton(index);
            EXPECT_GE(r.x, 0);
            EXPECT_LE(r.xMax(), size.x);
            const Texture* marked = GUIUtils::GetStyle(CustomStyle::BTN_4_1_SELECTED).normal.background;
            bool drawnMarked = false;
            for (const auto& t : null.renderer.lastTextures)
                drawnMarked |= t.texture == marked && std::abs(t.rect.x - r.x) < 1 && std::abs(t.rect.y - r.y) < 1;
            EXPECT_TRUE(drawnMarked);
        }
    }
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
