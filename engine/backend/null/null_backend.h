// The engine's interfaces without SDL: a virtual clock, injected input, and a record of what
// was drawn, played, opened and written. Tests and benchmarks run the real loop on it.
#pragma once

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/platform/http.h"
#include "engine/platform/platform.h"
#include "engine/render/renderer.h"
#include "engine/runtime/engine.h"

namespace bs {

class NullRenderer final : public IRenderer {
public:
    explicit NullRenderer(Vec2 size = {960, 640}) : size_(size) {}
    void SetScreenSize(Vec2 size) { size_ = size; }

    Vec2 ScreenSize() const override { return size_; }
    void BeginFrame(Color clear) override;
    void DrawSprite(const SpriteDrawCmd& cmd) override;
    void DrawTexture(const TextureDrawCmd& cmd) override;
    void DrawRect(const Rect& rect, Color color) override;
    void DrawText(const TextDrawCmd& cmd) override;
    Vec2 MeasureText(const TextStyleSpec& style, std::string_view text, float wrapWidth) override;
    void EndFrame() override;
    bool SaveScreenshot(const std::string& pngPath) override;
    void SetLanguageHint(const std::string& code) override { languageHint = code; }
    void PreparePicture(const Texture* texture, const Rect& rect) override { prepared.push_back({texture, rect, Color::White(), {}, {}}); }
    // Draws everything except the code points a test lists in `missingGlyphs`.
    bool CanDrawText(std::string_view text) override;

    // What the last finished frame drew. Texts are copied, so recording allocates; turn it off
    // for measurements of the steady state.
    struct DrawnText {
        std::string text;
        Rect rect;
        int fontSize;
    };
    bool recording = true;
    std::vector<SpriteDrawCmd> sprites, lastSprites;
    std::vector<TextureDrawCmd> textures, lastTextures;
    std::vector<TextureDrawCmd> prepared;  // every PreparePicture, in order
    std::vector<DrawnText> texts, lastTexts;
    uint64_t framesDrawn = 0;
    std::vector<std::string> screenshots;
    std::string languageHint;
    std::vector<char32_t> missingGlyphs;
    Color clearColor;

    bool DrewText(std::string_view fragment) const;

private:
    Vec2 size_;
};

class NullInput final : public IInputSource {
public:
    void Poll(std::vector<InputEvent>& out) override;
    // Queued for the next frame.
    void Push(const InputEvent& e) { queued_.push_back(e); }
    void MouseDown(Vec2 p) { Push({InputEvent::Type::MouseDown, p, 0, Key::None}); }
    void MouseUp(Vec2 p) { Push({InputEvent::Type::MouseUp, p, 0, Key::None}); }
    void MouseMove(Vec2 p) { Push({InputEvent::Type::MouseMove, p, 0, Key::None}); }
    void TouchDown(Vec2 p, int finger = 0) { Push({InputEvent::Type::TouchDown, p, finger, Key::None}); }
    void TouchMove(Vec2 p, int finger = 0) { Push({InputEvent::Type::TouchMove, p, finger, Key::None}); }
    void TouchUp(Vec2 p, int finger = 0) { Push({InputEvent::Type::TouchUp, p, finger, Key::None}); }
    void TouchCancel(Vec2 p, int finger = 0) { Push({InputEvent::Type::TouchCancel, p, finger, Key::None}); }
    void KeyDown(Key k) { Push({InputEvent::Type::KeyDown, {}, 0, k}); }
    void Type(std::string_view utf8) { Push(TextEvent(utf8)); }

private:
    std::vector<InputEvent> queued_;
};

class NullAudio final : public IAudioBackend {
public:
    uint32_t Play(const AudioClip* clip, float volume, bool loop) override;
    void Pause(uint32_t voice) override;
    void Resume(uint32_t voice) override;
    void Stop(uint32_t voice) override;
    bool IsPlaying(uint32_t voice) const override;
    void SetVolume(uint32_t voice, float volume) override;

    // A record keeps the clip's address for tests to compare, and its asset id: a test that
    // restarts the run frees every asset, and the next run's clip may be made where an old one
    // stood. The old record is not a play of the new clip, and an old voice is timed by its own
    // clip's length, never read through a freed clip.
    struct Played {
        const AudioClip* clip;
        float volume;
        bool loop;
        uint32_t clipId = 0;
        bool Of(const AudioClip* c) const;
    };
    std::vector<Played> played;
    int CountPlayed(const AudioClip* clip) const;
    struct Voice {
        const AudioClip* clip;
        float volume = 1;
        bool loop = false;
        float startedAt = 0;  // engine time
        bool paused = false;
        bool stopped = false;
        float length = 0;  // the clip's, as it started
    };
    std::map<uint32_t, Voice> voices;

private:
    uint32_t next_ = 1;
};

class NullPlatform final : public IPlatform {
public:
    RuntimePlatform platform = RuntimePlatform::LinuxPlayer;
    std::string dataPath = "/tmp/brainsprouts-null";
    std::vector<Resolution> resolutions = {{800, 600}, {1280, 800}, {1920, 1080}};
    std::vector<std::string> locales = {"en_US"};
    std::vector<std::string> openedUrls;
    bool quitRequested = false;
    bool fullScreen = false;
    bool sleepDisabled = false;
    bool kiosk = false;
    bool windowVisible = true;
    NullRenderer* renderer = nullptr;  // SetResolution resizes it when set

    RuntimePlatform GetPlatform() const override { return platform; }
    std::string ApplicationIdentifier() const override { return "org.brainsprouts.game"; }
    void Quit() override { quitRequested = true; }
    bool QuitRequested() const override { return quitRequested; }
    bool OpenURL(const std::string& url) override {
        openedUrls.push_back(url);
        return true;
    }
    std::string PersistentDataPath() const override { return dataPath; }
    std::string TemporaryCachePath() const override { return dataPath + "/cache"; }
    std::vector<Resolution> DisplayResolutions() const override { return resolutions; }
    void SetResolution(int width, int height, bool full) override;
    bool IsFullScreen() const override { return fullScreen; }
    void SetScreenSleepDisabled(bool disabled) override { sleepDisabled = disabled; }
    std::vector<std::string> PreferredLocales() const override { return locales; }
    bool IsWindowVisible() const override { return windowVisible; }
    void SetKioskMode(bool on) override {
        kiosk = on;
        if (on) fullScreen = true;
    }
};

// HTTP answered from a table on the virtual clock. A request is done once the clock has passed
// its answer's delay, at the earliest when the frame that made it ends. An address with no
// answer gets HTTP 404; an answer slower than the request's time-out ends as a time-out. Status
// and size errors read as the real transfer's do.
class NullHttp final : public IHttp {
public:
    struct Answer {
        int status = 200;
        std::string body;
        double delaySeconds = 0;
        std::string error;  // a transfer error instead of a response ("connection refused")
    };
    // By address without its query ("http://host/path").
    void Serve(const std::string& address, Answer answer) { answers_[address] = std::move(answer); }
    std::vector<std::string> requests;  // the whole addresses asked for, in order

    std::shared_ptr<HttpRequest> Get(const std::string& url, double timeoutSeconds) override;
    int InFlight() const override { return static_cast<int>(pending_.size()); }
    void AbortAll() override;
    // The clock moved on: finish what is due by `now`.
    void AdvanceTo(double now);

private:
    struct Pending {
        std::shared_ptr<HttpRequest> request;
        double dueAt;
        std::string error;
        int status;
        std::string body;
    };
    std::map<std::string, Answer> answers_;
    std::vector<Pending> pending_;
    double now_ = 0;
};

// A clock that advances a fixed step per frame. By default an idle wait is one step too, so
// scripts and tests see every frame. With `sleeps`, an idle wait jumps ahead as the real clock
// sleeps: to the wake time, or to `inputAt` when that comes first (the test then queues the
// input the user gave at that moment); a wait with nothing due and no input ahead is one step.
class VirtualClock final : public IClock {
public:
    explicit VirtualClock(double step = 1.0 / 60.0) : step_(step) {}
    double Now() override { return now_; }
    void WaitForNextFrame() override { Advance(step_); }
    void WaitForInputOrUntil(double wakeAt) override;
    void Advance(double seconds) {
        now_ += seconds;
        if (http) http->AdvanceTo(now_);
    }
    double Step() const { return step_; }
    NullHttp* http = nullptr;  // told of every step

    bool sleeps = false;
    double inputAt = -1;  // when the next input comes, if the test knows; < 0: none coming
    int sleepCount = 0;   // idle waits so far

private:
    double now_ = 0;
    double step_;
};

// All the null backends and the clock together, wired into the engine.
struct NullBackends {
    NullRenderer renderer;
    NullInput input;
    NullAudio audio;
    NullPlatform platform;
    VirtualClock clock;
    NullHttp http;
    NullBackends() {
        platform.renderer = &renderer;
        clock.http = &http;
    }
    Backends Get() { return {&renderer, &input, &audio, &platform, &clock, &http}; }
};

}  // namespace bs
