// The preferences and a save file under a SIGKILL at any moment, and under two programs writing
// them at once: a reader only ever finds a whole file holding the old or a new value, and the
// next start logs no error and leaves no temporary file behind.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include <nlohmann/json.hpp>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include "engine/core/log.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/preferences.h"

extern char** environ;

using namespace bs;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

fs::path FreshFolder(const std::string& name) {
    const fs::path dir = fs::temp_directory_path() / "brainsprouts-tests" / (name + "." + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

pid_t StartWriter(const fs::path& dir, long long first, double seconds, const std::string& name) {
    const std::string firstText = std::to_string(first), secondsText = std::to_string(seconds), dirText = dir.string();
    char* args[] = {const_cast<char*>(FILE_WRITER_CHILD), const_cast<char*>(dirText.c_str()), const_cast<char*>(firstText.c_str()),
                    const_cast<char*>(secondsText.c_str()), const_cast<char*>(name.c_str()), nullptr};
    pid_t pid = -1;
    if (::posix_spawn(&pid, FILE_WRITER_CHILD, nullptr, nullptr, args, environ) != 0) return -1;
    return pid;
}

std::string ReadAll(const fs::path& path) {
    std::string text;
    ReadWholeFile(path.string(), text);
    return text;
}

// The counter a whole preferences file holds; -1 when the text is not one.
long long PreferencesCounter(const std::string& text) {
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("counter") || !j["counter"].is_number_integer()) return -1;
    const long long counter = j["counter"].get<long long>();
    if (!j.contains("sound") || j["sound"].get<long long>() != counter % 2) return -1;
    return counter;
}

// The count a whole save file holds; -1 when the text is not one.
long long SaveCounter(const std::string& text) {
    const std::string head = "<save n=\"", tail = "\"/>";
    if (text.size() <= head.size() + tail.size() || text.compare(0, head.size(), head) != 0 ||
        text.compare(text.size() - tail.size(), tail.size(), tail) != 0)
        return -1;
    const std::string digits = text.substr(head.size(), text.size() - head.size() - tail.size());
    if (digits.find_first_not_of("0123456789") != std::string::npos) return -1;
    return std::stoll(digits);
}

bool HasTempFiles(const fs::path& dir) {
    for (const auto& e : fs::directory_iterator(dir))
        if (IsTempFileName(e.path().filename().string())) return true;
    return false;
}

#if defined(__SANITIZE_ADDRESS__)
constexpr int kSlowdown = 5;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr int kSlowdown = 5;
#else
constexpr int kSlowdown = 1;
#endif
#else
constexpr int kSlowdown = 1;
#endif

TEST(FileCrash, AKillAtAnyMomentLeavesTheOldOrANewValueAndACleanNextStart) {
    constexpr int kSlots = 8, kKillsPerSlot = 25;  // 200 kills, eight at a time
    std::atomic<int> advanced{0};
    std::vector<std::string> failures;
    std::mutex failuresMutex;
    auto fail = [&](const std::string& what) {
        std::lock_guard lock(failuresMutex);
        failures.push_back(what);
    };
    std::vector<std::thread> slots;
    std::vector<fs::path> dirs;
    for (int s = 0; s < kSlots; ++s) dirs.push_back(FreshFolder("kill" + std::to_string(s)));
    for (int s = 0; s < kSlots; ++s) {
        slots.emplace_back([&, s] {
            const fs::path dir = dirs[static_cast<size_t>(s)];
            std::mt19937 random(static_cast<unsigned>(1234 + s));
            // Microseconds into the writing; a sanitizer build's writer writes several times slower.
            std::uniform_int_distribution<int> wait(0, 15000 * kSlowdown);
            std::ofstream(dir / "preferences.json") << "{\"counter\": 0, \"sound\": 0}\n";
            std::ofstream(dir / "save_Test.xml") << "<save n=\"0\"/>";
            long long prefsBefore = 0, saveBefore = 0;
            for (int k = 0; k < kKillsPerSlot; ++k) {
                const pid_t child = StartWriter(dir, std::max(prefsBefore, saveBefore), 0, "killed");
                if (child < 0) return fail("the writer can't be started");
                // Once it is writing (its first save has landed), at a random moment: a busy
                // machine must not turn the kills into kills of a program still starting.
                const auto startedBy = Clock::now() + std::chrono::seconds(10);
                while (SaveCounter(ReadAll(dir / "save_Test.xml")) <= saveBefore && Clock::now() < startedBy)
                    std::this_thread::sleep_for(std::chrono::microseconds(200));
                std::this_thread::sleep_for(std::chrono::microseconds(wait(random)));
                ::kill(child, SIGKILL);
                int status = 0;
                ::waitpid(child, &status, 0);
                const long long prefs = PreferencesCounter(ReadAll(dir / "preferences.json"));
                const long long save = SaveCounter(ReadAll(dir / "save_Test.xml"));
                if (prefs < prefsBefore) fail("kill " + std::to_string(k) + ": preferences hold " + ReadAll(dir / "preferences.json"));
                if (save < saveBefore) fail("kill " + std::to_string(k) + ": save file holds " + ReadAll(dir / "save_Test.xml"));
                if (prefs > prefsBefore) ++advanced;
                if (save <= saveBefore) fail("kill " + std::to_string(k) + ": the writer never wrote");
                prefsBefore = std::max(prefs, prefsBefore);
                saveBefore = std::max(save, saveBefore);
            }
        });
    }
    for (auto& t : slots) t.join();
    for (const auto& f : failures) ADD_FAILURE() << f;
    // Every kill came while the save file was being written; the preferences' writer thread
    // must have been at work too in some of them, or the test proves nothing for them.
    EXPECT_GT(advanced.load(), kSlots * kKillsPerSlot / 10);

    // The next start: no error, and the leftovers of the killed runs are gone.
    for (const fs::path& dir : dirs) {
        LogCapture log;
        Prefs::Open((dir / "preferences.json").string());
        EXPECT_TRUE(log.Errors().empty()) << dir;
        EXPECT_GT(Prefs::GetInt("counter", -1), 0) << dir;
        EXPECT_FALSE(HasTempFiles(dir)) << dir;
        Prefs::Open("");
        fs::remove_all(dir);
    }
}

TEST(FileCrash, TwoInstancesOnOneFolderNeverShowAReaderAnEmptyOrBrokenFile) {
    const fs::path dir = FreshFolder("two-instances");
    std::ofstream(dir / "preferences.json") << "{\"counter\": 0, \"sound\": 0}\n";
    std::ofstream(dir / "save_Test.xml") << "<save n=\"0\"/>";
    constexpr double kSeconds = 10;
    const pid_t first = StartWriter(dir, 0, kSeconds, "first");
    const pid_t second = StartWriter(dir, 1000000, kSeconds, "second");
    ASSERT_GT(first, 0);
    ASSERT_GT(second, 0);
    int reads = 0, broken = 0;
    std::string firstBroken;
    const auto until = Clock::now() + std::chrono::duration<double>(kSeconds);
    while (Clock::now() < until) {
        const std::string prefs = ReadAll(dir / "preferences.json"), save = ReadAll(dir / "save_Test.xml");
        if (PreferencesCounter(prefs) < 0 || SaveCounter(save) < 0) {
            if (broken++ == 0) firstBroken = "preferences: '" + prefs + "', save: '" + save + "'";
        }
        ++reads;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    int status1 = 0, status2 = 0;
    ::waitpid(first, &status1, 0);
    ::waitpid(second, &status2, 0);
    EXPECT_EQ(broken, 0) << "of " << reads << " reads; the first: " << firstBroken;
    EXPECT_GT(reads, 1000);
    EXPECT_TRUE(WIFEXITED(status1) && WEXITSTATUS(status1) == 0);
    EXPECT_TRUE(WIFEXITED(status2) && WEXITSTATUS(status2) == 0);
    const nlohmann::json last = nlohmann::json::parse(ReadAll(dir / "preferences.json"));
    EXPECT_TRUE(last["writer"] == "first" || last["writer"] == "second");
    EXPECT_FALSE(HasTempFiles(dir));
    fs::remove_all(dir);
}

}  // namespace
