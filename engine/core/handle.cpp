#include "engine/core/handle.h"

#include <cassert>
#include <vector>

namespace bs {

namespace Handles {
struct Store {
    std::vector<Slot> slots = std::vector<Slot>(1);  // slot 0 is the empty handle
    std::vector<uint32_t> free;
};
Table table;
}  // namespace Handles

namespace {
using Handles::Slot;
// The process', not the run's: a handle kept past its run must still read as dead, by its
// slot's generation. Never destroyed: objects held by other statics (the template store) are
// destroyed at exit, after this file's statics would be, and their destructors still release
// their slots.
Handles::Store& TheStore() {
    if (!Handles::table.store) Handles::table.store = new Handles::Store;
    return *Handles::table.store;
}
std::vector<Slot>& Slots() { return TheStore().slots; }
std::vector<uint32_t>& FreeSlots() { return TheStore().free; }
}  // namespace

namespace Handles {
uint32_t Register(EngineObject* object) {
    auto& slots = Slots();
    uint32_t index;
    if (!FreeSlots().empty()) {
        index = FreeSlots().back();
        FreeSlots().pop_back();
    } else {
        index = static_cast<uint32_t>(slots.size());
        slots.emplace_back();
        table.slots = slots.data();
        table.size = static_cast<uint32_t>(slots.size());
    }
    slots[index].object = object;
    slots[index].live = true;
    return index;
}

void Kill(uint32_t slot) {
    auto& s = Slots()[slot];
    if (!s.live) return;
    s.live = false;
    ++s.generation;
}

void Release(uint32_t slot) {
    auto& s = Slots()[slot];
    if (s.live) ++s.generation;
    s.live = false;
    s.object = nullptr;
    FreeSlots().push_back(slot);
}

uint32_t Generation(uint32_t slot) { return Slots()[slot].generation; }
}  // namespace Handles

EngineObject::EngineObject() : slot_(Handles::Register(this)), generation_(Handles::Generation(slot_)) {}

EngineObject::~EngineObject() { Handles::Release(slot_); }

}  // namespace bs
