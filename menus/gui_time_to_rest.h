// The calm end of a child's play time for the day: Sprout asleep under a night sky, soft music,
// "time to rest" said once. Nothing here plays on; only a grown-up opens the game again that day,
// through the parental gate behind the small parents' picture, by granting a little more time or
// ending the limit for today. With several children on the device, a door leads back to the
// start screen, where another child whose day is not over picks their picture.
#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/core/scene_load.h"
#include "engine/imgui/skin.h"
#include "framework/checked_behaviour.h"

namespace bs {
class AudioSource;
struct Texture;
}  // namespace bs
class LocalizedVoiceover;

class GUITimeToRest : public CheckedBehaviour {
    BS_COMPONENT(GUITimeToRest, CheckedBehaviour)
public:
    bs::Texture* texSleeping = nullptr;
    bs::Texture* texParentsBtn = nullptr;
    bs::Texture* texMoreTime = nullptr;
    bs::Texture* texNoLimit = nullptr;
    bs::Texture* texDoorBtn = nullptr;
    bs::Ref<LocalizedVoiceover> voiceRest;

    void Start() override;
    void Update() override;
    void OnGUI() override;
    void OnViewportChanged() override { LayOut(); }

    // Layout and state, read by tests and scripts.
    const bs::Rect& RectParentsBtn() const { return rectParentsBtn; }
    const bs::Rect& RectOtherChild() const { return rectOtherChild; }
    const bs::Rect& RectMoreTime() const { return rectMoreTime; }
    const bs::Rect& RectNoLimit() const { return rectNoLimit; }
    const bs::Rect& RectChoiceClose() const { return rectChoiceClose; }
    bool IsChoosing() const { return choosing; }
    bool IsLoading() const { return loadingLevelProgress != nullptr; }
    const std::string& LoadingSceneName() const;
    // Another child may play: the door to the start screen is shown.
    bool ShowsDoor() const { return showsDoor; }

private:
    void LayOut();
    void DrawChoice();
    void Reopen();
    void StartLoading(const std::string& scene);
    void PlayClick();
    bs::AudioSource* Audio() const;
    static const bs::GuiStyle& PictureButtonStyle(bs::GuiStyle& style, bs::Texture* picture);

    bool choosing = false;
    bool showsDoor = false;  // the gate was passed: more time, or no limit today
    bs::SceneLoad loadingLevelProgress;
    bs::Rect rectSleeping, rectCaption, rectParentsBtn, rectOtherChild, rectMoreTime, rectNoLimit, rectMoreCaption,
        rectNoLimitCaption, rectChoiceClose;
    bs::GuiStyle parentsButtonStyle, doorButtonStyle;
    std::string moreTimeText;
    float breathStart = 0;
};
