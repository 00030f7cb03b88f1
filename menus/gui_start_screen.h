// The first screen of every run and the hub the other menus return to. It prepares the run (GUI
// scale and fonts, popup layout, the preferences backup), sends a first-time user whose language
// the fonts can't show to the language screen and a desktop user once per run to the window
// size screen, greets once per run, keeps the screen awake, and draws the logo, the title, play,
// the current language, the sound and music switches, the mascot and exit. With two or more
// children on the device, their pictures stand large in place of play: each is the play button
// of that child, and a child who cannot read taps their own.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/math.h"
#include "engine/core/scene_load.h"
#include "engine/imgui/skin.h"
#include "framework/checked_behaviour.h"
#include "menus/profile_picker.h"

namespace bs {
struct AudioClip;
class AudioSource;
struct Texture;
}  // namespace bs
class LocalizedVoiceover;

class GUIStartScreen : public CheckedBehaviour {
    BS_COMPONENT(GUIStartScreen, CheckedBehaviour)
public:
    bs::Texture* texLogo = nullptr;
    // The logo's ribbon alone: the title over the children's pictures.
    bs::Texture* texTitleRibbon = nullptr;
    bs::Ref<LocalizedVoiceover> voiceStartGame;
    // Sprout, standing in the bottom-right corner.
    bs::Texture* texMascot = nullptr;
    // Sprout's giggle when a child taps it.
    bs::AudioClip* audioGiggle = nullptr;
    // The small picture button in the top-right corner: the parents' page, behind the adult check.
    bs::Texture* texParentsBtn = nullptr;

    // Replaces the checked creation step: the screen measures the GUI and redirects first.
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnGUI() override;
    void OnViewportChanged() override;

    bool IsLoading() const { return loadingLevelProgress != nullptr; }
    const std::string& LoadingSceneName() const;

    // Layout, read by tests and scripts.
    bs::Rect rectExitBtn, rectTitle, rectTitleText, rectStartBtn, rectStartCaption, rectCurLanguageButton,
        rectCurLanguageLabel, rectMusicBtn, rectSoundBtn, rectTest, rectMascot, rectParentsBtn;

    // Where Sprout is drawn this frame: rectMascot, lifted while it bounces.
    bs::Rect MascotDrawRect() const;
    bool IsMascotBouncing() const { return mascotBounceStart >= 0; }
    // Whether the children's pictures stand in place of play (two or more children).
    bool ShowsProfiles() const;
    const ProfilePicker& Picker() const { return picker; }

    // The once-per-run flags start over (tests run many "runs" in one process).
    static void ResetRunFlagsForTests();

private:
    // The greeting, once per run; when the voices are still on the way it waits for them.
    void SayHi();
    void WaitToSayHi();
    double greetingAskedAt = -1;  // engine time the greeting began to wait; -1 when it doesn't

    // The rectangles of every control for the current screen size.
    void LayOut();
    void LayOutLandscape();
    void LayOutUpright();
    void LayOutPickerLandscape();
    void LayOutPickerUpright();
    void DrawPlay();
    void DrawTitle();
    void DrawLanguageButton();
    void DrawSoundButton();
    void DrawMusicButton();
    void DrawTestButton();
    void DrawMascot();
    // Draws the way out where there is one; true once it was pressed and the game closes.
    bool DrawExitButton();
    void StartLoading(const std::string& sceneName);
    void Close();
    void PlayClick();
    void OpenParentsPage();
    void TapMascot();
    const bs::GuiStyle& ParentsButtonStyle();
    bs::GuiStyle parentsButtonStyle;
    bs::AudioSource* Audio() const;

    bs::SceneLoad loadingLevelProgress;
    ProfilePicker picker;
    std::uint64_t layoutRevision = 0;  // of the list the layout was made for
    bool layoutBuilt_ = false;
    float mascotBounceStart = -1;  // engine time of the tap; negative while Sprout stands still

};
