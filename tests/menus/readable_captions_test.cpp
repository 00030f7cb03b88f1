// Every caption of every screen, in every language, at the smallest landscape screen (480 x 320)
// and at upright and square ones (phones and tablets held upright, a square window): drawn at no
// less than 12 px and inside its box once the text has been fitted to it, and every dialog inside
// the screen with its margin. The screens run on the null backend; only the text goes through the
// real renderer's layout (real faces, shaping, line breaking and shrinking), measured without
// drawing a pixel.

#include <algorithm>
#include <map>
#include <memory>
#include <sstream>
#include <tuple>

#include "engine/backend/sdl/sdl_text.h"
#include "engine/core/run_state.h"
#include "engine/l10n/localization.h"
#include "framework/assets.h"
#include "framework/game.h"
#include "localization/language_utils.h"
#include "gui/popup.h"
#include "framework/progress_store.h"
#include "menus/gui_language_setup.h"
#include "menus/gui_minigames_selection.h"
#include "menus/gui_parents_page.h"
#include "menus/time_limit_control.h"
#include "menus/gui_resolution_setup.h"
#include "gui/menu_text.h"
#include "services/parental_gate.h"
#include "services/user_satisfaction_survey.h"
#include "tests/menus/menus_fixture.h"
#include "world/cutscene.h"

using namespace bs;

namespace {

constexpr int MIN_CAPTION_PX = 12;

// Draws nothing but fits every text as the SDL renderer would, and keeps the last frame's.
class FittingRenderer final : public IRenderer {
public:
    explicit FittingRenderer(Vec2 size) : size_(size) {}
    struct Caption {
        std::string text;
        Rect rect;
        SdlText::Fitted fitted;
    };
    std::vector<Caption> current, last;
    // The GUI's pictures in drawing order (a dialog's background, then what stands on it).
    std::vector<TextureDrawCmd> textures, lastTextures;

    Vec2 ScreenSize() const override { return size_; }
    void BeginFrame(Color) override {
        current.clear();
        textures.clear();
    }
    void DrawSprite(const SpriteDrawCmd&) override {}
    void DrawTexture(const TextureDrawCmd& cmd) override { textures.push_back(cmd); }
    void DrawRect(const Rect&, Color) override {}
    void DrawText(const TextDrawCmd& cmd) override {
        // The same caption in the same box comes back every frame: fitted once.
        std::ostringstream key;
        key << cmd.text << '\x1f' << cmd.rect.width << 'x' << cmd.rect.height << '/' << cmd.style.fontSize << '/'
            << cmd.style.font << cmd.style.bold << cmd.wordWrap << cmd.shrinkToFit << cmd.style.outlineWidth << '/' << language_;
        auto it = fitted_.find(key.str());
        if (it == fitted_.end()) it = fitted_.emplace(key.str(), text_.Fit(cmd)).first;
        current.push_back({std::string(cmd.text), cmd.rect, it->second});
    }
    Vec2 MeasureText(const TextStyleSpec& style, std::string_view text, float wrapWidth) override {
        return text_.Measure(style, text, wrapWidth);
    }
    void EndFrame() override {
        last = current;
        lastTextures = textures;
        text_.EndFrame();
    }
    bool SaveScreenshot(const std::string&) override { return false; }
    bool CanDrawText(std::string_view text) override { return text_.CanDraw(text); }
    void SetLanguageHint(const std::string& code) override {
        language_ = code;
        text_.SetLanguage(code);
    }

private:
    Vec2 size_;
    SdlText text_;
    std::string language_;
    std::map<std::string, SdlText::Fitted> fitted_;
};

struct Shape {
    int w, h;
};

class ReadableCaptions : public MenusTest, public ::testing::WithParamInterface<std::tuple<std::string, Shape>> {
protected:
    // The same null backends, but with the fitting renderer.
    void ChooseRunOptions(RunOptions& options) override {
        MenusTest::ChooseRunOptions(options);
        options.backends->renderer = fitting.get();
    }
    void SetUp() override {
        MenusTest::SetUp();
        null.platform.platform = RuntimePlatform::Android;  // no window-size redirect
        Prefs::SetInt("has_set_language", 1);
        ASSERT_TRUE(L10n::SwitchLanguage(Language()));
        GUIUtils::AdjustFontAlignmentForCurLanguage();
    }
    void TearDown() override {
        Progress::SetKeptAcrossRuns(true);
        MenusTest::TearDown();
        fitting.reset();
    }

    static const std::string& Language() { return std::get<0>(GetParam()); }
    static std::string Where() {
        const Shape& s = std::get<1>(GetParam());
        return Language() + " at " + std::to_string(s.w) + "x" + std::to_string(s.h);
    }

    // Checks the captions of the last drawn frame; `where` names the screen in a failure.
    void Check(const std::string& where) {
        RunFrames(2);
        ++screensChecked;
        const Vec2 screen = fitting->ScreenSize();
        // Every screen of the walk says something; none drawn means the walk went wrong.
        EXPECT_FALSE(fitting->last.empty()) << where << ", " << Where() << ": no caption drawn";
        CheckDialogs(where, screen);
        for (const auto& c : fitting->last) {
            // A box wholly off the screen (a neighbouring page) shows nothing.
            const bool onScreen = c.rect.x < screen.x && c.rect.y < screen.y && c.rect.x + c.rect.width > 0 && c.rect.y + c.rect.height > 0;
            if (!onScreen) continue;
            const std::string what = where + ", " + Where() + ", \"" + c.text + "\"";
            if (!c.fitted.drawn) {
                ADD_FAILURE() << what << ": no face lays it out";
                continue;
            }
            smallest = std::min(smallest, c.fitted.fontSize);
            if (c.fitted.fontSize < MIN_CAPTION_PX) ADD_FAILURE() << what << ": " << c.fitted.fontSize << " px";
            if (!c.fitted.fits)
                ADD_FAILURE() << what << ": " << c.fitted.size.x << "x" << c.fitted.size.y << " px does not fit its box of "
                              << c.rect.width << "x" << c.rect.height;
            CheckLineBreaks(what, c.text, c.fitted);
            // One that the screen's edge cuts shows half a caption.
            const float slack = 0.5f;
            const bool inside = c.rect.x >= -slack && c.rect.y >= -slack && c.rect.x + c.rect.width <= screen.x + slack &&
                                c.rect.y + c.rect.height <= screen.y + slack;
            if (!inside)
                ADD_FAILURE() << what << ": the screen's edge cuts its box (" << c.rect.x << ", " << c.rect.y << ", "
                              << c.rect.width << "x" << c.rect.height << ")";
        }
    }

    // Korean lines end between words only; no Japanese line starts with a closing mark or a
    // small kana.
    void CheckLineBreaks(const std::string& what, std::string text, const SdlText::Fitted& fitted) {
        if (fitted.lines < 2) return;
        if (Language() == "KO") {
            std::replace(text.begin(), text.end(), '\n', ' ');
            std::string joined;
            for (size_t i = 0; i < fitted.lineTexts.size(); ++i) joined += (i ? " " : "") + fitted.lineTexts[i];
            if (joined != text) ADD_FAILURE() << what << ": a line ends inside a word";
        }
        if (Language() == "JA") {
            for (size_t i = 1; i < fitted.lineTexts.size(); ++i)
                for (const char* mark : {"\u3002", "\u3001", "\u3083", "\u3085", "\u3087", "\u3063", "\u30E3", "\u30E5", "\u30E7", "\u30C3"})
                    if (fitted.lineTexts[i].rfind(mark, 0) == 0) ADD_FAILURE() << what << ": line " << i + 1 << " starts with " << mark;
        }
    }

    // A dialog up on the screen keeps a twentieth of the short side free all round, and all
    // that is drawn on it (its buttons, the grown-ups' close button) is on the screen.
    void CheckDialogs(const std::string& where, Vec2 screen) {
        const Texture* dialog = Assets::Instance() ? Assets::Instance()->texBgDialog : nullptr;
        EXPECT_NE(dialog, nullptr);
        const float margin = std::min(screen.x, screen.y) / 20 - 0.5f;
        bool onDialog = false;
        for (const TextureDrawCmd& t : fitting->lastTextures) {
            const Rect& r = t.rect;
            if (t.texture == dialog) {
                onDialog = true;
                ++dialogsChecked;
                if (r.x < margin || r.y < margin || r.xMax() > screen.x - margin || r.yMax() > screen.y - margin)
                    ADD_FAILURE() << where << ", " << Where() << ": the dialog (" << r.x << ", " << r.y << ", " << r.width << "x"
                                  << r.height << ") leaves less than a twentieth of the short side free";
            } else if (onDialog && (r.x < -0.5f || r.y < -0.5f || r.xMax() > screen.x + 0.5f || r.yMax() > screen.y + 0.5f)) {
                ADD_FAILURE() << where << ", " << Where() << ": a picture on the dialog (" << (t.texture ? t.texture->name : "")
                              << ") is off the screen";
            }
        }
    }

    void CheckPagesOf(PagedFlowMenu* menu, const std::string& where) {
        ASSERT_NE(menu, nullptr) << where;
        for (int page = 0; page < std::max(menu->NumPages(), 1); ++page) {
            menu->FocusOnPage(page);
            Check(where + " page " + std::to_string(page + 1));
        }
    }

    std::unique_ptr<FittingRenderer> fitting = std::make_unique<FittingRenderer>(
        Vec2{static_cast<float>(std::get<1>(GetParam()).w), static_cast<float>(std::get<1>(GetParam()).h)});
    int smallest = 1000;
    int screensChecked = 0, dialogsChecked = 0;
};

TEST_P(ReadableCaptions, OnEveryScreen) {
    Launch("StartScreen");
    Check("start screen");
    auto* start = Find<GUIStartScreen>();
    ASSERT_NE(start, nullptr);
    TapRect(start->rectParentsBtn);
    ASSERT_TRUE(ParentalGate::IsShown());
    Check("adult check");
    TapRect(ParentalGate::instance()->RectClose());
    ASSERT_FALSE(ParentalGate::IsShown());

    UserSatisfactionSurvey::Show();
    Check("satisfaction survey");
    ASSERT_TRUE(UserSatisfactionSurvey::IsShown());
    TapRect(UserSatisfactionSurvey::instance()->RectClose());
    ASSERT_FALSE(UserSatisfactionSurvey::IsShown());

    Launch("MinigamesSelection");
    auto* selection = Find<GUIMinigamesSelection>();
    ASSERT_NE(selection, nullptr);
    for (int d = 0; d < GUIMinigamesSelection::DIFFICULTY_LEVELS; ++d) {
        selection->SelectDifficulty(d);
        CheckPagesOf(selection, "minigame selection, difficulty " + std::to_string(d));
    }

    Launch("LanguageSetup");
    CheckPagesOf(Find<GUILanguageSetup>(), "language screen");
    Launch("ResolutionSetup");
    CheckPagesOf(Find<GUIResolutionSetup>(), "window size screen");

    Launch("ParentsPage");
    auto* parents = Find<GUIParentsPage>();
    ASSERT_NE(parents, nullptr);
    Check("parents' page");
    TapRect(parents->RectReset());
    Check("parents' page, asking before the reset");
    Escape();
    // A second child, whose card opens at once (with a button to remove them), and the question
    // before the removal.
    TapRect(parents->RectTab(1));
    ASSERT_TRUE(parents->Card().IsOpen());
    Check("a child's card");
    TapRect(parents->Card().RectRow(ParentsChildCard::Row::Name));
    Check("a child's card, typing the name");
    Escape();
    // The longest of the limits in words: "45 minutes a day" and the like.
    for (int i = 0; i < 5; ++i) TapRect(parents->Card().TimeLimit().RectHigher());
    Check("a child's card, with a daily play time");
    TapRect(parents->Card().RectRow(ParentsChildCard::Row::Remove));
    ASSERT_TRUE(parents->Card().IsConfirmingRemove());
    Check("a child's card, asking before the removal");
    Escape();
    Escape();
    Progress::SetKeptAcrossRuns(false);
    Launch("ParentsPage");
    ASSERT_GT(Find<GUIParentsPage>()->RectNote().height, 0);
    Check("parents' page, progress not kept");

    Launch("DemoCutscene");
    auto* cutscene = Find<Cutscene>();
    ASSERT_NE(cutscene, nullptr);
    for (int line = 0; line < static_cast<int>(cutscene->conversation.size()); ++line) {
        cutscene->nCurLine = line;
        Check("cutscene line " + std::to_string(line + 1));
    }

    for (const char* base : {"SchulteTable", "Memory", "Reaction", "Correction", "RecallSubset", "DragIntoBuckets", "RecallBuckets"}) {
        for (const char* suffix : GUIMinigamesSelection::difficultyLevelSceneNameAdditions) {
            const std::string scene = std::string(base) + suffix;
            Launch(scene);
            ASSERT_EQ(Scene(), scene);
            Check(scene);
            auto* game = Find<Game>();
            ASSERT_NE(game, nullptr) << scene;
            // The instruction popup, when the scene starts with one, then the game itself.
            if (game->showInstructionPopupAtStart) {
                TapRect(Popup::RectBtnCenter());
                Check(scene + " playing");
            }
            if (!game->explanationGamePurpose.empty() || !game->explanationTip.empty()) {
                TapRect(GUIUtils::MakeRect(-52, 4, 48, 48));  // the question button
                Check(scene + " explanation");
            }
        }
    }
    // The walk opened the adult check, the survey, the reset question and the minigames' help.
    EXPECT_GE(dialogsChecked, 3 + 28);
    std::printf("%s: %d screens, %d dialogs, smallest caption %d px\n", Where().c_str(), screensChecked, dialogsChecked, smallest);
}

// A title takes a second line only in place of a space, or after full-width punctuation in a
// language written without spaces; and a long title makes its own row of cards smaller, not the
// other.
TEST_P(ReadableCaptions, TitlesBreakBetweenWordsAndShrinkOnlyTheirOwnRow) {
    Launch("MinigamesSelection");
    auto* selection = Find<GUIMinigamesSelection>();
    ASSERT_NE(selection, nullptr);
    RunFrames(2);
    std::map<int, int> sizeOfRow;
    const int columns = selection->buttonColumnsPerPage;
    for (int n = 0; n < static_cast<int>(selection->games.size()); ++n) {
        const std::string& title = LanguageUtils::Get(selection->games[static_cast<size_t>(n)].title);
        const std::string& drawn = selection->TitleAsDrawn(n);
        const size_t cut = drawn.find('\n');
        if (cut == std::string::npos) {
            EXPECT_EQ(drawn, title);
        } else {
            const std::string first = drawn.substr(0, cut), second = drawn.substr(cut + 1);
            const bool atSpace = title == first + " " + second;
            const bool afterMark = title == first + second && first.size() >= 3 &&
                                   (first.compare(first.size() - 3, 3, "\uFF1A") == 0 || first.compare(first.size() - 3, 3, "\u3001") == 0 ||
                                    first.compare(first.size() - 3, 3, "\u3002") == 0 || first.compare(first.size() - 3, 3, "\uFF01") == 0 ||
                                    first.compare(first.size() - 3, 3, "\uFF1F") == 0 || first.compare(first.size() - 3, 3, "\uFF0C") == 0);
            EXPECT_TRUE(atSpace || afterMark) << Where() << ": \"" << title << "\" drawn as \"" << drawn << "\"";
            EXPECT_EQ(second.find('\n'), std::string::npos) << "two lines at most";
        }
        const int row = n / columns;
        if (!sizeOfRow.count(row)) sizeOfRow[row] = selection->TitleFontSizeOf(n);
        EXPECT_EQ(selection->TitleFontSizeOf(n), sizeOfRow[row]) << Where() << ": one size a row, game " << n;
    }
    // Finnish's long "Numerot järjestykseen" makes the top row smaller; the row below keeps its size.
    if (Language() == "FI" && std::get<1>(GetParam()).w == 480) {
        ASSERT_GE(sizeOfRow.size(), 2u);
        EXPECT_LT(sizeOfRow[0], sizeOfRow[1]);
    }
}

std::vector<std::string> Languages() {
    // The language files of the build, read as the game reads them at start.
    L10n::Init(TestContentRoot() + "/languages");
    std::vector<std::string> codes = L10n::AvailableLanguages();
    RunState::ResetAll();
    return codes;
}

// The smallest landscape screen; phones and tablets held upright (9:16, 3:4, 2:3, 9:20); a square.
const Shape kShapes[] = {{480, 320}, {720, 1280}, {768, 1024}, {1024, 1024}, {320, 480}, {1080, 2400}};

INSTANTIATE_TEST_SUITE_P(AllLanguages, ReadableCaptions, ::testing::Combine(::testing::ValuesIn(Languages()), ::testing::ValuesIn(kShapes)),
                         [](const ::testing::TestParamInfo<std::tuple<std::string, Shape>>& info) {
                             const Shape& s = std::get<1>(info.param);
                             return std::get<0>(info.param) + "_" + std::to_string(s.w) + "x" + std::to_string(s.h);
                         });

}  // namespace
