// Text lookups run in every GUI pass; they must not allocate when the text exists.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <new>

#include "engine/l10n/language_file.h"
#include "engine/l10n/localization.h"
#include "tests/support/engine_fixture.h"

namespace {
// Atomic, because the operator below serves every thread of the test program.
std::atomic<long> allocations{0};
}

// Replaces the global operator for the whole program, so allocations inside the engine count too.
// A size of 0 asks malloc for one byte, because new may not return null.
void* operator new(size_t size) {
    ++allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// Memory from malloc has to go back through free, so both forms of delete are replaced as well.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }

namespace bs {
namespace {

class LookupAllocationTest : public EngineTest {};

TEST_F(LookupAllocationTest, LookingUpEveryEnglishKeyAllocatesNothing) {
    std::ifstream in(TestContentRoot() + "/languages/EN.json", std::ios::binary);
    const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    TextMap en;
    LanguageFileIssue error;
    ASSERT_TRUE(ParseLanguageFile(file, en, error));
    // Views into the keys of en, which must stay alive and unchanged while they are used.
    std::vector<std::string_view> keys;
    for (const auto& [key, text] : en) keys.push_back(key);
    ASSERT_GT(keys.size(), 10u);
    L10n::Get("STR_SURELY_MISSING");  // a missing key allocates once, then is kept

    for (const char* code : {"EN", "RU", "PT_BR"}) {
        ASSERT_TRUE(L10n::SetRunLanguage(code));
        // Read after the switch, so that loading the language is not counted. A key missing in RU
        // or PT_BR would allocate its marked text and fail the check.
        const long before = allocations.load();
        size_t total = 0;
        for (int round = 0; round < 10; ++round) {
            for (std::string_view key : keys) total += L10n::Get(key).size();
            total += L10n::Get("STR_SURELY_MISSING").size();
        }
        EXPECT_EQ(allocations.load(), before) << code;
        EXPECT_GT(total, 0u);
    }
}

}  // namespace
}  // namespace bs
