// Figures of a window changing size under a screen. On the null renderer, which draws nothing:
// a frame of the screen as it is and the first frame at a new size, whose difference is what
// laying the screen out again costs. On the headless SDL renderer: a still frame (left undrawn),
// the first frame at a new size (laid out, every picture and text rasterised at its new size),
// the frame after it, and the frames of a border drag that gives the window a new size in every
// frame. The headless picture is made anew at each size, so its caches start empty: a window
// keeps its renderer and does less. Prints "name: value unit"; never fails on speed.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/backend/null/null_backend.h"
#include "engine/backend/sdl/sdl_backend.h"
#include "engine/core/asset.h"
#include "engine/core/scene.h"
#include "engine/imgui/skin.h"
#include "engine/imgui/skin_file.h"
#include "engine/l10n/localization.h"
#include "engine/platform/platform.h"
#include "engine/platform/preferences.h"
#include "engine/runtime/engine.h"

using namespace bs;
using Clock = std::chrono::steady_clock;

namespace {

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double FrameMs() {
    const auto t0 = Clock::now();
    Engine::RunFrame();
    return Ms(Clock::now() - t0);
}

const char* const kScenes[] = {"MinigamesSelection", "ParentsPage", "SchulteTableVeryHard", "MemoryVeryHard",
                               "DragIntoBucketsVeryHard"};

// The layout alone: the null renderer's frames, the mean of many size changes.
void LayoutOnly() {
    NullBackends null;
    null.renderer.recording = false;
    Engine::Init(null.Get());
    L10n::Init();
    for (const char* scene : kScenes) {
        null.renderer.SetScreenSize({1280, 800});
        if (!SceneManager::LoadScene(scene)) continue;
        for (int i = 0; i < 30; ++i) Engine::RunFrame();
        constexpr int kFrames = 200;
        double same = 0, changed = 0;
        for (int i = 0; i < kFrames; ++i) same += FrameMs() / kFrames;
        for (int i = 0; i < kFrames; ++i) {
            null.renderer.SetScreenSize(i % 2 ? Vec2{1280, 800} : Vec2{720, 1280});
            changed += FrameMs() / kFrames;
        }
        std::printf("null_frame_%s: %.3f ms\n", scene, same);
        std::printf("null_frame_at_a_new_size_%s: %.3f ms\n", scene, changed);
    }
    Engine::Shutdown();
}

}  // namespace

int main() {
    AssetRegistry::SetContentRoot(BRAINSPROUTS_CONTENT_OUT);
    const std::string data = (std::filesystem::temp_directory_path() / "bs-bench-resize").string();
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    Prefs::Open(data + "/preferences.json");
    RegisterSkinAssets();
    SdlOptions o;
    o.headless = true;
    o.width = 1280;
    o.height = 800;
    o.audio = false;
    o.dataDir = data;
    LayoutOnly();
    std::string error;
    auto sdl = SdlBackends::Create(o, error);
    if (!sdl) {
        std::fprintf(stderr, "error: %s\n", error.c_str());
        return 1;
    }
    Engine::Init(sdl->Get());
    L10n::Init();
    for (const char* scene : kScenes) {
        Platform::Get().SetResolution(1280, 800, false);
        if (!SceneManager::LoadScene(scene)) {
            std::printf("resize_%s: skipped (no scene)\n", scene);
            continue;
        }
        for (int i = 0; i < 30; ++i) Engine::RunFrame();
        double still = 0;
        for (int i = 0; i < 10; ++i) still += FrameMs() / 10;
        Platform::Get().SetResolution(720, 1280, false);
        const double first = FrameMs();
        const double second = FrameMs();
        // A border dragged: 1280 x 800 to 1600 x 900, a few pixels more in every frame.
        double drag = 0;
        constexpr int kDragFrames = 30;
        for (int i = 0; i < kDragFrames; ++i) {
            Platform::Get().SetResolution(1280 + 11 * i, 800 + 3 * i, false);
            drag += FrameMs() / kDragFrames;
        }
        std::printf("still_frame_%s: %.2f ms\n", scene, still);
        std::printf("first_frame_after_resize_%s: %.2f ms\n", scene, first);
        std::printf("second_frame_after_resize_%s: %.2f ms\n", scene, second);
        std::printf("frame_while_border_dragged_%s: %.2f ms\n", scene, drag);
    }
    Engine::Shutdown();
    AssetRegistry::Clear();
    return 0;
}
