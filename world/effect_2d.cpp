/*
 * Runs a countdown in Update that steps nFrame through texFrames and shows the named picture on
 * the linked sprite. OnAwake clears the loop count, OnEnable rewinds to frame 0, and Update counts
 * finished passes until the object goes back to the pool.
 */
#include "engine/core/time.h"
#include "engine/core/wake.h"
#include "util/scene_objects_pool.h"
#include "world/effects.h"

using namespace bs;

BS_REGISTER_COMPONENT(Effect2D);
void Effect2D::DescribeFields(TypeBuilder<Effect2D>& t) {
    t.Field("pauseBtwFrames", &Effect2D::pauseBtwFrames);
    t.Field("texFrames", &Effect2D::texFrames);
    t.Field("loops", &Effect2D::loops);
    t.Field("endlessLoop", &Effect2D::endlessLoop);
    t.Field("sprite", &Effect2D::sprite).Hidden();
    t.Field("nFrame", &Effect2D::nFrame).NonSerialized();
    t.Field("fSecRemainTillNextFrame", &Effect2D::fSecRemainTillNextFrame).NonSerialized();
    t.Field("nLoopCounter", &Effect2D::nLoopCounter).NonSerialized();
    t.Requires<KitSprite>();
}

// A pooled instance is sent the creation message again when reused, so it counts its loops anew.
void Effect2D::OnAwake() {
    CheckedBehaviour::OnAwake();
    nLoopCounter = 0;
}

void Effect2D::OnEnable() {
    nFrame = 0;
    fSecRemainTillNextFrame = pauseBtwFrames;
    ShowFrame();
}

void Effect2D::Update() {
    Wake::Animating();
    // Time past the due moment is carried over: with a pause of 0.2 and -0.05 remaining, the next
    // frame is due in 0.15 s, so the average pace holds.
    fSecRemainTillNextFrame -= Time::deltaTime();
    if (fSecRemainTillNextFrame > 0) return;
    // At most one frame step per frame update, however long the frame took.
    fSecRemainTillNextFrame += pauseBtwFrames;
    ++nFrame;
    if (nFrame >= static_cast<int>(texFrames.size())) {
        if (!endlessLoop) {
            ++nLoopCounter;
            // With loops = 3, the third finished pass frees the object. The return leaves the last
            // frame showing instead of flashing frame 0.
            if (nLoopCounter >= loops) {
                SceneObjectsPool::FreeInstance(GetSceneObject());
                return;
            }
        }
        nFrame = 0;
    }
    ShowFrame();
}

void Effect2D::ShowFrame() {
    KitSprite* s = sprite.get();
    if (!s || nFrame < 0 || nFrame >= static_cast<int>(texFrames.size())) return;
    s->SetSprite(s->collection, texFrames[static_cast<size_t>(nFrame)]);
}
