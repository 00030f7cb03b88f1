#include "engine/backend/sdl/font_files.h"

#include <fontconfig/fontconfig.h>
#include <strings.h>

#include <mutex>

#include "engine/core/log.h"
#include "engine/core/workers.h"

namespace bs {

namespace {
// One for the process, not the run: fontconfig's default config is shared by every thread the
// process has, whichever run started them.
std::mutex& FcLock() {
    static std::mutex m;  // fontconfig's default config is not meant for two threads at once
    return m;
}
}  // namespace

FontFile FindFontFile(const FontFamily& want, bool bold, bool reportMissing) {
    FontFile out;
    {
        std::lock_guard<std::mutex> lock(FcLock());
        FcPattern* pattern = FcPatternCreate();
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(want.family));
        FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
        // Both substitutions have to run before FcFontMatch: the first applies the configured
        // aliases and rules, the second fills in what the pattern leaves unset.
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
            FcChar8* file = nullptr;
            // The string belongs to match, so it is copied into out before the pattern is
            // destroyed.
            if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) out.path = reinterpret_cast<const char*>(file);
            int index = 0;
            if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) out.index = index;
            // A face has its family under several names (languages): any of them will do.
            FcChar8* name = nullptr;
            for (int n = 0; FcPatternGetString(match, FC_FAMILY, n, &name) == FcResultMatch; ++n) {
                if (n == 0) out.family = reinterpret_cast<const char*>(name);
                if (strcasecmp(reinterpret_cast<const char*>(name), want.family) == 0) {
                    out.exact = true;
                    out.family = want.family;
                }
            }
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pattern);
    }
    // Reported after the lock is released, so logging does not hold up another lookup.
    if (!out.exact && reportMissing) ReportMissingFont(want, out);
    return out;
}

void ReportMissingFont(const FontFamily& want, const FontFile& found) {
    Log::Error(std::string("the font \"") + want.family + "\" is missing: install the Debian package " + want.package + "; " +
               (found.path.empty() ? std::string("its texts are not drawn") : "its texts use \"" + found.family + "\" instead"));
}

std::future<FontLookup> FindFontFilesInBackground(const FontFamily& family) {
    return StartInBackground([family] {
        return FontLookup{family, {FindFontFile(family, false, false), FindFontFile(family, true, false)}};
    });
}

}  // namespace bs
