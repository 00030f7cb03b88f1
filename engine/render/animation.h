// Named animation clips on a scene object: a clip steps the object's KitSprite through sprite
// frames of its collection and/or moves the object's local pose through timed keys. One clip
// plays per layer; playing a clip stops the others of its layer. Keyed clips set the whole
// local pose, so put them on a child "model" object when something else moves the parent.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"

namespace bs {

struct AnimationKey {
    BS_RECORD(AnimationKey)
    float time = 0;  // seconds from the clip's start
    Vec3 position;
    Vec3 eulerAngles;
    Vec3 scale{1, 1, 1};
};

struct AnimationClip {
    BS_RECORD(AnimationClip)
    std::string name;
    int layer = 0;
    bool loop = true;
    float frameSeconds = 0.2f;              // time each sprite frame shows
    std::vector<std::string> spriteFrames;  // sprite names in the KitSprite's collection
    std::vector<AnimationKey> keys;         // local pose, linear between keys, sorted by time

    // Length of one pass: the longer of the frames and the keys.
    float Duration() const;
};

class Animation : public Component {
    BS_COMPONENT(Animation, Component)
public:
    std::vector<AnimationClip> clips;
    std::string playOnStart;  // a clip to start with the object ("" for none)

    // Starts the clip from its beginning and stops the others of its layer; false (and one
    // error line naming the object and the clip) when there is no clip of that name.
    bool Play(std::string_view clipName);
    void Stop(std::string_view clipName);
    void StopAll();
    bool IsPlaying(std::string_view clipName) const;
    bool IsPlayingAny() const;
    // Seconds since the clip started (0 when it is not playing).
    float ClipTime(std::string_view clipName) const;
    const AnimationClip* FindClip(std::string_view clipName) const;

    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    struct ClipState {
        bool playing = false;
        float time = 0;
    };
    int IndexOf(std::string_view clipName) const;
    void Apply(size_t index);
    std::vector<ClipState> states_;  // parallel to clips, made on first play
};

}  // namespace bs
