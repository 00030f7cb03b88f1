// Checks the sounds exactly as they ship: the tests run the synthesiser tool on the repo's
// recipes and read back the WAV and Ogg files it writes.
#include "render.h"
#include "ogg.h"
#include "wav.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>

namespace bs = brainsprouts::synth;
namespace fs = std::filesystem;

namespace {

// Opened in binary so the bytes match the file exactly, which the comparison between two runs
// relies on. A file that cannot be opened gives an empty string, not an error.
std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A folder of its own: the test cases may run as parallel processes.
fs::path fresh_dir(const std::string& what) {
    // The random number and the clock reading both go into the name, so two processes would have
    // to agree on both to share a folder.
    std::random_device device;
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    fs::path dir = fs::temp_directory_path() / ("brainsprouts_synth_" + what + "_" + std::to_string(device()) + "_" +
                                                std::to_string(stamp));
    fs::create_directories(dir);
    return dir;
}

int run_tool(const fs::path& recipes, const fs::path& out, const fs::path& log) {
    // Each path is quoted so that spaces in it survive the shell. The tool's error output goes to
    // the log file, which the tests print or search afterwards. Callers only compare the returned
    // status with zero.
    const std::string command = std::string("\"") + BRAINSPROUTS_SYNTH_TOOL + "\" \"" + recipes.string() + "\" \"" +
                                out.string() + "\" 2>\"" + log.string() + "\"";
    return std::system(command.c_str());
}

struct Shipped {
    // The raw file, kept beside the decoded sound so that a later run can be compared byte for
    // byte.
    std::string bytes;
    bs::WavData wav;
    std::vector<float> samples;  // -1..1
    bool music = false;
};

class ShippedSounds : public testing::Test {
protected:
    // Runs the tool once for the whole suite, since the tests here only read the result. A failed
    // ASSERT returns from the setup at once and leaves the remaining files out of the map.
    static void SetUpTestSuite() {
        root_ = fresh_dir("shipped");
        ASSERT_EQ(run_tool(BRAINSPROUTS_SOUND_RECIPES_DIR, root_ / "a", root_ / "a.log"), 0) << read_file(root_ / "a.log");
        for (const auto& entry : fs::directory_iterator(root_ / "a")) {
            Shipped s;
            s.bytes = read_file(entry.path());
            const std::string name = entry.path().stem().string();
            // Searching backwards from position 0 can only match at the very start, so this is a
            // prefix test.
            s.music = name.rfind("music_", 0) == 0;
            // Music ships compressed, the effects as WAV.
            EXPECT_EQ(entry.path().extension(), s.music ? ".ogg" : ".wav") << name;
            if (s.music) ASSERT_TRUE(bs::decode_ogg(s.bytes, s.wav)) << entry.path();
            else ASSERT_TRUE(bs::decode_wav(s.bytes, s.wav)) << entry.path();
            // Dividing by 32768 maps -32768 to exactly -1 and 32767 to just under 1.
            for (auto v : s.wav.samples) s.samples.push_back(v / 32768.0f);
            sounds_[name] = std::move(s);
        }
    }
    static void TearDownTestSuite() {
        // With an error code the removal reports failure instead of throwing out of the teardown.
        std::error_code ec;
        fs::remove_all(root_, ec);
        sounds_.clear();
    }

    static fs::path root_;
    static std::map<std::string, Shipped> sounds_;
};

fs::path ShippedSounds::root_;
std::map<std::string, Shipped> ShippedSounds::sounds_;

// Names are file names without their extension. The correct_ notes are compared in ten pairs, each
// pair once. Looking up a missing note adds an empty entry, so two missing notes compare equal and
// fail here too.
TEST_F(ShippedSounds, EverySoundTheGameAsksForIsThere) {
    for (const char* name : {"button_press", "correct_1", "correct_2", "correct_3", "correct_4", "correct_5", "wrong",
                             "wrong_pair", "new_round", "victory", "dialog_box", "flip_card", "pick", "drop", "alert",
                             "music_menu", "music_game", "music_rest"}) {
        EXPECT_TRUE(sounds_.contains(name)) << name;
    }
    // The five right-answer notes take turns, so they must really differ.
    for (int a = 1; a <= 5; ++a)
        for (int b = a + 1; b <= 5; ++b)
            EXPECT_NE(sounds_["correct_" + std::to_string(a)].bytes, sounds_["correct_" + std::to_string(b)].bytes);
}

TEST_F(ShippedSounds, AreNormalisedAndNeverReachFullScale) {
    // Half a decibel under full scale as a plain amplitude: 10^(-0.025) is about 0.944. The
    // measured peak is converted the same way before the two are compared.
    const double full_scale_margin = std::pow(10.0, -0.5 / 20.0);
    for (const auto& [name, s] : sounds_) {
        SCOPED_TRACE(name);
        ASSERT_FALSE(s.samples.empty());
        const bs::Measure m = bs::measure(s.samples, s.wav.sample_rate);
        EXPECT_LT(std::pow(10.0, m.peak_db / 20.0), full_scale_margin);
        // Music sits 6 dB under the effects.
        EXPECT_NEAR(m.loudness_db, bs::kTargetLoudnessDb + (s.music ? -6.0 : 0.0), 0.5);
        EXPECT_EQ(s.wav.sample_rate, s.music ? 22050 : 44100);
    }
}

// Guards against clicks. The very first and last samples may be at most 8 steps of 32768 from
// zero, and the short stretches beside them must stay below a tenth of the sound's own peak.
TEST_F(ShippedSounds, EffectsStartAndEndInSilence) {
    for (const auto& [name, s] : sounds_) {
        if (s.music) continue;
        SCOPED_TRACE(name);
        const auto& x = s.wav.samples;
        int peak = 0;
        for (auto v : x) peak = std::max(peak, std::abs(int(v)));
        EXPECT_LE(std::abs(int(x.front())), 8);
        EXPECT_LE(std::abs(int(x.back())), 8);
        // No step at either end: the first half millisecond and the last two stay faint.
        const auto head = static_cast<std::size_t>(0.0005 * s.wav.sample_rate);
        // At 44100 Hz the head is 22 samples and the tail 88.
        const auto tail = static_cast<std::size_t>(0.002 * s.wav.sample_rate);
        int loudest_head = 0, loudest_tail = 0;
        for (std::size_t i = 0; i < head; ++i) loudest_head = std::max(loudest_head, std::abs(int(x[i])));
        for (std::size_t i = x.size() - tail; i < x.size(); ++i) loudest_tail = std::max(loudest_tail, std::abs(int(x[i])));
        // A whole-number division: a peak of 20000 allows at most 1999 here. A nearly silent
        // effect with a peak under 10 gets a limit of 0 and fails.
        EXPECT_LT(loudest_head, peak / 10);
        EXPECT_LT(loudest_tail, peak / 10);
    }
}

TEST_F(ShippedSounds, MusicLoopsForAMinuteWithoutASeam) {
    int loops = 0;
    for (const auto& [name, s] : sounds_) {
        if (!s.music) continue;
        SCOPED_TRACE(name);
        ++loops;
        const auto& x = s.wav.samples;
        const std::size_t n = x.size();
        EXPECT_GE(double(n) / s.wav.sample_rate, 60.0);
        // Played on repeat, sample n-1 is followed by sample 0. Across that seam the wave must
        // bend no more sharply than it does anywhere near it.
        auto at = [&](long i) { return double(x[(i % long(n) + long(n)) % long(n)]); };
        // The second difference: 10, 20, 30 gives 0 because the slope is steady, while 10, 10, 50
        // gives 40. The index wraps, so the bend at n-1 uses samples n-2, n-1 and 0.
        auto bend = [&](long i) { return at(i + 1) - 2.0 * at(i) + at(i - 1); };
        const long around = s.wav.sample_rate / 50;  // 20 ms each side
        double sum = 0.0;
        int count = 0;
        for (long i = long(n) - around; i < long(n) + around; ++i) {
            // These are the two positions whose three samples span the seam. They are the ones
            // under test, so they stay out of the average they are measured against.
            if (i == long(n) - 1 || i == long(n)) continue;
            sum += bend(i) * bend(i);
            ++count;
        }
        const double typical = std::sqrt(sum / count);
        // The limit is six times the root mean square of the neighbouring bends. The added 4 keeps
        // a near-silent seam, where that average is close to zero, from failing over a few sample
        // steps.
        EXPECT_LE(std::abs(bend(long(n) - 1)), 6.0 * typical + 4.0);
        EXPECT_LE(std::abs(bend(long(n))), 6.0 * typical + 4.0);
    }
    // Also keeps the test from passing with no music to check.
    EXPECT_EQ(loops, 3);
}

// The second run writes to its own folder and is compared with the bytes kept by the suite's
// setup. The loop catches extra or changed files, and the final count catches missing ones.
TEST_F(ShippedSounds, ToolWritesTheSameBytesEveryRun) {
    ASSERT_EQ(run_tool(BRAINSPROUTS_SOUND_RECIPES_DIR, root_ / "b", root_ / "b.log"), 0) << read_file(root_ / "b.log");
    int files = 0;
    for (const auto& entry : fs::directory_iterator(root_ / "b")) {
        ++files;
        const std::string name = entry.path().stem().string();
        ASSERT_TRUE(sounds_.contains(name)) << name;
        // Compared inside EXPECT_TRUE so that a failure prints the name, not two whole sound
        // files.
        EXPECT_TRUE(read_file(entry.path()) == sounds_[name].bytes) << name << " differs between runs";
    }
    EXPECT_EQ(files, int(sounds_.size()));
}

TEST(SynthTool, ReportsABadRecipeByFileAndLineAndWritesTheRest) {
    const fs::path dir = fresh_dir("tool");
    fs::create_directories(dir / "recipes");
    // The temporary stream closes at the end of the statement, so the recipe is fully written
    // before the tool starts.
    std::ofstream(dir / "recipes" / "good.recipe") << "voice a marimba\nnote a 0 C5 0.3\n";
    std::ofstream(dir / "recipes" / "bad.recipe") << "voice a marimba\n# fine so far\nnote a 0 C5 zero\n";
    EXPECT_NE(run_tool(dir / "recipes", dir / "out", dir / "log"), 0);
    const std::string log = read_file(dir / "log");
    EXPECT_NE(log.find("bad.recipe:3: "), std::string::npos) << log;
    EXPECT_TRUE(fs::exists(dir / "out" / "good.wav"));
    EXPECT_FALSE(fs::exists(dir / "out" / "bad.wav"));
    std::error_code ec;
    fs::remove_all(dir, ec);
}

}  // namespace
