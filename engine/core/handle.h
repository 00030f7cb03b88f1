// Weak, generational handles. Every scene object and component registers a slot; destroying it
// bumps the slot's generation at once, so every handle to it reads as gone from the moment of
// the destroy call, while the memory itself is freed at the end of the frame.
#pragma once

#include <cstdint>
#include <type_traits>

namespace bs {

class EngineObject;

namespace Handles {
uint32_t Register(EngineObject* object);    // returns a slot, never 0
void Kill(uint32_t slot);                   // the object is gone for every handle
void Release(uint32_t slot);                // the memory is gone; the slot can be reused
uint32_t Generation(uint32_t slot);

struct Slot {
    EngineObject* object = nullptr;
    uint32_t generation = 1;
    bool live = false;
};
// The table itself, so that the lookup below is inlined: it runs for every handle read. `slots`
// and `size` mirror the storage (with its free list) that handle.cpp keeps behind `store`.
struct Store;
struct Table {
    Slot* slots = nullptr;
    uint32_t size = 0;
    Store* store = nullptr;
};
extern Table table;

inline EngineObject* Get(uint32_t slot, uint32_t generation) {
    if (slot == 0 || slot >= table.size) return nullptr;
    const Slot& s = table.slots[slot];
    return (s.live && s.generation == generation) ? s.object : nullptr;
}
}  // namespace Handles

// Base of everything a handle can point at.
class EngineObject {
public:
    EngineObject();
    virtual ~EngineObject();
    EngineObject(const EngineObject&) = delete;
    EngineObject& operator=(const EngineObject&) = delete;

    uint32_t HandleSlot() const { return slot_; }
    uint32_t HandleGeneration() const { return generation_; }
    // False from the moment the object (or its scene object) is destroyed.
    bool IsLive() const { return Handles::Get(slot_, generation_) == this; }

private:
    uint32_t slot_;
    uint32_t generation_;
};

// A weak reference to an engine object of type T. Empty (never set) and gone (destroyed) are
// different states: validation reports only empty references.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) {
        if (object) {
            slot_ = object->HandleSlot();
            generation_ = object->HandleGeneration();
        }
    }
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.RawUnchecked())) {
        slot_ = other.Slot();
        generation_ = other.GenerationValue();
    }

    // The object, or nullptr when empty or destroyed.
    T* get() const {
        if (slot_ == 0) return nullptr;
        return static_cast<T*>(Handles::Get(slot_, generation_));
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    // Never assigned (or assigned nullptr).
    bool IsEmpty() const { return slot_ == 0; }
    void Reset() { slot_ = generation_ = 0; }

    bool operator==(const Ref& o) const { return slot_ == o.slot_ && generation_ == o.generation_; }
    bool operator==(const T* p) const { return get() == p; }

    uint32_t Slot() const { return slot_; }
    uint32_t GenerationValue() const { return generation_; }
    // The pointer even if it is gone (for remapping only; never dereference).
    T* RawUnchecked() const { return get(); }

private:
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
};

}  // namespace bs
