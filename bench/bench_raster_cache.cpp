// Figures of the raster cache on disk, with entries packed as LZ4 blocks and raw as the version
// before wrote them, in one run:
//   pass_PACKING_bytes / _entries / _evictions
//                       a full pass headless at 1920 x 1080 (every screen and every minigame
//                       at every difficulty, each for a second of frames) from an empty folder:
//                       what the folder holds at its end, and the entries dropped for room;
//   warm_pass_PACKING_evictions / _stores
//                       the same pass again with the pictures forgotten before each screen, as
//                       a later run: what it had to drop, and the entries it wrote again (each
//                       one a picture rasterised again for want of its entry);
//   hit_PACKING_KIND    a cache hit: reading an entry back and knowing whether every pixel is
//                       opaque (a raw entry doesn't say, so its pixels are looked at), the mean
//                       of alternated reads, for the backdrops at 1920 and the sprites at 256.
// Prints "name: value unit"; never fails on speed.
#include <algorithm>
#include <chrono>
#include <memory>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/backend/sdl/raster_cache.h"
#include "engine/backend/sdl/sdl_backend.h"
#include "engine/backend/sdl/sdl_renderer.h"
#include "engine/backend/sdl/svg_bands.h"
#include "engine/core/asset.h"
#include "engine/core/scene.h"
#include "engine/imgui/skin.h"
#include "engine/imgui/skin_file.h"
#include "engine/l10n/localization.h"
#include "engine/platform/preferences.h"
#include "engine/runtime/engine.h"

using namespace bs;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

namespace {

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

std::string FreshDir(const std::string& name) {
    const std::string dir = (fs::temp_directory_path() / name).string();
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

std::vector<std::string> PassScenes() {
    std::vector<std::string> scenes = {"StartScreen", "MinigamesSelection", "ParentsPage", "LanguageSetup", "ResolutionSetup"};
    for (const char* game : {"SchulteTable", "Memory", "Reaction", "Correction", "RecallSubset", "DragIntoBuckets", "RecallBuckets"})
        for (const char* level : {"Easy", "", "Hard", "VeryHard"}) scenes.push_back(std::string(game) + level);
    return scenes;
}

struct PassFigures {
    uint64_t bytes = 0, evictions = 0, stores = 0;
};

// Every screen for a second of frames; `forget` drops the pictures in memory before each, so
// that they come from the disk (or are rasterised again).
PassFigures Pass(SdlRenderer& renderer, bool forget) {
    const RasterCache::Counts before = renderer.DiskCache().Counted();
    for (const std::string& scene : PassScenes()) {
        if (forget) {
            renderer.FlushRasterCache();
            renderer.ForgetPictures();
        }
        if (!SceneManager::LoadScene(scene)) {
            std::printf("pass_scene_%s: skipped (no scene)\n", scene.c_str());
            continue;
        }
        for (int i = 0; i < 60; ++i) Engine::RunFrame();
    }
    renderer.FlushRasterCache();
    PassFigures f;
    f.bytes = renderer.DiskCache().BytesOnDisk();
    const RasterCache::Counts after = renderer.DiskCache().Counted();
    f.evictions = after.evictions - before.evictions;
    f.stores = after.stores - before.stores;
    return f;
}

uint64_t EntriesIn(const std::string& folder) {
    uint64_t n = 0;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().extension() == ".raster") ++n;
    return n;
}

struct Picture {
    std::string path;
    int longSide;
};

// The mean time of a hit on each picture, both caches read in turn.
void HitCosts(const char* kind, const std::vector<Picture>& pictures) {
    const RasterCache::Packing packings[] = {RasterCache::Packing::Raw, RasterCache::Packing::Lz4};
    const char* names[] = {"raw", "lz4"};
    std::vector<std::unique_ptr<RasterCache>> caches;
    for (int i = 0; i < 2; ++i) caches.push_back(std::make_unique<RasterCache>(FreshDir(std::string("bs-bench-raster-hit-") + names[i]), 1ull << 30, packings[i]));
    std::vector<Picture> kept;
    for (const Picture& p : pictures) {
        std::ifstream in(p.path);
        std::stringstream text;
        text << in.rdbuf();
        SDL_Surface* s = RasteriseSvgInBands(text.str(), p.longSide, 4);
        if (!s) continue;
        const auto opacity = EveryPixelOpaque(s) ? RasterCache::Opacity::Opaque : RasterCache::Opacity::Translucent;
        for (auto& c : caches) c->Store(p.path, p.longSide, s, opacity);
        SDL_FreeSurface(s);
        kept.push_back(p);
    }
    constexpr int kRounds = 15;
    double total[2] = {0, 0};
    int opaque[2] = {0, 0};
    for (int round = 0; round < kRounds; ++round)
        for (int i = 0; i < 2; ++i) {
            const int which = round % 2 ? 1 - i : i;  // alternated, so neither always reads second
            for (const Picture& p : kept) {
                const auto t0 = Clock::now();
                RasterCache::Opacity opacity = RasterCache::Opacity::Unknown;
                SDL_Surface* s = caches[static_cast<size_t>(which)]->Load(p.path, p.longSide, &opacity);
                const bool isOpaque = s && (opacity == RasterCache::Opacity::Unknown ? EveryPixelOpaque(s) : opacity == RasterCache::Opacity::Opaque);
                total[which] += Ms(Clock::now() - t0);
                opaque[which] += isOpaque;
                SDL_FreeSurface(s);
            }
        }
    for (int i = 0; i < 2; ++i) {
        std::printf("hit_%s_%s: %.3f ms\n", names[i], kind, total[i] / kRounds / static_cast<double>(std::max<size_t>(1, kept.size())));
        std::printf("hit_%s_%s_opaque_reads: %d count\n", names[i], kind, opaque[i]);
        std::printf("hit_%s_%s_bytes: %llu bytes\n", names[i], kind, static_cast<unsigned long long>(caches[static_cast<size_t>(i)]->BytesOnDisk()));
    }
}

std::vector<Picture> SvgsIn(const std::string& folder, int longSide) {
    std::vector<Picture> out;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        if (e.path().extension() == ".svg") out.push_back({e.path().string(), longSide});
    std::sort(out.begin(), out.end(), [](const Picture& a, const Picture& b) { return a.path < b.path; });
    return out;
}

}  // namespace

int main() {
    AssetRegistry::SetContentRoot(BRAINSPROUTS_CONTENT_OUT);
    const std::string data = FreshDir("bs-bench-raster-cache");
    Prefs::Open(data + "/preferences.json");
    RegisterSkinAssets();
    SdlOptions o;
    o.headless = true;
    o.width = 1920;
    o.height = 1080;
    o.audio = false;
    o.dataDir = data;
    std::string error;
    auto sdl = SdlBackends::Create(o, error);
    if (!sdl) {
        std::fprintf(stderr, "error: %s\n", error.c_str());
        return 1;
    }
    Engine::Init(sdl->Get());
    L10n::Init();
    SdlRenderer& renderer = sdl->Renderer();
    for (const auto& [name, packing] : {std::pair{"raw", RasterCache::Packing::Raw}, std::pair{"lz4", RasterCache::Packing::Lz4}}) {
        const std::string folder = FreshDir(std::string("bs-bench-raster-cache-") + name);
        renderer.SetRasterCache(folder, packing);
        renderer.ForgetPictures();
        const PassFigures first = Pass(renderer, false);
        std::printf("pass_%s_bytes: %llu bytes\n", name, static_cast<unsigned long long>(first.bytes));
        std::printf("pass_%s_entries: %llu count\n", name, static_cast<unsigned long long>(EntriesIn(folder)));
        std::printf("pass_%s_evictions: %llu count\n", name, static_cast<unsigned long long>(first.evictions));
        const PassFigures warm = Pass(renderer, true);
        std::printf("warm_pass_%s_evictions: %llu count\n", name, static_cast<unsigned long long>(warm.evictions));
        std::printf("warm_pass_%s_stores: %llu count\n", name, static_cast<unsigned long long>(warm.stores));
    }
    const std::string content = BRAINSPROUTS_CONTENT_OUT;
    HitCosts("backdrop_1920", SvgsIn(content + "/textures/backgrounds", 1920));
    HitCosts("sprite_256", SvgsIn(content + "/sprites", 256));
    Engine::Shutdown();
    AssetRegistry::Clear();
    return 0;
}
