// Several games on one data folder at once, each a process of its own: every round won in any
// of them ends in the file.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "framework/progress_store.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

pid_t StartWinner(const fs::path& dir, int wins, float seconds) {
    const std::string dirText = dir.string(), winsText = std::to_string(wins), secondsText = std::to_string(seconds);
    char* args[] = {const_cast<char*>(PROGRESS_WINNER_CHILD), const_cast<char*>(dirText.c_str()),
                    const_cast<char*>(winsText.c_str()), const_cast<char*>(secondsText.c_str()), nullptr};
    pid_t pid = -1;
    if (::posix_spawn(&pid, PROGRESS_WINNER_CHILD, nullptr, nullptr, args, environ) != 0) return -1;
    return pid;
}

int Wait(pid_t pid) {
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

class ProgressInstancesTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("brainsprouts-progress-instances-" + std::to_string(::getpid()) + "-" +
                                           std::to_string(GetParam()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_P(ProgressInstancesTest, EveryRoundWonInAnyGameIsInTheFileAndTheBestTimeIsTheBestOfAll) {
    const int games = GetParam();
    constexpr int kWins = 30;
    // Rounds won before these games started stay too.
    std::ofstream(dir / "progress.json")
        << R"({"version": 1, "minigames": {"SchulteTable": {"Normal": {"roundsWon": 5, "starsSeen": 1, "lastPlayed": 0,
              "bestSeconds": 19.5}}}})";
    std::vector<pid_t> children;
    // Game g's fastest round is 20 + g - 0.29 s: the first game's 19.71 is slower than the 19.5
    // already kept, and a last game, given 15 s, beats both.
    for (int g = 0; g < games; ++g) children.push_back(StartWinner(dir, kWins, g == games - 1 ? 15.0f : 20.0f + static_cast<float>(g)));
    for (pid_t pid : children) {
        ASSERT_GT(pid, 0);
        EXPECT_EQ(Wait(pid), 0);
    }
    std::ifstream in(dir / "progress.json");
    const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(j.is_discarded());
    const nlohmann::json& e = j["minigames"]["SchulteTable"]["Normal"];
    EXPECT_EQ(e["roundsWon"], 5 + games * kWins);
    int today = 0;
    for (const auto& [day, n] : e["wonPerDay"].items()) today += n.get<int>();
    EXPECT_EQ(today, games * kWins) << "this game's wins were all today";
    EXPECT_NEAR(e["bestSeconds"].get<double>(), 15.0 - 0.01 * (kWins - 1), 0.006);
    EXPECT_EQ(e["starsSeen"], 1);
    // A store opened now reads the same.
    Progress::Open((dir / "progress.json").string());
    EXPECT_EQ(Progress::RoundsWon(0, 1), 5 + games * kWins);
    Progress::Close();
}

INSTANTIATE_TEST_SUITE_P(Games, ProgressInstancesTest, ::testing::Values(2, 4));

}  // namespace
