/*
 * Reads skin files, JSON texts with three base styles and a list of custom ones, into GuiSkin
 * objects, and makes them loadable by name. The registered loader builds the path and calls
 * LoadSkinFile, which parses the text and hands each style to a StyleReader. Base styles are read
 * first because custom styles may start as copies of them. Mistakes in a file are logged and
 * mostly cost just the field concerned, so a damaged file still gives a skin; a missing one gives
 * null.
 */
#include "engine/imgui/skin_file.h"

#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/core/asset_adding.h"
#include "engine/core/bounded_file.h"
#include "engine/core/content_json.h"
#include "engine/core/content_loader.h"
#include "engine/core/json_text.h"
#include "engine/core/log.h"
#include "engine/core/number_range.h"

namespace bs {

// Copies field by field, so a field added to GuiSkin has to be added here too. The styles are
// independent copies, but their backgrounds are plain pointers and both skins share the textures.
std::unique_ptr<GuiSkin> CloneSkin(const GuiSkin& skin) {
    auto copy = std::make_unique<GuiSkin>();
    copy->name = skin.name;
    copy->path = skin.path;
    copy->box = skin.box;
    copy->button = skin.button;
    copy->label = skin.label;
    copy->customStyles = skin.customStyles;
    return copy;
}

namespace {
using json = nlohmann::json;

// The position in the list is cast straight to TextAnchor, so the names must stay in the order of
// the enum: "MiddleCenter" is at index 4 and becomes value 4. The match is exact, including upper
// and lower case.
TextAnchor AnchorFromName(const std::string& s, bool& ok) {
    static constexpr const char* const names[] = {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
                                  "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"};
    for (int i = 0; i < 9; ++i)
        if (s == names[i]) {
            ok = true;
            return static_cast<TextAnchor>(i);
        }
    ok = false;
    return TextAnchor::UpperLeft;
}

// Reads one style object over a style that already holds values. Fields the file does not name are
// left alone, which is what lets a custom style extend another. The two strings serve only to say
// in the log where a problem is.
struct StyleReader {
    std::string file;
    std::string context;

    void Error(const std::string& field, const std::string& what) const {
        // The message itself decides the level: one made up only of range notes is a warning,
        // anything else an error.
        Log::Write(IsOnlyRangeNotes(what) ? LogLevel::Warning : LogLevel::Error,
                   file + ": " + context + ", field '" + field + "': " + what);
    }

    bool ReadColor(const json& j, const std::string& field, Color& out) const {
        const std::string e = detail::LoadStruct(out, ContentOf(j));
        if (!e.empty()) Error(field, e);
        // A colour with nothing worse than range notes still counts as read.
        return e.empty() || IsOnlyRangeNotes(e);
    }

    // A number of the file into an int or float of the skin, within the range it can hold.
    void ReadInt(const json& v, const std::string& field, int& out) const {
        // The JSON library throws when a value that is not a number is asked for as a double, so
        // callers check the type first. The same holds for ReadFloat.
        if (const std::string note = FitToInt(v.get<double>(), out); !note.empty()) Error(field, note);
    }
    void ReadFloat(const json& v, const std::string& field, float& out) const {
        if (const std::string note = FitToFloat(v.get<double>(), out); !note.empty()) Error(field, note);
    }

    // The file's order is left, right, top, bottom: [4, 6, 2, 3] gives left 4, right 6, top 2,
    // bottom 3.
    void ReadOffset(const json& j, const std::string& field, RectOffset& out) const {
        if (!j.is_array() || j.size() != 4) {
            Error(field, "expected [left, right, top, bottom]");
            return;
        }
        // All four are checked before any is read, so a bad entry leaves the whole offset as it
        // was instead of half changed.
        for (const auto& v : j)
            if (!v.is_number()) {
                Error(field, "expected numbers");
                return;
            }
        RectOffset read;
        ReadInt(j[0], field, read.left);
        ReadInt(j[1], field, read.right);
        ReadInt(j[2], field, read.top);
        ReadInt(j[3], field, read.bottom);
        out = read;
    }

    void ReadState(const json& j, const std::string& field, GuiStyleState& out) const {
        if (!j.is_object()) {
            Error(field, "expected an object with \"background\" and \"textColor\"");
            return;
        }
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (it.key() == "background") {
                // An explicit null removes the picture, which is how a style can drop the
                // background it took from the one it extends.
                if (it.value().is_null()) out.background = nullptr;
                else if (!it.value().is_string()) Error(field + ".background", "expected a texture name");
                else {
                    // The result is stored before it is checked, so an unknown name leaves the
                    // state without a picture even if it had one from its base.
                    out.background = AssetRegistry::Get<Texture>(it.value().get<std::string>(), false);
                    if (!out.background) Error(field + ".background", "no texture named '" + it.value().get<std::string>() + "'");
                }
            } else if (it.key() == "textColor") {
                ReadColor(it.value(), field + ".textColor", out.textColor);
            } else {
                Error(field, "unknown field '" + it.key() + "'");
            }
        }
    }

    // Goes through the keys present in the file rather than a list of expected ones, so a misspelt
    // field is reported instead of silently having no effect.
    void Read(const json& j, GuiStyle& s) const {
        if (!j.is_object()) {
            Log::Error(file + ": " + context + ": expected a style object");
            return;
        }
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& k = it.key();
            const json& v = it.value();
            if (k == "name") {
                if (v.is_string()) s.name = v.get<std::string>();
                else Error(k, "expected a text");
            } else if (k == "normal") ReadState(v, k, s.normal);
            else if (k == "hover") ReadState(v, k, s.hover);
            else if (k == "active") ReadState(v, k, s.active);
            else if (k == "border") ReadOffset(v, k, s.border);
            else if (k == "padding") ReadOffset(v, k, s.padding);
            else if (k == "font") {
                if (v.is_string()) s.font = v.get<std::string>();
                else Error(k, "expected a font family name");
            } else if (k == "fontSize") {
                // The JSON library keeps 16 and 16.0 apart, so a size written as 16.0 is refused
                // here.
                if (v.is_number_integer()) ReadInt(v, k, s.fontSize);
                else Error(k, "expected a whole number");
            } else if (k == "bold") {
                if (v.is_boolean()) s.bold = v.get<bool>();
                else Error(k, "expected true or false");
            } else if (k == "alignment") {
                // Stays false for a value that is not a text, so one message covers both a wrong
                // type and an unknown name. An unknown name also sets UpperLeft; a wrong type
                // leaves the alignment alone.
                bool ok = false;
                if (v.is_string()) s.alignment = AnchorFromName(v.get<std::string>(), ok);
                if (!ok) Error(k, "expected one of UpperLeft ... LowerRight");
            } else if (k == "wordWrap") {
                if (v.is_boolean()) s.wordWrap = v.get<bool>();
                else Error(k, "expected true or false");
            } else if (k == "outlineColor") ReadColor(v, k, s.outlineColor);
            else if (k == "outlineWidth") {
                if (v.is_number()) ReadFloat(v, k, s.outlineWidth);
                else Error(k, "expected a number");
            } else if (k == "extends") {
                // handled by the caller
            } else {
                Error(k, "unknown field");
            }
        }
    }
};
}  // namespace

// Null means only that there is no such file. A file that cannot be read or parsed gives a skin
// with default styles, marked as a placeholder, so callers still have something to draw with.
std::unique_ptr<GuiSkin> LoadSkinFile(const std::string& path) {
    std::string text;
    const FileRead read = ReadBoundedFile(path, FileCap::kSkin, text);
    if (read.Missing()) return nullptr;
    auto skin = std::make_unique<GuiSkin>();
    skin->path = path;
    if (!read) {
        Log::Error(path + ": " + read.problem + "; the default look is used");
        skin->placeholder = true;
        return skin;
    }
    json j;
    if (const std::string problem = ParseJsonText(text, j); !problem.empty()) {
        Log::Error(path + ": " + problem + "; the default look is used");
        skin->placeholder = true;
        return skin;
    }
    if (!j.is_object()) {
        Log::Error(path + ": expected an object");
        return skin;
    }
    // Named base styles that custom styles may extend: {"extends": "button", ...}.
    auto base = [&](const json& style, const GuiStyle& fallback) -> GuiStyle {
        // The presence test has to come before the lookup: indexing a const JSON object with a key
        // it lacks is undefined behaviour.
        if (style.is_object() && style.contains("extends") && style["extends"].is_string()) {
            const std::string b = style["extends"].get<std::string>();
            if (b == "box") return skin->box;
            if (b == "button") return skin->button;
            if (b == "label") return skin->label;
            // Finds only custom styles that come earlier in the array, since each is added after
            // it is read: number 2 can extend 0 or 1, but not itself or 3. With equal names the
            // first wins. The result is a copy, so it stays valid when the array grows.
            for (const auto& s : skin->customStyles)
                if (s.name == b) return s;
            Log::Error(path + ": style extends unknown style '" + b + "'");
        }
        return fallback;
    };
    // The order is set here and not by the file, so the base styles are complete before a custom
    // style copies one. A style the file lacks keeps its defaults.
    for (const char* key : {"box", "button", "label"}) {
        if (!j.contains(key)) continue;
        GuiStyle& s = std::string(key) == "box" ? skin->box : std::string(key) == "button" ? skin->button : skin->label;
        s.name = key;
        StyleReader{path, std::string("style '") + key + "'"}.Read(j[key], s);
    }
    if (j.contains("customStyles")) {
        const json& arr = j["customStyles"];
        if (!arr.is_array()) {
            Log::Error(path + ": field 'customStyles': expected an array");
        } else {
            for (size_t i = 0; i < arr.size(); ++i) {
                GuiStyle s = base(arr[i], GuiStyle{});
                // The copy brings its base's name along. Without this, an unnamed style extending
                // "title" would be called "title" too.
                s.name.clear();
                StyleReader{path, "custom style " + std::to_string(i)}.Read(arr[i], s);
                // Added even when its entry could not be read, because screens pick custom styles
                // by index and a gap would shift all the later ones.
                skin->customStyles.push_back(std::move(s));
            }
        }
    }
    return skin;
}

// Has to run before a skin is first asked for by name. The content root is looked up at each load,
// not here; the name "menu" leads to skins/menu.json below it.
void RegisterSkinAssets() {
    AssetRegistry::RegisterKind(GuiSkin::kKind, [](const std::string& name) -> std::unique_ptr<Asset> {
        const auto path = std::filesystem::path(AssetRegistry::ContentRoot()) / "skins" / (name + ".json");
        return LoadSkinFile(path.string());
    });
}

}  // namespace bs
