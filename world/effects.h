// Small pieces that decorate world scenes: a sprite-frame animation that gives its object back
// to the object pool when done (Effect2D), a shade that fades in, stays and fades out, a spawner
// that scatters a few copies of a template and then removes itself, a constant rotation, and a
// base for components that drive a model's named animation clips. Times are seconds of game time.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/quaternion.h"
#include "engine/render/animation.h"
#include "engine/render/kit_sprite.h"
#include "framework/checked_behaviour.h"

// Steps the KitSprite on its object through `texFrames` (sprite names of the sprite's
// collection), `loops` times or forever, then hands the object to SceneObjectsPool::FreeInstance.
class Effect2D : public CheckedBehaviour {
    BS_COMPONENT(Effect2D, CheckedBehaviour)
public:
    float pauseBtwFrames = 0.2f;
    std::vector<std::string> texFrames;
    int loops = 3;
    bool endlessLoop = false;
    bs::Ref<bs::KitSprite> sprite;  // linked: the KitSprite on the same object

    int nFrame = 0;
    float fSecRemainTillNextFrame = 0;
    int nLoopCounter = 0;

    void OnEnable() override;
    void Update() override;

protected:
    void OnAwake() override;

private:
    void ShowFrame();
};

// Makes `templateShade` in front of itself, fades the shade's alpha from fadedOutAlpha to
// fadedInAlpha, holds it, fades it back, then removes the shade and, 0.1 s later, itself.
class FadeInOutEffect : public CheckedBehaviour {
    BS_COMPONENT(FadeInOutEffect, CheckedBehaviour)
public:
    float fadeInSec = 1;
    float idleSec = 1;
    float fadeOutSec = 1;
    float fadedOutAlpha = 0;
    float fadedInAlpha = 1;
    bs::Ref<bs::SceneObject> templateShade;
    bs::Ref<bs::SceneObject> shade;  // made at start

    void Start() override;
    float ShadeAlpha() const;

protected:
    void OnAwake() override;

private:
    bs::Routine Fade();
    void SetShadeAlpha(float alpha);
    bs::KitSprite* shadeSprite_ = nullptr;
};

// Makes `numToSpawn` copies of `templateWhatToSpawn` around itself, one after another with a
// random pause, then destroys its own object. The copies stay.
class RandomObjectSpawner : public CheckedBehaviour {
    BS_COMPONENT(RandomObjectSpawner, CheckedBehaviour)
public:
    bs::Ref<bs::SceneObject> templateWhatToSpawn;
    float minDelaySecBtwSpawns = 0.1f;
    float maxDelaySecBtwSpawns = 0.25f;
    int numToSpawn = 8;
    float maxRangeFromCenter = 0.5f;

    void Start() override;

private:
    bs::Routine Spawn();
};

// Turns the object about a world axis at a constant speed. The angle is counted from the start
// of the run, not from when the component was enabled, so it never drifts and two objects with
// the same settings turn in step.
class Rotate : public bs::Component {
    BS_COMPONENT(Rotate, bs::Component)
public:
    float rotationSpeed = 50;  // degrees per second
    bs::Vec3 axis{0, 1, 0};
    bs::Quat baseRotation;  // world rotation at angle 0, taken when enabled

    void OnEnable() override;
    void Update() override;

private:
    void Apply();
};

// A base for components that switch a model's animation clips (a walking sprite, say). The
// Animation is looked up on this object and its children on first use.
class ControlAnimationInAttachedModel : public bs::Component {
    BS_COMPONENT(ControlAnimationInAttachedModel, bs::Component)
public:
    bs::Ref<bs::Animation> modelAnimation;
    ~ControlAnimationInAttachedModel() override = 0;

protected:
    // Plays the clip unless it is playing already (so a running clip is not restarted).
    void SwitchToAnimation(std::string_view animationName);
    bs::Animation* FindModelAnimation();
};
