// The preferences store: integers and texts by key, kept in a JSON file in the data folder.
// Reads and changes work on the copy in memory, so a value read back in the same run is the
// value set. Changes are written after the frame in which they happen, by a writer thread of
// the store: the main thread only hands over the new text, and a burst of changes becomes one
// write. Every write is atomic (its own temporary file, fsync, rename). A file that can't be
// written is reported once and tried again later, less and less often. A corrupt file is
// reported, kept aside, and defaults are used.
#pragma once

#include <string>

namespace bs::Prefs {

// Uses `path` as the store, reading what it holds (pending writes of the previous store are
// finished first, and temporary files a killed run left beside it are removed). With an
// empty path the store lives in memory only (tests).
void Open(const std::string& path);
const std::string& Path();

int GetInt(const std::string& key, int defaultValue = 0);
void SetInt(const std::string& key, int value);
std::string GetString(const std::string& key, const std::string& defaultValue = "");
void SetString(const std::string& key, const std::string& value);
bool HasKey(const std::string& key);
void DeleteKey(const std::string& key);
void DeleteAll();

// Writes pending changes now, on the calling thread. Returns false (with an error line) when
// the file can't be written.
bool Save();
// Hands pending changes to the writer thread if there are any, and reports how writing went
// (the engine calls this at each frame end). Never waits for the disk.
void SaveIfDirty();
// Hands over pending changes and waits until the writer has written everything (at quit).
// Returns false when the last write failed.
bool Flush();

}  // namespace bs::Prefs
