/*
 * Drives the component callbacks Awake, OnEnable, OnDisable and OnDestroy, and carries out
 * deferred destruction. Activation walks a tree and records on each component which callbacks it
 * has had, so repeated calls don't repeat them. Destruction has two stages: RequestDestroy marks
 * and queues, then FlushDestroyed runs the closing callbacks and frees. The queues, the start flag
 * and the reused tree lists share one run-local Pending, which callbacks may change by calling
 * back into this code.
 */
#include "engine/core/lifecycle.h"

#include <algorithm>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/core/run_context.h"
#include "engine/core/scene.h"

namespace bs {
namespace Lifecycle {

namespace {
struct Pending {
    bool start = false;
    // Non-owning roots of the trees to destroy; the scenes own the objects through unique_ptr.
    std::vector<SceneObject*> objects;
    std::vector<Component*> components;
    // TreeList's lists, one a nesting level.
    int treeDepth = 0;
    std::vector<std::unique_ptr<std::vector<SceneObject*>>> treeLists;
};
Pending& L() { return RunLocal<Pending>(RunSlot::Lifecycle); }
}  // namespace

bool& StartPending() { return L().start; }

namespace {

void AwakenObject(SceneObject* o) {
    if (!o->ActiveInHierarchy() || o->IsBeingDestroyed() || o->IsTemplate()) return;
    // Index loop: Awake may add components.
    for (size_t i = 0; i < o->Components().size(); ++i) {
        Component* c = o->Components()[i];
        if (!c->IsLive()) continue;
        // Each flag is set before its callback, so a callback that re-enters through Awaken or
        // RefreshEnabled can't run it twice.
        if (!c->awakeCalled) {
            c->awakeCalled = true;
            c->Awake();
        }
        // Awake may have destroyed or disabled the component, or deactivated the object, so these
        // are tested again before OnEnable.
        if (c->IsLive() && c->Enabled() && !c->enableCalled && o->ActiveInHierarchy()) {
            c->enableCalled = true;
            StartPending() = true;
            c->OnEnable();
        }
    }
}

void CollectTree(SceneObject* root, std::vector<SceneObject*>& out) {
    out.push_back(root);
    for (auto* c : root->Children()) CollectTree(c, out);
}

// A list of a tree's objects, reused so that switching objects on and off allocates nothing in
// a steady scene. Callbacks may switch other objects while a list is in use, so each nesting
// level has a list of its own.
class TreeList {
public:
    explicit TreeList(SceneObject* root) : list_(Acquire()) { CollectTree(root, list_); }
    ~TreeList() {
        list_.clear();
        --Depth();
    }
    TreeList(const TreeList&) = delete;
    TreeList& operator=(const TreeList&) = delete;
    const std::vector<SceneObject*>& Objects() const { return list_; }

private:
    static int& Depth() { return L().treeDepth; }
    static std::vector<SceneObject*>& Acquire() {
        auto& lists = L().treeLists;
        // The depth equals the number of lists in use. The outermost walk takes list 0 and raises
        // the depth to 1; a walk nested in it finds one list at depth 1 and adds a second. The
        // unique_ptr keeps the outer list's address fixed while treeLists grows.
        if (static_cast<size_t>(Depth()) == lists.size()) lists.push_back(std::make_unique<std::vector<SceneObject*>>());
        return *lists[static_cast<size_t>(Depth()++)];
    }
    std::vector<SceneObject*>& list_;
};
}  // namespace

void Awaken(SceneObject* root) {
    TreeList tree(root);
    // The list is a snapshot, so an earlier callback may have requested destruction of a later
    // object. RequestDestroy frees nothing, so the pointer can still be tested here.
    for (auto* o : tree.Objects())
        if (o->IsLive()) AwakenObject(o);
}

void EnableComponentIfNeeded(Component* c) {
    SceneObject* o = c->GetSceneObject();
    if (!o || !o->ActiveInHierarchy() || !c->IsLive()) return;
    if (!c->awakeCalled) {
        c->awakeCalled = true;
        c->Awake();
    }
    if (c->Enabled() && !c->enableCalled && c->IsLive()) {
        c->enableCalled = true;
        StartPending() = true;
        c->OnEnable();
    }
}

void DisableComponent(Component* c) {
    if (!c->enableCalled) return;
    // Clearing the flag lets a later activation call OnEnable again; awakeCalled stays set, so
    // Awake is not repeated.
    c->enableCalled = false;
    c->OnDisable();
}

void RefreshEnabled(SceneObject* root) {
    TreeList tree(root);
    for (auto* o : tree.Objects()) {
        if (o->ActiveInHierarchy()) {
            AwakenObject(o);
        } else {
            for (auto& c : o->Components()) {
                // Deactivation stops the component's routines, as destruction does.
                Routines::StopAll(c);
                DisableComponent(c);
            }
        }
    }
}

void RequestDestroy(SceneObject* object) {
    object->MarkDestroyedRecursive();
    L().objects.push_back(object);
}

void RequestDestroy(Component* component) {
    Routines::StopAll(component);
    component->destroyPending = true;
    Handles::Kill(component->HandleSlot());
    L().components.push_back(component);
}

namespace {
void FinishComponent(Component* c) {
    DisableComponent(c);
    // OnDestroy is paired with Awake: a component that was never awakened gets neither.
    if (c->awakeCalled && !c->destroyCalled) {
        c->destroyCalled = true;
        c->OnDestroy();
    }
}

void FinishTree(SceneObject* o) {
    for (Component* c : o->Components()) FinishComponent(c);
    for (auto* child : o->Children()) FinishTree(child);
}

void EraseTree(SceneObject* root) {
    std::vector<SceneObject*> tree;
    CollectTree(root, tree);
    root->DetachFromParent();
    // The tree is looked up in both scenes, since either may own its objects.
    for (Scene* scene : {&SceneManager::ActiveScene(), &SceneManager::PersistentScene()}) {
        auto& objects = scene->Objects();
        objects.erase(std::remove_if(objects.begin(), objects.end(),
                                     [&tree](const std::unique_ptr<SceneObject>& p) {
                                         return std::find(tree.begin(), tree.end(), p.get()) != tree.end();
                                     }),
                      objects.end());
    }
}
}  // namespace

void FlushDestroyed() {
    // Callbacks may destroy more; loop until nothing is pending.
    while (!L().objects.empty() || !L().components.empty()) {
        // Taking the queue out leaves an empty one for requests made by callbacks, so this loop's
        // vector never grows under it. If an OnDestroy here destroys another component, that one
        // waits for the next pass of the outer loop.
        auto components = std::move(L().components);
        L().components.clear();
        for (Component* c : components) {
            // Skip components whose whole object is going anyway.
            SceneObject* owner = c->GetSceneObject();
            if (owner && owner->IsBeingDestroyed()) continue;
            FinishComponent(c);
            if (owner) owner->RemoveDeadComponents();
        }
        auto objects = std::move(L().objects);
        L().objects.clear();
        // Callbacks run for all queued trees before any is freed, so an OnDestroy in one tree can
        // still reach objects of another.
        for (SceneObject* o : objects) FinishTree(o);
        for (SceneObject* o : objects) EraseTree(o);
    }
}

void DestroyAll(Scene& scene) {
    auto& objects = scene.Objects();
    for (auto& o : objects)
        if (!o->IsBeingDestroyed()) o->MarkDestroyedRecursive();
    // This includes objects that were already marked, because their queue entries are dropped
    // below and no flush will finish them.
    for (auto& o : objects)
        for (Component* c : o->Components()) FinishComponent(c);
    // Pending requests may point into this scene.
    auto inScene = [&objects](SceneObject* p) {
        return std::any_of(objects.begin(), objects.end(), [p](const auto& q) { return q.get() == p; });
    };
    // Must come before the objects are freed: inScene compares against the live list, and the
    // component test reads through the queued pointers.
    L().objects.erase(std::remove_if(L().objects.begin(), L().objects.end(), inScene), L().objects.end());
    L().components.erase(std::remove_if(L().components.begin(), L().components.end(),
                                           [&](Component* c) { return inScene(c->GetSceneObject()); }),
                            L().components.end());
    for (auto& o : objects) o->DetachFromParent();
    objects.clear();
}

}  // namespace Lifecycle
}  // namespace bs
