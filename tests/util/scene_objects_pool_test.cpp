/*
 * Exercises the scene object pool through a real template: a root with one child, both carrying a
 * probe component that counts its callbacks and writes them to a shared journal. Tests take
 * instances from the pool, give them back, and then look at identity, activity, placement, probe
 * counters and the number of objects in the scene. The pool is static state that outlives a single
 * test, so the fixture drains it both before and after, and clears the journal once the template
 * is loaded. Expected object counts move in steps of two, because an instance is a root plus its
 * child.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/asset.h"
#include "engine/core/scene.h"
#include "tests/support/engine_fixture.h"
#include "util/scene_objects_pool.h"

using namespace bs;

namespace {
// Root and child probes write to this one list, so a test can check how their callbacks
// interleave. It lives for the whole process and must be cleared before a sequence is compared.
std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}
}  // namespace

// Counts its callbacks and notes what the object looked like at each.
class PoolProbe : public Component {
    BS_COMPONENT(PoolProbe, Component)
public:
    std::string tag;
    int awakes = 0, starts = 0, enables = 0, disables = 0;
    int scratch = 0;  // state that a reused instance must get reset
    // Starts as true so that a false value can only have been written by an Awake that ran on an
    // inactive object.
    bool activeAtAwake = true;
    Vec3 positionAtAwake;
    void Awake() override {
        ++awakes;
        scratch = 0;
        activeAtAwake = GetSceneObject()->ActiveSelf();
        positionAtAwake = GetSceneObject()->Position();
        Journal().push_back(tag + ".Awake");
    }
    void OnEnable() override {
        ++enables;
        Journal().push_back(tag + ".OnEnable");
    }
    void Start() override {
        ++starts;
        Journal().push_back(tag + ".Start");
    }
    void OnDisable() override { ++disables; }
};
BS_REGISTER_COMPONENT(PoolProbe);
// Describing tag as a field lets the template's content supply it; no code here assigns it, yet
// the journal entries are expected to begin with root and child.
void PoolProbe::DescribeFields(TypeBuilder<PoolProbe>& t) { t.Field("tag", &PoolProbe::tag); }

// Runs the delayed give-back on a component of its own, as an effect would.
class PoolRoutineHost : public Component {
    BS_COMPONENT(PoolRoutineHost, Component)
};
BS_REGISTER_COMPONENT(PoolRoutineHost);
void PoolRoutineHost::DescribeFields(TypeBuilder<PoolRoutineHost>&) {}

namespace {

class PoolTest : public EngineTest {
protected:
    // The order matters: the pool is drained while the scene is up, and the frame that follows
    // lets destroyed objects leave the scene before a test takes its first object count. The
    // journal is cleared last so that nothing written during setup shows in a test's sequence.
    void SetUp() override {
        EngineTest::SetUp();
        AssetRegistry::SetContentRoot(BRAINSPROUTS_SOURCE_DIR "/tests/util/content");
        ASSERT_TRUE(LoadScene("UtilSceneA"));
        SceneObjectsPool::Drain();
        RunFrames(1);
        templ = AssetRegistry::GetTemplate("PoolItem");
        ASSERT_NE(templ, nullptr);
        Journal().clear();
    }
    void TearDown() override {
        SceneObjectsPool::Drain();
        EngineTest::TearDown();
    }
    static PoolProbe* Probe(SceneObject* o) { return o->GetComponent<PoolProbe>(); }
    static PoolProbe* ChildProbe(SceneObject* o) { return o->Children().at(0)->GetComponent<PoolProbe>(); }
    // Counts the whole scene, children and unrelated objects included, so tests compare
    // differences and not absolute numbers.
    static size_t ObjectCount() { return AllSceneObjects().size(); }

    SceneObject* templ = nullptr;
};

TEST_F(PoolTest, AFreedInstanceComesBackPlacedScaledAndInitialisedAgain) {
    SceneObject* a = SceneObjectsPool::GetObjectInstance(templ, {1, 2, 0}, {0, 0, 30});
    ASSERT_NE(a, nullptr);
    RunFrames(1);
    EXPECT_EQ(Probe(a)->starts, 1);
    Probe(a)->scratch = 42;
    a->localScale = {9, 9, 9};
    SceneObject* holder = CreateSceneObject("holder");
    a->SetParent(holder);

    SceneObjectsPool::FreeInstance(a);
    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_EQ(a->Parent(), nullptr) << "a freed instance goes to the scene root";
    EXPECT_EQ(SceneObjectsPool::AvailableCount(templ), 1u);

    Journal().clear();
    // The journal is compared without running a frame in between, so a reused instance must
    // receive its Start inside this call, after activation.
    SceneObject* b = SceneObjectsPool::GetObjectInstance(templ, {3, 4, 5}, {0, 0, 90});
    EXPECT_EQ(b, a);
    EXPECT_TRUE(b->ActiveInHierarchy());
    EXPECT_EQ(b->Position(), (Vec3{3, 4, 5}));
    EXPECT_FLOAT_EQ(b->EulerAngles().z, 90);
    EXPECT_EQ(b->localScale, templ->localScale);
    // Placed and scaled before the creation message, which comes while still inactive; then
    // activation, then the start message, on the object and its child alike.
    EXPECT_EQ(Probe(b)->scratch, 0);
    EXPECT_FALSE(Probe(b)->activeAtAwake);
    EXPECT_EQ(Probe(b)->positionAtAwake, (Vec3{3, 4, 5}));
    const std::vector<std::string> order = {"root.Awake", "child.Awake", "root.OnEnable", "child.OnEnable",
                                            "root.Start", "child.Start"};
    EXPECT_EQ(Journal(), order);
    RunFrames(2);
    EXPECT_EQ(Probe(b)->awakes, 2);
    EXPECT_EQ(Probe(b)->starts, 2) << "the engine must not start a reused instance a second time";
    EXPECT_EQ(ChildProbe(b)->starts, 2);
    EXPECT_EQ(SceneObjectsPool::AvailableCount(templ), 0u);
    EXPECT_TRUE(log.Errors().empty());
}

// The free instances form a stack: a is pushed, then b, so b is popped first and a second.
TEST_F(PoolTest, TheLastReturnedIsReusedFirst) {
    SceneObject* a = SceneObjectsPool::GetObjectInstance(templ, {}, {});
    SceneObject* b = SceneObjectsPool::GetObjectInstance(templ, {}, {});
    ASSERT_NE(a, b);
    SceneObjectsPool::FreeInstance(a);
    SceneObjectsPool::FreeInstance(b);
    EXPECT_EQ(SceneObjectsPool::GetObjectInstance(templ, {}, {}), b);
    EXPECT_EQ(SceneObjectsPool::GetObjectInstance(templ, {}, {}), a);
}

TEST_F(PoolTest, FreeingAnObjectThePoolNeverMadeDestroysIt) {
    SceneObject* stranger = Instantiate(templ, {}, {});
    SceneObjectsPool::FreeInstance(stranger);
    EXPECT_FALSE(stranger->IsLive());
    EXPECT_EQ(SceneObjectsPool::AvailableCount(templ), 0u);
    RunFrames(1);
    SceneObjectsPool::FreeInstance(nullptr);
}

TEST_F(PoolTest, PreallocatedInstancesServeTheFirstGetsAndThenTheTemplateIsCopied) {
    SceneObject* parent = CreateSceneObject("shelf");
    const size_t before = ObjectCount();
    SceneObjectsPool::PreallocateObjectInstances(templ, 3, parent);
    EXPECT_EQ(ObjectCount(), before + 6) << "three roots with a child each";
    ASSERT_EQ(parent->Children().size(), 3u);
    std::set<SceneObject*> made(parent->Children().begin(), parent->Children().end());
    for (SceneObject* o : made) EXPECT_FALSE(o->ActiveSelf());
    EXPECT_EQ(SceneObjectsPool::AvailableCount(templ), 3u);

    std::set<SceneObject*> got;
    for (int i = 0; i < 3; ++i) got.insert(SceneObjectsPool::GetObjectInstance(templ, {float(i), 0, 0}, {}));
    EXPECT_EQ(got, made);
    EXPECT_EQ(ObjectCount(), before + 6);
    // With the stock used up, the pool copies the template, which adds a root and its child: 6 + 2
    // = 8.
    SceneObject* fourth = SceneObjectsPool::GetObjectInstance(templ, {}, {});
    EXPECT_EQ(made.count(fourth), 0u);
    EXPECT_EQ(ObjectCount(), before + 8);

    RunFrames(2);
    for (SceneObject* o : made) EXPECT_EQ(Probe(o)->starts, 1) << "a preallocated instance starts once, when taken";

    // A count of zero or below makes nothing, with or without a parent.
    SceneObjectsPool::PreallocateObjectInstances(templ, 0, parent);
    SceneObjectsPool::PreallocateObjectInstances(templ, -2, nullptr);
    EXPECT_EQ(ObjectCount(), before + 8);
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(PoolTest, DrainDestroysTakenAndAvailableAndStartsAfresh) {
    SceneObject* taken = SceneObjectsPool::GetObjectInstance(templ, {}, {});
    SceneObject* freed = SceneObjectsPool::GetObjectInstance(templ, {}, {});
    SceneObjectsPool::FreeInstance(freed);
    SceneObjectsPool::PreallocateObjectInstances(templ, 2, nullptr);
    // Plain pointers would dangle after the drain, so the test watches the objects through Ref,
    // which reads as null once its object is destroyed.
    const Ref<SceneObject> refTaken(taken), refFreed(freed);
    const size_t before = ObjectCount();

    SceneObjectsPool::Drain();
    EXPECT_FALSE(refTaken.get());
    EXPECT_FALSE(refFreed.get());
    RunFrames(1);
    // One taken, one freed and two preallocated instances make four pairs of root and child: 4 * 2
    // = 8. The frame before this lets the destroyed objects leave the count.
    EXPECT_EQ(ObjectCount(), before - 8);
    EXPECT_EQ(SceneObjectsPool::AvailableCount(templ), 0u);

    SceneObject* fresh = SceneObjectsPool::GetObjectInstance(templ, {}, {});
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->IsLive());
    EXPECT_EQ(Probe(fresh)->awakes, 1) << "a new copy, not a reused one";
}

TEST_F(PoolTest, ObjectsGoneWithTheSceneAreNeverHandedOutOrTouched) {
    SceneObject* parent = CreateSceneObject("shelf");
    SceneObjectsPool::PreallocateObjectInstances(templ, 2, parent);
    SceneObject* a = SceneObjectsPool::GetObjectInstance(templ, {}, {});
    SceneObject* b = SceneObjectsPool::GetObjectInstance(templ, {}, {});
    // The two preallocated instances have been handed out as a and b, so this is a new copy.
    // Freeing a and then kept leaves kept on top of the stack.
    SceneObject* kept = SceneObjectsPool::GetObjectInstance(templ, {}, {});
    SceneObjectsPool::FreeInstance(a);  // available
    (void)b;                            // stays taken
    SceneObjectsPool::FreeInstance(kept);
    DontDestroyOnLoad(kept);
    const Ref<SceneObject> keptRef(kept);

    ASSERT_TRUE(LoadScene("UtilSceneB"));
    RunFrames(1);
    log.Clear();

    // The survivor kept across the change is on top of the stack; after it, only new copies.
    EXPECT_EQ(SceneObjectsPool::AvailableCount(templ), 1u);
    SceneObject* first = SceneObjectsPool::GetObjectInstance(templ, {1, 1, 0}, {});
    EXPECT_EQ(first, keptRef.get());
    const size_t before = ObjectCount();
    SceneObject* second = SceneObjectsPool::GetObjectInstance(templ, {2, 2, 0}, {});
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->IsLive());
    EXPECT_TRUE(second->ActiveInHierarchy());
    EXPECT_EQ(Probe(second)->awakes, 1);
    EXPECT_EQ(ObjectCount(), before + 2);
    SceneObjectsPool::FreeInstance(second);
    EXPECT_TRUE(second->IsLive()) << "still the pool's: given back, not destroyed";
    EXPECT_EQ(SceneObjectsPool::GetObjectInstance(templ, {}, {}), second);
    RunFrames(2);
    EXPECT_TRUE(log.Errors().empty());
}

// The second give-back goes unnoticed and leaves a on the stack twice. The first get activates it
// without an error; the second get pops the same object, finds it already active and logs the
// message, yet still returns it.
TEST_F(PoolTest, AnInstanceGivenBackTwiceIsReportedWhenHandedOutAgain) {
    SceneObject* a = SceneObjectsPool::GetObjectInstance(templ, {}, {});
    SceneObjectsPool::FreeInstance(a);
    SceneObjectsPool::FreeInstance(a);
    EXPECT_EQ(SceneObjectsPool::GetObjectInstance(templ, {}, {}), a);
    EXPECT_TRUE(log.Errors().empty());
    EXPECT_EQ(SceneObjectsPool::GetObjectInstance(templ, {}, {}), a);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(log.Errors()[0],
              "Object on 'available' stack in SceneObjectsPool is already active! Something must have corrupted it!");
}

TEST_F(PoolTest, DelayedGiveBackWaitsGameTimeAndSkipsObjectsGoneMeanwhile) {
    auto* host = CreateSceneObject("host")->AddComponent<PoolRoutineHost>();
    SceneObject* a = SceneObjectsPool::GetObjectInstance(templ, {}, {});
    host->StartRoutine(SceneObjectsPool::FreeInstanceAfterDelay(Ref<SceneObject>(a), 0.5f));
    // 0.4 s is short of the 0.5 s delay; the next 0.2 s bring the total to 0.6 s and past it.
    RunSeconds(0.4);
    EXPECT_TRUE(a->ActiveSelf());
    RunSeconds(0.2);
    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_EQ(SceneObjectsPool::AvailableCount(templ), 1u);

    SceneObject* b = SceneObjectsPool::GetObjectInstance(templ, {}, {});
    ASSERT_EQ(b, a);
    // The routine runs on host, so destroying b does not stop it. When the delay is over its Ref
    // is empty, and nothing may be pushed onto the stack.
    host->StartRoutine(SceneObjectsPool::FreeInstanceAfterDelay(Ref<SceneObject>(b), 0.5f));
    Destroy(b);
    RunSeconds(1);
    EXPECT_EQ(SceneObjectsPool::AvailableCount(templ), 0u);
    EXPECT_TRUE(log.Errors().empty());
}

}  // namespace
