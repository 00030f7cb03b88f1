// The data folder given on the command line.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

#include <sys/wait.h>

namespace {

// An exitCode of -1 means that the game could not be started through a pipe at all.
struct GameRun {
    int exitCode = -1;
    std::string output;  // stdout and stderr
};

GameRun RunGame(const std::string& arguments) {
    GameRun r;
    // The binary's path is quoted, but `arguments` goes to the shell as it is, so a caller must
    // quote special characters itself.
    const std::string command = std::string("'") + BRAINSPROUTS_BINARY + "' " + arguments + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buffer;
    size_t n = 0;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) r.output.append(buffer.data(), n);
    const int status = ::pclose(pipe);
    // Death by a signal is mapped as shells do it: signal 11 gives 139, which can't pass for the
    // ordinary exit code 1.
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return r;
}

size_t CountLines(const std::string& text, const std::string& prefix) {
    size_t count = 0;
    for (size_t at = 0; at < text.size();) {
        const size_t end = text.find('\n', at);
        if (text.compare(at, prefix.size(), prefix) == 0) ++count;
        // A last line without a newline has been counted by now.
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return count;
}

TEST(DataDir, ANameTooLongForTheFileSystemIsOneErrorAndExitCodeOne) {
    // Common file systems allow 255 bytes for one name, so 300 can't be created.
    const std::string tooLong = "/tmp/" + std::string(300, 'd');
    const GameRun r = RunGame("--headless --frames 1 --data-dir " + tooLong);
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_EQ(CountLines(r.output, "error: "), 1u) << r.output;
    EXPECT_NE(r.output.find("too long"), std::string::npos) << r.output;
}

}  // namespace
