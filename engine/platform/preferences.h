// The preferences store: integers and texts by key, kept in a JSON file in the data folder.
// Changes are written at the end of the frame in which they happen, atomically (temporary
// file, fsync, rename). A corrupt file is reported, kept aside, and defaults are used.
#pragma once

#include <string>

namespace bs::Prefs {

// Uses `path` as the store, reading what it holds. With an empty path the store lives in
// memory only (tests).
void Open(const std::string& path);
const std::string& Path();

int GetInt(const std::string& key, int defaultValue = 0);
void SetInt(const std::string& key, int value);
std::string GetString(const std::string& key, const std::string& defaultValue = "");
void SetString(const std::string& key, const std::string& value);
bool HasKey(const std::string& key);
void DeleteKey(const std::string& key);
void DeleteAll();

// Writes pending changes now. Returns false (with an error line) when the file can't be written.
bool Save();
// Writes pending changes if there are any (the engine calls this at each frame end).
void SaveIfDirty();

}  // namespace bs::Prefs
