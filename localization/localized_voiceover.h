// Spoken phrases recorded once per language: LocalizedVoiceover holds one clip per language and
// says the current language's; LocalizedRandomVoiceover holds a list per language and says one
// of it at random. Callers pass the audio source to play on. Any field may be empty.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "localization/voice_languages.h"

namespace bs {
class AudioSource;
}

class LocalizedVoiceover : public bs::Component {
    BS_COMPONENT(LocalizedVoiceover, bs::Component)
public:
    // Master switch of both voice classes; off in this build, so no voice is ever said.
    static inline bool IS_ENABLED = false;

#define BS_VOICE_CLIP_FIELD(name) bs::AudioClip* name = nullptr;
    BS_VOICE_LANGUAGES(BS_VOICE_CLIP_FIELD)
#undef BS_VOICE_CLIP_FIELD

    void Say(bs::AudioSource* audio);
};

class LocalizedRandomVoiceover : public bs::Component {
    BS_COMPONENT(LocalizedRandomVoiceover, bs::Component)
public:
#define BS_VOICE_LIST_FIELD(name) std::vector<bs::AudioClip*> name;
    BS_VOICE_LANGUAGES(BS_VOICE_LIST_FIELD)
#undef BS_VOICE_LIST_FIELD

    void Say(bs::AudioSource* audio);
};
