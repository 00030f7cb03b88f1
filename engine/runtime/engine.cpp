#include "engine/runtime/engine.h"

#include <algorithm>
#include <limits>

#include "engine/audio/audio_backend.h"
#include "engine/core/component.h"
#include "engine/core/lifecycle.h"
#include "engine/core/routine.h"
#include "engine/core/run_context.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/wake.h"
#include "engine/imgui/gui.h"
#include "engine/input/input.h"
#include "engine/platform/http.h"
#include "engine/platform/platform.h"
#include "engine/platform/preferences.h"
#include "engine/render/camera.h"
#include "engine/render/frame_hash.h"
#include "engine/render/kit_sprite.h"
#include "engine/render/renderer.h"

namespace bs {
namespace Engine {

namespace {
struct SpriteItem {
    float z;
    uint64_t order;
    SpriteDrawCmd cmd;
};

struct State {
    Backends backends;
    std::vector<InputEvent> events;
    std::vector<Component*> gui;
    std::vector<SpriteItem> sprites;
    FrameHook hook = nullptr;
    void* hookUser = nullptr;
    // The last frame the renderer drew: its content hash and when.
    bool drewOnce = false;
    uint64_t drawnHash = 0;
    double drawnAt = 0;
    // The picture of the frame before, drawn or not: a change keeps the loop awake.
    uint64_t lastHash = 0;
    bool pictureChanged = true;
    bool slept = false;
    // This frame is the one a requested wake asked for after a sleep (no routine due, no input):
    // what it changes in the picture was asked for and needs no frame after it.
    bool askedFor = false;
    bool idleSleep = true;
    // The screen size that the components were last laid out for.
    Vec2 laidOutFor;
    // How the frame just stepped wants the loop to wait: until `wakeAt` when it slept, else at
    // once while a load or a start is under way, else a frame's time.
    double wakeAt = 0;
    bool continueAtOnce = false;
    State() {
        events.reserve(64);
        gui.reserve(256);
        sprites.reserve(1024);
    }
};

// An unchanged frame is still drawn this often, so whatever the hash cannot see (a picture
// file changed under the same asset) heals within a second.
constexpr double kMaxSkipSeconds = 1.0;
State& S() { return RunLocal<State>(RunSlot::Engine); }

// Visits every live component of the active objects of both scenes. Index loops: callbacks may
// make or destroy objects; objects made now wait for the next frame.
template <class Fn>
void ForEachComponent(Fn&& fn) {
    for (Scene* scene : {&SceneManager::ActiveScene(), &SceneManager::PersistentScene()}) {
        auto& objects = scene->Objects();
        const size_t count = objects.size();
        for (size_t i = 0; i < count && i < objects.size(); ++i) {
            SceneObject* o = objects[i].get();
            if (o->IsBeingDestroyed() || !o->ActiveInHierarchy()) continue;
            auto& comps = o->Components();
            for (size_t k = 0; k < comps.size(); ++k) {
                Component* c = comps[k];
                if (c->Enabled() && c->awakeCalled && c->IsLive()) fn(c);
            }
        }
    }
}

// The class-wide layouts first (the GUI's scale and fonts), then every component that has
// woken, hidden or not, in the order of the frame's other callbacks.
void NotifyViewportChanged() {
    Screen::NotifySizeChanged();
    for (Scene* scene : {&SceneManager::ActiveScene(), &SceneManager::PersistentScene()}) {
        auto& objects = scene->Objects();
        const size_t count = objects.size();
        for (size_t i = 0; i < count && i < objects.size(); ++i) {
            SceneObject* o = objects[i].get();
            if (o->IsBeingDestroyed()) continue;
            auto& comps = o->Components();
            for (size_t k = 0; k < comps.size(); ++k) {
                Component* c = comps[k];
                if (c->awakeCalled && c->IsLive()) c->OnViewportChanged();
            }
        }
    }
}

void RunGuiPasses() {
    State& s = S();
    s.gui.clear();
    ForEachComponent([&](Component* c) {
        if (c->startCalled && c->CachedType().overridesGUI) s.gui.push_back(c);
    });
    // Painting order: higher depth first, ties in component order (what is made later is drawn
    // over what was made before). Events go the other way round: the front sees them first.
    // Insertion sort keeps ties in order and allocates nothing.
    for (size_t i = 1; i < s.gui.size(); ++i) {
        Component* c = s.gui[i];
        size_t j = i;
        while (j > 0 && c->guiDepth > s.gui[j - 1]->guiDepth) {
            s.gui[j] = s.gui[j - 1];
            --j;
        }
        s.gui[j] = c;
    }
    std::reverse(s.gui.begin(), s.gui.end());
    for (const GuiEvent& e : GUI::FrameEvents()) GUI::RunPass(e, s.gui);
    std::reverse(s.gui.begin(), s.gui.end());
    GuiEvent repaint;
    repaint.type = GuiEventType::Repaint;
    GUI::RunPass(repaint, s.gui);
}

void CollectSprites(Camera* camera) {
    State& s = S();
    s.sprites.clear();
    if (!camera) return;
    const float h = static_cast<float>(Screen::Height());
    for (KitSprite* sprite : KitSprite::EnabledSprites()) {
        if (!sprite->IsLive()) continue;
        const Bounds local = sprite->LocalBounds();
        const float ex = local.extents.x * (sprite->flipX ? -1.0f : 1.0f);
        const float ey = local.extents.y * (sprite->flipY ? -1.0f : 1.0f);
        const Mat4 m = sprite->GetSceneObject()->LocalToWorld();
        SpriteItem item;
        item.order = sprite->Serial();
        item.z = m.Translation().z;
        item.cmd.collection = sprite->collection;
        item.cmd.spriteIndex = sprite->SpriteIndex();
        item.cmd.color = sprite->color;
        const Vec3 corners[4] = {{-ex, ey, 0}, {ex, ey, 0}, {ex, -ey, 0}, {-ex, -ey, 0}};
        for (int i = 0; i < 4; ++i) {
            const Vec3 p = camera->WorldToScreenPoint(m.MultiplyPoint(corners[i]));
            item.cmd.corners[i] = {p.x, h - p.y - sprite->drawLift};
        }
        s.sprites.push_back(item);
    }
    // Far (larger z) first.
    std::sort(s.sprites.begin(), s.sprites.end(), [](const SpriteItem& a, const SpriteItem& b) {
        return a.z != b.z ? a.z > b.z : a.order < b.order;
    });
}

uint64_t FrameContentHash(Color clear, Vec2 size) {
    FrameHash h;
    h.Add(clear);
    h.Add(size);
    for (const auto& item : S().sprites) {
        const SpriteDrawCmd& c = item.cmd;
        h.Add(static_cast<const void*>(c.collection));
        h.Add(static_cast<uint64_t>(static_cast<int64_t>(c.spriteIndex)));
        for (const Vec2& p : c.corners) h.Add(p);
        h.Add(c.color);
    }
    h.Add(GUI::DrawListHash());
    return h.Value();
}

void RenderScene(IRenderer& renderer, Vec2 size, double now) {
    State& s = S();
    Camera* camera = Camera::Main();
    const Color clear = camera ? camera->backgroundColor : Color::Hex(0x8fd3ff);
    CollectSprites(camera);
    const uint64_t hash = FrameContentHash(clear, size);
    s.pictureChanged = hash != s.lastHash;
    s.lastHash = hash;
    if (renderer.CanSkipUnchangedFrames()) {
        // The run's first picture is a screen that stays: a first scene already on its way to
        // another (a desktop run's start screen sends it to the window sizes) is not shown.
        if (!s.drewOnce && SceneManager::IsLoading()) return;
        if (s.drewOnce && hash == s.drawnHash && now - s.drawnAt < kMaxSkipSeconds && !renderer.NeedsRedraw()) return;
        s.drewOnce = true;
        s.drawnHash = hash;
        s.drawnAt = now;
    }
    renderer.BeginFrame(clear);
    for (const auto& item : s.sprites) renderer.DrawSprite(item.cmd);
    GUI::Render(renderer);
    renderer.EndFrame();
}
// When the next frame is due: now (full rate) while anything moves or waits for the next frame,
// else the earliest time something asked for.
double NextWakeTime(double now) {
    State& s = S();
    // A held pointer too: a press and release in one poll deliver the release a frame later,
    // and drags step every frame while held.
    const bool pointerHeld = Input::TouchCount() > 0 || Input::GetMouseButton(0);
    const bool busy = !s.events.empty() || !Input::FrameEvents().empty() || pointerHeld || Wake::AnimatingThisFrame() || (s.pictureChanged && !s.askedFor) || SceneManager::IsLoading() ||
                      Lifecycle::StartPending() || s.backends.renderer->NeedsRedraw();
    if (busy || !s.idleSleep) return now;
    return std::min(Wake::RequestedAt(), Routines::NextWakeTime());
}
}  // namespace

void Init(const Backends& backends) {
    SceneManager::Clear();
    Routines::Clear();
    Input::Reset();
    GUI::Reset();
    Time::Reset();
    S().backends = backends;
    S().hook = nullptr;
    S().drewOnce = false;
    S().pictureChanged = true;
    S().slept = false;
    S().askedFor = false;
    S().idleSleep = true;
    S().continueAtOnce = false;
    Wake::BeginFrame(0);
    Audio::SetBackend(backends.audio);
    Platform::Set(backends.platform);
    Http::SetService(backends.http);
    if (backends.renderer) {
        const Vec2 size = backends.renderer->ScreenSize();
        Screen::SetSize(static_cast<int>(size.x), static_cast<int>(size.y));
        S().laidOutFor = size;
    }
}

const Backends& Current() { return S().backends; }

bool LastFrameSlept() { return S().slept; }
void SetIdleSleep(bool allowed) { S().idleSleep = allowed; }

void SetAfterFrameHook(FrameHook hook, void* user) {
    S().hook = hook;
    S().hookUser = user;
}

bool StepFrame() {
    State& s = S();
    Backends& b = s.backends;
    const double now = b.clock->Now();
    s.askedFor = s.slept && Wake::RequestedAt() <= now && Routines::NextWakeTime() > now;
    Time::BeginFrame(now, s.slept);
    Wake::BeginFrame(now);

    // 1. Input. The size is read after it: a resize or a switch to full screen that the events
    // bring is laid out and drawn in this frame, never a frame late.
    s.events.clear();
    if (b.input) b.input->Poll(s.events);
    const Vec2 size = b.renderer->ScreenSize();
    Screen::SetSize(static_cast<int>(size.x), static_cast<int>(size.y));
    if (size.x != s.laidOutFor.x || size.y != s.laidOutFor.y) {
        s.laidOutFor = size;
        NotifyViewportChanged();
    }
    Input::BeginFrame(s.events, size);
    GUI::BeginFrame(Input::FrameEvents());

    // 2. Start where due, then Update.
    if (Lifecycle::StartPending()) {
        Lifecycle::StartPending() = false;
        ForEachComponent([](Component* c) {
            if (!c->startCalled) {
                c->startCalled = true;
                c->Start();
            }
        });
    }
    ForEachComponent([](Component* c) {
        if (c->startCalled && c->CachedType().overridesUpdate) c->Update();
    });
    // 3. Timed routines.
    Routines::ResumeDue(Time::time());
    // 4. Late updates.
    ForEachComponent([](Component* c) {
        if (c->startCalled && c->CachedType().overridesLateUpdate) c->LateUpdate();
    });
    // 5. GUI passes.
    RunGuiPasses();
    // 6. Scene, then GUI.
    RenderScene(*b.renderer, size, now);
    // What is no longer shown is let go even on a still screen: the loop wakes for it once.
    if (const double stale = b.renderer->TrimCaches(now); stale < std::numeric_limits<double>::infinity()) Wake::At(stale);
    if (s.hook) s.hook(s.hookUser);
    // 7. Destruction and scene switch at the frame boundary.
    Lifecycle::FlushDestroyed();
    SceneManager::CompletePendingLoad();
    Prefs::SaveIfDirty();
    s.wakeAt = NextWakeTime(now);
    s.slept = s.wakeAt > now;
    // A load takes two frame boundaries (read and build, then the switch) and the new scene's
    // first frame comes after them: none of them waits for a frame's time, so a tap or the
    // start reaches the new screen a frame after the work is done, not three frames later.
    s.continueAtOnce = !s.slept && (SceneManager::IsLoading() || Lifecycle::StartPending());
    return !(b.platform && b.platform->QuitRequested());
}

void PaceFrame() {
    State& s = S();
    IClock& clock = *s.backends.clock;
    if (s.slept) clock.WaitForInputOrUntil(s.wakeAt);
    else if (s.continueAtOnce) clock.ContinueAtOnce();
    else clock.WaitForNextFrame();
}

bool RunFrame() {
    StepFrame();
    PaceFrame();
    const IPlatform* platform = S().backends.platform;
    return !(platform && platform->QuitRequested());
}

void Shutdown() {
    SceneManager::Clear();
    Routines::Clear();
    Prefs::Flush();  // the writer thread finishes what the last frames changed
    Http::Service().AbortAll();  // a request still waiting must not hold up the quit
    S().backends = {};
    Audio::SetBackend(nullptr);
    Http::SetService(nullptr);
}

}  // namespace Engine
}  // namespace bs
