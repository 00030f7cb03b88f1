// The tap dispatcher of every minigame scene: it turns a tap of the touch tracker into the
// scene object under it, cast from the scene's camera, and hands that object to the minigame.
// Taps whose press went to a GUI control, taps on nothing and taps while the game is not interactable are
// dropped.
#pragma once

#include "engine/physics/physics.h"
#include "framework/checked_behaviour.h"
#include "input/multicast_event.h"

namespace bs {
class Camera;
}
class Game;
class TouchScreen;

class GamePointer : public CheckedBehaviour {
    BS_COMPONENT(GamePointer, CheckedBehaviour)
public:
    void OnEnable() override;
    void OnDisable() override;

    // Screen pixels, origin bottom left (the touch tracker's convention).
    void OnTap(bs::Vec3 screenPosition);
    // The nearest collider under the point, with no length limit.
    bool IsOverObject(bs::Vec3 screenPosition, bs::RaycastHit& hitInfo) const;

private:
    bs::Ref<TouchScreen> touchScreen;
    bs::Ref<Game> game;
    bs::Ref<bs::Camera> camera;
    EventToken tapToken;
};
