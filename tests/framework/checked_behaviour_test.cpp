/*
 * Checks how CheckedBehaviour validates fields, links required components and passes
 * initialisation on to other components. The test components describe their fields and markers in
 * DescribeFields, and InitCheckedBehaviour works from that description. AddComponent normally runs
 * it at creation, whereas ContentLoader::LoadText and AdoptComponent leave it to the test, which
 * can then prepare a state first and start it by hand. Results are read from the log, often as a
 * complete list, so an extra, missing or reordered message fails too.
 */
#include <gtest/gtest.h>

#include "engine/core/content_loader.h"
#include "engine/render/camera.h"
#include "framework/checked_behaviour.h"
#include "tests/support/engine_fixture.h"

using namespace bs;

namespace {

// A component with one field for each validation rule.
class Probe : public CheckedBehaviour {
    BS_COMPONENT(Probe, CheckedBehaviour)
public:
    std::string text;                 // no markers
    std::string optionalText;         // CanBeEmpty, CanBeNull
    float speed = 1;                  // no markers
    float offset = -0.5f;             // CanBeNegative
    float onlyNegativeAllowed = 0;    // CanBeNegative, but 0 is still an error
    int count = 3;
    std::vector<Ref<SceneObject>> none;     // empty array
    std::vector<Ref<SceneObject>> gaps;     // three elements, two empty
    Ref<SceneObject> target;                // empty reference
    Ref<SceneObject> optionalTarget;        // CanBeNull
    bool flag = false;                // bools are never checked
    std::string hiddenText;           // hidden from the editor
    int awakeCalls = 0;

    void OnAwake() override { ++awakeCalls; }

private:
    std::string privateText;          // private fields are never checked
};
BS_REGISTER_COMPONENT(Probe);
// The order of these calls is the order in which errors are reported, and the first test compares
// the full list. The names given here appear in the messages and serve as keys in the scene text.
void Probe::DescribeFields(TypeBuilder<Probe>& t) {
    t.Field("text", &Probe::text);
    t.Field("optionalText", &Probe::optionalText).Markers(CanBeEmpty | CanBeNull);
    t.Field("speed", &Probe::speed);
    t.Field("offset", &Probe::offset).Markers(CanBeNegative);
    t.Field("onlyNegativeAllowed", &Probe::onlyNegativeAllowed).Markers(CanBeNegative);
    t.Field("count", &Probe::count);
    t.Field("none", &Probe::none);
    t.Field("gaps", &Probe::gaps);
    t.Field("target", &Probe::target);
    t.Field("optionalTarget", &Probe::optionalTarget).Markers(CanBeNull);
    t.Field("flag", &Probe::flag);
    // This field and the private one below stay empty in every test and are never reported, unlike
    // `text`, which differs only in having no such setting.
    t.Field("hiddenText", &Probe::hiddenText).Hidden();
    t.Field("privateText", &Probe::privateText).Private();
}

// Two checked components that refer to each other, and one that needs a camera beside it.
class Partner : public CheckedBehaviour {
    BS_COMPONENT(Partner, CheckedBehaviour)
public:
    Ref<Partner> other;
    int inits = 0;
    void OnAwake() override {}
};
BS_REGISTER_COMPONENT(Partner);
// CanBeNull lets a Partner without a counterpart initialise without an error, which the tests with
// a single Partner on an object rely on.
void Partner::DescribeFields(TypeBuilder<Partner>& t) { t.Field("other", &Partner::other).Markers(CanBeNull); }

class NeedsCamera : public CheckedBehaviour {
    BS_COMPONENT(NeedsCamera, CheckedBehaviour)
public:
    Ref<Camera> camera;
    std::vector<Ref<Camera>> cameras;
};
BS_REGISTER_COMPONENT(NeedsCamera);
void NeedsCamera::DescribeFields(TypeBuilder<NeedsCamera>& t) {
    // Filled by the linking and not by scene data. When there is no camera, the only error is the
    // one about the required component, with no second one about a null field or an empty array.
    t.Field("camera", &NeedsCamera::camera).Private().NonSerialized();
    t.Field("cameras", &NeedsCamera::cameras).Private().NonSerialized();
    t.Requires<Camera>();
}

class LateComer : public CheckedBehaviour {
    BS_COMPONENT(LateComer, CheckedBehaviour)
public:
    std::string text;
    int awakeCalls = 0;
    void OnAwake() override { ++awakeCalls; }
};
BS_REGISTER_COMPONENT(LateComer);
void LateComer::DescribeFields(TypeBuilder<LateComer>& t) {
    t.Field("text", &LateComer::text);
    // Makes AddComponent skip the initialisation, so an empty `text` goes unreported at creation.
    t.CanBeAddedInRuntime();
}

class CheckedTest : public EngineTest {};

TEST_F(CheckedTest, ValidationReportsEachBadFieldWithTheFixedMessages) {
    SceneObject* o = CreateSceneObject("Probe object");
    // All fields hold their defaults here. `gaps` has no elements yet, so it is reported as an
    // empty array and not for null elements; speed 1 and count 3 pass, and offset -0.5 passes
    // through its marker.
    o->AddComponent<Probe>();  // creation validates
    const std::string loc = "Probe on object Probe object";
    const std::vector<std::string> expected = {
        "text is empty in " + loc + ". You should set some text for it in the Inspector",
        "onlyNegativeAllowed is 0 in " + loc + ". It can't be 0. You should set it to something != 0 in the Inspector",
        "none array empty in " + loc + ". Make sure you have filled the array in Inspector",
        "gaps array empty in " + loc + ". Make sure you have filled the array in Inspector",
        "target is null in " + loc + ". You should set it in the Inspector",
    };
    EXPECT_EQ(log.Errors(), expected);
}

TEST_F(CheckedTest, NegativeValuesAndNullElementsAreReportedOnceWithTheValue) {
    // Only two values are wrong: speed is negative without the marker, and `gaps` holds nulls. The
    // -2 and -1 belong to fields marked CanBeNegative, and the fields left out may be empty or are
    // not checked. "P" makes the object refer to itself, which fills the references without a
    // second object.
    const char* scene = R"({"objects": [
      {"name": "P", "components": [{"type": "Probe", "text": "x", "speed": -0.5, "offset": -2,
        "onlyNegativeAllowed": -1, "none": ["P"], "gaps": ["P", null, null], "target": "P"}]}]})";
    LoadedObjects loaded = ContentLoader::LoadText(scene, "probe.json", ObjectHome::Scene);
    ASSERT_EQ(loaded.objects.size(), 1u);
    auto* probe = loaded.objects[0]->GetComponent<Probe>();
    // Loading from text has not validated anything yet, so this call produces the errors compared
    // below.
    probe->InitCheckedBehaviour();
    const std::string loc = "Probe on object P";
    const std::vector<std::string> expected = {
        "speed is -0.5 in " + loc + ". It can't be < 0. You should set it to something >= 0 in the Inspector",
        "A null element found in array gaps in " + loc + ". Make sure you set up the links to all array elemens in Inspector",
    };
    EXPECT_EQ(log.Errors(), expected);
    // A second call only relinks: nothing is validated again.
    log.Clear();
    probe->InitCheckedBehaviour();
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(CheckedTest, MutualReferencesInitialiseEachComponentOnce) {
    // The references form a loop, A to B and back to A. Initialisation has to stop at a component
    // it has already begun, or the call below would never return.
    const char* scene = R"({"objects": [
      {"name": "A", "components": [{"type": "Partner", "other": "B"}]},
      {"name": "B", "components": [{"type": "Partner", "other": "A"}]}]})";
    LoadedObjects loaded = ContentLoader::LoadText(scene, "pair.json", ObjectHome::Scene);
    auto* a = loaded.objects[0]->GetComponent<Partner>();
    auto* b = loaded.objects[1]->GetComponent<Partner>();
    EXPECT_FALSE(b->IsInitialized());
    a->InitCheckedBehaviour();
    EXPECT_TRUE(a->IsInitialized());
    EXPECT_TRUE(b->IsInitialized()) << "a referred checked component is initialised with it";
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(CheckedTest, InitialisationReachesCheckedComponentsBelowTheObject) {
    SceneObject* parent = CreateSceneObject("parent");
    SceneObject* child = CreateSceneObject("child");
    // The parent link must exist before the parent gets its component, because initialisation
    // travels down from there.
    child->SetParent(parent);
    // Build without callbacks, as a scene file does, then create the parent's component.
    auto* below = static_cast<Partner*>(child->AdoptComponent(Partner::StaticType().create()));
    parent->AddComponent<Partner>();
    EXPECT_TRUE(below->IsInitialized());
}

TEST_F(CheckedTest, RequiredComponentsAreLinkedAndAMissingOneIsReported) {
    SceneObject* withCamera = CreateSceneObject("with camera");
    // The camera goes on first: NeedsCamera is linked while it is being added and would report a
    // missing component otherwise.
    auto* cam = withCamera->AddComponent<Camera>();
    auto* linked = withCamera->AddComponent<NeedsCamera>();
    EXPECT_EQ(linked->camera.get(), cam);
    // The list form collects the cameras on the object, here the single one that `camera` also
    // points to.
    ASSERT_EQ(linked->cameras.size(), 1u);
    EXPECT_TRUE(log.Errors().empty());

    SceneObject* without = CreateSceneObject("bare");
    // Even a value set by hand is overwritten by the linking.
    auto* lonely = static_cast<NeedsCamera*>(without->AdoptComponent(NeedsCamera::StaticType().create()));
    // A camera from another object, so keeping it would show that the linking only fills empty
    // fields.
    lonely->camera = cam;
    lonely->InitCheckedBehaviour();
    EXPECT_FALSE(lonely->camera);
    EXPECT_TRUE(lonely->cameras.empty());
    const std::string error = "Component Camera is required by NeedsCamera on object bare but the component is missing";
    // Two linked fields, linked twice: once by the call itself and once more when the broadcast
    // to the object reaches the component again (linking repeats on every call).
    EXPECT_EQ(log.Errors(), std::vector<std::string>(4, error));
}

TEST_F(CheckedTest, AClassAddedAtRunTimeSkipsInitialisationAtCreationButStillWakes) {
    SceneObject* o = CreateSceneObject("late");
    auto* late = o->AddComponent<LateComer>();
    EXPECT_EQ(late->awakeCalls, 1);
    EXPECT_FALSE(late->IsInitialized());
    // The skipped initialisation leaves an Info line naming the class, not an error.
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Component LateComer"));
    EXPECT_TRUE(log.Errors().empty());
    // A checked neighbour's creation still validates it.
    o->AddComponent<Partner>();
    // Nothing was called on `late` itself. Partner's initialisation is broadcast to the whole
    // object and reaches it there, so its empty `text` is reported only now.
    EXPECT_TRUE(late->IsInitialized());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "text is empty in LateComer on object late"));
}

}  // namespace
