#include "menus/gui_parents_page.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/scene.h"
#include "engine/imgui/gui.h"
#include "engine/input/input.h"
#include "engine/platform/platform.h"
#include "engine/render/renderer.h"
#include "engine/runtime/engine.h"
#include "framework/assets.h"
#include "framework/audio_utils.h"
#include "framework/screen_gui.h"
#include "framework/timer_display.h"
#include "gui/gui_scale.h"
#include "gui/gui_utils.h"
#include "gui/popup.h"
#include "localization/language_utils.h"
#include "menus/menu_text.h"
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
    ReadProgress();
    Layout();
    nameFontSize = NameFontSize();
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

void GUIParentsPage::ReadProgress() {
    rows.assign(games.size(), Row{});
    chartTop = 1;
    for (size_t i = 0; i < games.size(); ++i) {
        Row& row = rows[i];
        row.minigame = Progress::MinigameIndex(games[i].sceneName);
        for (int k = 0; k < CHART_DAYS; ++k) {
            int won = 0;
            for (int d = 0; d < Progress::NUM_DIFFICULTIES; ++d) won += Progress::WonOnDay(row.minigame, d, CHART_DAYS - 1 - k);
            row.won[static_cast<size_t>(k)] = won;
            row.wonText[static_cast<size_t>(k)] = std::to_string(won);
            chartTop = std::max(chartTop, won);
        }
        for (int d = 0; d < Progress::NUM_DIFFICULTIES; ++d) {
            const float best = Progress::BestSeconds(row.minigame, d);
            // A dash where no round has been timed yet, or the minigame has no timer.
            row.bestTimes[static_cast<size_t>(d)] = best > 0 ? TimerDisplay::PrintTime(best) : "\xE2\x80\x93";
        }
    }
}

void GUIParentsPage::Layout() {
    const float s = GUIScale::Scale();
    const float w = static_cast<float>(Screen::Width()) / s;  // the screen in reference units
    const float h = static_cast<float>(Screen::Height()) / s;
    rectClose = GUIUtils::MakeRect(4, 4, 40, 40);
    // High enough for a caption of two lines.
    rectReset = GUIUtils::MakeRect(-140, 2, 136, 44);
    // The kiosk switch beside the reset button; the way out of kiosk mode beside the close button.
    rectKioskSwitch = GUIUtils::MakeRect(-280, 2, 136, 44);
    rectKioskLeave = GUIUtils::MakeRect(48, 4, 40, 40);
    rectTitle = {92 * s, 6 * s, rectKioskSwitch.x - 98 * s, 36 * s};

    pad = 4;
    const float listTop = 66, listBottom = h - 4;
    rowGap = 3;
    const int n = std::max(static_cast<int>(games.size()), 1);
    rowHeight = std::min((listBottom - listTop - rowGap * static_cast<float>(n - 1)) / static_cast<float>(n), 64.0f);
    const float listHeight = rowHeight * static_cast<float>(n) + rowGap * static_cast<float>(n - 1);
    const float rowWidth = w - 8;
    // Wide enough for the longest name on one line at a readable size, where rows are too low
    // for two lines.
    nameWidth = std::clamp(std::max(rowWidth * 0.2f, LongestNameWidth(kMinNamePixels) + 10), 80.0f, 150.0f);
    bestWidth = std::clamp(rowWidth * 0.34f, 150.0f, 260.0f);
    const float iconWidth = rowHeight - 2 * pad;
    chartWidth = rowWidth - pad - iconWidth - pad - nameWidth - pad - bestWidth - pad;
    // On a narrow (upright) screen the pictures alone name the minigames, and the times close up.
    constexpr float kMinChartWidth = 14 * 8;
    if (chartWidth < kMinChartWidth) {
        nameWidth = 0;
        bestWidth = std::min(bestWidth, rowWidth * 0.36f);
        chartWidth = rowWidth - pad - iconWidth - pad - pad - bestWidth - pad;
    }
    rectList = {4 * s, listTop * s, rowWidth * s, listHeight * s};

    const float chartLeft = 4 + pad + iconWidth + pad + (nameWidth > 0 ? nameWidth + pad : 0);
    // The chart's heading reaches over the names too, which need none: a long one ("Rounds won,
    // last 14 days") keeps a readable size on one line.
    const float namesLeft = 4 + pad + iconWidth + pad;
    rectHeaderChart = {namesLeft * s, 46 * s, (chartLeft + chartWidth - namesLeft) * s, 20 * s};
    rectHeaderBest = {(chartLeft + chartWidth + pad) * s, 46 * s, bestWidth * s, 20 * s};

    const Rect dialog = Popup::RectBg();
    const float button = 64 * s;
    const float cx = static_cast<float>(Screen::Width() / 2);
    rectConfirmNo = {cx - button - 24 * s, dialog.y + dialog.height - 84 * s, button, button};
    rectConfirmYes = {cx + 24 * s, dialog.y + dialog.height - 84 * s, button, button};
}

Rect GUIParentsPage::ChartRect(int nGame) const {
    const float s = GUIScale::Scale();
    const float iconWidth = rowHeight - 2 * pad;
    const float top = rectList.y + static_cast<float>(nGame) * (rowHeight + rowGap) * s;
    const float left = pad + iconWidth + pad + (nameWidth > 0 ? nameWidth + pad : 0);
    return {rectList.x + left * s, top + pad * s, chartWidth * s, (rowHeight - 2 * pad) * s};
}

bool GUIParentsPage::ShowsCounts() const {
    // On a small screen a count would be too small to read: the bars then take the whole height.
    return (rowHeight - 2 * pad) * kCountShare * GUIScale::Scale() >= kMinCountPixels;
}

Rect GUIParentsPage::BarSlot(int nGame, int daysAgo) const {
    const Rect chart = ChartRect(nGame);
    const float slot = chart.width / CHART_DAYS;
    const int k = CHART_DAYS - 1 - daysAgo;
    const float barWidth = slot * 0.68f;
    const float barsTop = chart.y + (ShowsCounts() ? chart.height * kCountShare : 0);
    return {chart.x + slot * static_cast<float>(k) + (slot - barWidth) * 0.5f, barsTop, barWidth, chart.y + chart.height - barsTop};
}

void GUIParentsPage::Update() {
    if (!(Input::GetKeyDown(Key::Escape) || Input::GetKeyDown(Key::Back))) return;
    // Escape first closes the question, then the page.
    if (confirmingReset) confirmingReset = false;
    else Close();
}

void GUIParentsPage::Close() {
    if (!loadingLevelProgress) loadingLevelProgress = SceneManager::LoadSceneAsync("StartScreen");
}

void GUIParentsPage::OnGUI() {
    if (!ScreenGUI::Begin(loadingLevelProgress)) return;
    GUIUtils::DrawHeaderWhite(rectTitle, LanguageUtils::Get("STR_PARENTS_TITLE"));
    MenuText::Draw(rectHeaderChart, LanguageUtils::Get("STR_PARENTS_CHART"), CustomStyle::HEADER_WHITE, 0.9f);
    MenuText::Draw(rectHeaderBest, LanguageUtils::Get("STR_PARENTS_BEST_TIMES"), CustomStyle::HEADER_WHITE, 0.9f);
    const float s = GUIScale::Scale();
    for (int i = 0; i < static_cast<int>(rows.size()); ++i)
        DrawRow(i, {rectList.x, rectList.y + static_cast<float>(i) * (rowHeight + rowGap) * s, rectList.width, rowHeight * s});

    if (confirmingReset) {
        DrawConfirmation();
        return;
    }
    if (GUIUtils::DrawButton(rectClose, nullptr, CustomStyle::BTN_CLOSE)) {
        PlayClick();
        Close();
        return;
    }
    KioskMode::DrawSwitch(rectKioskSwitch, Audio());
    KioskMode::DrawLeaveButton(rectKioskLeave, Audio());
    if (GUIUtils::DrawButton(rectReset, nullptr, CustomStyle::BTN_4_1)) {
        PlayClick();
        confirmingReset = true;
    }
    // A small icon near the edge leaves the words room for a readable size.
    const float icon = rectReset.height * 0.5f;
    GUI::DrawTexture({rectReset.x + rectReset.height * 0.18f, rectReset.y + rectReset.height * 0.18f, icon, icon}, texResetIcon);
    const float textLeft = rectReset.x + rectReset.height * 0.18f + icon + rectReset.height * 0.04f;
    MenuText::DrawBetweenWords({textLeft, rectReset.y, rectReset.x + rectReset.width * 0.94f - textLeft, rectReset.height * 0.86f},
                               LanguageUtils::Get("STR_PARENTS_RESET"), CustomStyle::LABEL_CENTERED,
                               static_cast<int>(14 * GUIScale::Scale()));
}

void GUIParentsPage::DrawRow(int nGame, const Rect& r) {
    const float s = GUIScale::Scale();
    const GameButton& game = games[static_cast<size_t>(nGame)];
    const Row& row = rows[static_cast<size_t>(nGame)];
    const float p = pad * s;
    GUI::DrawTexture(r, texRowBg, NineSlice{24, 24, 24, 24});

    // The minigame's picture and its name.
    const float iconHeight = r.height - 2 * p;
    const float aspect = game.icon && game.icon->height > 0 ? static_cast<float>(game.icon->width) / static_cast<float>(game.icon->height) : 1;
    const float iconW = std::min(iconHeight * aspect, iconHeight * 1.25f);
    const float iconBox = r.height - 2 * p;
    GUI::DrawTexture({r.x + p + (iconBox - iconW) * 0.5f, r.y + p + (iconHeight - iconW / aspect) * 0.5f, iconW, iconW / aspect}, game.icon);
    if (nameWidth > 0) {
        const Rect name{r.x + p + iconBox + p, r.y, nameWidth * s, r.height};
        MenuText::DrawBetweenWords(name, LanguageUtils::Get(game.title), CustomStyle::LABEL, nameFontSize);
    }

    // The chart: one bar a day, today at the right; a small dot for a day without a win.
    const Rect chart = ChartRect(nGame);
    const bool showCounts = ShowsCounts();
    for (int daysAgo = 0; daysAgo < CHART_DAYS; ++daysAgo) {
        const Rect slot = BarSlot(nGame, daysAgo);
        const int won = row.won[static_cast<size_t>(CHART_DAYS - 1 - daysAgo)];
        if (won <= 0) {
            const float dot = std::min(slot.width * 0.5f, 4 * s);
            GUI::DrawTexture({slot.x + (slot.width - dot) * 0.5f, slot.y + slot.height - dot, dot, dot}, texNoBar);
            continue;
        }
        const float barHeight = slot.height * static_cast<float>(won) / static_cast<float>(chartTop);
        // A rounded cap on a plain body, on whole pixels so that no seam shows between them: the
        // cap keeps its shape on a tall bar, and a low bar is a plain block of colour.
        const float bottom = std::round(slot.y + slot.height);
        const float top = std::round(slot.y + slot.height - barHeight);
        const float left = std::round(slot.x), barWidth = std::round(slot.x + slot.width) - left;
        const float cap = std::round(std::min(barWidth * 0.5f, (bottom - top) * 0.5f));
        if (cap >= 3) GUI::DrawTexture({left, top, barWidth, cap}, texBarCap);
        const float bodyTop = cap >= 3 ? top + cap : top;
        GUI::DrawTexture({left, bodyTop, barWidth, bottom - bodyTop}, texBar);
        if (!showCounts) continue;
        // No taller than the bar is wide, so that neighbouring counts never touch.
        const float labelHeight = std::min(chart.height * kCountShare, slot.width * 1.1f);
        // Wider than the bar, so that two digits keep the size of one.
        const Rect label{slot.x - slot.width * 0.8f, slot.y + slot.height - barHeight - labelHeight, slot.width * 2.6f, labelHeight};
        MenuText::Draw(label, row.wonText[static_cast<size_t>(CHART_DAYS - 1 - daysAgo)], CustomStyle::LABEL_CENTERED, 0.95f);
    }

    // The best time at each difficulty, under its sprouts.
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
                       CustomStyle::LABEL_CENTERED, 0.75f);
    }
}

void GUIParentsPage::DrawConfirmation() {
    Assets* assets = Assets::Instance();
    GUI::DrawTexture(Popup::RectFullScreen(), assets ? assets->texShadeEven50 : nullptr);
    Popup::DrawDialogBg();
    const Rect message = Popup::RectMessage();
    GUIUtils::DrawLabelCentered({message.x, message.y, message.width, rectConfirmNo.y - message.y}, LanguageUtils::Get("STR_PARENTS_RESET_CONFIRM"));
    if (GUIUtils::DrawButton(rectConfirmNo, nullptr, CustomStyle::BTN_CLOSE)) {
        PlayClick();
        confirmingReset = false;
        return;
    }
    if (GUIUtils::DrawButton(rectConfirmYes, nullptr, CustomStyle::BTN_OK)) {
        PlayClick();
        Progress::ResetAll();
        ReadProgress();
        confirmingReset = false;
    }
}
