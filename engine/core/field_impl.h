// Template machinery behind field tables: how each C++ field type is read, written, loaded
// from a content file, copied and remapped. Included by type_info.h; not for direct use. Values
// of content files come through ContentValue and ContentWriter, so this needs no JSON library.
#pragma once

#include <cmath>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/content_value.h"
#include "engine/core/number_range.h"

namespace bs {

class Component;
class SceneObject;
struct TypeInfo;
struct RecordType;

namespace detail {

template <class T> struct IsRef : std::false_type {};
// Target is declared only in this specialization, so code may name it only after IsRef<T>::value
// has been checked with if constexpr.
template <class T> struct IsRef<Ref<T>> : std::true_type { using Target = T; };

// A pointer to a const asset counts too: the qualifier is stripped from the pointee before the
// base class test.
template <class T>
constexpr bool IsAssetPtr = std::is_pointer_v<T> && std::is_base_of_v<Asset, std::remove_cv_t<std::remove_pointer_t<T>>>;

// Looks a component's type up lazily, so that field tables may refer to each other.
template <class C>
const TypeInfo* ComponentTypeOf() {
    return &C::StaticType();
}
template <class R>
const RecordType* RecordTypeOf() {
    return &R::StaticRecord();
}
// These four stand in for plain casts: Component and SceneObject are only declared in this header,
// and converting between them and EngineObject needs their full definitions.
EngineObject* AsEngineObject(Component* c);
EngineObject* AsEngineObject(SceneObject* o);
Component* AsComponent(EngineObject* o);
SceneObject* AsSceneObject(EngineObject* o);

std::string LoadRecord(void* owner, const RecordType& record, const ContentValue& value, RefResolver& resolver);
void SaveRecord(const void* owner, const RecordType& record, RefNamer& namer, ContentWriter out);
void CopyRecord(void* dst, const void* src, const RecordType& record);
void RemapRecord(void* owner, const RecordType& record, const ObjectRemap& remap);

// Load and Save end in these overloads for a type that no earlier branch takes, so a new plain
// struct used as a field needs both a LoadStruct and a SaveStruct, or its table does not compile.
std::string LoadStruct(Vec2& v, const ContentValue& j);
std::string LoadStruct(Vec3& v, const ContentValue& j);
std::string LoadStruct(Color& v, const ContentValue& j);
std::string LoadStruct(Rect& v, const ContentValue& j);
std::string LoadStruct(Quat& v, const ContentValue& j);
void SaveStruct(const Vec2& v, ContentWriter out);
void SaveStruct(const Vec3& v, ContentWriter out);
void SaveStruct(const Color& v, ContentWriter out);
void SaveStruct(const Rect& v, ContentWriter out);
void SaveStruct(const Quat& v, ContentWriter out);

// Operations on one value of type T.
template <class T>
struct ValueOps {
    // Several C++ types share a kind. An enum is Int, and both a Ref and an asset pointer are
    // Reference, told apart later by refTarget. Records and plain structs are both Struct, but
    // Describe sets record only for the former.
    static constexpr FieldKind Kind() {
        if constexpr (std::is_same_v<T, bool>) return FieldKind::Bool;
        else if constexpr (std::is_same_v<T, int> || std::is_enum_v<T>) return FieldKind::Int;
        else if constexpr (std::is_same_v<T, float>) return FieldKind::Float;
        else if constexpr (std::is_same_v<T, double>) return FieldKind::Double;
        else if constexpr (std::is_same_v<T, std::string>) return FieldKind::String;
        else if constexpr (IsRef<T>::value || IsAssetPtr<T>) return FieldKind::Reference;
        else if constexpr (IsVector<T>::value) return FieldKind::Array;
        else return FieldKind::Struct;
    }

    static void Describe(FieldInfo& f) {
        f.kind = Kind();
        if constexpr (IsVector<T>::value) {
            using E = typename IsVector<T>::Element;
            // The element is described into a scratch FieldInfo and its details are lifted onto
            // the array's own. A vector of Ref<C> to a component type thus gets kind Array,
            // elementKind Reference, refTarget Component and C's type. Only one level is kept: for
            // a vector of vectors, elementKind is Array and the inner element's kind is dropped.
            FieldInfo e;
            ValueOps<E>::Describe(e);
            f.elementKind = e.kind;
            f.refTarget = e.refTarget;
            f.refComponentType = e.refComponentType;
            f.assetKind = e.assetKind;
            f.record = e.record;
        } else if constexpr (IsRef<T>::value) {
            using C = typename IsRef<T>::Target;
            if constexpr (std::is_same_v<C, SceneObject>) {
                f.refTarget = RefTarget::SceneObject;
            } else {
                f.refTarget = RefTarget::Component;
                // Stores the function's address without calling it. Asking for C's type here could
                // start building C's table in the middle of this one, and two types that refer to
                // each other would never finish.
                f.refComponentType = &ComponentTypeOf<C>;
            }
        } else if constexpr (IsAssetPtr<T>) {
            f.refTarget = RefTarget::Asset;
            f.assetKind = std::remove_cv_t<std::remove_pointer_t<T>>::kKind;
        } else if constexpr (IsRecord<T>::value) {
            f.record = &RecordTypeOf<T>;
        }
    }

    // Works for arithmetic types and enums; the rest give 0, including a bool that is true.
    static double Number(const T& v) {
        if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) return static_cast<double>(v);
        else if constexpr (std::is_enum_v<T>) return static_cast<double>(static_cast<int>(v));
        else return 0;
    }

    // Empty means never set. A Ref whose object has been destroyed keeps its slot number and so is
    // not empty here, although get() returns nullptr for it.
    static bool IsEmptyReference(const T& v) {
        if constexpr (IsRef<T>::value) return v.IsEmpty();
        else if constexpr (IsAssetPtr<T>) return v == nullptr;
        else return false;
    }

    // Empty and destroyed references are skipped, so the result can be shorter than the array and
    // its positions need not match the array's. References to scene objects are left out, and
    // records are not searched.
    static void CollectLive(const T& v, std::vector<Component*>& out) {
        if constexpr (IsVector<T>::value) {
            for (const auto& e : v) ValueOps<typename IsVector<T>::Element>::CollectLive(e, out);
        } else if constexpr (IsRef<T>::value) {
            if constexpr (!std::is_same_v<typename IsRef<T>::Target, SceneObject>) {
                if (auto* c = v.get()) out.push_back(c);
            }
        }
    }

    // A component that is not a C fails the dynamic_cast and clears the reference, just as a null
    // c does. For other field types the call does nothing.
    static void SetComponent(T& v, Component* c) {
        if constexpr (IsRef<T>::value) {
            using C = typename IsRef<T>::Target;
            if constexpr (!std::is_same_v<C, SceneObject>) v = Ref<C>(c ? dynamic_cast<C*>(c) : nullptr);
        }
    }

    // Walks arrays and records down to their references and rewrites those in place. Empty and
    // destroyed references stay as they are, and asset pointers are not touched.
    static void Remap(T& v, const ObjectRemap& remap) {
        if constexpr (IsVector<T>::value) {
            for (auto& e : v) ValueOps<typename IsVector<T>::Element>::Remap(e, remap);
        } else if constexpr (IsRef<T>::value) {
            using C = typename IsRef<T>::Target;
            if (C* p = v.get()) {
                // The answer replaces the reference whatever it is, so remap has to return the
                // same object for one that should stay unchanged.
                EngineObject* mapped = remap(AsEngineObject(p));
                if constexpr (std::is_same_v<C, SceneObject>) v = Ref<C>(AsSceneObject(mapped));
                else v = Ref<C>(dynamic_cast<C*>(AsComponent(mapped)));
            }
        } else if constexpr (IsRecord<T>::value) {
            RemapRecord(&v, T::StaticRecord(), remap);
        }
    }

    // References are copied as they stand and still point at the source's objects; Remap is the
    // step that redirects them. A vector is assigned whole, so records inside it are copied by
    // their own assignment, not by CopyRecord.
    static void Copy(T& dst, const T& src) {
        if constexpr (IsRecord<T>::value) CopyRecord(&dst, &src, T::StaticRecord());
        else dst = src;
    }

    // Returns an empty text on success, otherwise the problem without naming the field. A value of
    // the wrong JSON kind returns before v is written in the branches for basic types and arrays,
    // so the field keeps its earlier value.
    static std::string Load(T& v, const ContentValue& j, RefResolver& resolver) {
        if constexpr (std::is_same_v<T, bool>) {
            if (!j.IsBool()) return "expected true or false, found " + j.TypeName();
            v = j.AsBool();
        } else if constexpr (std::is_same_v<T, int> || std::is_enum_v<T>) {
            if (!j.IsInteger()) return "expected a whole number, found " + j.TypeName();
            int n = 0;
            // The range check comes before any narrowing: casting 5000000000 straight to int would
            // typically give 705032704. With a note, v takes what FitToInt left in n; without one,
            // the exact integer is used.
            std::string note = FitToInt(j.AsNumber(), n);  // the double covers every whole number JSON can write
            v = static_cast<T>(note.empty() ? static_cast<int>(j.AsInteger()) : n);
            return note;
        } else if constexpr (std::is_same_v<T, float>) {
            if (!j.IsNumber()) return "expected a number, found " + j.TypeName();
            return FitToFloat(j.AsNumber(), v);
        } else if constexpr (std::is_floating_point_v<T>) {
            if (!j.IsNumber()) return "expected a number, found " + j.TypeName();
            v = static_cast<T>(j.AsNumber());
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (!j.IsString()) return "expected a text, found " + j.TypeName();
            v = j.AsString();
        } else if constexpr (IsVector<T>::value) {
            if (!j.IsArray()) return "expected an array, found " + j.TypeName();
            T loaded;
            // Sized first, so a bad element keeps its default and the others keep their index. For
            // a vector of int, [1, "x", 3] loads as 1, 0, 3 and reports an error for element 1.
            loaded.resize(j.Size());
            std::string errors;
            for (size_t i = 0; i < j.Size(); ++i) {
                std::string e = ValueOps<typename IsVector<T>::Element>::Load(loaded[i], j[i], resolver);
                if (!e.empty()) errors += (errors.empty() ? "" : "; ") + ("element " + std::to_string(i) + ": " + e);
            }
            // The field is replaced even when some elements failed. The new array takes the place
            // of the old contents, such as those copied from a template, and is never appended to
            // them.
            v = std::move(loaded);
            return errors;
        } else if constexpr (IsRef<T>::value) {
            using C = typename IsRef<T>::Target;
            // An explicit null is a valid value, not an error: it clears a reference that the
            // object got from its template.
            if (j.IsNull()) {
                v = nullptr;
                return "";
            }
            std::string error;
            if constexpr (std::is_same_v<C, SceneObject>) {
                void* p = resolver.Resolve(RefTarget::SceneObject, nullptr, "", j, error);
                v = Ref<C>(static_cast<SceneObject*>(p));
            } else {
                void* p = resolver.Resolve(RefTarget::Component, &C::StaticType(), "", j, error);
                // A void pointer must go back to the type it was made from, so it becomes a
                // Component* first. Only then can dynamic_cast check the class and adjust the
                // address for C.
                v = Ref<C>(p ? dynamic_cast<C*>(static_cast<Component*>(p)) : nullptr);
            }
            return error;
        } else if constexpr (IsAssetPtr<T>) {
            using A = std::remove_pointer_t<T>;
            if (j.IsNull()) {
                v = nullptr;
                return "";
            }
            std::string error;
            void* p = resolver.Resolve(RefTarget::Asset, nullptr, std::remove_cv_t<A>::kKind, j, error);
            // Goes through Asset* for the same reason, but the step down to T is unchecked. It
            // relies on the resolver returning an asset of the kind passed to it.
            v = static_cast<T>(static_cast<Asset*>(p));
            return error;
        } else if constexpr (IsRecord<T>::value) {
            return LoadRecord(&v, T::StaticRecord(), j, resolver);
        } else {
            return LoadStruct(v, j);
        }
        return "";
    }

    static void Save(const T& v, RefNamer& namer, ContentWriter out) {
        // Enums are written as their number, so renumbering an enum's members changes the meaning
        // of files already saved.
        if constexpr (std::is_enum_v<T>) out.SetInteger(static_cast<int>(v));
        else if constexpr (std::is_same_v<T, bool>) out.SetBool(v);
        else if constexpr (std::is_integral_v<T>) out.SetInteger(v);
        else if constexpr (std::is_floating_point_v<T>) out.SetNumber(v);
        else if constexpr (std::is_same_v<T, std::string>) out.SetString(v);
        else if constexpr (IsVector<T>::value) {
            // Done before the loop so that an empty vector is still written as an empty array.
            out.SetEmptyArray();
            for (const auto& e : v) ValueOps<typename IsVector<T>::Element>::Save(e, namer, out.Append());
        } else if constexpr (IsRef<T>::value) {
            using C = typename IsRef<T>::Target;
            // get() is null for a destroyed object as well as for an empty reference, so the namer
            // sees no difference between them.
            if constexpr (std::is_same_v<C, SceneObject>) namer.Name(RefTarget::SceneObject, v.get(), out);
            else namer.Name(RefTarget::Component, v.get(), out);
        } else if constexpr (IsAssetPtr<T>) {
            namer.Name(RefTarget::Asset, static_cast<const Asset*>(v), out);
        } else if constexpr (IsRecord<T>::value) {
            SaveRecord(&v, T::StaticRecord(), namer, out);
        } else {
            SaveStruct(v, out);
        }
    }
};


// Accessor for a value reached through a getter of the owner (a member or a class-wide variable).
// The getter maps the owner pointer (a Component* for component fields, the record itself for
// record fields) to the value.
template <class T, class Getter>
class FieldAccessorImpl final : public FieldAccessor {
public:
    explicit FieldAccessorImpl(Getter getter) : getter_(getter) {}
    T& Val(void* owner) const { return getter_(owner); }
    // The getter takes a non-const pointer for both overloads; the const return type is what keeps
    // callers from writing through this one.
    const T& Val(const void* owner) const { return getter_(const_cast<void*>(owner)); }

    double GetNumber(const void* o) const override { return ValueOps<T>::Number(Val(o)); }
    bool IsStringEmpty(const void* o) const override {
        if constexpr (std::is_same_v<T, std::string>) return Val(o).empty();
        else return false;
    }
    bool IsReferenceEmpty(const void* o) const override { return ValueOps<T>::IsEmptyReference(Val(o)); }
    size_t ArraySize(const void* o) const override {
        if constexpr (IsVector<T>::value) return Val(o).size();
        else return 0;
    }
    size_t CountEmptyElements(const void* o) const override {
        if constexpr (IsVector<T>::value) {
            size_t n = 0;
            for (const auto& e : Val(o))
                if (ValueOps<typename IsVector<T>::Element>::IsEmptyReference(e)) ++n;
            return n;
        } else {
            return 0;
        }
    }
    std::vector<Component*> LiveComponents(const void* o) const override {
        std::vector<Component*> out;
        ValueOps<T>::CollectLive(Val(o), out);
        return out;
    }
    void SetComponent(void* o, Component* c) const override { ValueOps<T>::SetComponent(Val(o), c); }
    void SetComponentArray(void* o, const std::vector<Component*>& cs) const override {
        if constexpr (IsVector<T>::value) {
            using E = typename IsVector<T>::Element;
            // The new array has one entry for each component given, in the same order. One of the
            // wrong class leaves an empty reference at its index instead of shifting the rest.
            T fresh(cs.size());
            for (size_t i = 0; i < cs.size(); ++i) ValueOps<E>::SetComponent(fresh[i], cs[i]);
            Val(o) = std::move(fresh);
        }
    }
    // Both owners must be of the type the getter expects, since the same getter is applied to
    // each.
    void Copy(void* dst, const void* src) const override { ValueOps<T>::Copy(Val(dst), Val(src)); }
    void Remap(void* o, const ObjectRemap& remap) const override { ValueOps<T>::Remap(Val(o), remap); }
    std::string Load(void* o, const ContentValue& j, RefResolver& r) const override { return ValueOps<T>::Load(Val(o), j, r); }
    void Save(const void* o, RefNamer& n, ContentWriter out) const override { ValueOps<T>::Save(Val(o), n, out); }
    // Builds the copy in the caller's memory, which must be large enough and aligned for this
    // class. Its size depends on Getter, so a lambda that captures more needs more room.
    FieldAccessor* CopyInto(void* storage) const override { return new (storage) FieldAccessorImpl(getter_); }

private:
    Getter getter_;
};

// T cannot be deduced and is named by the caller. The description comes from T alone, so no owner
// object is needed. isStatic is only recorded: the getter decides where the value lives.
template <class T, class Getter>
FieldInfo MakeField(const std::string& name, Getter getter, bool isStatic) {
    FieldInfo f;
    f.name = name;
    f.isStatic = isStatic;
    ValueOps<T>::Describe(f);
    f.accessor.Emplace<FieldAccessorImpl<T, Getter>>(getter);
    return f;
}

}  // namespace detail
}  // namespace bs
