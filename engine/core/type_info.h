// Field tables: one per component class (and per plain record type). Loading content files,
// validating a set-up, copying templates and writing objects as XML all walk the same table.
// Classes describe themselves with BS_COMPONENT in the class and BS_REGISTER_COMPONENT in the
// .cpp; the description lists fields, markers, required sibling components and messages.
#pragma once

#include <cstdint>
#include <new>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/content_value.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/quaternion.h"

namespace bs {

class Component;
class SceneObject;
struct TypeInfo;
struct RecordType;

enum class FieldKind { Int, Float, Double, Bool, String, Reference, Array, Struct };
enum class RefTarget { None, Component, SceneObject, Asset };
enum class Access { Public, Protected, Private };

// Markers that relax validation of a field.
enum FieldMarker : uint8_t {
    CanBeEmpty = 1,
    CanBeNull = 2,
    CanBeZero = 4,
    CanBeNegative = 8,
    CanHaveNullElements = 16,
};

// Resolves references while a content file loads. Returns nullptr and fills `error` when the
// value names nothing; the pointer is a Component*, SceneObject* or Asset* by target.
struct RefResolver {
    virtual ~RefResolver() = default;
    virtual void* Resolve(RefTarget target, const TypeInfo* componentType, const std::string& assetKind,
                          const ContentValue& value, std::string& error) = 0;
};
// Names a referenced object for writing (the inverse of RefResolver).
struct RefNamer {
    virtual ~RefNamer() = default;
    virtual void Name(RefTarget target, const void* object, ContentWriter out) = 0;
};
// Maps an object of a copied tree to its copy; anything else maps to itself.
struct ObjectRemap {
    virtual ~ObjectRemap() = default;
    virtual EngineObject* operator()(EngineObject* object) const = 0;
};

// Type-erased operations on one field of an owner (a component or a record).
class FieldAccessor {
public:
    virtual ~FieldAccessor() = default;
    virtual double GetNumber(const void* owner) const = 0;             // Int, Float, Double
    virtual bool IsStringEmpty(const void* owner) const = 0;           // String
    virtual bool IsReferenceEmpty(const void* owner) const = 0;        // Reference: never set
    virtual size_t ArraySize(const void* owner) const = 0;             // Array
    virtual size_t CountEmptyElements(const void* owner) const = 0;    // Array of references
    // Live components referred to (a single reference or every element of an array).
    virtual std::vector<Component*> LiveComponents(const void* owner) const = 0;
    virtual void SetComponent(void* owner, Component* c) const = 0;                        // linking
    virtual void SetComponentArray(void* owner, const std::vector<Component*>& cs) const = 0;  // linking
    virtual void Copy(void* dst, const void* src) const = 0;
    virtual void Remap(void* owner, const ObjectRemap& remap) const = 0;
    // Sets the field from a content value; returns an error text ("" when fine).
    virtual std::string Load(void* owner, const ContentValue& value, RefResolver& resolver) const = 0;
    // Writes the field's value into `out`.
    virtual void Save(const void* owner, RefNamer& namer, ContentWriter out) const = 0;
    // A copy of this accessor made in `storage` (FieldAccessorSlot's buffer).
    virtual FieldAccessor* CopyInto(void* storage) const = 0;
};

// Holds a field's accessor in place: an accessor is a vtable and a member or variable pointer,
// so a field table needs no allocation per field and copies like a plain value.
class FieldAccessorSlot {
public:
    static constexpr size_t kCapacity = 2 * sizeof(void*);

    FieldAccessorSlot() = default;
    FieldAccessorSlot(const FieldAccessorSlot& other) : accessor_(other.accessor_ ? other.accessor_->CopyInto(storage_) : nullptr) {}
    FieldAccessorSlot& operator=(const FieldAccessorSlot& other) {
        if (this != &other) {
            Reset();
            if (other.accessor_) accessor_ = other.accessor_->CopyInto(storage_);
        }
        return *this;
    }
    ~FieldAccessorSlot() { Reset(); }

    template <class Impl, class... Args>
    void Emplace(Args&&... args) {
        static_assert(sizeof(Impl) <= kCapacity && alignof(Impl) <= alignof(void*), "a field accessor outgrew its slot");
        Reset();
        accessor_ = new (storage_) Impl(static_cast<Args&&>(args)...);
    }
    const FieldAccessor* operator->() const { return accessor_; }
    explicit operator bool() const { return accessor_ != nullptr; }

private:
    void Reset() {
        if (accessor_) accessor_->~FieldAccessor();
        accessor_ = nullptr;
    }
    alignas(void*) unsigned char storage_[kCapacity];
    FieldAccessor* accessor_ = nullptr;
};

struct FieldInfo {
    std::string name;
    std::string declaringType;  // class name
    const TypeInfo* declaringComponent = nullptr;  // null for record fields
    Access access = Access::Public;
    bool isStatic = false;
    FieldKind kind = FieldKind::Int;
    FieldKind elementKind = FieldKind::Int;  // for arrays
    RefTarget refTarget = RefTarget::None;   // for references and arrays of references
    const TypeInfo* (*refComponentType)() = nullptr;  // for component references
    std::string assetKind;                   // for asset references
    const RecordType* (*record)() = nullptr;  // for structured records (and arrays of them)
    uint8_t markers = 0;
    bool hiddenInInspector = false;
    bool nonSerialized = false;
    FieldAccessorSlot accessor;

    bool IsPublic() const { return access == Access::Public; }
    bool Has(FieldMarker m) const { return (markers & m) != 0; }
    const TypeInfo* RefComponentType() const { return refComponentType ? refComponentType() : nullptr; }
    bool IsComponentReference() const { return kind == FieldKind::Reference && refTarget == RefTarget::Component; }
    bool IsComponentArray() const {
        return kind == FieldKind::Array && elementKind == FieldKind::Reference && refTarget == RefTarget::Component;
    }
};

// A plain value record with fields (a conversation line, a story chapter, a menu entry).
struct RecordType {
    std::string name;
    std::vector<FieldInfo> fields;
};

struct TypeInfo {
    std::string name;
    const TypeInfo* base = nullptr;
    Component* (*create)() = nullptr;  // a new component for the caller to own; null for abstract classes
    std::vector<FieldInfo> fields;                        // declared by this class, in order
    std::vector<std::vector<const TypeInfo* (*)()>> requiredComponents;  // declarations, 1 to 3 each
    std::vector<std::string> requiredEngineComponents;  // "a camera", "an audio source": names only
    bool canBeAddedInRuntime = false;
    // Whether the class (or a base below Component) overrides these callbacks; the loop skips
    // the rest.
    bool overridesUpdate = true, overridesLateUpdate = true, overridesGUI = true;
    // Operations reachable by BroadcastMessage, by name.
    struct Message {
        std::string name;
        void (Component::*method)();
    };
    std::vector<Message> messages;

    bool IsA(const TypeInfo& other) const;
    bool IsAbstract() const { return !create; }
    // Declared here or by a base class.
    bool CanBeAddedInRuntimeInherited() const;
    // Own fields of every class from this one up to the root, own class first.
    const FieldInfo* FindField(const std::string& fieldName) const;
    // This class's own operation of that name, or null.
    const Message* FindMessage(const std::string& messageName) const;
};

namespace TypeRegistry {
void Register(const TypeInfo& type);
const TypeInfo* Find(const std::string& name);
std::vector<const TypeInfo*> All();
}  // namespace TypeRegistry

// ---- Field traits: how a C++ member type maps to a field kind ---------------------------

template <class T> struct RefTraits;

template <class T, class = void>
struct FieldTraits {
    static constexpr bool supported = false;
};

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {
    using Element = T;
};

// Records declare `static const RecordType& StaticRecord();` (see BS_RECORD).
template <class T, class = void>
struct IsRecord : std::false_type {};
template <class T>
struct IsRecord<T, std::void_t<decltype(T::StaticRecord())>> : std::true_type {};

namespace detail {
template <class T>
FieldInfo DescribeField();  // defined in field_impl.h
}

}  // namespace bs

#include "engine/core/field_impl.h"
