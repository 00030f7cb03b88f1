// The start screen of a family's device: with two or more children their pictures stand large in
// place of play, and a child's tap on their own starts their game.

#include <string>
#include <vector>

#include "framework/profiles.h"
#include "localization/language_utils.h"
#include "menus/gui_minigames_selection.h"
#include "menus/profile_picker.h"
#include "tests/menus/menus_fixture.h"

using namespace bs;

namespace {

// The tests drive the real start screen on null backends: they add profiles, launch, resize, then
// read the picker's rectangles and ids and tap them as a child would. The grid arithmetic is
// checked by itself first, with plain numbers and no scene. Profiles and preferences are shared
// state, so within a test each step builds on the children and choices left by the one before.
struct Shape {
    int w, h;
};
const Shape kShapes[] = {{480, 320}, {1280, 800}, {1920, 1080}, {720, 1280}, {320, 480}, {1080, 2400}};

std::string Name(const Shape& s) { return std::to_string(s.w) + "x" + std::to_string(s.h); }

// Half a pixel of slack lets neighbours touch or round into each other: if a ends at 100, a b
// starting at 99.5 is still apart, one starting at 99 overlaps when their heights meet too.
bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.xMax() - 0.5f && b.x < a.xMax() - 0.5f && a.y < b.yMax() - 0.5f && b.y < a.yMax() - 0.5f;
}

class ProfilePickerTest : public MenusTest {
protected:
    // The base goes first, so that these settings land on the backends it prepared; both must
    // stand before a test launches a scene.
    void SetUp() override {
        MenusTest::SetUp();
        null.platform.platform = RuntimePlatform::Android;  // no window-size redirect
        Prefs::SetInt("has_set_language", 1);
    }
    // The frame run here lets the screen lay itself out for the new size; rectangles read before
    // it may belong to the old one.
    void SizeTo(const Shape& s) {
        null.renderer.SetScreenSize({static_cast<float>(s.w), static_cast<float>(s.h)});
        RunFrames(1);
    }
    // Looked up anew at each call, because a launch or a return can replace the screen. Call it
    // only while the start screen is up.
    GUIStartScreen& Start() {
        auto* start = Find<GUIStartScreen>();
        EXPECT_NE(start, nullptr);
        return *start;
    }
};

TEST(PickerGridTest, TheLargestSquaresThenTheFewestEmptyPlacesThenTheFewestRows) {
    struct Case {
        int count;
        float width, height, maxSide;
        int columns, rows;
        float side;
    };
    // Six in 464x156 with gaps of 12: three, four or five columns all need two rows, so each gives
    // (156 - 12) / 2 = 72. Three columns win by leaving no place empty, where five would leave
    // four. A single row gives only (464 - 60) / 6, about 67.
    const Case cases[] = {
        {2, 464, 156, 104, 2, 1, 104},    // capped: side by side
        {6, 464, 156, 104, 3, 2, 72},     // three and three, not five and one
        {5, 464, 156, 104, 5, 1, 83.2f},  // one row gives more than two
        {2, 100, 400, 130, 1, 2, 100},    // a tall band stacks them
        {4, 304, 300, 130, 2, 2, 130},    // two and two, where one row would give 67
    };
    for (const Case& c : cases) {
        const PickerGrid g = FitPickerGrid(c.count, c.width, c.height, c.maxSide, 12);
        EXPECT_EQ(g.columns, c.columns) << c.count << " in " << c.width << "x" << c.height;
        EXPECT_EQ(g.rows, c.rows) << c.count << " in " << c.width << "x" << c.height;
        EXPECT_NEAR(g.side, c.side, 0.1f) << c.count << " in " << c.width << "x" << c.height;
    }
}

TEST_F(ProfilePickerTest, TwoToSixChildrenStandLargeApartAndOnScreenAndOneKeepsPlay) {
    Launch();
    ASSERT_EQ(Scene(), "StartScreen");
    // Children pile up from round to round: the first uses the one profile already there, each
    // later one adds another.
    for (int children = 1; children <= Profiles::MAX_PROFILES; ++children) {
        if (children > 1) {
            ASSERT_NE(Profiles::Add(), 0);
        }
        Launch();
        for (const Shape& s : kShapes) {
            SCOPED_TRACE(std::to_string(children) + " children at " + Name(s));
            SizeTo(s);
            GUIStartScreen& start = Start();
            if (children == 1) {
                EXPECT_FALSE(start.ShowsProfiles());
                EXPECT_TRUE(start.Picker().Rects().empty());
                EXPECT_TRUE(null.renderer.DrewText(LanguageUtils::Get("STR_PLAY")));
                continue;
            }
            ASSERT_TRUE(start.ShowsProfiles());
            EXPECT_FALSE(null.renderer.DrewText(LanguageUtils::Get("STR_PLAY"))) << "the pictures are the play buttons";
            const std::vector<Rect>& pictures = start.Picker().Rects();
            ASSERT_EQ(static_cast<int>(pictures.size()), children);
            const std::vector<std::pair<std::string, Rect>> others = {
                {"exit", start.rectExitBtn},     {"parents", start.rectParentsBtn},      {"title", start.rectTitle},
                {"music", start.rectMusicBtn},   {"sound", start.rectSoundBtn},          {"Sprout", start.rectMascot},
                {"language", start.rectCurLanguageButton}};
            // At 480x320 the floor is 64 px, at 1080x2400 it is 216.
            const float shortSide = static_cast<float>(std::min(s.w, s.h));
            for (size_t i = 0; i < pictures.size(); ++i) {
                const Rect& p = pictures[i];
                // A fifth of the short side at least: bigger than any other button of the screen.
                EXPECT_GE(p.width, shortSide * 0.2f) << i;
                EXPECT_FLOAT_EQ(p.width, p.height) << i;
                EXPECT_GE(p.x, 0.f);
                EXPECT_GE(p.y, 0.f);
                EXPECT_LE(p.xMax(), static_cast<float>(s.w));
                EXPECT_LE(p.yMax(), static_cast<float>(s.h));
                for (size_t j = i + 1; j < pictures.size(); ++j) EXPECT_FALSE(Overlap(p, pictures[j])) << i << " and " << j;
                for (const auto& [what, r] : others) EXPECT_FALSE(Overlap(p, r)) << i << " and " << what;
            }
        }
    }
}

TEST_F(ProfilePickerTest, AChildsTapStartsTheirGameWithTheirOwnDifficulty) {
    const int first = Profiles::CurrentId();
    const int second = Profiles::Add("animal-fox");
    const int third = Profiles::Add("animal-cat");
    Launch();
    SizeTo({720, 1280});
    ASSERT_EQ(Start().Picker().Ids(), (std::vector<int>{first, second, third}));
    TapRect(Start().Picker().Rects()[2]);
    ASSERT_EQ(Scene(), "MinigamesSelection");
    EXPECT_EQ(Profiles::CurrentId(), third);
    auto* selection = Find<GUIMinigamesSelection>();
    ASSERT_NE(selection, nullptr);
    EXPECT_EQ(selection->Difficulty(), 0);
    TapRect(selection->RectDifficultyLevel(2));
    // The fallback of -1 tells a choice never saved from a saved 0.
    EXPECT_EQ(Prefs::GetInt(Profiles::KeyFor(Profiles::DIFFICULTY_KEY, third), -1), 2);
    EXPECT_FALSE(Prefs::HasKey(Profiles::DIFFICULTY_KEY)) << "the first child's choice is theirs";

    Escape();
    ASSERT_EQ(Scene(), "StartScreen");
    ASSERT_TRUE(Start().ShowsProfiles()) << "every return asks again";
    TapRect(Start().Picker().Rects()[0]);
    EXPECT_EQ(Profiles::CurrentId(), first);
    EXPECT_EQ(Find<GUIMinigamesSelection>()->Difficulty(), 0);
    Escape();
    TapRect(Start().Picker().Rects()[2]);
    // Coming back to 2 after the first child's 0 shows that the level is read for the child
    // tapped, not carried over from the last game.
    EXPECT_EQ(Find<GUIMinigamesSelection>()->Difficulty(), 2);
}

TEST_F(ProfilePickerTest, AChildAddedWhileTheScreenShowsGetsAPictureAtOnce) {
    Profiles::Add();
    Launch();
    ASSERT_EQ(Start().Picker().Rects().size(), 2u);
    const int added = Profiles::Add();
    // No relaunch here: running frames alone must bring the new picture.
    RunFrames(2);
    ASSERT_EQ(Start().Picker().Rects().size(), 3u);
    EXPECT_EQ(Start().Picker().Ids().back(), added);
    Profiles::Remove(added);
    // No frame has run since the removal above, so the picker may still list three; index 1 is the
    // second child either way.
    Profiles::Remove(Start().Picker().Ids()[1]);
    RunFrames(2);
    EXPECT_FALSE(Start().ShowsProfiles());
    EXPECT_TRUE(null.renderer.DrewText(LanguageUtils::Get("STR_PLAY")));
}

}  // namespace
