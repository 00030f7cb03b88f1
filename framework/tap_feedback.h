// The answer a child sees at once: a little pop on a right tap, a gentle shake on a wrong one
// (never a cross over the child's choice). Short, eased, and put back exactly as it was.
#pragma once

#include "engine/core/component.h"

class TapFeedback : public bs::Component {
    BS_COMPONENT(TapFeedback, bs::Component)
public:
    // Scales the object up by a sixth and back within 0.2 s.
    static void Pop(bs::SceneObject* object);
    // Moves the object side to side, dying away within 0.4 s, by up to a sixth of its drawn
    // width: big enough to be seen without sound. The swing is an offset on top of wherever
    // the object is: a piece picked up while it shakes goes with the finger.
    static void Shake(bs::SceneObject* object);
    // Ends an answer at once, the object put back at rest.
    static void Stop(bs::SceneObject* object);

    static constexpr float POP_SECONDS = 0.2f;
    static constexpr float SHAKE_SECONDS = 0.4f;

    void Update() override;
    void OnDisable() override { Finish(); }

    bool IsPlaying() const { return kind_ != Kind::None; }
    bool IsShaking() const { return kind_ == Kind::Shake; }

private:
    enum class Kind { None, Pop, Shake };
    static TapFeedback* On(bs::SceneObject* object);
    void Begin(Kind kind);
    void Finish();

    Kind kind_ = Kind::None;
    float elapsed_ = 0;
    bs::Vec3 baseScale_;
    // The shake's resting place, the offset it adds, what it last wrote (a different local
    // position means someone moved the object meanwhile), and its widest swing.
    bs::Vec3 restPosition_, shakeOffset_, lastWritten_;
    float shakeAmplitude_ = 0;
};
