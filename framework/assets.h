// The resources every scene shares: the GUI skin, common textures, sounds and voices, and the
// templates of shared objects (timer, scene frame, victory effects, card parts, dialogs). One
// component on the template "Assets", reached through Assets::Instance().
#pragma once

#include <vector>

#include "engine/render/kit_sprite.h"
#include "util/singleton_template.h"

// The templates' classes belong to the layers that use them, above this one: only the field
// table (assets_fields.cpp, at the top of the game) needs them whole.
namespace bs {
struct GuiSkin;
}  // namespace bs
class CardMemory;
class LocalizedRandomVoiceover;
class ParentalGate;
class TimerDisplay;
class UserSatisfactionSurvey;

class Assets : public SingletonTemplate {
    BS_COMPONENT(Assets, SingletonTemplate)
public:
    static Assets* Instance();
    ~Assets() override;

    // The run-time copy of the skin that every GUI pass sets; made once, at the first request.
    bs::GuiSkin* guiSkin();

    bs::GuiSkin* globalGuiSkin = nullptr;
    bs::Ref<bs::SceneObject> templateFloatingText;
    bs::Ref<bs::SceneObject> templateFloatingTexture;
    bs::Ref<bs::SceneObject> templateEffectLoading;
    bs::Ref<bs::KitSprite> cardMemoryFront;
    bs::Ref<bs::KitSprite> cardMemoryBack;
    bs::Ref<CardMemory> cardMemory;
    float spriteOnCardScale = 1;
    bs::Ref<TimerDisplay> templateTimerDisplay;
    bs::Texture* texShadeEven50 = nullptr;
    bs::Texture* texShadeDown = nullptr;
    bs::Texture* texDotCurrent = nullptr;
    bs::Texture* texDotOther = nullptr;
    bs::Texture* texBgDialog = nullptr;
    bs::Texture* texSpeechBg = nullptr;
    bs::Texture* texSpeaker = nullptr;  // the button that says the instruction again
    bs::Texture* texFocusRing = nullptr;  // the keyboard's and the switch's focus ring (nine-sliced)
    // The hand that shows a move, its finger to the upper left, upper right, lower right and
    // lower left, and its soft shadow in each.
    std::vector<bs::Texture*> texShowingHand, texShowingHandShadow;
    bs::Texture* texSceneFrame = nullptr;
    bs::Ref<bs::SceneObject> templateSceneFrame;
    std::vector<bs::Ref<bs::SceneObject>> templatesGameWonParticleEffects;
    // A round faster than ever at its difficulty: a bigger effect and a fanfare.
    bs::Ref<bs::SceneObject> templatePersonalBestEffect;
    bs::Ref<bs::SceneObject> templateFadeInOutEffect;
    bs::Ref<ParentalGate> templateParentalGate;
    bs::Ref<UserSatisfactionSurvey> templateUserSatisfactionSurvey;
    bs::AudioClip* audioButtonPress = nullptr;
    bs::AudioClip* audioDialogBox = nullptr;
    bs::AudioClip* audioVictory = nullptr;
    bs::AudioClip* audioPersonalBest = nullptr;
    bs::AudioClip* audioNewRound = nullptr;
    bs::AudioClip* audioWrongTap = nullptr;
    std::vector<bs::AudioClip*> audioCorrect;
    bs::Ref<LocalizedRandomVoiceover> voiceWrong;
    bs::Ref<LocalizedRandomVoiceover> voiceVictory;
    std::vector<bs::Ref<bs::KitSprite>> sprites;

private:
    bs::GuiSkin* guiSkinClone = nullptr;  // owned: made by guiSkin(), deleted with this component
};
