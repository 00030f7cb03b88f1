#include "framework/tap_feedback.h"

#include <cmath>

#include "engine/core/wake.h"
#include "engine/core/time.h"

using namespace bs;

BS_REGISTER_COMPONENT(TapFeedback);
void TapFeedback::DescribeFields(TypeBuilder<TapFeedback>&) {}

TapFeedback* TapFeedback::On(SceneObject* object) {
    if (!object || object->IsBeingDestroyed()) return nullptr;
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
    if (auto* existing = object->GetComponent<TapFeedback>()) existing->Finish();
}

void TapFeedback::Begin(Kind kind) {
    // A new answer starts from the object's resting state, not from the middle of the last one.
    Finish();
    kind_ = kind;
    elapsed_ = 0;
    baseScale_ = GetSceneObject()->localScale;
    shakeOffset_ = {};
}

void TapFeedback::Finish() {
    if (kind_ == Kind::Pop) GetSceneObject()->localScale = baseScale_;
    if (kind_ == Kind::Shake) GetSceneObject()->localPosition = GetSceneObject()->localPosition - shakeOffset_;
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
        const float k = 1 + 0.18f * std::sin(kPi * elapsed_ / POP_SECONDS);  // up and back, eased at both ends
        o->localScale = baseScale_ * k;
    } else {
        if (elapsed_ >= SHAKE_SECONDS) return Finish();
        const float t = elapsed_ / SHAKE_SECONDS;
        // Three swings that die away; the amplitude is a tenth of the object's own size.
        const float amplitude = 0.1f * std::fabs(o->LossyScale().x) * (1 - t);
        const Vec3 offset{amplitude * std::sin(t * 6 * kPi), 0, 0};
        o->localPosition = o->localPosition - shakeOffset_ + offset;
        shakeOffset_ = offset;
    }
}
