// A clip's length is read from its file without decoding it, and a clip longer or larger than
// any sound of the game is refused when loaded, with one line naming it: the mixer would decode
// all of it into memory.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "engine/core/asset.h"
#include "engine/core/clip_length.h"
#include "engine/core/log.h"

using namespace bs;
namespace fs = std::filesystem;

namespace {

std::string U32(uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; }
std::string U16(uint16_t v) { return std::string{char(v), char(v >> 8)}; }

// A PCM WAV of `dataBytes` at `byteRate`, with an optional chunk between "fmt " and "data" (as
// recorders write one).
std::string Wav(uint32_t byteRate, uint32_t dataBytes, const std::string& extra = "") {
    const std::string fmt = "fmt " + U32(16) + U16(1) + U16(1) + U32(byteRate / 2) + U32(byteRate) + U16(2) + U16(16);
    const std::string data = "data" + U32(dataBytes) + std::string(dataBytes, '\0');
    const std::string body = "WAVE" + fmt + extra + data;
    return "RIFF" + U32(static_cast<uint32_t>(body.size())) + body;
}

TEST(ClipLength, AWavsLengthComesFromItsChunksWhereverTheyStand) {
    EXPECT_FLOAT_EQ(WavSeconds(Wav(32000, 64000), 64044), 2.0f);
    const std::string list = "LIST" + U32(10) + std::string(10, 'x');
    const std::string withList = Wav(32000, 16000, list);
    EXPECT_FLOAT_EQ(WavSeconds(withList, withList.size()), 0.5f) << "a LIST chunk before the samples";
    // A data size past the end (a recording cut short) counts what the file holds.
    std::string cut = Wav(32000, 32000);
    cut.replace(40, 4, U32(0xFFFFFFFF));
    EXPECT_FLOAT_EQ(WavSeconds(cut, cut.size()), 1.0f);
    EXPECT_EQ(WavSeconds("RIFF....WAVX", 12), 0.0f);
}

class ClipLimits : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("brainsprouts-clips-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "sounds");
        AssetRegistry::SetContentRoot(root.string());
    }
    void TearDown() override {
        AssetRegistry::Clear();
        fs::remove_all(root);
    }
    fs::path root;
    LogCapture log;
};

TEST_F(ClipLimits, AClipTooLongOrTooLargeIsRefusedWithOneLineAndPlaysNothing) {
    const struct {
        const char* name;
        std::string bytes;
        bool refused;
        const char* problem;
    } cases[] = {
        {"short", Wav(32000, 32000), false, ""},
        {"long", Wav(100, 70000), true, "plays 700 s"},                       // 700 s in 70 kB
        {"large", std::string(9 << 20, '\0'), true, "bytes long, more than"},  // 9 MiB
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.Clear();
        std::ofstream(root / "sounds" / (std::string(c.name) + ".wav"), std::ios::binary) << c.bytes;
        const AudioClip* clip = AssetRegistry::Get<AudioClip>(c.name);
        ASSERT_NE(clip, nullptr) << "a refused clip is still a clip: its users go on";
        EXPECT_EQ(clip->refused, c.refused);
        if (!c.refused) {
            EXPECT_TRUE(log.Lines().empty());
            EXPECT_FLOAT_EQ(clip->length, 1.0f);
            continue;
        }
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines()[0].text.find(std::string(c.name) + ".wav"), std::string::npos) << log.Lines()[0].text;
        EXPECT_NE(log.Lines()[0].text.find(c.problem), std::string::npos) << log.Lines()[0].text;
    }
}

}  // namespace
