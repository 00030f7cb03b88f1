// Writing files so that a crash, a kill or a full disk never leaves a half-written file behind,
// and two programs writing the same file never mix their bytes: the text goes to a temporary
// file of its own beside the target (a name no one else uses, created fresh, never through a
// symbolic link), is flushed to disk, then renamed over the target. Every writer of the game's
// files goes through here.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace bs {

// Returns false and fills `error` when the file could not be written; the old file then stays.
bool WriteFileAtomically(const std::string& path, const std::string& contents, std::string& error);
// Whether the new file must be on disk before the call returns. A cache's file need not: after
// a power cut it is at worst found short or empty, and its reader checks for that.
enum class Durability { Synced, Cache };
// The same for a file of several pieces written one after the other (a picture's rows).
bool WriteFileAtomically(const std::string& path, const std::vector<std::string_view>& pieces, std::string& error,
                         Durability durability = Durability::Synced);
// Removes the temporary files that a run killed while writing left in `folder`. Those of other
// programs still running are left alone. Returns how many were removed.
int RemoveStaleTempFiles(const std::string& folder);
// Whether `fileName` (no folder) is one of WriteFileAtomically's temporary names.
bool IsTempFileName(const std::string& fileName);

// Reads a whole file of at most kWholeFileCap bytes; false when it can't be read (tests; the
// game's readers use ReadBoundedFile with the cap of their kind).
constexpr size_t kWholeFileCap = 256 << 20;
bool ReadWholeFile(const std::string& path, std::string& contents);
// Moves a damaged file aside (PATH.corrupt, PATH.corrupt-2, ...) and returns the new name.
std::string MoveAside(const std::string& path);

}  // namespace bs
