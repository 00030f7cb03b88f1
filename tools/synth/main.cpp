// brainsprouts-synth [--report] RECIPES_DIR OUT_DIR
// Renders every RECIPES_DIR/*.recipe into OUT_DIR/<name>.wav, or <name>.ogg for music (names
// that begin with "music_"). A recipe with mistakes is
// reported as file:line and skipped; the others are still written, and the exit code is 1.
// --report prints length, peak, loudness and brightness of every sound.
#include "recipe.h"
#include "render.h"
#include "ogg.h"
#include "wav.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;
using namespace brainsprouts::synth;

namespace {
bool is_music(const std::string& name) { return name.rfind("music_", 0) == 0; }
}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string_view> args(argv + 1, argv + argc);
    bool report = false;
    if (!args.empty() && args.front() == "--report") {
        report = true;
        args.erase(args.begin());
    }
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: brainsprouts-synth [--report] RECIPES_DIR OUT_DIR\n");
        return 2;
    }
    const fs::path recipes_dir(args[0]), out_dir(args[1]);
    std::error_code ec;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(recipes_dir, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".recipe") files.push_back(entry.path());
    if (ec) {
        std::fprintf(stderr, "error: cannot read %s: %s\n", recipes_dir.string().c_str(), ec.message().c_str());
        return 1;
    }
    std::sort(files.begin(), files.end());
    fs::create_directories(out_dir, ec);
    if (ec) {
        std::fprintf(stderr, "error: cannot create %s: %s\n", out_dir.string().c_str(), ec.message().c_str());
        return 1;
    }

    const auto began = std::chrono::steady_clock::now();
    int failures = 0;
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        Recipe recipe;
        std::vector<ParseError> errors;
        if (!in || !parse_recipe(text.str(), file.string(), recipe, errors)) {
            for (const auto& e : errors) std::fprintf(stderr, "error: %s\n", e.text().c_str());
            if (errors.empty()) std::fprintf(stderr, "error: cannot read %s\n", file.string().c_str());
            ++failures;
            continue;
        }
        const Sound sound = render(recipe);
        // Music is long and streamed: Ogg Vorbis. A WAV of the same name left by an older build
        // would be found first, so it goes.
        const bool music = is_music(recipe.name);
        const fs::path target = out_dir / (recipe.name + (music ? ".ogg" : ".wav"));
        if (music) fs::remove(out_dir / (recipe.name + ".wav"), ec);
        std::ofstream out(target, std::ios::binary | std::ios::trunc);
        out << (music ? encode_ogg(sound.samples, sound.sample_rate) : encode_wav(sound.samples, sound.sample_rate));
        if (!out) {
            std::fprintf(stderr, "error: cannot write %s\n", target.string().c_str());
            ++failures;
            continue;
        }
        if (report) {
            const Measure m = measure(sound.samples, sound.sample_rate);
            std::printf("%-14s %6.2f s %5d Hz  peak %6.1f dB  loudness %6.1f dB  brightness %5.0f Hz%s\n",
                        recipe.name.c_str(), m.seconds, sound.sample_rate, m.peak_db, m.loudness_db, m.brightness_hz,
                        sound.loop ? "  loop" : "");
        }
    }
    if (report) {
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        std::printf("%zu recipes, %d failed, %.2f s\n", files.size(), failures, seconds);
    }
    return failures == 0 ? 0 : 1;
}
