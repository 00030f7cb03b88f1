#include "engine/platform/preferences.h"

#include <algorithm>
#include <climits>
#include <filesystem>
#include <map>
#include <variant>

#include <nlohmann/json.hpp>

#include "engine/core/bounded_file.h"
#include "engine/core/json_text.h"
#include "engine/core/log.h"
#include "engine/core/run_context.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/background_file_writer.h"

namespace bs::Prefs {

namespace {

using Value = std::variant<int, std::string>;
struct Store {
    // Empty means memory only: values can be set and read, and Save succeeds without writing.
    std::string path;
    std::map<std::string, Value> values;
    // Set while the map holds changes neither handed to the writer nor saved. It stays false when
    // a background write fails, because the writer keeps that text and retries.
    bool dirty = false;
    BackgroundFileWriter writer;  // last member: stopped (and its last text written) before the rest goes
};
Store& S() { return RunLocal<Store>(RunSlot::Prefs); }

std::string Serialise() {
    nlohmann::json j = nlohmann::json::object();
    for (const auto& [k, v] : S().values) {
        if (auto* i = std::get_if<int>(&v)) j[k] = *i;
        else j[k] = std::get<std::string>(v);
    }
    // Keys and texts must be valid UTF-8, as dump throws on anything else.
    return j.dump(2) + "\n";
}

void Load() {
    Store& s = S();
    s.values.clear();
    s.dirty = false;
    if (s.path.empty()) return;
    RemoveStaleTempFiles(std::filesystem::path(s.path).parent_path().string());
    std::string text;
    // The file is the store's own: a link in its place is not followed. Whatever can't be read
    // (a FIFO, a folder, a huge file, one without permission) is moved aside like a damaged
    // file: it may still hold the child's settings, and the next save must not fail on it or
    // replace it.
    const FileRead read = ReadBoundedFile(s.path, FileCap::kPreferences, text, Links::Refuse);
    if (read.Missing()) return;
    nlohmann::json j;
    std::string problem = read ? ParseJsonText(text, j) : read.problem;
    if (problem.empty() && !j.is_object()) problem = "it does not hold a JSON object";
    if (!problem.empty()) {
        const std::string aside = MoveAside(s.path);
        Log::Error("Preferences file " + s.path + (read ? " is damaged (" : " can't be read (") + problem + "); it was kept as " +
                   (aside.empty() ? std::string("(could not be moved)") : aside) + " and defaults are used");
        return;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        const auto& v = it.value();
        if (v.is_number_integer() && !v.is_number_unsigned() && v.get<long long>() >= INT_MIN && v.get<long long>() <= INT_MAX)
            s.values[it.key()] = v.get<int>();
        else if (v.is_number_unsigned() && v.get<unsigned long long>() <= INT_MAX)
            s.values[it.key()] = v.get<int>();
        else if (v.is_string())
            s.values[it.key()] = v.get<std::string>();
        else
            Log::Warning("Preferences file " + s.path + ": key '" + it.key() + "' holds neither a whole number nor a text; ignored");
    }
}

}  // namespace

void Open(const std::string& path) {
    // Must come before the path changes: unsaved values still belong to the old file. Forget then
    // drops what could not be written there.
    Flush();
    S().writer.Forget();
    S().path = path;
    Load();
}

const std::string& Path() { return S().path; }

int GetInt(const std::string& key, int defaultValue) {
    auto it = S().values.find(key);
    if (it == S().values.end()) return defaultValue;
    // A value of the other type counts as absent, though HasKey finds it: after SetString("x",
    // "5"), GetInt("x", 1) gives 1.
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
    // A number under this key is never equal to a text, so the text replaces it and counts as a
    // change.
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
    // Asked before the clear, so emptying an empty map causes no write.
    if (!S().values.empty()) S().dirty = true;
    S().values.clear();
}

bool Save() {
    Store& s = S();
    if (s.path.empty()) {
        s.dirty = false;
        return true;
    }
    s.writer.DropPending();
    std::string error;
    const bool ok = WriteFileAtomically(s.path, Serialise(), error);
    s.writer.NoteDirectWrite(ok, error);
    if (!ok) {
        // dirty is left as it was, so unsaved changes go to the writer at the next SaveIfDirty.
        Log::Error("Preferences can't be saved: " + error);
        return false;
    }
    s.dirty = false;
    return true;
}

void SaveIfDirty() {
    Store& s = S();
    if (s.dirty) {
        if (s.path.empty()) s.dirty = false;
        else {
            s.writer.Hand(s.path, Serialise());
            s.dirty = false;
        }
    }
    // Asked even when nothing is dirty, since a write handed over in an earlier call may have
    // ended only now.
    const BackgroundFileWriter::News news = s.writer.TakeNews();
    if (news.failed)
        Log::Error("Preferences can't be saved: " + news.error + "; the game keeps them and tries again now and then");
    else if (news.recovered)
        Log::Info("Preferences are saved again");
}

bool Flush() {
    Store& s = S();
    if (s.dirty && !s.path.empty()) {
        s.writer.Hand(s.path, Serialise());
        s.dirty = false;
    }
    // Waits even if nothing was dirty here, because an earlier text may still be on its way to
    // disk.
    const bool ok = s.writer.Wait();
    SaveIfDirty();  // reports a failure that has not been reported yet
    return ok;
}

}  // namespace bs::Prefs
