// Components: behaviour attached to a scene object. The engine calls, in this order: Awake
// when the object becomes live, OnEnable, Start before the first Update, then every frame
// Update, (routines), LateUpdate and one OnGUI per GUI event plus one repaint; OnDisable and
// OnDestroy when it goes; OnViewportChanged when the screen changes size. Classes describe
// their fields with BS_COMPONENT / BS_REGISTER_COMPONENT.
#pragma once

#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/core/type_info.h"

namespace bs {

class SceneObject;

class Component : public EngineObject {
public:
    using Super = void;
    static const TypeInfo& StaticType();
    virtual const TypeInfo& GetType() const = 0;
    ~Component() override;

    SceneObject* GetSceneObject() const { return owner_; }
    const std::string& ObjectName() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;

    // Timed routines owned by this component.
    RoutineId StartRoutine(Routine routine) { return Routines::Start(this, std::move(routine)); }
    void StopRoutine(RoutineId id) { Routines::Stop(id); }
    void StopAllRoutines() { Routines::StopAll(this); }

    // Callbacks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnGUI() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // The screen has another size than in the frame before (a window resized or maximized, full
    // screen on or off). Called once, at the start of the first frame at the new size and before
    // its updates, on every live component whose Awake ran, enabled and active or not, so that a
    // screen shown again later is laid out for the screen it returns to. A component lays itself
    // out again here with the same code it laid out with at the start; one whose Start has not
    // run yet will lay out there anyway.
    virtual void OnViewportChanged() {}

    // The GUI depth this component set during its last GUI pass (lower is in front).
    int guiDepth = 0;

    // Engine internals.
    void Attach(SceneObject* owner) {
        owner_ = owner;
        type_ = &GetType();
    }
    // GetType without the virtual call, for the loop's per-frame checks.
    const TypeInfo& CachedType() const { return *type_; }
    bool awakeCalled = false;
    bool startCalled = false;
    bool enableCalled = false;  // OnEnable ran without a matching OnDisable
    bool destroyPending = false;
    bool destroyCalled = false;  // a tree destroyed inside another pending tree is finished once

protected:
    Component() = default;

private:
    SceneObject* owner_ = nullptr;
    const TypeInfo* type_ = nullptr;
    bool enabled_ = true;
};

// ---- Describing a class -----------------------------------------------------------------

template <class C>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    // A field of the class; returns the entry so that markers and access can be added.
    template <class T>
    TypeBuilder& Field(const std::string& name, T C::*member) {
        auto getter = [member](void* owner) -> T& {
            return static_cast<C*>(static_cast<Component*>(owner))->*member;
        };
        Add(detail::MakeField<T>(name, getter, false));
        return *this;
    }
    template <class T>
    TypeBuilder& StaticField(const std::string& name, T* variable) {
        auto getter = [variable](void*) -> T& { return *variable; };
        Add(detail::MakeField<T>(name, getter, true));
        return *this;
    }
    // A class-wide field that lives in the run's context: `get` finds the current run's.
    template <class T>
    TypeBuilder& StaticField(const std::string& name, T& (*get)()) {
        auto getter = [get](void*) -> T& { return get(); };
        Add(detail::MakeField<T>(name, getter, true));
        return *this;
    }
    // Modifiers of the field added last.
    TypeBuilder& Markers(uint8_t markers) { Last().markers |= markers; return *this; }
    TypeBuilder& Private() { Last().access = Access::Private; return *this; }
    TypeBuilder& Protected() { Last().access = Access::Protected; return *this; }
    TypeBuilder& Hidden() { Last().hiddenInInspector = true; return *this; }
    TypeBuilder& NonSerialized() { Last().nonSerialized = true; return *this; }

    // Components that must stand on the same scene object (one to three per declaration).
    template <class... Required>
    TypeBuilder& Requires() {
        static_assert(sizeof...(Required) >= 1 && sizeof...(Required) <= 3);
        info_.requiredComponents.push_back({&detail::ComponentTypeOf<Required>...});
        return *this;
    }
    TypeBuilder& CanBeAddedInRuntime() { info_.canBeAddedInRuntime = true; return *this; }
    // An operation reachable by BroadcastMessage.
    TypeBuilder& Message(const std::string& name, void (C::*method)()) {
        // Called on a C only, so the member pointer may stand as one of Component.
        const auto call = static_cast<void (Component::*)()>(method);
        for (auto& m : info_.messages)
            if (m.name == name) {
                m.method = call;
                return *this;
            }
        info_.messages.push_back({name, call});
        return *this;
    }

private:
    void Add(FieldInfo f) {
        f.declaringType = info_.name;
        f.declaringComponent = &info_;
        info_.fields.push_back(std::move(f));
    }
    FieldInfo& Last() { return info_.fields.back(); }
    TypeInfo& info_;
};

template <class R>
class RecordBuilder {
public:
    explicit RecordBuilder(RecordType& record) : record_(record) {}
    template <class T>
    RecordBuilder& Field(const std::string& name, T R::*member) {
        auto getter = [member](void* owner) -> T& { return static_cast<R*>(owner)->*member; };
        FieldInfo f = detail::MakeField<T>(name, getter, false);
        f.declaringType = record_.name;
        record_.fields.push_back(std::move(f));
        return *this;
    }
    RecordBuilder& Markers(uint8_t markers) { record_.fields.back().markers |= markers; return *this; }

private:
    RecordType& record_;
};

namespace detail {
template <class C>
TypeInfo MakeTypeInfo(const char* name) {
    TypeInfo info;
    info.name = name;
    if constexpr (!std::is_same_v<typename C::Super, void>) info.base = &C::Super::StaticType();
    if constexpr (!std::is_abstract_v<C>) info.create = []() -> Component* { return new C(); };
    TypeBuilder<C> builder(info);
    C::DescribeFields(builder);
    return info;
}
struct TypeRegistrar {
    explicit TypeRegistrar(const TypeInfo& (*get)()) { TypeRegistry::Register(get()); }
};
}  // namespace detail

}  // namespace bs

// In the class body: declares the class's field table. `Base` is the direct base component.
// Leaves the class body in private access.
#define BS_COMPONENT(Class, Base)                                              \
public:                                                                        \
    using Super = Base;                                                        \
    static const ::bs::TypeInfo& StaticType();                                 \
    const ::bs::TypeInfo& GetType() const override { return StaticType(); }    \
    static void DescribeFields(::bs::TypeBuilder<Class>& t);                   \
                                                                               \
private:

// In the .cpp, followed by the definition of Class::DescribeFields, which lists the fields:
//     BS_REGISTER_COMPONENT(Timer)
//     void Timer::DescribeFields(bs::TypeBuilder<Timer>& t) { t.Field("seconds", &Timer::seconds); }
#define BS_REGISTER_COMPONENT(Class)                                                        \
    const ::bs::TypeInfo& Class::StaticType() {                                             \
        static const ::bs::TypeInfo info = [] {                                             \
            ::bs::TypeInfo i = ::bs::detail::MakeTypeInfo<Class>(#Class);                   \
            using Base = void (::bs::Component::*)();                                       \
            i.overridesUpdate = !std::is_same_v<decltype(&Class::Update), Base>;            \
            i.overridesLateUpdate = !std::is_same_v<decltype(&Class::LateUpdate), Base>;    \
            i.overridesGUI = !std::is_same_v<decltype(&Class::OnGUI), Base>;                \
            return i;                                                                       \
        }();                                                                                \
        return info;                                                                        \
    }                                                                                       \
    static const ::bs::detail::TypeRegistrar bsTypeRegistrar_##Class(&Class::StaticType)

// A plain record with a field table (an element of an array field, say).
#define BS_RECORD(Record)                                                      \
public:                                                                        \
    static const ::bs::RecordType& StaticRecord();                             \
    static void DescribeFields(::bs::RecordBuilder<Record>& r);

#define BS_REGISTER_RECORD(Record)                                       \
    const ::bs::RecordType& Record::StaticRecord() {                     \
        static const ::bs::RecordType record = [] {                      \
            ::bs::RecordType r;                                          \
            r.name = #Record;                                            \
            ::bs::RecordBuilder<Record> b(r);                            \
            Record::DescribeFields(b);                                   \
            return r;                                                    \
        }();                                                             \
        return record;                                                   \
    }

#include "engine/core/scene_object.h"

namespace bs {
template <class T>
T* Component::GetComponent() const {
    return owner_ ? owner_->GetComponent<T>() : nullptr;
}
}  // namespace bs
