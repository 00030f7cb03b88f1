// The one voice that speaks at a time. A new phrase cuts the one still speaking, whichever
// source it was on; a phrase ends with its source, so a scene change silences it, unless it is
// carried over: then it plays to its end in the next scene, and that scene's own first phrase
// waits for it (WaitForCarried). The music player asks IsSpeaking to duck under it.
#pragma once

#include <cstdint>

#include "engine/core/handle.h"

namespace bs {
class AudioSource;
struct AudioClip;
}  // namespace bs

class VoicePlayer {
public:
    // Plays `clip` on `source` (through the source's voice slot); nothing without either.
    // The sound switch is checked by the caller (AudioUtils::PlayVoice).
    static void Say(bs::AudioSource* source, const bs::AudioClip* clip, float volumeScale = 1);
    static void Stop();
    static bool IsSpeaking();
    // True while the phrase playing came from `source` (the speaker button pulses for its own).
    static bool IsSpeakingOn(const bs::AudioSource* source);
    // The phrase speaking now is heard in full even though its scene is about to go (a tapped
    // minigame's name while the minigame loads). Nothing when none speaks.
    static void CarryOverSceneChange();
    // True while a carried phrase is still playing.
    static bool IsCarrying();

private:
};
