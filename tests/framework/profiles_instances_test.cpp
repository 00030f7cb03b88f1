// Several games on one data folder at once, each adding a child and playing as it and as the
// first child: every child added is in the list, with an id of its own, and every round won by
// any child in any game is in that child's file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "framework/profiles.h"
#include "framework/progress_store.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

pid_t StartPlayer(const fs::path& dir, const std::string& name, int wins) {
    const std::string dirText = dir.string(), winsText = std::to_string(wins);
    char* args[] = {const_cast<char*>(PROFILES_PLAYER_CHILD), const_cast<char*>(dirText.c_str()), const_cast<char*>(name.c_str()),
                    const_cast<char*>(winsText.c_str()), nullptr};
    pid_t pid = -1;
    if (::posix_spawn(&pid, PROFILES_PLAYER_CHILD, nullptr, nullptr, args, environ) != 0) return -1;
    return pid;
}

int Wait(pid_t pid) {
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST(ProfilesInstancesTest, EveryChildAddedAndEveryRoundWonInAnyGameIsKept) {
    const fs::path dir = fs::temp_directory_path() / ("brainsprouts-profiles-instances-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The first child's rounds from before profiles stay too.
    std::ofstream(dir / "progress.json") << R"({"version": 1, "minigames": {"SchulteTable": {"Normal": {"roundsWon": 4}}}})";
    constexpr int kGames = 5, kWins = 12;  // five children added beside the first: six in all
    std::vector<pid_t> games;
    for (int g = 0; g < kGames; ++g) games.push_back(StartPlayer(dir, "Child " + std::to_string(g), kWins));
    for (pid_t pid : games) {
        ASSERT_GT(pid, 0);
        EXPECT_EQ(Wait(pid), 0);
    }

    Profiles::Open((dir / "progress.json").string());
    ASSERT_EQ(Profiles::Count(), 1 + kGames);
    std::set<std::string> names;
    std::set<int> ids;
    for (const Profiles::Profile& p : Profiles::All()) {
        names.insert(p.name);
        ids.insert(p.id);
    }
    EXPECT_EQ(ids.size(), static_cast<size_t>(1 + kGames));
    for (int g = 0; g < kGames; ++g) EXPECT_EQ(names.count("Child " + std::to_string(g)), 1u) << g;
    EXPECT_EQ(Progress::RoundsWon(0, 1), 4 + kGames * kWins) << "the first child, played in every game";
    for (const Profiles::Profile& p : Profiles::All()) {
        if (p.id == Profiles::FIRST_ID) continue;
        ASSERT_TRUE(Profiles::Select(p.id));
        EXPECT_EQ(Progress::RoundsWon(0, 1), kWins) << p.name;
    }
    Progress::Close();
    Profiles::Close();
    fs::remove_all(dir);
}

}  // namespace
