#include "services/parental_gate.h"

BS_REGISTER_COMPONENT(ParentalGate);
void ParentalGate::DescribeFields(bs::TypeBuilder<ParentalGate>&) {}

bs::Ref<ParentalGate> ParentalGate::instance;

// A Ref reads as empty from the moment its component is destroyed, so a gate that went with its
// scene object never blocks the screens, whether or not OnDisable has run yet.
bool ParentalGate::IsShown() { return instance.get() != nullptr; }

void ParentalGate::OnAwake() {
    CheckedBehaviour::OnAwake();
    instance = this;
}

void ParentalGate::OnDisable() {
    if (instance.get() == this) instance.Reset();
}
