// The preferences file: read at start, then read and changed and written back as the game does.
#include <filesystem>

#include "engine/platform/preferences.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    bs::fuzz::SetUpOnce();
    const std::string path = bs::fuzz::WriteScratchFile("preferences.json", data, size);
    bs::Prefs::Open(path);
    std::error_code ec;
    std::filesystem::remove(path + ".corrupt", ec);  // where a damaged file was moved aside
    for (const char* key : {"music", "sound", "language", "resolution", ""}) {
        const int n = bs::Prefs::GetInt(key, 7);
        const std::string s = bs::Prefs::GetString(key, "x");
        bs::Prefs::SetInt(key, n + 1);
        bs::Prefs::SetString(key, s + "y");
    }
    bs::Prefs::Save();
    bs::Prefs::Open(path);  // what was written reads back
    bs::Prefs::Open("");
    return 0;
}
