/*
 * Turns an object's fields into an XML document and back, with JSON content values as the step
 * between. To write, a schema lists the fields, each field's accessor saves into a JSON value, and
 * WriteValue turns that into an element. To read, ParseProblem vets the text, then ReadValue
 * rebuilds the JSON value of each known element for the accessor to load. XML text carries no
 * types, so both directions are steered by the same Shape and must change together. File names
 * become paths in FolderFile, whose empty result means a refused name and is taken as no file by
 * the helpers.
 */
#include "persistence/xml_serialization.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include "engine/core/bounded_file.h"
#include "engine/core/content_json.h"
#include "engine/core/content_loader.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/text_position.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/platform.h"

namespace {

using json = nlohmann::json;
namespace fs = std::filesystem;

// WriteObject puts this mark before the text; LoadXML, ReadObject and FindXmlDamage skip it.
constexpr const char kBom[] = "\xEF\xBB\xBF";

// What a value looks like, as far as the field table tells: enough to turn element text back
// into the content value the field's accessor expects.
struct Shape {
    bs::FieldKind kind = bs::FieldKind::String;
    bs::FieldKind elementKind = bs::FieldKind::String;
    // Null for a struct that has no field table; its value is then handled as a plain list of
    // numbers.
    const bs::RecordType* record = nullptr;
    // The table describes one level of arrays only; the items of an inner array are written
    // and read by their form.
    bool itemsByForm = false;

    static Shape Of(const bs::FieldInfo& f) {
        Shape s;
        s.kind = f.kind;
        s.elementKind = f.elementKind;
        s.record = f.record ? f.record() : nullptr;
        return s;
    }
    // For an array of arrays the first call gives a shape of kind Array with itemsByForm set, and
    // the items below that are handled by WriteByForm and ReadByForm. That ends the descent, since
    // the inner element kind is not known here.
    Shape Element() const {
        Shape e;
        e.kind = elementKind;
        e.record = record;
        e.itemsByForm = elementKind == bs::FieldKind::Array;
        return e;
    }
};

template <class F>
std::string ShortestText(F value) {
    char buf[64];
    // The test is made at compile time, and the branch not taken is not instantiated, so a library
    // without the floating-point overload still builds.
    if constexpr (requires(char* p) { std::to_chars(p, p, value); }) {
        const auto r = std::to_chars(buf, buf + sizeof buf, value);
        // to_chars writes no terminating zero, so the end has to come from r.ptr.
        return std::string(buf, r.ptr);
    } else {
        // A standard library without floating-point to_chars (the browser build's): the fewest
        // digits that read back as the same value, which is what to_chars writes.
        for (int digits = 1;; ++digits) {
            std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(value));
            // 17 significant digits are enough to restore a double, so the loop ends there at the
            // latest. NaN also stops at 17, as it never compares equal to itself.
            if (digits >= 17 || static_cast<F>(std::strtod(buf, nullptr)) == value) return buf;
        }
    }
}

// ---- Writing ------------------------------------------------------------------------------

void WriteByForm(pugi::xml_node node, const json& v) {
    // An attribute marks null, so that it stays distinct from an empty text.
    if (v.is_null()) {
        node.append_attribute("nil") = "true";
    } else if (v.is_array()) {
        for (const auto& e : v) WriteByForm(node.append_child("item"), e);
    } else if (v.is_object()) {
        for (auto it = v.begin(); it != v.end(); ++it) WriteByForm(node.append_child(it.key().c_str()), it.value());
    } else if (v.is_string()) {
        // Strings can't share the dump() below, which would put JSON quotes and escapes into the
        // text.
        node.text().set(v.get<std::string>().c_str());
    } else {
        node.text().set(v.dump().c_str());
    }
}

void WriteValue(pugi::xml_node node, const Shape& shape, const json& v) {
    // Null has to be dealt with before the switch: get<double>() on a JSON null throws.
    if (v.is_null()) {
        node.append_attribute("nil") = "true";
        return;
    }
    switch (shape.kind) {
        case bs::FieldKind::Float:
            // The value is narrowed back to float before it is printed. A float 0.1 held as a
            // double would come out as 0.10000000149011612; as a float it comes out as 0.1.
            node.text().set(ShortestText(static_cast<float>(v.get<double>())).c_str());
            return;
        case bs::FieldKind::Double:
            node.text().set(ShortestText(v.get<double>()).c_str());
            return;
        case bs::FieldKind::Reference:
            // The two attributes tell a template from a scene object of the same name. An asset is
            // a bare name and goes through WriteByForm as the element's text, and ReadValue relies
            // on the same split.
            if (v.is_object() && v.contains("template")) node.append_attribute("template") = v["template"].get<std::string>().c_str();
            else if (v.is_object() && v.contains("object")) node.append_attribute("object") = v["object"].get<std::string>().c_str();
            else WriteByForm(node, v);
            return;
        case bs::FieldKind::Array:
            for (const auto& e : v) {
                pugi::xml_node item = node.append_child("item");
                if (shape.itemsByForm) WriteByForm(item, e);
                else WriteValue(item, shape.Element(), e);
            }
            return;
        case bs::FieldKind::Struct:
            if (shape.record) {
                // A field missing from the value gets no element at all, unlike a null one, which
                // gets an element marked nil.
                for (const auto& f : shape.record->fields)
                    if (!f.nonSerialized && v.contains(f.name)) WriteValue(node.append_child(f.name.c_str()), Shape::Of(f), v[f.name]);
            } else {
                // Vectors, colours and rectangles: their numbers as items.
                Shape number;
                // The Float shape gives the components the same short form as single floats, and
                // ReadValue uses the same shape for them.
                number.kind = bs::FieldKind::Float;
                for (const auto& e : v) WriteValue(node.append_child("item"), number, e);
            }
            return;
        default:
            // The remaining kinds, such as integers, booleans and strings, are already told apart
            // by their JSON type.
            WriteByForm(node, v);
            return;
    }
}

// Names references for a file that outlives this run: assets by name, templates by name,
// scene objects (and their components) by the object's name in the scene.
class XmlNamer final : public bs::RefNamer {
public:
    void Name(bs::RefTarget target, const void* object, bs::ContentWriter out) override {
        bs::JsonOf(out) = NameOf(target, object);
    }

private:
    static json NameOf(bs::RefTarget target, const void* object) {
        if (!object) return nullptr;
        // The casts from void* adjust nothing, so the caller must pass a pointer that was an
        // Asset*, SceneObject* or Component* to match `target`, not a pointer to a derived type.
        if (target == bs::RefTarget::Asset) return static_cast<const bs::Asset*>(object)->name;
        const bs::SceneObject* o = target == bs::RefTarget::SceneObject
                                       ? static_cast<const bs::SceneObject*>(object)
                                       : static_cast<const bs::Component*>(object)->GetSceneObject();
        // A component without a scene object has no name to be found by, so it is saved as null.
        if (!o) return nullptr;
        // Templates are asked for first: an object that belongs to one is written under the
        // template's name, not its own.
        const std::string templ = bs::AssetRegistry::TemplateNameOf(o);
        // The doubled braces make a JSON object with one key; the library reads a list of pairs
        // that start with a string as an object.
        if (!templ.empty()) return json{{"template", templ}};
        return json{{"object", o->name}};
    }
};

// ---- Reading ------------------------------------------------------------------------------

class XmlResolver final : public bs::RefResolver {
public:
    void* Resolve(bs::RefTarget target, const bs::TypeInfo* componentType, const std::string& assetKind,
                  const bs::ContentValue& content, std::string& error) override {
        const json& value = bs::JsonOf(content);
        if (target == bs::RefTarget::Asset) {
            // Assets are saved as plain text, so an object here means that the element carried a
            // template or object attribute.
            if (!value.is_string()) {
                error = "expected the name of a " + assetKind + " asset";
                return nullptr;
            }
            bs::Asset* a = bs::AssetRegistry::Get(assetKind, value.get<std::string>(), false);
            if (!a) error = "no " + assetKind + " asset named '" + value.get<std::string>() + "'";
            return a;
        }
        bs::SceneObject* o = nullptr;
        if (value.is_object() && value.contains("template")) {
            const auto name = value["template"].get<std::string>();
            o = bs::AssetRegistry::GetTemplate(name, false);
            if (!o) error = "no template named '" + name + "'";
        } else if (value.is_object() && value.contains("object")) {
            const auto name = value["object"].get<std::string>();
            // The name is the whole link to the object, so one renamed since the save ends in the
            // error below.
            o = bs::FindObject(name);
            if (!o) error = "no object named '" + name + "' in the scene";
        } else {
            error = "expected an object=\"NAME\" or template=\"NAME\" attribute";
        }
        // Either the search failed and `error` is already set, or the object itself was asked for.
        // componentType is dereferenced only past this point, for component targets.
        if (!o || target == bs::RefTarget::SceneObject) return o;
        bs::Component* c = o->GetComponent(*componentType);
        if (!c) error = "object '" + o->name + "' has no component " + componentType->name;
        return c;
    }
};

// Where the element's "<" stands (the parser notes where its name begins).
size_t ElementStart(pugi::xml_node node) {
    // In <a><b/></a> the name b begins at offset 4, so the result is 3. The parser gives a
    // negative offset when it knows none, and 0 then stands in for it.
    const ptrdiff_t at = node.offset_debug();
    return at > 0 ? static_cast<size_t>(at - 1) : 0;
}

bool IsNil(pugi::xml_node node) {
    // Only the exact value "true" counts; nil="1" leaves the element to be read as an ordinary
    // value.
    const pugi::xml_attribute nil = node.attribute("nil");
    return nil && std::string_view(nil.value()) == "true";
}

template <class N>
std::optional<N> ParseNumber(std::string_view text) {
    // Blanks around the number are dropped here because from_chars, unlike strtod, doesn't skip
    // leading ones.
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\n' || text.front() == '\r'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\n' || text.back() == '\r'))
        text.remove_suffix(1);
    // from_chars takes a minus sign but refuses a plus.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    N value{};
    if constexpr (requires(const char* p) { std::from_chars(p, p, value); }) {
        const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
        // The number must use up the whole text. "3.5" read as an integer stops at the point and
        // is refused, which lets ReadByForm go on to try it as a double; "12 px" is refused for
        // both. A number too large for N is refused by the error code.
        if (r.ec != std::errc() || r.ptr != text.data() + text.size() || text.empty()) return std::nullopt;
    } else {
        // Without floating-point from_chars: strtod on the same text, refusing what from_chars
        // refuses (hexadecimal, a value out of range).
        if (text.empty() || text.find_first_of("xX") != std::string_view::npos) return std::nullopt;
        // strtod needs a terminating zero, which a string_view doesn't promise, so the text is
        // copied.
        const std::string copy(text);
        char* end = nullptr;
        // strtod sets errno on a range error but doesn't clear it on success, so an old value
        // would look like a failure.
        errno = 0;
        const double d = std::strtod(copy.c_str(), &end);
        if (end != copy.c_str() + copy.size() || errno == ERANGE) return std::nullopt;
        value = static_cast<N>(d);
    }
    return value;
}

bool HasElementChildren(pugi::xml_node node) {
    // The document is parsed with its blank text kept, so the mere presence of a child doesn't
    // make an element a container; the type has to be checked.
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element) return true;
    return false;
}

json ReadByForm(pugi::xml_node node) {
    if (IsNil(node)) return nullptr;
    if (HasElementChildren(node)) {
        // Children that are all named "item" make an array; a single other name turns the whole
        // into an object. In an object a repeated name keeps its last value.
        bool allItems = true;
        for (pugi::xml_node c : node.children())
            if (c.type() == pugi::node_element && std::string_view(c.name()) != "item") allItems = false;
        json out = allItems ? json::array() : json::object();
        for (pugi::xml_node c : node.children()) {
            if (c.type() != pugi::node_element) continue;
            if (allItems) out.push_back(ReadByForm(c));
            else out[c.name()] = ReadByForm(c);
        }
        return out;
    }
    const std::string text = node.text().get();
    // Integers are tried before doubles so that 12 stays an integer. The order settles the type by
    // looks alone: "12" becomes a number, "1.5" a double, "true" a boolean and "abc" a text.
    if (auto i = ParseNumber<long long>(text)) return *i;
    if (auto d = ParseNumber<double>(text)) return *d;
    if (text == "true" || text == "false") return text == "true";
    return text;
}

// The element as the content value of its field. Text that doesn't fit the kind stays a text,
// so that the field's own loader reports the mismatch in its words.
json ReadValue(pugi::xml_node node, const Shape& shape) {
    // Nil comes before the kinds, so a null is possible for a field of whatever kind.
    if (IsNil(node)) return nullptr;
    const std::string text = node.text().get();
    switch (shape.kind) {
        case bs::FieldKind::Int:
            if (auto i = ParseNumber<long long>(text)) return *i;
            return text;
        case bs::FieldKind::Float:
        case bs::FieldKind::Double:
            if (auto d = ParseNumber<double>(text)) return *d;
            return text;
        case bs::FieldKind::Bool:
            // Both spellings are accepted on reading, though WriteByForm writes true and false.
            if (text == "true" || text == "1") return true;
            if (text == "false" || text == "0") return false;
            return text;
        case bs::FieldKind::String:
            return text;
        case bs::FieldKind::Reference:
            if (const auto a = node.attribute("template")) return json{{"template", a.value()}};
            if (const auto a = node.attribute("object")) return json{{"object", a.value()}};
            // An empty element counts as no reference, the same as nil. Other text is taken as an
            // asset's name for XmlResolver to look up.
            if (text.empty()) return nullptr;
            return text;
        case bs::FieldKind::Array: {
            json out = json::array();
            for (pugi::xml_node c : node.children()) {
                if (c.type() != pugi::node_element) continue;
                // This mirrors WriteValue: inner arrays are read by form, other items by the
                // element's shape.
                out.push_back(shape.itemsByForm ? ReadByForm(c) : ReadValue(c, shape.Element()));
            }
            return out;
        }
        case bs::FieldKind::Struct: {
            if (shape.record) {
                json out = json::object();
                for (pugi::xml_node c : node.children()) {
                    if (c.type() != pugi::node_element) continue;
                    const bs::FieldInfo* field = nullptr;
                    for (const auto& f : shape.record->fields)
                        if (f.name == c.name()) field = &f;
                    // A name that the record doesn't have is passed on by form instead of being
                    // dropped, so the field's loader still gets to see it.
                    out[c.name()] = field ? ReadValue(c, Shape::Of(*field)) : ReadByForm(c);
                }
                return out;
            }
            Shape number;
            number.kind = bs::FieldKind::Float;
            json out = json::array();
            for (pugi::xml_node c : node.children())
                if (c.type() == pugi::node_element) out.push_back(ReadValue(c, number));
            return out;
        }
    }
    // Reached by the kinds that have no case above; their text is handed on unchanged.
    return text;
}

bool IsBomAt(const std::string& s) { return s.size() >= 3 && s.compare(0, 3, kBom) == 0; }

// Offset of the first byte that doesn't belong to a well-formed UTF-8 sequence (overlong
// forms, surrogates and values past U+10FFFF included), or npos.
size_t FirstInvalidUtf8(const std::string& s) {
    // Unsigned matters: where char is signed, bytes from 0x80 up would be negative and pass the
    // ASCII test below.
    const auto* b = reinterpret_cast<const unsigned char*>(s.data());
    const size_t n = s.size();
    size_t i = 0;
    while (i < n) {
        const unsigned char c = b[i];
        size_t len = 0;
        uint32_t cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            len = 2;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            len = 4;
            cp = c & 0x07;
        } else {
            // A continuation byte without a lead byte, or a byte from 0xF8 up, can't start a
            // sequence.
            return i;
        }
        // The text ends inside the sequence; checking here keeps the loop below from reading past
        // the end.
        if (i + len > n) return i;
        for (size_t k = 1; k < len; ++k) {
            if ((b[i + k] & 0xC0) != 0x80) return i;
            // A continuation byte adds six bits. E2 82 AC starts with 2, becomes 0x82 and then
            // 0x20AC.
            cp = (cp << 6) | (b[i + k] & 0x3F);
        }
        // A sequence longer than its value needs is refused: C0 80 has two bytes but decodes to 0,
        // below the 0x80 where two bytes begin. The offset returned is that of the lead byte.
        const bool overlong = (len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000);
        if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return i;
        i += len;
    }
    return std::string::npos;
}

// Parses `body` (no byte-order mark); a problem text when it is not one XML document. The
// parser runs in fragment mode so that text outside the root reaches us; the one-root rule
// is checked here.
std::string ParseProblem(pugi::xml_document& doc, const std::string& body) {
    // This comes first because the parser doesn't check UTF-8 itself and would let bad bytes
    // through into the values.
    const size_t bad = FirstInvalidUtf8(body);
    if (bad != std::string::npos) return "invalid UTF-8 at " + bs::DescribeTextPosition(body, bad);
    // parse_ws_pcdata keeps text made of blanks alone, so a string value of spaces survives a save
    // and a load. An empty result of this function leaves `doc` filled, and ReadObject goes on
    // with it.
    const pugi::xml_parse_result parsed = doc.load_buffer(
        body.data(), body.size(), pugi::parse_default | pugi::parse_ws_pcdata | pugi::parse_fragment, pugi::encoding_utf8);
    auto at = [&body](ptrdiff_t offset) {
        // A negative offset, which means that the position is unknown, is reported as the start of
        // the text.
        return "malformed XML at " + bs::DescribeTextPosition(body, static_cast<size_t>(std::max<ptrdiff_t>(offset, 0)));
    };
    if (!parsed) return at(parsed.offset) + ": " + parsed.description();
    bool seenRoot = false;
    for (pugi::xml_node n : doc.children()) {
        if (n.type() == pugi::node_element) {
            if (seenRoot) return at(static_cast<ptrdiff_t>(ElementStart(n))) + ": a second root element";
            seenRoot = true;
        } else if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) {
            // Line breaks between the declaration and the root arrive as text nodes too, so blanks
            // must be let through.
            if (std::string_view(n.value()).find_first_not_of(" \t\r\n") != std::string_view::npos)
                return at(n.offset_debug()) + ": text outside the root element";
        }
    }
    // Fragment mode accepts a text without elements, so an empty file gets as far as this check.
    if (!seenRoot) return at(static_cast<ptrdiff_t>(body.size())) + ": no root element";
    return "";
}

// Gives the full path, or an empty string after logging why there is none.
std::string FolderFile(const std::string& folder, const std::string& fileName) {
    // A run without a data folder keeps nothing: "/NAME" would be a file at the root.
    if (folder.empty()) {
        bs::Log::Error("XML file '" + fileName + "' is not kept: this run has no data folder");
        return "";
    }
    if (!XMLSerialization::IsSafeFileName(fileName)) {
        bs::Log::Error("XML file name '" + fileName + "' is refused: it must be a plain file name inside " + folder);
        return "";
    }
    return folder + "/" + fileName;
}

void DeleteIfThere(const std::string& path) {
    if (path.empty()) return;
    std::error_code ec;
    // With an error code, remove() doesn't throw, and a missing file is no error: it just returns
    // false.
    fs::remove(path, ec);
    if (ec) bs::Log::Error("Can't delete " + path + ": " + ec.message());
}

bool ExistsFile(const std::string& path) {
    std::error_code ec;
    // A folder of that name doesn't count. A failed query gives false instead of an exception.
    return !path.empty() && fs::is_regular_file(path, ec);
}

}  // namespace

std::string XMLSerialization::UTF8ByteArrayToString(const std::vector<uint8_t>& characters) {
    // The bytes are copied one for one in both directions; nothing is converted or checked as
    // UTF-8.
    return std::string(characters.begin(), characters.end());
}

std::vector<uint8_t> XMLSerialization::StringToUTF8ByteArray(const std::string& pXmlString) {
    return std::vector<uint8_t>(pXmlString.begin(), pXmlString.end());
}

// Writes the text as it is given, without a check that it is XML or that the path lies in a data
// folder.
bool XMLSerialization::CreateXML(const std::string& sPath, const std::string& _data) {
    std::string error;
    if (bs::WriteFileAtomically(sPath, _data, error)) return true;
    bs::Log::Error("Can't write " + sPath + ": " + error);
    return false;
}

// Returns the text without checking its XML; FindXmlDamage does that. A failed read is logged and
// gives no value, so an empty file can still be told from a failure.
std::optional<std::string> XMLSerialization::LoadXML(const std::string& sPath) {
    std::string text;
    if (const bs::FileRead read = bs::ReadBoundedFile(sPath, bs::FileCap::kXmlSave, text, bs::Links::Refuse); !read) {
        bs::Log::Error("Can't read " + sPath + ": " + read.problem);
        return std::nullopt;
    }
    if (IsBomAt(text)) text.erase(0, 3);
    return text;
}

// The schema points into the record's own field table, so the record must outlive it. Unlike the
// overload for types, this one doesn't ask whether a field is public.
XMLSerialization::Schema XMLSerialization::MakeSchema(const bs::RecordType& record) {
    Schema s;
    s.typeName = record.name;
    for (const auto& f : record.fields)
        if (!f.nonSerialized && !f.isStatic) s.fields.push_back(&f);
    return s;
}

XMLSerialization::Schema XMLSerialization::MakeSchema(const bs::TypeInfo& type) {
    Schema s;
    s.typeName = type.name;
    std::vector<const bs::TypeInfo*> chain;
    // The walk goes from the type up to its root, and inserting at the front turns that round, so
    // base class fields come first in the file.
    for (const bs::TypeInfo* t = &type; t; t = t->base) chain.insert(chain.begin(), t);
    for (const bs::TypeInfo* t : chain)
        for (const auto& f : t->fields)
            if (f.IsPublic() && !f.nonSerialized && !f.isStatic) s.fields.push_back(&f);
    return s;
}

// `owner` comes without a type, so it must be an object of the type that the schema was made from.
std::string XMLSerialization::WriteObject(const void* owner, const Schema& schema) {
    pugi::xml_document doc;
    pugi::xml_node decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "utf-8";
    pugi::xml_node root = doc.append_child(schema.typeName.c_str());
    XmlNamer namer;
    for (const bs::FieldInfo* f : schema.fields) {
        json value;
        f->accessor->Save(owner, namer, bs::WriterOf(value));
        WriteValue(root.append_child(f->name.c_str()), Shape::Of(*f), value);
    }
    std::ostringstream out;
    // Raw format adds no line breaks or indents, so the elements hold just the text that was set.
    // The declaration is a node of its own, and the parser library adds a default one only when
    // there is none.
    doc.save(out, "", pugi::format_raw | pugi::format_write_bom, pugi::encoding_utf8);
    return out.str();
}

// Problems are appended, and the result is judged by whether the list is empty, so the caller must
// pass an empty one. Unreadable means that no field was loaded; FieldProblems means that the other
// fields were. A field without an element in the text isn't touched.
XMLSerialization::ReadResult XMLSerialization::ReadObject(void* owner, const Schema& schema, const std::string& text,
                                                          std::vector<std::string>& problems) {
    // Offsets count from the first byte after a byte-order mark, so positions are reported
    // in the text as it stands without one.
    const size_t skip = IsBomAt(text) ? 3 : 0;
    const std::string body = text.substr(skip);
    pugi::xml_document doc;
    if (std::string problem = ParseProblem(doc, body); !problem.empty()) {
        problems.push_back(std::move(problem));
        return ReadResult::Unreadable;
    }
    const pugi::xml_node root = doc.document_element();
    // The root's name guards against loading the data of another type whose fields happen to share
    // names.
    if (schema.typeName != root.name()) {
        problems.push_back("the root element is <" + std::string(root.name()) + ">, expected <" + schema.typeName + ">");
        return ReadResult::Unreadable;
    }
    XmlResolver resolver;
    for (pugi::xml_node node : root.children()) {
        if (node.type() != pugi::node_element) continue;
        const std::string where = bs::DescribeTextPosition(body, ElementStart(node));
        const bs::FieldInfo* field = nullptr;
        // The search runs on after a match, so the last field of that name wins; in a type's
        // schema that is the one from the most derived class.
        for (const bs::FieldInfo* f : schema.fields)
            if (f->name == node.name()) field = f;
        if (!field) {
            problems.push_back("unknown field '" + std::string(node.name()) + "' of " + schema.typeName + " at " + where);
            continue;
        }
        const std::string e = field->accessor->Load(owner, bs::ContentOf(ReadValue(node, Shape::Of(*field))), resolver);
        // A field that fails doesn't stop the loop, so one pass gathers the problems of the whole
        // file.
        if (!e.empty()) problems.push_back("field '" + field->name + "' at " + where + ": " + e);
    }
    return problems.empty() ? ReadResult::Ok : ReadResult::FieldProblems;
}

void XMLSerialization::ReportProblems(const std::string& where, const std::vector<std::string>& problems,
                                      const std::string& keptAs) {
    std::string line = where + ": ";
    for (size_t i = 0; i < problems.size(); ++i) line += (i ? "; " : "") + problems[i];
    if (!keptAs.empty()) line += "; the file was kept as " + keptAs + " and defaults are used for what could not be read";
    bs::Log::Error(line);
}

bool XMLSerialization::SaveAt(const std::string& path, const std::string& text) {
    // An empty path was already reported by FolderFile, so it fails here without a second line.
    return !path.empty() && CreateXML(path, text);
}

XMLSerialization::ReadResult XMLSerialization::LoadFileInto(void* owner, const Schema& schema, const std::string& path,
                                                            bool& found) {
    found = false;
    if (path.empty() || !ExistsFile(path)) {
        // The same holds here: the missing file is logged only when there was a path to look for.
        if (!path.empty()) bs::Log::Error("Can't read " + path + ": there is no such file");
        return ReadResult::Unreadable;
    }
    std::string text;
    if (const bs::FileRead read = bs::ReadBoundedFile(path, bs::FileCap::kXmlSave, text, bs::Links::Refuse); !read) {
        bs::Log::Error("Can't read " + path + ": " + read.problem);
        return ReadResult::Unreadable;
    }
    // `found` tells that the file was read, not that it was good: a damaged file also leaves it
    // true.
    found = true;
    std::vector<std::string> problems;
    const ReadResult r = ReadObject(owner, schema, text, problems);
    if (r != ReadResult::Ok) {
        // One bad field is enough to move the file. What did load stays in `owner`, and since the
        // path is now free, a later save doesn't overwrite the damaged copy.
        const std::string aside = bs::MoveAside(path);
        ReportProblems(path, problems, aside.empty() ? std::string("(it could not be moved)") : aside);
    }
    return r;
}

void XMLSerialization::DeleteFileFromCache(const std::string& fileName) {
    // A refused name gives an empty path, which DeleteIfThere ignores, so nothing is deleted.
    DeleteIfThere(CacheFilePath(fileName));
}
bool XMLSerialization::FileExistsInCache(const std::string& fileName) { return ExistsFile(CacheFilePath(fileName)); }
void XMLSerialization::DeleteFileFromPersistentStorage(const std::string& fileName) {
    DeleteIfThere(PersistentFilePath(fileName));
}
bool XMLSerialization::FileExistsInPersistentStorage(const std::string& fileName) {
    return ExistsFile(PersistentFilePath(fileName));
}

std::string XMLSerialization::CacheFilePath(const std::string& fileName) {
    return FolderFile(bs::Platform::Get().TemporaryCachePath(), fileName);
}
std::string XMLSerialization::PersistentFilePath(const std::string& fileName) {
    return FolderFile(bs::Platform::Get().PersistentDataPath(), fileName);
}

std::string XMLSerialization::FindXmlDamage(const std::string& text) {
    pugi::xml_document doc;
    // An empty answer means one well-formed document. Positions are counted without the byte-order
    // mark, as in ReadObject.
    return ParseProblem(doc, IsBomAt(text) ? text.substr(3) : text);
}

bool XMLSerialization::IsSafeFileName(const std::string& fileName) {
    // Two dots are refused wherever they stand, so "a..b" is turned down as well as "..".
    if (fileName.empty() || fileName.find("..") != std::string::npos) return false;
    for (char c : fileName)
        if (c == '/' || c == '\\' || c == '\0') return false;
    return true;
}
