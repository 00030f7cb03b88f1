/*
 * Sets components up from their type descriptions instead of per-class code. Awake leads to
 * InitCheckedBehaviour, which fills fields from the required siblings, then validates the public
 * fields, then passes the same call on to the components around it. The calls can come back to
 * where they began, and isInitialized is what ends the circle. Linking has to come before
 * validation, and both before OnAwake, which may then use the linked fields.
 */
#include "framework/checked_behaviour.h"

#include <cmath>
#include <cstdio>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"

using namespace bs;

BS_REGISTER_COMPONENT(CheckedBehaviour);
void CheckedBehaviour::DescribeFields(TypeBuilder<CheckedBehaviour>& t) {
    t.Field("isInitialized", &CheckedBehaviour::isInitialized).Private().NonSerialized();
    // InitializeOtherScriptsOnThisObject broadcasts this message by name, so the two strings must
    // stay the same.
    t.Message("InitCheckedBehaviour", &CheckedBehaviour::InitCheckedBehaviour);
}

namespace {
// The fields a class sees: its own (any access) and the non-private ones of its bases.
template <class Fn>
void ForEachVisibleField(const TypeInfo* level, Fn&& fn) {
    // A private field of a base is not seen from the derived level. Linking still reaches it,
    // because it visits each checked base as a level of its own; InitializeLinkedObjects starts
    // only from the actual class and so does not follow it.
    for (const auto& f : level->fields)
        if (!f.isStatic) fn(f);
    for (const TypeInfo* base = level->base; base; base = base->base)
        for (const auto& f : base->fields)
            if (!f.isStatic && f.access != Access::Private) fn(f);
}

// Up to 15 significant digits without trailing zeros: -3 gives "-3", while a float field of -0.1,
// widened to double, gives "-0.100000001490116".
std::string FormatValue(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return buf;
}
}  // namespace

void CheckedBehaviour::Awake() {
    // Only this call is skipped. A neighbour's broadcast or a field that refers to the component
    // can still initialise it, and OnAwake runs either way, so OnAwake of such a class can't count
    // on linked fields.
    if (GetType().CanBeAddedInRuntimeInherited()) {
        Log::Info("Component " + GetType().name +
                  " can be added in runtime, so its creation skips InitCheckedBehaviour");
    } else {
        InitCheckedBehaviour();
    }
    OnAwake();
}

void CheckedBehaviour::InitCheckedBehaviour() {
    // Ahead of the guard, so every call looks the siblings up again and a required component that
    // is still missing is logged again.
    LinkRequiredComponents();
    if (isInitialized) return;
    // Set before the rest, so that the mutual calls below end.
    isInitialized = true;
    // After linking, so a public field that was just filled from a sibling is not reported as
    // null.
    CheckSetup();
    InitializeOtherScriptsOnThisObject();
    InitializeLinkedObjects();
}

std::string CheckedBehaviour::PrintScriptLocation() const { return GetType().name + " on object " + ObjectName(); }

Component* CheckedBehaviour::GetRequiredComponent(const TypeInfo& type) {
    Component* c = GetSceneObject() ? GetSceneObject()->GetComponent(type) : nullptr;
    if (!c) Log::Error("Component " + type.name + " is required by " + PrintScriptLocation() + " but the component is missing");
    return c;
}

std::vector<Component*> CheckedBehaviour::GetRequiredComponents(const TypeInfo& type) {
    std::vector<Component*> out;
    // Subclasses of the type count too, and components that are no longer live are left out.
    // Without a scene object the list stays empty and the error below is logged.
    if (SceneObject* o = GetSceneObject())
        for (const auto& c : o->Components())
            if (c->IsLive() && c->GetType().IsA(type)) out.push_back(c);
    if (out.empty())
        Log::Error("Component " + type.name + " is required by " + PrintScriptLocation() + " but the component is missing");
    return out;
}

// ---- Linking ----------------------------------------------------------------------------

void CheckedBehaviour::LinkRequiredComponents() { LinkRequiredComponentsOnHierarchyLevel(&GetType()); }

// The match is exact: a field declared as a base class of the required type is not linked. The
// search runs from the level upwards, so a requirement declared on a base also serves fields of
// the derived class, but not the other way round.
bool CheckedBehaviour::IsComponentAmongRequired(const TypeInfo* type, const TypeInfo* level) {
    if (!type) return false;
    for (const TypeInfo* t = level; t; t = t->base)
        for (const auto& declaration : t->requiredComponents)
            for (auto get : declaration)
                if (get() == type) return true;
    return false;
}

// A required field is overwritten with what the object holds now, even with nullptr when nothing
// is found. The check against the requirements also rejects a null type, which makes the
// dereferences below valid.
void CheckedBehaviour::LinkRequiredComponentsOnHierarchyLevel(const TypeInfo* level) {
    ForEachVisibleField(level, [&](const FieldInfo& f) {
        const TypeInfo* type = f.RefComponentType();
        if (f.IsComponentArray() && IsComponentAmongRequired(type, level)) {
            f.accessor->SetComponentArray(this, GetRequiredComponents(*type));
        } else if (f.IsComponentReference() && IsComponentAmongRequired(type, level)) {
            f.accessor->SetComponent(this, GetRequiredComponent(*type));
        }
    });
    LinkComponentsInBaseClassOf(level);
}

// Together with the method above this climbs one class at a time and stops short of
// CheckedBehaviour. For C derived from B derived from CheckedBehaviour, the levels are C, then B.
void CheckedBehaviour::LinkComponentsInBaseClassOf(const TypeInfo* level) {
    const TypeInfo* base = level->base;
    if (base && base != &CheckedBehaviour::StaticType() && base->IsA(CheckedBehaviour::StaticType()))
        LinkRequiredComponentsOnHierarchyLevel(base);
}

// ---- Validation -------------------------------------------------------------------------

bool CheckedBehaviour::ShouldCheckField(const FieldInfo& f) const {
    const TypeInfo* declaring = f.declaringComponent;
    // The declaring class must lie strictly below CheckedBehaviour, so fields that come from the
    // engine's own component classes are not judged.
    return f.IsPublic() && declaring && declaring != &CheckedBehaviour::StaticType() &&
           declaring->IsA(CheckedBehaviour::StaticType()) && !f.hiddenInInspector && !f.nonSerialized;
}

void CheckedBehaviour::CheckSetup() {
    auto check = [&](const FieldInfo& f) {
        if (!ShouldCheckField(f)) return;
        switch (f.kind) {
            case FieldKind::Int:
            case FieldKind::Float:
            case FieldKind::Double: CheckNumericValue(f); break;
            case FieldKind::String: CheckString(f); break;
            case FieldKind::Array: CheckArray(f); break;
            case FieldKind::Reference:
            case FieldKind::Struct: CheckReference(f); break;
            case FieldKind::Bool: break;
        }
    };
    // Public instance fields of the class and all its bases, most derived first...
    for (const TypeInfo* t = &GetType(); t; t = t->base)
        for (const auto& f : t->fields)
            if (!f.isStatic) check(f);
    // ...and the public class-wide fields of the class itself.
    for (const auto& f : GetType().fields)
        if (f.isStatic) check(f);
}

void CheckedBehaviour::CheckNumericValue(const FieldInfo& f) {
    const double v = f.accessor->GetNumber(this);
    if (std::isnan(v)) return;
    // The two markers are independent: CanBeZero alone lets 0 pass but still reports -2, and
    // CanBeNegative alone still reports 0.
    if (v == 0 && !f.Has(CanBeZero))
        Log::Error(f.name + " is " + FormatValue(v) + " in " + PrintScriptLocation() +
                   ". It can't be 0. You should set it to something != 0 in the Inspector");
    if (v < 0 && !f.Has(CanBeNegative))
        Log::Error(f.name + " is " + FormatValue(v) + " in " + PrintScriptLocation() +
                   ". It can't be < 0. You should set it to something >= 0 in the Inspector");
}

void CheckedBehaviour::CheckString(const FieldInfo& f) {
    if (f.accessor->IsStringEmpty(this) && !f.Has(CanBeEmpty))
        Log::Error(f.name + " is empty in " + PrintScriptLocation() + ". You should set some text for it in the Inspector");
}

void CheckedBehaviour::CheckReference(const FieldInfo& f) {
    // A structured value always holds a value.
    if (f.kind == FieldKind::Struct) return;
    if (f.accessor->IsReferenceEmpty(this) && !f.Has(CanBeNull))
        Log::Error(f.name + " is null in " + PrintScriptLocation() + ". You should set it in the Inspector");
}

void CheckedBehaviour::CheckArray(const FieldInfo& f) {
    // An empty array can trip only this test and an array of three with one null only the next, so
    // CanBeEmpty does not excuse gaps.
    if (f.accessor->ArraySize(this) == 0 && !f.Has(CanBeEmpty))
        Log::Error(f.name + " array empty in " + PrintScriptLocation() + ". Make sure you have filled the array in Inspector");
    if (f.accessor->CountEmptyElements(this) > 0 && !f.Has(CanHaveNullElements))
        Log::Error("A null element found in array " + f.name + " in " + PrintScriptLocation() +
                   ". Make sure you set up the links to all array elemens in Inspector");
}

// ---- Linked initialisation --------------------------------------------------------------

void CheckedBehaviour::InitializeOtherScriptsOnThisObject() {
    // The broadcast comes back to this component as well; that inner call links again and then
    // returns at the guard.
    if (SceneObject* o = GetSceneObject()) o->BroadcastMessage("InitCheckedBehaviour");
}

void CheckedBehaviour::InitializeLinkedObjects() {
    const TypeInfo& checked = CheckedBehaviour::StaticType();
    // The field's declared type decides, not the object in it: a reference declared as plain
    // CheckedBehaviour or as an engine component is not followed. Cycles end: if A and B refer to
    // each other, A sets its flag and calls B, B calls A, and A returns after relinking.
    ForEachVisibleField(&GetType(), [&](const FieldInfo& f) {
        const TypeInfo* type = f.RefComponentType();
        if (!type || type == &checked || !type->IsA(checked)) return;
        if (!f.IsComponentReference() && !f.IsComponentArray()) return;
        for (Component* c : f.accessor->LiveComponents(this))
            if (auto* cb = dynamic_cast<CheckedBehaviour*>(c)) cb->InitCheckedBehaviour();
    });
}
