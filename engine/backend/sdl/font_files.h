// Where the text faces come from: the Debian font packages, found through fontconfig (the game
// copies no font into its own folders). A family that is missing gets one error line naming the
// package that brings it, and fontconfig's nearest face stands in for it. The lookups can start
// on a worker thread while the window opens; the first use waits for them.
#pragma once

#include <array>
#include <future>
#include <string>

namespace bs {

struct FontFamily {
    const char* family;   // as fontconfig knows it ("Noto Sans CJK JP")
    const char* package;  // the Debian package that installs it
};

struct FontFile {
    std::string path;     // empty: fontconfig found no face at all
    int index = 0;        // the face within a collection file
    bool exact = false;   // the family asked for, not a stand-in
    std::string family;   // what was found
};

// One lookup (fontconfig's config is loaded once per process, at the first call). Logs the
// error line for a missing family when `reportMissing`.
FontFile FindFontFile(const FontFamily& family, bool bold, bool reportMissing = true);
// The error line FindFontFile writes for a family that is missing (`found` is its stand-in).
void ReportMissingFont(const FontFamily& want, const FontFile& found);
// The regular and the bold face of a family, looked up on a worker thread without logging:
// fontconfig loads its config at the first lookup of a process, which a start does while the
// window opens instead of at its first text.
struct FontLookup {
    FontFamily family;
    std::array<FontFile, 2> files;  // regular, bold
};
std::future<FontLookup> FindFontFilesInBackground(const FontFamily& family);

}  // namespace bs
