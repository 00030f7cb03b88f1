/*
 * Runs one set of checks over the shipped minigame scenes instead of testing the rules of a single
 * game. A table pairs scene names with expected sizes, and for each entry the test loads the
 * scene, inspects the object that carries the game, wins the round with a key and waits for the
 * next one. A second test loads one scene at several screen shapes and measures the background
 * against the camera's view. Log and sound counts accumulate, so they are cleared before each
 * scene of the table.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/run_state.h"
#include "engine/l10n/localization.h"
#include "framework/game.h"
#include "input/touch_screen.h"
#include "minigames/game_memory.h"
#include "minigames/game_pointer.h"
#include "minigames/game_reaction.h"
#include "minigames/game_schulte_table.h"
#include "minigames/scene_background.h"
#include "tests/minigames/minigame_fixture.h"

using namespace bs;

namespace {

class MinigameScenesTest : public MinigameTest {};

struct SceneCase {
    const char* scene;
    int size;  // tiles, cards, or kinds of pictures
};

// Ages 4 (Easy) to 8 (VeryHard): every step makes the game a little bigger.
const SceneCase kScenes[] = {
    {"SchulteTableEasy", 4}, {"SchulteTable", 9}, {"SchulteTableHard", 16}, {"SchulteTableVeryHard", 25},
    {"MemoryEasy", 4},       {"Memory", 8},       {"MemoryHard", 12},       {"MemoryVeryHard", 16},
    {"ReactionEasy", 4},     {"Reaction", 8},     {"ReactionHard", 14},     {"ReactionVeryHard", 20},
};

// Finds the concrete game by casting and returns the count that SceneCase::size stands for. Any
// other game gives -1, which equals no size in the table, so a new kind of minigame fails the size
// check until it gets a branch here.
int SizeOf(const Game* game) {
    if (auto* s = dynamic_cast<const GameSchulteTable*>(game)) return static_cast<int>(s->BgTiles().size());
    if (auto* m = dynamic_cast<const GameMemory*>(game)) return static_cast<int>(m->Cards().size());
    if (auto* r = dynamic_cast<const GameReaction*>(game)) return static_cast<int>(r->SpritesInPlay().size());
    return -1;
}

TEST_F(MinigameScenesTest, EveryMinigameSceneLoadsCleanStartsARoundAndTheCheatKeyWinsIt) {
    // Starts far above any real delay so that the first reaction scene passes. After that each one
    // must be strictly faster than the one before, so the reaction scenes in kScenes must stay
    // ordered from easy to very hard.
    float lastReactionDelay = 1e9f;
    for (const auto& c : kScenes) {
        SCOPED_TRACE(c.scene);
        log.Clear();
        null.audio.played.clear();
        Open(c.scene);
        RunFrames(2);
        EXPECT_EQ(log.Errors(), std::vector<std::string>{});

        Game* game = FindObjectOfType<Game>();
        ASSERT_NE(game, nullptr);
        SceneObject* o = game->GetSceneObject();
        const Camera* cam = o->GetComponent<Camera>();
        ASSERT_NE(cam, nullptr);
        EXPECT_EQ(Camera::Main(), cam);
        EXPECT_FLOAT_EQ(cam->orthographicSize, 1);
        EXPECT_FLOAT_EQ(o->Position().z, -10);
        EXPECT_NE(o->GetComponent<AudioSource>(), nullptr);
        EXPECT_NE(o->GetComponent<GamePointer>(), nullptr);
        EXPECT_NE(o->GetComponent<TouchScreen>(), nullptr);
        EXPECT_NE(FindObjectOfType<SceneBackground>(), nullptr);
        EXPECT_EQ(SizeOf(game), c.size);
        if (auto* r = dynamic_cast<GameReaction*>(game)) {
            EXPECT_LT(r->delaySecBtwSprites, lastReactionDelay) << "a faster rhythm for older children";
            lastReactionDelay = r->delaySecBtwSprites;
        }

        // The round runs: its sound played, the instruction line is up.
        EXPECT_EQ(PlayedNewRound(), 1);
        ASSERT_FALSE(game->instructions.empty());
        EXPECT_TRUE(null.renderer.DrewText(L10n::Get(game->instructions))) << game->instructions;

        // The key wins the round at once in all three kinds of game, so the change of rounds can
        // be checked without playing by their different rules.
        PressKey(Key::W);
        EXPECT_EQ(PlayedVictory(), 1);
        EXPECT_FALSE(game->IsInteractable());
        RunSeconds(2.1);
        EXPECT_EQ(PlayedNewRound(), 2);
        // After 2.1 seconds the second round has begun, but a memory game is still showing its
        // cards and need not take input yet, so the cast lets it pass.
        EXPECT_TRUE(game->IsInteractable() || dynamic_cast<GameMemory*>(game)) << "memory previews first";
        EXPECT_EQ(log.Errors(), std::vector<std::string>{});
        SceneManager::Clear();
    }
}

TEST_F(MinigameScenesTest, TheBackgroundCoversTheViewWithoutStretching) {
    struct Case {
        Vec2 screen;
    };
    // Width to height runs from 1 through 1.5 and 1.6 to about 2.22, so the picture is tried
    // against a square, common shapes and a very wide screen.
    for (const Case c : {Case{{960, 640}}, Case{{1280, 800}}, Case{{2400, 1080}}, Case{{800, 800}}}) {
        SCOPED_TRACE(std::to_string(c.screen.x) + "x" + std::to_string(c.screen.y));
        null.renderer.SetScreenSize(c.screen);
        RunState::ResetAll();  // a new screen size is a new run for the GUI caches
        Open("MemoryEasy");
        RunFrames(1);
        const auto* bg = FindObjectOfType<SceneBackground>()->GetComponent<KitSprite>();
        ASSERT_NE(bg, nullptr);
        const Bounds b = bg->WorldBounds();
        // With an orthographic size of 1 the view reaches 1 up and down from its centre, and
        // sideways by the aspect ratio: 960 / 640 gives 1.5. The edges are compared around the
        // origin, so this relies on the camera standing at x = 0, y = 0.
        const float halfH = 1, halfW = c.screen.x / c.screen.y;
        EXPECT_LE(b.Min().x, -halfW + 1e-4f);
        EXPECT_GE(b.Max().x, halfW - 1e-4f);
        EXPECT_LE(b.Min().y, -halfH + 1e-4f);
        EXPECT_GE(b.Max().y, halfH - 1e-4f);
        // One side fits exactly, the other overhangs: the picture keeps its proportions.
        const bool fitsWidth = std::abs(b.Max().x - halfW) < 1e-4f, fitsHeight = std::abs(b.Max().y - halfH) < 1e-4f;
        // The four edge checks alone would also accept a picture that is far too large; one exact
        // side shows that it is scaled no more than covering needs.
        EXPECT_TRUE(fitsWidth || fitsHeight);
        const Texture* tex = FindObjectOfType<SceneBackground>()->texBackground;
        EXPECT_NEAR(b.Size().x / b.Size().y, static_cast<float>(tex->width) / static_cast<float>(tex->height), 1e-3);
        // The camera is at z = -10 and the pieces lie near z = 0, so a larger z is further away.
        EXPECT_GT(b.center.z, 1) << "behind every piece";
        SceneManager::Clear();
    }
}

}  // namespace
