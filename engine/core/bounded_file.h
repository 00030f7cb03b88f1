// Reading files from outside the program (content, the data folder, the picture cache) without
// trusting what stands at the path: a FIFO would block the open or the read for good, a link to
// /dev/zero or a huge file would fill memory. Every such reader goes through here: the file is
// opened without blocking, checked to be a regular file on the opened descriptor (not on the
// path, which may change in between), and read up to a cap fit for its kind.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace bs {

// The caps, by kind of file. Each is far above what the game writes or ships, and far below
// what would hurt: anything larger is damage or a mistake, not data.
namespace FileCap {
constexpr size_t kPreferences = 1 << 20;
constexpr size_t kProgress = 1 << 20;
constexpr size_t kContent = 4 << 20;      // a scene, a template, a sprite manifest
constexpr size_t kLanguage = 2 << 20;     // one language file
constexpr size_t kSkin = 1 << 20;
constexpr size_t kXmlSave = 16 << 20;
constexpr size_t kPicture = 8 << 20;      // an SVG
constexpr size_t kSoundHeader = 64 << 10;  // what is read of a clip to learn its length
constexpr size_t kSoundClip = 8 << 20;    // a clip decoded whole (sounds, voices)
constexpr size_t kScript = 4 << 20;
}  // namespace FileCap

// Whether a symbolic link at the path is followed. Content may be a tree of links (an install,
// a test's copy); a file of the game's own folders never is one, since the game replaces it
// by renaming, and a link there is someone else's doing.
enum class Links { Follow, Refuse };

struct FileRead {
    enum class Result { Read, Missing, Refused };
    Result result = Result::Missing;
    // Why the file was not read, in words that follow "PATH: ", e.g. "it is a FIFO, not a
    // regular file" or "it is 5368709120 bytes long, more than the 1048576 allowed".
    std::string problem;
    explicit operator bool() const { return result == Result::Read; }
    bool Missing() const { return result == Result::Missing; }
};

// Reads the whole regular file at `path` into `out` (at most `maxBytes`). A missing file (or a
// link to nothing, when links are followed) is Missing with a problem text too.
FileRead ReadBoundedFile(const std::string& path, size_t maxBytes, std::string& out, Links links = Links::Follow);
// The first `maxBytes` of the regular file at `path` (a header), and its whole size.
FileRead ReadFileHead(const std::string& path, size_t maxBytes, std::string& out, uint64_t& fileBytes,
                      Links links = Links::Follow);
// The same checks, then the descriptor is the caller's (opened read-only, close-on-exec, back
// to blocking reads); -1 when refused. `maxBytes` 0: any size.
int OpenRegularFile(const std::string& path, size_t maxBytes, FileRead& why, Links links = Links::Follow,
                    uint64_t* fileBytes = nullptr);

}  // namespace bs
