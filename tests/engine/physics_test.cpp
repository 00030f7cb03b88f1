/*
 * Checks how the camera, colliders and sprites agree on one space, using the null renderer in
 * place of a real one. Screen points become rays through the camera, rays are cast against box
 * colliders, and sprites are read back from the list that the renderer recorded. The camera stands
 * at z = -10 and sees toward greater z, so a smaller z means nearer to the viewer in both the ray
 * test and the draw order test.
 */
#include <gtest/gtest.h>

#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/kit_sprite.h"
#include "tests/support/engine_fixture.h"

using namespace bs;

namespace {

class PhysicsTest : public EngineTest {
protected:
    // An orthographic size of 1 is half the visible height, so the view covers y from -1 to 1
    // whatever the screen's size. The expected pixel values in the tests depend on it.
    Camera* MakeCamera() {
        SceneObject* o = CreateSceneObject("camera");
        o->localPosition = {0, 0, -10};
        auto* c = o->AddComponent<Camera>();
        c->orthographicSize = 1;
        return c;
    }
    BoxCollider* MakeBox(const char* name, Vec3 position, Vec3 size) {
        SceneObject* o = CreateSceneObject(name);
        o->localPosition = position;
        auto* b = o->AddComponent<BoxCollider>();
        b->size = size;
        return b;
    }
};

TEST_F(PhysicsTest, ScreenAndWorldPointsMapBothWaysWithOrthographicSize) {
    null.renderer.SetScreenSize({960, 640});
    RunFrames(1);
    Camera* cam = MakeCamera();
    // 640 pixels show 2 world units: the centre is (0, 0), the top edge y = 1.
    const Vec3 centre = cam->ScreenToWorldPoint({480, 320, 0});
    EXPECT_NEAR(centre.x, 0, 1e-5);
    EXPECT_NEAR(centre.y, 0, 1e-5);
    const Vec3 top = cam->ScreenToWorldPoint({480, 640, 0});
    EXPECT_NEAR(top.y, 1, 1e-5);
    // At 320 pixels to a world unit, 0.5 lands 160 pixels right of the centre and -0.25 lands 80
    // below it.
    const Vec3 back = cam->WorldToScreenPoint({0.5f, -0.25f, 0});
    EXPECT_NEAR(back.x, 480 + 160, 1e-3);
    EXPECT_NEAR(back.y, 320 - 80, 1e-3);
}

TEST_F(PhysicsTest, ARayHitsTheNearestActiveColliderOnly) {
    RunFrames(1);
    Camera* cam = MakeCamera();
    // The far box is made first, so a cast that returned the first collider made would fail.
    MakeBox("far", {0, 0, 1}, {1, 1, 0.1f});
    MakeBox("near", {0, 0, 0}, {1, 1, 0.1f});
    BoxCollider* nearest = MakeBox("nearest-but-inactive", {0, 0, -1}, {1, 1, 0.1f});
    // This box is closest to the camera, so it would be the hit if inactive objects took part.
    nearest->GetSceneObject()->SetActive(false);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(cam->ScreenPointToRay({480, 320, 0}), hit));
    EXPECT_EQ(hit.object->name, "near");
    // A point beside every box hits nothing.
    EXPECT_FALSE(Physics::Raycast(cam->ScreenPointToRay({5, 5, 0}), hit));
}

TEST_F(PhysicsTest, AZeroSizedColliderTakesTheSpriteBoundsAndFollowsScaleAndParent) {
    RunFrames(1);
    Camera* cam = MakeCamera();
    SceneObject* parent = CreateSceneObject("parent");
    parent->localPosition = {0.5f, 0, 0};
    SceneObject* o = CreateSceneObject("sprite");
    o->SetParent(parent, false);
    // The parent's offset of 0.5 and half extents of 0.1 put the sprite between x = 0.4 and 0.6.
    // The point at 0.55 is therefore on it and the one at 0.65 is not.
    o->localScale = {0.2f, 0.2f, 1};
    auto* s = o->AddComponent<KitSprite>();
    s->SetSprite(AssetRegistry::Get<SpriteCollection>("pictures"), "apple");
    // The size is left unset, which makes the collider use the sprite's bounds.
    o->AddComponent<BoxCollider>();
    RaycastHit hit;
    const Vec3 onIt = cam->WorldToScreenPoint({0.55f, 0.05f, 0});
    EXPECT_TRUE(Physics::Raycast(cam->ScreenPointToRay(onIt), hit));
    const Vec3 beside = cam->WorldToScreenPoint({0.65f, 0, 0});
    EXPECT_FALSE(Physics::Raycast(cam->ScreenPointToRay(beside), hit));
    const Bounds b = s->WorldBounds();
    EXPECT_NEAR(b.extents.x, 0.1f, 1e-5);
    EXPECT_NEAR(b.center.x, 0.5f, 1e-5);
}

TEST_F(PhysicsTest, SpritesAreDrawnBackToFrontByZ) {
    RunFrames(1);
    MakeCamera();
    auto* pictures = AssetRegistry::Get<SpriteCollection>("pictures");
    // The names are created in an order other than the expected one, so creation order alone can't
    // pass.
    for (auto [name, z] : {std::pair{"apple", 0.0f}, {"banana", -0.5f}, {"cat", 0.5f}}) {
        SceneObject* o = CreateSceneObject(name);
        o->localPosition = {0, 0, z};
        o->AddComponent<KitSprite>()->SetSprite(pictures, name);
    }
    RunFrames(1);
    ASSERT_EQ(null.renderer.lastSprites.size(), 3u);
    EXPECT_EQ(null.renderer.lastSprites[0].spriteIndex, pictures->Find("cat"));
    EXPECT_EQ(null.renderer.lastSprites[1].spriteIndex, pictures->Find("apple"));
    EXPECT_EQ(null.renderer.lastSprites[2].spriteIndex, pictures->Find("banana"));
}

}  // namespace
