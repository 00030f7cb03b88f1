#include "engine/backend/sdl/sdl_platform.h"

#include <algorithm>
#include <cstdlib>

#include "engine/backend/sdl/full_screen.h"
#include "engine/backend/sdl/quit_signal.h"
#include "engine/backend/sdl/sdl_renderer.h"
#include "engine/core/log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace bs {

RuntimePlatform SdlPlatform::GetPlatform() const {
    const std::string name = SDL_GetPlatform();
    if (name == "Windows") return RuntimePlatform::WindowsPlayer;
    if (name == "Mac OS X") return RuntimePlatform::OSXPlayer;
    if (name == "Android") return RuntimePlatform::Android;
    if (name == "iOS") return RuntimePlatform::IPhonePlayer;
    if (name == "Emscripten") return RuntimePlatform::WebGL;
    return RuntimePlatform::LinuxPlayer;
}

bool SdlPlatform::OpenURL(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    Log::Warning("the address " + url + " can't be opened: " + SDL_GetError());
    return false;
}

std::vector<Resolution> SdlPlatform::DisplayResolutions() const {
    const int display = context_.window ? std::max(0, SDL_GetWindowDisplayIndex(context_.window)) : 0;
    std::vector<Resolution> out;
    const int count = SDL_GetNumDisplayModes(display);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode mode;
        if (SDL_GetDisplayMode(display, i, &mode) != 0) continue;
        const Resolution r{mode.w, mode.h};
        if (std::find(out.begin(), out.end(), r) == out.end()) out.push_back(r);
    }
    std::sort(out.begin(), out.end(), [](const Resolution& a, const Resolution& b) {
        return a.width * a.height != b.width * b.height ? a.width * a.height < b.width * b.height : a.width < b.width;
    });
    return out;
}

void SdlPlatform::SetResolution(int width, int height, bool fullScreen) {
    if (width <= 0 || height <= 0) return;
    if (!context_.window) {
        if (context_.renderer) context_.renderer->ResizeHeadless(width, height);
        return;
    }
    if (fullScreen) {
        SDL_DisplayMode want{0, width, height, 0, nullptr}, got;
        const int display = std::max(0, SDL_GetWindowDisplayIndex(context_.window));
        if (SDL_GetClosestDisplayMode(display, &want, &got)) SDL_SetWindowDisplayMode(context_.window, &got);
        SetWindowFullScreen(context_.window, context_.windowed, SDL_WINDOW_FULLSCREEN);
    } else {
        SetWindowFullScreen(context_.window, context_.windowed, 0);
        SDL_SetWindowSize(context_.window, width, height);
    }
}

void SdlPlatform::SetKioskMode(bool on) {
    context_.kiosk = on;
    if (on && context_.window) SetWindowFullScreen(context_.window, context_.windowed, SDL_WINDOW_FULLSCREEN_DESKTOP);
}

bool SdlPlatform::IsFullScreen() const {
    return context_.window && (SDL_GetWindowFlags(context_.window) & SDL_WINDOW_FULLSCREEN) != 0;
}

bool SdlPlatform::IsWindowVisible() const {
#ifdef __EMSCRIPTEN__
    // A tab in the background, or a page behind another app: the page's own word, whatever
    // SDL heard of it.
    if (EM_ASM_INT({ return document.hidden ? 1 : 0; })) return false;
#endif
    // SDL keeps the flags from the window manager's events (unmapped, iconified).
    return !context_.window || (SDL_GetWindowFlags(context_.window) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) == 0;
}

void SdlPlatform::SetScreenSleepDisabled(bool disabled) {
    if (disabled) SDL_DisableScreenSaver();
    else SDL_EnableScreenSaver();
}

std::vector<std::string> SdlPlatform::PreferredLocales() const {
    std::vector<std::string> out;
    auto add = [&](std::string s) {
        if (!s.empty() && std::find(out.begin(), out.end(), s) == out.end()) out.push_back(std::move(s));
    };
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        for (SDL_Locale* l = locales; l->language; ++l) add(std::string(l->language) + (l->country ? std::string("_") + l->country : ""));
        SDL_free(locales);
    }
    // "de_DE.UTF-8" or "de_DE@euro" -> "de_DE"; the C locale says nothing.
    if (const char* lang = std::getenv("LANG"); lang && *lang) {
        std::string s = lang;
        s = s.substr(0, s.find_first_of(".@"));
        if (s != "C" && s != "POSIX") add(s);
    }
    return out;
}

SdlClock::SdlClock(bool vsync, double fps)
    : start_(SDL_GetPerformanceCounter()), frequency_(static_cast<double>(SDL_GetPerformanceFrequency())), step_(1.0 / fps), vsync_(vsync) {}

double SdlClock::Now() { return static_cast<double>(SDL_GetPerformanceCounter() - start_) / frequency_; }

void SdlClock::WaitForNextFrame() {
    const double now = Now();
    if (vsync_) {
        const double elapsed = now - last_;
        if (elapsed < step_ * 0.5) SDL_Delay(static_cast<Uint32>((step_ - elapsed) * 1000.0));
        last_ = Now();
        return;
    }
    if (next_ == 0 || now > next_ + step_) next_ = now;  // first frame, or far behind: no catching up
    next_ += step_;
    const double wait = next_ - Now();
    if (wait > 0.001) SDL_Delay(static_cast<Uint32>(wait * 1000.0));
}

void SdlClock::ContinueAtOnce() {
    // The frames after this one are paced from here.
    next_ = 0;
    last_ = Now();
}

void SdlClock::WaitForInputOrUntil(double wakeAt) {
    // The event stays queued for the input's poll. SDL wakes from the X connection itself, so a
    // long wait costs nothing, but a signal does not end it (the wait goes on after one). So it
    // goes a second at a time, looking at the quit flag between: a desktop's logout or a `kill`
    // ends the game within a second.
    for (double wait = wakeAt - Now(); wait > 0 && !QuitSignalled(); wait = wakeAt - Now()) {
        const double ms = std::min(wait * 1000.0, 1000.0);
        if (SDL_WaitEventTimeout(nullptr, static_cast<int>(ms + 0.5))) break;
    }
    // The next frame is paced from here, not from before the sleep.
    next_ = 0;
    last_ = Now();
}

}  // namespace bs
