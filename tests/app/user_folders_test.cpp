// Where the game keeps its files, from the environment: absolute XDG folders first, then the
// home folder; a relative path is ignored (it would land wherever the game was started), and
// with nothing usable the data lives for the run only, said in one line.
#include <gtest/gtest.h>

#include "app/user_folders.h"

namespace {

TEST(UserFolders, OnlyAbsoluteFoldersAreUsedAndWithoutOneNothingIsKept) {
    const struct {
        const char *xdgData, *xdgCache, *home;
        const char *data, *cache;
        bool note;
    } cases[] = {
        {"/x/data", "/x/cache", "/home/kid", "/x/data/brainsprouts", "/x/cache/brainsprouts/pictures", false},
        {nullptr, nullptr, "/home/kid", "/home/kid/.local/share/brainsprouts", "/home/kid/.cache/brainsprouts/pictures", false},
        {"", "", "/home/kid", "/home/kid/.local/share/brainsprouts", "/home/kid/.cache/brainsprouts/pictures", false},
        {"rel/data", "./cache", "/home/kid", "/home/kid/.local/share/brainsprouts", "/home/kid/.cache/brainsprouts/pictures", false},
        {"/x/data", nullptr, nullptr, "/x/data/brainsprouts", "", false},
        {nullptr, "/x/cache", nullptr, "", "/x/cache/brainsprouts/pictures", true},
        {nullptr, nullptr, nullptr, "", "", true},
        {"data", "cache", "home", "", "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.xdgData ? c.xdgData : "(unset)") + " " + (c.xdgCache ? c.xdgCache : "(unset)") + " " +
                     (c.home ? c.home : "(unset)"));
        const bs::UserFolders f = bs::FindUserFolders(c.xdgData, c.xdgCache, c.home);
        EXPECT_EQ(f.data, c.data);
        EXPECT_EQ(f.cache, c.cache);
        EXPECT_EQ(!f.note.empty(), c.note) << f.note;
    }
}

}  // namespace
