// The preferences writer thread: a folder that can't be written, a burst of changes, quitting.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/platform/preferences.h"
#include "engine/runtime/engine.h"
#include "tests/support/engine_fixture.h"

using namespace bs;
namespace fs = std::filesystem;

namespace {

class PreferencesWriterTest : public EngineTest {};

TEST_F(PreferencesWriterTest, AFolderThatCantBeWrittenIsReportedOnceAndTriedAgainUntilItCan) {
    // A file where the folder should be: no one, not even an administrator, can write into it.
    const std::string folder = TempDir() + "/data";
    std::ofstream(folder) << "not a folder";
    Prefs::Open(folder + "/preferences.json");
    for (int frame = 0; frame < 120; ++frame) {
        Prefs::SetInt("page", frame);
        RunFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_FALSE(Prefs::Flush());
    EXPECT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(Prefs::GetInt("page", -1), 119) << "the run keeps the value it set";

    fs::remove(folder);
    fs::create_directories(folder);
    // No new change: the writer tries again by itself.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!log.Contains(LogLevel::Info, "saved again") && std::chrono::steady_clock::now() < until) {
        RunFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(log.Contains(LogLevel::Info, "saved again"));
    EXPECT_TRUE(fs::exists(folder + "/preferences.json"));
    EXPECT_EQ(log.Errors().size(), 1u);
    Prefs::Open(folder + "/preferences.json");
    EXPECT_EQ(Prefs::GetInt("page", -1), 119);
}

TEST_F(PreferencesWriterTest, TheLastChangeBeforeQuitIsOnDiskAfterShutdown) {
    const std::string path = TempDir() + "/preferences.json";
    Prefs::Open(path);
    for (int i = 0; i <= 50; ++i) {
        Prefs::SetInt("sound", i % 2);
        Prefs::SetInt("count", i);
        RunFrames(1);
    }
    Engine::Shutdown();  // what the game does at quit
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("\"count\": 50"), std::string::npos) << text.str();
    Engine::Init(null.Get());
}

}  // namespace
