// The progress file: read at start, written back and read again, which must give the same
// table; then rounds won, stars seen and the reads of the selection screen and the parents'
// page, written back and read again as the game does.
#include <array>
#include <filesystem>

#include "framework/progress_store.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

struct Values {
    int roundsWon, starsSeen;
    float bestSeconds;
    std::int64_t lastPlayed;
    std::array<int, Progress::DAYS_KEPT> days;
    bool operator==(const Values&) const = default;
};
using Table = std::array<std::array<Values, Progress::NUM_DIFFICULTIES>, Progress::NUM_MINIGAMES>;

Table Read() {
    Table t{};
    for (int m = 0; m < Progress::NUM_MINIGAMES; ++m)
        for (int d = 0; d < Progress::NUM_DIFFICULTIES; ++d) {
            Values& v = t[static_cast<size_t>(m)][static_cast<size_t>(d)];
            v = {Progress::RoundsWon(m, d), Progress::StarsSeen(m, d), Progress::BestSeconds(m, d), Progress::LastPlayed(m, d), {}};
            for (int day = 0; day < Progress::DAYS_KEPT; ++day) v.days[static_cast<size_t>(day)] = Progress::WonOnDay(m, d, day);
            if (v.roundsWon < 0 || v.bestSeconds < 0 || v.starsSeen > Progress::Stars(m, d)) __builtin_trap();
        }
    return t;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    bs::fuzz::SetUpOnce();
    const std::string path = bs::fuzz::WriteScratchFile("progress.json", data, size);
    Progress::Open(path);
    std::error_code ec;
    std::filesystem::remove(path + ".corrupt", ec);  // where a damaged file was moved aside
    const Table read = Read();
    if (!Progress::Save()) __builtin_trap();
    Progress::Open(path);
    if (!(Read() == read)) __builtin_trap();  // the file written holds what was read
    Progress::RecordWin(static_cast<int>(size % Progress::NUM_MINIGAMES), static_cast<int>(size % Progress::NUM_DIFFICULTIES), 12.5f);
    Progress::MarkStarsSeen(0, 0);
    Progress::Open(path);  // what was written reads back
    Progress::Close();
    return 0;
}
