#include "util/scene_objects_pool.h"

#include <algorithm>
#include <cassert>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/run_state.h"
#include "framework/game_slots.h"

namespace {

using ObjectRef = bs::Ref<bs::SceneObject>;

// Objects are known by slot and generation, never by address: a freed address can come back
// as another object, a handle can't.
uint64_t KeyOf(const bs::EngineObject* o) {
    return (static_cast<uint64_t>(o->HandleSlot()) << 32) | o->HandleGeneration();
}

struct Pool {
    std::vector<ObjectRef> available;  // a stack: the most recently returned is reused first
    std::vector<ObjectRef> members;    // every instance made by this pool, in creation order
};

struct Membership {
    Pool* pool = nullptr;
    bool taken = false;
};

struct State {
    std::unordered_map<uint64_t, std::unique_ptr<Pool>> pools;  // by template
    std::unordered_map<uint64_t, Membership> hostPoolOfObject;  // by instance
};

State& S() { return GameLocal<State>(GameSlot::SceneObjectsPool); }
[[maybe_unused]] const bool joinedRunState = bs::RunState::Join("SceneObjectsPool", [] { S() = State{}; });

Pool& PoolOf(const bs::SceneObject* templ) {
    auto& slot = S().pools[KeyOf(templ)];
    if (!slot) slot = std::make_unique<Pool>();
    return *slot;
}

void Adopt(Pool& pool, bs::SceneObject* obj, bool taken) {
    pool.members.push_back(ObjectRef(obj));
    S().hostPoolOfObject[KeyOf(obj)] = Membership{&pool, taken};
}

// Forgets the members that are gone (a scene change took them), so the maps don't grow with
// every scene. Runs only when the pool has to make a new instance.
void ForgetDeadMembers(Pool& pool) {
    auto& host = S().hostPoolOfObject;
    auto dead = [&host](const ObjectRef& r) {
        if (r.get()) return false;
        host.erase((static_cast<uint64_t>(r.Slot()) << 32) | r.GenerationValue());
        return true;
    };
    pool.members.erase(std::remove_if(pool.members.begin(), pool.members.end(), dead), pool.members.end());
}

void CollectComponents(bs::SceneObject* o, std::vector<bs::Component*>& out) {
    for (const auto& c : o->Components())
        if (c->IsLive()) out.push_back(c);
    for (auto* child : o->Children()) CollectComponents(child, out);
}

// The same initialisation a new copy gets: creation message, activation, start message.
// Components that never woke get their creation callback from the activation itself, and the
// start message counts as their start, so nothing runs twice.
void Reinitialise(bs::SceneObject* obj) {
    std::vector<bs::Component*> components;
    CollectComponents(obj, components);
    for (bs::Component* c : components)
        if (c->IsLive() && c->awakeCalled) c->Awake();
    if (!obj->IsLive()) return;
    obj->SetActive(true);
    components.clear();
    CollectComponents(obj, components);
    for (bs::Component* c : components) {
        if (!c->IsLive() || !c->IsActiveAndEnabled()) continue;
        c->startCalled = true;
        c->Start();
    }
}

}  // namespace

bs::SceneObject* SceneObjectsPool::GetObjectInstance(const bs::SceneObject* templ, bs::Vec3 position, bs::Vec3 rotation) {
    assert(templ && "GetObjectInstance needs a template");
    if (!templ) return nullptr;
    Pool& pool = PoolOf(templ);
    bs::SceneObject* obj = nullptr;
    while (!pool.available.empty() && !obj) {
        obj = pool.available.back().get();  // null when a scene change destroyed it
        pool.available.pop_back();
    }
    if (!obj) {
        ForgetDeadMembers(pool);
        obj = bs::Instantiate(templ, position, rotation);
        if (!obj) return nullptr;
        Adopt(pool, obj, true);
        return obj;
    }
    S().hostPoolOfObject[KeyOf(obj)].taken = true;
    if (obj->ActiveSelf())
        bs::Log::Error("Object on 'available' stack in SceneObjectsPool is already active! Something must have corrupted it!");
    obj->SetPosition(position);
    obj->SetEulerAngles(rotation);
    obj->localScale = templ->localScale;
    Reinitialise(obj);
    return obj;
}

void SceneObjectsPool::FreeInstance(bs::SceneObject* obj) {
    if (!obj || !obj->IsLive()) return;  // already on its way out
    auto it = S().hostPoolOfObject.find(KeyOf(obj));
    if (it == S().hostPoolOfObject.end()) {
        bs::Destroy(obj);
        return;
    }
    it->second.taken = false;
    it->second.pool->available.push_back(ObjectRef(obj));
    obj->SetParent(nullptr);
    obj->SetActive(false);
}

bs::Routine SceneObjectsPool::FreeInstanceAfterDelay(bs::Ref<bs::SceneObject> obj, float delaySec) {
    co_await bs::WaitForSeconds(delaySec);
    if (bs::SceneObject* o = obj.get()) FreeInstance(o);
}

void SceneObjectsPool::PreallocateObjectInstances(const bs::SceneObject* templ, int count, bs::SceneObject* parent) {
    assert(templ && "PreallocateObjectInstances needs a template");
    if (!templ) return;
    Pool& pool = PoolOf(templ);
    for (int i = 0; i < count; ++i) {
        bs::SceneObject* obj = bs::Instantiate(templ, bs::Vec3{}, bs::Vec3{});
        if (!obj) return;
        obj->SetActive(false);
        if (parent) obj->SetParent(parent);
        pool.available.push_back(ObjectRef(obj));
        Adopt(pool, obj, false);
    }
}

void SceneObjectsPool::Drain() {
    for (auto& [key, pool] : S().pools) {
        for (const ObjectRef& r : pool->members)
            if (bs::SceneObject* o = r.get(); o && S().hostPoolOfObject[KeyOf(o)].taken) bs::Destroy(o);
        for (const ObjectRef& r : pool->members)
            if (bs::SceneObject* o = r.get()) bs::Destroy(o);
    }
    S().pools.clear();
    S().hostPoolOfObject.clear();
}

size_t SceneObjectsPool::AvailableCount(const bs::SceneObject* templ) {
    auto it = S().pools.find(KeyOf(templ));
    if (it == S().pools.end()) return 0;
    return static_cast<size_t>(std::count_if(it->second->available.begin(), it->second->available.end(),
                                             [](const ObjectRef& r) { return r.get() != nullptr; }));
}
