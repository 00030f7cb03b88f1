// The window size choice on desktop: a paged grid of window sizes of the reference screen's 3:2
// shape that fit the display, and a last button for full screen at the display's largest
// resolution. Picking one sets the window and returns to the start screen, which re-measures the
// GUI for the new size. No close button (Escape still goes back).
#pragma once

#include <string>
#include <vector>

#include "menus/paged_flow_menu.h"

struct SelectableResolution {
    BS_RECORD(SelectableResolution)
    int width = 0;
    int height = 0;
    std::string explanation;  // shown after the size; may be empty
    bool hasExplanation = false;
};

class GUIResolutionSetup : public PagedFlowMenu {
    BS_COMPONENT(GUIResolutionSetup, PagedFlowMenu)
public:
    GUIResolutionSetup();

    std::vector<SelectableResolution> possibleResolutions;
    std::vector<SelectableResolution> selectableResolutions;

    static std::vector<SelectableResolution> BuiltInTable(bool forScreenshots);
    static std::string Caption(const SelectableResolution& r);

    // The choice, kept for the window of the next launch (the screen itself still shows once
    // per run).
    static constexpr const char* PREFS_WINDOW_WIDTH = "window_width";
    static constexpr const char* PREFS_WINDOW_HEIGHT = "window_height";
    static constexpr const char* PREFS_WINDOW_FULLSCREEN = "window_fullscreen";
    static void RememberWindow(int width, int height, bool fullScreen);

protected:
    void OnAwake() override;
    int GetNumButtons() override { return static_cast<int>(selectableResolutions.size()) + 1; }
    void DrawButton(int nButton, const bs::Rect& rectButton) override;
    bool ShouldDrawCloseButton() override { return false; }
    // One column of big buttons down an upright window.
    void ChooseGrid(float unscaledWidth, float unscaledHeight) override;

private:
    // A size button's caption, grown with the layout on an upright window.
    bool DrawCaptionedButton(const bs::Rect& rectButton, std::string_view caption);
    void DrawSelectResolutionButton(int resolutionIndex, const bs::Rect& rectButton);
    void DrawSelectNativeFullscreenButton(const bs::Rect& rectButton);

    std::vector<std::string> captions_;  // made once: the GUI pass allocates nothing
};
