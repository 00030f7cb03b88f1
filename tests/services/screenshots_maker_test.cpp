/*
 * Checks how screenshot files are named, when the P key takes one, and that the component goes
 * away in a build not meant for screenshots. FileName is tested on fixed times without an engine;
 * the fixture's tests run the engine loop and read the file names the null renderer recorded.
 * Tests that need a live component call ForceForTests before Make, so that they hold in either
 * kind of build.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <fstream>
#include <regex>

#include "engine/core/scene.h"
#include "engine/l10n/localization.h"
#include "framework/game_version.h"
#include "services/screenshots_maker.h"
#include "tests/support/engine_fixture.h"
#include "tests/services/scene_content.h"

using namespace bs;

namespace {

class ScreenshotsMakerTest : public EngineTest {
protected:
    ScreenshotsMaker* Make() { return CreateSceneObject("Screenshots")->AddComponent<ScreenshotsMaker>(); }
};

// std::tm counts years from 1900 and months from 0, so 2025 and 3 are stored as 125 and 2. Fields
// not set here stay zero.
std::tm Tm(int year, int month, int day, int hour, int minute, int second) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    return t;
}

TEST(ScreenshotsMakerName, DatePartsHaveNoLeadingZeros) {
    EXPECT_EQ(ScreenshotsMaker::FileName("/d", "PT_BR", 2048, 1536, Tm(2025, 3, 7, 9, 5, 0)),
              "/d/PT_BR_2048_1536_20253795" "0.png");
    EXPECT_EQ(ScreenshotsMaker::FileName("/d", "EN", 960, 640, Tm(2024, 12, 31, 23, 59, 58)),
              "/d/EN_960_640_20241231235958.png");
    // 1 November and 11 January at the same time of day give the same digits.
    EXPECT_EQ(ScreenshotsMaker::FileName("/d", "EN", 1, 1, Tm(2024, 11, 1, 10, 0, 0)),
              ScreenshotsMaker::FileName("/d", "EN", 1, 1, Tm(2024, 1, 11, 10, 0, 0)));
}

TEST_F(ScreenshotsMakerTest, NormalBuildRemovesTheComponent) {
    if (GameVersion::FOR_SCREENSHOTS) GTEST_SKIP() << "a screenshot build keeps it";
    ScreenshotsMaker* maker = Make();
    // No frame has run since AddComponent, so the component has to be gone already.
    EXPECT_FALSE(maker->IsLive());
    PressKey(Key::P);
    EXPECT_TRUE(null.renderer.screenshots.empty());
    EXPECT_FALSE(log.Contains(LogLevel::Info, "Screenshot saved to "));
}

TEST_F(ScreenshotsMakerTest, PKeySavesANamedPngAndSurvivesSceneChanges) {
    ScreenshotsMaker::ForceForTests(true);
    bs::testing::UseContentWithEmptyScenes(TempDir(), {"First", "Second"});
    ASSERT_TRUE(LoadScene("First"));
    L10n::SetRunLanguage("TH");
    ScreenshotsMaker* maker = Make();
    ASSERT_TRUE(maker->IsLive());
    RunFrames(2);
    EXPECT_TRUE(null.renderer.screenshots.empty());  // nothing without the key

    // The component is not made again after this load: the pointer from the first scene has to
    // stay live.
    ASSERT_TRUE(LoadScene("Second"));
    RunFrames(2);
    ASSERT_TRUE(maker->IsLive());

    const std::time_t before = std::time(nullptr);
    PressKey(Key::P);
    const std::time_t after = std::time(nullptr);
    ASSERT_EQ(null.renderer.screenshots.size(), 1u);
    const std::string& name = null.renderer.screenshots[0];
    std::vector<std::string> expected;
    // The clock may tick during the key press, so each second from before to after gives an
    // acceptable name.
    for (std::time_t t = before; t <= after; ++t) {
        std::tm local{};
        localtime_r(&t, &local);
        expected.push_back(ScreenshotsMaker::FileName(TempDir(), "TH", 960, 640, local));
    }
    EXPECT_NE(std::find(expected.begin(), expected.end(), name), expected.end()) << name;
    // The [1-9] after the year rejects a padded month such as 202503.
    EXPECT_TRUE(std::regex_match(name, std::regex(".*/TH_960_640_20[0-9]{2}[1-9][0-9]*\\.png"))) << name;
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Screenshot saved to " + name));
}

TEST_F(ScreenshotsMakerTest, SecondCaptureInTheSameSecondGetsItsOwnName) {
    ScreenshotsMaker::ForceForTests(true);
    Make();
    const std::tm t = Tm(2030, 5, 6, 7, 8, 9);
    const std::string first = ScreenshotsMaker::NextFileName(t);
    // The same time again, with no key press between the calls: the repeat has to get the _2
    // suffix.
    const std::string second = ScreenshotsMaker::NextFileName(t);
    EXPECT_EQ(first, TempDir() + "/EN_960_640_2030567" "89.png");
    EXPECT_EQ(second, TempDir() + "/EN_960_640_2030567" "89_2.png");
    // A file already on disk (an earlier run) is not replaced either.
    const std::tm u = Tm(2030, 5, 6, 7, 8, 10);
    // The temporary stream closes at the end of this statement, so the file is on disk before
    // NextFileName is asked.
    std::ofstream(ScreenshotsMaker::FileName(TempDir(), "EN", 960, 640, u)) << "x";
    EXPECT_EQ(ScreenshotsMaker::NextFileName(u), TempDir() + "/EN_960_640_20305678" "10_2.png");

    PressKey(Key::P);
    PressKey(Key::P);
    ASSERT_EQ(null.renderer.screenshots.size(), 2u);
    EXPECT_NE(null.renderer.screenshots[0], null.renderer.screenshots[1]);
}

}  // namespace
