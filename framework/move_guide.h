// When a minigame's showing hand shows the move: on the first round of each minigame in a run,
// shortly after the round begins (once; a child who touches first needs no showing), and after
// ten seconds without a touch in any round, when the instruction is said again too. At most
// twice a round, so a child who is only thinking is not nagged.
#pragma once

#include <string>

class MoveGuide {
public:
    static constexpr float FIRST_SHOWING_AFTER = 0.8f;  // seconds into the round
    static constexpr float IDLE_SECONDS = 10;
    static constexpr int MAX_SHOWINGS_PER_ROUND = 2;

    enum class Due { Nothing, FirstShowing, Reminder };

    // A round of `minigame` (a name that is the same for all its difficulties) begins at `now`
    // (engine seconds).
    void BeginRound(const std::string& minigame, float now);
    // A frame at `now`: whether the child touched the screen in it, whether the round takes
    // moves now (no popup, not won), and what there is to show: a move on the pieces (the task
    // itself), or at least a control to press (the done-looking button, the tick). Says what is
    // due; it stays due until Showed. Counted in engine time, not in frames: a still screen
    // lets the loop sleep, and DueAt says when to wake it.
    Due Advance(float now, bool touched, bool interactable, bool moveOnPieces, bool anyMove);
    // The hand showed what was due.
    void Showed(Due what, float now);
    // When the next showing falls due if nothing happens meanwhile; +infinity when none will.
    float DueAt() const;

    int ShowingsThisRound() const { return showings_; }

    // Forgets which minigames showed their first move (a new run).
    static void ResetRun();

private:
    std::string minigame_;
    bool firstPending_ = false;
    float quietSince_ = 0;  // the round's start, the last touch, or the last time it took no moves
    int showings_ = 0;
};
