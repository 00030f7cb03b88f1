#include "engine/core/handle.h"

#include <cassert>
#include <vector>

namespace bs {

namespace Handles {
Slot* table = nullptr;
uint32_t tableSize = 0;
}  // namespace Handles

namespace {
using Handles::Slot;
// Never destroyed: objects held by other statics (the template store) are destroyed at exit,
// after this file's statics would be, and their destructors still release their slots.
std::vector<Slot>& Slots() {
    static auto* slots = new std::vector<Slot>(1);  // slot 0 is the empty handle
    return *slots;
}
std::vector<uint32_t>& FreeSlots() {
    static auto* free = new std::vector<uint32_t>;
    return *free;
}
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
        table = slots.data();
        tableSize = static_cast<uint32_t>(slots.size());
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
