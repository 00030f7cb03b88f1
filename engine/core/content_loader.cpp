/*
 * Turns the JSON text of a content file into scene objects with their components, parents and
 * field values. LoadFile reads the text under a size cap and hands it to LoadText, which parses it
 * and runs a Builder over the tree. The Builder first creates everything and notes which JSON
 * entry each object and component came from, then goes back over those notes to link parents and
 * load fields. References are looked up by name among the file's entries, or in the asset
 * registry. A mistake in one entry is logged and loading goes on; only unparsable text, a wrong
 * root or a JSON exception gives up the file.
 */
#include "engine/core/content_loader.h"

#include "engine/core/bounded_file.h"

#include <fstream>
#include <map>
#include <sstream>

#include "engine/core/content_json.h"
#include "engine/core/json_text.h"

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/number_range.h"

namespace bs {

namespace {

using json = nlohmann::json;

// Ties a component to the JSON it came from until its fields are loaded. Both pointers are
// borrowed: the entry lies inside the parsed root, which must neither change nor go away before
// Build returns.
struct PendingComponent {
    Component* component;
    const json* entry;
};

struct PendingObject {
    SceneObject* object;
    const json* entry;
    // Only the components the entry lists; others that came with a template copy are absent.
    // AddComponent also reads this list to see which ones are already spoken for.
    std::vector<PendingComponent> components;
};

// Finds what a reference field points at. It shares the Builder's name map by reference, so it may
// be used only while the Builder lives and after all entries have been created.
class FileResolver final : public RefResolver {
public:
    FileResolver(const std::map<std::string, SceneObject*>& names) : names_(names) {}

    // The pointer comes back as void* made from an Asset*, a SceneObject* or a Component*,
    // according to `target`, and must be cast back to that same type. Null comes with a text in
    // `error`.
    void* Resolve(RefTarget target, const TypeInfo* componentType, const std::string& assetKind, const ContentValue& content,
                  std::string& error) override {
        const json& value = JsonOf(content);
        if (target == RefTarget::Asset) {
            if (!value.is_string()) {
                error = "expected the name of a " + assetKind + " asset, found " + detail::JsonTypeName(value);
                return nullptr;
            }
            const auto name = value.get<std::string>();
            Asset* a = AssetRegistry::Get(assetKind, name, false);
            if (!a) error = "no " + assetKind + " asset named '" + name + "'";
            return a;
        }
        SceneObject* object = nullptr;
        std::string where;
        // "Door" and {"object": "Door"} mean the same. If a value has both "object" and
        // "template", "object" wins.
        if (value.is_string() || (value.is_object() && value.contains("object"))) {
            const json& n = value.is_string() ? value : value["object"];
            if (!n.is_string()) {
                error = "an object reference needs a name";
                return nullptr;
            }
            const auto name = n.get<std::string>();
            // The map holds the names of the file's entries only, so an object further down inside
            // a template copy can't be found by its own name here.
            auto it = names_.find(name);
            if (it == names_.end()) {
                error = "no object named '" + name + "' in this file";
                return nullptr;
            }
            object = it->second;
            where = "object '" + name + "'";
        } else if (value.is_object() && value.contains("template") && value["template"].is_string()) {
            const auto name = value["template"].get<std::string>();
            // This points at the registry's own template and makes no copy, unlike the "template"
            // key of an entry.
            object = AssetRegistry::GetTemplate(name);
            if (!object) {
                error = "no template named '" + name + "'";
                return nullptr;
            }
            where = "template '" + name + "'";
        } else {
            error = "expected an object name or {\"template\": NAME}, found " + detail::JsonTypeName(value);
            return nullptr;
        }
        if (target == RefTarget::SceneObject) return object;
        // A component reference names just the object; the field's declared type picks the
        // component on it. `componentType` must therefore be set for this kind of target.
        Component* c = object->GetComponent(*componentType);
        if (!c) error = where + " has no component " + componentType->name;
        return c;
    }

private:
    const std::map<std::string, SceneObject*>& names_;
};

Vec3 ReadVec3(const json& j, Vec3 fallback, const std::string& context, const char* key) {
    if (!j.contains(key)) return fallback;
    // Starting from the fallback means that whatever LoadStruct leaves unset keeps its former
    // value. The result is used even when a problem was logged.
    Vec3 v = fallback;
    const std::string e = detail::LoadStruct(v, ContentOf(j[key]));
    if (!e.empty()) Log::Write(IsOnlyRangeNotes(e) ? LogLevel::Warning : LogLevel::Error, context + ", field '" + key + "': " + e);
    return v;
}

// Serves one file: the name map and the pending list are never cleared, so a second Build on the
// same Builder would mix in the first one's objects.
class Builder {
public:
    Builder(const std::string& file, ObjectHome home) : file_(file), home_(home) {}

    LoadedObjects Build(const json& root) {
        LoadedObjects out;
        // Stays true when single entries are faulty, since those are logged and skipped or patched
        // up. Only a root without an "objects" array sets it to false.
        out.ok = true;
        if (!root.is_object() || !root.contains("objects") || !root["objects"].is_array()) {
            Log::Error(file_ + ": expected an object with an \"objects\" array");
            out.ok = false;
            return out;
        }
        const json& objects = root["objects"];
        // Pass 1: objects and components, so that references can point anywhere in the file.
        for (const json& entry : objects) CreateObject(entry, out);
        // Pass 2: hierarchy.
        for (auto& p : pending_) LinkParent(p);
        // Pass 3: field values.
        FileResolver resolver(names_);
        for (auto& p : pending_)
            for (auto& c : p.components) LoadFields(p, c, resolver);
        // Has to wait until the passes are over, because the active flags and parents were set by
        // the raw setters along the way.
        for (auto& o : out.objects) o->UpdateActiveInHierarchy();
        return out;
    }

private:
    std::string ObjectContext(const SceneObject* o) const { return file_ + ": object '" + o->name + "'"; }

    void CreateObject(const json& entry, LoadedObjects& out) {
        if (!entry.is_object()) {
            Log::Error(file_ + ": every entry of \"objects\" must be an object, found " + detail::JsonTypeName(entry));
            return;
        }
        // Entries without a name share this one, so a reference to "Object" finds the first of
        // them.
        std::string name = "Object";
        if (entry.contains("name") && entry["name"].is_string()) name = entry["name"].get<std::string>();
        else Log::Error(file_ + ": an object has no \"name\"; it is called \"Object\"");

        SceneObject* object = nullptr;
        const size_t firstNew = out.objects.size();
        if (entry.contains("template")) {
            object = CopyTemplate(entry["template"], name, out);
        }
        // Also reached when the template is missing or misnamed: the entry still gets a plain
        // object, so its components load and other entries can refer to it.
        if (!object) {
            out.objects.push_back(std::make_unique<SceneObject>(name, home_));
            object = out.objects.back().get();
        }
        const std::string context = ObjectContext(object);
        object->name = name;
        // The object's present values are the fallback. A copy of a template scaled 2, 2, 2 keeps
        // that scale unless the entry has its own "scale".
        object->localPosition = ReadVec3(entry, object->localPosition, context, "position");
        object->localEulerAngles = ReadVec3(entry, object->localEulerAngles, context, "rotation");
        object->localScale = ReadVec3(entry, object->localScale, context, "scale");
        if (entry.contains("active")) {
            // Raw: the objects go live, and get their callbacks, only once the whole file is read.
            if (entry["active"].is_boolean()) object->SetActiveRaw(entry["active"].get<bool>());
            else Log::Error(context + ", field 'active': expected true or false, found " + detail::JsonTypeName(entry["active"]));
        }
        // Catches misspelt keys, which would otherwise be ignored without a word. The object is
        // kept all the same, so a new key that is read above must be added to this list too.
        for (auto it = entry.begin(); it != entry.end(); ++it) {
            static const char* const known[] = {"name", "active", "position", "rotation", "scale", "parent", "components", "template"};
            bool ok = false;
            for (const char* k : known) ok = ok || it.key() == k;
            if (!ok) Log::Error(context + ": unknown field '" + it.key() + "'");
        }
        // The first entry of a name keeps it. With two called "Crate", both are created, but every
        // parent link and reference to "Crate" goes to the first.
        if (!names_.count(name)) names_[name] = object;
        (void)firstNew;

        PendingObject pending{object, &entry, {}};
        if (entry.contains("components")) {
            const json& comps = entry["components"];
            if (!comps.is_array()) {
                Log::Error(context + ", field 'components': expected an array, found " + detail::JsonTypeName(comps));
            } else {
                for (const json& c : comps) AddComponent(pending, c);
            }
        }
        pending_.push_back(std::move(pending));
    }

    SceneObject* CopyTemplate(const json& value, const std::string& name, LoadedObjects& out) {
        if (!value.is_string()) {
            Log::Error(file_ + ": object '" + name + "', field 'template': expected a template name, found " +
                       detail::JsonTypeName(value));
            return nullptr;
        }
        const SceneObject* tpl = AssetRegistry::GetTemplate(value.get<std::string>());
        if (!tpl) {
            Log::Error(file_ + ": object '" + name + "', field 'template': no template named '" + value.get<std::string>() + "'");
            return nullptr;
        }
        return detail::CopyTree(tpl, home_, out.objects);
    }

    void AddComponent(PendingObject& pending, const json& c) {
        const std::string context = ObjectContext(pending.object);
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
            Log::Error(context + ": a component needs a \"type\"");
            return;
        }
        const std::string typeName = c["type"].get<std::string>();
        const TypeInfo* type = TypeRegistry::Find(typeName);
        if (!type) {
            Log::Error(context + ": unknown component class '" + typeName + "'");
            return;
        }
        // The check must come before type->create(), because MakeTypeInfo sets no create function
        // for an abstract class.
        if (type->IsAbstract()) {
            Log::Error(context + ": component class '" + typeName + "' is abstract and can't be placed");
            return;
        }
        // On a template copy, a listed component of a type the copy has sets that one's fields.
        Component* component = nullptr;
        // Each existing component is handed out once, and only for exactly the same class. If a
        // copy has one Timer and the entry lists two, the first sets the copied Timer and the
        // second, finding it taken, adds a new one.
        for (const auto& existing : pending.object->Components())
            if (&existing->GetType() == type) {
                bool taken = false;
                for (auto& pc : pending.components) taken = taken || pc.component == existing;
                if (!taken) {
                    component = existing;
                    break;
                }
            }
        if (!component) component = pending.object->AdoptComponent(type->create());
        if (c.contains("enabled")) {
            if (c["enabled"].is_boolean()) component->SetEnabled(c["enabled"].get<bool>());
            else Log::Error(context + ", component " + typeName + ", field 'enabled': expected true or false");
        }
        pending.components.push_back({component, &c});
    }

    // Without a "parent" key, or with null, the object's parent is left as it is. A parent that
    // can't be used is logged and has the same effect.
    void LinkParent(PendingObject& p) {
        if (!p.entry->contains("parent")) return;
        const json& parent = (*p.entry)["parent"];
        const std::string context = ObjectContext(p.object);
        if (parent.is_null()) return;
        if (!parent.is_string()) {
            Log::Error(context + ", field 'parent': expected an object name, found " + detail::JsonTypeName(parent));
            return;
        }
        auto it = names_.find(parent.get<std::string>());
        if (it == names_.end()) {
            Log::Error(context + ", field 'parent': no object named '" + parent.get<std::string>() + "' in this file");
            return;
        }
        // Judged by the links made so far, so the order in the file decides. If A names B as
        // parent and B names A, A goes under B first, and then B's link is refused.
        if (it->second == p.object || it->second->IsDescendantOf(p.object)) {
            Log::Error(context + ", field 'parent': '" + parent.get<std::string>() + "' would make a loop");
            return;
        }
        p.object->SetParentRaw(it->second);
    }

    // Sets the fields one entry lists; those it leaves out keep the value from the class or the
    // template copy. Keys come in alphabetical order, not the file's, so no field's loading may
    // count on another being set before it.
    void LoadFields(PendingObject& p, PendingComponent& pc, RefResolver& resolver) {
        const json& c = *pc.entry;
        const TypeInfo& type = pc.component->GetType();
        const std::string context = ObjectContext(p.object) + ", component " + type.name;
        for (auto it = c.begin(); it != c.end(); ++it) {
            if (it.key() == "type" || it.key() == "enabled") continue;
            const FieldInfo* field = type.FindField(it.key());
            // A field marked NonSerialized is reported just like one that doesn't exist.
            if (!field || field->nonSerialized) {
                Log::Error(context + ": unknown field '" + it.key() + "'");
                continue;
            }
            const std::string e = field->accessor->Load(pc.component, ContentOf(it.value()), resolver);
            // A text made only of range notes is a warning, anything else an error. Either way the
            // remaining fields are still loaded.
            if (!e.empty())
                Log::Write(IsOnlyRangeNotes(e) ? LogLevel::Warning : LogLevel::Error, context + ", field '" + it.key() + "': " + e);
        }
    }

    std::string file_;
    ObjectHome home_;
    std::map<std::string, SceneObject*> names_;
    // In file order, one for each entry that became an object. The later passes walk it instead of
    // the JSON, so an entry skipped in pass 1 is never seen again.
    std::vector<PendingObject> pending_;
};

}  // namespace

namespace ContentLoader {

// `displayName` only labels the log lines. The parsed root is a local that outlives the Builder,
// as the Builder's entry pointers need; the returned objects don't point into it. After an
// exception, the objects built so far are dropped with the unfinished result.
LoadedObjects LoadText(const std::string& text, const std::string& displayName, ObjectHome home) {
    json root;
    if (const std::string problem = ParseJsonText(text, root); !problem.empty()) {
        Log::Error(displayName + ": " + problem);
        return {};
    }
    // The builder checks every value's kind before reading it; this is the net under any access
    // that still slips through, so a file can never end the run.
    try {
        Builder builder(displayName, home);
        return builder.Build(root);
    } catch (const json::exception& e) {
        Log::Error(displayName + ": unreadable content: " + JsonExceptionText(e));
        return {};
    }
}

// A missing file and a refused one (a folder, say, or one over the 4 MiB cap) end alike: one
// logged error with the reason, and an empty result.
LoadedObjects LoadFile(const std::string& path, ObjectHome home) {
    std::string text;
    if (const FileRead read = ReadBoundedFile(path, FileCap::kContent, text); !read) {
        Log::Error(path + ": can't be read (" + read.problem + ")");
        return {};
    }
    return LoadText(text, path, home);
}

}  // namespace ContentLoader
}  // namespace bs
