// How fast every voiced language speaks, read from the clips the build wrote, summed over every
// clip of the language:
//   voice_pace_XX          the language's own words (as ICU's word break iterator counts them,
//                          so that Thai, Chinese and Japanese count too) over seconds of sound;
//   voice_message_pace_XX  the English words of the same texts over those seconds: how fast the
//                          message goes by. Finnish or Korean say it in fewer, longer words, so
//                          their own words a second read slow while the message is not.
// A child of four follows about two words a second; the figures are for tuning the speeds in
// tools/voices/voices.json.
//
//   bench_voice_pace [SETTINGS LANGUAGES_DIR CLIPS_DIR]
#include <opus/opusfile.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "plan.h"
#include "words.h"

namespace fs = std::filesystem;
using namespace brainsprouts::voices;

namespace {

// Seconds of sound in an Ogg Opus file; negative when it can't be read.
double Seconds(const fs::path& path) {
    int error = 0;
    OggOpusFile* file = op_open_file(path.c_str(), &error);
    if (!file) return -1;
    const ogg_int64_t samples = op_pcm_total(file, -1);
    op_free(file);
    return samples > 0 ? static_cast<double>(samples) / 48000.0 : -1;
}

void PrintSpread(const char* name, std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    const double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    std::printf("%s_median: %.2f words/s\n", name, median);
    std::printf("%s_slowest: %.2f words/s\n", name, values.front());
    std::printf("%s_fastest: %.2f words/s\n", name, values.back());
}

}  // namespace

int main(int argc, char** argv) {
    const std::string settings = argc > 3 ? argv[1] : BRAINSPROUTS_VOICE_SETTINGS;
    const std::string languages = argc > 3 ? argv[2] : BRAINSPROUTS_LANGUAGES_DIR;
    const fs::path clips = argc > 3 ? argv[3] : BRAINSPROUTS_VOICES_OUT;
    Plan plan;
    std::vector<std::string> errors;
    LoadPlan(settings, languages, plan, errors);
    for (const auto& e : errors) std::fprintf(stderr, "error: %s\n", e.c_str());

    std::map<std::string, int> englishWords;
    for (const Job& job : plan.jobs)
        if (job.language == "EN") englishWords[job.key] = CountWords(job.text, "en");

    std::vector<double> paces, messagePaces;
    for (const auto& [code, voice] : plan.languages) {
        double words = 0, seconds = 0, messageWords = 0;
        int missing = 0;
        for (const Job& job : plan.jobs) {
            if (job.language != code) continue;
            const double s = Seconds(clips / code / (job.key + ".opus"));
            if (s <= 0) {
                ++missing;
                continue;
            }
            words += CountWords(job.text, voice.voice);
            messageWords += englishWords[job.key];
            seconds += s;
        }
        if (missing) std::fprintf(stderr, "%s: %d clips missing or unreadable in %s\n", code.c_str(), missing, clips.c_str());
        if (seconds <= 0) continue;
        paces.push_back(words / seconds);
        messagePaces.push_back(messageWords / seconds);
        std::printf("voice_pace_%s: %.2f words/s\n", code.c_str(), words / seconds);
        std::printf("voice_message_pace_%s: %.2f words/s\n", code.c_str(), messageWords / seconds);
    }
    if (paces.empty()) return 1;
    PrintSpread("voice_pace", paces);
    PrintSpread("voice_message_pace", messagePaces);
    return 0;
}
