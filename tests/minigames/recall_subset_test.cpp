/*
 * Takes the subset game through its steps, showing a few pictures, then the whole set to mark them
 * in, then the win, and checks marks, highlights, buttons, sounds and table sizes on the way. The
 * fixture helpers tell subset sprites from the rest and count what is visible. Generated sets are
 * played for several rounds to compare one draw after another, and small scenes built from a text
 * template feed the game faulty lists to see what it reports and what it still starts with.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/run_state.h"
#include "engine/render/kit_sprite.h"
#include "minigames/game_recall_subset.h"
#include "minigames/sprite_highlight.h"
#include "tests/minigames/minigame_drag_fixture.h"

namespace bs {
namespace {

class RecallSubsetTest : public MinigameDragTest {
protected:
    using Step = GameRecallSubset::Step;
    void OpenRecall(const std::string& scene) {
        Open(scene);
        game = GameOf<GameRecallSubset>();
        ASSERT_NE(game, nullptr);
    }
    void TapSprite(const Ref<KitSprite>& s) { TapObject(s->GetSceneObject()); }
    // Compares pointers, so a sprite counts as in the subset only if it is the very same object.
    bool InSubset(const KitSprite* s) const {
        for (const auto& c : game->CorrectSubset())
            if (c.get() == s) return true;
        return false;
    }
    // Gives the first sprite of the set outside the subset, or null when the subset fills the
    // whole set, so the result has to be checked before it is tapped.
    KitSprite* Distractor() const {
        for (const auto& s : game->FullSet())
            if (!InSubset(s.get())) return s.get();
        return nullptr;
    }
    static bool Highlighted(const KitSprite* s) { return SpriteHighlight::FindIn(s->GetSceneObject()) != nullptr; }
    // Adds 1 for a sprite that is both enabled and active with its parents, since either switch
    // alone can hide it.
    int ShownSprites() const {
        int n = 0;
        for (const auto& s : game->FullSet()) n += s->Enabled() && s->GetSceneObject()->ActiveInHierarchy();
        return n;
    }

    GameRecallSubset* game = nullptr;
};

TEST_F(RecallSubsetTest, RecallingExactlyTheSubsetWins) {
    OpenRecall("RecallSubset");
    EXPECT_EQ(game->CurStep(), Step::SHOWING_SUBSET);
    EXPECT_EQ(ShownSprites(), static_cast<int>(game->CorrectSubset().size()));
    EXPECT_TRUE(ButtonShown(BtnNext(), CustomStyle::BTN_OK));
    EXPECT_TRUE(null.renderer.DrewText("Look and remember"));

    // Nothing can be marked while the subset is shown.
    TapSprite(game->CorrectSubset().front());
    EXPECT_TRUE(game->MarkedSprites().empty());

    Click(BtnNext());
    ASSERT_EQ(game->CurStep(), Step::SHOWING_SET);
    EXPECT_EQ(ShownSprites(), static_cast<int>(game->FullSet().size()));
    EXPECT_TRUE(null.renderer.DrewText("Tap the pictures you saw"));
    EXPECT_FALSE(ButtonShown(BtnNext(), CustomStyle::BTN_OK));
    EXPECT_TRUE(ButtonShown(BtnBack(), CustomStyle::BTN_PREV));

    // Marked in the reverse order of the subset: the order does not matter.
    const auto subset = game->CorrectSubset();
    for (auto it = subset.rbegin(); it != subset.rend(); ++it) {
        TapSprite(*it);
        EXPECT_TRUE(Highlighted(it->get()));
    }
    RunFrames(1);
    EXPECT_TRUE(ButtonShown(BtnNext(), CustomStyle::BTN_OK));
    Click(BtnNext());
    EXPECT_EQ(game->CurStep(), Step::WON);
    EXPECT_EQ(PlayedVictory(), 1);

    RunSeconds(2.1);
    EXPECT_EQ(game->CurStep(), Step::SHOWING_SUBSET);
    EXPECT_TRUE(game->MarkedSprites().empty());
    for (const auto& s : game->FullSet()) EXPECT_FALSE(Highlighted(s.get()));
}

TEST_F(RecallSubsetTest, AWrongAnswerKeepsTheMarksForCorrection) {
    OpenRecall("RecallSubsetEasy");
    const AudioClip* voice = SwitchOnWrongVoice();
    Click(BtnNext());
    for (const auto& s : game->CorrectSubset()) TapSprite(s);
    KitSprite* extra = Distractor();
    ASSERT_NE(extra, nullptr);
    TapObject(extra->GetSceneObject());

    Click(BtnNext());
    EXPECT_EQ(PlayedWrong(), 1);
    EXPECT_EQ(Played(voice), 1);
    EXPECT_EQ(PlayedVictory(), 0);
    EXPECT_EQ(game->CurStep(), Step::SHOWING_SET);
    // With a subset of 3 that is 4 marks: the wrong answer has wiped none, so one more tap is
    // enough to correct it.
    EXPECT_EQ(game->MarkedSprites().size(), game->CorrectSubset().size() + 1);

    // A second tap takes the extra mark and its highlight off; now the answer is right.
    TapObject(extra->GetSceneObject());
    EXPECT_FALSE(Highlighted(extra));
    Click(BtnNext());
    EXPECT_EQ(PlayedVictory(), 1);
}

TEST_F(RecallSubsetTest, BackShowsTheSubsetAgainAndClearsTheMarks) {
    OpenRecall("RecallSubsetHard");
    Click(BtnNext());
    const auto marked = game->FullSet().front();
    TapSprite(marked);
    ASSERT_EQ(game->MarkedSprites().size(), 1u);
    // Next has been pressed already, so the count is compared with this value and not with zero.
    const int presses = Played(assets->audioButtonPress);

    Click(BtnBack());
    EXPECT_EQ(Played(assets->audioButtonPress), presses + 1);
    EXPECT_EQ(game->CurStep(), Step::SHOWING_SUBSET);
    EXPECT_TRUE(game->MarkedSprites().empty());
    EXPECT_FALSE(Highlighted(marked.get()));
    // Checks both ways: subset sprites are enabled, and the rest are disabled again after the full
    // set was shown.
    for (const auto& s : game->FullSet()) EXPECT_EQ(s->Enabled(), InSubset(s.get())) << s->ObjectName();
    EXPECT_TRUE(null.renderer.DrewText("Look and remember"));

    // And forward again: the set is shown in full with no marks.
    Click(BtnNext());
    EXPECT_EQ(game->CurStep(), Step::SHOWING_SET);
    EXPECT_TRUE(game->MarkedSprites().empty());
}

TEST_F(RecallSubsetTest, TableSizesFollowTheNumberOfSprites) {
    // A 20:9 screen: the authored field fits between the controls, so it stands as authored.
    null.renderer.SetScreenSize({2400, 1080});
    RunFrames(1);
    RunState::ResetAll();  // a new screen size is a new run for the GUI caches
    OpenRecall("RecallSubset");
    // Set here so that the expected sizes rest on known numbers and not on the scene's.
    game->maxTableWidth = 2.4f;
    game->maxTableHeight = 1.6f;
    game->columnsToRowsRatio = 2;
    struct Case {
        int n, columns, rows;
        float cell;
    };
    // The cell is the smaller of 2.4 / columns and 1.6 / rows. For 5 sprites, 3 columns and 2 rows
    // give 0.8 both ways; for 19, 8 columns and 4 rows give 0.3 against 0.4, so 0.3. The cases of
    // 9 and 18 share one table, the smaller leaving half of it empty.
    for (const Case& c : {Case{1, 1, 1, 1.6f}, Case{2, 2, 1, 1.2f}, Case{3, 3, 1, 0.8f}, Case{4, 4, 1, 0.6f},
                          Case{5, 3, 2, 0.8f}, Case{6, 4, 2, 0.6f}, Case{8, 4, 2, 0.6f}, Case{9, 6, 3, 0.4f},
                          Case{18, 6, 3, 0.4f}, Case{19, 8, 4, 0.3f}}) {
        SCOPED_TRACE(c.n);
        game->DetermineDisplayTableSizeFor(c.n);
        EXPECT_EQ(game->TableColumns(), c.columns);
        EXPECT_EQ(game->TableRows(), c.rows);
        EXPECT_NEAR(game->TileSize(), c.cell, 1e-5);
    }
}

// The generated variant draws a new set each round: distinct sprites of the population, the
// subset within it, and only the drawn ones active. The shared sprites are copied once.
TEST_F(RecallSubsetTest, GeneratedSetsAreDrawnAnewEachRound) {
    struct Case {
        const char* scene;
        size_t full, subset;
    };
    for (const Case& c : {Case{"RecallSubsetHard", 8, 3}, Case{"RecallSubsetVeryHard", 12, 5}}) {
        SCOPED_TRACE(c.scene);
        OpenRecall(c.scene);
        auto* generated = GameOf<GameRecallSubsetGenerated>();
        ASSERT_NE(generated, nullptr);
        // Noted before the first round and compared after the third, so copies added to the
        // population in each round would show up as growth.
        const size_t population = generated->spritesPopulationForRandomPick.size();
        EXPECT_GE(population, c.full);
        for (int round = 0; round < 3; ++round) {
            const auto& set = game->FullSet();
            ASSERT_EQ(set.size(), c.full);
            ASSERT_EQ(game->CorrectSubset().size(), c.subset);
            for (const auto& s : game->CorrectSubset())
                EXPECT_NE(std::find(set.begin(), set.end(), s), set.end());
            // Sprites left out of the draw must be inactive, so the active ones in the whole
            // population have to number exactly the size of the set.
            int active = 0;
            for (const auto& p : generated->spritesPopulationForRandomPick) active += p->GetSceneObject()->ActiveSelf();
            EXPECT_EQ(active, static_cast<int>(c.full));
            for (size_t i = 0; i < set.size(); ++i)
                for (size_t j = i + 1; j < set.size(); ++j) EXPECT_NE(set[i], set[j]);
            PressKey(Key::W);
            RunSeconds(2.1);
        }
        EXPECT_EQ(generated->spritesPopulationForRandomPick.size(), population);
        EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
    }
}

// RecallScene fills in %TYPE% and %FIELDS%. Cat, Dog and Sun are the object names the fields refer
// to. A comma stands before %FIELDS%, so the text put there must hold at least one field and no
// comma at its end.
const char* kRecallScene = R"({"objects": [
  {"name": "Game", "position": [0, 0, -10], "components": [
    {"type": "Camera"}, {"type": "AudioSource"},
    {"type": "%TYPE%", "subsetDisplayInstructions": "STR_INSTR_RECALL_SUBSET_MEMORIZE",
     "fullSetDisplayInstructions": "STR_INSTR_RECALL_SUBSET_RECALL",
     "templateSpriteHighlight": {"template": "SpriteHighlight"}, %FIELDS%},
    {"type": "GamePointer"}, {"type": "TouchScreen"}]},
  {"name": "Cat", "components": [{"type": "KitSprite", "collection": "pictures", "sprite": "cat"}, {"type": "BoxCollider"}]},
  {"name": "Dog", "components": [{"type": "KitSprite", "collection": "pictures", "sprite": "dog"}, {"type": "BoxCollider"}]},
  {"name": "Sun", "components": [{"type": "KitSprite", "collection": "pictures", "sprite": "sun"}, {"type": "BoxCollider"}]}]})";

std::string RecallScene(const std::string& type, const std::string& fields) {
    std::string s = kRecallScene;
    // The 6 and 8 are the lengths of the two markers. Each marker stands once in the template, and
    // renaming one means changing its length here too.
    s.replace(s.find("%TYPE%"), 6, type);
    s.replace(s.find("%FIELDS%"), 8, fields);
    return s;
}

// Set-up faults are named in the log and the round still starts with what there is.
TEST_F(RecallSubsetTest, FaultySetsAreReportedAndTheRoundGoesOn) {
    struct Case {
        const char* name;
        std::string scene;
        const char* error;
        size_t full, subset;
    };
    // The counts tell how each fault is absorbed: a set of 3 from 2 sprites shrinks to 2, and a
    // subset of 3 in a set of 2 is cut to 2. The predefined lists lose nothing: Cat in both still
    // gives 1 + 2 = 3 sprites, and Dog listed twice still counts 2 in the subset.
    const Case cases[] = {
        {"SmallPopulation",
         RecallScene("GameRecallSubsetGenerated", R"("spritesPopulationForRandomPick": ["Cat", "Dog"], "fullSetSize": 3, "correctSubsetSize": 1)"),
         "subsetSize=1 but spritesPopulationForRandomPick doesn't have enough elemens (only 2)", 2, 1},
        {"SubsetTooLarge",
         RecallScene("GameRecallSubsetGenerated", R"("spritesPopulationForRandomPick": ["Cat", "Dog", "Sun"], "fullSetSize": 2, "correctSubsetSize": 3)"),
         "subsetSize must be smaller than setSize. Currently subsetSize=3, setSize=2", 2, 2},
        {"BothLists",
         RecallScene("GameRecallSubsetPredefined", R"("predefinedCorrectSubset": ["Cat"], "predefinedDistracting": ["Cat", "Dog"])"),
         "Sprite Cat must not be both in predefinedCorrectSubset and predefinedDistracting", 3, 1},
        {"Duplicate",
         RecallScene("GameRecallSubsetPredefined", R"("predefinedCorrectSubset": ["Dog", "Dog"], "predefinedDistracting": ["Sun"])"),
         "Duplicate sprites 'Dog (KitSprite)' found in spritesCorrectSubset!", 3, 2},
    };
    // The four scenes are registered in one call before the first is opened, under the names
    // OpenRecall gets.
    std::map<std::string, std::string> scenes;
    for (const Case& c : cases) scenes[c.name] = c.scene;
    UseTestScenes(scenes);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the messages of the scene before, so the expected error has to come from this one.
        log.Clear();
        OpenRecall(c.name);
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.error));
        EXPECT_EQ(game->FullSet().size(), c.full);
        EXPECT_EQ(game->CorrectSubset().size(), c.subset);
        EXPECT_EQ(game->CurStep(), Step::SHOWING_SUBSET);
        // A reported fault must not block play: the step to the full set still has to work.
        Click(BtnNext());
        EXPECT_EQ(game->CurStep(), Step::SHOWING_SET);
    }
}

}  // namespace
}  // namespace bs
