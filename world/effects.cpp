/*
 * Implements timed decorations for scene objects. FadeInOutEffect and RandomObjectSpawner start a
 * coroutine in Start that does the whole job across frames and ends by destroying its own object.
 * Rotate instead works out its angle from game time in Update, on top of the rotation captured in
 * OnEnable. ControlAnimationInAttachedModel gives derived components a lazy lookup of the
 * Animation and a switch between clips.
 */
#include "world/effects.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/wake.h"

using namespace bs;

// ---- FadeInOutEffect --------------------------------------------------------------------

BS_REGISTER_COMPONENT(FadeInOutEffect);
void FadeInOutEffect::DescribeFields(TypeBuilder<FadeInOutEffect>& t) {
    t.Field("fadeInSec", &FadeInOutEffect::fadeInSec).Markers(CanBeZero);
    t.Field("idleSec", &FadeInOutEffect::idleSec).Markers(CanBeZero);
    t.Field("fadeOutSec", &FadeInOutEffect::fadeOutSec).Markers(CanBeZero);
    t.Field("fadedOutAlpha", &FadeInOutEffect::fadedOutAlpha).Markers(CanBeZero);
    t.Field("fadedInAlpha", &FadeInOutEffect::fadedInAlpha);
    t.Field("templateShade", &FadeInOutEffect::templateShade);
    t.Field("shade", &FadeInOutEffect::shade).Markers(CanBeNull).NonSerialized();
}

void FadeInOutEffect::OnAwake() {
    CheckedBehaviour::OnAwake();
    if (fadedOutAlpha >= fadedInAlpha) Log::Error("fadedOutAlpha must be < fadedInAlpha");
}

// Makes the shade and sets it to fadedOutAlpha before the coroutine starts, so it is not shown at
// the template's own alpha first. Without a template no coroutine starts, and so the object is not
// removed either.
void FadeInOutEffect::Start() {
    SceneObject* templ = templateShade.get();
    if (!templ) return;  // reported by the set-up check
    shade = Instantiate(templ, GetSceneObject()->Position() + Vec3{0, 0, 0.01f}, {0, 0, 0});
    shadeSprite_ = shade ? shade->GetComponentInChildren<KitSprite>(true) : nullptr;
    // A missing sprite is only logged. Fade still runs through its phases and removes both objects
    // at the end.
    if (!shadeSprite_)
        Log::Error("templateShade of " + PrintScriptLocation() + " in scene " + SceneManager::ActiveSceneName() +
                   " has no KitSprite to fade");
    SetShadeAlpha(fadedOutAlpha);
    StartRoutine(Fade());
}

// Gives 0 before Start has made the shade and again once Fade has cleared shadeSprite_.
float FadeInOutEffect::ShadeAlpha() const { return shadeSprite_ && shadeSprite_->IsLive() ? shadeSprite_->color.a : 0; }

void FadeInOutEffect::SetShadeAlpha(float alpha) {
    if (shadeSprite_ && shadeSprite_->IsLive()) shadeSprite_->color.a = alpha;
}

namespace {
// Share of a phase that has passed; a phase of no length is over at once.
float Progress(float start, float seconds) {
    // Returning here also keeps the division below from dividing by zero. With start = 10 and
    // seconds = 2, a time of 10.5 gives 0.25, and times after 12 are clamped to 1.
    if (seconds <= 0) return 1;
    return std::clamp((Time::time() - start) / seconds, 0.0f, 1.0f);
}
}  // namespace

Routine FadeInOutEffect::Fade() {
    // The last step sets the end value exactly, so the loops end even where the sum rounds.
    // Without a shade to read, each phase still takes its time.
    float start = Time::time();
    for (;;) {
        const float p = Progress(start, fadeInSec);
        // Linear blend: from 0.2 to 1 at p = 0.25 the alpha is 0.2 + 0.8 * 0.25 = 0.4.
        SetShadeAlpha(p < 1 ? fadedOutAlpha + (fadedInAlpha - fadedOutAlpha) * p : fadedInAlpha);
        if (p >= 1) break;
        co_await NextFrame();
    }
    co_await WaitForSeconds(idleSec);
    // The clock restarts after the hold. Otherwise the fade-in and idle time would count towards
    // the fade-out, which with 1 s for each phase would be over at once.
    start = Time::time();
    for (;;) {
        const float p = Progress(start, fadeOutSec);
        SetShadeAlpha(p < 1 ? fadedInAlpha + (fadedOutAlpha - fadedInAlpha) * p : fadedOutAlpha);
        if (p >= 1) break;
        co_await NextFrame();
    }
    if (SceneObject* s = shade.get()) Destroy(s);
    // The raw pointer is dropped together with the shade that owns the sprite, so ShadeAlpha reads
    // 0 during the last 0.1 s.
    shadeSprite_ = nullptr;
    co_await WaitForSeconds(0.1f);
    Destroy(GetSceneObject());
}

// ---- RandomObjectSpawner ----------------------------------------------------------------

BS_REGISTER_COMPONENT(RandomObjectSpawner);
void RandomObjectSpawner::DescribeFields(TypeBuilder<RandomObjectSpawner>& t) {
    t.Field("templateWhatToSpawn", &RandomObjectSpawner::templateWhatToSpawn);
    t.Field("minDelaySecBtwSpawns", &RandomObjectSpawner::minDelaySecBtwSpawns).Markers(CanBeZero);
    t.Field("maxDelaySecBtwSpawns", &RandomObjectSpawner::maxDelaySecBtwSpawns).Markers(CanBeZero);
    t.Field("numToSpawn", &RandomObjectSpawner::numToSpawn).Markers(CanBeZero);
    t.Field("maxRangeFromCenter", &RandomObjectSpawner::maxRangeFromCenter).Markers(CanBeZero);
}

void RandomObjectSpawner::Start() { StartRoutine(Spawn()); }

Routine RandomObjectSpawner::Spawn() {
    // A count of 0 or less skips the loop, and the spawner destroys itself straight away.
    for (int i = 0; i < numToSpawn; ++i) {
        // The template is looked up again in each round because it may be gone after a wait. A
        // round without one makes no copy but still takes its pause.
        if (SceneObject* templ = templateWhatToSpawn.get()) {
            // x and y are drawn separately, so copies land in a square, not a circle: a range of
            // 0.5 gives a square with sides of 1 around the spawner. The z stays that of the
            // spawner.
            const float dx = Random::Range(-maxRangeFromCenter, maxRangeFromCenter);
            const float dy = Random::Range(-maxRangeFromCenter, maxRangeFromCenter);
            Instantiate(templ, GetSceneObject()->Position() + Vec3{dx, dy, 0}, {0, 0, 0});
        }
        // The pause also follows the last copy, so the spawner outlives it by one delay.
        co_await WaitForSeconds(Random::Range(minDelaySecBtwSpawns, maxDelaySecBtwSpawns));
    }
    Destroy(GetSceneObject());
}

// ---- Rotate -----------------------------------------------------------------------------

BS_REGISTER_COMPONENT(Rotate);
void Rotate::DescribeFields(TypeBuilder<Rotate>& t) {
    t.Field("rotationSpeed", &Rotate::rotationSpeed);
    t.Field("axis", &Rotate::axis);
    t.Field("baseRotation", &Rotate::baseRotation).NonSerialized();
}

void Rotate::OnEnable() {
    baseRotation = Quat::FromEuler(GetSceneObject()->EulerAngles());
    // Applied at once so that the object has its turned pose before the first Update.
    Apply();
}

void Rotate::Update() {
    // At speed 0 the pose does not change, so the object does not report itself as animating.
    if (rotationSpeed != 0) Wake::Animating();
    Apply();
}

void Rotate::Apply() {
    // The spin stands to the left of the base rotation, which makes axis a world axis; swapping
    // the factors would turn about the object's own axis. At 50 degrees per second and a time of 3
    // s the angle is 150 degrees.
    const Quat turned = Quat::AngleAxis(rotationSpeed * Time::time(), axis) * baseRotation;
    GetSceneObject()->SetEulerAngles(turned.ToEuler());
}

// ---- ControlAnimationInAttachedModel ----------------------------------------------------

BS_REGISTER_COMPONENT(ControlAnimationInAttachedModel);
void ControlAnimationInAttachedModel::DescribeFields(TypeBuilder<ControlAnimationInAttachedModel>& t) {
    t.Field("modelAnimation", &ControlAnimationInAttachedModel::modelAnimation);
}

// A pure virtual destructor still needs a body, because the destructors of derived classes call
// it.
ControlAnimationInAttachedModel::~ControlAnimationInAttachedModel() = default;

Animation* ControlAnimationInAttachedModel::FindModelAnimation() {
    // The search is repeated while the reference is empty, so a model attached later is still
    // found. A linked or already found Animation is used without searching.
    if (!modelAnimation) modelAnimation = GetSceneObject()->GetComponentInChildren<Animation>(true);
    return modelAnimation.get();
}

void ControlAnimationInAttachedModel::SwitchToAnimation(std::string_view animationName) {
    Animation* animation = FindModelAnimation();
    if (!animation) {
        Log::Error("Couldn't find animation component on any of the children! (" + GetType().name + " on object " +
                   ObjectName() + " in scene " + SceneManager::ActiveSceneName() + ")");
        return;
    }
    if (!animation->IsPlaying(animationName)) animation->Play(animationName);
}
