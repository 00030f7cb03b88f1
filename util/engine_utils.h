// Helpers over the scene model: component searches and the combined bounding box of an object
// with all its descendants (used to fit a sprite into a cell).
#pragma once

#include <vector>

#include "engine/core/component.h"

namespace EngineUtils {

// The object's sprite box, or a box of size zero at its position; grown by every descendant's sprite.
bs::Bounds GetBoundsOfObjectWithItsChildren(const bs::SceneObject* obj);
void AddChildrenToBounds(bs::Bounds& bounds, const bs::SceneObject* obj);

template <class T>
std::vector<T*> FindComponentsOfBaseTypeInObject(const bs::SceneObject* sceneObject) {
    return sceneObject ? sceneObject->GetComponents<T>() : std::vector<T*>{};
}
template <class T>
T* FindFirstComponentOfBaseTypeInObject(const bs::SceneObject* sceneObject) {
    return sceneObject ? sceneObject->GetComponent<T>() : nullptr;
}
template <class T>
T* GetInterfaceComponent(const bs::SceneObject* sceneObject) {
    return sceneObject ? sceneObject->GetComponent<T>() : nullptr;
}
template <class T>
T* GetInterfaceComponent(const bs::Component* behavior) {
    return behavior ? GetInterfaceComponent<T>(behavior->GetSceneObject()) : nullptr;
}
// For every component of every active object, the T on the same object (so an object with
// several components contributes its T once per component).
template <class T>
std::vector<T*> FindObjectsOfInterface() {
    std::vector<T*> out;
    for (bs::SceneObject* o : bs::AllSceneObjects()) {
        if (!o->ActiveInHierarchy()) continue;
        for (const auto& c : o->Components()) {
            if (!c->IsLive()) continue;
            if (T* t = o->GetComponent<T>()) out.push_back(t);
        }
    }
    return out;
}

}  // namespace EngineUtils
