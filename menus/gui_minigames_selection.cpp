#include "menus/gui_minigames_selection.h"

#include <algorithm>

#include "engine/imgui/gui.h"
#include "engine/platform/preferences.h"
#include "gui/gui_scale.h"
#include "gui/gui_utils.h"
#include "localization/language_utils.h"

using namespace bs;

const std::array<const char*, GUIMinigamesSelection::DIFFICULTY_LEVELS>
    GUIMinigamesSelection::difficultyLevelSceneNameAdditions = {"Easy", "", "Hard", "VeryHard"};

BS_REGISTER_RECORD(GameButton);
void GameButton::DescribeFields(RecordBuilder<GameButton>& r) {
    r.Field("sceneName", &GameButton::sceneName);
    r.Field("icon", &GameButton::icon);
    r.Field("title", &GameButton::title);
}

BS_REGISTER_COMPONENT(GUIMinigamesSelection);
void GUIMinigamesSelection::DescribeFields(TypeBuilder<GUIMinigamesSelection>& t) {
    t.Field("games", &GUIMinigamesSelection::games);
    t.Field("texDifficultyIcons", &GUIMinigamesSelection::texDifficultyIcons);
    t.Field("difficulty", &GUIMinigamesSelection::difficulty).Hidden().NonSerialized();
}

void GUIMinigamesSelection::Start() {
    PagedFlowMenu::Start();
    difficulty = Prefs::GetInt("minigames_difficulty", 0);
    for (int i = 0; i < DIFFICULTY_LEVELS; ++i)
        rectDifficultyLevel[static_cast<size_t>(i)] = GUIUtils::MakeRectCentered(static_cast<float>(i) * 100 - 180, 10, 96, 30);
}

std::string GUIMinigamesSelection::SceneNameFor(int nGame) const {
    const int d = std::clamp(difficulty, 0, DIFFICULTY_LEVELS - 1);
    return games[static_cast<size_t>(nGame)].sceneName + difficultyLevelSceneNameAdditions[static_cast<size_t>(d)];
}

Rect GUIMinigamesSelection::PictureRect(const Rect& r, float t, const Texture* icon) {
    // The pictures are not square (200 x 160): the largest box of the picture's own shape that
    // fits above the title strip, centred; never stretched.
    const float aspect = icon && icon->width > 0 && icon->height > 0
                             ? static_cast<float>(icon->width) / static_cast<float>(icon->height)
                             : 1.0f;
    const float availH = std::max(r.height - t, 0.0f);
    float w = r.width, h = r.width / aspect;
    if (h > availH) {
        h = availH;
        w = h * aspect;
    }
    return {r.x + r.width * 0.5f - w * 0.5f, r.y + (availH - h) * 0.5f, w, h};
}

void GUIMinigamesSelection::DrawButton(int nButton, const Rect& r) {
    const GameButton& game = games[static_cast<size_t>(nButton)];
    const float t = 40 * GUIScale::Scale();
    GUI::DrawTexture(PictureRect(r, t, game.icon), game.icon);
    if (GUIUtils::DrawInvisibleButton(r) && !IsSwipeGesture()) {
        PlayClick();
        StartLoading(SceneNameFor(nButton));
    }
    GUIUtils::DrawButton({r.x, r.y + r.height - t, r.width, t}, LanguageUtils::Get(game.title), CustomStyle::BTN_5_1);
}

void GUIMinigamesSelection::DrawCustomGUI() { DrawDifficultySelector(); }

void GUIMinigamesSelection::DrawDifficultySelector() {
    static const char* const keys[DIFFICULTY_LEVELS] = {"STR_MINIGAME_DIFFICULTY_0", "STR_MINIGAME_DIFFICULTY_1",
                                                        "STR_MINIGAME_DIFFICULTY_2", "STR_MINIGAME_DIFFICULTY_3"};
    for (int value = 0; value < DIFFICULTY_LEVELS; ++value) {
        const Rect& r = rectDifficultyLevel[static_cast<size_t>(value)];
        const bool clicked = GUIUtils::DrawButton(r, nullptr, value == difficulty ? CustomStyle::BTN_4_1_SELECTED : CustomStyle::BTN_4_1);
        // The sprouts at the left end tell the level to a child who can't read the word beside them.
        const Texture* icon = static_cast<size_t>(value) < texDifficultyIcons.size() ? texDifficultyIcons[static_cast<size_t>(value)] : nullptr;
        float textLeft = r.x;
        if (icon) {
            const float aspect = icon->height > 0 ? static_cast<float>(icon->width) / static_cast<float>(icon->height) : 1;
            const float h = r.height * 0.8f;
            // Four sprouts are wide; they never take more than 45% of the button.
            const float w = std::min(h * aspect, r.width * 0.45f);
            const float hh = w / aspect;
            const Rect ri{r.x + r.height * 0.25f, r.y + (r.height - hh) * 0.5f - r.height * 0.04f, w, hh};
            GUI::DrawTexture(ri, icon);
            textLeft = ri.x + ri.width;
        }
        GUIUtils::DrawLabelCentered({textLeft, r.y, r.x + r.width - textLeft - r.height * 0.15f, r.height * 0.94f},
                                    LanguageUtils::Get(keys[value]));
        if (clicked) {
            PlayClick();
            SelectDifficulty(value);
        }
    }
}

void GUIMinigamesSelection::SelectDifficulty(int value) {
    difficulty = value;
    Prefs::SetInt("minigames_difficulty", value);
}
