#include "minigames/game_pointer.h"

#include <algorithm>

#include "engine/core/scene.h"
#include "engine/imgui/focus.h"
#include "engine/imgui/gui.h"
#include "engine/platform/platform.h"
#include "engine/render/camera.h"
#include "engine/render/kit_sprite.h"
#include "framework/screen_gui.h"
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
    // Set by the GUI pass of the frames the press was held (Game::OnGUI), so it is still set in
    // the frame update of the release, where the tap is raised.
    if (Game::wasClickOnGUI()) return;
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

// ---- Keyboard and switch ----------------------------------------------------------------

void GamePointer::OnGUI() {
    Game* g = game.get();
    // Pieces are offered only while a tap on them would count, and never behind a dialog.
    if (!g || !g->IsInteractable() || ScreenGUI::IsBlocked(nullptr)) {
        pieces.clear();
        members.clear();
        if (GUI::CurrentEvent().type == GuiEventType::Repaint) LiftHoveredPiece();
        return;
    }
    // The list is made in the repaint and kept for the next frame's key events, so that a key
    // presses the piece that was shown in focus.
    if (GUI::CurrentEvent().type == GuiEventType::Repaint) {
        CollectPieces();
        LiftHoveredPiece();
    }
    for (const Piece& p : pieces) {
        if (!GUI::FocusTarget(p.rect)) continue;
        const float h = static_cast<float>(Screen::Height());
        OnTap({p.rect.x + p.rect.width * 0.5f, h - (p.rect.y + p.rect.height * 0.5f), 0});
        break;
    }
}

void GamePointer::CollectPieces() {
    pieces.clear();
    members.clear();
    const float screenArea = static_cast<float>(Screen::Width()) * static_cast<float>(Screen::Height());
    const float h = static_cast<float>(Screen::Height());
    for (auto& o : SceneManager::ActiveScene().Objects()) {
        if (!o->IsLive() || !o->ActiveInHierarchy() || !o->GetComponent<KitSprite>()) continue;
        const BoxCollider* box = o->GetComponent<BoxCollider>();
        Rect r;
        if (!box || !box->Enabled() || !ScreenRectOf(*box, r)) continue;
        // A surface as large as the play area (what a drag slides over) is no piece.
        if (r.width * r.height > screenArea * 0.25f) continue;
        // The piece is what a tap in the middle reaches: a picture on a tile and the tile
        // are one place, the size of both.
        RaycastHit hit;
        if (!IsOverObject({r.x + r.width * 0.5f, h - (r.y + r.height * 0.5f), 0}, hit) || !hit.object) continue;
        auto same = std::find_if(pieces.begin(), pieces.end(), [&](const Piece& p) { return p.object == hit.object; });
        members.emplace_back(static_cast<size_t>(same - pieces.begin()), o.get());
        if (same == pieces.end()) {
            pieces.push_back({hit.object, r});
            continue;
        }
        const float x0 = std::min(same->rect.x, r.x), y0 = std::min(same->rect.y, r.y);
        const float x1 = std::max(same->rect.xMax(), r.xMax()), y1 = std::max(same->rect.yMax(), r.yMax());
        same->rect = {x0, y0, x1 - x0, y1 - y0};
    }
}

bool GamePointer::ScreenRectOf(const BoxCollider& box, Rect& out) const {
    const Camera* cam = camera.get();
    if (!cam) return false;
    const Mat4 toWorld = box.GetSceneObject()->LocalToWorld();
    const Vec3 half = box.EffectiveSize() * 0.5f;
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (float sx : {-1.0f, 1.0f})
        for (float sy : {-1.0f, 1.0f}) {
            const Vec3 p = cam->WorldToScreenPoint(toWorld.MultiplyPoint(box.center + Vec3{half.x * sx, half.y * sy, 0}));
            x0 = std::min(x0, p.x);
            x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y);
            y1 = std::max(y1, p.y);
        }
    if (!(x1 > x0) || !(y1 > y0)) return false;
    const float h = static_cast<float>(Screen::Height());
    out = {x0, h - y1, x1 - x0, y1 - y0};
    return true;
}

void GamePointer::LiftHoveredPiece() {
    for (const Ref<KitSprite>& s : lifted)
        if (KitSprite* sprite = s.get()) sprite->drawLift = 0;
    lifted.clear();
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (!GUI::IsHovered(pieces[i].rect)) continue;
        const float pixels = pieces[i].rect.height * 0.04f;
        Lift(pieces[i].object, pixels);
        for (const auto& [piece, object] : members)
            if (piece == i && object != pieces[i].object) Lift(object, pixels);
        return;
    }
}

void GamePointer::Lift(SceneObject* object, float pixels) {
    if (KitSprite* sprite = object->GetComponent<KitSprite>()) {
        sprite->drawLift = pixels;
        lifted.emplace_back(sprite);
    }
    for (SceneObject* child : object->Children()) Lift(child, pixels);
}
