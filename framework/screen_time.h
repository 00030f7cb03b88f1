// How long each child may play a day and how long they have played today: a limit a parent
// chooses on the parents' page (none, or 10 to 60 minutes), the seconds counted today while a
// menu or a round was on screen in a visible window, and what a grown-up allowed beyond the
// limit today (more minutes, or no limit until tomorrow). Days are local calendar days by the
// progress store's clock, so tests and screenshots can set the date.
//
// It lives in one JSON file beside the progress, rewritten atomically by a writer thread after
// every quarter minute of play and after every grown-up's change; each write merges with what
// another game on the same folder wrote meanwhile (screen_time_table.h). A damaged file is kept
// aside with one line in the log and every child starts with no limit. Before Open() the store
// keeps everything in memory only.
#pragma once

#include <string>

namespace ScreenTime {

// The mascot shows its clock from this many seconds before the end.
inline constexpr double WARNING_SECONDS = 5 * 60;
// What a grown-up's "more time" gives on the rest screen.
inline constexpr int GRANT_MINUTES = 15;
// A gap between two frames longer than this is no play: a machine asleep, a stopped process, a
// browser tab the browser stopped calling. It counts as this much at most.
inline constexpr double MAX_COUNTED_GAP = 2.0;
// Played seconds wait at most this long in memory before they are handed to the writer.
inline constexpr double WRITE_EVERY_SECONDS = 15;

void Open(const std::string& path);
// Writes what is still to be written, then forgets everything (memory only again).
void Close();
// Waits until the writer has written the last change (at quit).
bool Flush();

// The child playing now (Profiles::CurrentId); seconds counted so far go to the child who
// played them when another one picks their picture.
int CurrentChild();

// 0: no limit.
int LimitMinutes(int child);
// A value that is none of LIMIT_CHOICES is ignored.
void SetLimitMinutes(int child, int minutes);
double UsedSecondsToday(int child);
int ExtraMinutesToday(int child);
// Whether a limit holds for the child today (one is set and no grown-up lifted it).
bool IsLimitedToday(int child);
// Seconds left of today's limit and what was granted; very large when no limit holds.
double SecondsLeft(int child);
bool IsTimeUp(int child);
// The last WARNING_SECONDS of a limited day, before the end.
bool IsNearTheEnd(int child);
// Whether a child other than the one playing is on the device and still has time today: the
// start screen's pictures are then their way in, and the rest screen shows the way there.
bool AnotherChildMayPlay();
// A grown-up's answers on the rest screen.
void Grant(int child, int minutes);
void LiftForToday(int child);

// What is on screen, for the counting rule.
enum class Showing { Menu, Round, Other };
// The rule: time counts while a menu or a round is on screen, the window is visible and no
// grown-up's dialog (the parental gate) stands over it.
bool Counts(Showing showing, bool windowVisible, bool grownUpDialog);
// Called once a frame with the engine's time: when this frame and the one before both counted,
// the time between them (at most MAX_COUNTED_GAP) is the current child's.
void Tick(double now, bool counting);

// A round of a minigame is under way for the current child (begun and not yet over): the end of
// the day waits for it.
void SetRoundInPlay(bool inPlay);
bool IsRoundInPlay();

}  // namespace ScreenTime
