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
    // The warm halo behind a tab that the game suggests.
    bs::Texture* texTabGlow = nullptr;
    int difficulty = 0;

    void Start() override;
    void Update() override;
    void SelectDifficulty(int value);
    int Difficulty() const { return difficulty; }
    const bs::Rect& RectDifficultyLevel(int value) const { return rectDifficultyLevel[static_cast<size_t>(value)]; }
    // Where the picture of a minigame button of this size goes: the shape of the picture kept,
    // above the title strip, with room below it for the stars that stand on its bottom edge.
    static bs::Rect PictureRect(const bs::Rect& rectButton, float titleHeight, const bs::Texture* icon);
    // The title strip along the bottom of a card (reference units): two lines of a title.
    static constexpr float TITLE_STRIP = 44;
    // A card is no narrower than this (a title's longest word must fit) and its picture no
    // lower than this (reference units); a screen where all cards can't have that gets pages.
    static constexpr float MIN_CARD_WIDTH = 92;
    static constexpr float MIN_PICTURE_HEIGHT = 56;
    // The difficulty tabs: a finger's size each way at least.
    static constexpr float TAB_HEIGHT = 46;
    static constexpr float MIN_TAB_WIDTH = 64;
    // Each of two rows of tabs: a little lower, a finger's size still.
    static constexpr float TWO_ROW_TAB_HEIGHT = 42;
    // The title of game n as drawn (a line break between words where it takes two lines) and
    // its font size in pixels: one size per row of cards.
    const std::string& TitleAsDrawn(int gameIndex) const;
    int TitleFontSizeOf(int gameIndex) const;
    std::string SceneNameFor(int gameIndex) const;
    const ProgressStars& Stars() const { return stars; }
    // The difficulty tab that glows (another level suggested), or -1; and where its face is
    // drawn now (it hops; its touch area stays at RectDifficultyLevel).
    int GlowingTab() const { return glowingTab; }
    bs::Rect TabFace(int value) const;
    // The hop: its height (reference units), its length and how often it comes (seconds).
    static constexpr float HOP_HEIGHT = 5, HOP_SECONDS = 0.35f, HOP_PERIOD = 2.5f;
    static constexpr float GLOW_MARGIN = 9, GLOW_PERIOD = 1.6f;
    // The minigame scene a tap asked for; empty before any tap.
    const std::string& PendingScene() const { return pendingScene; }

protected:
    int GetNumButtons() override { return static_cast<int>(games.size()); }
    void DrawButton(int nButton, const bs::Rect& rectButton) override;
    void DrawCustomGUI() override;

    void ChooseGrid(float unscaledWidth, float unscaledHeight) override;

private:
    // Lays out the tabs in one row, or in two of two where one row can't give each its word at
    // a readable size (a narrow phone held upright); returns the rows' height (reference units).
    float LayOutTabs(float unscaledWidth);
    // Each tab's width for its word at the tabs' size, with its padding (reference units).
    std::array<float, DIFFICULTY_LEVELS> TabWordWidths() const;
    // The tabs' widths: the words' widths squeezed into `room`, or evened out where they leave
    // some to spare.
    static std::array<float, DIFFICULTY_LEVELS> EvenedTabWidths(const std::array<float, DIFFICULTY_LEVELS>& want, float sum,
                                                                float room, int perRow, bool twoRows);
    // Fits the titles to cards of this size: a font size per row of cards, the largest at
    // which each title of the row takes one line or two broken between words. Measuring is
    // costly and the answer only changes with the cards, the style size or the language: kept
    // until then.
    void FitTitles(const bs::Rect& textBox) const;
    mutable std::vector<std::string> titleText_;
    mutable std::vector<int> titleSize_;
    mutable float titleBoxWidth_ = -1, titleBoxHeight_ = -1;
    mutable int titleStyleSize_ = -1;
    mutable std::string titleLanguage_;
    mutable int titleColumns_ = -1;
    // The title strip's text box inside a card of this rectangle.
    bs::Rect TitleTextBox(const bs::Rect& strip) const;

    void DrawDifficultySelector();
    void DrawTabGlow(const bs::Rect& face) const;
    int glowingTab = -1;
    float glowSince = 0;
    VoiceOfKey nudgeVoice;
    ProgressStars stars;
    int starsChimed = 0;
    std::vector<std::string> baseSceneNames;
    VoiceOfKey titleVoice;
    std::string pendingScene;
    std::array<bs::Rect, DIFFICULTY_LEVELS> rectDifficultyLevel{};
};
