// The daily play time of the children as a table of values, apart from where it is kept: reading
// it from the file's text, writing the text, and merging. Two games may play on one data folder
// at once: each keeps what it added since it last wrote (seconds played, minutes granted, the
// limit lifted, a new limit chosen) as a Change, and a write applies that Change to the table the
// file holds at that moment, so no minute is lost or counted twice. Pure functions, no state.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace ScreenTime {

// The limits a parent may choose, in minutes a day; 0 is no limit.
inline constexpr int LIMIT_CHOICES[] = {0, 10, 15, 20, 30, 45, 60};
inline constexpr int MAX_LIMIT_MINUTES = 60;
// A day holds no more than this; beyond it a value in the file is taken for damage.
inline constexpr double MAX_SECONDS_A_DAY = 24 * 3600;
inline constexpr int MAX_EXTRA_MINUTES = 24 * 60;

struct Child {
    int limitMinutes = 0;  // one of LIMIT_CHOICES
    // What was played and granted on `day` (a local calendar day number); another day's
    // counts are yesterday's and start again at zero.
    int day = 0;
    double usedSeconds = 0;
    int extraMinutes = 0;     // granted by a grown-up on `day`
    bool liftedToday = false;  // a grown-up ended the limit for `day`
    bool operator==(const Child&) const = default;
};
// By child id.
using Table = std::map<int, Child>;

// Whether `minutes` is one of LIMIT_CHOICES.
bool IsLimitChoice(int minutes);
// The child's counts as of `today`: a table entry of an earlier day has none.
Child AsOf(const Child& child, int today);

// Reads a file's text. Returns "" when it holds a table (values out of place are skipped, each
// with a line in `warnings`), or what is wrong with it as a whole; `out` is then empty.
std::string ParseTable(const std::string& text, Table& out, std::vector<std::string>& warnings);
std::string SerialiseTable(const Table& table);

// What one game changed for one child since its last write; the counts belong to `day`.
struct ChildChange {
    int day = 0;
    double addSeconds = 0;
    int addExtraMinutes = 0;
    bool lift = false;
    bool setsLimit = false;
    int limitMinutes = 0;
};
using Change = std::map<int, ChildChange>;

// `later` after `earlier`, as one change. Counts of different days don't add: the later day's
// stand (a day that is over has nothing left to limit).
void Combine(Change& earlier, const Change& later);
// `onDisk` with `change` applied as of `today`: seconds and granted minutes add up, a lift
// stays, a chosen limit replaces the file's; counts of a day other than `today` are dropped.
Table Apply(const Table& onDisk, const Change& change, int today);

}  // namespace ScreenTime
