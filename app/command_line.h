// The game binary's command line.
#pragma once

#include <string>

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

// Parses argv; on a bad flag returns false and fills `error`.
bool ParseCommandLine(int argc, char** argv, Options& options, std::string& error);
const char* UsageText();

// A windowed run without --size or --fullscreen opens as the window-size screen last chose: the
// stored size, or full screen. Sizes outside the flag's range are ignored.
void ApplyRememberedWindow(Options& options);

// Empty when a window can be opened; otherwise the one line to print. Without --headless the
// game needs an X11 or Wayland display (or a video driver named in SDL_VIDEODRIVER).
std::string NoDisplayError(const Options& options, const char* display, const char* waylandDisplay, const char* videoDriver);

}  // namespace bs
