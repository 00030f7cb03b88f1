// What the game needs of the device: the running platform, the application identifier,
// quitting, opening an address with the system's handler, the data and cache folders, the
// display's resolutions and full screen, keeping the screen awake, and the system locales.
#pragma once

#include <string>
#include <vector>

namespace bs {

enum class RuntimePlatform { LinuxPlayer, WindowsPlayer, OSXPlayer, Android, IPhonePlayer, WebGL };

struct Resolution {
    int width = 0, height = 0;
    bool operator==(const Resolution&) const = default;
};

class IPlatform {
public:
    virtual ~IPlatform() = default;
    virtual RuntimePlatform GetPlatform() const = 0;
    virtual std::string ApplicationIdentifier() const = 0;
    virtual void Quit() = 0;
    virtual bool QuitRequested() const = 0;
    // Hands the address to the system's handler (never through a shell).
    virtual bool OpenURL(const std::string& url) = 0;
    virtual std::string PersistentDataPath() const = 0;  // no trailing separator
    virtual std::string TemporaryCachePath() const = 0;
    // Full-screen resolutions of the display, smallest first.
    virtual std::vector<Resolution> DisplayResolutions() const = 0;
    virtual void SetResolution(int width, int height, bool fullScreen) = 0;
    virtual bool IsFullScreen() const = 0;
    virtual void SetScreenSleepDisabled(bool disabled) = 0;
    // The user's preferred locales, best first, e.g. "de_DE", "pt_BR", "zh_TW".
    virtual std::vector<std::string> PreferredLocales() const = 0;
    // Kiosk mode: full screen that F11 and the window manager's close button can't leave.
    virtual void SetKioskMode(bool on) { (void)on; }
    // Whether anyone can see the game: false while its window is minimised or hidden, or its
    // browser tab is in the background. A window covered by others still counts as visible
    // where the system doesn't say so. A picture drawn without a window is always visible.
    virtual bool IsWindowVisible() const { return true; }
};

namespace Platform {
IPlatform& Get();
void Set(IPlatform* platform);
bool IsDesktop();  // Linux, Windows or macOS player
// Whether the system's handler may be given `url`: https:, http: and mailto: addresses only
// (scheme in any case). Addresses can come from the remote configuration; a file: address or a
// text that starts with '-' must never reach the handler.
bool IsOpenableAddress(const std::string& url);
// Opens `url` through the platform's handler if it is openable; otherwise one warning line
// and false. Game code opens addresses through here, never through IPlatform::OpenURL.
bool OpenAddress(const std::string& url);
}  // namespace Platform

// The screen in pixels, as of the current frame.
namespace Screen {
int Width();
int Height();
void SetSize(int width, int height);  // engine: from the renderer each frame
// Class-wide layouts that follow the screen size (font sizes, the shared dialog frame) join
// here at start-up, as with RunState::Join: `const bool j = Screen::JoinSizeChanged("Popup",
// &Popup::Reset);`. The loop calls them, in the order they joined, at the start of the first
// frame at a new size, before any component's OnViewportChanged.
using SizeChangedFn = void (*)();
bool JoinSizeChanged(const char* owner, SizeChangedFn onSizeChanged);
void NotifySizeChanged();  // engine
// Pixels per unit of the 480 x 320 reference screen, the largest at which the whole reference
// area fits the window in either orientation; but on a window held upright and narrower than
// 480 px, at least the unit at which 320 x 480 fits, up to one pixel (so a caption or a
// button there is never smaller than on the 480 x 320 screen).
float ReferenceScale(int width, int height);
}  // namespace Screen

}  // namespace bs
