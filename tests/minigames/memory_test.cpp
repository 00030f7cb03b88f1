/*
 * Checks the memory minigame from the outside: a test opens a shipped scene or builds a field in
 * code, taps cards at their screen positions, lets time run, and then reads card state, drawn
 * text, log entries and counts of played clips. Both ways of starting store the game in one
 * fixture member, which the card and sound helpers read, so a game must be opened or built before
 * they are used. Scenes start with a preview that ignores taps, so the tests that play them first
 * run past about two seconds.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "engine/core/run_state.h"
#include "gui/popup.h"
#include "input/touch_screen.h"
#include "minigames/game_memory.h"
#include "minigames/game_pointer.h"
#include "tests/minigames/minigame_fixture.h"

using namespace bs;

namespace {

// Ten names allow ten pairs, which is exactly what the 20-card layout case needs.
const char* const kPictures[] = {"PictureCat", "PictureDog", "PictureFish", "PictureBird", "PictureFrog",
                                 "PictureRabbit", "PictureTurtle", "PictureSnail", "PictureBee", "PictureDuck"};

// Adds to the minigame fixture the view that the rules are judged by: which cards share a picture,
// which are open, and how often the flip and wrong-pair clips were played.
class MemoryTest : public MinigameTest {
protected:
    GameMemory* OpenMemory(const std::string& scene) {
        Open(scene);
        game = FindObjectOfType<GameMemory>();
        return game;
    }
    // A memory game with the component's default field, built in code.
    GameMemory* MakeMemory(int numCards, int numColumns, int pictures = 10, bool showFront = true) {
        // The lambda runs while the object is still inactive, so the fields are in place before
        // the game deals its cards in the first frame. `pictures` may be at most 10, because the
        // loop indexes kPictures without a check.
        game = MakeMinigame<GameMemory>([&](GameMemory& g) {
            g.numCards = numCards;
            g.numColumns = numColumns;
            g.showCardsFrontAtStart = showFront;
            g.audioFlipCard = AssetRegistry::Get<AudioClip>("flip_card");
            g.audioWrongPair = AssetRegistry::Get<AudioClip>("wrong_pair");
            for (int i = 0; i < pictures; ++i)
                g.templatesPictures.push_back(AssetRegistry::GetTemplate(kPictures[i])->GetComponent<Picture>());
        });
        return game;
    }
    CardMemory* Card(size_t i) const { return game->Cards()[i].get(); }
    // The count covers everything since the played list was last cleared, across rounds, so tests
    // add up expected totals or compare with an earlier reading.
    int Flips() const { return Played(game->audioFlipCard); }
    int WrongPairs() const { return Played(game->audioWrongPair); }
    // Card numbers by picture.
    std::map<int, std::vector<size_t>> Pairs() const {
        std::map<int, std::vector<size_t>> pairs;
        // Card numbers are appended in rising order, so cards[0] is the earlier card of a pair. A
        // card without a picture is filed under -1, which sorts before the real pictures.
        for (size_t i = 0; i < game->Cards().size(); ++i) pairs[Card(i)->PictureIndex()].push_back(i);
        return pairs;
    }
    bool AllOpen() const {
        return std::all_of(game->Cards().begin(), game->Cards().end(), [](const auto& c) { return c->IsOpen(); });
    }
    bool AllClosed() const {
        // Like all_of in AllOpen, none_of is true for an empty list, so neither helper proves that
        // cards were dealt; the tests check the number separately where it matters.
        return std::none_of(game->Cards().begin(), game->Cards().end(), [](const auto& c) { return c->IsOpen(); });
    }
    void TapCard(size_t i) { TapObject(Card(i)->GetSceneObject()); }

    GameMemory* game = nullptr;
};

// ---- Layout --------------------------------------------------------------------------------

TEST_F(MemoryTest, TheGridFillsTheFieldAlongTheSideThatBindsFirst) {
    struct Case {
        int cards, columns, rows;
        float naturalW, naturalH;
        bool widthBound;
    };
    // Natural sizes are in card widths: cards of 1 with gaps of 0.1, so 4 columns take 4 + 3 * 0.1
    // = 4.3 and 2 rows take 2.1. The smaller of 2.2 / width and 1.6 / height binds. For 8 cards
    // that is 0.512 against 0.762, so the width decides; for 10 cards it is 0.512 against 0.5, so
    // the height does.
    const Case cases[] = {
        {8, 4, 2, 4.3f, 2.1f, true},
        {20, 5, 4, 5.4f, 4.3f, false},  // bound by the 1.6 the screen shows, not by the width
        {10, 4, 3, 4.3f, 3.2f, false},  // so is this one
        {4, 2, 2, 2.1f, 2.1f, false},
    };
    // A 20:9 screen: the authored field fits between the controls, so it stands as authored.
    null.renderer.SetScreenSize({2400, 1080});
    RunFrames(1);
    RunState::ResetAll();  // a new screen size is a new run for the GUI caches
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.cards) + " cards in " + std::to_string(c.columns) + " columns");
        MakeMemory(c.cards, c.columns, 10);
        ASSERT_EQ(game->Cards().size(), static_cast<size_t>(c.cards));
        EXPECT_EQ(game->NumRows(), c.rows);
        // The field is 1.9 high, but the screen shows 1.6 between the bubble and the top edge.
        const float k = c.widthBound ? 2.2f / c.naturalW : 1.6f / c.naturalH;
        EXPECT_NEAR(game->CardsScale(), k, 1e-5);
        EXPECT_NEAR(game->HorizStep(), 1.1f * k, 1e-5);
        EXPECT_NEAR(game->VertStep(), -1.1f * k, 1e-5);
        const Vec3 tl = game->TopLeftCardPos();
        // Positions are card centres, hence half a card inwards from the edge of a grid centred on
        // x = 0, y = 0.2. For 8 cards k is 0.512, which gives x = -1.1 + 0.256 = -0.844.
        EXPECT_NEAR(tl.x, -c.naturalW * k / 2 + k / 2, 1e-5);
        EXPECT_NEAR(tl.y, 0.2f + c.naturalH * k / 2 - k / 2, 1e-5);
        EXPECT_NEAR(tl.z, 0.1f * k, 1e-5);
        // Row by row from the top left; a short last row fills from the left.
        for (int n = 0; n < c.cards; ++n) {
            const Vec3 p = Card(static_cast<size_t>(n))->GetSceneObject()->Position();
            EXPECT_NEAR(p.x, tl.x + static_cast<float>(n % c.columns) * game->HorizStep(), 1e-5);
            EXPECT_NEAR(p.y, tl.y + static_cast<float>(n / c.columns) * game->VertStep(), 1e-5);
        }
        // Every picture is dealt exactly twice.
        for (const auto& [picture, cards] : Pairs()) {
            EXPECT_GE(picture, 0);
            EXPECT_EQ(cards.size(), 2u);
        }
        SceneManager::Clear();
    }
}

// ---- Playing -------------------------------------------------------------------------------

TEST_F(MemoryTest, APreviewThenPairsFoundOneByOneWinTheRoundAndANewDealFollows) {
    for (const char* scene : {"MemoryEasy", "MemoryVeryHard"}) {
        SCOPED_TRACE(scene);
        OpenMemory(scene);
        const size_t n = game->Cards().size();
        ASSERT_EQ(n, std::string(scene) == "MemoryEasy" ? 4u : 16u);
        EXPECT_TRUE(AllOpen()) << "the preview shows every card";
        // Taps during the preview are ignored without a sound.
        const size_t before = SoundsSoFar();
        TapCard(0);
        EXPECT_EQ(SoundsSoFar(), before);
        RunSeconds(2.1);
        EXPECT_TRUE(AllClosed());
        // The whole field turns over with a single flip sound, which is why the later totals start
        // from 1.
        EXPECT_EQ(Flips(), 1);
        // Gives the turning cards time to finish their flip before the first tap.
        RunSeconds(0.3);

        int pairs = 0;
        // Pairs() returns a copy made before the first tap, and the loop keeps it alive, so the
        // taps inside can't disturb the iteration.
        for (const auto& [picture, cards] : Pairs()) {
            TapCard(cards[0]);
            TapCard(cards[1]);
            ++pairs;
            EXPECT_TRUE(Card(cards[0])->IsOpen() && Card(cards[1])->IsOpen());
            // The last pair's correct note comes before the victory.
            EXPECT_EQ(PlayedCorrect(), pairs);
        }
        EXPECT_EQ(PlayedWrong(), 0);
        EXPECT_EQ(WrongPairs(), 0);
        EXPECT_EQ(PlayedVictory(), 1);
        // One flip for the end of the preview and one for each tapped card: 5 for the two pairs of
        // MemoryEasy, 17 for the eight of MemoryVeryHard.
        EXPECT_EQ(Flips(), 1 + 2 * pairs);

        RunSeconds(2.1);
        EXPECT_EQ(PlayedNewRound(), 2);
        EXPECT_TRUE(AllOpen()) << "the next round opens with a preview again";
        for (const auto& [picture, cards] : Pairs()) EXPECT_EQ(cards.size(), 2u);
        RunSeconds(2.1);
        EXPECT_TRUE(AllClosed());
        SceneManager::Clear();
        // The second scene expects its own totals, such as two new-round sounds, so the plays of
        // the first must not carry over.
        null.audio.played.clear();
    }
}

TEST_F(MemoryTest, AWrongPairTurnsBackAfterASecondAndTapsMeanwhileAreIgnored) {
    OpenMemory("Memory");
    RunSeconds(2.4);
    // The map is keyed by picture, so its first two entries are two different pictures: a and b
    // can't match, while a2 and b2 are their partners.
    auto pairs = Pairs();
    auto it = pairs.begin();
    const size_t a = it->second[0], a2 = it->second[1];
    ++it;
    const size_t b = it->second[0], b2 = it->second[1];

    TapCard(a);
    TapCard(b);
    EXPECT_EQ(WrongPairs(), 1);
    // The preview's turn plus the two taps. Both cards later turn back with one shared sound,
    // which makes 4.
    EXPECT_EQ(Flips(), 3);
    EXPECT_FALSE(game->IsAllowedToTapCards());
    const size_t before = SoundsSoFar();
    TapCard(a2);
    EXPECT_FALSE(Card(a2)->IsOpen()) << "a third card can't be turned while the pair waits";
    EXPECT_EQ(SoundsSoFar(), before);

    RunSeconds(1.0);
    EXPECT_FALSE(Card(a)->IsOpen());
    EXPECT_FALSE(Card(b)->IsOpen());
    EXPECT_EQ(Flips(), 4);
    EXPECT_TRUE(game->IsAllowedToTapCards());
    EXPECT_EQ(PlayedWrong(), 0) << "a wrong pair is not a wrong tap";

    // The round goes on: the same pair can be found now.
    TapCard(b);
    TapCard(b2);
    EXPECT_EQ(PlayedCorrect(), 1);
}

TEST_F(MemoryTest, TappingAnOpenCardPlaysTheWrongSoundAndChangesNothing) {
    OpenMemory("Memory");
    RunSeconds(2.4);
    auto pairs = Pairs();
    const auto& found = pairs.begin()->second;
    TapCard(found[0]);
    TapCard(found[1]);
    const size_t other = std::next(pairs.begin())->second[0];

    struct Case {
        const char* name;
        size_t card;
    };
    // With one pair already found, this card opens a new attempt. The loop can then tap both kinds
    // of open card, one out of play and one still waiting for its partner.
    TapCard(other);  // the first card of a new attempt
    for (const Case& c : {Case{"a card of a found pair", found[0]}, Case{"the first card of the attempt again", other}}) {
        SCOPED_TRACE(c.name);
        // Read afresh for each case, because the wrong sound of the first case stays in the count.
        const int wrong = PlayedWrong(), flips = Flips();
        TapCard(c.card);
        EXPECT_EQ(PlayedWrong(), wrong + 1);
        EXPECT_EQ(Flips(), flips);
        EXPECT_EQ(game->FirstOpenedCard(), Card(other)) << "the attempt still waits for its second card";
    }
    EXPECT_EQ(WrongPairs(), 0);
}

TEST_F(MemoryTest, ACardFlipSqueezesItAndChangesTheSideAtTheMiddle) {
    OpenMemory("MemoryEasy");
    RunSeconds(2.5);
    CardMemory* card = Card(0);
    SceneObject* o = card->GetSceneObject();
    // Taken once the preview's flip is over and before the tap, so it is the card's full width, to
    // which the flip must return.
    const float base = o->localScale.x;
    TapCard(0);  // the flip begins in the frame of the release
    EXPECT_TRUE(card->IsOpen()) << "the rules see the card open at once";
    // The card squeezes while it shows its back, turns when it is narrowest and opens out
    // showing its face.
    float previous = o->localScale.x, widthAtTurn = -1;
    int shrinking = 0, growing = 0;
    for (int frame = 0; frame < 20; ++frame) {
        RunFrames(1);
        const float w = o->localScale.x;
        const bool front = card->IsShowingFront();
        if (front && widthAtTurn < 0) widthAtTurn = w;
        if (!front) {
            EXPECT_LT(w, previous) << "frame " << frame;
            ++shrinking;
        } else if (w != widthAtTurn) {
            // The turning frame itself is skipped by the condition above, since its width may lie
            // on either side of the previous one. Once the flip has ended the width stays equal,
            // which passes here but adds nothing to `growing`, so 20 frames can be watched
            // although at most 16 may change the width.
            EXPECT_GE(w, previous) << "frame " << frame;
            growing += w > previous;
        }
        previous = w;
    }
    EXPECT_GE(widthAtTurn, 0);
    EXPECT_LT(widthAtTurn, 0.15f * base);
    // About a quarter of a second at 60 frames a second, half of it each way.
    EXPECT_GE(shrinking, 6);
    EXPECT_GE(growing, 6);
    EXPECT_LE(shrinking + growing, 16);
    EXPECT_TRUE(card->IsShowingFront());
    EXPECT_FALSE(card->IsFlipping());
    EXPECT_FLOAT_EQ(o->localScale.x, base);
    ASSERT_NE(card->CurPicture(), nullptr);
    EXPECT_TRUE(card->CurPicture()->GetSceneObject()->ActiveInHierarchy());
    EXPECT_FALSE(card->Back()->GetSceneObject()->ActiveSelf());
}

TEST_F(MemoryTest, TheTimerStartsWhenTheCardsTurnOrAtOnceWithoutAPreview) {
    OpenMemory("MemoryEasy");
    RunSeconds(1.9);
    EXPECT_TRUE(null.renderer.DrewText("00:00"));
    // 3.2 seconds after the start the clock reads 00:01, so the preview is not counted; a timer
    // running from the start would show 00:03.
    RunSeconds(1.3);
    EXPECT_TRUE(null.renderer.DrewText("00:01"));
    SceneManager::Clear();

    MakeMemory(4, 2, 10, false);
    EXPECT_TRUE(AllClosed());
    EXPECT_TRUE(game->IsAllowedToTapCards());
    RunSeconds(1.2);
    EXPECT_TRUE(null.renderer.DrewText("00:01"));
}

TEST_F(MemoryTest, ThePreviewWaitsWhileTheExplanationIsOpen) {
    OpenMemory("MemoryEasy");
    RunSeconds(0.5);
    const float s = Screen::ReferenceScale(Screen::Width(), Screen::Height());
    // The button's centre lies 28 reference units from the right and top edges, and `s` turns
    // these into pixels. The null input counts y from the top.
    Tap({static_cast<float>(Screen::Width()) - 28 * s, 28 * s});  // the question button
    EXPECT_FALSE(game->IsInteractable());
    // Longer than the whole preview, which is otherwise over within 2.1 seconds, so cards that are
    // still open have been held up by the popup.
    RunSeconds(3);
    EXPECT_TRUE(AllOpen()) << "the cards stay up behind the popup";
    const Rect ok = Popup::RectBtnCenter();
    Tap({ok.x + ok.width / 2, ok.y + ok.height / 2});
    RunSeconds(1.1);
    EXPECT_TRUE(game->IsInteractable());
    EXPECT_TRUE(AllClosed());
}

TEST_F(MemoryTest, AnOddCardCountIsReportedAndTheCardWithoutPictureTakesNoPart) {
    MakeMemory(5, 3, 10, false);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Num cards must be even for memory game!"));
    auto pairs = Pairs();
    // Five cards make two pairs and one card left over. operator[] adds an empty list if no card
    // has index -1, so the assertion fails on the size before [0] is read.
    ASSERT_EQ(pairs[-1].size(), 1u);
    TapCard(pairs[-1][0]);
    EXPECT_FALSE(Card(pairs[-1][0])->IsOpen());
    for (const auto& [picture, cards] : pairs) {
        if (picture < 0) continue;
        TapCard(cards[0]);
        TapCard(cards[1]);
    }
    // The two pairs are enough to win, although the fifth card stays closed.
    EXPECT_EQ(PlayedVictory(), 1);
}

TEST_F(MemoryTest, TooFewPicturesReduceTheCardCount) {
    MakeMemory(8, 4, 2);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "There can only be twice as many cards in Memory game as there are pictures!"));
    // Two pictures allow 2 * 2 = 4 of the 8 cards asked for. Unlike an odd count, this is logged
    // as information and not as an error.
    EXPECT_EQ(game->Cards().size(), 4u);
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(MemoryTest, APictureIndexBeforeThePicturesIsReported) {
    Open("MemoryEasy");
    // A card made straight from its template, not dealt by the game, so nobody has given it
    // pictures. Setting an index must then log the error and leave the current picture null.
    CardMemory* loose = Instantiate(assets->cardMemory.get(), Vec3{5, 5, 0}, Vec3{});
    ASSERT_NE(loose, nullptr);
    loose->SetPictureIndex(0);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Must call InitWithPictures before setting PictureIndex!"));
    EXPECT_EQ(loose->CurPicture(), nullptr);
}

}  // namespace
