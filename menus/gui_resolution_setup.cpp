/*
 * Offers the window sizes that fit the display, plus full screen, and applies and stores the one
 * picked. The constructor fills the table of candidates, and OnAwake filters it against the
 * display and builds one caption for each size kept. The drawing methods then use the same index
 * for sizes and captions, and the index just past the last size stands for full screen. Both kinds
 * of button end alike: change the window, remember the choice, load the start screen.
 */
#include "menus/gui_resolution_setup.h"

#include "engine/core/log.h"
#include "engine/platform/platform.h"
#include "engine/platform/preferences.h"
#include "framework/game_version.h"
#include "gui/gui_scale.h"
#include "gui/gui_utils.h"
#include "gui/menu_text.h"
#include "localization/language_utils.h"

using namespace bs;

BS_REGISTER_RECORD(SelectableResolution);
void SelectableResolution::DescribeFields(RecordBuilder<SelectableResolution>& r) {
    r.Field("width", &SelectableResolution::width);
    r.Field("height", &SelectableResolution::height);
    r.Field("explanation", &SelectableResolution::explanation).Markers(CanBeEmpty);
}

// Both lists stay out of the serialized data: the constructor fills the first and OnAwake derives
// the second from it.
BS_REGISTER_COMPONENT(GUIResolutionSetup);
void GUIResolutionSetup::DescribeFields(TypeBuilder<GUIResolutionSetup>& t) {
    t.Field("possibleResolutions", &GUIResolutionSetup::possibleResolutions).Hidden().NonSerialized();
    t.Field("selectableResolutions", &GUIResolutionSetup::selectableResolutions).Hidden().NonSerialized();
}

GUIResolutionSetup::GUIResolutionSetup() : possibleResolutions(BuiltInTable(GameVersion::FOR_SCREENSHOTS)) {}

// In both tables the first entry is the smallest, and OnAwake falls back on it when nothing fits,
// so keep it first when adding sizes.
std::vector<SelectableResolution> GUIResolutionSetup::BuiltInTable(bool forScreenshots) {
    if (!forScreenshots)
        return {{480, 320, "", false},   {600, 400, "", false},   {768, 512, "", false},   {960, 640, "", false},
                {1200, 800, "", false},  {1536, 1024, "", false}, {1920, 1280, "", false}, {2400, 1600, "", false}};
    return {{960, 640, "iPhone 4 (3.5\"), Android phones", true},
            {1024, 768, "iPad 1, 2, mini 1", true},
            {1136, 640, "iPhone 5 (4\")", true},
            {1280, 800, "Mac, Android tablets 7\", 10\"", true},
            {1334, 750, "iPhone 6 (4.7\")", true},
            {2048, 1536, "iPad 3, mini 2", true},
            {2208, 1242, "iPhone 6 Plus (5.5\")", true},
            {1440, 900, "Mac", true},
            {2880, 1800, "Mac", true},
            {2732, 2048, "iPad Pro", true}};
}

// Without an explanation the text still ends in the space after the size, as in "480x320 ".
std::string GUIResolutionSetup::Caption(const SelectableResolution& r) {
    std::string s = std::to_string(r.width) + "x" + std::to_string(r.height) + " ";
    if (r.hasExplanation) s += r.explanation;
    return s;
}

void GUIResolutionSetup::OnAwake() {
    if (possibleResolutions.empty()) Log::Error("possibleResolutions must not be empty!");
    // The desktop's own size is the largest resolution the display offers, not the window's.
    const std::vector<Resolution> display = Platform::Get().DisplayResolutions();
    Resolution desktop;
    // Largest means by pixel count; of two equal counts the later one wins.
    for (const Resolution& r : display)
        if (r.width * r.height >= desktop.width * desktop.height) desktop = r;
    selectableResolutions.clear();
    // Both sides must fit. On a 1366x768 desktop the regular table keeps four sizes, up to
    // 960x640, since 1200x800 is too high; GetNumButtons then gives 5 and index 4 is full screen.
    for (const SelectableResolution& r : possibleResolutions)
        if (desktop.width >= r.width && desktop.height >= r.height) selectableResolutions.push_back(r);
    // A display too small for every entry still gets one window size to pick.
    if (selectableResolutions.empty() && !possibleResolutions.empty()) selectableResolutions.push_back(possibleResolutions.front());
    captions_.clear();
    for (const SelectableResolution& r : selectableResolutions) captions_.push_back(Caption(r));
    // Runs last, so that the base class already finds the final button count.
    PagedFlowMenu::OnAwake();
}

// In full screen the width and height are ignored, which is why that button can pass zeros.
void GUIResolutionSetup::RememberWindow(int width, int height, bool fullScreen) {
    Prefs::SetInt(PREFS_WINDOW_FULLSCREEN, fullScreen ? 1 : 0);
    if (fullScreen) return;  // the windowed size stays for a later switch back
    Prefs::SetInt(PREFS_WINDOW_WIDTH, width);
    Prefs::SetInt(PREFS_WINDOW_HEIGHT, height);
}

void GUIResolutionSetup::ChooseGrid(float unscaledWidth, float unscaledHeight) {
    UseUprightGrid(unscaledWidth, unscaledHeight, 1, 48 * GUIScale::TextGrowth());
}

bool GUIResolutionSetup::DrawCaptionedButton(const Rect& rectButton, std::string_view caption) {
    if (!GUIScale::IsUpright()) return GUIUtils::DrawButton(rectButton, caption, CustomStyle::BTN_4_1);
    // The click is kept until the caption is drawn, so the text also appears in the frame of the
    // press.
    const bool clicked = GUIUtils::DrawButton(rectButton, nullptr, CustomStyle::BTN_4_1);
    MenuText::Draw(rectButton, caption, CustomStyle::LABEL_CENTERED, 0.5f, GUIScale::TextGrowth());
    return clicked;
}

void GUIResolutionSetup::DrawButton(int nButton, const Rect& rectButton) {
    if (nButton == static_cast<int>(selectableResolutions.size())) DrawSelectNativeFullscreenButton(rectButton);
    else DrawSelectResolutionButton(nButton, rectButton);
}

void GUIResolutionSetup::DrawSelectResolutionButton(int resolutionIndex, const Rect& rectButton) {
    const SelectableResolution& r = selectableResolutions[static_cast<size_t>(resolutionIndex)];
    // As on every other menu, a swipe that ends on a button turns the page and presses nothing.
    if (DrawCaptionedButton(rectButton, captions_[static_cast<size_t>(resolutionIndex)]) && !IsSwipeGesture()) {
        PlayClick();
        Platform::Get().SetResolution(r.width, r.height, false);
        RememberWindow(r.width, r.height, false);
        StartLoading("StartScreen");
    }
}

void GUIResolutionSetup::DrawSelectNativeFullscreenButton(const Rect& rectButton) {
    if (DrawCaptionedButton(rectButton, LanguageUtils::Get("STR_FULLSCREEN")) && !IsSwipeGesture()) {
        PlayClick();
        GUIUtils::SetFullscreenAtNativeResolution();
        RememberWindow(0, 0, true);
        StartLoading("StartScreen");
    }
}
