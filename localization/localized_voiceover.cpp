#include "localization/localized_voiceover.h"

#include "engine/core/log.h"
#include "engine/core/run_state.h"
#include "engine/l10n/localization.h"
#include "framework/audio_utils.h"

namespace {
void LogUnhandledLanguage() {
    // Both classes name LocalizedVoiceover: the message is about the voice mechanism, not the class.
    bs::Log::Error("Unhandled language code " + bs::L10n::CurrentLanguageName() + " in LocalizedVoiceover!");
}
}  // namespace

BS_REGISTER_COMPONENT(LocalizedVoiceover);

namespace {
[[maybe_unused]] const bool joinedRunState = bs::RunState::JoinValues<LocalizedVoiceover::IS_ENABLED>("LocalizedVoiceover");
}  // namespace

void LocalizedVoiceover::DescribeFields(bs::TypeBuilder<LocalizedVoiceover>& t) {
#define BS_VOICE_DESCRIBE(name) t.Field(#name, &LocalizedVoiceover::name);
    BS_VOICE_LANGUAGES(BS_VOICE_DESCRIBE)
#undef BS_VOICE_DESCRIBE
}

void LocalizedVoiceover::Say(bs::AudioSource* audio) {
    if (!IS_ENABLED) return;
    bs::AudioClip** clip = VoiceFieldOf(*this, bs::L10n::CurrentLanguage());
    if (!clip) {
        LogUnhandledLanguage();
        return;
    }
    if (*clip) AudioUtils::PlaySound(audio, *clip, 1);
}

BS_REGISTER_COMPONENT(LocalizedRandomVoiceover);
void LocalizedRandomVoiceover::DescribeFields(bs::TypeBuilder<LocalizedRandomVoiceover>& t) {
#define BS_VOICE_DESCRIBE(name) t.Field(#name, &LocalizedRandomVoiceover::name);
    BS_VOICE_LANGUAGES(BS_VOICE_DESCRIBE)
#undef BS_VOICE_DESCRIBE
}

void LocalizedRandomVoiceover::Say(bs::AudioSource* audio) {
    if (!LocalizedVoiceover::IS_ENABLED) return;
    std::vector<bs::AudioClip*>* clips = VoiceFieldOf(*this, bs::L10n::CurrentLanguage());
    if (!clips) {
        LogUnhandledLanguage();
        return;
    }
    if (!clips->empty()) AudioUtils::PlayRandomSound(audio, *clips, 1);
}
