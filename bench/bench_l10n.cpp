// Localization figures: the time to switch language and look up every English key, the time
// to read all language files, and the memory the loaded languages take. Prints `name: value
// unit` lines; never fails on speed. Usage: bench_l10n [content folder]
#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstddef>
#include <cstdlib>
#include <fstream>
#include <new>
#include <sstream>

#include "engine/backend/null/null_backend.h"
#include "engine/core/log.h"
#include "engine/l10n/language_file.h"
#include "engine/l10n/localization.h"
#include "engine/platform/preferences.h"
#include "engine/runtime/engine.h"

// Counting heap: each block counts with the size malloc gives it, asked for again when it is
// freed. (A size kept in a header in front of the block meant stepping back from the pointer
// operator new returned, which GCC, having inlined the allocation, takes for an access before
// the start of the object: -Warray-bounds at -O2 with the sanitizers.) Atomic: the engine's
// workers allocate too.
namespace {
std::atomic<long long> liveBytes{0};
std::atomic<long long> allocationCount{0};
}  // namespace

void* operator new(size_t size) {
    void* block = std::malloc(size ? size : 1);
    if (!block) throw std::bad_alloc();
    liveBytes += static_cast<long long>(malloc_usable_size(block));
    ++allocationCount;
    return block;
}
void* operator new[](size_t size) { return operator new(size); }
void operator delete(void* p) noexcept {
    if (!p) return;
    liveBytes -= static_cast<long long>(malloc_usable_size(p));
    std::free(p);
}
void operator delete[](void* p) noexcept { operator delete(p); }
void operator delete(void* p, size_t) noexcept { operator delete(p); }
void operator delete[](void* p, size_t) noexcept { operator delete(p); }

namespace {

using Clock = std::chrono::steady_clock;
double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

}  // namespace

int main(int argc, char** argv) {
    using namespace bs;
    const std::string content = argc > 1 ? argv[1] : BRAINSPROUTS_CONTENT_DIR;
    const std::string dir = content + "/languages";

    std::ifstream in(dir + "/EN.json", std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    TextMap en;
    LanguageFileIssue error;
    if (!ParseLanguageFile(ss.str(), en, error)) {
        std::fprintf(stderr, "bench_l10n: %s/EN.json can't be read (line %d, column %d: %s)\n", dir.c_str(), error.line,
                     error.column, error.what.c_str());
        return 1;
    }
    // Copied out before the heap baseline is taken, so the list doesn't count towards the
    // languages' memory.
    std::vector<std::string> keys;
    for (const auto& [key, text] : en) keys.push_back(key);

    NullBackends null;
    Prefs::Open("");
    Engine::Init(null.Get());

    // Taken after the engine has started, so that l10n_heap_bytes holds only what L10n::Init
    // allocates and still keeps when it returns.
    const long long heapBefore = liveBytes;
    const auto initStart = Clock::now();
    L10n::Init(dir);
    const double initMs = Ms(Clock::now() - initStart);
    const long long heapHeld = liveBytes - heapBefore;
    const auto& languages = L10n::AvailableLanguages();

    // Every language in turn, several rounds; the slowest switch is the figure that matters.
    const int rounds = 20;
    double total = 0, worst = 0;
    // Adding up the text lengths and printing the sum gives the lookups a visible result, so the
    // compiler can't drop them.
    size_t sink = 0;
    const long long allocationsBefore = allocationCount;
    int switches = 0;
    for (int round = 0; round < rounds; ++round) {
        for (const std::string& code : languages) {
            const auto t0 = Clock::now();
            L10n::SetRunLanguage(code);
            // Inside the timed span, so any work a switch puts off until a text is first asked for
            // is counted too.
            for (const std::string& key : keys) sink += L10n::Get(key).size();
            const double ms = Ms(Clock::now() - t0);
            total += ms;
            worst = std::max(worst, ms);
            ++switches;
        }
    }
    // Read before the first printf. It is the total over all rounds and includes what the switches
    // themselves allocate.
    const long long lookupAllocations = allocationCount - allocationsBefore;

    std::printf("l10n_languages: %zu count\n", languages.size());
    std::printf("l10n_keys: %zu count\n", keys.size());
    std::printf("l10n_init_all_files: %.3f ms\n", initMs);
    std::printf("l10n_switch_and_lookup_all_keys_mean: %.4f ms\n", switches ? total / switches : 0.0);
    std::printf("l10n_switch_and_lookup_all_keys_max: %.4f ms\n", worst);
    // Milliseconds to nanoseconds, shared over every lookup: 50 ms over 200 switches of 500 keys
    // is 50e6 / 100000 = 500 ns. The switch's own cost is spread over its lookups.
    std::printf("l10n_lookup_mean_with_switch: %.1f ns\n", switches ? total * 1e6 / (static_cast<double>(switches) * static_cast<double>(keys.size())) : 0.0);
    std::printf("l10n_lookup_allocations: %lld count\n", lookupAllocations);
    std::printf("l10n_text_bytes: %zu bytes\n", L10n::TextBytesHeld());
    std::printf("l10n_heap_bytes: %lld bytes\n", heapHeld);
    std::printf("l10n_checksum: %zu chars\n", sink);
    Engine::Shutdown();
    return 0;
}
