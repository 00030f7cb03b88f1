// Inactive copies of templates kept for reuse, one pool per template, so that short-lived
// objects (effects, markers) are not made and destroyed again and again. Holds weak handles
// only: objects that a scene change destroyed are never handed out or touched again.
#pragma once

#include <cstddef>

#include "engine/core/component.h"
#include "engine/core/routine.h"

class SceneObjectsPool {
public:
    // An active instance of `templ` at the world position and rotation, with the template's
    // local scale: a reused one when the pool has one, else a new copy.
    static bs::SceneObject* GetObjectInstance(const bs::SceneObject* templ, bs::Vec3 position, bs::Vec3 rotation);
    // Gives `obj` back to its pool (inactive, at the scene root); objects the pool never made
    // are destroyed.
    static void FreeInstance(bs::SceneObject* obj);
    // Run on one of the caller's components: waits `delaySec` seconds of game time, then gives
    // the object back (nothing, when it is gone by then).
    static bs::Routine FreeInstanceAfterDelay(bs::Ref<bs::SceneObject> obj, float delaySec);
    // Adds `count` new inactive instances of `templ` to its pool, under `parent` when given.
    static void PreallocateObjectInstances(const bs::SceneObject* templ, int count, bs::SceneObject* parent = nullptr);
    // Destroys every instance of every pool, taken or available, and forgets all pools.
    static void Drain();

    // Instances of `templ` waiting on its pool (live ones only).
    static size_t AvailableCount(const bs::SceneObject* templ);
};
