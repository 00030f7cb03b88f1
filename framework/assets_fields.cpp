// The field table of Assets names a class of nearly every layer (the card of the memory
// minigame, the timer, the parental gate, the survey), so it is compiled at the top of the game;
// Assets itself stays at the bottom, where the GUI and the dialogs reach it.
#include "engine/imgui/skin.h"
#include "framework/assets.h"

#include "framework/timer_display.h"
#include "localization/localized_voiceover.h"
#include "minigames/card_memory.h"
#include "services/parental_gate.h"
#include "services/user_satisfaction_survey.h"

using namespace bs;

BS_REGISTER_COMPONENT(Assets);
// The markers are the ones that CheckedBehaviour's checks read. Under those checks a plain entry
// is a promise that the scene author fills it: a null reference, an empty list or a zero number
// without its marker is logged as an error. Code that uses a marked field has to cope with it
// being unset.
void Assets::DescribeFields(TypeBuilder<Assets>& t) {
    // Only the source skin is listed. The private guiSkinClone stays out of the table: guiSkin()
    // makes it from this one at run time and the destructor deletes it.
    t.Field("globalGuiSkin", &Assets::globalGuiSkin);
    t.Field("templateFloatingText", &Assets::templateFloatingText);
    t.Field("templateFloatingTexture", &Assets::templateFloatingTexture);
    t.Field("templateEffectLoading", &Assets::templateEffectLoading);
    t.Field("cardMemoryFront", &Assets::cardMemoryFront);
    t.Field("cardMemoryBack", &Assets::cardMemoryBack);
    t.Field("cardMemory", &Assets::cardMemory);
    // With neither CanBeZero nor CanBeNegative, a scale of 0 or -0.5 counts as a set-up error; the
    // default of 1 passes.
    t.Field("spriteOnCardScale", &Assets::spriteOnCardScale);
    t.Field("templateTimerDisplay", &Assets::templateTimerDisplay);
    t.Field("texShadeEven50", &Assets::texShadeEven50);
    t.Field("texShadeDown", &Assets::texShadeDown);
    t.Field("texDotCurrent", &Assets::texDotCurrent);
    t.Field("texDotOther", &Assets::texDotOther);
    t.Field("texBgDialog", &Assets::texBgDialog);
    t.Field("texSpeechBg", &Assets::texSpeechBg);
    t.Field("texSpeaker", &Assets::texSpeaker).Markers(CanBeNull);
    t.Field("texFocusRing", &Assets::texFocusRing).Markers(CanBeNull);
    // CanBeEmpty excuses a list of no elements, not a gap inside one: four hands with one of them
    // null would still need CanHaveNullElements.
    t.Field("texShowingHand", &Assets::texShowingHand).Markers(CanBeEmpty);
    t.Field("texShowingHandShadow", &Assets::texShowingHandShadow).Markers(CanBeEmpty);
    t.Field("texSceneFrame", &Assets::texSceneFrame);
    t.Field("templateSceneFrame", &Assets::templateSceneFrame);
    t.Field("templatesGameWonParticleEffects", &Assets::templatesGameWonParticleEffects);
    t.Field("templatePersonalBestEffect", &Assets::templatePersonalBestEffect);
    t.Field("templateFadeInOutEffect", &Assets::templateFadeInOutEffect);
    t.Field("templateParentalGate", &Assets::templateParentalGate);
    t.Field("templateUserSatisfactionSurvey", &Assets::templateUserSatisfactionSurvey);
    t.Field("audioButtonPress", &Assets::audioButtonPress);
    t.Field("audioDialogBox", &Assets::audioDialogBox);
    t.Field("audioVictory", &Assets::audioVictory);
    t.Field("audioPersonalBest", &Assets::audioPersonalBest);
    t.Field("audioNewRound", &Assets::audioNewRound);
    t.Field("audioWrongTap", &Assets::audioWrongTap);
    // PlayRandomSound plays nothing for an empty list, so the missing marker here is what makes
    // forgotten clips show up in the log.
    t.Field("audioCorrect", &Assets::audioCorrect);
    t.Field("voiceWrong", &Assets::voiceWrong);
    t.Field("voiceVictory", &Assets::voiceVictory);
    t.Field("sprites", &Assets::sprites);
}
