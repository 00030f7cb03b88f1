// Shared pieces of the fuzz targets. Every target is one LLVMFuzzerTestOneInput over one reader
// of outside data; the same function runs under libFuzzer (fuzz_NAME, a clang build with
// BRAINSPROUTS_FUZZ) and under the plain replay driver that ctest runs over the corpus.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace bs::fuzz {

// Once per process: log lines are dropped (a reader logs for every broken input), the asset
// registry points at the build's content so names in the input resolve as in the game, and the
// skin kind is registered.
void SetUpOnce();

// A file of this process in a scratch folder that holds the input, for readers that take a path.
std::string WriteScratchFile(const std::string& name, const uint8_t* data, size_t size);
// The scratch folder itself (created on first use).
const std::string& ScratchDir();

// Forgets loaded assets and templates now and then, so that names made up by the fuzzer don't
// pile up in the registry's caches over millions of runs.
void ForgetAssetsSometimes();

inline std::string_view AsText(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace bs::fuzz
