/*
 * Animates an object's local scale or position for a moment, then puts it back. The static calls
 * find or add the component, Begin records the resting state, Update writes a new value each
 * frame, and Finish restores when time is up, on Stop, on disabling or before a new answer.
 */
#include "framework/tap_feedback.h"

#include <cmath>

#include "engine/core/wake.h"
#include "engine/core/time.h"
#include "util/engine_utils.h"

using namespace bs;

BS_REGISTER_COMPONENT(TapFeedback);
void TapFeedback::DescribeFields(TypeBuilder<TapFeedback>&) {}

TapFeedback* TapFeedback::On(SceneObject* object) {
    if (!object || object->IsBeingDestroyed()) return nullptr;
    // Reusing the one component lets Begin undo a running answer before it records the resting
    // state.
    if (auto* existing = object->GetComponent<TapFeedback>()) return existing;
    return object->AddComponent<TapFeedback>();
}

void TapFeedback::Pop(SceneObject* object) {
    if (TapFeedback* f = On(object)) f->Begin(Kind::Pop);
}

void TapFeedback::Shake(SceneObject* object) {
    if (TapFeedback* f = On(object)) f->Begin(Kind::Shake);
}

void TapFeedback::Stop(SceneObject* object) {
    if (!object || object->IsBeingDestroyed()) return;
    // Looked up without On, so stopping never adds a component.
    if (auto* existing = object->GetComponent<TapFeedback>()) existing->Finish();
}

void TapFeedback::Begin(Kind kind) {
    // A new answer starts from the object's resting state, not from the middle of the last one.
    Finish();
    kind_ = kind;
    elapsed_ = 0;
    SceneObject* o = GetSceneObject();
    baseScale_ = o->localScale;
    restPosition_ = lastWritten_ = o->localPosition;
    shakeOffset_ = {};
    // A sixth of the drawn width; an object that draws nothing swings by a tenth of its scale.
    const float width = 2 * EngineUtils::GetBoundsOfObjectWithItsChildren(o).extents.x;
    // localPosition counts in the parent's units, so the drawn width is divided by the parent's
    // scale: width 3 under scale 2 gives 0.25.
    const float parentScale = o->Parent() ? std::fabs(o->Parent()->LossyScale().x) : 1.0f;
    shakeAmplitude_ = width > 0 && parentScale > 0 ? width / 6 / parentScale : 0.1f * std::fabs(o->LossyScale().x);
}

void TapFeedback::Finish() {
    if (kind_ == Kind::Pop) GetSceneObject()->localScale = baseScale_;
    if (kind_ == Kind::Shake) {
        SceneObject* o = GetSceneObject();
        // If nobody moved the object, the stored place returns without rounding error; otherwise
        // only the swing is taken off and the move stays.
        o->localPosition = o->localPosition == lastWritten_ ? restPosition_ : o->localPosition - shakeOffset_;
    }
    shakeOffset_ = {};
    kind_ = Kind::None;
}

void TapFeedback::Update() {
    if (kind_ == Kind::None) return;
    Wake::Animating();
    elapsed_ += Time::deltaTime();
    SceneObject* o = GetSceneObject();
    constexpr float kPi = 3.14159265f;
    if (kind_ == Kind::Pop) {
        if (elapsed_ >= POP_SECONDS) return Finish();
        // Halfway, at 0.1 s, the sine is 1 and the scale 1.18 times the base.
        const float k = 1 + 0.18f * std::sin(kPi * elapsed_ / POP_SECONDS);  // up and back, eased at both ends
        o->localScale = baseScale_ * k;
    } else {
        if (elapsed_ >= SHAKE_SECONDS) return Finish();
        const float t = elapsed_ / SHAKE_SECONDS;
        // Three swings that die away.
        if (!(o->localPosition == lastWritten_)) restPosition_ = o->localPosition - shakeOffset_;
        // At t = 1/12 the sine is 1 and the offset 11/12 of the amplitude.
        shakeOffset_ = {shakeAmplitude_ * (1 - t) * std::sin(t * 6 * kPi), 0, 0};
        o->localPosition = restPosition_ + shakeOffset_;
        lastWritten_ = o->localPosition;
    }
}
