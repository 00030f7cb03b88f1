/*
 * Turns elapsed time into what an object shows: a sprite name for its KitSprite and a local pose
 * for the object itself. Clips are asked for by name but run by index, so states_ has to line up
 * with clips. Play makes the states and shows the clip's beginning, then Update advances each
 * playing clip and hands it to Apply, which does all the writing to the sprite and the object.
 */
#include "engine/core/wake.h"
#include "engine/render/animation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/render/kit_sprite.h"

namespace bs {

BS_REGISTER_RECORD(AnimationKey)
void AnimationKey::DescribeFields(RecordBuilder<AnimationKey>& r) {
    r.Field("time", &AnimationKey::time);
    r.Field("position", &AnimationKey::position);
    r.Field("eulerAngles", &AnimationKey::eulerAngles);
    r.Field("scale", &AnimationKey::scale);
}

BS_REGISTER_RECORD(AnimationClip)
void AnimationClip::DescribeFields(RecordBuilder<AnimationClip>& r) {
    r.Field("name", &AnimationClip::name);
    r.Field("layer", &AnimationClip::layer);
    r.Field("loop", &AnimationClip::loop);
    r.Field("frameSeconds", &AnimationClip::frameSeconds);
    r.Field("spriteFrames", &AnimationClip::spriteFrames);
    r.Field("keys", &AnimationClip::keys);
}

float AnimationClip::Duration() const {
    const float frames = frameSeconds > 0 ? frameSeconds * static_cast<float>(spriteFrames.size()) : 0;
    // The last key gives the length only because keys are sorted by time. Four frames of 0.2 s
    // with a last key at 1.0 last 1.0 s.
    const float keyed = keys.empty() ? 0 : keys.back().time;
    return std::max(frames, keyed);
}

BS_REGISTER_COMPONENT(Animation);
void Animation::DescribeFields(TypeBuilder<Animation>& t) {
    t.Field("clips", &Animation::clips);
    t.Field("playOnStart", &Animation::playOnStart);
}

int Animation::IndexOf(std::string_view clipName) const {
    // With duplicate names the first clip wins.
    for (size_t i = 0; i < clips.size(); ++i)
        if (clips[i].name == clipName) return static_cast<int>(i);
    return -1;
}

const AnimationClip* Animation::FindClip(std::string_view clipName) const {
    const int i = IndexOf(clipName);
    // Points into clips, so it dangles once that vector is resized.
    return i < 0 ? nullptr : &clips[static_cast<size_t>(i)];
}

bool Animation::Play(std::string_view clipName) {
    const int index = IndexOf(clipName);
    if (index < 0) {
        Log::Error("Animation on object " + ObjectName() + " has no clip named '" + std::string(clipName) + "'");
        return false;
    }
    // Resizing keeps the states of clips running in other layers.
    states_.resize(clips.size());
    const int layer = clips[static_cast<size_t>(index)].layer;
    // This also stops the requested clip, so playing it again restarts it from 0.
    for (size_t i = 0; i < clips.size(); ++i)
        if (clips[i].layer == layer) states_[i].playing = false;
    states_[static_cast<size_t>(index)] = {true, 0};
    Apply(static_cast<size_t>(index));
    return true;
}

void Animation::Stop(std::string_view clipName) {
    const int index = IndexOf(clipName);
    // states_ is shorter than clips before the first Play. The object keeps the sprite and pose it
    // last had.
    if (index >= 0 && static_cast<size_t>(index) < states_.size()) states_[static_cast<size_t>(index)] = {};
}

void Animation::StopAll() {
    for (auto& s : states_) s = {};
}

bool Animation::IsPlaying(std::string_view clipName) const {
    const int index = IndexOf(clipName);
    return index >= 0 && static_cast<size_t>(index) < states_.size() && states_[static_cast<size_t>(index)].playing;
}

bool Animation::IsPlayingAny() const {
    return std::any_of(states_.begin(), states_.end(), [](const ClipState& s) { return s.playing; });
}

float Animation::ClipTime(std::string_view clipName) const {
    const int index = IndexOf(clipName);
    if (index < 0 || static_cast<size_t>(index) >= states_.size()) return 0;
    // A looping clip's time is not wrapped here: 2.5 s into a 1 s loop returns 2.5.
    return states_[static_cast<size_t>(index)].playing ? states_[static_cast<size_t>(index)].time : 0;
}

void Animation::Start() {
    if (!playOnStart.empty()) Play(playOnStart);
}

void Animation::Update() {
    const float dt = Time::deltaTime();
    for (size_t i = 0; i < states_.size() && i < clips.size(); ++i) {
        ClipState& s = states_[i];
        if (!s.playing) continue;
        // Keeps the engine's loop at full rate, since it may otherwise sleep between frames.
        Wake::Animating();
        s.time += dt;
        const float duration = clips[i].Duration();
        if (!clips[i].loop && s.time >= duration) {
            // Rest on the last frame and key.
            s.time = duration;
            Apply(i);
            s.playing = false;
            continue;
        }
        Apply(i);
    }
}

// Times are cleared too, so enabling the component again does not resume a clip.
void Animation::OnDisable() { StopAll(); }

void Animation::Apply(size_t index) {
    const AnimationClip& clip = clips[index];
    const float duration = clip.Duration();
    float t = states_[index].time;
    // The duration check matters because fmod by zero gives NaN.
    if (clip.loop && duration > 0) t = std::fmod(t, duration);

    if (!clip.spriteFrames.empty() && clip.frameSeconds > 0) {
        if (auto* sprite = GetComponent<KitSprite>()) {
            const size_t n = clip.spriteFrames.size();
            size_t frame = static_cast<size_t>(t / clip.frameSeconds);
            // A finished clip has t equal to its duration: 4 frames of 0.25 s at t = 1.0 give 4,
            // held at 3. In a loop with longer keys the frames wrap and start over.
            frame = clip.loop ? frame % n : std::min(frame, n - 1);
            if (sprite->sprite != clip.spriteFrames[frame]) sprite->SetSprite(sprite->collection, clip.spriteFrames[frame]);
        }
    }
    if (!clip.keys.empty()) {
        const auto& keys = clip.keys;
        size_t k = 0;
        while (k + 1 < keys.size() && keys[k + 1].time <= t) ++k;
        const AnimationKey& a = keys[k];
        const AnimationKey& b = keys[std::min(k + 1, keys.size() - 1)];
        const float span = b.time - a.time;
        // Keys at 0 s and 2 s with t = 0.5 give u = 0.25. Before the first key the clamp holds
        // that key; past the last one a and b are the same key, so span is 0.
        const float u = span > 0 ? std::clamp((t - a.time) / span, 0.0f, 1.0f) : 0.0f;
        SceneObject* o = GetSceneObject();
        o->localPosition = a.position + (b.position - a.position) * u;
        // Angles are blended as plain numbers, so 350 to 10 turns back through 180, not the short
        // way.
        o->localEulerAngles = a.eulerAngles + (b.eulerAngles - a.eulerAngles) * u;
        o->localScale = a.scale + (b.scale - a.scale) * u;
    }
}

}  // namespace bs
