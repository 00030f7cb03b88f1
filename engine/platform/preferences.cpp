#include "engine/platform/preferences.h"

#include <filesystem>
#include <map>
#include <variant>

#include <nlohmann/json.hpp>

#include "engine/core/json_text.h"
#include "engine/core/log.h"
#include "engine/platform/atomic_file.h"

namespace bs::Prefs {

namespace {
using Value = std::variant<int, std::string>;
struct Store {
    std::string path;
    std::map<std::string, Value> values;
    bool dirty = false;
};
Store& S() {
    static Store s;
    return s;
}

void Load() {
    Store& s = S();
    s.values.clear();
    s.dirty = false;
    std::error_code ec;
    if (s.path.empty() || !std::filesystem::exists(s.path, ec)) return;
    std::string text;
    if (!ReadWholeFile(s.path, text)) {
        Log::Error("Preferences file " + s.path + " can't be read; defaults are used");
        return;
    }
    nlohmann::json j;
    std::string problem = ParseJsonText(text, j);
    if (problem.empty() && !j.is_object()) problem = "it does not hold a JSON object";
    if (!problem.empty()) {
        const std::string aside = MoveAside(s.path);
        Log::Error("Preferences file " + s.path + " is damaged (" + problem + "); it was kept as " +
                   (aside.empty() ? std::string("(could not be moved)") : aside) + " and defaults are used");
        return;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.value().is_number_integer()) s.values[it.key()] = it.value().get<int>();
        else if (it.value().is_string()) s.values[it.key()] = it.value().get<std::string>();
        else Log::Warning("Preferences file " + s.path + ": key '" + it.key() + "' holds neither a number nor a text; ignored");
    }
}
}  // namespace

void Open(const std::string& path) {
    S().path = path;
    Load();
}

const std::string& Path() { return S().path; }

int GetInt(const std::string& key, int defaultValue) {
    auto it = S().values.find(key);
    if (it == S().values.end()) return defaultValue;
    if (auto* v = std::get_if<int>(&it->second)) return *v;
    return defaultValue;
}

void SetInt(const std::string& key, int value) {
    // Looked up, not indexed: indexing would put a 0 in first, and then setting 0 on a new key
    // would look like no change and never be written.
    auto it = S().values.find(key);
    if (it != S().values.end())
        if (auto* old = std::get_if<int>(&it->second); old && *old == value) return;
    S().values[key] = value;
    S().dirty = true;
}

std::string GetString(const std::string& key, const std::string& defaultValue) {
    auto it = S().values.find(key);
    if (it == S().values.end()) return defaultValue;
    if (auto* v = std::get_if<std::string>(&it->second)) return *v;
    return defaultValue;
}

void SetString(const std::string& key, const std::string& value) {
    auto it = S().values.find(key);
    if (it != S().values.end())
        if (auto* old = std::get_if<std::string>(&it->second); old && *old == value) return;
    S().values[key] = value;
    S().dirty = true;
}

bool HasKey(const std::string& key) { return S().values.count(key) != 0; }

void DeleteKey(const std::string& key) {
    if (S().values.erase(key)) S().dirty = true;
}

void DeleteAll() {
    if (!S().values.empty()) S().dirty = true;
    S().values.clear();
}

bool Save() {
    Store& s = S();
    if (s.path.empty()) {
        s.dirty = false;
        return true;
    }
    nlohmann::json j = nlohmann::json::object();
    for (const auto& [k, v] : s.values) {
        if (auto* i = std::get_if<int>(&v)) j[k] = *i;
        else j[k] = std::get<std::string>(v);
    }
    std::string error;
    if (!WriteFileAtomically(s.path, j.dump(2) + "\n", error)) {
        Log::Error("Preferences can't be saved: " + error);
        return false;
    }
    s.dirty = false;
    return true;
}

void SaveIfDirty() {
    if (S().dirty) Save();
}

}  // namespace bs::Prefs
