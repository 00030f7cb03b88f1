// The preferences store: what is set is what the next start reads.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/platform/preferences.h"
#include "tests/support/engine_fixture.h"

using namespace bs;
namespace fs = std::filesystem;

namespace {

class PreferencesStoreTest : public EngineTest {};

// On a fresh install no key exists yet: the first value set, whatever it is, must be written.
TEST_F(PreferencesStoreTest, TheFirstValueOfANewKeyIsWrittenEvenWhenItIsZeroOrEmpty) {
    const std::string path = TempDir() + "/preferences.json";
    // Each change alone, so that no other change makes the store write it along.
    const std::function<void()> changes[] = {
        [] { Prefs::SetInt("sound", 0); },
        [] { Prefs::SetString("language", ""); },
    };
    for (const auto& change : changes) {
        fs::remove(path);
        Prefs::Open(path);
        change();
        RunFrames(1);  // the frame's end writes the changes
        Prefs::Open("");
        Prefs::Open(path);
        EXPECT_EQ(Prefs::GetInt("sound", 1) == 0, Prefs::HasKey("sound"));
        EXPECT_TRUE(Prefs::HasKey("sound") || Prefs::HasKey("language")) << "the change was not written";
    }
}

}  // namespace
