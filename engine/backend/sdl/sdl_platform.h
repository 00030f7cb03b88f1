// The device through SDL: display modes, window size and full screen, the screen saver, opening
// addresses, and the system locales; plus a real-time clock that paces frames at about 60 per
// second by sleeping (vsync, where it works, already waits in the present) and lets an idle
// loop sleep in the event wait.
#pragma once

#include <SDL.h>

#include <string>

#include "engine/backend/sdl/sdl_context.h"
#include "engine/platform/platform.h"
#include "engine/runtime/engine.h"

namespace bs {

class SdlPlatform final : public IPlatform {
public:
    SdlPlatform(SdlContext& context, std::string dataDir) : context_(context), dataDir_(std::move(dataDir)) {}

    RuntimePlatform GetPlatform() const override;
    std::string ApplicationIdentifier() const override { return "org.brainsprouts.game"; }
    void Quit() override { context_.quitRequested = true; }
    bool QuitRequested() const override { return context_.quitRequested; }
    void SetKioskMode(bool on) override;
    bool OpenURL(const std::string& url) override;
    std::string PersistentDataPath() const override { return dataDir_; }
    std::string TemporaryCachePath() const override { return dataDir_ + "/cache"; }
    std::vector<Resolution> DisplayResolutions() const override;
    void SetResolution(int width, int height, bool fullScreen) override;
    bool IsFullScreen() const override;
    void SetScreenSleepDisabled(bool disabled) override;
    std::vector<std::string> PreferredLocales() const override;
    bool IsWindowVisible() const override;

private:
    SdlContext& context_;
    std::string dataDir_;
};

class SdlClock final : public IClock {
public:
    // With `vsync` the present already waits; the clock then sleeps only when frames come much
    // faster than they should (a hidden window, a driver that ignores vsync).
    explicit SdlClock(bool vsync, double fps = 60);
    double Now() override;
    void WaitForNextFrame() override;
    // Sleeps in SDL's event wait: the next event, or the wake time, ends it.
    void WaitForInputOrUntil(double wakeAt) override;
    void ContinueAtOnce() override;

private:
    uint64_t start_;
    double frequency_;
    double step_;
    bool vsync_;
    double next_ = 0;
    double last_ = 0;
};

}  // namespace bs
