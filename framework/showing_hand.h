// The showing hand: a big cartoon hand (the one on the Schulte card) that shows a child a move
// instead of telling it. It glides in, presses with a small squash and fades; for a drag it
// presses on the piece, carries a faint copy of it to where it goes and lets go. Its finger
// rests on the corner of what it points at, so the hand never covers it. Drawn in the GUI pass
// over the scene, computed afresh every frame from where the pieces stand (a resize moves it
// with them).
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/scene_object.h"

namespace bs {
class Camera;
struct Texture;
}  // namespace bs

// A move the hand can show.
struct ShownMove {
    enum class Kind { None, Tap, Drag, Button };
    Kind kind = Kind::None;
    bs::Ref<bs::SceneObject> piece;   // Tap, Drag: what the finger goes to
    bs::Ref<bs::SceneObject> target;  // Drag: where the piece goes
    bs::Rect button;                  // Button: a control, in screen pixels (GUI, origin top left)

    static ShownMove Tap(bs::SceneObject* piece);
    static ShownMove Drag(bs::SceneObject* piece, bs::SceneObject* target);
    static ShownMove Press(const bs::Rect& button);
    // A move on the pieces themselves (not a control like the tick).
    bool IsOnPieces() const { return kind == Kind::Tap || kind == Kind::Drag; }
};

class ShowingHand {
public:
    // The ways the finger can point: to the upper left, upper right, lower right, lower left.
    static constexpr int FACING_COUNT = 4;
    // Seconds of each part of a showing.
    static constexpr float GLIDE = 0.6f, PRESS = 0.14f, HOLD = 0.2f, CARRY = 1.0f, RELEASE = 0.14f, LINGER = 0.4f,
                           FADE = 0.45f, STEP_ASIDE = 0.2f;

    void Play(const ShownMove& move);
    // Fades out at once (a touch of the child's); nothing when not playing.
    void StepAside();
    // Gone at once, with the piece's copy.
    void Stop();
    bool IsPlaying() const { return move_.kind != ShownMove::Kind::None; }
    const ShownMove& Move() const { return move_; }

    // Advances the showing and moves the carried copy of a dragged piece.
    void Update(float deltaTime, const bs::Camera* camera);
    // `hands` and `shadows` hold a picture for each facing, in the order of FACING_COUNT.
    void Draw(const bs::Camera* camera, const std::vector<bs::Texture*>& hands, const std::vector<bs::Texture*>& shadows) const;

    struct Pose {
        bs::Vec2 tip;      // the finger's tip, screen pixels (GUI)
        bs::Rect hand;     // the hand's picture
        bs::Vec2 shadow;   // the shadow's offset from the hand
        float alpha = 0;
        float pressed = 0;  // 0 lifted .. 1 pressed down
        int facing = 0;     // which way the finger points (see FACING_COUNT)
    };
    // Where the hand is now; false when it is not showing anything.
    bool CurrentPose(const bs::Camera* camera, Pose& pose) const;

    // The screen rectangle (GUI) of a piece with its children, as the camera shows it.
    static bs::Rect ScreenRectOf(const bs::SceneObject* piece, const bs::Camera* camera);

private:
    // The first facing that keeps the hand on the screen at both ends of the move.
    static int FacingFor(const bs::Rect& from, const bs::Rect& to, float width, float height);
    float Length() const;
    // 0..1 of the carry; the hand's press (0..1); the hand's opacity.
    float CarryAt(float t) const;
    float PressAt(float t) const;
    float AlphaAt(float t) const;
    bool RectsOf(const bs::Camera* camera, bs::Rect& from, bs::Rect& to) const;
    void DropCopy();
    void MakeCopy();

    ShownMove move_;
    float elapsed_ = 0;
    float asideAt_ = -1;  // the time of StepAside, or -1
    bs::Ref<bs::SceneObject> copy_;
};
