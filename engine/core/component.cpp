/*
 * Gives components their base type record and their owner's name, and passes changes of the
 * enabled flag on to Lifecycle.
 */
#include "engine/core/component.h"

#include "engine/core/lifecycle.h"

namespace bs {

const TypeInfo& Component::StaticType() {
    static const TypeInfo info = [] {
        TypeInfo t;
        t.name = "Component";
        return t;
    }();
    return info;
}

Component::~Component() = default;

const std::string& Component::ObjectName() const {
    static const std::string none;
    return owner_ ? owner_->name : none;
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Without an owner, or on a template, only the flag changes and Lifecycle hears nothing.
    if (!owner_ || owner_->IsTemplate()) return;
    if (enabled) Lifecycle::EnableComponentIfNeeded(this);
    else Lifecycle::DisableComponent(this);
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && owner_ && owner_->ActiveInHierarchy() && IsLive();
}

}  // namespace bs
