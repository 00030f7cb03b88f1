// The game binary's command line, in the GNU style: `--lang de` or `--lang=de`; a mistake is
// one line saying what is wrong and a pointer to --help, with exit code 2.
#pragma once

#include <string>
#include <vector>

namespace bs {

struct Options {
    std::string scene = "StartScreen";
    std::string language;  // for this run only
    int width = 0, height = 0;
    bool fullscreen = false;
    bool kiosk = false;
    bool headless = false;
    std::string scriptFile;
    bool hasSeed = false;
    unsigned long long seed = 0;
    std::string dataDir;
    std::string configUrl;  // base address of the remote configuration
    long long frames = 0;  // 0: no limit
    bool listScenes = false;
    bool listLanguages = false;
    bool help = false;
    bool version = false;
};

// The exit code of a run ended by a bad command line (an unknown option, a bad value, a scene
// or language the game does not have).
inline constexpr int kCommandLineExitCode = 2;

// Parses argv; on a bad option or value returns false and fills `error` with what is wrong (one
// line, without the program's name).
bool ParseCommandLine(int argc, char** argv, Options& options, std::string& error);

// --help: the options a player uses, then those for developers under their own heading.
std::string UsageText();
// --version, as GNU programs print it: the command's name, the package's name, the version.
std::string VersionText(const std::string& version);
// What a bad command line prints on stderr: "brainsprouts: PROBLEM" and the --help hint.
std::string CommandLineErrorText(const std::string& problem);

// The checks that need the content folder, after parsing. Empty when the first scene exists;
// otherwise what is wrong, pointing to --list-scenes.
std::string UnknownSceneError(const std::string& scene, bool sceneExists);
// What is wrong with a --lang the game has no language file for, with the codes it has.
std::string UnknownLanguageError(const std::string& language, const std::vector<std::string>& shipped);

// A windowed run without --size or --fullscreen opens as the window-size screen last chose: the
// stored size, or full screen. Sizes outside the flag's range are ignored.
void ApplyRememberedWindow(Options& options);

// Empty when a window can be opened; otherwise the one line to print. Without --headless the
// game needs an X11 or Wayland display (or a video driver named in SDL_VIDEODRIVER).
std::string NoDisplayError(const Options& options, const char* display, const char* waylandDisplay, const char* videoDriver);

}  // namespace bs
