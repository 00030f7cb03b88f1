// The progress file: read at start, then rounds won, stars seen and the reads of the selection
// screen and the parents' page, written back and read again as the game does.
#include <filesystem>

#include "framework/progress_store.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    bs::fuzz::SetUpOnce();
    const std::string path = bs::fuzz::WriteScratchFile("progress.json", data, size);
    Progress::Open(path);
    std::error_code ec;
    std::filesystem::remove(path + ".corrupt", ec);  // where a damaged file was moved aside
    for (int m = 0; m < Progress::NUM_MINIGAMES; ++m)
        for (int d = 0; d < Progress::NUM_DIFFICULTIES; ++d) {
            int total = Progress::RoundsWon(m, d) + Progress::StarsSeen(m, d);
            for (int day = 0; day < Progress::DAYS_KEPT; ++day) total += Progress::WonOnDay(m, d, day);
            if (total < 0 || Progress::BestSeconds(m, d) < 0 || Progress::StarsSeen(m, d) > Progress::Stars(m, d)) __builtin_trap();
        }
    Progress::RecordWin(static_cast<int>(size % Progress::NUM_MINIGAMES), static_cast<int>(size % Progress::NUM_DIFFICULTIES), 12.5f);
    Progress::MarkStarsSeen(0, 0);
    Progress::Open(path);  // what was written reads back
    Progress::Close();
    return 0;
}
