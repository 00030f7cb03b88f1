#include "minigames/game_pointer.h"

#include "engine/imgui/gui.h"
#include "engine/render/camera.h"
#include "framework/game.h"
#include "input/touch_screen.h"

using namespace bs;

BS_REGISTER_COMPONENT(GamePointer);
void GamePointer::DescribeFields(TypeBuilder<GamePointer>& t) {
    t.Field("touchScreen", &GamePointer::touchScreen).Private().NonSerialized();
    t.Field("game", &GamePointer::game).Private().NonSerialized();
    t.Field("camera", &GamePointer::camera).Private().NonSerialized();
    t.Requires<TouchScreen, Game, Camera>();
}

void GamePointer::OnEnable() {
    // The creation step links the required components before the first enable; a later
    // enable finds them already there.
    if (TouchScreen* ts = touchScreen.get(); ts && tapToken.id == 0)
        tapToken = ts->OnTapEvent.Add([this](Vec3 position) { OnTap(position); });
}

void GamePointer::OnDisable() {
    if (TouchScreen* ts = touchScreen.get()) ts->OnTapEvent.Remove(tapToken);
    tapToken = {};
}

void GamePointer::OnTap(Vec3 screenPosition) {
    // The tap is raised in the frame update of its release, before this frame's GUI pass; a
    // press that went to a control still holds it then, so the GUI already knows.
    if (Game::wasClickOnGUI || GUI::IsAnyControlHot()) return;
    RaycastHit hit;
    if (!IsOverObject(screenPosition, hit)) return;
    Game* g = game.get();
    if (!g || !g->IsInteractable()) return;
    g->OnObjectTapped(hit.object);
}

bool GamePointer::IsOverObject(Vec3 screenPosition, RaycastHit& hitInfo) const {
    const Camera* cam = camera.get();
    if (!cam) return false;
    return Physics::Raycast(cam->ScreenPointToRay(screenPosition), hitInfo);
}
