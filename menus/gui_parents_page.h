// The page for parents, behind the adult check of the start screen: each child's page. A tab
// with each child's picture chooses whose page is shown (a last tab adds a child, up to six);
// the child's picture and name at the top open their card (picture, name, removal:
// menus/parents_child_card.h). The page shows, for each minigame, a bar chart of the rounds the
// child won on each of the last 14 days and their best round time at each difficulty, and a
// button that erases that child's progress after a confirmation. Drawn with the GUI alone
// (textures and labels), laid out in reference units so that it fits every screen from
// 480 x 320 up. The close button and Escape go back to the start screen.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/scene_load.h"
#include "engine/imgui/skin.h"
#include "framework/checked_behaviour.h"
#include "framework/progress_store.h"
#include "framework/profile_list.h"
#include "menus/gui_minigames_selection.h"
#include "menus/parents_child_card.h"
#include "menus/parents_settings.h"

namespace bs {
class AudioSource;
struct Texture;
}  // namespace bs

class GUIParentsPage : public CheckedBehaviour {
    BS_COMPONENT(GUIParentsPage, CheckedBehaviour)
public:
    static constexpr int CHART_DAYS = 14;

    // The minigames in the order of the selection screen (base scene name, picture, title key).
    std::vector<GameButton> games;
    // One to four sprouts: the difficulties.
    std::vector<bs::Texture*> texDifficultyIcons;
    bs::Texture* texRowBg = nullptr;
    bs::Texture* texBar = nullptr;
    bs::Texture* texBarCap = nullptr;
    bs::Texture* texNoBar = nullptr;
    bs::Texture* texResetIcon = nullptr;

    void Start() override;
    void Update() override;
    void OnGUI() override;
    void OnViewportChanged() override;
    void OnDestroy() override;

    // Where the bar of game `gameIndex` for the day `daysAgo` before today stands as drawn (its full
    // height when the count is the chart's top), and the top count the bars are scaled to.
    bs::Rect ChartRect(int gameIndex) const;
    bs::Rect BarSlot(int gameIndex, int daysAgo) const;
    int ChartTop() const { return chartTop; }
    const bs::Rect& RectReset() const { return rectReset; }
    const bs::Rect& RectClose() const { return rectClose; }
    bool IsConfirmingReset() const { return confirmingReset; }
    const bs::Rect& RectConfirmYes() const { return rectConfirmYes; }
    const bs::Rect& RectConfirmNo() const { return rectConfirmNo; }
    const bs::Rect& RectKioskSwitch() const { return rectKioskSwitch; }
    const bs::Rect& RectKioskLeave() const { return rectKioskLeave; }
    const bs::Rect& RectSettings() const { return rectSettings; }
    // Where the page says that progress is not kept; empty when it is.
    const bs::Rect& RectNote() const { return rectNote; }
    const ParentsSettings& Settings() const { return settings; }
    // Whose page is shown (a child's id), the tab of each child in the list's order (the tab
    // after the last child adds one; it is not drawn when there are six), the button with the
    // child's picture and name that opens their card, and the card.
    int ShownChild() const { return shownId; }
    const bs::Rect& RectTab(int index) const { return rectTabs[static_cast<size_t>(index)]; }
    const bs::Rect& RectChild() const { return rectChild; }
    const ParentsChildCard& Card() const { return card; }
    ParentsChildCard& Card() { return card; }
    bool IsLoading() const { return loadingLevelProgress != nullptr; }
    // The days of the month under the chart's columns, and every how many days one is named.
    const bs::Rect& RectDayAxis() const { return rectDayAxis; }
    int DayLabelStep() const;
    // The size of the day labels, in pixels, when every `step`-th day is named.
    int DayLabelSize(int step) const;
    const std::string& DayLabelOf(int daysAgo) const { return dayLabels[static_cast<size_t>(daysAgo)]; }

    // A best round time as the page shows it: a dash for none, "<1 s" under a second, else m:ss.
    static std::string BestTimeText(float seconds);
    // The day of the month `daysAgo` days before today, by the progress store's clock.
    static std::string DayLabel(int daysAgo);

private:
    // Reads the shown child's chart and times: at the start, for another tab and after a reset.
    void ReadProgress();
    void ShowChild(int id);
    void ResetShownChild();
    void DrawTabs(bool interactive);
    void DrawChildButton(float grow, bool interactive);
    void Layout();
    // The pieces of the layout, in the order Layout runs them.
    void LayOutUprightBands(float w);
    void LayOutWideBands(float w, float h);
    void LayOutRowHeights(float listTop, float w, float h);
    void LayOutColumns(float rowWidth);
    void LayOutHeadings(float axisHeight);
    void LayOutConfirmation();
    float HeaderHeight() const;
    void DrawRow(int gameIndex, const bs::Rect& row);
    void DrawConfirmation();
    void DrawDayAxis();
    void DrawNotKeptNote(float grow);
    void DrawHeadings(float grow);
    int NameFontSize() const;
    // The widest name on one line at this size (reference units).
    float LongestNameWidth(float fontSize) const;
    bool ShowsCounts() const;
    void Close();
    void PlayClick();
    bs::AudioSource* Audio() const;

    struct Row {
        int minigame = -1;
        std::array<int, CHART_DAYS> won{};  // oldest first
        std::array<std::string, CHART_DAYS> wonText;
        std::array<std::string, Progress::NUM_DIFFICULTIES> bestTimes;
    };
    std::vector<Row> rows;
    void DrawRowPictureAndName(const GameButton& game, const bs::Rect& r);
    void DrawRowChart(int gameIndex, const Row& row, const bs::Rect& chart);
    void DrawBar(const bs::Rect& slot, float barHeight);
    void DrawRowBestTimes(const Row& row, const bs::Rect& r, const bs::Rect& chart);
    int chartTop = 1;
    bool confirmingReset = false;
    // Sound and switch settings, behind a button of their own.
    ParentsSettings settings;
    bs::Rect rectSettings;
    ParentsChildCard card;
    int shownId = 0;
    std::uint64_t listRevision = 0;
    std::array<bs::Rect, Profiles::MAX_PROFILES + 1> rectTabs{};
    bs::Rect rectChild;
    float listLeft = 4;
    bs::SceneLoad loadingLevelProgress;

    bs::Rect rectClose, rectTitle, rectReset, rectHeaderChart, rectHeaderBest, rectDayAxis, rectList;
    std::array<std::string, CHART_DAYS> dayLabels;
    // Pixels per layout unit: the GUI scale, or the upright one on a screen held upright, where
    // the names stand in a strip above the charts.
    float unit = 1;
    bool upright = false;
    float headerTop = 0, nameStrip = 0;
    bs::Rect rectConfirmYes, rectConfirmNo, rectKioskSwitch, rectKioskLeave, rectNote;
    bool noteInHeadings = false;
    float rowHeight = 0, rowGap = 0;
    float nameWidth = 0, chartWidth = 0, bestWidth = 0, pad = 0;
    int nameFontSize = 0;
};
