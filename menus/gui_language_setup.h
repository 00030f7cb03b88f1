// The language choice: a paged grid of every language the game ships, each button captioned with
// the language's own name for itself, in marketing order. Picking one switches the language and
// returns to the start screen; there is no close button (Escape still goes back).
#pragma once

#include <string>
#include <vector>

#include "menus/paged_flow_menu.h"

class GUILanguageSetup : public PagedFlowMenu {
    BS_COMPONENT(GUILanguageSetup, PagedFlowMenu)
public:
    std::vector<std::string> selectableLanguages;

    // Ascending marketing rank; languages without a row of the table come last.
    static void SortByRank(std::vector<std::string>& codes);

protected:
    void OnAwake() override;
    int GetNumButtons() override { return static_cast<int>(selectableLanguages.size()); }
    void DrawButton(int nButton, const bs::Rect& rectButton) override;
    bool ShouldDrawCloseButton() override { return false; }
    // Two columns of big buttons down an upright screen.
    void ChooseGrid(float unscaledWidth, float unscaledHeight) override;
    // The page that holds the language in use: a child sees the choice made, and where it is.
    int FirstPage(int storedPage) override;

private:
    const std::string& CaptionOf(int nButton) const;
    // The names as drawn (a line break where one takes two lines) and their sizes, for buttons
    // of this box: measured again only when the box or the style changes.
    void FitCaptions(const bs::Rect& box);
    std::vector<std::string> captionAsDrawn_;
    std::vector<int> captionSize_;
    int captionStyleSize_ = -1;
    bs::Vec2 captionBox_{-1, -1};
};
