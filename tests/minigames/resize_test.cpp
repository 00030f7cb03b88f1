// Every scene laid out again when the window changes size, while it runs: a scene started at one
// size and resized in play draws, in the first frame at the new size, what the same scene draws
// when it starts at that size and is played the same way. Compared are the places and sizes of
// the GUI controls and texts and of the sprites (the pieces a child sees and taps), so what the
// round had reached (a card turned, the time, the score, the page of a menu) must still be there.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/core/run_state.h"
#include "engine/l10n/localization.h"
#include "engine/platform/preferences.h"
#include "engine/runtime/engine.h"
#include "menus/paged_flow_menu.h"
#include "minigames/game_drag_into_buckets.h"
#include "services/parental_gate.h"
#include "services/user_satisfaction_survey.h"
#include "tests/minigames/minigame_drag_fixture.h"

using namespace bs;

namespace {

// What a child does before the window changes size.
enum class Move {
    None,
    TapPiece,   // taps a piece of the round (the same one in both runs)
    SwipePage,  // swipes the row of a menu one page on
    OpenGate,    // a link asks for the grown-ups' sum
    OpenSurvey,  // the one-question survey comes up
};

struct SceneCase {
    const char* scene;
    Move move;
};

const SceneCase kScenes[] = {
    {"StartScreen", Move::None},        {"MinigamesSelection", Move::SwipePage}, {"LanguageSetup", Move::SwipePage},
    {"ResolutionSetup", Move::SwipePage}, {"ParentsPage", Move::None},         {"Testing", Move::None},
    {"DemoCutscene", Move::None},       {"DemoHexField", Move::None},            {"DemoPath", Move::None},
    {"StartScreen", Move::OpenGate},    {"Testing", Move::OpenSurvey},
};
const char* const kMinigames[] = {"SchulteTable", "Correction", "Memory", "Reaction", "RecallSubset", "RecallBuckets", "DragIntoBuckets"};
const char* const kLevels[] = {"Easy", "", "Hard", "VeryHard"};

struct SizeChange {
    Vec2 from, to;
    bool beforeFirstFrame = false;  // in the frame after the scene woke, before it started
};
// Landscape to portrait, small to large, portrait to a wide landscape, and a scene that woke at
// one size and starts at another.
const SizeChange kChanges[] = {{{960, 640}, {768, 1024}},
                               {{480, 320}, {1920, 1080}},
                               {{1080, 1920}, {1280, 800}},
                               {{1280, 800}, {720, 1280}, true}};

class ResizeTest : public MinigameDragTest {
protected:
    void SetUp() override {
        MinigameDragTest::SetUp();
        // A phone: the start screen goes to no window-size screen first.
        null.platform.platform = RuntimePlatform::Android;
    }

    struct Frame {
        std::vector<SpriteDrawCmd> sprites;
        std::vector<TextureDrawCmd> textures;
        std::vector<NullRenderer::DrawnText> texts;
    };

    // A new run at `size` with the scene open: the same random draws and the same engine time
    // (some things pulse with it) every time.
    void StartAt(const std::string& scene, Vec2 size, bool firstFrame = true) {
        clock = std::make_unique<VirtualClock>();
        clock->http = &null.http;
        Backends backends = null.Get();
        backends.clock = clock.get();
        null.renderer.SetScreenSize(size);
        Engine::Init(backends);
        Prefs::Open("");  // no page remembered from the run before
        RunState::ResetAll();
        L10n::Init();
        Prefs::SetInt("has_set_language", 1);
        Random::Seed(2024);
        if (firstFrame) Open(scene);
        else ASSERT_TRUE(LoadScene(scene)) << scene;
    }
    std::unique_ptr<VirtualClock> clock;

    // A second in the scene, the move halfway through it.
    void Play(Move move) {
        RunSeconds(0.5);
        const float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
        if (move == Move::TapPiece) {
            // The middle one of the sprites drawn: the draw order is the same in both runs.
            std::vector<const SpriteDrawCmd*> pieces;
            for (const auto& s : null.renderer.lastSprites)
                if (!s.collection || s.collection->name.rfind("texture:", 0) != 0) pieces.push_back(&s);
            if (!pieces.empty()) {
                const SpriteDrawCmd& s = *pieces[pieces.size() / 2];
                Vec2 c{};
                for (const Vec2& p : s.corners) c = c + p * 0.25f;
                Tap(c);
            }
        } else if (move == Move::SwipePage) {
            const float y = h * 0.5f;
            null.input.MouseMove({w * 0.8f, y});
            null.input.MouseDown({w * 0.8f, y});
            RunFrames(1);
            for (int i = 1; i <= 10; ++i) {
                null.input.MouseMove({w * (0.8f - 0.05f * static_cast<float>(i)), y});
                RunFrames(1);
            }
            null.input.MouseUp({w * 0.3f, y});
        } else if (move == Move::OpenGate) {
            ParentalGate::OpenURLWithExplanation("https://example.org/", "A test page");
        } else if (move == Move::OpenSurvey) {
            UserSatisfactionSurvey::Show();
        }
        RunSeconds(0.5);
    }

    Frame Drawn() const { return {null.renderer.lastSprites, null.renderer.lastTextures, null.renderer.lastTexts}; }

    static std::string Str(const Rect& r) {
        std::ostringstream s;
        s << "(" << r.x << "," << r.y << " " << r.width << "x" << r.height << ")";
        return s.str();
    }
    static bool Near(float a, float b) { return std::fabs(a - b) <= 0.5f; }
    static bool Near(const Rect& a, const Rect& b) {
        return Near(a.x, b.x) && Near(a.y, b.y) && Near(a.width, b.width) && Near(a.height, b.height);
    }

    // The resized frame against the fresh one, each list in its drawing order.
    static void ExpectSameLayout(const Frame& resized, const Frame& fresh) {
        ASSERT_EQ(resized.sprites.size(), fresh.sprites.size()) << "sprites drawn";
        for (size_t i = 0; i < fresh.sprites.size(); ++i) {
            const SpriteDrawCmd &a = resized.sprites[i], &b = fresh.sprites[i];
            EXPECT_EQ(a.collection, b.collection) << "sprite " << i;
            EXPECT_EQ(a.spriteIndex, b.spriteIndex) << "sprite " << i;
            for (int k = 0; k < 4; ++k)
                EXPECT_TRUE(Near(a.corners[k].x, b.corners[k].x) && Near(a.corners[k].y, b.corners[k].y))
                    << "sprite " << i << " (" << (b.collection ? b.collection->name : "") << ") corner " << k << ": ("
                    << a.corners[k].x << "," << a.corners[k].y << ") after the resize, (" << b.corners[k].x << ","
                    << b.corners[k].y << ") at a fresh start";
        }
        ASSERT_EQ(resized.textures.size(), fresh.textures.size()) << "GUI textures drawn";
        for (size_t i = 0; i < fresh.textures.size(); ++i) {
            const TextureDrawCmd &a = resized.textures[i], &b = fresh.textures[i];
            EXPECT_EQ(a.texture, b.texture) << "GUI texture " << i;
            EXPECT_TRUE(Near(a.rect, b.rect)) << "GUI texture " << i << " (" << (b.texture ? b.texture->name : "") << "): "
                                              << Str(a.rect) << " after the resize, " << Str(b.rect) << " at a fresh start";
        }
        ASSERT_EQ(resized.texts.size(), fresh.texts.size()) << "texts drawn";
        for (size_t i = 0; i < fresh.texts.size(); ++i) {
            const auto &a = resized.texts[i], &b = fresh.texts[i];
            EXPECT_EQ(a.text, b.text) << "text " << i;
            EXPECT_EQ(a.fontSize, b.fontSize) << "text '" << b.text << "'";
            EXPECT_TRUE(Near(a.rect, b.rect)) << "text '" << b.text << "': " << Str(a.rect) << " after the resize, "
                                              << Str(b.rect) << " at a fresh start";
        }
    }

    void Check(const std::string& scene, Move move) {
        for (const SizeChange& change : kChanges) {
            std::ostringstream where;
            where << scene << " from " << change.from.x << "x" << change.from.y << " to " << change.to.x << "x" << change.to.y
                  << (change.beforeFirstFrame ? " before its first frame" : "");
            SCOPED_TRACE(where.str());
            StartAt(scene, change.from, !change.beforeFirstFrame);
            const Ref<SceneObject> firstObject = SceneManager::ActiveScene().Objects().front().get();
            if (change.beforeFirstFrame) {
                null.renderer.SetScreenSize(change.to);
                RunFrames(1);  // as Open's first frame
                Play(move);
            } else {
                Play(move);
                null.renderer.SetScreenSize(change.to);
            }
            // A mouse left over a control lifts it (hover); the layouts are compared unhovered.
            null.input.MouseMove({-10, -10});
            RunFrames(1);
            const Frame resized = Drawn();
            const PagedFlowMenu* menu = FindObjectOfType<PagedFlowMenu>();
            const int pageKept = menu ? menu->PageInFocus() : -1;
            // Laid out again, not loaded again; a dialog that was up is still up.
            EXPECT_NE(firstObject.get(), nullptr) << "the scene was loaded again";
            if (move == Move::OpenGate) {
                EXPECT_TRUE(ParentalGate::IsShown());
            }
            if (move == Move::OpenSurvey) {
                EXPECT_TRUE(UserSatisfactionSurvey::IsShown());
            }

            StartAt(scene, change.to);
            Play(move);
            // A swipe turns a page only where there is one to turn to: an upright layout may hold
            // every button on one page where the landscape one needs two. The fresh start shows
            // the page the resized screen kept.
            if (auto* freshMenu = FindObjectOfType<PagedFlowMenu>(); freshMenu && pageKept >= 0 && freshMenu->PageInFocus() != pageKept) {
                freshMenu->FocusOnPage(pageKept);
                RunSeconds(0.5);
            }
            null.input.MouseMove({-10, -10});
            RunFrames(1);
            ExpectSameLayout(resized, Drawn());
            if (HasFailure()) return;  // one scene's faults are enough to read
        }
    }
};

TEST_F(ResizeTest, EveryMenuAndDemoScreenLaysItselfOutAgainAtTheNewSize) {
    for (const SceneCase& c : kScenes) {
        Check(c.scene, c.move);
        if (HasFailure()) return;
    }
}

TEST_F(ResizeTest, EveryMinigameLaysItsRoundOutAgainAndPlaysOn) {
    for (const char* base : kMinigames) {
        for (const char* level : kLevels) {
            Check(std::string(base) + level, Move::TapPiece);
            if (HasFailure()) return;
        }
    }
}

// A picture held when the window changes size is under the finger again at its next move.
TEST_F(ResizeTest, APictureHeldWhileTheWindowChangesSizeStaysUnderTheFinger) {
    StartAt("DragIntoBucketsEasy", {960, 640});
    auto* game = GameOf<GameDragIntoBuckets>();
    ASSERT_NE(game, nullptr);
    ASSERT_FALSE(game->Sprites().empty());
    const SceneObject* picture = game->Sprites()[0]->GetSceneObject();
    const Vec3 start = picture->Position();
    DragWorld(start, start + Vec3{0.2f, 0.1f, 0}, 4, false);
    ASSERT_EQ(game->DraggedSprite(), game->Sprites()[0].get());
    null.renderer.SetScreenSize({1080, 1920});  // the pictures and buckets shrink to the narrow view
    RunFrames(1);
    const Vec2 finger = PixelOf(picture->Position()) + Vec2{12, -8};
    null.input.MouseMove(finger);
    RunFrames(1);
    const Vec2 at = PixelOf(picture->Position());
    EXPECT_NEAR(at.x, finger.x, 2);
    EXPECT_NEAR(at.y, finger.y, 2);
}

}  // namespace
