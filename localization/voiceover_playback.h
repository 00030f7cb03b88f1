// How the voice components make a sound: the one place where a chosen clip meets an audio
// source, so that the game's sound rules can be applied here and nowhere else.
#pragma once

#include <vector>

namespace bs {
class AudioSource;
struct AudioClip;
}  // namespace bs

// Plays `clip` once on `source` at full volume. Nothing for a missing source or clip.
void PlayVoice(bs::AudioSource* source, bs::AudioClip* clip);
// Plays one clip of `clips`, picked uniformly with the shared random generator.
void PlayRandomVoice(bs::AudioSource* source, const std::vector<bs::AudioClip*>& clips);
