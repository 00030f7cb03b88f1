// The game on the null backends, as the benchmarks of single scenes run it: one run
// over the build's content, preferences kept in memory and a fixed random seed, so two
// runs measure the same rounds. Include after bench/alloc_counter.h.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/game_run.h"
#include "engine/backend/null/null_backend.h"
#include "engine/runtime/engine.h"

namespace bench {

// A run on `null`, set up as the benchmark wants it; `progressFile` empty keeps the progress
// store closed.
inline void StartGame(bs::GameRun& run, bs::NullBackends& null, const std::string& contentRoot, const std::string& progressFile = "") {
    bs::RunOptions options;
    options.contentRoot = contentRoot;
    options.progressFile = progressFile;
    options.seed = 7;
    options.backends = null.Get();
    std::string error;
    if (!run.Start(options, error)) {
        std::fprintf(stderr, "the game did not start: %s\n", error.c_str());
        std::exit(1);
    }
}

// The heap allocations of each of the next `frames` frames, on average.
inline double AllocationsPerFrame(int frames) {
    const long long before = allocations.load();
    for (int i = 0; i < frames; ++i) bs::Engine::RunFrame();
    return static_cast<double>(allocations.load() - before) / frames;
}

} // namespace bench
