/*
 * Lists the scenes once on waking and draws a button for each, whose index picks both the caption
 * and the scene to load.
 */
#include "menus/gui_testing_menu.h"

#include "engine/core/scene.h"
#include "gui/gui_utils.h"
#include "menus/menu_text.h"

using namespace bs;

BS_REGISTER_COMPONENT(GUITestingMenu);
void GUITestingMenu::DescribeFields(TypeBuilder<GUITestingMenu>&) {}

void GUITestingMenu::OnAwake() {
    scenes_ = SceneManager::ListScenes();
    // The list comes first, so that GetNumButtons is already right here.
    PagedFlowMenu::OnAwake();
}

void GUITestingMenu::DrawButton(int nButton, const Rect& rectButton) {
    // The button has no text of its own; the caption is drawn over it before a click acts.
    const bool clicked = GUIUtils::DrawButton(rectButton, nullptr, CustomStyle::BTN_4_1);
    // Scene names are single long words: shrunk onto one line, never broken.
    const bs::Rect face{rectButton.x + rectButton.width * 0.05f, rectButton.y, rectButton.width * 0.9f, rectButton.height * 0.9f};
    MenuText::Draw(face, scenes_[static_cast<size_t>(nButton)], CustomStyle::LABEL_CENTERED);
    if (clicked && !IsSwipeGesture()) {
        PlayClick();
        StartLoading(scenes_[static_cast<size_t>(nButton)]);
    }
}
