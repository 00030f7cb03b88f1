// Effect sounds and voice clips, played as one-shots on an audio source: effects while the sound
// switch is on, voices while the voice switch is on, each at its own volume. Every sound of the
// game goes through here; music does not.
#pragma once

#include <vector>

#include "engine/audio/audio_source.h"

class AudioUtils {
public:
    // A one-shot over whatever the source plays, at its volume times `volumeScale`. Nothing
    // without a source or a clip.
    static void PlaySound(bs::AudioSource* audioSource, const bs::AudioClip* audioClip, float volumeScale = 1);
    // One clip of the list, picked at random; an empty list plays nothing.
    static void PlayRandomSound(bs::AudioSource* audioSource, const std::vector<bs::AudioClip*>& audioClips,
                                float volumeScale = 1);
    // A spoken phrase: it cuts the one still speaking and stops with its source (VoicePlayer).
    static void PlayVoice(bs::AudioSource* audioSource, const bs::AudioClip* audioClip, float volumeScale = 1);
    // The clip becomes the source's own, looping.
    static void StartLoopingSound(bs::AudioSource* audioSource, bs::AudioClip* audioClip);
    // Stops the loop whatever the switch.
    static void StopLooping(bs::AudioSource* audioSource);
};
