// The build step on a small fixture of its own: the cache that makes a rebuild render nothing,
// a recording that takes a clip's place, and a missing text that fails the build by name.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace fs = std::filesystem;

namespace {

class VoiceBuild : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device device;
        dir = fs::temp_directory_path() /
              ("brainsprouts_voices_" + std::to_string(device()) + "_" +
               std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
        fs::create_directories(dir / "languages");
        Write(dir / "voices.json",
              R"({"keys": ["STR_HELLO", "STR_BYE"],
                  "languages": {"EN": {"voice": "en-us", "variant": "f3", "pitch": 60, "speed": 140}}})");
        Texts("Hello there!", "See you soon!");
    }
    void TearDown() override { fs::remove_all(dir); }

    static void Write(const fs::path& path, const std::string& text) {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    void Texts(const std::string& hello, const std::string& bye) {
        Write(dir / "languages" / "EN.json", "{\"STR_HELLO\": \"" + hello + "\", \"STR_BYE\": \"" + bye + "\"}");
    }
    // The tool's summary line (or its errors), and its exit status.
    std::string Run(int& status) {
        const std::string command = std::string("\"") + BRAINSPROUTS_VOICES_TOOL + "\" -j 2 \"" +
                                    (dir / "voices.json").string() + "\" \"" + (dir / "languages").string() + "\" \"" +
                                    (dir / "recorded").string() + "\" \"" + (dir / "cache").string() + "\" \"" +
                                    (dir / "out").string() + "\" 2>&1";
        FILE* pipe = popen(command.c_str(), "r");
        std::string out;
        char buffer[4096];
        while (pipe && fgets(buffer, sizeof buffer, pipe)) out += buffer;
        status = pipe ? pclose(pipe) : -1;
        return out;
    }
    fs::path Clip(const std::string& key) const { return dir / "out" / "EN" / (key + ".opus"); }

    fs::path dir;
};

TEST_F(VoiceBuild, ARebuildRendersOnlyWhatChanged) {
    int status = 0;
    EXPECT_NE(Run(status).find("2 rendered, 0 from the cache"), std::string::npos);
    EXPECT_EQ(status, 0);
    ASSERT_TRUE(fs::exists(Clip("STR_HELLO")));
    const auto helloSize = fs::file_size(Clip("STR_HELLO"));

    std::string again = Run(status);
    EXPECT_NE(again.find("0 rendered, 2 from the cache"), std::string::npos) << again;

    Texts("Hello there!", "Goodbye, little sprout!");
    again = Run(status);
    EXPECT_NE(again.find("1 rendered, 1 from the cache"), std::string::npos) << again;
    EXPECT_EQ(fs::file_size(Clip("STR_HELLO")), helloSize);

    // A clip lost from the output folder comes back from the cache, rendering nothing.
    fs::remove(Clip("STR_BYE"));
    again = Run(status);
    EXPECT_NE(again.find("0 rendered, 2 from the cache"), std::string::npos) << again;
    EXPECT_TRUE(fs::exists(Clip("STR_BYE")));
}

TEST_F(VoiceBuild, ARecordingTakesTheSynthesisedClipsPlace) {
    int status = 0;
    Run(status);
    ASSERT_TRUE(fs::exists(Clip("STR_HELLO")));
    // A WAV recording: the game prefers .wav, and the synthesised clip must not linger beside it.
    Write(dir / "recorded" / "EN" / "STR_HELLO.wav", "RIFF");
    const std::string out = Run(status);
    EXPECT_NE(out.find("1 recorded"), std::string::npos) << out;
    EXPECT_FALSE(fs::exists(Clip("STR_HELLO")));
    EXPECT_TRUE(fs::exists(Clip("STR_BYE")));
}

TEST_F(VoiceBuild, AMissingTextFailsTheBuildNamingFileAndKey) {
    Write(dir / "languages" / "EN.json", R"({"STR_HELLO": "Hello!"})");
    int status = 0;
    const std::string out = Run(status);
    EXPECT_NE(status, 0);
    EXPECT_NE(out.find("EN.json: no text for STR_BYE"), std::string::npos) << out;
    EXPECT_TRUE(fs::exists(Clip("STR_HELLO"))) << "the texts that are there are still spoken";
}

}  // namespace
