// Engine internals: when components get their callbacks, and the end-of-frame destruction.
#pragma once

#include <vector>

namespace bs {

class SceneObject;
class Component;
class Scene;

namespace Lifecycle {
// Awake and OnEnable for every component of the active objects of the tree that has not had
// them yet (object by object, components in order).
void Awaken(SceneObject* root);
// After an activity change: OnEnable or OnDisable where the effective state changed.
void RefreshEnabled(SceneObject* root);
// OnDisable for the enabled components of a component about to go.
void DisableComponent(Component* c);
void EnableComponentIfNeeded(Component* c);

// Whether some component may be waiting for its Start (set whenever one is awakened or
// enabled; the loop clears it after a start pass).
bool& StartPending();

// Destroy requests, carried out at the end of the frame.
void RequestDestroy(SceneObject* object);
void RequestDestroy(Component* component);
void FlushDestroyed();
// Destroys every object of `scene` now (OnDisable, OnDestroy, then freed).
void DestroyAll(Scene& scene);
}  // namespace Lifecycle

}  // namespace bs
