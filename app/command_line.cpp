/*
 * Turns argv into an Options, completes it with the remembered window, and tells whether there is
 * a display to open. ParseCommandLine comes first, and the other functions read or extend the
 * Options it filled. ApplyRememberedWindow also reads Prefs, so the preferences must be open by
 * then. Nothing here prints or exits: problems go back to the caller as text.
 */
#include "app/command_line.h"

#include <cstdlib>
#include <cstring>

#include "engine/platform/preferences.h"
#include "menus/gui_resolution_setup.h"

namespace bs {

// One literal, joined by the compiler, for both --help and the reply to a bad flag. It isn't
// generated from the parser, so a new flag has to be added here and in ParseCommandLine.
const char* UsageText() {
    return "usage: brainsprouts [options]\n"
           "  --scene NAME       first scene (default StartScreen)\n"
           "  --lang CODE        language for this run only, in any case: de, pt-BR, de_DE.UTF-8, zh-Hant\n"
           "  --size WxH         window size in pixels, e.g. 1280x800\n"
           "  --fullscreen       start in full screen (F11 toggles it)\n"
           "  --kiosk            full screen, no exit button, Escape and F11 do nothing; only a\n"
           "                     grown-up leaves, from the parents' page\n"
           "  --headless         no window, no sound device; a virtual clock of 1/60 s per frame\n"
           "  --script FILE      run input steps from FILE (see the script runner)\n"
           "  --seed N           seed the shared random generator\n"
           "  --data-dir DIR     keep preferences and save files in DIR\n"
           "  --config-url URL   base address of the remote configuration (http or https);\n"
           "                     the app identifier and .txt are appended. It is fetched only\n"
           "                     when a screen asks for a configured web link, and no screen of\n"
           "                     this version does, so today the game fetches nothing\n"
           "  --frames N         stop after N frames\n"
           "  --list-scenes      print the scene names and exit\n"
           "  --list-languages   print each language's code and its own name and exit\n"
           "  --help             print this text and exit\n"
           "  --version          print the version and exit\n";
}

// The command line wins over the stored choice. A width above 0 can stand for "--size was given"
// because the parser refuses anything under 64.
void ApplyRememberedWindow(Options& o) {
    if (o.headless || o.fullscreen || o.width > 0) return;
    // A preference that was never stored reads as 0 and falls through to the size below. In full
    // screen, width and height stay 0.
    if (Prefs::GetInt(GUIResolutionSetup::PREFS_WINDOW_FULLSCREEN, 0) == 1) {
        o.fullscreen = true;
        return;
    }
    const int w = Prefs::GetInt(GUIResolutionSetup::PREFS_WINDOW_WIDTH, 0);
    const int h = Prefs::GetInt(GUIResolutionSetup::PREFS_WINDOW_HEIGHT, 0);
    // These are the same limits as for --size. A missing value reads as 0 and fails them, and one
    // bad side drops both, so a stored 1280 by 0 leaves the options untouched.
    if (w < 64 || h < 64 || w > 16384 || h > 16384) return;
    o.width = w;
    o.height = h;
}

// The environment's values come in as arguments, so the answer depends on nothing but the
// parameters.
std::string NoDisplayError(const Options& o, const char* display, const char* waylandDisplay, const char* videoDriver) {
    // A variable that is unset (null) and one set to nothing both count as not set.
    auto set = [](const char* v) { return v && *v; };
    if (o.headless || set(display) || set(waylandDisplay) || set(videoDriver)) return {};
    return "brainsprouts: no display to open (neither X11 nor Wayland); run with --headless to play without a window";
}

namespace {
// Accepts a number only when strtoll consumed the whole string: "12" passes, "12a" stops at the a,
// "" has no first character and "-3" is below 0. `out` is written even when the result is false.
bool ParseCount(const char* s, long long& out) {
    char* end = nullptr;
    out = std::strtoll(s, &end, 10);
    return *s && end && *end == '\0' && out >= 0;
}
}  // namespace

// Reads left to right and stops at the first bad flag, leaving what earlier flags set in `o`. When
// a flag is repeated, the last one wins.
bool ParseCommandLine(int argc, char** argv, Options& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Captures `i` by reference and moves it onto the value, so the loop's own ++i then lands
        // on the next flag. On null, `error` is already filled and the caller just returns false.
        auto value = [&](const char* flag) -> const char* {
            if (i + 1 >= argc) {
                error = std::string(flag) + " needs a value";
                return nullptr;
            }
            return argv[++i];
        };
        if (a == "--scene") {
            const char* v = value("--scene");
            if (!v) return false;
            o.scene = v;
        } else if (a == "--lang") {
            const char* v = value("--lang");
            if (!v) return false;
            o.language = v;
        } else if (a == "--size") {
            const char* v = value("--size");
            if (!v) return false;
            // Splits at the first x: "1280x800" gives "1280" and "800", while "1280x800x2" leaves
            // "800x2", which ParseCount refuses.
            const char* x = std::strchr(v, 'x');
            long long w = 0, h = 0;
            // The null test must stay first, since the next operand builds a string that ends at
            // `x`. The upper limit also makes the casts to int below lossless.
            if (!x || !ParseCount(std::string(v, x).c_str(), w) || !ParseCount(x + 1, h) || w < 64 || h < 64 ||
                w > 16384 || h > 16384) {
                error = std::string("--size wants WIDTHxHEIGHT, e.g. 1280x800, not '") + v + "'";
                return false;
            }
            o.width = static_cast<int>(w);
            o.height = static_cast<int>(h);
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--kiosk") {
            o.kiosk = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--script") {
            const char* v = value("--script");
            if (!v) return false;
            o.scriptFile = v;
        } else if (a == "--seed") {
            const char* v = value("--seed");
            if (!v) return false;
            long long n = 0;
            if (!ParseCount(v, n)) {
                error = std::string("--seed wants a whole number, not '") + v + "'";
                return false;
            }
            // Kept apart from the value so that --seed 0 is a real seed; without the flag, main
            // seeds from the clock.
            o.hasSeed = true;
            o.seed = static_cast<unsigned long long>(n);
        } else if (a == "--data-dir") {
            const char* v = value("--data-dir");
            if (!v) return false;
            o.dataDir = v;
        } else if (a == "--config-url") {
            const char* v = value("--config-url");
            if (!v) return false;
            const std::string url = v;
            // rfind with position 0 can match only at the start, so this is a prefix test. It is
            // case-sensitive.
            if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) {
                error = "--config-url wants an http or https address, not '" + url + "'";
                return false;
            }
            o.configUrl = url;
        } else if (a == "--frames") {
            const char* v = value("--frames");
            if (!v) return false;
            // 0 means "no limit" in Options, so an explicit 0 is refused instead of running
            // without end.
            if (!ParseCount(v, o.frames) || o.frames == 0) {
                error = std::string("--frames wants a number above 0, not '") + v + "'";
                return false;
            }
        } else if (a == "--list-scenes") {
            o.listScenes = true;
        } else if (a == "--list-languages") {
            o.listLanguages = true;
        } else if (a == "--help" || a == "-h") {
            // Only recorded here. Parsing goes on, so a bad flag after --help is still an error.
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else {
            error = "unknown option '" + a + "'";
            return false;
        }
    }
    return true;
}

}  // namespace bs
