#include <gtest/gtest.h>

#include <cmath>
#include <ctime>

#include "engine/core/scene.h"
#include "engine/imgui/skin.h"
#include "engine/imgui/skin_file.h"
#include "engine/l10n/localization.h"
#include "engine/platform/preferences.h"
#include "engine/runtime/engine.h"
#include "framework/progress_store.h"
#include "gui/gui_scale.h"
#include "gui/gui_utils.h"
#include "gui/popup.h"
#include "menus/gui_parents_page.h"
#include "tests/engine/sdl/sdl_fixture.h"
#include "util/singleton_template.h"

using namespace bs;

namespace {

std::time_t FixedClock() { return 1781524800; }  // noon, 2026-06-15 UTC

// The parents' page drawn by the real renderer: the bars of a known data set, read back from
// the pixels, stand as high as their counts say.
class ParentsChartPixels : public SdlHeadlessTest {
protected:
    void SetUp() override {
        width = 960;
        height = 640;
        SdlHeadlessTest::SetUp();
        RegisterSkinAssets();
        Prefs::Open("");
        SingletonTemplate::ResetForTests();
        GUIUtils::ResetForTests();
        Popup::ResetForTests();
        GUIScale::Reset();
        Progress::SetClock(&FixedClock);
        Progress::Open("");
        Engine::Init(sdl->Get());
        L10n::Init();
    }
    void TearDown() override {
        Engine::Shutdown();
        Progress::Close();
        Progress::SetClock(nullptr);
        SingletonTemplate::ResetForTests();
        GUIScale::Reset();
        SdlHeadlessTest::TearDown();
    }

    // Height in pixels of the bar colour rising from the bottom of the slot, read along the
    // slot's middle column.
    static int BarPixels(const Frame& f, const Rect& slot) {
        const int x = static_cast<int>(slot.x + slot.width * 0.5f);
        int y = static_cast<int>(std::lround(slot.y + slot.height)) - 1;
        while (y > slot.y && !IsBar(f.At(x, y))) --y;
        int h = 0;
        for (; y >= 0 && IsBar(f.At(x, y)); --y) ++h;
        return h;
    }
    static bool IsBar(Rgba c) { return Near(c, {0x3f, 0x9b, 0xe0, 255}, 30); }
};

TEST_F(ParentsChartPixels, BarsStandAsHighAsTheRoundsWonOnTheirDays) {
    // Rounds won per day, today last; on Easy and Hard, which the chart adds up.
    const int daysEasy[GUIParentsPage::CHART_DAYS] = {0, 2, 0, 0, 5, 1, 0, 0, 3, 0, 0, 8, 0, 4};
    const int daysHard[GUIParentsPage::CHART_DAYS] = {0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 2, 0, 0};
    const int memory = Progress::MinigameIndex("Memory");
    const std::time_t now = FixedClock();
    for (int k = 0; k < GUIParentsPage::CHART_DAYS; ++k) {
        const int daysAgo = GUIParentsPage::CHART_DAYS - 1 - k;
        static std::time_t day;
        day = now - static_cast<std::time_t>(daysAgo) * 24 * 3600;
        Progress::SetClock([] { return day; });
        for (int i = 0; i < daysEasy[k]; ++i) Progress::RecordWin(memory, 0, -1);
        for (int i = 0; i < daysHard[k]; ++i) Progress::RecordWin(memory, 2, -1);
    }
    Progress::SetClock(&FixedClock);

    ASSERT_TRUE(SceneManager::LoadScene("ParentsPage"));
    for (int i = 0; i < 3; ++i) Engine::RunFrame();
    auto* page = FindObjectOfType<GUIParentsPage>();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->ChartTop(), 10);
    int row = -1;
    for (size_t i = 0; i < page->games.size(); ++i)
        if (page->games[i].sceneName == "Memory") row = static_cast<int>(i);
    ASSERT_GE(row, 0);

    const Frame f = Read();
    for (int k = 0; k < GUIParentsPage::CHART_DAYS; ++k) {
        const int daysAgo = GUIParentsPage::CHART_DAYS - 1 - k;
        const Rect slot = page->BarSlot(row, daysAgo);
        const int won = daysEasy[k] + daysHard[k];
        const float expected = slot.height * static_cast<float>(won) / 10.0f;
        SCOPED_TRACE("day " + std::to_string(daysAgo) + " ago, " + std::to_string(won) + " won");
        EXPECT_NEAR(BarPixels(f, slot), expected, 2.0f);
    }
    // The other minigames' rows hold no bar at all.
    for (int other = 0; other < static_cast<int>(page->games.size()); ++other) {
        if (other == row) continue;
        for (int daysAgo = 0; daysAgo < GUIParentsPage::CHART_DAYS; ++daysAgo) EXPECT_EQ(BarPixels(f, page->BarSlot(other, daysAgo)), 0);
    }
}

}  // namespace
