// The daily play time file: read at start, what the store holds must be within its bounds (a
// limit offered, a day's seconds, a day's granted minutes), written back and read again to the
// same table; then a day's counting and a grown-up's answers on it, written and read again.
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/screen_time.h"
#include "framework/screen_time_table.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

void CheckChild(int id) {
    const int limit = ScreenTime::LimitMinutes(id);
    const double used = ScreenTime::UsedSecondsToday(id);
    if (!ScreenTime::IsLimitChoice(limit)) __builtin_trap();
    if (!std::isfinite(used) || used < 0 || used > ScreenTime::MAX_SECONDS_A_DAY + 60) __builtin_trap();
    if (ScreenTime::ExtraMinutesToday(id) < 0 || ScreenTime::ExtraMinutesToday(id) > ScreenTime::MAX_EXTRA_MINUTES) __builtin_trap();
    if (limit == 0 && ScreenTime::IsTimeUp(id)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    bs::fuzz::SetUpOnce();
    const std::string path = bs::fuzz::WriteScratchFile("play_time.json", data, size);
    std::error_code ec;
    std::filesystem::remove(path + ".corrupt", ec);  // where a damaged file was moved aside

    // The pure reader: what it writes, it reads back as it was.
    ScreenTime::Table parsed, again;
    std::vector<std::string> warnings;
    if (ScreenTime::ParseTable(std::string(bs::fuzz::AsText(data, size)), parsed, warnings).empty()) {
        if (!ScreenTime::ParseTable(ScreenTime::SerialiseTable(parsed), again, warnings).empty() || again.size() != parsed.size())
            __builtin_trap();
        for (const auto& [id, child] : parsed) {
            const ScreenTime::Child& back = again.at(id);
            if (back.limitMinutes != child.limitMinutes || back.day != child.day || back.extraMinutes != child.extraMinutes ||
                back.liftedToday != child.liftedToday || std::fabs(back.usedSeconds - child.usedSeconds) > 0.051)
                __builtin_trap();
        }
    }

    ScreenTime::Open(path);
    for (const auto& [id, child] : parsed) CheckChild(id);
    const int child = ScreenTime::CurrentChild();
    CheckChild(child);
    // A minute of play, a limit chosen, more time and the limit lifted: all kept within bounds.
    for (int t = 0; t <= 60; ++t) ScreenTime::Tick(t, true);
    ScreenTime::SetLimitMinutes(child, ScreenTime::LIMIT_CHOICES[size % std::size(ScreenTime::LIMIT_CHOICES)]);
    ScreenTime::Grant(child, ScreenTime::GRANT_MINUTES);
    if (size % 2) ScreenTime::LiftForToday(child);
    CheckChild(child);
    if (!ScreenTime::Flush()) __builtin_trap();
    ScreenTime::Close();
    ScreenTime::Open(path);
    CheckChild(child);
    ScreenTime::Close();
    return 0;
}
