// Writing files so that a crash or a full disk never leaves a half-written file behind: the
// text goes to a temporary file beside the target, is flushed to disk, then renamed over it.
#pragma once

#include <string>

namespace bs {

// Returns false and fills `error` when the file could not be written; the old file then stays.
bool WriteFileAtomically(const std::string& path, const std::string& contents, std::string& error);
// Reads a whole file; false when it can't be read.
bool ReadWholeFile(const std::string& path, std::string& contents);
// Moves a damaged file aside (PATH.corrupt, PATH.corrupt-2, ...) and returns the new name.
std::string MoveAside(const std::string& path);

}  // namespace bs
