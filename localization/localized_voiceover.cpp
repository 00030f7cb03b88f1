/*
 * Speaks a phrase in the current language, from a clip set for that language or, where none is
 * set, from one found by key. Each way of speaking checks the run's voice switch first, then the
 * language, and only then looks for a clip. A language without a voice is logged as an error,
 * while a missing clip just stays silent.
 */
#include "localization/localized_voiceover.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/l10n/localization.h"
#include "framework/audio_utils.h"
#include "framework/game_slots.h"

namespace {
void LogUnhandledLanguage() {
    // Both classes name LocalizedVoiceover: the message is about the voice mechanism, not the class.
    bs::Log::Error("Unhandled language code " + bs::L10n::CurrentLanguageName() + " in LocalizedVoiceover!");
}
}  // namespace

BS_REGISTER_COMPONENT(LocalizedVoiceover);

namespace {
struct VoiceSwitch {
    bool isEnabled = true;
};
VoiceSwitch& Kept() { return GameLocal<VoiceSwitch>(GameSlot::LocalizedVoiceover); }
}  // namespace

bool LocalizedVoiceover::IS_ENABLED() { return Kept().isEnabled; }
void LocalizedVoiceover::SetIsEnabled(bool enabled) { Kept().isEnabled = enabled; }

void LocalizedVoiceover::DescribeFields(bs::TypeBuilder<LocalizedVoiceover>& t) {
#define BS_VOICE_DESCRIBE(name) t.Field(#name, &LocalizedVoiceover::name);
    BS_VOICE_LANGUAGES(BS_VOICE_DESCRIBE)
#undef BS_VOICE_DESCRIBE
    t.Field("voiceKey", &LocalizedVoiceover::voiceKey);
}

bs::AudioClip* LocalizedVoiceover::CurrentClip() {
    bs::AudioClip** clip = VoiceFieldOf(*this, bs::L10n::CurrentLanguage());
    if (!clip) return nullptr;
    // A clip already in the language's field wins over the key. One found by key is kept in that
    // field, so later calls skip the lookup; a null result is looked up again next time.
    if (!*clip) {
        byKey.SetKey(voiceKey);
        *clip = byKey.Clip();
    }
    return *clip;
}

void LocalizedVoiceover::Say(bs::AudioSource* audio) {
    if (!IS_ENABLED()) return;
    if (!IsVoicedLanguage(bs::L10n::CurrentLanguage())) {
        LogUnhandledLanguage();
        return;
    }
    if (bs::AudioClip* clip = CurrentClip()) AudioUtils::PlayVoice(audio, clip);
}

// Asking can fill the language's field, as speaking does, but logs nothing for a language without
// a voice.
bool LocalizedVoiceover::CanSay() { return IS_ENABLED() && CurrentClip() != nullptr; }

void LocalizedVoiceover::SayKey(bs::AudioSource* audio, VoiceOfKey& voice) {
    if (!IS_ENABLED()) return;
    if (!IsVoicedLanguage(bs::L10n::CurrentLanguage())) {
        LogUnhandledLanguage();
        return;
    }
    if (bs::AudioClip* clip = voice.Clip()) AudioUtils::PlayVoice(audio, clip);
}

bool LocalizedVoiceover::CanSayKey(VoiceOfKey& voice) { return IS_ENABLED() && voice.Clip() != nullptr; }

BS_REGISTER_COMPONENT(LocalizedRandomVoiceover);
void LocalizedRandomVoiceover::DescribeFields(bs::TypeBuilder<LocalizedRandomVoiceover>& t) {
#define BS_VOICE_DESCRIBE(name) t.Field(#name, &LocalizedRandomVoiceover::name);
    BS_VOICE_LANGUAGES(BS_VOICE_DESCRIBE)
#undef BS_VOICE_DESCRIBE
    t.Field("voiceKeys", &LocalizedRandomVoiceover::voiceKeys);
    t.Field("lastSaid", &LocalizedRandomVoiceover::lastSaid).Private().NonSerialized();
}

void LocalizedRandomVoiceover::Say(bs::AudioSource* audio) {
    if (!LocalizedVoiceover::IS_ENABLED()) return;
    std::vector<bs::AudioClip*>* clips = VoiceFieldOf(*this, bs::L10n::CurrentLanguage());
    if (!clips) {
        LogUnhandledLanguage();
        return;
    }
    // Keys without a clip are left out, so an index counts clips, not keys. lastSaid is cleared
    // because it may refer to another language's list.
    if (clips->empty()) {
        for (const auto& key : voiceKeys) {
            VoiceOfKey voice;
            voice.SetKey(key);
            if (bs::AudioClip* clip = voice.Clip()) clips->push_back(clip);
        }
        lastSaid = -1;
    }
    if (clips->empty()) return;
    // Uniform over the phrases other than the last one said, so praise never repeats itself.
    const int count = static_cast<int>(clips->size());
    int index = 0;
    // The range check matters after a change of language, when lastSaid may lie past the end of a
    // shorter list.
    if (count > 1 && lastSaid >= 0 && lastSaid < count) {
        // Draws from one fewer and steps over the last phrase: with 4 clips and lastSaid 1, a draw
        // of 0, 1 or 2 gives 0, 2 or 3.
        index = bs::Random::Range(0, count - 1);
        if (index >= lastSaid) ++index;
    } else {
        index = bs::Random::Range(0, count);
    }
    lastSaid = index;
    AudioUtils::PlayVoice(audio, (*clips)[static_cast<size_t>(index)]);
}
