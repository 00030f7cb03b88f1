/*
 * Exercises animation clips, the fade, the spawner and the rotation by building small scenes in
 * code, running a fixed number of frames and comparing what the components did. Time moves by 1/60
 * s a frame and the first frame of a run has no time, so frame n shows (n - 1) / 60 s and the
 * frame counts below follow from that. Templates are loaded from JSON text and owned by the
 * fixture, while live objects belong to the scene. Components with required fields are filled in
 * on an inactive object and then activated, because activation runs their field checks.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/content_loader.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/render/animation.h"
#include "engine/render/kit_sprite.h"
#include "tests/support/engine_fixture.h"
#include "world/effects.h"

using namespace bs;

namespace {

// Stored objects to copy from, as templates are (never live, never called back).
class EffectsTest : public EngineTest {
protected:
    // The returned pointer is borrowed: the loaded set stays in loaded_ until the fixture goes, so
    // a component can hold the template for the whole test. The JSON must describe at least one
    // object, since the first one is taken.
    SceneObject* Template(const std::string& json) {
        loaded_.push_back(ContentLoader::LoadText(json, "test template", ObjectHome::Template));
        EXPECT_TRUE(loaded_.back().ok);
        return loaded_.back().objects.front().get();
    }
    SceneObject* ShadeTemplate() {
        return Template(R"({"objects": [{"name": "Shade", "components": [{"type": "KitSprite", "color": [0.1, 0.2, 0.3, 0.9]}]}]})");
    }
    // Adds each comparison as 0 or 1. Stored templates are not in the scene list, so a loaded
    // "Star" template does not raise the count.
    int CountObjectsNamed(const std::string& name) {
        int n = 0;
        for (SceneObject* o : AllSceneObjects()) n += o->name == name;
        return n;
    }

private:
    // Owns the templates. Growing the vector does not move the objects themselves, as they are
    // held through pointers.
    std::vector<LoadedObjects> loaded_;
};

// ---- The engine's animation clips --------------------------------------------------------

TEST_F(EffectsTest, AnimationClipsStepFramesAndStopTheirLayer) {
    SceneObject* o = CreateSceneObject("bug");
    auto* sprite = o->AddComponent<KitSprite>();
    auto* animation = o->AddComponent<Animation>();
    AnimationClip walk;
    walk.name = "walk";
    walk.frameSeconds = 0.25f;
    walk.spriteFrames = {"ladybug_1", "ladybug_2"};
    AnimationClip hop;
    hop.name = "hop";
    // Does not loop, and rises from y = 0 to y = 1 in 0.5 s, so its height is twice the time
    // played.
    hop.loop = false;
    hop.keys = {{0, {0, 0, 0}, {}, {1, 1, 1}}, {0.5f, {0, 1, 0}, {}, {1, 1, 1}}};
    // Shares the frames and timing of walk but sits on layer 1, while walk and hop keep the
    // default layer.
    AnimationClip blink = walk;
    blink.name = "blink";
    blink.layer = 1;
    animation->clips = {walk, hop, blink};
    RunFrames(1);

    ASSERT_TRUE(animation->Play("walk"));
    EXPECT_EQ(sprite->sprite, "ladybug_1");
    // The frames add up from Play: 10, 16, 31 and 46. With 0.25 s per picture the whole clip lasts
    // 0.5 s, so 0.52 s is back on the first picture. The sample times keep clear of the exact
    // multiples of 0.25 s, where rounding could pick either picture.
    struct Step {
        int frames;
        const char* sprite;
    } steps[] = {{10, "ladybug_1"}, {6, "ladybug_2"}, {15, "ladybug_1"}, {15, "ladybug_2"}};  // 1/6, 0.27, 0.52, 0.77 s
    for (const Step& s : steps) {
        RunFrames(s.frames);
        EXPECT_EQ(sprite->sprite, s.sprite);
    }
    animation->Play("blink");
    // Starting hop stops walk because both are on the same layer.
    animation->Play("hop");
    EXPECT_FALSE(animation->IsPlaying("walk"));
    EXPECT_TRUE(animation->IsPlaying("blink"));  // another layer
    // 15 frames are 0.25 s, half of the hop, so y is 0.5. The 30 frames after that take it well
    // past its end at 0.5 s.
    RunFrames(15);
    EXPECT_NEAR(o->localPosition.y, 0.5f, 1e-3f);
    RunFrames(30);
    EXPECT_FALSE(animation->IsPlaying("hop"));  // a clip that does not loop rests on its end
    EXPECT_NEAR(o->localPosition.y, 1.0f, 1e-5f);

    // An unknown clip name makes Play return false and log one error that quotes the name.
    EXPECT_FALSE(animation->Play("run"));
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("'run'"), std::string::npos);
}

// A walking model's controller, as a scene would derive it.
class TestWalkControl : public ControlAnimationInAttachedModel {
    BS_COMPONENT(TestWalkControl, ControlAnimationInAttachedModel)
public:
    // Gives the tests a public way to call SwitchToAnimation.
    void Switch(const std::string& clip) { SwitchToAnimation(clip); }
};
BS_REGISTER_COMPONENT(TestWalkControl);
// The class adds no fields to those of its base, so there is nothing to describe.
void TestWalkControl::DescribeFields(TypeBuilder<TestWalkControl>&) {}

TEST_F(EffectsTest, SwitchingToThePlayingClipDoesNotRestartIt) {
    SceneObject* o = CreateSceneObject("walker");
    SceneObject* model = CreateSceneObject("model");
    model->SetParent(o);
    auto* animation = model->AddComponent<Animation>();
    AnimationClip walk;
    walk.name = "walk";
    walk.spriteFrames = {"a", "b"};
    AnimationClip idle = walk;
    idle.name = "idle";
    animation->clips = {walk, idle};
    auto* control = o->AddComponent<TestWalkControl>();
    RunFrames(1);

    control->Switch("walk");
    EXPECT_EQ(control->modelAnimation.get(), animation);  // found among the children
    RunFrames(30);
    // Half a second has been played by now. A restart would put the clip time back to 0, so an
    // unchanged time shows that the second Switch did nothing.
    const float before = animation->ClipTime("walk");
    EXPECT_GT(before, 0.4f);
    control->Switch("walk");
    EXPECT_FLOAT_EQ(animation->ClipTime("walk"), before);
    control->Switch("idle");
    EXPECT_FALSE(animation->IsPlaying("walk"));
    EXPECT_TRUE(animation->IsPlaying("idle"));
    EXPECT_TRUE(log.Errors().empty());

    // With no child to search, the switch fails with one error that also names the object.
    auto* lonely = CreateSceneObject("lonely")->AddComponent<TestWalkControl>();
    lonely->Switch("walk");
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("Couldn't find animation component on any of the children!"), std::string::npos);
    EXPECT_NE(log.Errors()[0].find("lonely"), std::string::npos);
}

// ---- FadeInOutEffect ---------------------------------------------------------------------

TEST_F(EffectsTest, FadeRisesHoldsFallsAndRemovesItself) {
    SceneObject* o = CreateSceneObject("Fade");
    // Kept inactive until templateShade is set, so that activation finds the field filled.
    o->SetActive(false);
    o->SetPosition({1, 2, 3});
    auto* fade = o->AddComponent<FadeInOutEffect>();
    fade->templateShade = ShadeTemplate();
    o->SetActive(true);
    // A Ref turns false when its object is destroyed, so it can be tested after the effect has
    // gone. The raw pointer o could not.
    const Ref<SceneObject> effect(o);
    RunFrames(1);  // t = 0: the shade is made, transparent
    ASSERT_TRUE(fade->shade);
    const Ref<SceneObject> shade = fade->shade;
    // The shade stands 0.01 further along z than the effect at z = 3.
    EXPECT_NEAR(shade->Position().z, 3.01f, 1e-5f);
    const Ref<KitSprite> sprite(shade->GetComponent<KitSprite>());
    EXPECT_FLOAT_EQ(sprite->color.a, 0);
    EXPECT_FLOAT_EQ(sprite->color.r, 0.1f);  // only the alpha changes

    // The alpha rises over the first second, holds until 2 s and falls until 3 s. Frame 16 is at
    // 15 / 60 = 0.25 s and gives 0.25, and frame 151 is at 2.5 s and gives 0.5. The peak is 1, not
    // the 0.9 of the template's colour.
    struct Sample {
        int frame;  // of the run; frame n shows the time (n - 1) / 60
        float alpha;
    } samples[] = {{16, 0.25f}, {31, 0.5f}, {61, 1}, {91, 1}, {121, 1}, {151, 0.5f}, {166, 0.25f}};
    int frame = 1;
    for (const Sample& s : samples) {
        // Samples hold absolute frame numbers, so the difference is run: 16 - 1 = 15 frames for
        // the first.
        RunFrames(s.frame - frame);
        frame = s.frame;
        ASSERT_TRUE(sprite) << "frame " << s.frame;
        // One frame changes the alpha by about 0.017, so the tolerance allows for being one frame
        // off.
        EXPECT_NEAR(sprite->color.a, s.alpha, 0.02f) << "frame " << s.frame;
    }
    RunFrames(181 - frame);  // t = 3: faded out, the shade goes
    EXPECT_FALSE(shade);
    EXPECT_TRUE(effect);
    // Seven frames are about 0.117 s, just over the 0.1 s delay.
    RunFrames(7);  // 0.1 s later the effect itself
    EXPECT_FALSE(effect);
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(EffectsTest, FadeLimitsInTheWrongOrderAreLogged) {
    SceneObject* o = CreateSceneObject("Fade");
    o->SetActive(false);
    auto* fade = o->AddComponent<FadeInOutEffect>();
    fade->templateShade = ShadeTemplate();
    fade->fadedOutAlpha = 0.8f;
    fade->fadedInAlpha = 0.2f;
    // The limits are checked on activation, so the error is there without running a frame.
    o->SetActive(true);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "fadedOutAlpha must be < fadedInAlpha"));
}

// ---- RandomObjectSpawner -----------------------------------------------------------------

TEST_F(EffectsTest, SpawnerScattersItsCopiesThenGoes) {
    SceneObject* o = CreateSceneObject("Spawner");
    o->SetActive(false);
    o->SetPosition({5, 5, 1});
    auto* spawner = o->AddComponent<RandomObjectSpawner>();
    spawner->templateWhatToSpawn = Template(R"({"objects": [{"name": "Star"}]})");
    spawner->numToSpawn = 5;
    o->SetActive(true);
    const Ref<SceneObject> self(o);
    RunFrames(1);
    EXPECT_EQ(CountObjectsNamed("Star"), 1);
    // 1.35 s leave time for the other four copies and for the spawner to remove itself.
    RunSeconds(0.25 * 5 + 0.1);
    EXPECT_EQ(CountObjectsNamed("Star"), 5);
    for (SceneObject* s : AllSceneObjects())
        if (s->name == "Star") {
            // Copies are scattered by at most 0.5 in x and y around the spawner and keep its z.
            EXPECT_LE(std::fabs(s->Position().x - 5), 0.5f);
            EXPECT_LE(std::fabs(s->Position().y - 5), 0.5f);
            EXPECT_FLOAT_EQ(s->Position().z, 1);
        }
    EXPECT_FALSE(self);
}

TEST_F(EffectsTest, SpawnerOfNothingGoesAtOnce) {
    SceneObject* o = CreateSceneObject("Spawner");
    o->SetActive(false);
    auto* spawner = o->AddComponent<RandomObjectSpawner>();
    spawner->templateWhatToSpawn = Template(R"({"objects": [{"name": "Star"}]})");
    // Zero copies is a valid request: the spawner leaves in its first frame and logs nothing.
    spawner->numToSpawn = 0;
    o->SetActive(true);
    const Ref<SceneObject> self(o);
    RunFrames(1);
    EXPECT_FALSE(self);
    EXPECT_EQ(CountObjectsNamed("Star"), 0);
    EXPECT_TRUE(log.Errors().empty());
}

// ---- Rotate ------------------------------------------------------------------------------

TEST_F(EffectsTest, RotationCountsFromTheStartOfTheRun) {
    SceneObject* early = CreateSceneObject("early");
    early->AddComponent<Rotate>();
    RunSeconds(1);
    SceneObject* late = CreateSceneObject("late");
    late->AddComponent<Rotate>();
    for (int second = 0; second < 3; ++second) {
        RunSeconds(1);
        // The angle depends on the run's clock and not on when the component was added. About 2 s
        // into the run both objects stand near 100 degrees, though late has existed for half of
        // that time.
        const float expected = 50.0f * Time::time();
        for (SceneObject* o : {early, late}) {
            const Quat q = Quat::FromEuler(o->EulerAngles());
            // A quaternion and its negative are the same turn, hence the absolute value. The limit
            // allows a difference of about half a degree.
            EXPECT_GT(std::fabs(Dot(q, Quat::AngleAxis(expected, {0, 1, 0}))), 0.99999f) << o->name << " at " << Time::time();
        }
    }
}

TEST_F(EffectsTest, RotationKeepsTheBaseTurnAndItsAxis) {
    SceneObject* o = CreateSceneObject("wheel");
    o->localEulerAngles = {0, 0, 30};
    auto* rotate = o->AddComponent<Rotate>();
    rotate->axis = {0, 0, 1};
    rotate->rotationSpeed = -90;
    // 61 frames make exactly one second, so the wheel stands at 30 - 90 = -60 degrees. The
    // comparison expects that negative value, not 300.
    RunFrames(61);
    EXPECT_NEAR(o->EulerAngles().z, 30 - 90 * Time::time(), 1e-3f);
    EXPECT_NEAR(o->EulerAngles().x, 0, 1e-4f);
}

}  // namespace
