// The "Testing" scene of non-release builds: one button per scene of the content folder, to jump
// anywhere at once.
#pragma once

#include <string>
#include <vector>

#include "menus/paged_flow_menu.h"

class GUITestingMenu : public PagedFlowMenu {
    BS_COMPONENT(GUITestingMenu, PagedFlowMenu)
protected:
    void OnAwake() override;
    int GetNumButtons() override { return static_cast<int>(scenes_.size()); }
    void DrawButton(int nButton, const bs::Rect& rectButton) override;

private:
    std::vector<std::string> scenes_;
};
