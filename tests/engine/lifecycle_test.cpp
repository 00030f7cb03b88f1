/*
 * Checks the order in which components get their callbacks and the moment at which objects and
 * scenes come and go. Each Recorder adds entries such as "a.Update" to one shared journal. A test
 * clears it, acts, runs frames and compares the whole list, so a callback too many, too few or out
 * of place fails. Destruction and scene changes are completed at the end of a frame, which is why
 * a frame is run between such a request and the check of its effects.
 */
#include <gtest/gtest.h>

#include "engine/core/asset.h"
#include "engine/core/content_loader.h"
#include "engine/core/scene.h"
#include "engine/imgui/gui.h"
#include "engine/platform/platform.h"
#include "tests/engine/recorder.h"
#include "tests/support/engine_fixture.h"

using namespace bs;

// Made at the first call, so it is ready whenever the first component writes to it. It lives as
// long as the program, so entries of one test would leak into the next if SetUp did not clear it.
std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

BS_REGISTER_COMPONENT(Recorder);
// As a described field, the tag can be set by a scene or template file and is copied by
// Instantiate.
void Recorder::DescribeFields(TypeBuilder<Recorder>& t) { t.Field("tag", &Recorder::tag); }
void Recorder::OnGUI() {
    // OnGUI runs for other GUI events too; recording Repaint alone gives one entry a frame,
    // whatever input comes.
    if (GUI::CurrentEvent().type == GuiEventType::Repaint) Journal().push_back(tag + ".Repaint");
}

namespace {

class LifecycleTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Scenes and templates named in these tests, such as TestLifecycleA and TestPair, are
        // looked up in this folder.
        AssetRegistry::SetContentRoot(BRAINSPROUTS_SOURCE_DIR "/tests/engine/content");
        Journal().clear();
    }
    Recorder* Make(const std::string& tag, SceneObject* parent = nullptr) {
        SceneObject* o = CreateSceneObject(tag);
        if (parent) o->SetParent(parent);
        auto* r = o->AddComponent<Recorder>();
        r->tag = tag;
        return r;
    }
};

TEST_F(LifecycleTest, CallbacksOfOneFrameComeInTheEngineOrder) {
    Make("a");
    Journal().clear();  // Awake and OnEnable ran inside AddComponent, before the tag was set
    RunFrames(2);
    // Start comes once, just before the first Update; the second frame has only the three entries
    // that repeat.
    const std::vector<std::string> expected = {"a.Start",  "a.Update", "a.LateUpdate", "a.Repaint",
                                               "a.Update", "a.LateUpdate", "a.Repaint"};
    EXPECT_EQ(Journal(), expected);
}

TEST_F(LifecycleTest, SceneFileObjectsWakeBeforeTheFirstFrameAndGoAtTheSceneChange) {
    ASSERT_TRUE(LoadScene("TestLifecycleA"));
    const std::vector<std::string> woke = {"first.Awake", "first.OnEnable", "second.Awake", "second.OnEnable"};
    EXPECT_EQ(Journal(), woke);
    Journal().clear();
    auto op = SceneManager::LoadSceneAsync("TestLifecycleB");
    ASSERT_TRUE(op);
    RunFrames(1);
    EXPECT_FALSE(op->isDone) << "a load completes at a later frame boundary";
    EXPECT_EQ(SceneManager::ActiveSceneName(), "TestLifecycleA");
    // From here the journal holds the second frame alone: the old scene still gets its full frame,
    // with updates and repaint, before it is taken down.
    Journal().clear();
    RunFrames(1);
    EXPECT_TRUE(op->isDone);
    EXPECT_FLOAT_EQ(op->progress, 1.0f);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "TestLifecycleB");
    // The old scene's objects go (disable, destroy) before the new ones wake.
    const std::vector<std::string> change = {"first.Update",    "second.Update",  "first.LateUpdate",
                                             "second.LateUpdate", "first.Repaint", "second.Repaint",
                                             "first.OnDisable",  "first.OnDestroy", "second.OnDisable",
                                             "second.OnDestroy", "third.Awake",    "third.OnEnable"};
    EXPECT_EQ(Journal(), change);
}

// The virtual clock, counting how the loop asked for each next frame.
class PacingClock final : public IClock {
public:
    // Keeps a reference, so the wrapped clock must outlive this one.
    explicit PacingClock(IClock& inner) : inner_(inner) {}
    double Now() override { return inner_.Now(); }
    void WaitForNextFrame() override {
        ++paced;
        inner_.WaitForNextFrame();
    }
    void ContinueAtOnce() override {
        ++atOnce;
        // Waits on the inner clock as well, so virtual time moves on by a frame either way; only
        // the counter tells the two requests apart.
        inner_.WaitForNextFrame();
    }
    int paced = 0, atOnce = 0;

private:
    IClock& inner_;
};

TEST_F(LifecycleTest, TheFramesOfASceneLoadFollowAtOnceUpToTheNewScenesFirstFrame) {
    PacingClock clock(null.clock);
    Backends b = null.Get();
    b.clock = &clock;
    // Starts the engine again with the counting clock; all other backends are still the fixture's.
    Engine::Init(b);
    ASSERT_TRUE(LoadScene("TestLifecycleA"));
    RunFrames(2);
    EXPECT_EQ(clock.atOnce, 0) << "a still scene's frames are paced";
    ASSERT_TRUE(SceneManager::LoadSceneAsync("TestLifecycleB"));
    RunFrames(1);  // read and built at its end
    EXPECT_EQ(clock.atOnce, 1);
    RunFrames(1);  // the switch at its end
    EXPECT_EQ(SceneManager::ActiveSceneName(), "TestLifecycleB");
    // One for the frame that read the scene and one for the frame that switched to it.
    EXPECT_EQ(clock.atOnce, 2) << "the new scene's first frame follows at once";
    const int paced = clock.paced;
    RunFrames(3);  // the first frame of the new scene, then it is paced again
    EXPECT_EQ(clock.atOnce, 2);
    // All three are paced, the new scene's first frame included: with no load pending there is
    // nothing to hurry for.
    EXPECT_EQ(clock.paced, paced + 3);
}

TEST_F(LifecycleTest, UnknownSceneLogsOneErrorAndTheCurrentSceneStays) {
    ASSERT_TRUE(LoadScene("TestLifecycleA"));
    EXPECT_EQ(SceneManager::LoadSceneAsync("NoSuchScene"), nullptr);
    RunFrames(3);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "TestLifecycleA");
    // One error after three frames: the failed request is reported when it is made and not tried
    // again.
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("NoSuchScene"), std::string::npos);
}

TEST_F(LifecycleTest, DestroyIsDeferredButHandlesKnowAtOnce) {
    Recorder* parent = Make("p");
    Recorder* child = Make("c", parent->GetSceneObject());
    RunFrames(1);
    // Taken before Destroy, to show that handles turn false at the call itself, while the
    // callbacks are still to come.
    Ref<Recorder> weakParent(parent), weakChild(child);
    Ref<SceneObject> weakObject(child->GetSceneObject());
    Journal().clear();
    Destroy(parent->GetSceneObject());
    EXPECT_FALSE(weakParent);
    EXPECT_FALSE(weakChild) << "children go with their parent";
    EXPECT_FALSE(weakObject);
    EXPECT_FALSE(weakParent.IsEmpty()) << "a destroyed reference is not an empty one";
    EXPECT_TRUE(Journal().empty()) << "callbacks of destruction wait for the frame's end";
    RunFrames(1);
    // Destroyed objects get no more updates; their destruction callbacks come at the frame end.
    const std::vector<std::string> expected = {"p.OnDisable", "p.OnDestroy", "c.OnDisable", "c.OnDestroy"};
    EXPECT_EQ(Journal(), expected);
    EXPECT_EQ(FindObject("p"), nullptr);
}

TEST_F(LifecycleTest, AChildDestroyedBeforeItsParentInOneFrameGetsItsCallbacksOnce) {
    Recorder* parent = Make("p");
    Recorder* child = Make("c", parent->GetSceneObject());
    RunFrames(1);
    Journal().clear();
    Destroy(child->GetSceneObject());
    Destroy(parent->GetSceneObject());
    RunFrames(1);
    // The order follows the Destroy calls, child first. Destroying the parent covers its children
    // too, but a child already marked must not be taken a second time.
    const std::vector<std::string> expected = {"c.OnDisable", "c.OnDestroy", "p.OnDisable", "p.OnDestroy"};
    EXPECT_EQ(Journal(), expected);
}

TEST_F(LifecycleTest, HandlesDoNotConfuseANewObjectInARecycledSlot) {
    SceneObject* a = CreateSceneObject("a");
    Ref<SceneObject> weak(a);
    Destroy(a);
    RunFrames(1);  // freed; its slot may be reused
    SceneObject* b = CreateSceneObject("b");
    // If the handle knew only the slot, it would turn true again once b moved into it and would
    // then point to the wrong object.
    EXPECT_FALSE(weak);
    EXPECT_TRUE(Ref<SceneObject>(b));
}

// A window resized: every woken component hears of it once, hidden ones too (they are laid out
// for the screen they come back to), before the updates of the first frame at the new size.
TEST_F(LifecycleTest, ASizeChangeReachesEveryWokenComponentOnceBeforeTheFrameUpdates) {
    Make("a");
    Recorder* hidden = Make("hidden");
    RunFrames(1);
    hidden->GetSceneObject()->SetActive(false);
    RunFrames(1);
    Journal().clear();
    null.renderer.SetScreenSize({768, 1024});
    // Two frames, to show that the size change is told in the first one only. The hidden object
    // hears of it but gets no update or repaint.
    RunFrames(2);
    const std::vector<std::string> expected = {"a.OnViewportChanged", "hidden.OnViewportChanged", "a.Update", "a.LateUpdate",
                                               "a.Repaint", "a.Update", "a.LateUpdate", "a.Repaint"};
    EXPECT_EQ(Journal(), expected);
    EXPECT_EQ(Screen::Width(), 768);
}

TEST_F(LifecycleTest, DeactivationDisablesAndReactivationEnablesWithoutANewAwake) {
    Recorder* r = Make("r");
    RunFrames(1);
    Journal().clear();
    r->GetSceneObject()->SetActive(false);
    RunFrames(1);
    // OnEnable comes inside this call, as no frame follows it. The frame before left no Update in
    // the journal, because the object was inactive.
    r->GetSceneObject()->SetActive(true);
    const std::vector<std::string> expected = {"r.OnDisable", "r.OnEnable"};
    EXPECT_EQ(Journal(), expected);
}

TEST_F(LifecycleTest, InstantiateCopiesTheTreeAndRemapsInnerReferences) {
    SceneObject* tpl = AssetRegistry::GetTemplate("TestPair");
    ASSERT_NE(tpl, nullptr);
    SceneObject* copy = Instantiate(tpl, {1, 2, 3});
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Position(), Vec3(1, 2, 3));
    ASSERT_EQ(copy->Children().size(), 1u);
    auto* recorder = copy->GetComponent<Recorder>();
    ASSERT_NE(recorder, nullptr);
    EXPECT_EQ(recorder->tag, "pair-root") << "fields are copied";
    // The tag in the entry shows that the fields were copied before Awake ran; in Make the tag is
    // set only afterwards.
    EXPECT_EQ(Journal().front(), "pair-root.Awake") << "copies wake at once";
    // The template itself never gets callbacks and stays in the template store.
    EXPECT_TRUE(tpl->IsTemplate());
    EXPECT_FALSE(copy->IsTemplate());
}

TEST_F(LifecycleTest, AFileSwitchingOnAnInactiveTemplateCopyWakesNothingWhileItIsRead) {
    // The file's "active" overrides that of the inactive template. Waking the copy at that moment
    // would run Awake before its tag is read.
    LoadedObjects loaded = ContentLoader::LoadText(
        R"({"objects": [{"name": "Shown", "template": "TestHidden", "active": true,
                         "components": [{"type": "Recorder", "tag": "shown"}]}]})",
        "shown.json", ObjectHome::Scene);
    ASSERT_EQ(loaded.objects.size(), 1u);
    EXPECT_TRUE(loaded.objects[0]->ActiveSelf());
    EXPECT_TRUE(Journal().empty()) << "callbacks come when the scene goes live, with the fields read";
}

TEST_F(LifecycleTest, KeptObjectsSurviveASceneChange) {
    ASSERT_TRUE(LoadScene("TestLifecycleA"));
    Recorder* kept = Make("kept");
    // Must come before the next load, which destroys the objects of the scene it replaces.
    DontDestroyOnLoad(kept->GetSceneObject());
    Ref<Recorder> weak(kept);
    ASSERT_TRUE(LoadScene("TestLifecycleB"));
    EXPECT_TRUE(weak);
    EXPECT_NE(FindObject("kept"), nullptr);
    // The old scene's own object is gone, so the change did happen and "kept" did not survive for
    // lack of one.
    EXPECT_EQ(FindObject("first"), nullptr);
}

class Pinger : public Component {
    BS_COMPONENT(Pinger, Component)
public:
    int pings = 0;
    void Ping() { ++pings; }
};
BS_REGISTER_COMPONENT(Pinger);
// BroadcastMessage finds an operation by the name given here; without this entry a Pinger would be
// skipped, as the Recorder is below.
void Pinger::DescribeFields(TypeBuilder<Pinger>& t) { t.Message("Ping", &Pinger::Ping); }

TEST_F(LifecycleTest, BroadcastReachesTheObjectAndAllDescendantsActiveOrNot) {
    SceneObject* root = CreateSceneObject("root");
    SceneObject* child = CreateSceneObject("child");
    SceneObject* grandchild = CreateSceneObject("grandchild");
    child->SetParent(root);
    grandchild->SetParent(child);
    // The grandchild is now inactive through its parent, and the child itself has no Pinger. The
    // message must pass through it all the same.
    child->SetActive(false);
    SceneObject* outsider = CreateSceneObject("outsider");
    auto* a = root->AddComponent<Pinger>();
    auto* b = grandchild->AddComponent<Pinger>();
    auto* c = outsider->AddComponent<Pinger>();
    root->AddComponent<Recorder>();  // has no such operation: skipped without complaint
    root->BroadcastMessage("Ping");
    EXPECT_EQ(a->pings, 1);
    EXPECT_EQ(b->pings, 1);
    EXPECT_EQ(c->pings, 0);
    EXPECT_TRUE(log.Errors().empty());
}

}  // namespace
