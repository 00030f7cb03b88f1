#include "menus/gui_minigames_selection.h"

#include <algorithm>

#include "engine/imgui/gui.h"
#include "engine/l10n/localization.h"
#include "engine/render/renderer.h"
#include "engine/runtime/engine.h"
#include "engine/platform/preferences.h"
#include "framework/audio_utils.h"
#include "gui/gui_scale.h"
#include "gui/gui_utils.h"
#include "localization/language_utils.h"
#include "localization/localized_voiceover.h"
#include "framework/voice_player.h"
#include "engine/core/time.h"
#include "menus/menu_text.h"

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
    t.Field("texStarEarned", &GUIMinigamesSelection::texStarEarned);
    t.Field("texStarNotYet", &GUIMinigamesSelection::texStarNotYet);
    t.Field("texStarsPlate", &GUIMinigamesSelection::texStarsPlate);
    t.Field("audioStarEarned", &GUIMinigamesSelection::audioStarEarned);
    t.Field("difficulty", &GUIMinigamesSelection::difficulty).Hidden().NonSerialized();
}

void GUIMinigamesSelection::Start() {
    PagedFlowMenu::Start();
    // A value outside the four levels (an edited file) means the easiest.
    difficulty = Prefs::GetInt("minigames_difficulty", 0);
    if (difficulty < 0 || difficulty >= DIFFICULTY_LEVELS) difficulty = 0;
    baseSceneNames.clear();
    for (const GameButton& g : games) baseSceneNames.push_back(g.sceneName);
    stars.Show(baseSceneNames, difficulty);
    starsChimed = 0;
}

void GUIMinigamesSelection::LayOut() {
    PagedFlowMenu::LayOut();
    // Taller than the 30 units of the reference layout, to hold the sprouts above the word.
    for (int i = 0; i < DIFFICULTY_LEVELS; ++i)
        rectDifficultyLevel[static_cast<size_t>(i)] = GUIUtils::MakeRectCentered(static_cast<float>(i) * 100 - 180, 6, 96, 42);
}

void GUIMinigamesSelection::Update() {
    PagedFlowMenu::Update();
    stars.MarkSeenOnceLanded();
    // One chime per star as it lands; several stars landing in one frame chime once.
    const int landed = stars.LandedNewStars();
    if (landed > starsChimed) {
        starsChimed = landed;
        if (!IsLoading()) AudioUtils::PlaySound(Audio(), audioStarEarned, 1);
    }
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
    const Rect picture = PictureRect(r, t, game.icon);
    GUI::DrawTexture(picture, game.icon);
    stars.Draw(nButton, picture, texStarEarned, texStarNotYet, texStarsPlate);
    if (GUIUtils::DrawInvisibleButton(r) && !IsSwipeGesture() && pendingScene.empty()) {
        PlayClick();
        titleVoice.SetKey(game.title);
        LocalizedVoiceover::SayKey(Audio(), titleVoice);
        // The minigame loads while its name is said: the name goes on in the minigame's scene,
        // whose instruction follows it.
        if (VoicePlayer::IsSpeakingOn(Audio())) VoicePlayer::CarryOverSceneChange();
        pendingScene = SceneNameFor(nButton);
        StartLoading(pendingScene);
    }
    // The title on one line, shrunk when long: two wrapped lines would not fit the strip.
    const Rect strip{r.x, r.y + r.height - t, r.width, t};
    GUIUtils::DrawButton(strip, nullptr, CustomStyle::BTN_5_1);
    const Rect text{strip.x + strip.width * 0.04f, strip.y, strip.width * 0.92f, strip.height * 0.96f};
    GUI::Label(text, LanguageUtils::Get(game.title), MenuText::OneLine(CustomStyle::LABEL_CENTERED, TitleFontSize(text.width)));
}

// All titles at one size, that of the longest once shrunk to fit: a long title in small
// letters beside short ones in big letters looks like a lesser game.
int GUIMinigamesSelection::TitleFontSize(float boxWidth) const {
    const GuiStyle& style = MenuText::OneLine(CustomStyle::LABEL_CENTERED);
    IRenderer* renderer = Engine::Current().renderer;
    if (!renderer || style.fontSize <= 0) return 0;
    const std::string& language = bs::L10n::CurrentLanguageName();
    if (titleSizeCached_ >= 0 && titleSizeBoxWidth_ == boxWidth && titleSizeStyleSize_ == style.fontSize &&
        titleSizeLanguage_ == language)
        return titleSizeCached_;
    TextStyleSpec measure;
    measure.font = style.font;
    measure.fontSize = style.fontSize;
    measure.bold = style.bold;
    const float room = boxWidth - static_cast<float>(style.padding.left + style.padding.right);
    float fraction = 1;
    for (const GameButton& g : games) {
        const float width = renderer->MeasureText(measure, LanguageUtils::Get(g.title), 0).x;
        if (width > room && width > 0) fraction = std::min(fraction, room / width);
    }
    titleSizeCached_ = std::max(1, static_cast<int>(static_cast<float>(style.fontSize) * fraction));
    titleSizeBoxWidth_ = boxWidth;
    titleSizeStyleSize_ = style.fontSize;
    titleSizeLanguage_ = language;
    return titleSizeCached_;
}

void GUIMinigamesSelection::DrawCustomGUI() { DrawDifficultySelector(); }

void GUIMinigamesSelection::DrawDifficultySelector() {
    static const char* const keys[DIFFICULTY_LEVELS] = {"STR_MINIGAME_DIFFICULTY_0", "STR_MINIGAME_DIFFICULTY_1",
                                                        "STR_MINIGAME_DIFFICULTY_2", "STR_MINIGAME_DIFFICULTY_3"};
    for (int value = 0; value < DIFFICULTY_LEVELS; ++value) {
        const Rect& r = rectDifficultyLevel[static_cast<size_t>(value)];
        const bool clicked = GUIUtils::DrawButton(r, nullptr, value == difficulty ? CustomStyle::BTN_4_1_SELECTED : CustomStyle::BTN_4_1);
        // The sprouts on top tell the level to a child who can't read the word below them.
        const Texture* icon = static_cast<size_t>(value) < texDifficultyIcons.size() ? texDifficultyIcons[static_cast<size_t>(value)] : nullptr;
        const float pad = r.height * 0.1f;
        float textTop = r.y + pad;
        if (icon) {
            const float aspect = icon->height > 0 ? static_cast<float>(icon->width) / static_cast<float>(icon->height) : 1;
            float h = r.height * 0.44f, w = h * aspect;
            if (w > r.width * 0.8f) {
                w = r.width * 0.8f;
                h = w / aspect;
            }
            GUI::DrawTexture({r.x + (r.width - w) * 0.5f, r.y + pad * 0.5f, w, h}, icon);
            textTop = r.y + pad * 0.5f + h;
        }
        // The face ends above the button's thick lower rim.
        MenuText::Draw({r.x + r.width * 0.06f, textTop, r.width * 0.88f, r.y + r.height * 0.84f - textTop},
                       LanguageUtils::Get(keys[value]), CustomStyle::LABEL_CENTERED, 0.8f);
        if (clicked) {
            PlayClick();
            SelectDifficulty(value);
        }
    }
}

void GUIMinigamesSelection::SelectDifficulty(int value) {
    const bool changed = value != difficulty;
    difficulty = value;
    Prefs::SetInt("minigames_difficulty", value);
    if (changed) {
        stars.Show(baseSceneNames, difficulty);
        starsChimed = 0;
    }
}
