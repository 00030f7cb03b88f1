#include <gtest/gtest.h>

#include <map>

#include "engine/core/scene.h"
#include "engine/render/kit_sprite.h"
#include "framework/tap_feedback.h"
#include "minigames/game_drag_into_buckets.h"
#include "minigames/sprite_highlight.h"
#include "tests/minigames/minigame_drag_fixture.h"

namespace bs {
namespace {

class DragIntoBucketsTest : public MinigameDragTest {
protected:
    // Tests that load several scenes call this for each one; pictures and buckets must be looked
    // up again afterwards, because they belong to the scene just opened.
    void OpenDrag(const std::string& scene) {
        Open(scene);
        game = GameOf<GameDragIntoBuckets>();
        ASSERT_NE(game, nullptr);
    }
    // Gives null for a name that is not among the game's pictures. The faulty-solution test counts
    // on that for Duck.
    KitSprite* Sprite(const std::string& name) const {
        for (const auto& s : game->Sprites())
            if (s->ObjectName() == name) return s.get();
        return nullptr;
    }
    // Searches only the game's own bucket list, so an object that stands in the scene but is not
    // listed gives null.
    KitSprite* Bucket(const std::string& name) const {
        for (const auto& b : game->buckets)
            if (b->ObjectName() == name) return b.get();
        return nullptr;
    }
    static Vec3 At(const KitSprite* s) { return s->GetSceneObject()->Position(); }
    void DragOnto(const KitSprite* s, const KitSprite* target) { DragWorld(At(s), At(target)); }
    // Leaves z out, so pictures and buckets at different depths can be compared by their place on
    // the screen alone.
    static bool Near(Vec3 a, Vec3 b) { return std::abs(a.x - b.x) < 1e-4f && std::abs(a.y - b.y) < 1e-4f; }
    static bool Highlighted(const KitSprite* s) { return SpriteHighlight::FindIn(s->GetSceneObject()) != nullptr; }
    // Drags each picture of the solution, also one that is already home, which is then dropped on
    // its own bucket again.
    void PlaceSolution() {
        for (const auto& entry : game->solution) DragOnto(entry.sprite.get(), entry.bucket.get());
    }

    // The alpha of the green tick in the last frame; 0 when it was not drawn.
    float TickAlpha() const {
        // Both the texture and the place must match: the centre of the drawn rectangle has to lie
        // in the next button, so the same face drawn elsewhere is not taken for the tick.
        const Texture* face = GUIUtils::GetStyle(CustomStyle::BTN_OK).normal.background;
        for (const auto& t : null.renderer.lastTextures)
            if (t.texture == face && BtnNext().Contains({t.rect.x + t.rect.width / 2, t.rect.y + t.rect.height / 2})) return t.tint.a;
        return 0;
    }

    GameDragIntoBuckets* game = nullptr;
};

TEST_F(DragIntoBucketsTest, DraggingEveryAnimalHomeAndPressingOkWins) {
    OpenDrag("DragIntoBuckets");
    ASSERT_EQ(game->Sprites().size(), 3u);
    EXPECT_TRUE(game->CurPlacement().empty());
    for (const auto& entry : game->solution) {
        // Runs before each drop, so with three pictures the tick is checked with none, one and two
        // of them placed, and must be faint each time.
        EXPECT_NEAR(TickAlpha(), GameDragIntoBuckets::TICK_NOT_READY_ALPHA, 0.01f) << "the tick is there, faint";
        DragOnto(entry.sprite.get(), entry.bucket.get());
        EXPECT_EQ(game->GetBucketOfSprite(entry.sprite.get()), entry.bucket.get());
        EXPECT_TRUE(Near(At(entry.sprite.get()), At(entry.bucket.get()) + game->bucketSlotOffset));
    }
    // The alpha comes from the last drawn frame, so one more is run with the third picture in
    // place.
    RunFrames(1);
    EXPECT_FLOAT_EQ(TickAlpha(), 1);
    Click(BtnNext());
    EXPECT_EQ(PlayedVictory(), 1);
    EXPECT_EQ(PlayedWrong(), 0);
    EXPECT_FALSE(ButtonShown(BtnNext(), CustomStyle::BTN_OK));

    // After the win nothing moves any more; two seconds later the pictures are back at the start.
    const Vec3 dog = At(Sprite("Dog"));
    // The drag starts exactly on the dog, so a picture that stays put shows that the drag was
    // refused, not that it missed.
    DragWorld(dog, dog + Vec3{0.5f, 0.3f, 0});
    EXPECT_TRUE(Near(At(Sprite("Dog")), dog));
    RunSeconds(2.1);
    EXPECT_TRUE(game->CurPlacement().empty());
    for (size_t k = 0; k < game->Sprites().size(); ++k)
        EXPECT_TRUE(Near(At(game->Sprites()[k].get()), game->InitialSpritePos(k))) << k;
}

// The instructions say to press the green tick; a child who does so too early is shown what is
// left to do and loses nothing.
TEST_F(DragIntoBucketsTest, TheTickPressedBeforeEverythingIsPlacedMakesTheLoosePicturesHopAndChangesNothing) {
    OpenDrag("DragIntoBuckets");
    const auto& first = game->solution.front();
    DragOnto(first.sprite.get(), first.bucket.get());
    // Otherwise the pop of the placed picture could still be playing and would pass for a hop in
    // the loop below.
    RunSeconds(TapFeedback::POP_SECONDS + 0.1f);  // the drop's own pop is over
    const auto placement = game->CurPlacement().size();
    std::vector<Vec3> before;
    for (const auto& s : game->Sprites()) before.push_back(At(s.get()));
    const int clicks = Played(assets->audioButtonPress);
    Click(BtnNext());
    // Few frames on purpose: the hop has to have begun but must not be over when IsPlaying is
    // asked.
    RunFrames(2);
    EXPECT_EQ(PlayedVictory(), 0);
    EXPECT_EQ(PlayedWrong(), 0);
    EXPECT_EQ(Played(assets->audioButtonPress), clicks + 1);
    EXPECT_EQ(game->CurPlacement().size(), placement);
    for (size_t k = 0; k < game->Sprites().size(); ++k) {
        const SceneObject* o = game->Sprites()[k]->GetSceneObject();
        const TapFeedback* hop = o->GetComponent<TapFeedback>();
        // Checked both ways: a loose picture must hop and a placed one must not. A picture without
        // the component counts as not hopping.
        const bool loose = game->GetBucketOfSprite(game->Sprites()[k].get()) == nullptr;
        EXPECT_EQ(hop && hop->IsPlaying(), loose) << o->name;
        EXPECT_TRUE(Near(At(game->Sprites()[k].get()), before[k])) << o->name;
    }
    // Pressing too early does not make the tick ready; half a second later it still has its faint
    // alpha.
    RunSeconds(0.5);
    EXPECT_NEAR(TickAlpha(), GameDragIntoBuckets::TICK_NOT_READY_ALPHA, 0.01f);
}

// With the sound off a wrong tick would say nothing: the pictures in the wrong place shake (and
// come to rest where they were), the one at home stays still.
TEST_F(DragIntoBucketsTest, AWrongTickShakesThePicturesInTheWrongPlace) {
    OpenDrag("DragIntoBuckets");
    KitSprite* dog = Sprite("Dog");
    KitSprite* bird = Sprite("Bird");
    KitSprite* fish = Sprite("Fish");
    DragOnto(dog, Bucket("BucketDoghouse"));
    DragOnto(bird, Bucket("BucketFishbowl"));
    DragOnto(fish, Bucket("BucketNest"));
    RunSeconds(TapFeedback::POP_SECONDS + 0.1f);  // the drops' own pops are over
    std::map<const KitSprite*, Vec3> rest;
    for (const KitSprite* s : {dog, bird, fish}) rest[s] = At(s);

    Click(BtnNext());
    ASSERT_EQ(PlayedWrong(), 1);
    std::map<const KitSprite*, float> swing;  // the farthest each went aside
    for (int frame = 0; frame < 30; ++frame) {
        for (const KitSprite* s : {dog, bird, fish}) {
            swing[s] = std::max(swing[s], std::abs(At(s).x - rest[s].x));
            EXPECT_NEAR(At(s).y, rest[s].y, 1e-4f) << s->ObjectName() << ": side to side only";
        }
        RunFrames(1);
    }
    EXPECT_EQ(swing[dog], 0.0f) << "the dog is at home";
    EXPECT_GT(swing[bird], 0.01f);
    EXPECT_GT(swing[fish], 0.01f);
    for (const KitSprite* s : {dog, bird, fish}) EXPECT_TRUE(Near(At(s), rest[s])) << s->ObjectName();

    // A picture picked up while it shakes goes home from under the finger, not from its swing.
    Click(BtnNext());
    RunFrames(2);
    DragOnto(bird, Bucket("BucketNest"));
    EXPECT_TRUE(Near(At(bird), At(Bucket("BucketNest")) + game->bucketSlotOffset));
    EXPECT_TRUE(Near(At(fish), At(Bucket("BucketFishbowl")) + game->bucketSlotOffset)) << "swapped from rest";
}

// An upright window stands the buckets and pictures in a grid of their own; a picture put home
// there stays home when the window turns wide, and the others keep their start places.
TEST_F(DragIntoBucketsTest, AnUprightWindowGetsAGridAndAPictureStaysHomeWhenItTurnsWide) {
    // Set before the scene opens, so the first layout is already the upright one.
    null.renderer.SetScreenSize({720, 1280});
    RunFrames(1);
    OpenDrag("DragIntoBuckets");
    EXPECT_EQ(game->GridColumns(), 2);
    const auto& first = game->solution.front();
    DragOnto(first.sprite.get(), first.bucket.get());
    ASSERT_EQ(game->GetBucketOfSprite(first.sprite.get()), first.bucket.get());
    // Goes to the wide shape and back, so the placement has to survive the layout change in both
    // directions.
    for (const Vec2 size : {Vec2{1280, 720}, Vec2{720, 1280}}) {
        SCOPED_TRACE(std::to_string(static_cast<int>(size.x)) + "x" + std::to_string(static_cast<int>(size.y)));
        null.renderer.SetScreenSize(size);
        RunFrames(2);
        // Zero columns stands for the layout without a grid, which the wide window gets; the
        // upright one has two.
        EXPECT_EQ(game->GridColumns(), size.x > size.y ? 0 : 2);
        EXPECT_EQ(game->GetBucketOfSprite(first.sprite.get()), first.bucket.get());
        EXPECT_TRUE(Near(At(first.sprite.get()), At(first.bucket.get()) + game->bucketSlotOffset));
        // Starts at 1 because picture 0 is the one put home; the others must stand at the start
        // places of the current layout.
        for (size_t k = 1; k < game->Sprites().size(); ++k)
            EXPECT_TRUE(Near(At(game->Sprites()[k].get()), game->InitialSpritePos(k))) << k;
    }
    // And it still plays: the rest go home, the tick wins.
    PlaceSolution();
    RunFrames(1);
    Click(BtnNext());
    EXPECT_EQ(PlayedVictory(), 1);
}

TEST_F(DragIntoBucketsTest, ADraggedPictureFollowsTheFingerInFrontOfEverything) {
    OpenDrag("DragIntoBucketsEasy");
    KitSprite* apple = Sprite("Apple");
    const Vec3 start = At(apple);
    const Vec3 to = start + Vec3{0.3f, 0.4f, 0};
    // The last argument keeps the finger down, so the picture can be examined in mid-drag; Lift
    // ends the drag below.
    DragWorld(start, to, 6, false);
    EXPECT_EQ(game->DraggedSprite(), apple);
    EXPECT_NEAR(At(apple).x, to.x, 0.01);
    EXPECT_NEAR(At(apple).y, to.y, 0.01);
    // Smaller z is nearer to the viewer: a picture resting at -0.5 is carried at -1.
    EXPECT_NEAR(At(apple).z, start.z - 0.5f, 1e-4);
    Lift(to);
    EXPECT_EQ(game->DraggedSprite(), nullptr);
}

TEST_F(DragIntoBucketsTest, ADropOutsideEveryBucketReturnsThePicture) {
    OpenDrag("DragIntoBucketsEasy");
    KitSprite* apple = Sprite("Apple");
    const Vec3 start = At(apple);
    DragWorld(start, Vec3{1.2f, -0.1f, 0});
    // Compares z as well, so the half unit by which a drag brings the picture forward must be
    // undone too.
    EXPECT_EQ(At(apple), start);
    EXPECT_TRUE(game->CurPlacement().empty());
    EXPECT_EQ(SoundsSoFar(), 1u);  // only the new-round chime of the start
}

TEST_F(DragIntoBucketsTest, NothingIsDraggedBehindTheExplanationPopup) {
    OpenDrag("DragIntoBucketsEasy");
    KitSprite* apple = Sprite("Apple");
    KitSprite* basket = Bucket("BucketBasketFruit");
    const Vec3 start = At(apple);
    Click(GUIUtils::MakeRect(-52, 4, 48, 48));  // the question button
    RunFrames(1);
    ASSERT_FALSE(game->IsInteractable());
    // The finger stays down so that the missing drag is seen while it would be running; the Lift
    // over the basket then shows that the release places nothing either.
    DragWorld(start, At(basket) + Vec3{0.01f, 0.01f, 0}, 8, false);
    EXPECT_EQ(game->DraggedSprite(), nullptr);
    EXPECT_TRUE(Near(At(apple), start));
    Lift(At(basket));
    EXPECT_EQ(game->GetBucketOfSprite(apple), nullptr);
    EXPECT_TRUE(game->CurPlacement().empty());
}

TEST_F(DragIntoBucketsTest, TapAPictureThenItsHome) {
    OpenDrag("DragIntoBucketsEasy");
    KitSprite* apple = Sprite("Apple");
    KitSprite* ball = Sprite("Ball");
    KitSprite* basket = Bucket("BucketBasketFruit");

    TapObject(apple->GetSceneObject());
    EXPECT_EQ(game->SelectedSprite(), apple);
    EXPECT_TRUE(Highlighted(apple));
    // Tapping the selected picture again only deselects it.
    TapObject(apple->GetSceneObject());
    EXPECT_EQ(game->SelectedSprite(), nullptr);
    EXPECT_FALSE(Highlighted(apple));

    TapObject(apple->GetSceneObject());
    TapObject(basket->GetSceneObject());
    EXPECT_EQ(game->GetBucketOfSprite(apple), basket);
    EXPECT_EQ(game->SelectedSprite(), nullptr);
    EXPECT_FALSE(Highlighted(apple));

    // A bucket tap without a selection does nothing; a picture on a picture swaps the two.
    TapObject(Bucket("BucketBoxToys")->GetSceneObject());
    EXPECT_EQ(game->CurPlacement().size(), 1u);
    // Read before the swap, since this is where the apple must end up: the selected ball takes the
    // basket, and the apple that was in it gets the ball's loose place.
    const Vec3 ballAt = At(ball);
    TapObject(ball->GetSceneObject());
    TapObject(apple->GetSceneObject());
    EXPECT_EQ(game->GetBucketOfSprite(ball), basket);
    EXPECT_EQ(game->GetBucketOfSprite(apple), nullptr);
    EXPECT_TRUE(Near(At(apple), ballAt));
}

TEST_F(DragIntoBucketsTest, AWrongArrangementIsToldAndStays) {
    OpenDrag("DragIntoBucketsEasy");
    const AudioClip* voice = SwitchOnWrongVoice();
    KitSprite* apple = Sprite("Apple");
    KitSprite* ball = Sprite("Ball");
    DragOnto(apple, Bucket("BucketBoxToys"));
    DragOnto(ball, Bucket("BucketBasketFruit"));
    TapObject(apple->GetSceneObject());
    ASSERT_TRUE(Highlighted(apple));
    const Vec3 appleAt = At(apple);

    Click(BtnNext());
    EXPECT_EQ(PlayedWrong(), 1);
    EXPECT_EQ(Played(voice), 1);
    EXPECT_EQ(PlayedVictory(), 0);
    EXPECT_FALSE(Highlighted(apple));
    RunSeconds(TapFeedback::SHAKE_SECONDS + 0.1f);  // the shake of the wrong places is over
    EXPECT_TRUE(Near(At(apple), appleAt));
    EXPECT_EQ(game->CurPlacement().size(), 2u);

    // Dropping one on the other swaps them into the right homes.
    DragOnto(apple, ball);
    Click(BtnNext());
    EXPECT_EQ(PlayedVictory(), 1);
}

// Drops that meet something: what is tested first, and who goes where.
TEST_F(DragIntoBucketsTest, DropsSwapWithWhatTheyLandOn) {
    OpenDrag("DragIntoBuckets");
    KitSprite* dog = Sprite("Dog");
    KitSprite* bird = Sprite("Bird");
    KitSprite* fish = Sprite("Fish");
    KitSprite* doghouse = Bucket("BucketDoghouse");
    const Vec3 birdStart = At(bird);

    // A loose picture dropped on an occupied bucket, beside the occupant: it goes in, the
    // occupant takes its place.
    DragOnto(dog, doghouse);
    // The offset of 0.2 and 0.15 makes the drop meet the bucket and not the dog standing in it.
    DragWorld(birdStart, At(doghouse) + Vec3{0.2f, 0.15f, 0});
    EXPECT_EQ(game->GetSpriteInBucket(doghouse), bird);
    EXPECT_EQ(game->GetBucketOfSprite(dog), nullptr);
    EXPECT_TRUE(Near(At(dog), birdStart));

    // Two loose pictures swap places.
    const Vec3 fishAt = At(fish);
    // Both places are read before the drag, which changes them. The dog now stands at the bird's
    // first place, so that is where the fish has to arrive.
    const Vec3 dogAt = At(dog);
    DragOnto(fish, dog);
    EXPECT_TRUE(Near(At(fish), dogAt));
    EXPECT_TRUE(Near(At(dog), fishAt));
    EXPECT_TRUE(game->GetBucketOfSprite(fish) == nullptr && game->GetBucketOfSprite(dog) == nullptr);
}

TEST_F(DragIntoBucketsTest, ACanceledTouchPutsThePictureBack) {
    OpenDrag("DragIntoBucketsEasy");
    KitSprite* apple = Sprite("Apple");
    const Vec3 start = At(apple);
    const Vec2 a = PixelOf(start);
    // Touch events are sent by hand here because the touch has to end in a cancel, not in a
    // release.
    null.input.TouchDown(a);
    RunFrames(1);
    null.input.TouchMove(PixelOf(start + Vec3{0.4f, 0.5f, 0}));
    RunFrames(1);
    // Without this check the test would also pass if the picture had never moved.
    ASSERT_NE(At(apple), start);
    null.input.TouchCancel(PixelOf(start + Vec3{0.4f, 0.5f, 0}));
    RunFrames(2);
    EXPECT_EQ(At(apple), start);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "OnCanceledTap"));
    EXPECT_TRUE(game->CurPlacement().empty());
}

TEST_F(DragIntoBucketsTest, RandomStartDealsEveryPictureIntoAWrongArrangement) {
    // The deal is random, so the scene is loaded five times; each deal must fill the buckets and
    // still differ from the solution.
    for (int load = 0; load < 5; ++load) {
        OpenDrag("DragIntoBucketsVeryHard");
        EXPECT_TRUE(game->AreAllSpritesPlaced());
        EXPECT_FALSE(game->IsEachSpriteInCorrectBucket());
        for (const auto& p : game->CurPlacement())
            EXPECT_TRUE(Near(At(p.sprite.get()), At(p.bucket.get()) + game->bucketSlotOffset));
        RunFrames(1);
        EXPECT_TRUE(ButtonShown(BtnNext(), CustomStyle::BTN_OK));
    }
}

// Pictures lie at z -0.5, nearer to the camera at -10 than the buckets at 0, so a pointer ray
// meets a picture before the bucket behind it. The large plane at 40 lies behind them all. Entries
// filled into the two placeholders refer to objects by the names given here.
const char* kDragScene = R"({"objects": [
  {"name": "Game", "position": [0, 0, -10], "components": [
    {"type": "Camera"}, {"type": "AudioSource"},
    {"type": "GameDragIntoBuckets", "templateSpriteHighlight": {"template": "SpriteHighlight"},
     "buckets": %BUCKETS%, "solution": %SOLUTION%},
    {"type": "GamePointer"}, {"type": "TouchScreen"}]},
  {"name": "DragPlane", "position": [0, 0, 40], "components": [{"type": "BoxCollider", "size": [40, 40, 0.1]}]},
  {"name": "Nest", "position": [-0.5, 0.3, 0], "components": [{"type": "KitSprite", "collection": "buckets", "sprite": "nest", "scale": [0.4, 0.4]}, {"type": "BoxCollider"}]},
  {"name": "Pond", "position": [0.5, 0.3, 0], "components": [{"type": "KitSprite", "collection": "buckets", "sprite": "pond", "scale": [0.4, 0.4]}, {"type": "BoxCollider"}]},
  {"name": "Bird", "position": [-0.5, -0.4, -0.5], "components": [{"type": "KitSprite", "collection": "pictures", "sprite": "bird", "scale": [0.26, 0.26]}, {"type": "BoxCollider"}]},
  {"name": "Duck", "position": [0.5, -0.4, -0.5], "components": [{"type": "KitSprite", "collection": "pictures", "sprite": "duck", "scale": [0.26, 0.26]}, {"type": "BoxCollider"}]}]})";

std::string DragScene(const std::string& buckets, const std::string& solution) {
    std::string s = kDragScene;
    // 9 and 10 are the lengths of the placeholders with their percent signs and must change with
    // them. A placeholder that is not found makes replace throw.
    s.replace(s.find("%BUCKETS%"), 9, buckets);
    s.replace(s.find("%SOLUTION%"), 10, solution);
    return s;
}

// With one picture and one bucket every deal is the solution: dealing gives up after a
// hundred tries and the picture stays in its home, ready for OK.
TEST_F(DragIntoBucketsTest, ADealThatCanOnlySolveThePuzzleEndsAfterAHundredTries) {
    std::string scene = DragScene(R"(["Nest"])", R"([{"sprite": "Bird", "bucket": "Nest"}])");
    // Replacing zero characters inserts the setting in front of the field. The quoted word returns
    // later as a collection name, but find stops at the first one, which is the field of the game.
    scene.replace(scene.find("\"buckets\""), 0, "\"putRandomlyIntoBacketAtStart\": true, ");
    UseTestScenes({{"OneBird", scene}});
    OpenDrag("OneBird");
    EXPECT_EQ(game->GetBucketOfSprite(Sprite("Bird")), Bucket("Nest"));
    EXPECT_EQ(game->CurPlacement().size(), 1u);
    RunFrames(1);
    ASSERT_TRUE(ButtonShown(BtnNext(), CustomStyle::BTN_OK));
    Click(BtnNext());
    EXPECT_EQ(PlayedVictory(), 1);
}

// Bad solutions: one error line that names what is wrong, and a scene that still plays.
TEST_F(DragIntoBucketsTest, FaultySolutionsAreReportedAndTheScenePlaysOn) {
    // The error is a part of the expected line, not the whole of it.
    struct Case {
        const char* name;
        std::string scene;
        const char* error;
        bool winnable;  // placing what can be placed and pressing OK wins
    };
    // Only the last row can be won: Swan does not exist, which leaves the bird as the one picture
    // to place. In the second row Pond stands in the scene but is missing from the list, so the
    // duck has no home to go to.
    const Case cases[] = {
        {"MissingBucket",
         DragScene(R"(["Nest", "Pond"])", R"([{"sprite": "Bird", "bucket": "Nest"}, {"sprite": "Duck", "bucket": "Lake"}])"),
         "field 'solution'", false},
        {"BucketNotListed",
         DragScene(R"(["Nest"])", R"([{"sprite": "Bird", "bucket": "Nest"}, {"sprite": "Duck", "bucket": "Pond"}])"),
         "Pond specified in the solution was not found in the buckets array", false},
        {"FewerBuckets",
         DragScene(R"(["Nest"])", R"([{"sprite": "Bird", "bucket": "Nest"}, {"sprite": "Duck", "bucket": "Nest"}])"),
         "buckets holds 1 buckets for 2 sprites", false},
        {"MissingSprite",
         DragScene(R"(["Nest", "Pond"])", R"([{"sprite": "Bird", "bucket": "Nest"}, {"sprite": "Swan", "bucket": "Pond"}])"),
         "no object named 'Swan'", true},
    };
    std::map<std::string, std::string> scenes;
    for (const Case& c : cases) scenes[c.name] = c.scene;
    UseTestScenes(scenes);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the lines of the previous case, so the expected error must come from the scene
        // opened next.
        log.Clear();
        OpenDrag(c.name);
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.error));
        // The bird can always be taken home.
        KitSprite* bird = Sprite("Bird");
        ASSERT_NE(bird, nullptr);
        DragOnto(bird, Bucket("Nest"));
        EXPECT_EQ(game->GetBucketOfSprite(bird), Bucket("Nest"));
        // Either may be null: Duck is no picture of the game when the solution names Swan, and
        // Pond is no bucket when only Nest is listed.
        if (KitSprite* duck = Sprite("Duck"); duck && Bucket("Pond")) DragOnto(duck, Bucket("Pond"));
        RunFrames(1);
        if (ButtonShown(BtnNext(), CustomStyle::BTN_OK)) Click(BtnNext());
        // The winnable row stands last, so its victory sound cannot be counted for one of the rows
        // that must not win.
        EXPECT_EQ(PlayedVictory() > 0, c.winnable);
    }
}

}  // namespace
}  // namespace bs
