// Scene objects: a name, an active flag, a transform (position, rotation, local scale, parent,
// children) and components. Objects belong to the current scene, to the set kept across scene
// changes, or to the template store (stored objects that are only ever copied).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace bs {

class Component;
struct TypeInfo;
class Scene;

enum class ObjectHome { Scene, Persistent, Template };

class SceneObject final : public EngineObject {
public:
    explicit SceneObject(std::string name, ObjectHome home = ObjectHome::Scene);
    ~SceneObject() override;

    std::string name;

    // Activity.
    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    // Transform. Rotation is Euler angles in degrees (z turns in the screen plane).
    Vec3 localPosition;
    Vec3 localEulerAngles;
    Vec3 localScale{1, 1, 1};
    Mat4 LocalToWorld() const;
    Mat4 WorldToLocal() const { return LocalToWorld().Inverse(); }
    Vec3 Position() const;
    void SetPosition(Vec3 world);
    Vec3 EulerAngles() const;  // world rotation, summed along the parents
    void SetEulerAngles(Vec3 world);
    Vec3 LossyScale() const;

    SceneObject* Parent() const { return parent_; }
    const std::vector<SceneObject*>& Children() const { return children_; }
    // Keeps the world position, rotation and scale unless told otherwise.
    void SetParent(SceneObject* parent, bool worldPositionStays = true);
    bool IsDescendantOf(const SceneObject* ancestor) const;

    // Components.
    template <class T>
    T* AddComponent();
    Component* AddComponent(const TypeInfo& type);
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    Component* GetComponent(const TypeInfo& type) const;
    const std::vector<Component*>& Components() const { return components_; }

    // Calls the named operation on every component of this object and its descendants that
    // has it (active or not).
    void BroadcastMessage(std::string_view message);

    ObjectHome Home() const { return home_; }
    bool IsTemplate() const { return home_ == ObjectHome::Template; }
    bool IsBeingDestroyed() const { return destroyed_; }

    // Engine internals.
    void SetHomeRecursive(ObjectHome home);
    void MarkDestroyedRecursive();
    void DetachFromParent();
    // Links without callbacks or transform changes (building objects before they go live).
    void SetParentRaw(SceneObject* parent);
    // The same for the active flag.
    void SetActiveRaw(bool active);
    void UpdateActiveInHierarchy();
    // Takes `component` (made with new) to own; it is deleted with this object or when removed.
    Component* AdoptComponent(Component* component);
    void RemoveDeadComponents();

private:
    std::string_view NameView() const { return name; }
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyed_ = false;
    ObjectHome home_;
    SceneObject* parent_ = nullptr;
    std::vector<SceneObject*> children_;
    std::vector<Component*> components_;  // owned
};

// ---- Creating, copying and destroying objects -------------------------------------------

// A new empty object in the current scene.
SceneObject* CreateSceneObject(const std::string& name);
// A copy of `original` and all its descendants in the current scene, at the world position and
// rotation given (the copy's local scale is the original's). References inside the copied tree
// point at the copies. The copies get their creation callbacks at once.
SceneObject* Instantiate(const SceneObject* original, Vec3 position, Vec3 eulerAngles = {});
SceneObject* Instantiate(const SceneObject* original);  // at the original's own position
// The same, returning the copy's component that corresponds to `original`.
template <class T>
T* Instantiate(const T* original, Vec3 position, Vec3 eulerAngles = {});
// Destroys at the end of the frame; gone for every handle at once.
void Destroy(SceneObject* object);
void Destroy(Component* component);
// Keeps the (root) object and its descendants across scene changes.
void DontDestroyOnLoad(SceneObject* object);

// Finding objects among the live, active objects of the current and the kept scenes.
SceneObject* FindObject(std::string_view name);
template <class T>
T* FindObjectOfType();
template <class T>
std::vector<T*> FindObjectsOfType();
// Every live scene object of the current and the kept scenes, in creation order.
std::vector<SceneObject*> AllSceneObjects();

}  // namespace bs

#include "engine/core/component.h"

namespace bs {

template <class T>
T* SceneObject::AddComponent() {
    return static_cast<T*>(AddComponent(T::StaticType()));
}

template <class T>
T* SceneObject::GetComponent() const {
    for (const auto& c : components_)
        if (c->IsLive())
            if (auto* t = dynamic_cast<T*>(c)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (c->IsLive())
            if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    return out;
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_ && !IsTemplate()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto* child : children_)
        if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy_ && !IsTemplate()) return out;
    for (auto* t : GetComponents<T>()) out.push_back(t);
    for (auto* child : children_)
        for (auto* t : child->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
    return out;
}

namespace detail {
// The copy's component that stands where `original` stands on the copied object.
Component* CounterpartInCopy(const Component* original, SceneObject* copyRoot);
}

template <class T>
T* Instantiate(const T* original, Vec3 position, Vec3 eulerAngles) {
    if (!original) return nullptr;
    const SceneObject* root = original->GetSceneObject();
    SceneObject* copy = Instantiate(root, position, eulerAngles);
    return copy ? dynamic_cast<T*>(detail::CounterpartInCopy(original, copy)) : nullptr;
}

template <class T>
T* FindObjectOfType() {
    for (auto* o : AllSceneObjects())
        if (o->ActiveInHierarchy())
            if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
}

template <class T>
std::vector<T*> FindObjectsOfType() {
    std::vector<T*> out;
    for (auto* o : AllSceneObjects())
        if (o->ActiveInHierarchy())
            for (auto* t : o->GetComponents<T>()) out.push_back(t);
    return out;
}

}  // namespace bs
