// Spoken phrases, one per language: LocalizedVoiceover holds one clip per language and says the
// current language's; LocalizedRandomVoiceover holds a list per language and says one of it at
// random, never the same twice in a row. Callers pass the audio source to play on. A field left
// empty is filled from the clips the build speaks for `voiceKey` (`voiceKeys`); any may be empty.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "localization/voice_languages.h"
#include "localization/voice_of_key.h"

namespace bs {
class AudioSource;
}

class LocalizedVoiceover : public bs::Component {
    BS_COMPONENT(LocalizedVoiceover, bs::Component)
public:
    // Master switch of both voice classes, on unless switched off for the run (tests).
    static bool IS_ENABLED();
    static void SetIsEnabled(bool enabled);

#define BS_VOICE_CLIP_FIELD(name) bs::AudioClip* name = nullptr;
    BS_VOICE_LANGUAGES(BS_VOICE_CLIP_FIELD)
#undef BS_VOICE_CLIP_FIELD
    std::string voiceKey;  // text key whose spoken clip stands in for an empty language field

    void Say(bs::AudioSource* audio);
    // Whether Say would say something in the current language (logs nothing for a language
    // without voices: a speaker button is simply not offered there).
    bool CanSay();

    // The same for a phrase known only by its text key (a minigame's instruction, its title).
    static void SayKey(bs::AudioSource* audio, VoiceOfKey& voice);
    static bool CanSayKey(VoiceOfKey& voice);

private:
    bs::AudioClip* CurrentClip();
    VoiceOfKey byKey;
};

class LocalizedRandomVoiceover : public bs::Component {
    BS_COMPONENT(LocalizedRandomVoiceover, bs::Component)
public:
#define BS_VOICE_LIST_FIELD(name) std::vector<bs::AudioClip*> name;
    BS_VOICE_LANGUAGES(BS_VOICE_LIST_FIELD)
#undef BS_VOICE_LIST_FIELD
    std::vector<std::string> voiceKeys;  // text keys whose clips fill an empty language list

    void Say(bs::AudioSource* audio);

private:
    int lastSaid = -1;
};
