#include "framework/level_nudge.h"

#include "framework/game_slots.h"

namespace LevelNudge {
namespace {
struct NudgeState {
    int glowingTab = -1;
    bool harderVoicePending = false;
    // One streak at a time: a round on another difficulty starts it anew, since "in a row"
    // means the child kept trying the same level.
    int streakDifficulty = -1;
    int streakLength = 0;
};
// In the run's context: a new run starts with no hint and no streak.
NudgeState& State() { return GameLocal<NudgeState>(GameSlot::LevelNudge); }

bool IsDifficulty(int d) { return d >= 0 && d < NUM_DIFFICULTIES; }
}  // namespace

void NoteWin(int difficulty, int starsBefore, int starsAfter, int maxStars) {
    NudgeState& state = State();
    if (!IsDifficulty(difficulty)) return;
    state.streakDifficulty = difficulty;
    state.streakLength = 0;
    // Only the round that earns the last star: a child who keeps winning at full stars has
    // already heard the question.
    if (starsBefore < maxStars && starsAfter >= maxStars && difficulty + 1 < NUM_DIFFICULTIES) {
        state.glowingTab = difficulty + 1;
        state.harderVoicePending = true;
    }
}

void NoteLostOrLeft(int difficulty) {
    NudgeState& state = State();
    if (!IsDifficulty(difficulty)) return;
    if (difficulty != state.streakDifficulty) {
        state.streakDifficulty = difficulty;
        state.streakLength = 0;
    }
    ++state.streakLength;
    // The easiest level has nothing easier: its losses never point anywhere.
    if (difficulty > 0 && state.streakLength >= ROUNDS_BEFORE_EASIER) {
        state.glowingTab = difficulty - 1;
        state.harderVoicePending = false;
        state.streakLength = 0;
    }
}

int GlowingTab() { return State().glowingTab; }

bool TakeHarderVoice() {
    NudgeState& state = State();
    const bool pending = state.harderVoicePending;
    state.harderVoicePending = false;
    return pending;
}

void Dismiss() {
    NudgeState& state = State();
    state.glowingTab = -1;
    state.harderVoicePending = false;
}

int StreakOn(int difficulty) {
    const NudgeState& state = State();
    return difficulty == state.streakDifficulty ? state.streakLength : 0;
}

void Reset() { State() = NudgeState{}; }

}  // namespace LevelNudge
