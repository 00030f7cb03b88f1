/*
 * Keeps the tree of scene objects: activity, transforms, components, copying and destruction.
 * Ownership and tree links are separate: a scene's flat list owns each object that isn't a
 * template, while parent and child pointers only refer, so a change of parent may also have to
 * move ownership between lists. World values are worked out from the parent chain on every call,
 * but the activity flag is cached and has to be pushed down after a change. Copies are built
 * unowned, have their references redirected, join the current scene and only then get their
 * callbacks. Destroying goes through Lifecycle; marking an object ends its handles but frees
 * nothing.
 */
#include "engine/core/scene_object.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/component.h"
#include "engine/core/content_loader.h"
#include "engine/core/lifecycle.h"
#include "engine/core/log.h"
#include "engine/core/routine.h"
#include "engine/core/scene.h"

namespace bs {

SceneObject::SceneObject(std::string objectName, ObjectHome home) : name(std::move(objectName)), home_(home) {}

// Leaves parent_ and children_ alone, so an object must be detached before it goes if its parent
// or children live on; they would keep a dangling pointer.
SceneObject::~SceneObject() {
    // Components go first: their destructors may still look at the object.
    for (Component* c : components_) delete c;
    components_.clear();
}

// ---- Activity ----------------------------------------------------------------------------

void SceneObject::UpdateActiveInHierarchy() {
    // Reads the parent's cached flag, so updates must run from the top down. With a parent that is
    // off, an object whose own flag is on still ends up inactive, and so do its descendants.
    activeInHierarchy_ = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
    for (auto* c : children_) c->UpdateActiveInHierarchy();
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    UpdateActiveInHierarchy();
    // Runs after the whole subtree has its new flags, so callbacks see a settled state. Templates
    // and destroyed objects change their flags without callbacks.
    if (!IsTemplate() && !destroyed_) Lifecycle::RefreshEnabled(this);
}

void SceneObject::SetActiveRaw(bool active) {
    activeSelf_ = active;
    UpdateActiveInHierarchy();
}

// ---- Transform ---------------------------------------------------------------------------

Mat4 SceneObject::LocalToWorld() const {
    // Nothing is cached: each call multiplies up to the root, so the cost grows with depth.
    const Mat4 local = Mat4::TRS(localPosition, localEulerAngles, localScale);
    return parent_ ? parent_->LocalToWorld() * local : local;
}

Vec3 SceneObject::Position() const { return LocalToWorld().Translation(); }

void SceneObject::SetPosition(Vec3 world) {
    localPosition = parent_ ? parent_->WorldToLocal().MultiplyPoint(world) : world;
}

Vec3 SceneObject::EulerAngles() const {
    // Angles are added per axis, not composed as rotations: a parent at z 30 and a local z of 20
    // give 50, and SetEulerAngles(50) stores 50 - 30 = 20. The sum isn't wrapped to 0 ... 360.
    return parent_ ? parent_->EulerAngles() + localEulerAngles : localEulerAngles;
}

void SceneObject::SetEulerAngles(Vec3 world) { localEulerAngles = parent_ ? world - parent_->EulerAngles() : world; }

Vec3 SceneObject::LossyScale() const {
    return parent_ ? Vec3::Scale(parent_->LossyScale(), localScale) : localScale;
}

// An object counts as its own descendant, which lets SetParent refuse both an object as its own
// parent and a cycle with the one test.
bool SceneObject::IsDescendantOf(const SceneObject* ancestor) const {
    for (const SceneObject* p = this; p; p = p->parent_)
        if (p == ancestor) return true;
    return false;
}

void SceneObject::DetachFromParent() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
}

namespace {
std::vector<std::unique_ptr<SceneObject>>* OwnerList(ObjectHome home) {
    switch (home) {
        case ObjectHome::Scene: return &SceneManager::ActiveScene().Objects();
        case ObjectHome::Persistent: return &SceneManager::PersistentScene().Objects();
        case ObjectHome::Template: return nullptr;
    }
    return nullptr;
}

// Lists parents before their children. The list is a snapshot of plain pointers and owns nothing.
void CollectTree(SceneObject* root, std::vector<SceneObject*>& out) {
    out.push_back(root);
    for (auto* c : root->Children()) CollectTree(c, out);
}

// Moves the ownership of a tree between the current and the kept scene.
void MoveTree(SceneObject* root, ObjectHome to) {
    std::vector<SceneObject*> tree;
    CollectTree(root, tree);
    // The homes stay as they were during this loop, because Home() tells which list holds the
    // object. They are changed together afterwards.
    for (auto* o : tree) {
        if (o->Home() == to || o->IsTemplate()) continue;
        auto* from = OwnerList(o->Home());
        auto* dest = OwnerList(to);
        if (!from || !dest) continue;
        auto it = std::find_if(from->begin(), from->end(), [o](const auto& p) { return p.get() == o; });
        if (it == from->end()) continue;
        // The pointer is moved out before the slot is erased; erasing first would delete the
        // object. Since objects already at home in `to` are skipped, the two lists differ and the
        // push can't invalidate `it`.
        dest->push_back(std::move(*it));
        from->erase(it);
    }
    for (auto* o : tree)
        if (!o->IsTemplate()) o->SetHomeRecursive(to);
}
}  // namespace

// Makes no check for cycles: the caller must not pass a descendant, or the recursion over the
// children would never end.
void SceneObject::SetParentRaw(SceneObject* newParent) {
    DetachFromParent();
    parent_ = newParent;
    if (newParent) newParent->children_.push_back(this);
    UpdateActiveInHierarchy();
}

// Changes only the label. Ownership stays in the old list unless MoveTree has moved it.
void SceneObject::SetHomeRecursive(ObjectHome home) {
    home_ = home;
    for (auto* c : children_) c->SetHomeRecursive(home);
}

void SceneObject::SetParent(SceneObject* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (newParent && newParent->IsDescendantOf(this)) {
        Log::Error("Can't make " + newParent->name + " the parent of its own ancestor " + name);
        return;
    }
    // The world values depend on the old parent, so they are read before the links change.
    const Vec3 worldPos = Position();
    const Vec3 worldEuler = EulerAngles();
    const Vec3 worldScale = LossyScale();
    DetachFromParent();
    parent_ = newParent;
    if (newParent) newParent->children_.push_back(this);
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetEulerAngles(worldEuler);
        const Vec3 ps = newParent ? newParent->LossyScale() : Vec3{1, 1, 1};
        // Gives the local scale that keeps the world scale: 6 under a parent of scale 2 becomes 3.
        // Under a parent scaled to 0 no local value could do so, and the world value is taken as
        // it is.
        auto div = [](float a, float b) { return b == 0 ? a : a / b; };
        localScale = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
    }
    // Children must share their parent's home, or a scene change would destroy one and keep the
    // other. Detaching to no parent leaves the home as it is.
    if (newParent && newParent->home_ != home_ && !IsTemplate() && !newParent->IsTemplate()) MoveTree(this, newParent->home_);
    // The cached flag still holds the state under the old parent here, so callbacks run only if
    // the move really changed it.
    const bool wasActive = activeInHierarchy_;
    UpdateActiveInHierarchy();
    if (wasActive != activeInHierarchy_ && !IsTemplate() && !destroyed_) Lifecycle::RefreshEnabled(this);
}

// ---- Components --------------------------------------------------------------------------

Component* SceneObject::AdoptComponent(Component* component) {
    component->Attach(this);
    components_.push_back(component);
    return component;
}

Component* SceneObject::AddComponent(const TypeInfo& type) {
    if (type.IsAbstract()) {
        Log::Error("Can't add the abstract component " + type.name + " to " + name);
        return nullptr;
    }
    Component* c = AdoptComponent(type.create());
    // Awaken gets the whole object, not just the new component. On an inactive object the
    // component is added without it.
    if (!IsTemplate() && !destroyed_ && activeInHierarchy_) Lifecycle::Awaken(this);
    return c;
}

// Matches derived types too and returns the first live match in the order of adding.
Component* SceneObject::GetComponent(const TypeInfo& type) const {
    for (const auto& c : components_)
        if (c->IsLive() && c->GetType().IsA(type)) return c;
    return nullptr;
}

void SceneObject::BroadcastMessage(std::string_view message) {
    const std::string key(message);
    // Index loops: a receiver may add components or children.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (!c->IsLive()) continue;
        // Searches from the component's own type towards its bases and stops at the first match,
        // so a derived type's operation hides one of the same name in a base.
        for (const TypeInfo* t = &c->GetType(); t; t = t->base) {
            if (const TypeInfo::Message* m = t->FindMessage(key)) {
                (c->*(m->method))();
                break;
            }
        }
    }
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->BroadcastMessage(message);
}

// The flag is set first, so a second call returns at once. Routines stop before the component's
// handle dies, and the memory stays until the object is deleted elsewhere.
void SceneObject::MarkDestroyedRecursive() {
    if (destroyed_) return;
    destroyed_ = true;
    for (auto& c : components_) {
        Routines::StopAll(c);
        Handles::Kill(c->HandleSlot());
    }
    Handles::Kill(HandleSlot());
    for (auto* child : children_) child->MarkDestroyedRecursive();
}

void SceneObject::RemoveDeadComponents() {
    // Compacts in place and keeps the order: of A, B, C with B dead, C moves to index 1 and the
    // size becomes 2.
    size_t kept = 0;
    for (Component* c : components_) {
        if (c->destroyPending && !c->IsLive()) delete c;
        else components_[kept++] = c;
    }
    components_.resize(kept);
}

// ---- Creating, copying, destroying ------------------------------------------------------

SceneObject* CreateSceneObject(const std::string& objectName) {
    auto& objects = SceneManager::ActiveScene().Objects();
    objects.push_back(std::make_unique<SceneObject>(objectName, ObjectHome::Scene));
    return objects.back().get();
}

namespace {
// Walks the type and its bases, so inherited fields are copied as well. References still point at
// the originals until RemapFields runs.
void CopyFields(const Component& from, Component& to) {
    for (const TypeInfo* t = &from.GetType(); t; t = t->base)
        for (const auto& f : t->fields)
            if (!f.isStatic && !f.nonSerialized) f.accessor->Copy(&to, &from);
}

void RemapFields(Component& c, const ObjectRemap& remap) {
    // Plain numbers, flags and texts can't refer to an object, so only the other kinds are handed
    // to the remap.
    for (const TypeInfo* t = &c.GetType(); t; t = t->base)
        for (const auto& f : t->fields)
            if (!f.isStatic && !f.nonSerialized && f.kind != FieldKind::Int && f.kind != FieldKind::Float &&
                f.kind != FieldKind::Double && f.kind != FieldKind::Bool && f.kind != FieldKind::String)
                f.accessor->Remap(&c, remap);
}

SceneObject* CloneTree(const SceneObject* original, SceneObject* parent, ObjectHome home,
                       std::unordered_map<EngineObject*, EngineObject*>& map,
                       std::vector<std::unique_ptr<SceneObject>>& made) {
    made.push_back(std::make_unique<SceneObject>(original->name, home));
    // Stays valid while `made` grows: the vector moves its unique_ptrs, not the objects they own.
    SceneObject* copy = made.back().get();
    map[const_cast<SceneObject*>(original)] = copy;
    copy->localPosition = original->localPosition;
    copy->localEulerAngles = original->localEulerAngles;
    copy->localScale = original->localScale;
    if (!original->ActiveSelf()) copy->SetActive(false);
    for (const auto& c : original->Components()) {
        // Dead components are left out of a copy, except on a template, where all are taken.
        // CounterpartInCopy counts by the same rule, so the two must change together.
        if (!c->IsLive() && !original->IsTemplate()) continue;
        const TypeInfo& type = c->GetType();
        if (type.IsAbstract()) continue;
        Component* cc = copy->AdoptComponent(type.create());
        CopyFields(*c, *cc);
        if (!c->Enabled()) cc->SetEnabled(false);
        map[c] = cc;
    }
    // Linked before the children are cloned, so each child works out its activity from a parent
    // that is already settled.
    if (parent) copy->SetParentRaw(parent);
    for (const auto* child : original->Children()) {
        if (child->IsBeingDestroyed()) continue;
        CloneTree(child, copy, home, map, made);
    }
    return copy;
}
}  // namespace

namespace detail {
SceneObject* CopyTree(const SceneObject* original, ObjectHome home, std::vector<std::unique_ptr<SceneObject>>& made) {
    std::unordered_map<EngineObject*, EngineObject*> map;
    const size_t first = made.size();
    SceneObject* root = CloneTree(original, nullptr, home, map, made);
    struct ToCopies final : ObjectRemap {
        explicit ToCopies(const std::unordered_map<EngineObject*, EngineObject*>& copies) : copies_(copies) {}
        EngineObject* operator()(EngineObject* p) const override {
            auto it = copies_.find(p);
            // A reference to something outside the copied tree isn't in the map and keeps pointing
            // at the same object.
            return it == copies_.end() ? p : it->second;
        }
        const std::unordered_map<EngineObject*, EngineObject*>& copies_;
    } remap(map);
    // A second pass, because a field may refer to an object cloned later than its own. Starting at
    // `first` leaves alone what the caller already had in `made`.
    for (size_t i = first; i < made.size(); ++i)
        for (auto& c : made[i]->Components()) RemapFields(*c, remap);
    return root;
}
}  // namespace detail

SceneObject* Instantiate(const SceneObject* original, Vec3 position, Vec3 eulerAngles) {
    if (!original) {
        Log::Error("Instantiate was asked to copy an object that does not exist");
        return nullptr;
    }
    std::vector<std::unique_ptr<SceneObject>> made;
    SceneObject* root = detail::CopyTree(original, ObjectHome::Scene, made);
    // The root copy has no parent, so these local values are also its world values.
    root->localPosition = position;
    root->localEulerAngles = eulerAngles;
    auto& objects = SceneManager::ActiveScene().Objects();
    // The scene owns the copies before any callback runs, so a callback can already find them
    // among the scene's objects.
    for (auto& o : made) objects.push_back(std::move(o));
    root->UpdateActiveInHierarchy();
    if (root->ActiveInHierarchy()) Lifecycle::Awaken(root);
    return root;
}

SceneObject* Instantiate(const SceneObject* original) {
    if (!original) return Instantiate(original, {}, {});
    return Instantiate(original, original->Position(), original->EulerAngles());
}

namespace detail {
Component* CounterpartInCopy(const Component* original, SceneObject* copyRoot) {
    const SceneObject* owner = original->GetSceneObject();
    // Counts the components before `original` that were copied. With A, a dead B and C, the index
    // of C is 1, where its copy stands. An index past the end gives nullptr.
    size_t index = 0;
    for (const auto& c : owner->Components()) {
        if (c == original) break;
        if (c->IsLive() || owner->IsTemplate()) ++index;
    }
    return index < copyRoot->Components().size() ? copyRoot->Components()[index] : nullptr;
}
}  // namespace detail

void Destroy(SceneObject* object) {
    if (!object || object->IsBeingDestroyed()) return;
    if (object->IsTemplate()) {
        Log::Error("Destroying the template " + object->name + " is not allowed");
        return;
    }
    Lifecycle::RequestDestroy(object);
}

void Destroy(Component* component) {
    if (!component || !component->IsLive()) return;
    Lifecycle::RequestDestroy(component);
}

void DontDestroyOnLoad(SceneObject* object) {
    if (!object || object->IsTemplate()) return;
    // Climbs to the root, so naming a child keeps its whole tree.
    SceneObject* root = object;
    while (root->Parent()) root = root->Parent();
    MoveTree(root, ObjectHome::Persistent);
}

std::vector<SceneObject*> AllSceneObjects() {
    std::vector<SceneObject*> out;
    // The current scene comes first, so FindObject prefers its objects to kept ones of the same
    // name.
    for (Scene* scene : {&SceneManager::ActiveScene(), &SceneManager::PersistentScene()})
        for (auto& o : scene->Objects())
            if (o->IsLive()) out.push_back(o.get());
    return out;
}

SceneObject* FindObject(std::string_view objectName) {
    for (auto* o : AllSceneObjects())
        if (o->ActiveInHierarchy() && o->name == objectName) return o;
    return nullptr;
}

}  // namespace bs
