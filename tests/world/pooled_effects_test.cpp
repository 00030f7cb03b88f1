// The pieces that stand on the object pool and the math helpers: tile models, the frame
// effect and sprite bounds.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/asset.h"
#include "engine/core/content_loader.h"
#include "engine/core/scene.h"
#include "engine/render/kit_sprite.h"
#include "tests/support/engine_fixture.h"
#include "util/math_utils.h"
#include "util/scene_objects_pool.h"
#include "world/effects.h"
#include "world/gfx_utils.h"
#include "world/hex_field.h"

using namespace bs;

namespace {

class PooledWorldTest : public EngineTest {
protected:
    // The pool is reached through static functions and is not part of the fixture, so what it
    // keeps would carry over to the next test. It is emptied first, while the engine is still up.
    void TearDown() override {
        SceneObjectsPool::Drain();
        EngineTest::TearDown();
    }
    // Makes a live copy of the water tile's selector. Gives null if the object or the component is
    // missing, so callers assert on it before use.
    HexTileModelSelector* WaterModels() {
        SceneObject* o = Instantiate(AssetRegistry::GetTemplate("HexWaterModels"), {});
        return o ? o->GetComponent<HexTileModelSelector>() : nullptr;
    }
};

TEST_F(PooledWorldTest, EveryNeighbourSetHasExactlyOneModelUpToRotation) {
    HexTileModelSelector* selector = WaterModels();
    ASSERT_NE(selector, nullptr);
    for (const char* terrain : {"HexGrass", "HexWater", "HexSand", "HexForest", "HexFlowers"}) {
        SceneObject* tile = AssetRegistry::GetTemplate(terrain);
        ASSERT_NE(tile, nullptr) << terrain;
        const KitSprite* picture = tile->GetComponentInChildren<KitSprite>(true);
        ASSERT_NE(picture, nullptr) << terrain;
        EXPECT_GE(picture->SpriteIndex(), 0) << terrain;
    }
    EXPECT_TRUE(log.Errors().empty());
    // One pattern for each way to fill a ring of six sides, where turned versions count as the
    // same. Together their rotations cover all 64 sets.
    const uint8_t patterns[] = {0b000000, 0b111111, 0b000001, 0b011111, 0b000011, 0b000101, 0b001001,
                                0b000111, 0b001011, 0b010011, 0b010101, 0b001111, 0b010111, 0b011011};
    for (int set = 0; set < 64; ++set) {
        int models = 0;
        for (uint8_t p : patterns) {
            // A flag and not a count, because a symmetric pattern reaches the same set by several
            // turns: 0b010101 equals itself after 2 and 4 steps but must count as one model.
            bool matches = false;
            for (int j = 0; j < 6; ++j) matches = matches || MathUtils::RotateBitset6Left(p, j) == set;
            models += matches;
        }
        EXPECT_EQ(models, 1) << "set " << set;
        SceneObject* model = selector->CreateModelForNeighborsBitset6(static_cast<uint8_t>(set));
        ASSERT_NE(model, nullptr) << "set " << set;
        // The shores of the model, turned, lie on exactly the sides without a water neighbour.
        int shores = 0;
        // Here rfind with position 0 tests whether the name starts with "Shore".
        for (SceneObject* child : model->Children())
            if (child->name.rfind("Shore", 0) == 0) {
                ++shores;
                EXPECT_GE(child->GetComponent<KitSprite>()->SpriteIndex(), 0);
            }
        // Each set bit is a side with water, so the rest need a shore: 0b000011 has two bits and
        // gives four shores.
        EXPECT_EQ(shores, 6 - __builtin_popcount(static_cast<unsigned>(set))) << "set " << set;
    }
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(PooledWorldTest, ModelsTurnClockwiseInSixtyDegreeSteps) {
    HexTileModelSelector* selector = WaterModels();
    ASSERT_NE(selector, nullptr);
    // The turn is -60 degrees for each step the model's pattern is rotated left. 0b000110 is
    // 0b000011 after one step, so -60, and 0b100001 is the same pattern after five steps, so -300.
    struct Case {
        uint8_t set;
        const char* model;
        float turn;
    } cases[] = {
        {0b000001, "HexWater_model_1", 0},    {0b000010, "HexWater_model_1", -60},
        {0b100000, "HexWater_model_1", -300}, {0b000110, "HexWater_model_2_60", -60},
        {0b100001, "HexWater_model_2_60", -300}, {0b111110, "HexWater_model_5", -60},
    };
    for (const Case& c : cases) {
        SceneObject* model = selector->CreateModelForNeighborsBitset6(c.set);
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(model->name, c.model) << int(c.set);
        const Quat got = Quat::FromEuler(model->EulerAngles());
        // Compared as quaternions because the Euler angles may come back as 60 where -300 is
        // expected, which is the same turn.
        EXPECT_GT(std::fabs(Dot(got, Quat::AngleAxis(c.turn, {0, 0, 1}))), 0.99999f) << int(c.set);
    }
}

TEST_F(PooledWorldTest, AMissingModelTemplateGivesNothing) {
    SceneObject* o = CreateSceneObject("Selector");
    o->SetActive(false);
    auto* selector = o->AddComponent<HexTileModelSelector>();
    // The one model that is set, before activation runs the check. The other 13 of the 14 model
    // fields stay empty and give one error each.
    selector->model_0 = AssetRegistry::GetTemplate("HexWater_model_0");
    o->SetActive(true);
    EXPECT_EQ(log.Errors().size(), 13u);  // the unset fields, named by the set-up check
    log.Clear();
    EXPECT_NE(selector->CreateModelForNeighborsBitset6(0), nullptr);
    // A set whose model is missing gives null without logging again, since the set-up check has
    // already named the field.
    EXPECT_EQ(selector->CreateModelForNeighborsBitset6(0b111111), nullptr);
    EXPECT_TRUE(log.Errors().empty());
}

// ---- Effect2D ---------------------------------------------------------------------------

class Effect2DTest : public PooledWorldTest {
protected:
    void SetUp() override {
        PooledWorldTest::SetUp();
        // Four frames of 0.2 s, three times over, make 12 periods or 2.4 s, which is 144 frames of
        // the run. The tests below count from these numbers.
        loaded_ = ContentLoader::LoadText(R"({"objects": [{"name": "Sparkle", "components": [
            {"type": "KitSprite", "collection": "effects", "sprite": "confetti_1"},
            {"type": "Effect2D", "pauseBtwFrames": 0.2, "loops": 3,
             "texFrames": ["confetti_1", "confetti_2", "confetti_3", "confetti_4"]}]}]})",
                                          "sparkle", ObjectHome::Template);
        ASSERT_TRUE(loaded_.ok);
        templ = loaded_.objects.front().get();
    }
    SceneObject* templ = nullptr;

private:
    // Owns the template that templ points to, so it must live as long as the test uses templ.
    LoadedObjects loaded_;
};

TEST_F(Effect2DTest, FourFramesThreeLoopsShowTwelvePeriodsThenGoBackToThePool) {
    SceneObject* o = SceneObjectsPool::GetObjectInstance(templ, {1, 1, 0}, {});
    ASSERT_NE(o, nullptr);
    auto* sprite = o->GetComponent<KitSprite>();
    // Six frames are 0.1 s, half a period. Looking in the middle keeps rounding at the borders
    // from choosing the neighbouring picture.
    RunFrames(1 + 6);  // the first frame has no time; then look in the middle of each period
    for (int period = 0; period < 12; ++period) {
        EXPECT_EQ(sprite->sprite, "confetti_" + std::to_string(period % 4 + 1)) << "period " << period;
        EXPECT_TRUE(o->ActiveSelf()) << "period " << period;
        RunFrames(12);  // 0.2 s
    }
    EXPECT_FALSE(o->ActiveSelf());
    EXPECT_TRUE(o->IsLive());  // kept for reuse

    // Reused, it plays its three loops again from the first frame.
    SceneObject* again = SceneObjectsPool::GetObjectInstance(templ, {2, 2, 0}, {});
    // The pool hands out the same object, so the sprite pointer taken before is still good.
    EXPECT_EQ(again, o);
    EXPECT_EQ(sprite->sprite, "confetti_1");
    // 138 frames are 2.3 s, the middle of the last period. Another 12 go past the end at 2.4 s,
    // which shows that the loop counter started afresh.
    RunFrames(12 * 11 + 6);
    EXPECT_TRUE(o->ActiveSelf());
    RunFrames(12);
    EXPECT_FALSE(o->ActiveSelf());
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(Effect2DTest, AnEffectThePoolDidNotMakeIsDestroyed) {
    const Ref<SceneObject> o(Instantiate(templ, {}));
    // 143 frames reach about 2.37 s, just before the end, and four more reach about 2.43 s. As
    // this object was made by Instantiate, the end destroys it and the Ref turns false.
    RunFrames(1 + 12 * 12 - 2);
    EXPECT_TRUE(o);
    RunFrames(4);
    EXPECT_FALSE(o);
}

TEST_F(Effect2DTest, AnEndlessEffectKeepsGoing) {
    SceneObject* o = Instantiate(templ, {});
    auto* effect = o->GetComponent<Effect2D>();
    // Set before the first frame. The limit of three loops then has no effect and the loop counter
    // stays at 0, though ten full loops are over by the time of the checks.
    effect->endlessLoop = true;
    RunFrames(1 + 12 * 40 + 6);  // the middle of the 41st period
    EXPECT_TRUE(o->ActiveSelf());
    EXPECT_EQ(effect->nLoopCounter, 0);
    EXPECT_EQ(effect->nFrame, 40 % 4);
}

// ---- Sprite bounds ----------------------------------------------------------------------

TEST_F(PooledWorldTest, SpriteBoundsInThePlaneOfTheScreen) {
    // Makes a sprite whose size is its object's scale, centred on the position.
    auto make = [](Vec3 position, Vec3 scale) {
        SceneObject* o = CreateSceneObject("s");
        o->SetPosition(position);
        o->localScale = scale;
        return o->AddComponent<KitSprite>();  // no collection: a unit square
    };
    KitSprite* a = make({2, 3, 0}, {2, 1, 1});
    // A width of 2 around x = 2 runs from 1 to 3, and a height of 1 around y = 3 from 2.5 to 3.5.
    // Rect takes the lower left corner and then the size.
    EXPECT_EQ(GFXUtils::GetSpriteBounds(*a), (Rect{1, 2.5f, 2, 1}));
    // A negative scale mirrors the picture but must still give a positive width and the same
    // corner.
    KitSprite* mirrored = make({2, 3, 0}, {-2, 1, 1});
    EXPECT_EQ(GFXUtils::GetSpriteBounds(*mirrored), (Rect{1, 2.5f, 2, 1}));

    // Points on the border count as inside, as the two opposite corners (1, 2.5) and (3, 3.5)
    // show. The z of the point is ignored.
    struct Case {
        Vec3 pos;
        bool inside;
    } cases[] = {{{2, 3, 5}, true}, {{1, 2.5f, 0}, true}, {{3, 3.5f, 0}, true}, {{3.01f, 3, 0}, false}, {{2, 2.4f, 0}, false}};
    for (const Case& c : cases) EXPECT_EQ(GFXUtils::IsPosInsideSpriteBounds(c.pos, *a), c.inside) << c.pos.x << ", " << c.pos.y;

    EXPECT_TRUE(GFXUtils::AreSpriteBoundingRectsIntersecting(*a, *make({4, 3, 0}, {2, 1, 1})));    // shares an edge
    // At x = 4.1 the second sprite begins at 3.1, which leaves a gap of 0.1 to the edge at 3.
    EXPECT_FALSE(GFXUtils::AreSpriteBoundingRectsIntersecting(*a, *make({4.1f, 3, 0}, {2, 1, 1})));
}

}  // namespace
