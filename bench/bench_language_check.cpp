// What the first start screen pays to ask whether the fonts draw the device's language: every
// text of the language checked against the faces the renderer picks for it, regular and bold.
// "cold" is a renderer that has opened no face yet (as at the first start, where fontconfig's
// lookups are also still to come in the first line); "warm" is the same check again.
// Prints "name: value unit" lines; never fails on speed.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/backend/sdl/sdl_backend.h"
#include "engine/backend/sdl/sdl_renderer.h"
#include "engine/core/asset.h"
#include "engine/l10n/localization.h"

using namespace bs;
using Clock = std::chrono::steady_clock;

namespace {

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

std::unique_ptr<SdlBackends> HeadlessBackends() {
    SdlOptions o;
    o.headless = true;
    o.width = 480;
    o.height = 320;
    o.audio = false;
    std::string error;
    auto sdl = SdlBackends::Create(o, error);
    if (!sdl) std::fprintf(stderr, "error: %s\n", error.c_str());
    return sdl;
}

bool CheckAll(SdlRenderer& r) {
    return L10n::AllTexts([&](std::string_view, std::string_view text) { return r.CanDrawText(text); });
}

}  // namespace

int main() {
    AssetRegistry::SetContentRoot(BRAINSPROUTS_CONTENT_DIR);
    L10n::Init(std::string(BRAINSPROUTS_CONTENT_DIR) + "/languages");
    bool first = true;
    for (const char* code : {"HI", "EN", "JA", "ZH_TW", "TH", "KO", "EL"}) {
        if (!L10n::SetRunLanguage(code)) return 1;
        auto sdl = HeadlessBackends();
        if (!sdl) return 1;
        SdlRenderer& r = sdl->Renderer();
        r.SetLanguageHint(code);
        const auto start = Clock::now();
        const bool ok = CheckAll(r);
        const double cold = Ms(Clock::now() - start);
        std::vector<double> warm;
        for (int i = 0; i < 50; ++i) {
            const auto t = Clock::now();
            CheckAll(r);
            warm.push_back(Ms(Clock::now() - t));
        }
        std::sort(warm.begin(), warm.end());
        // The first one of the process also loads fontconfig's configuration.
        std::printf("language_check_%s_%s: %.2f ms\n", code, first ? "cold_first_in_process" : "cold", cold);
        std::printf("language_check_%s_warm_median: %.3f ms\n", code, warm[warm.size() / 2]);
        std::printf("language_check_%s_drawable: %d bool\n", code, ok ? 1 : 0);
        first = false;
    }
    return 0;
}
