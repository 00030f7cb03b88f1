// brainsprouts-voices [-j N] SETTINGS LANGUAGES_DIR RECORDED_DIR CACHE_DIR OUT_DIR
//   Speaks every key of SETTINGS in every language it lists into OUT_DIR/<CODE>/<KEY>.opus.
//   A clip is rendered only when no clip of the same text, voice and settings is in CACHE_DIR;
//   a recorded RECORDED_DIR/<CODE>/<KEY>.opus (or .ogg or .wav) takes the place of the synthesised one.
// brainsprouts-voices --phonemes SETTINGS LANGUAGES_DIR
//   Prints espeak-ng's phonemes of every voice text; exits 1 when one switches to another
//   language's rules (a "(xx)" marker) or comes out empty.
#include "clip.h"
#include "espeak.h"
#include "plan.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using namespace brainsprouts::voices;

namespace {

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Written beside the target and renamed over it: a build that stops half-way leaves no torn clip.
bool WriteFile(const fs::path& path, const std::string& bytes) {
    const fs::path temp = path.string() + ".part";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << bytes;
        if (!out) return false;
    }
    std::error_code ec;
    fs::rename(temp, path, ec);
    return !ec;
}

// Runs `work(i)` for i in [0, count) on `threads` threads.
template <class Work>
void Parallel(std::size_t count, unsigned threads, Work work) {
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < std::max(1u, threads); ++t)
        pool.emplace_back([&] {
            for (std::size_t i = next++; i < count; i = next++) work(i);
        });
    for (auto& t : pool) t.join();
}

bool HasLanguageSwitch(const std::string& phonemes) {
    // espeak-ng marks a switch as "(en)" and the way back as "(cmn)": letters between brackets.
    for (std::size_t open = phonemes.find('('); open != std::string::npos; open = phonemes.find('(', open + 1)) {
        const std::size_t close = phonemes.find(')', open);
        if (close == std::string::npos) return false;
        const std::string inside = phonemes.substr(open + 1, close - open - 1);
        if (!inside.empty() && std::all_of(inside.begin(), inside.end(), [](char c) {
                return (c >= 'a' && c <= 'z') || c == '-';
            }))
            return true;
    }
    return false;
}

int CheckPhonemes(const Plan& plan, unsigned threads) {
    std::vector<std::string> lines(plan.jobs.size());
    std::vector<char> bad(plan.jobs.size(), 0);
    Parallel(plan.jobs.size(), threads, [&](std::size_t i) {
        const Job& job = plan.jobs[i];
        std::string phonemes, error;
        const bool ran = Phonemes(job.settings, job.text, phonemes, error);
        std::replace(phonemes.begin(), phonemes.end(), '\n', ' ');
        const bool empty = phonemes.find_first_not_of(" _|\t\r") == std::string::npos;
        const bool switched = HasLanguageSwitch(phonemes);
        bad[i] = !ran || empty || switched;
        lines[i] = job.language + " " + job.key + ": " + (ran ? phonemes : error) +
                   (switched ? "   <- switches language" : "") + (ran && empty ? "   <- no phonemes" : "");
    });
    int failures = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::printf("%s%s\n", bad[i] ? "error: " : "", lines[i].c_str());
        failures += bad[i];
    }
    std::printf("%zu voice texts, %d read badly\n", lines.size(), failures);
    return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    bool phonemes = false;
    while (!args.empty() && args.front().starts_with("-")) {
        if (args.front() == "--phonemes") {
            phonemes = true;
            args.erase(args.begin());
        } else if (args.front() == "-j" && args.size() > 1) {
            threads = static_cast<unsigned>(std::max(1, std::atoi(args[1].c_str())));
            args.erase(args.begin(), args.begin() + 2);
        } else {
            break;
        }
    }
    if (args.size() != (phonemes ? 2u : 5u)) {
        std::fprintf(stderr,
                     "usage: brainsprouts-voices [-j N] SETTINGS LANGUAGES_DIR RECORDED_DIR CACHE_DIR OUT_DIR\n"
                     "       brainsprouts-voices --phonemes SETTINGS LANGUAGES_DIR\n");
        return 2;
    }
    Plan plan;
    std::vector<std::string> errors;
    const bool planned = LoadPlan(args[0], args[1], plan, errors);
    for (const auto& e : errors) std::fprintf(stderr, "error: %s\n", e.c_str());
    if (phonemes) return CheckPhonemes(plan, threads) == 0 && planned ? 0 : 1;

    const fs::path recorded_dir(args[2]), cache_dir(args[3]), out_dir(args[4]);
    std::error_code ec;
    fs::create_directories(cache_dir, ec);
    for (const auto& [code, voice] : plan.languages) fs::create_directories(out_dir / code, ec);

    const auto began = std::chrono::steady_clock::now();
    std::atomic<int> rendered{0}, cached{0}, recorded{0}, failed{0};
    std::mutex log;
    Parallel(plan.jobs.size(), threads, [&](std::size_t i) {
        const Job& job = plan.jobs[i];
        const fs::path target = out_dir / job.language / (job.key + ".opus");
        const auto fail = [&](const std::string& what) {
            std::lock_guard lock(log);
            std::fprintf(stderr, "error: %s %s (\"%s\"): %s\n", job.language.c_str(), job.key.c_str(), job.text.c_str(),
                         what.c_str());
            ++failed;
        };
        // A recording is copied into the content folder with the rest of it; the build only
        // has to step aside.
        const fs::path own = recorded_dir / job.language / job.key;
        if (fs::exists(own.string() + ".opus") || fs::exists(own.string() + ".ogg") || fs::exists(own.string() + ".wav")) {
            if (!fs::exists(own.string() + ".opus")) fs::remove(target, ec);
            ++recorded;
            return;
        }
        const fs::path cache = cache_dir / job.CacheName();
        std::string bytes = ReadFile(cache);
        if (!bytes.empty()) {
            ++cached;
        } else {
            std::string wav, error;
            if (!SpeakToWav(job.settings, job.text, wav, error)) return fail(error);
            Pcm pcm;
            if (!ParseEspeakWav(wav, pcm)) return fail("espeak-ng wrote no readable WAV");
            Finish(pcm);
            if (pcm.samples.empty()) return fail("espeak-ng said nothing");
            bytes = EncodeOggOpus(pcm);
            if (bytes.empty()) return fail("the Opus encoder refused the clip");
            if (!WriteFile(cache, bytes)) return fail("cannot write " + cache.string());
            ++rendered;
        }
        if (ReadFile(target) != bytes && !WriteFile(target, bytes)) fail("cannot write " + target.string());
    });
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    std::printf("voices: %zu clips, %d rendered, %d from the cache, %d recorded, %d failed, %.2f s on %u threads\n",
                plan.jobs.size(), rendered.load(), cached.load(), recorded.load(), failed.load(), seconds, threads);
    return planned && failed == 0 ? 0 : 1;
}
