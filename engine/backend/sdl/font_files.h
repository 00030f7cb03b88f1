// Where the text faces come from: the Debian font packages, found through fontconfig (the game
// copies no font into its own folders). A family that is missing gets one error line naming the
// package that brings it, and fontconfig's nearest face stands in for it. The lookups can start
// on a worker thread while the window opens; the first use waits for them.
#pragma once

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

}  // namespace bs
