// The one reader of outside files: whatever stands at the path (a FIFO, a device, a folder, a
// link, a huge or unreadable file), it answers at once, reads no more than its cap, and says
// what was wrong in words.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/bounded_file.h"

using namespace bs;
namespace fs = std::filesystem;

namespace {

// Puts one kind of file after another at a path and checks what the two readers answer: the
// bounded reader, which takes a whole file up to this cap or nothing, and the head reader, which
// takes the first few bytes of a file of whatever size. A table of cases drives both, and each
// test gets an empty folder. The permission test runs in a forked child, because it gives up
// rights that the test process has to keep.
constexpr size_t kCap = 1000;

// The process id keeps test runs going on at the same time out of each other's folders.
fs::path Folder() { return fs::temp_directory_path() / ("brainsprouts-bounded-" + std::to_string(::getpid())); }

class BoundedFile : public ::testing::Test {
protected:
    void SetUp() override {
        // A run that was killed may have left a folder under the same process id, and its files
        // would upset the cases.
        fs::remove_all(Folder());
        fs::create_directories(Folder());
    }
    void TearDown() override { fs::remove_all(Folder()); }
};

void Write(const fs::path& p, size_t bytes) { std::ofstream(p, std::ios::binary) << std::string(bytes, 'x'); }

// Root reads a file of mode 000 all the same; without these two capabilities it is refused
// as for anybody else.
void DropFileCapabilities() {
    // Pid 0 means the calling thread. Version 3 splits its 64 capability bits over two data
    // entries, hence the array of two.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2] = {};
    if (::syscall(SYS_capget, &header, data) != 0) return;
    // Both capabilities have numbers below 32, so their bits are in the first entry. Only the
    // effective set is changed, as that is the one the kernel checks when a file is opened.
    for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH}) data[0].effective &= ~(1u << cap);
    ::syscall(SYS_capset, &header, data);
}

// One row of the table: make puts something at the path it is given, or nothing, and the rest says
// how to read it and what must come back.
struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
    Links links;
    FileRead::Result expected;
    const char* problem;  // a piece of the problem text; "" when read
};

TEST_F(BoundedFile, EveryKindOfFileIsAnsweredAtOnceAndNothingBeyondTheCapIsRead) {
    const Case cases[] = {
        {"plain", [](const fs::path& p) { Write(p, 10); }, Links::Refuse, FileRead::Result::Read, ""},
        {"at-the-cap", [](const fs::path& p) { Write(p, kCap); }, Links::Refuse, FileRead::Result::Read, ""},
        {"past-the-cap", [](const fs::path& p) { Write(p, kCap + 1); }, Links::Follow, FileRead::Result::Refused,
         "is 1001 bytes long, more than the 1000 allowed"},
        {"sparse-5G",
         [](const fs::path& p) {
             Write(p, 0);
             // Growing the file writes no data, so 5 GiB cost next to no disk space. The size, 5 *
             // 2^30 = 5368709120, doesn't fit in 32 bits, so a shortened size would show in the
             // message.
             fs::resize_file(p, 5ull << 30);
         },
         Links::Follow, FileRead::Result::Refused, "5368709120 bytes long"},
        {"fifo", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, Links::Follow, FileRead::Result::Refused,
         "is a FIFO, not a plain file"},
        {"dev-zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, Links::Follow, FileRead::Result::Refused,
         "is a character device"},
        {"folder", [](const fs::path& p) { fs::create_directory(p); }, Links::Follow, FileRead::Result::Refused, "is a folder"},
        {"missing", [](const fs::path&) {}, Links::Refuse, FileRead::Result::Missing, "missing"},
        {"dangling-followed", [](const fs::path& p) { fs::create_symlink(Folder() / "nowhere", p); }, Links::Follow,
         FileRead::Result::Refused, "a link to nothing"},
        {"dangling-refused", [](const fs::path& p) { fs::create_symlink(Folder() / "nowhere", p); }, Links::Refuse,
         FileRead::Result::Refused, "symbolic link"},
        {"link-followed",
         [](const fs::path& p) {
             // The link-refused row below points at this same target, so it has to stay after this
             // one: there a link to a readable file is refused just for being a link.
             Write(Folder() / "target", 5);
             fs::create_symlink(Folder() / "target", p);
         },
         Links::Follow, FileRead::Result::Read, ""},
        {"link-refused", [](const fs::path& p) { fs::create_symlink(Folder() / "target", p); }, Links::Refuse,
         FileRead::Result::Refused, "symbolic link"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path p = Folder() / c.name;
        c.make(p);
        // Starts filled, so that a refusal has to empty it and old text can't pass for what was
        // read.
        std::string text = "old";
        const FileRead r = ReadBoundedFile(p.string(), kCap, text, c.links);
        EXPECT_EQ(r.result, c.expected) << r.problem;
        // An empty piece is found in every string, so rows that expect a successful read pass
        // here.
        EXPECT_NE(r.problem.find(c.problem), std::string::npos) << r.problem;
        if (r) EXPECT_EQ(text, std::string(text.size(), 'x'));
        else EXPECT_TRUE(text.empty());
        // The head reader stops at its own count whatever the size, and refuses the same kinds.
        std::string head;
        uint64_t bytes = 0;
        const FileRead h = ReadFileHead(p.string(), 4, head, bytes, c.links);
        // Size alone doesn't stop the head reader: the 1001-byte and the 5 GiB files are refused
        // above but give their first 4 bytes here. Those rows are known by "bytes long" in their
        // problem text.
        EXPECT_EQ(bool(h), c.expected == FileRead::Result::Read || std::string(c.problem).find("bytes long") != std::string::npos);
        EXPECT_LE(head.size(), 4u);
    }
}

TEST_F(BoundedFile, AFileWithoutReadPermissionIsRefusedEvenForRoot) {
    const fs::path p = Folder() / "unreadable";
    Write(p, 10);
    fs::permissions(p, fs::perms::none);
    // The child reports through its exit code, as a gtest failure recorded there would never reach
    // this process. It leaves with _exit, so it doesn't go on to TearDown and remove the folder
    // under its parent.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        DropFileCapabilities();
        std::string text;
        const FileRead r = ReadBoundedFile(p.string(), kCap, text);
        ::_exit(!r && !r.Missing() && r.problem.find("Permission denied") != std::string::npos ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The exit code means something only if the child ended by itself, so a child ended by a
    // signal fails here too.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace
