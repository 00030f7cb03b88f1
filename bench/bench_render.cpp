// Figures of the headless SDL renderer at 1280 x 800: a frame of 500 sprites and 40 GUI
// buttons with text, rasterising the picture collection, the binary's start to its first frame,
// and heap allocations in a steady frame. Prints "name: value unit" lines; never fails on speed.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "engine/backend/sdl/sdl_backend.h"
#include "engine/backend/sdl/sdl_renderer.h"
#include "engine/core/asset.h"

// Main loads two assets, opens one headless renderer and runs its measurements in a fixed order,
// so each meets the caches the earlier ones left. The picture pass comes first, before this
// renderer has drawn anything; then come warm-up frames, the timed frames and a counted stretch.
// DrawFrame supplies a repeatable picture for those later stages, with the frame number as its
// moving input. The replaced operator new feeds a process-wide counter that is read around the
// counted stretch. The last figure comes from a separate process, timed from spawn to exit.
extern char** environ;

// Every allocation of the process is counted.
namespace {
// Atomic because other threads may allocate too; their allocations count as well. Relaxed order is
// enough for a bare tally that guards no other data.
std::atomic<uint64_t> g_allocations{0};
}
void* operator new(std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would be taken for exhausted memory here, so an empty
    // request asks for one byte.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
// Forwards to the single form, so an array allocation is counted once.
void* operator new[](std::size_t n) { return operator new(n); }
// Memory from the operators above comes from malloc, so each delete form has to end in free.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

using namespace bs;
using Clock = std::chrono::steady_clock;

namespace {

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// DrawFrame indexes this with i % 10, so it needs ten entries. Over 40 buttons each label appears
// four times. Even entries are always bold and plain; odd ones appear both plain and outlined
// (entry 1 is outlined at i = 1 and 21, plain at 11 and 31), which makes 15 distinct looks.
const char* kLabels[] = {"Play",  "Settings", "Найди кошку", "Βρες τη γάτα", "बिल्ली ढूँढो", "หาแมว",
                         "ねこをさがして", "找到小猫", "고양이를 찾아요", "Weiter"};

// Both pointers must be set and the collection must hold a sprite before DrawFrame runs, since it
// takes a remainder by the sprite count.
struct Scene {
    const SpriteCollection* pictures = nullptr;
    const Texture* button = nullptr;
};

void DrawFrame(SdlRenderer& r, const Scene& s, int frame, bool sprites = true, bool gui = true) {
    r.BeginFrame(Color::Hex(0x8fd3ff));
    const int count = static_cast<int>(s.pictures->sprites.size());
    // A part switched off skips its loop, but the frame is still begun, cleared and ended, so that
    // cost is in every figure.
    for (int i = 0; i < (sprites ? 500 : 0); ++i) {
        // A fixed spread of sizes, places and turns; a slow drift keeps the quads moving.
        const float size = 48.0f + static_cast<float>((i * 37) % 81);
        // The drift stays within 4 px of the fixed place and repeats after about 314 frames (2π /
        // 0.02).
        const float cx = static_cast<float>((i * 97) % 1280) + std::sin(static_cast<float>(frame + i) * 0.02f) * 4.0f;
        const float cy = static_cast<float>((i * 53) % 800);
        // Every fifth sprite is turned by i degrees, converted to radians: i = 90 gives about
        // 1.57, a quarter turn.
        const float angle = (i % 5 == 0) ? static_cast<float>(i % 360) * 0.01745f : 0.0f;
        const float c = std::cos(angle) * size * 0.5f, sn = std::sin(angle) * size * 0.5f;
        SpriteDrawCmd cmd;
        cmd.collection = s.pictures;
        cmd.spriteIndex = i % count;
        // Corners run top left, top right, bottom right, bottom left, with y pointing down.
        // Unturned at size 48, c is 24 and sn is 0, giving a square 24 px either side of the
        // centre.
        cmd.corners[0] = {cx - c + sn, cy - sn - c};
        cmd.corners[1] = {cx + c + sn, cy + sn - c};
        cmd.corners[2] = {cx + c - sn, cy + sn + c};
        cmd.corners[3] = {cx - c - sn, cy - sn + c};
        r.DrawSprite(cmd);
    }
    for (int i = 0; i < (gui ? 40 : 0); ++i) {
        // Five columns by eight rows; the integer division picks the row. The last button, i = 39,
        // starts at 1020, 685 and ends at 1250, 761, still inside the picture.
        const Rect rect{20.0f + static_cast<float>(i % 5) * 250.0f, 20.0f + static_cast<float>(i / 5) * 95.0f, 230, 76};
        TextureDrawCmd t;
        t.texture = s.button;
        t.rect = rect;
        t.srcBorder = {30, 30, 30, 30};
        t.dstBorder = {22, 22, 22, 22};
        r.DrawTexture(t);
        TextDrawCmd text;
        text.text = kLabels[i % 10];
        text.rect = {rect.x + 12, rect.y + 8, rect.width - 24, rect.height - 20};
        text.style.fontSize = 30;
        text.style.bold = i % 2 == 0;
        text.style.color = Color::Hex(0x2f3e4e);
        if (i % 4 == 1) {
            text.style.color = Color::White();
            text.style.outlineColor = Color::Hex(0x2f3e4e);
            text.style.outlineWidth = 2;
        }
        text.anchor = TextAnchor::MiddleCenter;
        r.DrawText(text);
    }
    r.EndFrame();
}

double StartToFirstFrame(const std::string& binary) {
    const std::string dataDir = "/tmp/brainsprouts-bench-data";
    std::vector<std::string> args = {binary, "--headless", "--frames", "1", "--data-dir", dataDir};
    std::vector<char*> argv;
    // These pointers lead into the strings of args, which must stay unchanged until the spawn.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const auto start = Clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    // Waiting for the exit puts the child's shutdown into the time as well.
    waitpid(pid, &status, 0);
    posix_spawn_file_actions_destroy(&actions);
    // A child ended by a signal gives -1 instead of a time.
    return WIFEXITED(status) ? Ms(Clock::now() - start) : -1;
}

}  // namespace

int main(int argc, char** argv) {
    AssetRegistry::SetContentRoot(BRAINSPROUTS_CONTENT_OUT);
    const std::string out = argc > 1 ? argv[1] : "bench_render.png";
    SdlOptions o;
    o.headless = true;
    o.width = 1280;
    o.height = 800;
    o.audio = false;
    std::string error;
    auto sdl = SdlBackends::Create(o, error);
    if (!sdl) {
        std::fprintf(stderr, "error: %s\n", error.c_str());
        return 1;
    }
    SdlRenderer& r = sdl->Renderer();
    Scene scene;
    scene.pictures = AssetRegistry::Get<SpriteCollection>("pictures");
    scene.button = AssetRegistry::Get<Texture>("gui/btn_wide");
    // An empty collection would also divide by zero, both in the per-picture figure and in
    // DrawFrame.
    if (!scene.pictures || scene.pictures->sprites.empty() || !scene.button) {
        std::fprintf(stderr, "error: the pictures collection or gui/btn_wide is missing under %s\n", BRAINSPROUTS_CONTENT_OUT);
        return 1;
    }

    // Every picture once at 128 px: rasterising and uploading dominate that frame.
    {
        const auto start = Clock::now();
        r.BeginFrame(Color::White());
        for (int i = 0; i < static_cast<int>(scene.pictures->sprites.size()); ++i) {
            SpriteDrawCmd cmd;
            cmd.collection = scene.pictures;
            cmd.spriteIndex = i;
            // Ten cells of 128 px fill the 1280 px width; picture 23 lands at x 384, y 256.
            const float x = static_cast<float>(i % 10) * 128, y = static_cast<float>(i / 10) * 128;
            cmd.corners[0] = {x, y};
            cmd.corners[1] = {x + 128, y};
            cmd.corners[2] = {x + 128, y + 128};
            cmd.corners[3] = {x, y + 128};
            r.DrawSprite(cmd);
        }
        r.EndFrame();
        const double ms = Ms(Clock::now() - start);
        std::printf("svg_raster_pictures_128px_total: %.2f ms\n", ms);
        std::printf("svg_raster_pictures_128px_each: %.3f ms\n", ms / static_cast<double>(scene.pictures->sprites.size()));
        std::printf("svg_raster_pictures_count: %zu sprites\n", scene.pictures->sprites.size());
    }

    for (int i = 0; i < 30; ++i) DrawFrame(r, scene, i);  // warm the caches
    struct Part {
        const char* name;
        bool sprites, gui;
    };
    for (const Part& part : {Part{"frame_500_sprites_40_texts", true, true}, Part{"frame_500_sprites_only", true, false},
                             Part{"frame_40_gui_text_controls_only", false, true}}) {
        std::vector<double> times;
        for (int i = 0; i < 200; ++i) {
            const auto start = Clock::now();
            // Each part replays frame numbers 30 to 229, so the parts differ in what is drawn and
            // not in its motion.
            DrawFrame(r, scene, 30 + i, part.sprites, part.gui);
            // The clock is read before push_back runs, so growth of the vector stays out of the
            // sample.
            times.push_back(Ms(Clock::now() - start));
        }
        std::sort(times.begin(), times.end());
        std::printf("%s_median: %.3f ms\n", part.name, times[times.size() / 2]);
        // With 200 sorted samples this is index 190, the tenth slowest frame; the median is index
        // 100.
        std::printf("%s_p95: %.3f ms\n", part.name, times[times.size() * 95 / 100]);
    }
    // Allocations and rasterisations of steady full frames (after the parts above, which let
    // some textures go unused long enough to be dropped, a short warm-up again).
    for (int i = 0; i < 30; ++i) DrawFrame(r, scene, i);
    {
        // The renderer's counters run on from the earlier stages, so just their growth over the
        // 100 frames is reported.
        const uint64_t sprites = r.SpriteRasterisations(), texts = r.TextRasterisations();
        const uint64_t before = g_allocations.load();
        for (int i = 0; i < 100; ++i) DrawFrame(r, scene, 330 + i);
        // The counter is read before printf is entered, which keeps printing out of the figure. An
        // average such as 0.05 would mean five allocations in the whole stretch.
        std::printf("heap_allocations_per_steady_frame: %.2f count\n", static_cast<double>(g_allocations.load() - before) / 100.0);
        std::printf("rasterisations_in_100_steady_frames: %llu count\n",
                    static_cast<unsigned long long>(r.SpriteRasterisations() - sprites + r.TextRasterisations() - texts));
    }
    // Saved after the last counter reading, so writing the image can't disturb the figures.
    r.SaveScreenshot(out);
    std::fprintf(stderr, "info: the measured frame is in %s\n", out.c_str());

    const double startup = StartToFirstFrame(BRAINSPROUTS_BINARY);
    // A start that failed shows as -1.0 ms, and the exit code stays 0.
    std::printf("binary_start_to_first_frame_and_exit: %.1f ms\n", startup);
    return 0;
}
