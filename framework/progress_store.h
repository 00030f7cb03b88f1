// What a child has achieved, kept across runs: per minigame and difficulty the rounds won, the
// best round time (minigames with a timer), the rounds won on each of the last 60 days, when it
// was last played and how many stars the selection screen has already shown. It lives in its own
// JSON file beside the preferences, rewritten atomically after each change (a won round, a
// reset), never per frame, by a writer thread: the main thread only hands it the new text. A damaged file is kept aside and play goes on with no progress; bad
// values in a sound file are skipped one by one with a warning each.
//
// Before Open() the store is closed and records nothing (tests that play rounds without it).
#pragma once

#include <array>
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

#include "framework/progress_table.h"

namespace Progress {

// Reads the store at `path` (an empty path keeps it in memory only). Missing file: no progress.
void Open(const std::string& path);
// Writes what is still to be written, then forgets everything and records nothing until the
// next Open.
void Close();
bool IsOpen();
const std::string& Path();

// Whether what is recorded outlives this run: the platform says so at the start (no data folder
// on the desktop). The browser's page says it by setting BRAINSPROUTS_STORAGE_REFUSED, at any
// time, when its storage is refused. The parents' page tells the grown-ups.
void SetKeptAcrossRuns(bool kept);
bool KeptAcrossRuns();

struct WinResult {
    bool recorded = false;
    bool newBest = false;  // faster than an earlier best at this difficulty
    int starsBefore = 0, starsAfter = 0;
};
// A won round; `seconds` < 0 for a minigame without a timer. Hands the new file to the writer.
WinResult RecordWin(int minigame, int difficulty, float seconds);
// A minigame scene opened: the "last played" time. Hands the new file to the writer.
void NotePlayed(int minigame, int difficulty);

int RoundsWon(int minigame, int difficulty);
// 0 when there is no best time.
float BestSeconds(int minigame, int difficulty);
// Rounds won on the local day `daysAgo` days before today (0 = today), for daysAgo < DAYS_KEPT.
int WonOnDay(int minigame, int difficulty, int daysAgo);
// Seconds since the epoch; 0 when never played.
std::int64_t LastPlayed(int minigame, int difficulty);

int Stars(int minigame, int difficulty);
// How many of the stars the selection screen has shown; the rest are new to the child.
int StarsSeen(int minigame, int difficulty);
void MarkStarsSeen(int minigame, int difficulty);

// Clears all progress and saves.
void ResetAll();
// Writes the store now; false (with an error line) when the file can't be written.
bool Save();
// Waits until the writer thread has written the last change (at quit); false (with an error line
// once) when the file can't be written.
bool Flush();

// The local calendar day of a time, counted from 1970-01-01.
int DayNumber(std::time_t t);
// The clock the store reads (tests and screenshots set a fixed one; nullptr: the real clock),
// kept for the run.
using ClockFunction = std::time_t (*)();
void SetClock(ClockFunction now);
std::time_t Now();
// The clock of the run, and the time it tells: for a writer's thread, which must not look the
// run up, handed the clock by the main thread.
ClockFunction Clock();
std::time_t NowBy(ClockFunction clock);

}  // namespace Progress
