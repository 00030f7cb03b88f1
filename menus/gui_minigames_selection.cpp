#include "menus/gui_minigames_selection.h"

#include <algorithm>
#include <cmath>

#include "engine/imgui/focus.h"
#include "engine/imgui/gui.h"
#include "engine/l10n/localization.h"
#include "engine/render/renderer.h"
#include "engine/runtime/engine.h"
#include "framework/audio_utils.h"
#include "framework/level_nudge.h"
#include "framework/profiles.h"
#include "gui/gui_scale.h"
#include "gui/gui_utils.h"
#include "localization/language_utils.h"
#include "localization/localized_voiceover.h"
#include "framework/voice_player.h"
#include "engine/core/time.h"
#include "gui/menu_text.h"
#include "minigames/scene_background.h"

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
    t.Field("texTabGlow", &GUIMinigamesSelection::texTabGlow);
    t.Field("difficulty", &GUIMinigamesSelection::difficulty).Hidden().NonSerialized();
}

void GUIMinigamesSelection::Start() {
    // A short last row of cards stands in the middle, under the full ones.
    centerShortLastRow_ = true;
    PagedFlowMenu::Start();
    // The child playing's own choice.
    difficulty = Profiles::Difficulty();
    baseSceneNames.clear();
    for (const GameButton& g : games) baseSceneNames.push_back(g.sceneName);
    stars.Show(baseSceneNames, difficulty);
    starsChimed = 0;
    glowingTab = LevelNudge::GlowingTab();
    glowSince = Time::time();
    if (glowingTab >= 0 && LevelNudge::TakeHarderVoice()) {
        nudgeVoice.SetKey(LevelNudge::HARDER_KEY);
        LocalizedVoiceover::SayKey(Audio(), nudgeVoice);
    }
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

std::string GUIMinigamesSelection::SceneNameFor(int gameIndex) const {
    const int d = std::clamp(difficulty, 0, DIFFICULTY_LEVELS - 1);
    return games[static_cast<size_t>(gameIndex)].sceneName + difficultyLevelSceneNameAdditions[static_cast<size_t>(d)];
}

namespace {
// The stars stand on the picture's bottom edge and reach this fraction of its height below it
// (a star is at most 0.36 of the picture high and a quarter of it hangs below, with its plate).
constexpr float STARS_BELOW = 0.36f * 0.3f;
constexpr float CARD_GAP_X = 10, CARD_GAP_Y = 8, SIDE_MARGIN = 8, TAB_TOP = 4, TAB_GAP = 4;
// Reference units below the cards: a little air, or the row of page dots.
constexpr float BOTTOM_MARGIN = 6;
constexpr float DOTS_BAND = PagedFlowMenu::DOT_HIT_SIZE + 4;
constexpr float PICTURE_ASPECT = 200.0f / 160.0f;
// The font of the tab captions, at most (reference units).
constexpr float TAB_FONT = 14;
// The tabs' font in pixels: the size above, but never below a readable caption.
int TabFontSize() { return std::max(MenuText::MIN_READABLE_PX, static_cast<int>(TAB_FONT * GUIScale::Scale())); }

}  // namespace

Rect GUIMinigamesSelection::PictureRect(const Rect& r, float t, const Texture* icon) {
    // The pictures are not square (200 x 160): the largest box of the picture's own shape that
    // fits above the title strip and the stars, centred; never stretched.
    const float aspect = icon && icon->width > 0 && icon->height > 0
                             ? static_cast<float>(icon->width) / static_cast<float>(icon->height)
                             : 1.0f;
    const float availH = std::max(r.height - t, 0.0f) / (1 + STARS_BELOW);
    float w = r.width, h = r.width / aspect;
    if (h > availH) {
        h = availH;
        w = h * aspect;
    }
    return {r.x + r.width * 0.5f - w * 0.5f, r.y + (availH - h) * 0.5f, w, h};
}

void GUIMinigamesSelection::ChooseGrid(float w, float h) {
    const float s = GUIScale::Scale();
    const float top = TAB_TOP + LayOutTabs(w) + 6;
    const int n = std::max(static_cast<int>(games.size()), 1);
    struct Grid {
        int columns = 0, rows = 0;
        float cardW = 0, cardH = 0, picture = 0;
        bool paged = false;
    };
    auto measure = [&](int columns, int rows, bool paged) {
        Grid g{columns, rows, 0, 0, 0, paged};
        const float side = paged ? ARROW_SIZE + 2 * ARROW_MARGIN + 4 : SIDE_MARGIN;
        const float bottom = paged ? DOTS_BAND : BOTTOM_MARGIN;
        g.cardW = (w - 2 * side - CARD_GAP_X * static_cast<float>(columns - 1)) / static_cast<float>(columns);
        g.cardH = (h - top - bottom - CARD_GAP_Y * static_cast<float>(rows - 1)) / static_cast<float>(rows);
        g.picture = std::min(g.cardW / PICTURE_ASPECT, (g.cardH - TITLE_STRIP) / (1 + STARS_BELOW));
        return g;
    };
    // Fewer pages first, then the bigger picture, then the wider card (room for the titles).
    auto better = [n](const Grid& a, const Grid& b) {
        if (b.columns == 0) return true;
        const int pagesA = (n + a.columns * a.rows - 1) / (a.columns * a.rows), pagesB = (n + b.columns * b.rows - 1) / (b.columns * b.rows);
        if (pagesA != pagesB) return pagesA < pagesB;
        if (a.picture != b.picture) return a.picture > b.picture;
        return a.cardW > b.cardW;
    };
    // All cards on one page where each can be big enough to see and to read; pages otherwise.
    Grid best;
    for (int columns = 1; columns <= n; ++columns) {
        const Grid g = measure(columns, (n + columns - 1) / columns, false);
        if (g.cardW >= MIN_CARD_WIDTH && g.picture >= MIN_PICTURE_HEIGHT && better(g, best)) best = g;
    }
    if (best.columns == 0) {
        for (int columns = 1; columns <= n; ++columns)
            for (int rows = 1; columns * rows < n; ++rows) {
                const Grid g = measure(columns, rows, true);
                if (g.cardW >= MIN_CARD_WIDTH && g.picture >= MIN_PICTURE_HEIGHT && better(g, best)) best = g;
            }
    }
    if (best.columns == 0) best = measure(1, 1, true);  // a screen too small for anything: one card a page
    // The card is no bigger than its picture needs, with a little room beside it for a title:
    // picture and title stay together, and the page stands in the middle of the spare room.
    best.cardW = std::min(best.cardW, std::max(best.picture * PICTURE_ASPECT + 24, MIN_CARD_WIDTH));
    best.cardH = std::min(best.cardH, best.picture * (1 + STARS_BELOW) + TITLE_STRIP);
    buttonColumnsPerPage = best.columns;
    buttonRowsPerPage = best.rows;
    spaceBtwColumns = CARD_GAP_X;
    spaceBtwRows = CARD_GAP_Y;
    baseDisplayAreaWidth = best.cardW * static_cast<float>(best.columns);
    baseDisplayAreaHeight = best.cardH * static_cast<float>(best.rows);
    centerPageIfNotFull = true;
    // The page stands in the middle of the band between the tabs and the bottom (or the dots).
    reservedOnTop = (top - (best.paged ? DOTS_BAND : BOTTOM_MARGIN)) * s;
}

std::array<float, GUIMinigamesSelection::DIFFICULTY_LEVELS> GUIMinigamesSelection::TabWordWidths() const {
    const float s = GUIScale::Scale();
    IRenderer* renderer = Engine::Current().renderer;
    static const char* const keys[DIFFICULTY_LEVELS] = {"STR_MINIGAME_DIFFICULTY_0", "STR_MINIGAME_DIFFICULTY_1",
                                                        "STR_MINIGAME_DIFFICULTY_2", "STR_MINIGAME_DIFFICULTY_3"};
    const GuiStyle& style = MenuText::OneLine(CustomStyle::LABEL_CENTERED);
    TextStyleSpec measure;
    measure.font = style.font;
    measure.fontSize = std::max(1, std::min(style.fontSize, TabFontSize()));
    measure.bold = style.bold;
    const float pad = static_cast<float>(style.padding.left + style.padding.right) / s + 12;
    std::array<float, DIFFICULTY_LEVELS> want{};
    for (int i = 0; i < DIFFICULTY_LEVELS; ++i) {
        const float text = renderer ? renderer->MeasureText(measure, LanguageUtils::Get(keys[i]), 0).x / s : 0;
        want[static_cast<size_t>(i)] = std::max(MIN_TAB_WIDTH, text + pad);
    }
    return want;
}

std::array<float, GUIMinigamesSelection::DIFFICULTY_LEVELS> GUIMinigamesSelection::EvenedTabWidths(
    const std::array<float, DIFFICULTY_LEVELS>& want, float sum, float room, int perRow, bool twoRows) {
    std::array<float, DIFFICULTY_LEVELS> width{};
    if (sum >= room) {
        for (size_t i = 0; i < width.size(); ++i) width[i] = want[i] * room / sum;
        return width;
    }
    // The even width e with sum(max(want, e)) filling the row, but no wider than needed.
    float even = room / static_cast<float>(perRow);
    for (int pass = 0; pass < DIFFICULTY_LEVELS && !twoRows; ++pass) {
        float fixed = 0;
        int free = 0;
        for (float v : want)
            if (v > even) fixed += v;
            else ++free;
        if (free == 0) break;
        even = (room - fixed) / static_cast<float>(free);
    }
    even = std::min(even, 120.0f);
    for (size_t i = 0; i < width.size(); ++i) width[i] = std::max(want[i], even);
    // Two of a row share what their words leave.
    for (size_t i = 0; twoRows && i < width.size(); i += 2) {
        const float spare = std::max(room - want[i] - want[i + 1], 0.0f) * 0.5f;
        width[i] = want[i] + spare;
        width[i + 1] = want[i + 1] + spare;
    }
    return width;
}

float GUIMinigamesSelection::LayOutTabs(float w) {
    // Each tab as wide as its word needs at the tabs' size (a long "Very hard" gets more room
    // than a short "Easy"), then all evened out as far as the row allows.
    const std::array<float, DIFFICULTY_LEVELS> want = TabWordWidths();
    float sum = 0;
    for (float v : want) sum += v;
    // Right of the close button, up to the screen's edge; two rows of two where one row would
    // squeeze the words.
    const float left = 4 + 48 + 6, right = w - 4;
    const bool twoRows = sum > right - left - TAB_GAP * (DIFFICULTY_LEVELS - 1);
    const int perRow = twoRows ? DIFFICULTY_LEVELS / 2 : DIFFICULTY_LEVELS;
    if (twoRows) {
        float widest = 0;
        for (int i = 0; i < DIFFICULTY_LEVELS; i += 2) widest = std::max(widest, want[static_cast<size_t>(i)] + want[static_cast<size_t>(i) + 1]);
        sum = widest;
    }
    const float room = right - left - TAB_GAP * static_cast<float>(perRow - 1);
    const std::array<float, DIFFICULTY_LEVELS> width = EvenedTabWidths(want, sum, room, perRow, twoRows);
    const float rowHeight = twoRows ? TWO_ROW_TAB_HEIGHT : TAB_HEIGHT;
    for (int row = 0; row * perRow < DIFFICULTY_LEVELS; ++row) {
        const size_t first = static_cast<size_t>(row * perRow);
        float total = TAB_GAP * static_cast<float>(perRow - 1);
        for (size_t i = first; i < first + static_cast<size_t>(perRow); ++i) total += width[i];
        float x = left + std::max(room + TAB_GAP * static_cast<float>(perRow - 1) - total, 0.0f) * 0.5f;
        const float y = TAB_TOP + static_cast<float>(row) * (rowHeight + TAB_GAP);
        for (size_t i = first; i < first + static_cast<size_t>(perRow); ++i) {
            rectDifficultyLevel[i] = GUIUtils::MakeRect(x, y, width[i], rowHeight);
            x += width[i] + TAB_GAP;
        }
    }
    return twoRows ? 2 * rowHeight + TAB_GAP : rowHeight;
}

Rect GUIMinigamesSelection::TitleTextBox(const Rect& strip) const {
    // Some air above and below, so that two lines do not touch the strip's edges.
    return {strip.x + strip.width * 0.04f, strip.y + strip.height * 0.07f, strip.width * 0.92f, strip.height * 0.84f};
}

void GUIMinigamesSelection::DrawButton(int nButton, const Rect& r) {
    const GameButton& game = games[static_cast<size_t>(nButton)];
    const float t = TITLE_STRIP * GUIScale::Scale();
    Rect picture = PictureRect(r, t, game.icon);
    // Under the mouse the picture lifts a little (the button's touch area stays).
    if (GUI::IsHovered(r)) picture.y -= picture.height * 0.04f;
    GUI::DrawTexture(picture, game.icon);
    stars.Draw(nButton, picture, texStarEarned, texStarNotYet, texStarsPlate);
    // A finger on a minigame: its background is rasterised while the finger is down, so the
    // minigame's first frame after the release waits less for it.
    if (const GuiEvent& e = GUI::CurrentEvent(); e.type == GuiEventType::MouseDown && r.Contains(e.mousePosition) && pendingScene.empty())
        SceneBackground::PrepareFor(SceneNameFor(nButton));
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
    const Rect strip{r.x, r.y + r.height - t, r.width, t};
    GUIUtils::DrawButton(strip, nullptr, CustomStyle::BTN_5_1);
    const Rect text = TitleTextBox(strip);
    FitTitles(text);
    GUI::Label(text, titleText_[static_cast<size_t>(nButton)],
               MenuText::OneLine(CustomStyle::LABEL_CENTERED, titleSize_[static_cast<size_t>(nButton)]));
}

const std::string& GUIMinigamesSelection::TitleAsDrawn(int gameIndex) const {
    static const std::string none;
    return gameIndex >= 0 && static_cast<size_t>(gameIndex) < titleText_.size() ? titleText_[static_cast<size_t>(gameIndex)] : none;
}

int GUIMinigamesSelection::TitleFontSizeOf(int gameIndex) const {
    return gameIndex >= 0 && static_cast<size_t>(gameIndex) < titleSize_.size() ? titleSize_[static_cast<size_t>(gameIndex)] : 0;
}

void GUIMinigamesSelection::FitTitles(const Rect& box) const {
    const GuiStyle& style = MenuText::OneLine(CustomStyle::LABEL_CENTERED);
    const std::string& language = bs::L10n::CurrentLanguageName();
    if (titleBoxWidth_ == box.width && titleBoxHeight_ == box.height && titleStyleSize_ == style.fontSize &&
        titleLanguage_ == language && titleColumns_ == buttonColumnsPerPage && titleText_.size() == games.size())
        return;
    titleBoxWidth_ = box.width;
    titleBoxHeight_ = box.height;
    titleStyleSize_ = style.fontSize;
    titleLanguage_ = language;
    titleColumns_ = buttonColumnsPerPage;
    const size_t n = games.size();
    titleText_.assign(n, std::string());
    titleSize_.assign(n, std::max(style.fontSize, 1));
    // One size for each row of cards: the largest at which every title of the row fits, so a
    // long title shrinks its own row only.
    const Vec2 room{box.width, box.height};
    const int perPage = std::max(buttonRowsPerPage * buttonColumnsPerPage, 1);
    const int columns = std::max(buttonColumnsPerPage, 1);
    auto rowOf = [&](size_t i) { return (i / static_cast<size_t>(perPage)) * 1000 + (i % static_cast<size_t>(perPage)) / static_cast<size_t>(columns); };
    std::vector<std::string_view> row;
    for (size_t first = 0; first < n;) {
        size_t last = first;
        while (last + 1 < n && rowOf(last + 1) == rowOf(first)) ++last;
        row.clear();
        for (size_t i = first; i <= last; ++i) row.push_back(LanguageUtils::Get(games[i].title));
        const int size = MenuText::LargestSizeBetweenWords(row, style, room);
        for (size_t i = first; i <= last; ++i) {
            // What does not fit even at the smallest size is left to the renderer to shrink.
            if (!MenuText::FitBetweenWords(row[i - first], style, size, room, &titleText_[i])) titleText_[i].assign(row[i - first]);
            titleSize_[i] = size;
        }
        first = last + 1;
    }
}

void GUIMinigamesSelection::DrawCustomGUI() { DrawDifficultySelector(); }

void GUIMinigamesSelection::DrawDifficultySelector() {
    static const char* const keys[DIFFICULTY_LEVELS] = {"STR_MINIGAME_DIFFICULTY_0", "STR_MINIGAME_DIFFICULTY_1",
                                                        "STR_MINIGAME_DIFFICULTY_2", "STR_MINIGAME_DIFFICULTY_3"};
    for (int value = 0; value < DIFFICULTY_LEVELS; ++value) {
        const Rect& r = rectDifficultyLevel[static_cast<size_t>(value)];
        const CustomStyle look = value == difficulty ? CustomStyle::BTN_4_1_SELECTED : CustomStyle::BTN_4_1;
        bool clicked = false;
        Rect face = r;
        if (value == glowingTab) {
            // The face hops; the touch area and the focus ring stay where the tab stands.
            face = TabFace(value);
            DrawTabGlow(face);
            GUI::Box(face, "", GUIUtils::GetStyle(look));
            clicked = GUIUtils::DrawInvisibleButton(r);
        } else {
            clicked = GUIUtils::DrawButton(r, nullptr, look);
        }
        // The sprouts on top tell the level to a child who can't read the word below them.
        const Texture* icon = static_cast<size_t>(value) < texDifficultyIcons.size() ? texDifficultyIcons[static_cast<size_t>(value)] : nullptr;
        const float pad = face.height * 0.1f;
        float textTop = face.y + pad;
        if (icon) {
            const float aspect = icon->height > 0 ? static_cast<float>(icon->width) / static_cast<float>(icon->height) : 1;
            float h = face.height * 0.38f, w = h * aspect;
            if (w > face.width * 0.8f) {
                w = face.width * 0.8f;
                h = w / aspect;
            }
            GUI::DrawTexture({face.x + (face.width - w) * 0.5f, face.y + pad * 0.5f, w, h}, icon);
            textTop = face.y + pad * 0.5f + h;
        }
        // The face ends above the button's thick lower rim.
        const Rect text{face.x + face.width * 0.04f, textTop, face.width * 0.92f, face.y + face.height * 0.86f - textTop};
        GUI::Label(text, LanguageUtils::Get(keys[value]),
                   MenuText::OneLine(CustomStyle::LABEL_CENTERED, TabFontSize()));
        if (clicked) {
            PlayClick();
            SelectDifficulty(value);
        }
    }
}

Rect GUIMinigamesSelection::TabFace(int value) const {
    Rect face = rectDifficultyLevel[static_cast<size_t>(value)];
    if (value != glowingTab) return face;
    // A small eased hop now and then, not a restless bounce: still long enough to be seen
    // from the corner of an eye.
    const float t = std::fmod(std::max(Time::time() - glowSince, 0.0f), HOP_PERIOD);
    if (t < HOP_SECONDS) face.y -= std::sin(3.14159265f * t / HOP_SECONDS) * HOP_HEIGHT * GUIScale::Scale();
    return face;
}

void GUIMinigamesSelection::DrawTabGlow(const Rect& face) const {
    if (!texTabGlow) return;
    // A warm halo that breathes slowly; tangerine, so that it is never taken for the yellow
    // focus ring.
    const float grow = GLOW_MARGIN * GUIScale::Scale();
    const float breath = 0.5f + 0.5f * std::sin(2 * 3.14159265f * std::max(Time::time() - glowSince, 0.0f) / GLOW_PERIOD);
    const Color before = GUI::GetColor();
    GUI::SetColor({before.r, before.g, before.b, before.a * (0.7f + 0.3f * breath)});
    GUI::DrawTexture({face.x - grow, face.y - grow, face.width + 2 * grow, face.height + 2 * grow}, texTabGlow);
    GUI::SetColor(before);
}

void GUIMinigamesSelection::SelectDifficulty(int value) {
    // The child chose: a hint, taken or not, has been seen.
    glowingTab = -1;
    LevelNudge::Dismiss();
    const bool changed = value != difficulty;
    difficulty = value;
    Profiles::SetDifficulty(value);
    if (changed) {
        stars.Show(baseSceneNames, difficulty);
        starsChimed = 0;
    }
}
