// The progress of one child as a table of values, apart from where it is kept: reading it from
// the file's text, writing the text, and merging. Several games may play on one data folder at
// once (two windows, a second user session): each keeps what it changed since it last read or
// wrote the file as a Change, and a write applies that Change to the table the file holds at
// that moment, so nobody's won rounds are lost. Pure functions, no state: a store of several
// children builds on the same pieces.
#pragma once

#include <array>
#include <cstdint>
#include <ctime>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Progress {

constexpr int NUM_MINIGAMES = 7;
constexpr int NUM_DIFFICULTIES = 4;
constexpr int DAYS_KEPT = 60;
// The base scene names of the minigames, as the file names them.
extern const std::array<const char*, NUM_MINIGAMES> MINIGAMES;
// The difficulties as the file names them (0 is the easiest; the scene suffix of 1 is empty).
extern const std::array<const char*, NUM_DIFFICULTIES> DIFFICULTIES;
// Rounds won that earn the first, second and third star: one at once for the first win, the
// second within a first sitting, the third after coming back a few times.
constexpr std::array<int, 3> STAR_THRESHOLDS = {1, 5, 15};
constexpr int MAX_STARS = 3;
// Beyond these a count in the file is taken for damage, not play.
constexpr int MAX_ROUNDS_WON = 1000000;
constexpr int MAX_ROUNDS_PER_DAY = 50000;
constexpr float MAX_BEST_SECONDS = 24 * 3600;

// -1 when the name is none of the minigames.
int MinigameIndex(std::string_view baseName);
// A minigame scene's name ("MemoryHard", "Memory", "MemoryVeryHard") into its minigame and
// difficulty; false for any other scene.
bool ParseSceneName(std::string_view sceneName, int& minigame, int& difficulty);
// Stars earned by that many rounds won.
int StarsFor(int roundsWon);

struct Entry {
    int roundsWon = 0;
    float bestSeconds = 0;  // 0: none yet
    int starsSeen = 0;
    std::int64_t lastPlayed = 0;
    // wonPerDay[k] holds the rounds won on day `day0 - k`.
    int day0 = 0;
    std::array<int, DAYS_KEPT> wonPerDay{};
};
using Table = std::array<std::array<Entry, NUM_DIFFICULTIES>, NUM_MINIGAMES>;

// An empty table whose day windows end on `today`.
Table EmptyTable(int today);
// Moves the day counts so that index 0 is `today`; days that fall out of the window are gone.
void AlignTo(Entry& e, int today);

// Reads a file's text. Returns "" when it holds a table (values that are out of place are
// skipped, each with a line in `warnings`), or what is wrong with it as a whole; `out` is then
// empty. `now` tells a time yet to come.
std::string ParseTable(const std::string& text, int today, std::time_t now, Table& out, std::vector<std::string>& warnings);
// The file's text of a table.
std::string SerialiseTable(Table table, int today);

// What one game changed since it last read or wrote the file.
struct EntryChange {
    int wins = 0;
    std::map<int, int> winsOnDay;  // by day number
    float bestSeconds = 0;         // the best of this game's rounds; 0: none
    std::int64_t lastPlayed = 0;   // 0: not played
    int starsSeen = 0;
};
struct Change {
    // Everything was cleared first: the file's table is not built upon.
    bool reset = false;
    std::array<std::array<EntryChange, NUM_DIFFICULTIES>, NUM_MINIGAMES> entries{};
    bool Empty() const;
};

// `later` after `earlier`, as one change.
void Combine(Change& earlier, const Change& later);
// The table `onDisk` with `change` applied: wins and each day's wins add up, the best time is
// the best of both, the last played time the later one, stars seen as many as either has seen
// (never more than the stars earned).
Table Apply(const Table& onDisk, const Change& change, int today);

}  // namespace Progress
