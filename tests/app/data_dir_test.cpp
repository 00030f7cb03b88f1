// The data folder given on the command line.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <stdlib.h>

#include <sys/wait.h>

namespace {

struct GameRun {
    int exitCode = -1;
    std::string output;  // stdout and stderr
};

// The text in `before` goes to the same shell ahead of the quoted binary, so a "cd" there moves
// the game and not the test process. An exit code of -1 means the shell could not be started.
GameRun RunGame(const std::string& arguments, const std::string& before = "") {
    GameRun r;
    const std::string command = before + "'" + BRAINSPROUTS_BINARY + "' " + arguments + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buffer;
    size_t n = 0;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) r.output.append(buffer.data(), n);
    const int status = ::pclose(pipe);
    // A death by signal is reported as 128 plus its number, so 11 gives 139 and cannot pass for a
    // normal 0 or 1.
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return r;
}

// Counts only lines that begin with the prefix: "error: a\nan error: b" gives 1. A final line
// without a newline counts too.
size_t CountLines(const std::string& text, const std::string& prefix) {
    size_t count = 0;
    for (size_t at = 0; at < text.size();) {
        const size_t end = text.find('\n', at);
        if (text.compare(at, prefix.size(), prefix) == 0) ++count;
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return count;
}

TEST(DataDir, ANameTooLongForTheFileSystemIsOneErrorAndExitCodeOne) {
    // 300 characters in one path component exceed the usual limit of 255 for a file name.
    const std::string tooLong = "/tmp/" + std::string(300, 'd');
    const GameRun r = RunGame("--headless --frames 1 --data-dir " + tooLong);
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_EQ(CountLines(r.output, "error: "), 1u) << r.output;
    EXPECT_NE(r.output.find("too long"), std::string::npos) << r.output;
}

// No folder to keep the data in (no HOME, no XDG folders): the game plays, says so in one
// line, and writes nothing where it was started.
TEST(DataDir, WithoutHomeNothingIsWrittenToTheWorkingFolderAndOneLineSaysSo) {
    // mkdtemp writes the final name over the X's, so this has to be a writable array.
    char folder[] = "/tmp/brainsprouts-no-home-XXXXXX";
    ASSERT_NE(::mkdtemp(folder), nullptr);
    // Unsetting the variables keeps the tester's own folders out of the run.
    const GameRun r = RunGame("--headless --frames 30", std::string("cd ") + folder + " && env -u HOME -u XDG_DATA_HOME -u XDG_CACHE_HOME ");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(CountLines(r.output, "warning: neither XDG_DATA_HOME nor HOME"), 1u) << r.output;
    EXPECT_EQ(CountLines(r.output, "error: "), 0u) << r.output;
    std::vector<std::string> left;
    for (const auto& e : std::filesystem::directory_iterator(folder)) left.push_back(e.path().filename().string());
    // The message is evaluated only on failure, when there is a first entry to name.
    EXPECT_TRUE(left.empty()) << left.front();
    std::filesystem::remove_all(folder);
}

}  // namespace
