// The voices as they ship: every phrase in every voiced language, read back from the clips the
// build wrote, and espeak-ng's reading of every voice text.
#include "plan.h"

#include <gtest/gtest.h>
#include <opus/opusfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

#include "localization/voice_languages.h"

namespace fs = std::filesystem;
using namespace brainsprouts::voices;

namespace {

// Languages that are shipped (have a language file) and have a voice field.
std::set<std::string> VoicedShippedLanguages() {
    std::set<std::string> fields;
#define BS_FIELD_NAME(name) fields.insert(#name);
    BS_VOICE_LANGUAGES(BS_FIELD_NAME)
#undef BS_FIELD_NAME
    std::set<std::string> out;
    for (const auto& entry : fs::directory_iterator(BRAINSPROUTS_LANGUAGES_DIR)) {
        const std::string code = entry.path().stem().string();
        if (entry.path().extension() == ".json" && fields.count(code)) out.insert(code);
    }
    return out;
}

const Plan& ShippedPlan() {
    static const Plan plan = [] {
        Plan p;
        std::vector<std::string> errors;
        LoadPlan(BRAINSPROUTS_VOICE_SETTINGS, BRAINSPROUTS_LANGUAGES_DIR, p, errors);
        for (const auto& e : errors) ADD_FAILURE() << e;
        return p;
    }();
    return plan;
}

struct Decoded {
    bool ok = false;
    double seconds = 0;
    float peak = 0;
};

Decoded Decode(const fs::path& path) {
    Decoded d;
    int error = 0;
    OggOpusFile* file = op_open_file(path.c_str(), &error);
    if (!file) return d;
    float buffer[5760 * 2];
    long samples = 0;
    for (int n; (n = op_read_float(file, buffer, 5760 * 2, nullptr)) > 0;) {
        samples += n;
        for (int i = 0; i < n; ++i) d.peak = std::max(d.peak, std::fabs(buffer[i]));
    }
    op_free(file);
    d.seconds = samples / 48000.0;
    d.ok = samples > 0;
    return d;
}

// Every voiced language that ships has a row of voice settings: otherwise its children would
// silently get no voice at all.
TEST(VoiceClips, EveryVoicedShippedLanguageHasVoiceSettings) {
    const auto& plan = ShippedPlan();
    for (const auto& code : VoicedShippedLanguages()) EXPECT_TRUE(plan.languages.count(code)) << code;
    EXPECT_EQ(VoicedShippedLanguages().size(), 39u);
}

// Each clip: present, between 0.3 and 10 seconds, audible, and never at full scale.
TEST(VoiceClips, EveryVoiceKeyHasAGoodClipInEveryVoicedShippedLanguage) {
    const auto& plan = ShippedPlan();
    ASSERT_FALSE(plan.keys.empty());
    for (const auto& code : VoicedShippedLanguages()) {
        for (const auto& key : plan.keys) {
            SCOPED_TRACE(code + " " + key);
            const fs::path built = fs::path(BRAINSPROUTS_VOICES_OUT) / code / (key + ".opus");
            const fs::path recorded = fs::path(BRAINSPROUTS_RECORDED_VOICES_DIR) / code / key;
            if (!fs::exists(built)) {
                // A recording stands in for the clip (checked by the game's own loader).
                EXPECT_TRUE(fs::exists(recorded.string() + ".wav") || fs::exists(recorded.string() + ".ogg"))
                    << built << " is missing";
                continue;
            }
            const Decoded d = Decode(built);
            ASSERT_TRUE(d.ok) << built << " does not decode";
            EXPECT_GE(d.seconds, 0.3);
            EXPECT_LE(d.seconds, 10.0);
            EXPECT_GT(d.peak, 0.1f) << "next to silent";
            EXPECT_LT(d.peak, 0.999f) << "reaches full scale";
        }
    }
}

// espeak-ng reads every voice text with its own language's rules: a "(en)" in the phonemes
// means it fell back to English spelling rules (Han characters the Mandarin voice lacks, a Latin
// word in a Cyrillic text), and nothing at all means it cannot read the script.
TEST(VoiceTexts, EspeakReadsEveryTextInItsOwnLanguage) {
    const std::string command = std::string("\"") + BRAINSPROUTS_VOICES_TOOL + "\" --phonemes \"" +
                                BRAINSPROUTS_VOICE_SETTINGS + "\" \"" + BRAINSPROUTS_LANGUAGES_DIR + "\" 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string bad, line;
    char buffer[4096];
    while (fgets(buffer, sizeof buffer, pipe))
        if (std::string(buffer).starts_with("error:")) bad += buffer;
    const int status = pclose(pipe);
    EXPECT_EQ(status, 0) << bad;
    EXPECT_TRUE(bad.empty()) << bad;
}

}  // namespace
