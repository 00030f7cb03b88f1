#include "menus/gui_testing_menu.h"

#include "engine/core/scene.h"
#include "gui/gui_utils.h"

using namespace bs;

BS_REGISTER_COMPONENT(GUITestingMenu);
void GUITestingMenu::DescribeFields(TypeBuilder<GUITestingMenu>&) {}

void GUITestingMenu::OnAwake() {
    scenes_ = SceneManager::ListScenes();
    PagedFlowMenu::OnAwake();
}

void GUITestingMenu::DrawButton(int nButton, const Rect& rectButton) {
    if (GUIUtils::DrawButton(rectButton, scenes_[static_cast<size_t>(nButton)], CustomStyle::BTN_4_1) && !IsSwipeGesture()) {
        PlayClick();
        StartLoading(scenes_[static_cast<size_t>(nButton)]);
    }
}
