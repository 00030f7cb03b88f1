#include "localization/voice_of_key.h"

#include "engine/core/asset.h"
#include "engine/core/log.h"
#include "engine/l10n/localization.h"
#include "localization/voice_languages.h"
#include "localization/voice_packs.h"

using namespace bs;

bool IsVoicedLanguage(LanguageCode code) {
    switch (code) {
#define BS_VOICED_CASE(name) case LanguageCode::name:
        BS_VOICE_LANGUAGES(BS_VOICED_CASE)
#undef BS_VOICED_CASE
        return true;
        default: return false;
    }
}

void VoiceOfKey::SetKey(const std::string& key) {
    // Setting the same key again must keep the result, or CurrentClip would repeat the lookup on
    // each call while its field is empty.
    if (key == key_) return;
    key_ = key;
    resolved_ = false;
    clip_ = nullptr;
}

AudioClip* VoiceOfKey::Clip() {
    const LanguageCode language = L10n::CurrentLanguage();
    if (resolved_ && language == language_) return clip_;
    language_ = language;
    clip_ = nullptr;
    if (key_.empty() || !IsVoicedLanguage(language)) {
        resolved_ = true;
        return nullptr;
    }
    // Voices still on the way are not looked for yet: the clip is missing only once they are
    // here without it. Voices that can't be had were reported where they failed.
    const VoicesState voices = VoicesOf(language);
    resolved_ = voices != VoicesState::Arriving;
    if (voices != VoicesState::Here) return nullptr;
    const std::string code = L10n::CurrentLanguageName();
    clip_ = AssetRegistry::Get<AudioClip>("voices/" + code + "/" + key_, false);
    if (!clip_)
        Log::Error("No voice clip for " + key_ + " in " + code + " (sounds/voices/" + code + "/" + key_ +
                   ".opus is missing); it is not spoken");
    return clip_;
}
