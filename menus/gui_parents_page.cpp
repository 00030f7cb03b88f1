#include "menus/gui_parents_page.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "engine/audio/audio_source.h"
#include "engine/core/asset.h"
#include "engine/core/scene.h"
#include "engine/imgui/gui.h"
#include "engine/input/input.h"
#include "engine/platform/platform.h"
#include "engine/render/renderer.h"
#include "engine/runtime/engine.h"
#include "framework/assets.h"
#include "framework/audio_utils.h"
#include "framework/profiles.h"
#include "framework/progress_table.h"
#include "framework/screen_gui.h"
#include "framework/timer_display.h"
#include "gui/gui_scale.h"
#include "gui/gui_utils.h"
#include "gui/popup.h"
#include "localization/language_utils.h"
#include "gui/menu_text.h"
#include "services/kiosk_mode.h"

using namespace bs;

BS_REGISTER_COMPONENT(GUIParentsPage);
void GUIParentsPage::DescribeFields(TypeBuilder<GUIParentsPage>& t) {
    t.Field("games", &GUIParentsPage::games);
    t.Field("texDifficultyIcons", &GUIParentsPage::texDifficultyIcons);
    t.Field("texRowBg", &GUIParentsPage::texRowBg);
    t.Field("texBar", &GUIParentsPage::texBar);
    t.Field("texBarCap", &GUIParentsPage::texBarCap);
    t.Field("texNoBar", &GUIParentsPage::texNoBar);
    t.Field("texResetIcon", &GUIParentsPage::texResetIcon);
    t.Requires<AudioSource>();
}

namespace {
// The label above a bar takes this share of the chart's height; the bars have the rest.
constexpr float kCountShare = 0.3f;
constexpr float kMinCountPixels = 12;
// The smallest size of a minigame's name (reference units).
constexpr float kMinNamePixels = 12;
}  // namespace

AudioSource* GUIParentsPage::Audio() const { return GetComponent<AudioSource>(); }

void GUIParentsPage::PlayClick() {
    Assets* assets = Assets::Instance();
    AudioUtils::PlaySound(Audio(), assets ? assets->audioButtonPress : nullptr, 1);
}

void GUIParentsPage::Start() {
    // Another game on the folder may have changed the children since this one read them.
    Profiles::Reload();
    shownId = Profiles::CurrentId();
    listRevision = Profiles::Revision();
    ReadProgress();
    Layout();
    nameFontSize = NameFontSize();
}

void GUIParentsPage::OnDestroy() { card.Close(); }

void GUIParentsPage::ShowChild(int id) {
    if (!Profiles::Find(id)) id = Profiles::CurrentId();
    shownId = id;
    ReadProgress();
}

void GUIParentsPage::ResetShownChild() {
    // The store erases the progress of the child playing: the child shown plays for that moment.
    const int playing = Profiles::CurrentId();
    if (shownId != playing) Profiles::Select(shownId);
    Progress::ResetAll();
    if (shownId != playing) Profiles::Select(playing);
    ReadProgress();
}

void GUIParentsPage::OnViewportChanged() {
    if (!startCalled) return;  // the start lays out at the new size
    Layout();
    nameFontSize = NameFontSize();
}

// All names at one size, the largest at which each takes one line or two broken between its
// words: measured once, as the page is made anew for every visit.
int GUIParentsPage::NameFontSize() const {
    const float s = GUIScale::Scale();
    const int wanted = static_cast<int>(std::min(rowHeight * 0.42f, 16.0f) * s);
    if (wanted <= 0) return wanted;
    const GuiStyle& style = MenuText::OneLine(CustomStyle::LABEL, wanted);
    std::vector<std::string_view> names;
    for (const GameButton& g : games) names.push_back(LanguageUtils::Get(g.title));
    return MenuText::LargestSizeBetweenWords(names, style, {nameWidth * s, rowHeight * s});
}

float GUIParentsPage::LongestNameWidth(float fontSize) const {
    IRenderer* renderer = Engine::Current().renderer;
    const float s = GUIScale::Scale();
    if (!renderer || s <= 0) return 0;
    const GuiStyle& style = MenuText::OneLine(CustomStyle::LABEL);
    TextStyleSpec measure;
    measure.font = style.font;
    measure.fontSize = std::max(1, static_cast<int>(fontSize * s));
    measure.bold = style.bold;
    float widest = 0;
    for (const GameButton& g : games) widest = std::max(widest, renderer->MeasureText(measure, LanguageUtils::Get(g.title), 0).x);
    return widest / s;
}

std::string GUIParentsPage::BestTimeText(float seconds) {
    // A dash where no round has been timed yet, or the minigame has no timer; a round won within
    // its first second is a best time too, which the timer's "00:00" would hide.
    if (seconds <= 0) return "\xE2\x80\x93";
    if (seconds < 1) return "<1 s";
    return TimerDisplay::PrintTime(seconds);
}

std::string GUIParentsPage::DayLabel(int daysAgo) {
    std::time_t now = Progress::Now();
    std::tm day{};
    localtime_r(&now, &day);
    // Counted back on the calendar, not in 24-hour steps, so a change of the clocks moves nothing.
    day.tm_mday -= daysAgo;
    day.tm_hour = 12;
    std::mktime(&day);
    return std::to_string(day.tm_mday);
}

void GUIParentsPage::ReadProgress() {
    for (int daysAgo = 0; daysAgo < CHART_DAYS; ++daysAgo) dayLabels[static_cast<size_t>(daysAgo)] = DayLabel(daysAgo);
    rows.assign(games.size(), Row{});
    chartTop = 1;
    const int today = Progress::DayNumber(Progress::Now());
    Progress::Table table = Profiles::ProgressOf(shownId);
    for (auto& minigame : table)
        for (Progress::Entry& entry : minigame) Progress::AlignTo(entry, today);
    for (size_t i = 0; i < games.size(); ++i) {
        Row& row = rows[i];
        row.minigame = Progress::MinigameIndex(games[i].sceneName);
        if (row.minigame < 0) continue;
        const auto& entries = table[static_cast<size_t>(row.minigame)];
        for (int k = 0; k < CHART_DAYS; ++k) {
            int won = 0;
            for (const Progress::Entry& e : entries) won += e.wonPerDay[static_cast<size_t>(CHART_DAYS - 1 - k)];
            row.won[static_cast<size_t>(k)] = won;
            row.wonText[static_cast<size_t>(k)] = std::to_string(won);
            chartTop = std::max(chartTop, won);
        }
        for (int d = 0; d < Progress::NUM_DIFFICULTIES; ++d) {
            const float best = entries[static_cast<size_t>(d)].bestSeconds;
            // A dash where no round has been timed yet, or the minigame has no timer.
            row.bestTimes[static_cast<size_t>(d)] = BestTimeText(best);
        }
    }
}

namespace {
// A rectangle given in layout units, in pixels.
Rect UnitRect(float u, float x, float y, float w, float h) { return Rect{x * u, y * u, w * u, h * u}; }
}  // namespace

float GUIParentsPage::HeaderHeight() const {
    // Upright, the chart's heading may take two lines over the narrow chart.
    return upright ? 42 : 20;
}

void GUIParentsPage::LayOutUprightBands(float w) {
    const float u = unit;
    // Two bands at the top: the close button and the title, then the two grown-ups' buttons
    // side by side across the width.
    rectClose = UnitRect(u, 4, 4, 44, 44);
    rectKioskLeave = UnitRect(u, 52, 4, 44, 44);
    rectTitle = UnitRect(u, 100, 6, w - 108 - 48, 40);
    rectSettings = UnitRect(u, w - 50, 4, 44, 44);
    const float half = (w - 18) * 0.5f;
    rectKioskSwitch = UnitRect(u, 6, 54, half, 46);
    rectReset = UnitRect(u, 12 + half, 54, half, 46);
    // The children's tabs in a band of their own across the width.
    constexpr float kTabGap = 4;
    const float tab = (w - 8 - kTabGap * Profiles::MAX_PROFILES) / (Profiles::MAX_PROFILES + 1);
    for (size_t i = 0; i < rectTabs.size(); ++i) rectTabs[i] = UnitRect(u, 4 + static_cast<float>(i) * (tab + kTabGap), 104, tab, 40);
    headerTop = 148;
    listLeft = 4;
}

void GUIParentsPage::LayOutWideBands(float w, float h) {
    const float u = unit;
    rectClose = UnitRect(u, 4, 4, 40, 40);
    // High enough for a caption of two lines.
    rectReset = UnitRect(u, w - 140, 2, 136, 44);
    // The kiosk switch beside the reset button; the way out of kiosk mode beside the close button.
    rectKioskSwitch = UnitRect(u, w - 280, 2, 136, 44);
    rectKioskLeave = UnitRect(u, 48, 4, 40, 40);
    rectTitle = UnitRect(u, 92, 6, w - 280 - 98, 36);
    // The sound and switch settings under the close button, left of the headings.
    rectSettings = UnitRect(u, 4, 46, 34, 34);
    headerTop = 44;
    // The children's tabs in a column at the left, under the settings button, beside the rows.
    constexpr float kTabTop = 84, kTabGap = 3, kTabWidth = 40;
    const float tab = std::min(40.0f, (h - 4 - kTabTop - kTabGap * Profiles::MAX_PROFILES) / (Profiles::MAX_PROFILES + 1));
    for (size_t i = 0; i < rectTabs.size(); ++i) rectTabs[i] = UnitRect(u, 4, kTabTop + static_cast<float>(i) * (tab + kTabGap), kTabWidth, tab);
    listLeft = 4 + kTabWidth + 4;
}

void GUIParentsPage::LayOutRowHeights(float listTop, float w, float h) {
    pad = 4;
    const float listBottom = h - 4;
    rowGap = 3;
    const int n = std::max(static_cast<int>(games.size()), 1);
    const float rowRoom = (listBottom - listTop - rowGap * static_cast<float>(n - 1)) / static_cast<float>(n);
    const float rowCap = upright ? 80.0f : 64.0f;
    rowHeight = std::min(rowRoom, rowCap);
    // When nothing outlives the run the grown-ups are told: in a strip under the rows where they
    // leave room for one, else in the headings' place (the bars, days and times read without
    // them), as rows any lower would make the names too small to read.
    rectNote = {};
    noteInHeadings = false;
    if (!Progress::KeptAcrossRuns()) {
        constexpr float kNoteHeight = 22;
        if ((rowRoom - rowCap) * static_cast<float>(n) >= kNoteHeight + 2) rectNote = UnitRect(unit, 4, h - 4 - kNoteHeight, w - 8, kNoteHeight);
        else rectNote = UnitRect(unit, 4, headerTop, w - 8, HeaderHeight()), noteInHeadings = true;
    }
}

void GUIParentsPage::LayOutColumns(float rowWidth) {
    const float iconWidth = rowHeight - 2 * pad;
    if (upright) {
        // The name takes a strip above the chart instead of a column beside it.
        nameWidth = 0;
        bestWidth = std::clamp(rowWidth * 0.38f, 110.0f, 200.0f);
        chartWidth = rowWidth - pad - iconWidth - pad - pad - bestWidth - pad;
        // At least as high as a readable name, where the rows are low.
        nameStrip = std::min(std::max(rowHeight * 0.45f, 19.0f), rowHeight * 0.6f);
        return;
    }
    // Wide enough for the longest name on one line at a readable size, where rows are too low
    // for two lines.
    nameWidth = std::clamp(std::max(rowWidth * 0.2f, LongestNameWidth(kMinNamePixels) + 10), 80.0f, 150.0f);
    bestWidth = std::clamp(rowWidth * 0.34f, 150.0f, 260.0f);
    chartWidth = rowWidth - pad - iconWidth - pad - nameWidth - pad - bestWidth - pad;
    nameStrip = 0;
    // On a narrow screen the pictures alone name the minigames, and the times close up.
    constexpr float kMinChartWidth = 14 * 8;
    if (chartWidth < kMinChartWidth) {
        nameWidth = 0;
        bestWidth = std::min(bestWidth, rowWidth * 0.36f);
        chartWidth = rowWidth - pad - iconWidth - pad - pad - bestWidth - pad;
    }
}

void GUIParentsPage::LayOutHeadings(float axisHeight) {
    const float u = unit;
    const float headerHeight = HeaderHeight();
    const float iconWidth = rowHeight - 2 * pad;
    const float chartLeft = listLeft + pad + iconWidth + pad + (nameWidth > 0 ? nameWidth + pad : 0);
    // The chart's heading reaches over the names too, which need none: a long one ("Rounds won,
    // last 14 days") keeps a readable size on one line.
    // Upright, where the chart is narrow, it reaches over the pictures as well.
    // On a wide screen it starts right of the settings button, over the tabs' column.
    const float namesLeft = upright ? listLeft + pad : rectSettings.xMax() / u + 4;
    rectHeaderChart = UnitRect(u, namesLeft, headerTop, chartLeft + chartWidth - namesLeft, headerHeight);
    rectHeaderBest = UnitRect(u, chartLeft + chartWidth + pad, headerTop, bestWidth, headerHeight);
    rectDayAxis = UnitRect(u, chartLeft, headerTop + headerHeight, chartWidth, axisHeight);
}

void GUIParentsPage::LayOutConfirmation() {
    const Rect dialog = Popup::RectBg();
    const float s = Popup::Unit();
    const float button = 64 * s;
    const float cx = static_cast<float>(Screen::Width() / 2);
    rectConfirmNo = {cx - button - 24 * s, dialog.y + dialog.height - 84 * s, button, button};
    rectConfirmYes = {cx + 24 * s, dialog.y + dialog.height - 84 * s, button, button};
}

void GUIParentsPage::Layout() {
    upright = GUIScale::IsUpright();
    unit = upright ? GUIScale::UprightScale() : GUIScale::Scale();
    const float w = static_cast<float>(Screen::Width()) / unit;  // the screen in layout units
    const float h = static_cast<float>(Screen::Height()) / unit;
    if (upright) LayOutUprightBands(w);
    else LayOutWideBands(w, h);
    // The child shown, in the title's place.
    rectChild = rectTitle;
    // The headings, then the days of the month under the chart's columns (shared by every row).
    // The axis is as high as a readable digit and the style's padding above and below it.
    constexpr float kAxisHeight = 16;
    const float listTop = headerTop + HeaderHeight() + kAxisHeight + 1;
    LayOutRowHeights(listTop, w, h);
    const int n = std::max(static_cast<int>(games.size()), 1);
    const float listHeight = rowHeight * static_cast<float>(n) + rowGap * static_cast<float>(n - 1);
    const float rowWidth = w - 4 - listLeft;
    LayOutColumns(rowWidth);
    rectList = UnitRect(unit, listLeft, listTop, rowWidth, listHeight);
    LayOutHeadings(kAxisHeight);
    LayOutConfirmation();
    settings.Layout(unit);
    card.Layout(unit);
}

Rect GUIParentsPage::ChartRect(int gameIndex) const {
    const float s = unit;
    const float iconWidth = rowHeight - 2 * pad;
    const float top = rectList.y + static_cast<float>(gameIndex) * (rowHeight + rowGap) * s;
    const float left = pad + iconWidth + pad + (nameWidth > 0 ? nameWidth + pad : 0);
    const float above = nameStrip > 0 ? nameStrip : pad;
    return {rectList.x + left * s, top + above * s, chartWidth * s, (rowHeight - above - pad) * s};
}

bool GUIParentsPage::ShowsCounts() const {
    // On a small screen a count would be too small to read: the bars then take the whole height.
    // A count is no taller than its bar is wide (DrawRow), so both must leave room for it.
    const Rect chart = ChartRect(0);
    const float barWidth = chart.width / CHART_DAYS * 0.68f;
    return std::min(chart.height * kCountShare, barWidth * 1.1f) >= kMinCountPixels;
}

int GUIParentsPage::DayLabelStep() const {
    // Two digits at a readable size need about this much room; where a day's column is narrower,
    // every second day is named (today always), or every seventh.
    for (int step : {1, 2, 7})
        if (DayLabelSize(step) >= kMinCountPixels) return step;
    return 7;
}

int GUIParentsPage::DayLabelSize(int step) const {
    // Small enough that two named days never run together: two digits take about 1.1 of the size.
    const float slot = rectDayAxis.width / CHART_DAYS;
    return static_cast<int>(std::min(rectDayAxis.height * 0.8f, slot * static_cast<float>(std::min(step, 3)) * 0.7f));
}

void GUIParentsPage::DrawDayAxis() {
    const float slot = rectDayAxis.width / CHART_DAYS;
    const int step = DayLabelStep();
    // The style's side padding is room the digits may use: it only keeps a caption off a
    // button's edge, and these stand on the sky.
    const GuiStyle& style = GUIUtils::GetStyle(CustomStyle::LABEL_CENTERED);
    const float padding = static_cast<float>(style.padding.left + style.padding.right);
    for (int daysAgo = 0; daysAgo < CHART_DAYS; daysAgo += step) {
        const float centre = rectDayAxis.x + slot * (static_cast<float>(CHART_DAYS - 1 - daysAgo) + 0.5f);
        const float width = slot * static_cast<float>(std::min(step, 3)) + padding;
        Rect box{centre - width * 0.5f, rectDayAxis.y, width, rectDayAxis.height};
        // The end columns' labels stay over the chart, not past its edges.
        box.x = std::clamp(box.x, rectDayAxis.x - padding * 0.5f, rectDayAxis.xMax() + padding * 0.5f - box.width);
        const int size = DayLabelSize(step);
        GUI::Label(box, dayLabels[static_cast<size_t>(daysAgo)], MenuText::OneLine(CustomStyle::LABEL_CENTERED, size, GUIScale::TextGrowth()));
    }
}

Rect GUIParentsPage::BarSlot(int gameIndex, int daysAgo) const {
    const Rect chart = ChartRect(gameIndex);
    const float slot = chart.width / CHART_DAYS;
    const int k = CHART_DAYS - 1 - daysAgo;
    const float barWidth = slot * 0.68f;
    const float barsTop = chart.y + (ShowsCounts() ? chart.height * kCountShare : 0);
    return {chart.x + slot * static_cast<float>(k) + (slot - barWidth) * 0.5f, barsTop, barWidth, chart.y + chart.height - barsTop};
}

void GUIParentsPage::Update() {
    card.Update();
    if (Profiles::Revision() != listRevision) {
        // A child added, removed or changed: the tabs follow, and a removed child's page goes.
        listRevision = Profiles::Revision();
        ShowChild(shownId);
    }
    if (!(Input::GetKeyDown(Key::Escape) || Input::GetKeyDown(Key::Back))) return;
    // Escape first closes the question, then the page.
    if (card.Back()) return;
    if (confirmingReset) confirmingReset = false;
    else if (settings.IsOpen()) settings.Close();
    else Close();
}

void GUIParentsPage::Close() {
    if (!loadingLevelProgress) loadingLevelProgress = SceneManager::LoadSceneAsync("StartScreen");
}

void GUIParentsPage::DrawHeadings(float grow) {
    if (upright) {
        MenuText::DrawBetweenWords(rectHeaderChart, LanguageUtils::Get("STR_PARENTS_CHART"), CustomStyle::HEADER_WHITE,
                                   static_cast<int>(18 * unit), grow);
        MenuText::DrawBetweenWords(rectHeaderBest, LanguageUtils::Get("STR_PARENTS_BEST_TIMES"), CustomStyle::HEADER_WHITE,
                                   static_cast<int>(18 * unit), grow);
    } else {
        MenuText::Draw(rectHeaderChart, LanguageUtils::Get("STR_PARENTS_CHART"), CustomStyle::HEADER_WHITE, 0.9f, grow);
        MenuText::Draw(rectHeaderBest, LanguageUtils::Get("STR_PARENTS_BEST_TIMES"), CustomStyle::HEADER_WHITE, 0.9f, grow);
    }
}

// A crossed-out star says it before the words are read. It stands at the right end: the left
// end may lie under the settings button when the note takes the headings' place.
void GUIParentsPage::DrawNotKeptNote(float grow) {
    GUI::DrawTexture(rectNote, AssetRegistry::Get<Texture>("gui/label_bg"));
    const float side = rectNote.height * 0.84f;
    const float gap = (rectNote.height - side) / 2;
    GUI::DrawTexture({rectNote.x + rectNote.width - gap * 3 - side, rectNote.y + gap, side, side},
                     AssetRegistry::Get<Texture>("gui/icon_not_kept"));
    // The words take the rest of the strip: centred in all of it they would run into the star.
    MenuText::Draw({rectNote.x, rectNote.y, rectNote.width - side - gap * 4, rectNote.height},
                   LanguageUtils::Get("STR_PROGRESS_NOT_KEPT"), CustomStyle::LABEL_CENTERED, 0.7f, grow);
}

void GUIParentsPage::OnGUI() {
    if (!ScreenGUI::Begin(loadingLevelProgress)) return;
    const float grow = GUIScale::TextGrowth();
    if (rectNote.width > 0) DrawNotKeptNote(grow);
    if (!noteInHeadings) DrawHeadings(grow);
    DrawDayAxis();
    const float s = unit;
    for (int i = 0; i < static_cast<int>(rows.size()); ++i)
        DrawRow(i, {rectList.x, rectList.y + static_cast<float>(i) * (rowHeight + rowGap) * s, rectList.width, rowHeight * s});

    // Under a dialog the tabs and the child's button are pictures only: a button drawn before
    // the dialog's would take its taps first.
    const bool dialog = card.IsOpen() || confirmingReset || settings.IsOpen();
    DrawTabs(!dialog);
    DrawChildButton(grow, !dialog);
    if (card.IsOpen()) {
        card.Draw(Audio(), grow);
        return;
    }
    if (confirmingReset) {
        DrawConfirmation();
        return;
    }
    if (settings.IsOpen()) {
        settings.Draw(Audio());
        return;
    }
    if (GUIUtils::DrawButton(rectSettings, nullptr, CustomStyle::BTN_1_1)) {
        PlayClick();
        settings.Open();
    }
    {
        const Rect& r = rectSettings;
        GUI::DrawTexture({r.x + r.width * 0.16f, r.y + r.height * 0.12f, r.width * 0.68f, r.height * 0.68f},
                         AssetRegistry::Get<Texture>("gui/btn_sound_on"));
    }
    if (GUIUtils::DrawButton(rectClose, nullptr, CustomStyle::BTN_CLOSE)) {
        PlayClick();
        Close();
        return;
    }
    // A browser's page has no full screen of its own to hold: no kiosk mode there.
    if (Platform::Get().GetPlatform() != RuntimePlatform::WebGL) {
        KioskMode::DrawSwitch(rectKioskSwitch, Audio());
        KioskMode::DrawLeaveButton(rectKioskLeave, Audio());
    }
    if (GUIUtils::DrawButton(rectReset, nullptr, CustomStyle::BTN_4_1)) {
        PlayClick();
        confirmingReset = true;
    }
    // A small icon near the edge leaves the words room for a readable size.
    const float icon = rectReset.height * 0.5f;
    GUI::DrawTexture({rectReset.x + rectReset.height * 0.18f, rectReset.y + rectReset.height * 0.18f, icon, icon}, texResetIcon);
    const float textLeft = rectReset.x + rectReset.height * 0.18f + icon + rectReset.height * 0.04f;
    MenuText::DrawBetweenWords({textLeft, rectReset.y, rectReset.x + rectReset.width * 0.94f - textLeft, rectReset.height * 0.86f},
                               LanguageUtils::Get("STR_PARENTS_RESET"), CustomStyle::LABEL_CENTERED, static_cast<int>(14 * unit), grow);
}

void GUIParentsPage::DrawRow(int gameIndex, const Rect& r) {
    const GameButton& game = games[static_cast<size_t>(gameIndex)];
    const Row& row = rows[static_cast<size_t>(gameIndex)];
    GUI::DrawTexture(r, texRowBg, NineSlice{24, 24, 24, 24});
    DrawRowPictureAndName(game, r);
    const Rect chart = ChartRect(gameIndex);
    DrawRowChart(gameIndex, row, chart);
    DrawRowBestTimes(row, r, chart);
}

void GUIParentsPage::DrawRowPictureAndName(const GameButton& game, const Rect& r) {
    const float s = unit;
    const float p = pad * s;
    const float iconHeight = r.height - 2 * p;
    const float aspect = game.icon && game.icon->height > 0 ? static_cast<float>(game.icon->width) / static_cast<float>(game.icon->height) : 1;
    const float iconW = std::min(iconHeight * aspect, iconHeight * 1.25f);
    const float iconBox = r.height - 2 * p;
    GUI::DrawTexture({r.x + p + (iconBox - iconW) * 0.5f, r.y + p + (iconHeight - iconW / aspect) * 0.5f, iconW, iconW / aspect}, game.icon);
    if (nameWidth > 0) {
        const Rect name{r.x + p + iconBox + p, r.y, nameWidth * s, r.height};
        MenuText::DrawBetweenWords(name, LanguageUtils::Get(game.title), CustomStyle::LABEL, nameFontSize);
    } else if (nameStrip > 0) {
        // Above the chart, on one line over its width.
        const Rect name{r.x + p + iconBox + p, r.y + p * 0.5f, chartWidth * s, nameStrip * s - p * 0.5f};
        MenuText::Draw(name, LanguageUtils::Get(game.title), CustomStyle::LABEL, 0.95f, GUIScale::TextGrowth());
    }
}

void GUIParentsPage::DrawRowChart(int gameIndex, const Row& row, const Rect& chart) {
    // One bar a day, today at the right; a small dot for a day without a win.
    const float s = unit;
    const float grow = GUIScale::TextGrowth();
    const bool showCounts = ShowsCounts();
    for (int daysAgo = 0; daysAgo < CHART_DAYS; ++daysAgo) {
        const Rect slot = BarSlot(gameIndex, daysAgo);
        const int won = row.won[static_cast<size_t>(CHART_DAYS - 1 - daysAgo)];
        if (won <= 0) {
            const float dot = std::min(slot.width * 0.5f, 4 * s);
            GUI::DrawTexture({slot.x + (slot.width - dot) * 0.5f, slot.y + slot.height - dot, dot, dot}, texNoBar);
            continue;
        }
        const float barHeight = slot.height * static_cast<float>(won) / static_cast<float>(chartTop);
        DrawBar(slot, barHeight);
        if (!showCounts) continue;
        // No taller than the bar is wide, so that neighbouring counts never touch.
        const float labelHeight = std::min(chart.height * kCountShare, slot.width * 1.1f);
        // Wider than the bar, so that two digits keep the size of one.
        const Rect label{slot.x - slot.width * 0.8f, slot.y + slot.height - barHeight - labelHeight, slot.width * 2.6f, labelHeight};
        MenuText::Draw(label, row.wonText[static_cast<size_t>(CHART_DAYS - 1 - daysAgo)], CustomStyle::LABEL_CENTERED, 0.95f, grow);
    }
}

void GUIParentsPage::DrawBar(const Rect& slot, float barHeight) {
    // A rounded cap on a plain body, on whole pixels so that no seam shows between them: the
    // cap keeps its shape on a tall bar, and a low bar is a plain block of colour.
    const float bottom = std::round(slot.y + slot.height);
    const float top = std::round(slot.y + slot.height - barHeight);
    const float left = std::round(slot.x), barWidth = std::round(slot.x + slot.width) - left;
    const float cap = std::round(std::min(barWidth * 0.5f, (bottom - top) * 0.5f));
    if (cap >= 3) GUI::DrawTexture({left, top, barWidth, cap}, texBarCap);
    const float bodyTop = cap >= 3 ? top + cap : top;
    GUI::DrawTexture({left, bodyTop, barWidth, bottom - bodyTop}, texBar);
}

void GUIParentsPage::DrawRowBestTimes(const Row& row, const Rect& r, const Rect& chart) {
    // The best time at each difficulty, under its sprouts.
    const float s = unit;
    const float p = pad * s;
    const float grow = GUIScale::TextGrowth();
    const float cellWidth = bestWidth * s / Progress::NUM_DIFFICULTIES;
    const float left = chart.x + chart.width + p;
    for (int d = 0; d < Progress::NUM_DIFFICULTIES; ++d) {
        const Rect cell{left + cellWidth * static_cast<float>(d), r.y + p * 0.5f, cellWidth, r.height - p};
        const Texture* sprouts = static_cast<size_t>(d) < texDifficultyIcons.size() ? texDifficultyIcons[static_cast<size_t>(d)] : nullptr;
        if (sprouts && sprouts->height > 0) {
            const float a = static_cast<float>(sprouts->width) / static_cast<float>(sprouts->height);
            float sh = cell.height * 0.34f, sw = sh * a;
            if (sw > cellWidth * 0.9f) {
                sw = cellWidth * 0.9f;
                sh = sw / a;
            }
            GUI::DrawTexture({cell.x + (cell.width - sw) * 0.5f, cell.y, sw, sh}, sprouts);
        }
        MenuText::Draw({cell.x, cell.y + cell.height * 0.36f, cell.width, cell.height * 0.64f}, row.bestTimes[static_cast<size_t>(d)],
                       CustomStyle::LABEL_CENTERED, 0.75f, grow);
    }
}

void GUIParentsPage::DrawConfirmation() {
    Assets* assets = Assets::Instance();
    GUI::DrawTexture(Popup::RectFullScreen(), assets ? assets->texShadeEven50 : nullptr);
    Popup::DrawDialogBg();
    // The picture of the child whose progress goes, over the question.
    const Rect message = Popup::RectMessage();
    const float side = std::min(72 * Popup::Unit(), (rectConfirmNo.y - message.y) * 0.4f);
    const Profiles::Profile* child = Profiles::Find(shownId);
    GUI::DrawTexture({message.x + (message.width - side) * 0.5f, message.y + 8 * Popup::Unit(), side, side},
                     child ? AssetRegistry::Get<Texture>(Profiles::PictureTexture(child->picture)) : nullptr);
    const float top = message.y + 8 * Popup::Unit() + side;
    GUIUtils::DrawLabelCentered({message.x, top, message.width, rectConfirmNo.y - top}, LanguageUtils::Get("STR_PARENTS_RESET_CONFIRM"),
                                Popup::TextGrowth());
    if (GUIUtils::DrawButton(rectConfirmNo, nullptr, CustomStyle::BTN_CLOSE)) {
        PlayClick();
        confirmingReset = false;
        return;
    }
    if (GUIUtils::DrawButton(rectConfirmYes, nullptr, CustomStyle::BTN_OK)) {
        PlayClick();
        ResetShownChild();
        confirmingReset = false;
    }
}

namespace {
// A button's face alone, where it must take no tap.
bool Face(const Rect& r, CustomStyle style, bool interactive) {
    if (interactive) return GUIUtils::DrawButton(r, nullptr, style);
    const GuiStyle& st = GUIUtils::GetStyle(style);
    const auto b = st.border;
    GUI::DrawTexture(r, st.normal.background,
                     NineSlice{static_cast<float>(b.left), static_cast<float>(b.top), static_cast<float>(b.right), static_cast<float>(b.bottom)});
    return false;
}
}  // namespace

void GUIParentsPage::DrawTabs(bool interactive) {
    const auto& children = Profiles::All();
    for (size_t i = 0; i < children.size() && i < rectTabs.size(); ++i) {
        const Rect& r = rectTabs[i];
        const bool shown = children[i].id == shownId;
        if (Face(r, shown ? CustomStyle::BTN_4_1_SELECTED : CustomStyle::BTN_4_1, interactive) && !shown) {
            PlayClick();
            ShowChild(children[i].id);
        }
        const float side = std::min(r.width, r.height) * 0.86f;
        GUI::DrawTexture({r.x + (r.width - side) * 0.5f, r.y + (r.height - side) * 0.5f, side, side},
                         AssetRegistry::Get<Texture>(Profiles::PictureTexture(children[i].picture)));
    }
    // A last tab adds a child, while there is room for one more.
    if (children.size() >= static_cast<size_t>(Profiles::MAX_PROFILES)) return;
    const Rect& r = rectTabs[children.size()];
    if (Face(r, CustomStyle::BTN_4_1, interactive)) {
        PlayClick();
        if (const int id = Profiles::Add(); id != 0) {
            // A new child's card opens at once: the grown-up gives the picture and the name.
            ShowChild(id);
            listRevision = Profiles::Revision();
            card.Open(id);
        }
    }
    const float side = std::min(r.width, r.height) * 0.6f;
    GUI::DrawTexture({r.x + (r.width - side) * 0.5f, r.y + (r.height - side) * 0.5f, side, side}, AssetRegistry::Get<Texture>("gui/icon_add"));
}

void GUIParentsPage::DrawChildButton(float grow, bool interactive) {
    const Profiles::Profile* child = Profiles::Find(shownId);
    if (!child) return;
    const Rect& r = rectChild;
    if (Face(r, CustomStyle::BTN_4_1, interactive)) {
        PlayClick();
        card.Open(shownId);
    }
    const float side = r.height * 0.84f;
    GUI::DrawTexture({r.x + r.height * 0.12f, r.y + (r.height - side) * 0.5f, side, side},
                     AssetRegistry::Get<Texture>(Profiles::PictureTexture(child->picture)));
    // A pencil says the card opens here; the name beside it where the parents gave one.
    const float pencil = r.height * 0.5f;
    const float pencilLeft = child->name.empty() ? r.x + r.height * 0.12f + side + (r.width - r.height * 0.24f - side - pencil) * 0.5f
                                                 : r.xMax() - r.height * 0.14f - pencil;
    GUI::DrawTexture({pencilLeft, r.y + (r.height - pencil) * 0.45f, pencil, pencil}, AssetRegistry::Get<Texture>("gui/icon_edit"));
    if (child->name.empty()) return;
    const float textLeft = r.x + r.height * 0.2f + side;
    MenuText::DrawBetweenWords({textLeft, r.y, pencilLeft - r.height * 0.06f - textLeft, r.height * 0.9f}, child->name,
                               CustomStyle::LABEL_CENTERED, static_cast<int>(16 * unit), grow);
}
