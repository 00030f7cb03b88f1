// The "Testing" page and its demo scenes, loaded from the build's content and driven by taps,
// drags and keys as a developer would.
#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/render/kit_sprite.h"
#include "localization/language_utils.h"
#include "tests/world/story_fixture.h"
#include "engine/core/asset.h"
#include "demos/demo_scenes.h"
#include "world/effects.h"
#include "demos/gui_testing_screen.h"
#include "world/movement_path.h"
#include "world/path_walker.h"

using namespace bs;

namespace {

// Each test loads a scene by name, lets frames run, finds the scene's objects by type or name,
// then drives them through the null input and checks their state, the drawn textures and the error
// log. Input takes effect as frames run, so the order is act, run frames or wait for the scene,
// then check. Pointers to scene objects hold only while that scene is loaded, which is why the
// tests look the page up again after each return to it. The helpers here open the Testing page,
// turn world points into tap points and make drags.
class TestingScenesTest : public StoryTest {
protected:
    // The checks inside are not fatal, since a gtest ASSERT can't stand in a function that returns
    // a value. The result is null when the page isn't there, so a caller asserts on it before use.
    GUITestingScreen* OpenTesting() {
        EXPECT_TRUE(LoadScene("Testing"));
        RunFrames(2);
        return FindObjectOfType<GUITestingScreen>();
    }
    // The top-left pixel of a world point, as a tap gives it.
    Vec2 ScreenPixel(Vec3 world) {
        const Vec3 p = Camera::Main()->WorldToScreenPoint(world);
        // World-to-screen counts y from the bottom and input counts it from the top, so y is
        // turned over: on a screen 640 high, 100 becomes 540.
        return {p.x, null.renderer.ScreenSize().y - p.y};
    }
    // Each step gets a frame of its own, so the scene sees a finger moving and not one jump: 100
    // pixels in 10 steps move 10 a frame. The last step lands exactly on the end point, so the
    // release adds no movement.
    void Drag(Vec2 from, Vec2 to, int steps = 10) {
        null.input.MouseMove(from);
        null.input.MouseDown(from);
        RunFrames(1);
        for (int i = 1; i <= steps; ++i) {
            null.input.MouseMove(from + (to - from) * (static_cast<float>(i) / steps));
            RunFrames(1);
        }
        null.input.MouseUp(to);
        RunFrames(1);
    }
};

TEST_F(TestingScenesTest, EachButtonOpensItsDemoWhichLoadsCleanAndReturnsWithEscapeOrClose) {
    GUITestingScreen* testing = OpenTesting();
    ASSERT_NE(testing, nullptr);
    EXPECT_TRUE(log.Errors().empty());
    const char* demos[] = {"DemoCutscene", "DemoHexField", "DemoPath"};
    // The button index below is the index in this array, so the demos have to be the first entries
    // and in this order.
    ASSERT_GE(testing->Entries().size(), std::size(demos));  // the demos first, then the dialogs
    for (size_t i = 0; i < std::size(demos); ++i) {
        SCOPED_TRACE(demos[i]);
        for (bool useEscape : {true, false}) {
            // Found afresh on each round, because the page of the round before went with its
            // scene.
            GUITestingScreen* page = FindObjectOfType<GUITestingScreen>();
            ASSERT_NE(page, nullptr);
            TapRect(page->ButtonRect(static_cast<int>(i)));
            ASSERT_TRUE(WaitForScene(demos[i]));
            // A second of play lets errors of the first frames, and not only those of loading,
            // reach the log.
            RunSeconds(1);
            EXPECT_TRUE(log.Errors().empty()) << (log.Errors().empty() ? "" : log.Errors()[0]);
            if (useEscape) {
                PressKey(Key::Escape);
            } else {
                TapRect(GUIUtils::MakeRect(4, 4, 48, 48));
            }  // every demo's close button is there
            ASSERT_TRUE(WaitForScene("Testing"));
            RunFrames(1);
        }
    }
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(TestingScenesTest, TheTestingPageLeavesForItsCloseSceneWithCloseOrEscape) {
    GUITestingScreen* testing = OpenTesting();
    ASSERT_NE(testing, nullptr);
    EXPECT_EQ(testing->sceneOnClose, "StartScreen");  // as the scene file sets it
    for (bool useEscape : {true, false}) {
        testing = FindObjectOfType<GUITestingScreen>();
        // The close scene is swapped for a demo whose Escape leads back here, so the loop can go
        // round again. The page is loaded anew each time with the scene file's value, so the swap
        // is repeated on every round.
        testing->sceneOnClose = "DemoPath";
        if (useEscape) PressKey(Key::Escape);
        else TapRect(testing->CloseRect());
        // Checked before the wait, while the page that was told to leave is still there to ask.
        EXPECT_TRUE(testing->IsLeaving());
        ASSERT_TRUE(WaitForScene("DemoPath"));
        PressKey(Key::Escape);
        ASSERT_TRUE(WaitForScene("Testing"));
        RunFrames(1);
    }
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(TestingScenesTest, TheServiceButtonsPutUpTheGateOrTheSurveyAndThePageDrawsNothingBehindThem) {
    GUITestingScreen* testing = OpenTesting();
    ASSERT_NE(testing, nullptr);
    ASSERT_EQ(testing->Entries().size(), 6u);
    const Texture* lock = AssetRegistry::Get<Texture>("story/icon_gate");
    // Entries 0 to 2 are the demos, 3 to 5 the dialogs; the flag tells which of the two dialogs
    // the entry puts up.
    const struct {
        int entry;
        bool gate;
    } cases[] = {{3, true}, {4, false}, {5, true}};
    for (const auto& k : cases) {
        SCOPED_TRACE(testing->Entries()[static_cast<size_t>(k.entry)].caption);
        // The lock icon stands for the whole page: drawn before the tap, absent while a dialog is
        // up. From the second case on, this line also shows that the page draws again once the
        // dialog before it is gone.
        EXPECT_TRUE(DrewTexture(lock));
        TapRect(testing->ButtonRect(k.entry));
        RunFrames(1);
        EXPECT_EQ(ParentalGate::IsShown(), k.gate);
        EXPECT_EQ(UserSatisfactionSurvey::IsShown(), !k.gate);
        EXPECT_FALSE(DrewTexture(lock));
        TapRect(testing->ButtonRect(0));  // nothing behind the dialog takes a tap
        EXPECT_FALSE(testing->IsLeaving());
        // The two dialogs are different types, so both are cast to their common base to give the
        // conditional one type.
        Component* dialog = k.gate ? static_cast<Component*>(ParentalGate::instance())
                                   : static_cast<Component*>(UserSatisfactionSurvey::instance());
        ASSERT_NE(dialog, nullptr);
        // The dialog is removed without being answered, so this loop tests only its showing and
        // hiding.
        Destroy(dialog->GetSceneObject());
        RunFrames(2);
        EXPECT_FALSE(ParentalGate::IsShown() || UserSatisfactionSurvey::IsShown());
    }

    // The gate's right answer opens the test address.
    TapRect(testing->ButtonRect(3));
    RunFrames(1);
    ParentalGate* gate = ParentalGate::instance();
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(gate->Url(), GUITestingScreen::TEST_URL);
    for (int i = 0; i < ParentalGate::NUM_REPLIES; ++i)
        if (gate->Replies()[static_cast<size_t>(i)] == gate->CorrectReply()) TapRect(gate->RectReplies()[static_cast<size_t>(i)]);
    // Nothing clears this list during the test, so a count of one also proves that the three
    // dialogs destroyed above opened no address.
    ASSERT_EQ(null.platform.openedUrls.size(), 1u);
    EXPECT_EQ(null.platform.openedUrls[0], GUITestingScreen::TEST_URL);
    EXPECT_FALSE(ParentalGate::IsShown());
    EXPECT_TRUE(log.Errors().empty()) << (log.Errors().empty() ? "" : log.Errors()[0]);
}

TEST_F(TestingScenesTest, TheDemoCutscenePagesThroughTheSeedlingsTalkAndSkipsBackToTesting) {
    ASSERT_TRUE(LoadScene("DemoCutscene"));
    RunFrames(2);
    auto* c = FindObjectOfType<DemoCutscene>();
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->conversation.size(), 5u);
    EXPECT_TRUE(log.Errors().empty());
    for (int line = 0; line < 5; ++line) {
        EXPECT_EQ(c->nCurLine, line);
        EXPECT_TRUE(null.renderer.DrewText(LanguageUtils::Get("STR_CUTSCENE_SPROUT_" + std::to_string(line + 1))));
        // Sprout and Bee speak in turn, each on its own side.
        EXPECT_EQ(c->conversation[static_cast<size_t>(line)].showOnRight, line % 2 == 1);
        if (line == 4) {
            EXPECT_TRUE(DrewTextureNamed("gui/btn_ok"));
        } else {
            EXPECT_TRUE(DrewTextureNamed("gui/btn_skip"));
        }
        // Four taps for five lines: the last line is left standing, so the talk is still open for
        // the step back below.
        if (line < 4) TapRect(c->rectNext);
    }
    TapRect(c->rectPrev);
    EXPECT_EQ(c->nCurLine, 3);
    TapRect(c->rectSkip);
    ASSERT_TRUE(WaitForScene("Testing"));
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(TestingScenesTest, TheHexFieldIsDraggedWithinItsLimitsAndATappedTileTurnsToTheNextTerrainWithAPop) {
    ASSERT_TRUE(LoadScene("DemoHexField"));
    RunFrames(2);
    auto* field = FindObjectOfType<DemoHexField>();
    auto* camera = FindObjectOfType<DemoHexCamera>();
    ASSERT_NE(field, nullptr);
    ASSERT_NE(camera, nullptr);
    ASSERT_NE(field->Field(), nullptr);
    EXPECT_EQ(field->Field()->Area(), 400);
    for (int i = 0; i < 400; ++i) ASSERT_NE(field->TileObject(i), nullptr) << i;
    EXPECT_TRUE(log.Errors().empty());

    // Tiles are found where they stand, and not beyond the field.
    for (int i : {0, 19, 21, 210, 399}) EXPECT_EQ(field->TileAt(field->TilePosition(i)), i);
    EXPECT_EQ(field->TileAt(field->TilePosition(0) + Vec3{-2, 0, 0}), -1);

    SceneObject* camObject = camera->GetSceneObject();
    const Vec3 centre = camObject->Position();
    // The tile under the middle of the view is certain to be on screen for the tap. The camera's
    // own z is replaced by 0 to give a point on the field.
    const int tile = field->TileAt({centre.x, centre.y, 0});
    ASSERT_GE(tile, 0);
    const uint8_t before = field->Field()->GetVariantOfTile(tile);
    Tap(ScreenPixel(field->TilePosition(tile)));
    // The next terrain wraps round: with three templates, variant 2 turns to (2 + 1) % 3 = 0.
    EXPECT_EQ(field->Field()->GetVariantOfTile(tile), (before + 1) % field->templatesTerrain.size());
    RunFrames(6);
    // Asked for after the tap, so this is the object that now stands at the index, even if the
    // turn put a new one there.
    SceneObject* popped = field->TileObject(tile);
    ASSERT_NE(popped, nullptr);
    EXPECT_GT(popped->localScale.x, 1.05f);  // mid-pop
    RunSeconds(0.5);
    // The pop must end at exactly the normal size and depth, or repeated taps would leave tiles
    // swollen or lifted.
    EXPECT_FLOAT_EQ(popped->localScale.x, 1.0f);
    EXPECT_FLOAT_EQ(popped->Position().z, field->TilePosition(tile).z);

    // The scene follows the finger: a drag to the left moves the camera right, and far drags stop
    // at the limits.
    const Vec2 mid = {480, 320};
    Drag(mid, mid + Vec2{-100, 0});
    EXPECT_NEAR(camObject->Position().x, centre.x + 100 * Camera::Main()->WorldUnitsPerPixel(), 0.02f);
    EXPECT_EQ(field->Field()->GetVariantOfTile(tile), (before + 1) % field->templatesTerrain.size());  // a drag is no tap
    // Four drags ask for 1600 pixels left and 1200 up in all. Screen y grows downwards, so
    // dragging up moves the camera down, to yMin.
    for (int i = 0; i < 4; ++i) Drag(mid, mid + Vec2{-400, -300});
    EXPECT_FLOAT_EQ(camObject->Position().x, camera->xMax);
    EXPECT_FLOAT_EQ(camObject->Position().y, camera->yMin);
    for (int i = 0; i < 4; ++i) Drag(mid, mid + Vec2{400, 300});
    EXPECT_FLOAT_EQ(camObject->Position().x, camera->xMin);
    EXPECT_FLOAT_EQ(camObject->Position().y, camera->yMax);
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(TestingScenesTest, AHexFieldOfNoRowsIsReportedOnceAndLeavesAnEmptyFieldThatIgnoresTaps) {
    ASSERT_TRUE(LoadScene("DemoHexField"));
    RunFrames(1);
    log.Clear();
    SceneObject* o = CreateSceneObject("EmptyField");
    // The object is switched off while the component is added and filled in, so rows is already 0
    // when the field first wakes.
    o->SetActive(false);
    auto* empty = o->AddComponent<DemoHexField>();
    empty->rows = 0;
    // Borrowed from the scene's own field, so that the missing rows are the only thing to report.
    empty->templatesTerrain = FindObjectOfType<DemoHexField>()->templatesTerrain;
    o->SetActive(true);
    RunFrames(1);
    ASSERT_EQ(log.Errors().size(), 1u);
    for (const char* part : {"DemoHexField on object EmptyField", "DemoHexField", "rows"})
        EXPECT_NE(log.Errors()[0].find(part), std::string::npos) << part;
    EXPECT_EQ(empty->Field(), nullptr);
    EXPECT_EQ(empty->TileAt({0, 0, 0}), -1);
    // Called directly, because TileAt gives -1 here and a real tap would never get as far as an
    // index.
    empty->OnTileTapped(0);
    EXPECT_EQ(empty->TileObject(0), nullptr);
    RunFrames(2);
    // Still one line after more frames: the fault is not reported again on each of them.
    EXPECT_EQ(log.Errors().size(), 1u);
}

TEST_F(TestingScenesTest, ThePathDemoWalksItsLadybugAndRunsItsEffectsToTheirEnds) {
    ASSERT_TRUE(LoadScene("DemoPath"));
    RunFrames(1);
    SceneObject* bug = FindObject("Ladybug");
    ASSERT_NE(bug, nullptr);
    auto* walker = bug->GetComponent<PathWalker>();
    auto* sprite = bug->GetComponent<KitSprite>();
    SceneObject* sun = FindObject("Sun");
    ASSERT_NE(sun, nullptr);
    const Vec3 start = bug->Position();
    const float sunAngle = sun->EulerAngles().z;
    bool sawFrame[2] = {};
    for (int i = 0; i < 60; ++i) {
        RunFrames(1);
        // Sampled after each frame and gathered with |=, since a single look at the end could find
        // only one of the two sprites.
        sawFrame[0] |= sprite->sprite == "ladybug_1";
        sawFrame[1] |= sprite->sprite == "ladybug_2";
    }
    EXPECT_TRUE(walker->IsWalking());
    EXPECT_GT((bug->Position() - start).Magnitude(), 1.0f);
    EXPECT_TRUE(sawFrame[0] && sawFrame[1]);  // the walk clip steps its frames
    EXPECT_NE(sun->EulerAngles().z, sunAngle);
    EXPECT_NE(FindObject("Twinkle"), nullptr);

    // The spawner leaves its nine flowers and goes; the fade takes its cloud away and goes; the
    // frame effect, which no pool made, is destroyed when its loops are done.
    RunSeconds(8);
    int flowers = 0;
    // rfind with position 0 matches only at the start of the name, so DemoFlower7 counts and
    // MyDemoFlower doesn't; the comparison adds 1 or 0.
    for (SceneObject* o : AllSceneObjects()) flowers += o->name.rfind("DemoFlower", 0) == 0;
    EXPECT_EQ(flowers, 9);
    for (const char* gone : {"FlowerSpawner", "CloudFade", "Twinkle"}) EXPECT_EQ(FindObject(gone), nullptr) << gone;
    int clouds = 0;
    for (SceneObject* o : AllSceneObjects()) clouds += o->name.rfind("DemoCloud", 0) == 0;
    EXPECT_EQ(clouds, 0);
    EXPECT_TRUE(log.Errors().empty()) << (log.Errors().empty() ? "" : log.Errors()[0]);
}

TEST_F(TestingScenesTest, APathCutDownToOneWaypointIsReportedOnceAndTheLadybugStandsOnIt) {
    ASSERT_TRUE(LoadScene("DemoPath"));
    RunFrames(2);
    log.Clear();
    SceneObject* bug = FindObject("Ladybug");
    auto* path = bug->GetComponent<SpriteMovementPath>();
    auto* walker = bug->GetComponent<PathWalker>();
    while (path->GetNumWaypoints() > 1) path->DeleteWaypoint(path->GetNumWaypoints() - 1);
    RunFrames(3);  // the walk notices the shorter path and starts again, which it can't
    ASSERT_EQ(log.Errors().size(), 1u);
    for (const char* part : {"DemoPath", "Ladybug", "spriteWaypoints"})
        EXPECT_NE(log.Errors()[0].find(part), std::string::npos) << part << " in: " << log.Errors()[0];
    EXPECT_FALSE(walker->IsWalking());
    // Waypoints were deleted from the end, so number 0 is the one left.
    EXPECT_LT((bug->Position() - path->GetWaypoint(0).position).Magnitude(), 1e-4f);
    RunFrames(30);
    EXPECT_EQ(log.Errors().size(), 1u);
}

}  // namespace
