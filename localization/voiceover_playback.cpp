#include "localization/voiceover_playback.h"

#include "engine/audio/audio_source.h"
#include "engine/core/random.h"

// TODO(audio): voices must stay silent while the user has switched sound off. These play on the
// source directly until the audio helpers exist; then they should go through
// AudioUtils::PlaySound(source, clip, 1) and AudioUtils::PlayRandomSound(source, clips, 1).

void PlayVoice(bs::AudioSource* source, bs::AudioClip* clip) {
    if (source && clip) source->PlayOneShot(clip, 1);
}

void PlayRandomVoice(bs::AudioSource* source, const std::vector<bs::AudioClip*>& clips) {
    if (clips.empty()) return;
    PlayVoice(source, clips[static_cast<size_t>(bs::Random::Range(0, static_cast<int>(clips.size())))]);
}
