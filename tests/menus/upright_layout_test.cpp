// The menus on screens held upright (and on square ones): each screen has a layout of its own
// that uses the height, with nothing off the screen, nothing on top of anything else, and
// buttons a child's finger can hit.

#include <algorithm>
#include <string>
#include <vector>

#include "localization/language_utils.h"
#include "menus/gui_parents_page.h"
#include "tests/menus/menus_fixture.h"

using namespace bs;

namespace {

struct Shape {
    int w, h;
};
// 9:16, 3:4, 2:3 and 9:20 phones and tablets held upright.
const Shape kUpright[] = {{720, 1280}, {768, 1024}, {320, 480}, {1080, 2400}};

std::string Name(const Shape& s) { return std::to_string(s.w) + "x" + std::to_string(s.h); }

bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.xMax() - 0.5f && b.x < a.xMax() - 0.5f && a.y < b.yMax() - 0.5f && b.y < a.yMax() - 0.5f;
}

class UprightLayout : public MenusTest {
protected:
    void SetUp() override {
        MenusTest::SetUp();
        null.platform.platform = RuntimePlatform::Android;  // no window-size redirect
        Prefs::SetInt("has_set_language", 1);
    }
    void SizeTo(const Shape& s) {
        null.renderer.SetScreenSize({static_cast<float>(s.w), static_cast<float>(s.h)});
        RunFrames(1);
    }
    void ExpectInside(const Rect& r, const Shape& s, const std::string& what) {
        EXPECT_GE(r.x, -0.5f) << what;
        EXPECT_GE(r.y, -0.5f) << what;
        EXPECT_LE(r.xMax(), static_cast<float>(s.w) + 0.5f) << what;
        EXPECT_LE(r.yMax(), static_cast<float>(s.h) + 0.5f) << what;
    }
    // Controls apart from one another, inside the screen, from its top quarter to its bottom one
    // (unless they are only to stand apart and inside).
    void ExpectSpreadOverTheScreen(const std::vector<std::pair<std::string, Rect>>& controls, const Shape& s, bool spread = true) {
        float top = 1e9f, bottom = -1e9f;
        for (size_t i = 0; i < controls.size(); ++i) {
            ExpectInside(controls[i].second, s, controls[i].first);
            top = std::min(top, controls[i].second.y);
            bottom = std::max(bottom, controls[i].second.yMax());
            for (size_t j = i + 1; j < controls.size(); ++j)
                EXPECT_FALSE(Overlap(controls[i].second, controls[j].second)) << controls[i].first << " and " << controls[j].first;
        }
        if (!spread) return;
        EXPECT_LT(top, static_cast<float>(s.h) * 0.25f);
        EXPECT_GT(bottom, static_cast<float>(s.h) * 0.75f);
    }
};

TEST_F(UprightLayout, StartScreenSpreadsOverTheHeightWithBigButtons) {
    Launch();
    ASSERT_EQ(Scene(), "StartScreen");
    for (const Shape& s : kUpright) {
        SCOPED_TRACE(Name(s));
        SizeTo(s);
        auto* start = Find<GUIStartScreen>();
        ASSERT_NE(start, nullptr);
        ExpectSpreadOverTheScreen({{"exit", start->rectExitBtn},
                                   {"parents", start->rectParentsBtn},
                                   {"play", start->rectStartBtn},
                                   {"language", start->rectCurLanguageButton},
                                   {"music", start->rectMusicBtn},
                                   {"sound", start->rectSoundBtn},
                                   {"Sprout", start->rectMascot}},
                                  s);
        ExpectInside(start->rectTitle, s, "logo");
        // An eighth of the width at least, where the landscape layout gave them a tenth.
        EXPECT_GE(start->rectSoundBtn.width, static_cast<float>(s.w) * 0.125f);
        EXPECT_GE(start->rectStartBtn.width, static_cast<float>(s.w) * 0.45f);
        // Play stands in the upper half, the switches in the bottom band.
        EXPECT_LT(start->rectStartBtn.yMax(), static_cast<float>(s.h) * 0.5f);
        EXPECT_GT(start->rectSoundBtn.y, static_cast<float>(s.h) * 0.8f);
        // The play button answers where it is drawn.
        TapRect(start->rectStartBtn);
        EXPECT_EQ(Scene(), "MinigamesSelection");
        Launch();
    }
}

TEST_F(UprightLayout, ParentsPageFillsTheHeightAndNamesEveryMinigame) {
    for (const Shape& s : kUpright) {
        SCOPED_TRACE(Name(s));
        SizeTo(s);
        Launch("ParentsPage");
        auto* page = Find<GUIParentsPage>();
        ASSERT_NE(page, nullptr);
        RunFrames(1);
        std::vector<std::pair<std::string, Rect>> controls = {
            {"close", page->RectClose()}, {"reset", page->RectReset()}, {"classroom mode", page->RectKioskSwitch()}};
        const int rows = static_cast<int>(page->games.size());
        for (int i = 0; i < rows; ++i) controls.push_back({"chart " + std::to_string(i), page->ChartRect(i)});
        ExpectSpreadOverTheScreen(controls, s);
        // The grown-ups' buttons are wide enough for their words on one line.
        EXPECT_GE(page->RectReset().width, static_cast<float>(s.w) * 0.4f);
        for (const GameButton& g : page->games) EXPECT_TRUE(null.renderer.DrewText(LanguageUtils::Get(g.title))) << g.title;
        // The names are set larger than the landscape page's 16 units would make them, its
        // 480 units squeezed into the width.
        int smallest = 1000;
        for (const auto& t : null.renderer.lastTexts)
            for (const GameButton& g : page->games)
                if (t.text == LanguageUtils::Get(g.title)) smallest = std::min(smallest, t.fontSize);
        EXPECT_GT(static_cast<float>(smallest), 16 * static_cast<float>(s.w) / 480) << smallest;
    }
}

// The language and window-size screens stack big buttons down the height, two columns or one,
// with captions larger than the landscape grid's.
TEST_F(UprightLayout, LanguageAndSizeScreensStackBigButtonsDownTheHeight) {
    null.platform.resolutions = {{2560, 1600}};  // every window size
    for (const Shape& s : kUpright) {
        SizeTo(s);
        for (const char* scene : {"LanguageSetup", "ResolutionSetup"}) {
            SCOPED_TRACE(Name(s) + " " + scene);
            Launch(scene);
            auto* menu = Find<PagedFlowMenu>();
            ASSERT_NE(menu, nullptr);
            RunFrames(1);
            const int columns = std::string(scene) == "LanguageSetup" ? 2 : 1;
            EXPECT_EQ(menu->buttonColumnsPerPage, columns);
            std::vector<std::pair<std::string, Rect>> buttons;
            const int first = menu->FirstButtonOfPage(menu->PageInFocus());
            for (int i = first; i < first + menu->buttonRowsPerPage * menu->buttonColumnsPerPage; ++i) {
                const Rect r = menu->RectOfButton(i);
                if (i < first + 2 || r.width > 0) buttons.push_back({"button " + std::to_string(i), r});
                EXPECT_GE(r.height, 64 * GUIScale::UprightScale() * 0.7f) << i;
            }
            if (menu->NumPages() > 1) {
                buttons.push_back({"previous", menu->RectPrevPage()});
                buttons.push_back({"next", menu->RectNextPage()});
            }
            // The languages fill the height; the few window sizes stand in its middle.
            ExpectSpreadOverTheScreen(buttons, s, columns == 2);
            // Most captions (a long name may take two smaller lines) are larger than the skin's
            // in the landscape layout's units (480 across the width).
            std::vector<int> sizes;
            for (const auto& t : null.renderer.lastTexts) sizes.push_back(t.fontSize);
            ASSERT_FALSE(sizes.empty());
            std::sort(sizes.begin(), sizes.end());
            EXPECT_GT(static_cast<float>(sizes[sizes.size() / 2]), 16 * static_cast<float>(s.w) / 480);
        }
    }
}

}  // namespace
