// The minigame selection: one picture button per minigame with its title, in the pages of the
// paged menu, and four difficulty buttons along the top, shown as one to four sprouts besides
// their words. A tap loads the minigame's scene for the chosen difficulty; the difficulty is
// remembered.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/routine.h"
#include "localization/voice_of_key.h"
#include "menus/paged_flow_menu.h"
#include "menus/progress_stars.h"

namespace bs {
struct AudioClip;
struct Texture;
}  // namespace bs

struct GameButton {
    BS_RECORD(GameButton)
    std::string sceneName;  // base name of the four scenes, without the difficulty suffix
    bs::Texture* icon = nullptr;
    std::string title;  // text key
};

class GUIMinigamesSelection : public PagedFlowMenu {
    BS_COMPONENT(GUIMinigamesSelection, PagedFlowMenu)
public:
    static constexpr int DIFFICULTY_LEVELS = 4;
    static const std::array<const char*, DIFFICULTY_LEVELS> difficultyLevelSceneNameAdditions;

    std::vector<GameButton> games;
    // One to four sprouts, one picture per difficulty.
    std::vector<bs::Texture*> texDifficultyIcons;
    // A star earned at the selected difficulty, and one still to earn.
    bs::Texture* texStarEarned = nullptr;
    bs::Texture* texStarNotYet = nullptr;
    bs::Texture* texStarsPlate = nullptr;
    // A new star's landing.
    bs::AudioClip* audioStarEarned = nullptr;
    int difficulty = 0;

    void Start() override;
    void Update() override;
    void SelectDifficulty(int value);
    int Difficulty() const { return difficulty; }
    const bs::Rect& RectDifficultyLevel(int value) const { return rectDifficultyLevel[static_cast<size_t>(value)]; }
    // Where the picture of a minigame button of this size goes: the shape of the picture kept.
    static bs::Rect PictureRect(const bs::Rect& rectButton, float titleHeight, const bs::Texture* icon);
    std::string SceneNameFor(int nGame) const;
    const ProgressStars& Stars() const { return stars; }
    // The minigame scene a tap asked for; empty before any tap.
    const std::string& PendingScene() const { return pendingScene; }

protected:
    int GetNumButtons() override { return static_cast<int>(games.size()); }
    void DrawButton(int nButton, const bs::Rect& rectButton) override;
    void DrawCustomGUI() override;
    void LayOut() override;

private:
    // The font size (pixels) at which every title fits a box of that width. Measuring is costly
    // and the answer only changes with the box, the style size or the language: kept until then.
    int TitleFontSize(float boxWidth) const;
    mutable int titleSizeCached_ = -1;
    mutable float titleSizeBoxWidth_ = -1;
    mutable int titleSizeStyleSize_ = -1;
    mutable std::string titleSizeLanguage_;

    void DrawDifficultySelector();
    ProgressStars stars;
    int starsChimed = 0;
    std::vector<std::string> baseSceneNames;
    VoiceOfKey titleVoice;
    std::string pendingScene;
    std::array<bs::Rect, DIFFICULTY_LEVELS> rectDifficultyLevel{};
};
