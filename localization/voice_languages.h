// The languages that voice clips are recorded in: one field per language in the voice
// components, in this declaration order, each chosen when the current language's code name
// equals the field's name.
#pragma once

#include "engine/l10n/language_code.h"

#define BS_VOICE_LANGUAGES(X)                                                         \
    X(EN) X(RU) X(DE) X(FR) X(ES) X(PT) X(ZH) X(JA) X(KO) X(AR) X(NL) X(IT)           \
    X(SV) X(HI) X(UK) X(BE) X(NO) X(FI) X(DA) X(TR) X(PL) X(RO) X(HU) X(SH)           \
    X(CS) X(IN) X(MS) X(FA) X(HE) X(EL) X(TH) X(BG) X(ET) X(LA) X(LT) X(UR)           \
    X(AF) X(HR) X(LV) X(PT_BR) X(SK) X(SL) X(SR) X(VI) X(ZH_TW)

// The field of `voice` for `code`; nullptr for a language without one.
template <class Voice>
auto* VoiceFieldOf(Voice& voice, bs::LanguageCode code) {
    using Field = decltype(voice.EN);
    switch (code) {
#define BS_VOICE_FIELD_CASE(name) \
    case bs::LanguageCode::name: return &voice.name;
        BS_VOICE_LANGUAGES(BS_VOICE_FIELD_CASE)
#undef BS_VOICE_FIELD_CASE
        default: return static_cast<Field*>(nullptr);
    }
}
