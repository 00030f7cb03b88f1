// The table-driven library loader, against a lookup that stands in for the dynamic loader: the
// first file name that opens wins, every slot gets its own function, and a library that can't
// be opened or lacks a function gives one line naming the file and the first missing name.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/platform/library_loader.h"

namespace bs {
namespace {

int Two() { return 2; }
int Three(int x) { return 3 * x; }

struct Table {
    int (*two)() = nullptr;
    int (*three)(int) = nullptr;
};
constexpr FunctionSlot<Table> kSlots[] = {Slot<&Table::two>("two"), Slot<&Table::three>("three")};

// Opens only "libthere.so.1"; it exports `two` always and `three` unless `lacksThree`.
bool lacksThree = false;
int handle;
LibraryLookup FakeLookup() {
    return {[](const char* soname) -> void* { return std::strcmp(soname, "libthere.so.1") == 0 ? &handle : nullptr; },
            [](void* library, const char* name) -> void* {
                EXPECT_EQ(library, &handle);
                if (std::strcmp(name, "two") == 0) return reinterpret_cast<void*>(&Two);
                if (std::strcmp(name, "three") == 0 && !lacksThree) return reinterpret_cast<void*>(&Three);
                return nullptr;
            },
            [] { return "no such file"; }};
}

TEST(LibraryLoader, FillsEverySlotFromTheFirstNameThatOpens) {
    lacksThree = false;
    Table t;
    const OpenedLibrary lib = OpenLibraryTable({"libgone.so.2", "libthere.so.1"}, kSlots, t, FakeLookup());
    EXPECT_EQ(lib.error, "");
    EXPECT_EQ(lib.soname, "libthere.so.1");
    ASSERT_TRUE(t.two && t.three);
    EXPECT_EQ(t.two(), 2);
    EXPECT_EQ(t.three(5), 15);
}

TEST(LibraryLoader, SaysWhatIsMissingInOneLine) {
    struct Case {
        std::initializer_list<const char*> sonames;
        bool lacksThree;
        const char* error;
    };
    const Case cases[] = {
        {{"libgone.so.2"}, false, "the test library libgone.so.2 can't be loaded (no such file)"},
        {{"libgone.so.2", "libgone.so.3"}, false, "the test library libgone.so.2 or libgone.so.3 can't be loaded (no such file)"},
        {{"libthere.so.1"}, true, "the test library libthere.so.1 lacks three"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        lacksThree = c.lacksThree;
        Table t;
        EXPECT_EQ(OpenLibraryTable(c.sonames, kSlots, t, FakeLookup(), "the test library ").error, c.error);
        // What was found is still stored; what was not stays empty.
        EXPECT_EQ(t.two != nullptr, c.lacksThree);
        EXPECT_EQ(t.three, nullptr);
    }
    lacksThree = false;
}

TEST(LibraryLoader, ALibraryOnAWorkerOpensOnceForEveryUse) {
    int opened = 0;
    auto open = [&opened] {
        ++opened;
        return Table{Two, nullptr};
    };
    LibraryOnWorker<Table> library;
    library.Start(open);
    library.Start(open);
    EXPECT_EQ(library.Wait(open).two(), 2);
    EXPECT_EQ(&library.Wait(open), &library.Wait(open));
    EXPECT_EQ(opened, 1);
}

}  // namespace
}  // namespace bs
