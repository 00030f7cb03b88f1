// The clip the build spoke for a text key in the current language: sounds/voices/<CODE>/<KEY>
// (.opus when synthesised; a recording may be .wav, .ogg or .opus). Looked up once per key and
// language, so a caller may ask every frame without touching the disk or allocating.
#pragma once

#include <string>

#include "engine/l10n/language_code.h"

namespace bs {
struct AudioClip;
}

class VoiceOfKey {
public:
    // Forgets the clip when the key changes.
    void SetKey(const std::string& key);
    const std::string& Key() const { return key_; }
    // nullptr for an empty key, a language without voices, voices not (yet) there
    // (voice_packs.h: asked again on the next call while they are on the way) or a missing clip
    // (one error line naming the language and the key, once per key and language).
    bs::AudioClip* Clip();

private:
    std::string key_;
    bs::AudioClip* clip_ = nullptr;
    bs::LanguageCode language_ = bs::LanguageCode::N;
    bool resolved_ = false;
};

// True for a language that voice clips are made in (it has a field in the voice components).
bool IsVoicedLanguage(bs::LanguageCode code);
