// A gentle hint at another difficulty on the selection screen: after a child's third star on a
// difficulty the next harder tab glows (and the voice asks once whether the child is ready for
// something harder); after three rounds in a row lost or left on a difficulty above the
// easiest, the easier tab glows, with no word said. The child may ignore either.
//
// Kept in the run's context, across scenes but not across runs: a streak of rounds left
// yesterday (tired, called to dinner) says nothing about today's child, and a hint that outlived
// the moment it answers would puzzle more than help. The third star itself is kept by the
// progress store.
#pragma once

namespace LevelNudge {

constexpr int NUM_DIFFICULTIES = 4;
// Rounds lost or left in a row on one difficulty before the easier tab glows.
constexpr int ROUNDS_BEFORE_EASIER = 3;
// The voice's text key for the way up.
inline constexpr const char* HARDER_KEY = "STR_VOICE_READY_FOR_HARDER";

// A won round's stars at its difficulty, before and after it.
void NoteWin(int difficulty, int starsBefore, int starsAfter, int maxStars);
// A round that ended without a win: lost, or left by the exit button or Escape.
void NoteLostOrLeft(int difficulty);

// The tab that glows, or -1.
int GlowingTab();
// True once after a nudge up: the selection screen says the question the first time it shows.
bool TakeHarderVoice();
// The child chose a difficulty: the hint has done its work (or was declined).
void Dismiss();
// Rounds lost or left in a row on this difficulty (0 after a win or a round elsewhere).
int StreakOn(int difficulty);
// Forgets everything (a new run; tests).
void Reset();

}  // namespace LevelNudge
