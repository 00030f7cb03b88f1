// The game on the null backends, as the benchmarks of single scenes run it: the
// build's content, the skins registered, preferences kept in memory and a fixed
// random seed, so two runs measure the same rounds. Include after
// bench/alloc_counter.h.
#pragma once

#include <string>

#include "engine/backend/null/null_backend.h"
#include "engine/core/asset.h"
#include "engine/core/random.h"
#include "engine/imgui/skin.h"
#include "engine/l10n/localization.h"
#include "engine/platform/preferences.h"
#include "engine/runtime/engine.h"

namespace bench {

// Before the backends are set up: content, skins, preferences and the seed.
inline void PrepareGame(const std::string& contentRoot) {
    bs::AssetRegistry::SetContentRoot(contentRoot);
    bs::RegisterSkinAssets();
    bs::Prefs::Open("");
    bs::Random::Seed(7);
}

// Once the backends are set up as the benchmark wants them.
inline void StartGame(bs::NullBackends& null) {
    bs::Engine::Init(null.Get());
    bs::L10n::Init();
}

// The heap allocations of each of the next `frames` frames, on average.
inline double AllocationsPerFrame(int frames) {
    const long long before = allocations.load();
    for (int i = 0; i < frames; ++i) bs::Engine::RunFrame();
    return static_cast<double>(allocations.load() - before) / frames;
}

} // namespace bench
