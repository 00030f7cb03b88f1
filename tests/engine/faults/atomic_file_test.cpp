// Atomic writes: temporary files of their own, never through a link, leftovers of a killed run
// cleaned up at the next start.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/wait.h>
#include <unistd.h>

#include "engine/platform/atomic_file.h"
#include "engine/platform/preferences.h"
#include "tests/support/engine_fixture.h"

using namespace bs;
namespace fs = std::filesystem;

namespace {

class AtomicFileTest : public EngineTest {
protected:
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    static std::vector<std::string> Names(const std::string& folder) {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // The id of a process that has ended.
    static pid_t DeadPid() {
        const pid_t child = ::fork();
        if (child == 0) ::_exit(0);
        int status = 0;
        ::waitpid(child, &status, 0);
        return child;
    }
};

// Someone who can write the data folder plants links at the names a writer may use for its
// temporary file, pointing at a file of theirs: the writer must never write through them.
TEST_F(AtomicFileTest, ALinkWhereTheTemporaryFileWouldGoIsNeverWrittenThrough) {
    const std::string outside = TempDir() + "/outside.txt";
    std::ofstream(outside) << "keep me";
    const std::string folder = TempDir() + "/data";
    fs::create_directories(folder);
    const std::string path = folder + "/preferences.json";
    fs::create_symlink(outside, path + ".tmp");
    for (int n = 0; n < 50; ++n)
        fs::create_symlink(outside, path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(n));
    for (int i = 0; i < 5; ++i) {
        std::string error;
        EXPECT_TRUE(WriteFileAtomically(path, "{\"sound\": " + std::to_string(i) + "}\n", error)) << error;
        EXPECT_EQ(Read(path), "{\"sound\": " + std::to_string(i) + "}\n");
    }
    EXPECT_EQ(Read(outside), "keep me");
    EXPECT_TRUE(fs::is_symlink(path + ".tmp"));
}

TEST_F(AtomicFileTest, OpeningTheStoreRemovesOnlyTheLeftoversOfRunsThatHaveEnded) {
    const std::string path = TempDir() + "/preferences.json";
    std::ofstream(path) << "{\"sound\": 0}\n";
    const std::string dead = "preferences.json.tmp-" + std::to_string(DeadPid()) + "-7";
    const std::string deadSave = "save_Memory.xml.tmp-" + std::to_string(DeadPid()) + "-0";
    const std::string running = "preferences.json.tmp-" + std::to_string(::getppid()) + "-1";
    for (const std::string& name : {dead, deadSave, running}) std::ofstream(TempDir() + "/" + name) << "{\"so";
    Prefs::Open(path);
    EXPECT_TRUE(log.Errors().empty());
    EXPECT_EQ(Prefs::GetInt("sound", 1), 0);
    EXPECT_EQ(Names(TempDir()), (std::vector<std::string>{"preferences.json", running}));
}

}  // namespace
