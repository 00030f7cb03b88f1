// Figures of the voices: the build step's rendering of every voice, from a cold cache and from
// a warm one (on the threads it is given: BENCH_THREADS, default 2, as on a small CI machine),
// the installed size of all clips, and the frames from a tap on the speaker button to the start
// of its clip (on the null backend with the build's content). Prints "name: value unit"; never
// fails on speed.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/backend/null/null_backend.h"
#include "engine/core/asset.h"
#include "engine/core/scene.h"
#include "engine/imgui/skin.h"
#include "engine/imgui/skin_file.h"
#include "engine/l10n/localization.h"
#include "engine/platform/preferences.h"
#include "engine/runtime/engine.h"
#include "framework/game.h"

using namespace bs;
namespace fs = std::filesystem;

namespace {

// Runs the voice builder; seconds of wall time, or a negative number when it failed.
double RenderSeconds(const fs::path& cache, const fs::path& out, int threads) {
    const std::string command = std::string("\"") + BRAINSPROUTS_VOICES_TOOL + "\" -j " + std::to_string(threads) +
                                " \"" + BRAINSPROUTS_VOICE_SETTINGS + "\" \"" + BRAINSPROUTS_LANGUAGES_DIR + "\" \"" +
                                BRAINSPROUTS_RECORDED_VOICES_DIR + "\" \"" + cache.string() + "\" \"" + out.string() +
                                "\" > /dev/null";
    const auto t0 = std::chrono::steady_clock::now();
    const int status = std::system(command.c_str());
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    return status == 0 ? s : -1;
}

// Frames from the one that delivers the release of a tap on the speaker to the one in which
// its clip starts (1: the same frame).
int FramesFromSpeakerTapToClip() {
    AssetRegistry::SetContentRoot(BRAINSPROUTS_CONTENT_OUT);
    RegisterSkinAssets();
    Prefs::Open("");
    NullBackends null;
    null.platform.dataPath = "/tmp/brainsprouts-bench-voices";
    Engine::Init(null.Get());
    L10n::Init();
    int frames = -1;
    if (SceneManager::LoadScene("SchulteTableEasy")) {
        for (int i = 0; i < 6 * 60; ++i) Engine::RunFrame();  // the first instruction is over
        if (Game* game = FindObjectOfType<Game>()) {
            const Rect r = game->RectBtnSpeaker();
            const Vec2 p{r.x + r.width / 2, r.y + r.height / 2};
            null.input.MouseMove(p);
            null.input.MouseDown(p);
            Engine::RunFrame();
            const size_t before = null.audio.played.size();
            null.input.MouseUp(p);
            for (int i = 1; i <= 60 && frames < 0; ++i) {
                Engine::RunFrame();
                for (size_t k = before; k < null.audio.played.size(); ++k) {
                    const AudioClip* clip = null.audio.played[k].clip;
                    if (clip && clip->path.find("/sounds/voices/") != std::string::npos) frames = i;
                }
            }
        }
    }
    Engine::Shutdown();
    AssetRegistry::Clear();
    return frames;
}

}  // namespace

int main() {
    const int threads = std::getenv("BENCH_THREADS") ? std::atoi(std::getenv("BENCH_THREADS")) : 2;
    const fs::path scratch = fs::temp_directory_path() / "brainsprouts-bench-voices";
    fs::remove_all(scratch);
    const double cold = RenderSeconds(scratch / "cache", scratch / "out", threads);
    const double warm = RenderSeconds(scratch / "cache", scratch / "out", threads);
    std::printf("voice rendering, cold cache, %d threads: %.2f s\n", threads, cold);
    std::printf("voice rendering, warm cache, %d threads: %.3f s\n", threads, warm);

    std::uintmax_t bytes = 0;
    int clips = 0, languages = 0;
    for (const auto& entry : fs::directory_iterator(BRAINSPROUTS_VOICES_OUT)) {
        if (!entry.is_directory()) continue;
        ++languages;
        for (const auto& clip : fs::directory_iterator(entry.path()))
            if (clip.is_regular_file()) {
                bytes += clip.file_size();
                ++clips;
            }
    }
    fs::remove_all(scratch);
    std::printf("voice clips installed: %d clips\n", clips);
    std::printf("voiced languages: %d languages\n", languages);
    std::printf("installed size of all voices: %.2f MB\n", static_cast<double>(bytes) / 1e6);
    std::printf("frames from a speaker tap to its clip starting: %d frames\n", FramesFromSpeakerTapToClip());
    return cold < 0 || warm < 0 ? 1 : 0;
}
