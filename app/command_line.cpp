/*
 * Turns the arguments into an Options through one table: ParseCommandLine splits off a name and a
 * value, FindOption looks up the name, and the row's function checks the value and stores it.
 * UsageText walks the same table to write --help. Problems come back as text for the caller to
 * print. ApplyRememberedWindow runs later, once the preferences are open, and fills in a window
 * size that the arguments left unset.
 */
#include "app/command_line.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "engine/platform/preferences.h"
#include "menus/gui_resolution_setup.h"

namespace bs {

namespace {

// One option: its name, the value's name in --help (none for a switch), the heading it is
// listed under, its help lines and what it does to the options. The parser and --help both read
// this one table, so an option can't be accepted and left out of the help, or the reverse.
struct OptionInfo {
    const char* name;
    // Null makes the parser refuse "=value" and leave the next argument alone.
    const char* valueName;
    // Only picks the heading in --help; the parser accepts both kinds alike.
    bool forDevelopers;
    const char* help;  // lines after the first are indented under it
    bool (*apply)(Options& o, const std::string& value, std::string& error);
};

// strtoll alone would accept leading spaces and a sign, so the first character must be a digit:
// "-5" and "+5" fail here. Overflow shows in errno, cleared first because strtoll never resets it,
// and "12x" leaves `end` short of the terminator.
bool ParseCount(const std::string& s, long long& out) {
    if (s.empty() || s[0] < '0' || s[0] > '9') return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtoll(s.c_str(), &end, 10);
    return errno == 0 && end && *end == '\0';
}

bool Fail(std::string& error, const std::string& what) {
    error = what;
    return false;
}

// Splits at the first 'x': "1280x800" gives "1280" and "800", while "800x600x2" leaves "600x2",
// which ParseCount refuses. The range is checked before the casts, so both values fit an int, and
// nothing is stored unless both pass.
bool ApplySize(Options& o, const std::string& v, std::string& error) {
    const size_t x = v.find('x');
    long long w = 0, h = 0;
    if (x == std::string::npos || !ParseCount(v.substr(0, x), w) || !ParseCount(v.substr(x + 1), h) || w < 64 ||
        h < 64 || w > 16384 || h > 16384)
        return Fail(error, "--size wants WIDTHxHEIGHT from 64x64 to 16384x16384, e.g. 1280x800, not '" + v + "'");
    o.width = static_cast<int>(w);
    o.height = static_cast<int>(h);
    return true;
}

// hasSeed tells a given 0 from no seed, for which the run takes the time. ParseCount yields a
// signed value, so seeds above 9223372036854775807 are refused.
bool ApplySeed(Options& o, const std::string& v, std::string& error) {
    long long n = 0;
    if (!ParseCount(v, n)) return Fail(error, "--seed wants a whole number, not '" + v + "'");
    o.hasSeed = true;
    o.seed = static_cast<unsigned long long>(n);
    return true;
}

// 0 is refused because it means no limit in Options.
bool ApplyFrames(Options& o, const std::string& v, std::string& error) {
    if (!ParseCount(v, o.frames) || o.frames == 0) return Fail(error, "--frames wants a number above 0, not '" + v + "'");
    return true;
}

bool ApplyConfigUrl(Options& o, const std::string& v, std::string& error) {
    if (v.rfind("http://", 0) != 0 && v.rfind("https://", 0) != 0)
        return Fail(error, "--config-url wants an http or https address, not '" + v + "'");
    o.configUrl = v;
    return true;
}

// A text value (the parser has refused an empty one: `--lang=` is a slip, not a choice).
template <std::string Options::*field>
bool ApplyText(Options& o, const std::string& v, std::string&) {
    o.*field = v;
    return true;
}

// The member is a template argument, so each instance is a plain function that fits
// OptionInfo::apply.
template <bool Options::*field>
bool ApplySwitch(Options& o, const std::string&, std::string&) {
    o.*field = true;
    return true;
}

// Rows appear in this order under their --help heading. A newline in a help text starts a new
// indented line.
const OptionInfo kOptions[] = {
    {"--lang", "CODE", false, "play in this language for this run only, in any case\nor as a locale: de, pt-BR, de_DE.UTF-8, zh-Hant", ApplyText<&Options::language>},
    {"--size", "WxH", false, "open a window of this size in pixels, e.g. 1280x800", ApplySize},
    {"--fullscreen", nullptr, false, "start in full screen (F11 switches back)", ApplySwitch<&Options::fullscreen>},
    {"--kiosk", nullptr, false, "classroom mode: full screen, no exit button, Escape\nand F11 do nothing; only a grown-up leaves, from the\nparents' page", ApplySwitch<&Options::kiosk>},
    {"--data-dir", "DIR", false, "keep the preferences and stars in DIR (default:\n~/.local/share/brainsprouts, or in $XDG_DATA_HOME)", ApplyText<&Options::dataDir>},
    {"--headless", nullptr, false, "no window and no sound; a virtual clock of 1/60 s a\nframe", ApplySwitch<&Options::headless>},
    {"--list-languages", nullptr, false, "print each language's code and its own name, and exit", ApplySwitch<&Options::listLanguages>},
    {"--help", nullptr, false, "print this help and exit", ApplySwitch<&Options::help>},
    {"--version", nullptr, false, "print the version and exit", ApplySwitch<&Options::version>},
    {"--scene", "NAME", true, "open this scene first instead of StartScreen", ApplyText<&Options::scene>},
    {"--list-scenes", nullptr, true, "print the scene names and exit", ApplySwitch<&Options::listScenes>},
    {"--script", "FILE", true, "play the input steps of FILE (taps, keys, waits,\nscreenshots)", ApplyText<&Options::scriptFile>},
    {"--frames", "N", true, "stop after N frames", ApplyFrames},
    {"--seed", "N", true, "seed the random generator, for runs that repeat", ApplySeed},
    {"--config-url", "URL", true, "base address of the remote configuration (http or\nhttps); fetched only for a configured web link, which\nno screen of this version shows", ApplyConfigUrl},
};

// Names match whole: "--full" does not find "--fullscreen". The result points into the static
// table, or is null.
const OptionInfo* FindOption(std::string_view name) {
    if (name == "-h") name = "--help";
    for (const OptionInfo& option : kOptions)
        if (name == option.name) return &option;
    return nullptr;
}

void AppendOptionHelp(std::string& out, const OptionInfo& option) {
    std::string head = std::string("  ") + option.name;
    if (option.valueName) head += std::string("=") + option.valueName;
    if (std::string_view(option.name) == "--help") head = "  -h, --help";
    constexpr size_t kColumn = 22;
    std::string_view help = option.help;
    bool first = true;
    while (!help.empty()) {
        const size_t end = help.find('\n');
        const std::string_view line = help.substr(0, end);
        std::string lead = first ? head : std::string();
        // A head of 22 or more characters still gets one space. "  --lang=CODE" has 13 and gets 9;
        // a continuation line starts empty and gets 22.
        lead.append(lead.size() < kColumn ? kColumn - lead.size() : 1, ' ');
        out += lead + std::string(line) + "\n";
        first = false;
        // The last line needs its own case: npos + 1 wraps to 0, so substr would return the same
        // text and the loop would never end.
        help = end == std::string_view::npos ? std::string_view() : help.substr(end + 1);
    }
}

}  // namespace

std::string UsageText() {
    std::string out =
        "Usage: brainsprouts [OPTION]...\n"
        "Short brain-training games for children of about 4 to 8.\n"
        "\n"
        "Options:\n";
    for (const OptionInfo& option : kOptions)
        if (!option.forDevelopers) AppendOptionHelp(out, option);
    out += "\nFor developers and tests:\n";
    for (const OptionInfo& option : kOptions)
        if (option.forDevelopers) AppendOptionHelp(out, option);
    out +=
        "\n"
        "An option's value follows it after '=' or a space: --lang=de or --lang de.\n"
        "\n"
        "Exit status:\n"
        "  0  the game ended normally\n"
        "  1  the game could not start (no display, no usable data folder)\n"
        "  2  a mistake on the command line\n"
        "  3  a step of --script expected what the game did not show\n";
    return out;
}

std::string VersionText(const std::string& version) { return "brainsprouts (Brain Sprouts) " + version + "\n"; }

std::string CommandLineErrorText(const std::string& problem) {
    return "brainsprouts: " + problem + "\nTry 'brainsprouts --help'.\n";
}

std::string UnknownSceneError(const std::string& scene, bool sceneExists) {
    if (sceneExists) return {};
    return "there is no scene named '" + scene + "' (--list-scenes lists them)";
}

std::string UnknownLanguageError(const std::string& language, const std::vector<std::string>& shipped) {
    std::string codes;
    for (const std::string& code : shipped) codes += " " + code;
    return "the language '" + language + "' is not available; available:" + codes;
}

// Options apply from left to right, so a repeated one overwrites the earlier value. On failure,
// those before the mistake are already stored in `o`.
bool ParseCommandLine(int argc, char** argv, Options& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--", 0) != 0 && arg != "-h")
            return Fail(error, arg.rfind('-', 0) == 0 ? "unknown option '" + arg + "'"
                                                      : "unexpected argument '" + arg + "' (the game takes options only)");
        // Only the first '=' splits, so a value may contain others. Without one, npos makes substr
        // take the whole argument.
        const size_t equals = arg.find('=');
        const std::string name = arg.substr(0, equals);
        const OptionInfo* option = FindOption(name);
        if (!option) return Fail(error, "unknown option '" + name + "'");
        std::string value;
        if (!option->valueName) {
            if (equals != std::string::npos) return Fail(error, "option '" + name + "' takes no value");
        } else if (equals != std::string::npos) {
            value = arg.substr(equals + 1);
        } else if (i + 1 < argc && std::strncmp(argv[i + 1], "--", 2) != 0) {
            // An argument starting with "--" counts as the next option, so such a value needs the
            // '=' form. Advancing i keeps the loop from reading the value as an option.
            value = argv[++i];
        } else {
            return Fail(error, "option '" + name + "' needs a value: " + name + "=" + option->valueName);
        }
        if (option->valueName && value.empty())
            return Fail(error, "option '" + name + "' needs a value: " + name + "=" + option->valueName);
        if (!option->apply(o, value, error)) return false;
    }
    return true;
}

// Must run after the preferences are open; GameRun::Start opens them before the backends. Testing
// the width is enough, since --size sets both.
void ApplyRememberedWindow(Options& o) {
    if (o.headless || o.fullscreen || o.width > 0) return;
    if (Prefs::GetInt(GUIResolutionSetup::PREFS_WINDOW_FULLSCREEN, 0) == 1) {
        o.fullscreen = true;
        return;
    }
    const int w = Prefs::GetInt(GUIResolutionSetup::PREFS_WINDOW_WIDTH, 0);
    const int h = Prefs::GetInt(GUIResolutionSetup::PREFS_WINDOW_HEIGHT, 0);
    // A missing entry reads as 0 and fails here. The limits repeat those of ApplySize, so change
    // both together.
    if (w < 64 || h < 64 || w > 16384 || h > 16384) return;
    o.width = w;
    o.height = h;
}

// An empty variable counts as unset, like a null one. The text already names the program, so main
// prints it without CommandLineErrorText.
std::string NoDisplayError(const Options& o, const char* display, const char* waylandDisplay, const char* videoDriver) {
    auto set = [](const char* v) { return v && *v; };
    if (o.headless || set(display) || set(waylandDisplay) || set(videoDriver)) return {};
    return "brainsprouts: no display to open (neither X11 nor Wayland); run with --headless to play without a window";
}

}  // namespace bs
