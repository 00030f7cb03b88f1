// The tap dispatcher of every minigame scene: it turns a tap of the touch tracker into the
// scene object under it, cast from the scene's camera, and hands that object to the minigame.
// Taps whose press went to a GUI control, taps on nothing and taps while the game is not interactable are
// dropped. For the keyboard and the switch it offers every piece that a tap can reach (what a
// tap at the middle of a collider hits) to the GUI's focus; a press there is a tap there.
#pragma once

#include <vector>

#include "engine/physics/physics.h"
#include "framework/checked_behaviour.h"
#include "input/multicast_event.h"

namespace bs {
class Camera;
class KitSprite;
}
class Game;
class TouchScreen;

class GamePointer : public CheckedBehaviour {
    BS_COMPONENT(GamePointer, CheckedBehaviour)
public:
    void OnEnable() override;
    void OnDisable() override;
    void OnGUI() override;

    // Screen pixels, origin bottom left (the touch tracker's convention).
    void OnTap(bs::Vec3 screenPosition);
    // The nearest collider under the point, with no length limit.
    bool IsOverObject(bs::Vec3 screenPosition, bs::RaycastHit& hitInfo) const;

    struct Piece {
        bs::SceneObject* object = nullptr;
        bs::Rect rect;  // GUI pixels, origin top left
    };
    // The pieces offered to the focus in the last repaint, in the order offered.
    const std::vector<Piece>& FocusPieces() const { return pieces; }

private:
    void CollectPieces();
    bool ScreenRectOf(const bs::BoxCollider& box, bs::Rect& out) const;
    // The piece under the mouse is drawn a little higher (its pictures only, never its place).
    void LiftHoveredPiece();
    void Lift(bs::SceneObject* object, float pixels);

    std::vector<Piece> pieces;
    // Every object whose collider went into a piece, with the piece's index.
    std::vector<std::pair<size_t, bs::SceneObject*>> members;
    std::vector<bs::Ref<bs::KitSprite>> lifted;
    bs::Ref<TouchScreen> touchScreen;
    bs::Ref<Game> game;
    bs::Ref<bs::Camera> camera;
    EventToken tapToken;
};
