#include "framework/move_guide.h"

#include "engine/core/run_state.h"
#include "framework/game_slots.h"

namespace {
[[maybe_unused]] const bool joinedRunState = bs::RunState::Join("MoveGuide", &MoveGuide::ResetRun);
}  // namespace

namespace {
struct Shown {
    std::set<std::string> minigames;
};
}  // namespace

std::set<std::string>& MoveGuide::ShownInRun() { return GameLocal<Shown>(GameSlot::MoveGuide).minigames; }

void MoveGuide::ResetRun() { ShownInRun().clear(); }

void MoveGuide::BeginRound(const std::string& minigame) {
    minigame_ = minigame;
    firstPending_ = !ShownInRun().count(minigame);
    idle_ = 0;
    showings_ = 0;
}

MoveGuide::Due MoveGuide::Advance(float seconds, bool touched, bool interactable, bool moveOnPieces, bool anyMove) {
    if (touched) {
        idle_ = 0;
        // A child who makes the first move alone needs no showing of it in this run; a press
        // before the task is there (done looking) is not that move.
        if (firstPending_ && moveOnPieces) {
            ShownInRun().insert(minigame_);
            firstPending_ = false;
        }
        return Due::Nothing;
    }
    if (!interactable) {
        idle_ = 0;
        return Due::Nothing;
    }
    idle_ += seconds;
    if (firstPending_ && moveOnPieces && idle_ >= FIRST_SHOWING_AFTER) return Due::FirstShowing;
    if (showings_ < MAX_SHOWINGS_PER_ROUND && anyMove && idle_ >= IDLE_SECONDS) return Due::Reminder;
    return Due::Nothing;
}

void MoveGuide::Showed(Due what) {
    if (what == Due::Nothing) return;
    ++showings_;
    if (what == Due::FirstShowing) {
        firstPending_ = false;
        ShownInRun().insert(minigame_);
    } else {
        idle_ = 0;
    }
}
