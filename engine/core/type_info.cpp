/*
 * Looks up types, fields and messages, keeps the registry of types by name, and moves records and
 * math values between JSON and memory. The record functions walk a record's field table and leave
 * the work on each field to its accessor, while the LoadStruct and SaveStruct overloads handle
 * vectors, colours, rectangles and rotations. Loaders report through the returned text, which is
 * empty when all went well; a LoadStruct text made only of range notes still means that the value
 * was set.
 */
#include "engine/core/type_info.h"

#include <map>

#include "engine/core/component.h"
#include "engine/core/content_json.h"
#include "engine/core/number_range.h"

namespace bs {

// Compares addresses, not names, along the base chain, so a type counts as itself and a second
// TypeInfo with an equal name does not match.
bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == &other) return true;
    return false;
}

bool TypeInfo::CanBeAddedInRuntimeInherited() const {
    for (const TypeInfo* t = this; t; t = t->base)
        if (t->canBeAddedInRuntime) return true;
    return false;
}

// The walk starts at this class, so its field hides a base's field of the same name. The result
// points into the type's own table and stays valid only while that table is unchanged.
const FieldInfo* TypeInfo::FindField(const std::string& fieldName) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const auto& f : t->fields)
            if (f.name == fieldName) return &f;
    return nullptr;
}

const TypeInfo::Message* TypeInfo::FindMessage(const std::string& messageName) const {
    for (const auto& m : messages)
        if (m.name == messageName) return &m;
    return nullptr;
}

namespace {
std::map<std::string, const TypeInfo*>& Types() {
    // Built on the first call, so a Register that runs during static initialisation in another
    // source file finds a ready map whatever the order of the files.
    static std::map<std::string, const TypeInfo*> types;
    return types;
}
}  // namespace

namespace TypeRegistry {
// Only the address is kept, so the type must outlive its use through the registry. A later type
// with the same name replaces the earlier one.
void Register(const TypeInfo& type) { Types()[type.name] = &type; }
const TypeInfo* Find(const std::string& name) {
    auto it = Types().find(name);
    return it == Types().end() ? nullptr : it->second;
}
// The map is sorted by name, so the order does not depend on who registered first.
std::vector<const TypeInfo*> All() {
    std::vector<const TypeInfo*> out;
    for (const auto& [name, type] : Types()) out.push_back(type);
    return out;
}
}  // namespace TypeRegistry

namespace detail {

std::string JsonTypeName(const nlohmann::json& v) {
    switch (v.type()) {
        case nlohmann::json::value_t::null: return "null";
        case nlohmann::json::value_t::boolean: return "a bool";
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned: return "a whole number";
        case nlohmann::json::value_t::number_float: return "a number";
        case nlohmann::json::value_t::string: return "a text";
        case nlohmann::json::value_t::array: return "an array";
        case nlohmann::json::value_t::object: return "an object";
        default: return "an unknown value";
    }
}

EngineObject* AsEngineObject(Component* c) { return c; }
EngineObject* AsEngineObject(SceneObject* o) { return o; }
Component* AsComponent(EngineObject* o) { return dynamic_cast<Component*>(o); }
SceneObject* AsSceneObject(EngineObject* o) { return dynamic_cast<SceneObject*>(o); }

// A bad key does not stop the load: its error joins the others with "; " and the remaining keys
// are still read, so the owner may be partly changed when a text comes back. Fields that the
// content does not mention keep their values.
std::string LoadRecord(void* owner, const RecordType& record, const ContentValue& content, RefResolver& resolver) {
    const nlohmann::json& value = JsonOf(content);
    if (!value.is_object()) return "expected an object, found " + JsonTypeName(value);
    std::string errors;
    for (auto it = value.begin(); it != value.end(); ++it) {
        const FieldInfo* field = nullptr;
        for (const auto& f : record.fields)
            if (f.name == it.key()) field = &f;
        std::string e;
        if (!field) e = "unknown field '" + it.key() + "' of " + record.name;
        else {
            e = field->accessor->Load(owner, ContentOf(it.value()), resolver);
            if (!e.empty()) e = it.key() + ": " + e;
        }
        if (!e.empty()) errors += (errors.empty() ? "" : "; ") + e;
    }
    return errors;
}

void SaveRecord(const void* owner, const RecordType& record, RefNamer& namer, ContentWriter writer) {
    nlohmann::json& out = JsonOf(writer);
    // Set first, so that a record without fields is written as {} and not as null.
    out = nlohmann::json::object();
    for (const auto& f : record.fields) f.accessor->Save(owner, namer, WriterOf(out[f.name]));
}

// Both pointers are untyped and go unchecked to the accessors, so each must point to an object
// that this record describes.
void CopyRecord(void* dst, const void* src, const RecordType& record) {
    for (const auto& f : record.fields) f.accessor->Copy(dst, src);
}

void RemapRecord(void* owner, const RecordType& record, const ObjectRemap& remap) {
    for (const auto& f : record.fields) f.accessor->Remap(owner, remap);
}

namespace {
// Writes numbers to `out` as it goes, so a failure at the third element leaves the first two
// written; callers therefore pass a local array and copy it only on success. A range note does not
// stop the loop, but a non-number returns at once and drops the notes gathered so far.
std::string LoadFloats(const nlohmann::json& j, float* out, size_t minCount, size_t maxCount) {
    std::string notes;
    if (!j.is_array() || j.size() < minCount || j.size() > maxCount)
        return "expected an array of " + std::to_string(minCount) +
               (maxCount != minCount ? " to " + std::to_string(maxCount) : "") + " numbers, found " + JsonTypeName(j);
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) return "expected numbers, found " + JsonTypeName(j[i]);
        std::string note = FitToFloat(j[i].get<double>(), out[i]);
        if (!note.empty()) notes += (notes.empty() ? "" : "; ") + note;
    }
    return notes;
}
}  // namespace

std::string LoadStruct(Vec2& v, const ContentValue& content) {
    const nlohmann::json& j = JsonOf(content);
    float f[2] = {v.x, v.y};
    auto e = LoadFloats(j, f, 2, 2);
    if (e.empty() || IsOnlyRangeNotes(e)) v = {f[0], f[1]};
    return e;
}
std::string LoadStruct(Vec3& v, const ContentValue& content) {
    const nlohmann::json& j = JsonOf(content);
    float f[3] = {v.x, v.y, 0};
    auto e = LoadFloats(j, f, 2, 3);
    // Two numbers are enough, and z then becomes 0 instead of keeping its old value: [1, 2] gives
    // (1, 2, 0).
    if (e.empty() || IsOnlyRangeNotes(e)) v = {f[0], f[1], j.size() == 3 ? f[2] : 0.0f};
    return e;
}
std::string LoadStruct(Color& v, const ContentValue& content) {
    const nlohmann::json& j = JsonOf(content);
    if (j.is_string()) {
        // "#rrggbb" or "#rrggbbaa"
        const auto s = j.get<std::string>();
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            try {
                const unsigned long value = std::stoul(s.substr(1), nullptr, 16);
                // With nine characters the last byte is alpha: "#ff9a3c80" is shifted down to
                // ff9a3c for the colour, and 80 (128) gives 128 / 255, about 0.5.
                if (s.size() == 7) v = Color::Hex(static_cast<uint32_t>(value));
                else v = Color::Hex(static_cast<uint32_t>(value >> 8), (value & 0xff) / 255.0f);
                return "";
            } catch (...) {
            }
        }
        return "expected a colour like \"#ff9a3c\", found \"" + s + "\"";
    }
    float f[4] = {v.r, v.g, v.b, 1};
    auto e = LoadFloats(j, f, 3, 4);
    if (e.empty() || IsOnlyRangeNotes(e)) v = {f[0], f[1], f[2], j.size() == 4 ? f[3] : 1.0f};
    return e;
}
std::string LoadStruct(Rect& v, const ContentValue& content) {
    const nlohmann::json& j = JsonOf(content);
    float f[4] = {};
    auto e = LoadFloats(j, f, 4, 4);
    if (e.empty() || IsOnlyRangeNotes(e)) v = {f[0], f[1], f[2], f[3]};
    return e;
}
// [x, y, z, w], or Euler degrees [x, y, z] as a scene author writes a rotation by hand.
std::string LoadStruct(Quat& v, const ContentValue& content) {
    const nlohmann::json& j = JsonOf(content);
    float f[4] = {0, 0, 0, 1};
    auto e = LoadFloats(j, f, 3, 4);
    // Leaves before the array's size is used to pick a form, so a failed load keeps the old
    // rotation.
    if (!e.empty() && !IsOnlyRangeNotes(e)) return e;
    v = j.size() == 4 ? Quat{f[0], f[1], f[2], f[3]} : Quat::FromEuler({f[0], f[1], f[2]});
    return e;
}
// A braced list of plain numbers becomes a JSON array, the form that the matching LoadStruct
// reads.
void SaveStruct(const Vec2& v, ContentWriter out) { JsonOf(out) = {v.x, v.y}; }
void SaveStruct(const Vec3& v, ContentWriter out) { JsonOf(out) = {v.x, v.y, v.z}; }
void SaveStruct(const Color& v, ContentWriter out) { JsonOf(out) = {v.r, v.g, v.b, v.a}; }
void SaveStruct(const Rect& v, ContentWriter out) { JsonOf(out) = {v.x, v.y, v.width, v.height}; }
// Four numbers in every case, so a rotation loaded from Euler degrees is read back by its four
// components.
void SaveStruct(const Quat& v, ContentWriter out) { JsonOf(out) = {v.x, v.y, v.z, v.w}; }

}  // namespace detail
}  // namespace bs
