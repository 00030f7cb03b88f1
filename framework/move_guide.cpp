#include "framework/move_guide.h"

#include <limits>
#include <set>

#include "engine/core/run_state.h"
#include "framework/game_slots.h"

namespace {
[[maybe_unused]] const bool joinedRunState = bs::RunState::Join("MoveGuide", &MoveGuide::ResetRun);
}  // namespace

namespace {
struct Shown {
    std::set<std::string> minigames;
};
// The minigames that showed their first move in this run.
std::set<std::string>& ShownInRun() { return GameLocal<Shown>(GameSlot::MoveGuide).minigames; }
}  // namespace

void MoveGuide::ResetRun() { ShownInRun().clear(); }

void MoveGuide::BeginRound(const std::string& minigame, float now) {
    minigame_ = minigame;
    firstPending_ = !ShownInRun().count(minigame);
    quietSince_ = now;
    showings_ = 0;
}

MoveGuide::Due MoveGuide::Advance(float now, bool touched, bool interactable, bool moveOnPieces, bool anyMove) {
    if (touched) {
        quietSince_ = now;
        // A child who makes the first move alone needs no showing of it in this run; a press
        // before the task is there (done looking) is not that move.
        if (firstPending_ && moveOnPieces) {
            ShownInRun().insert(minigame_);
            firstPending_ = false;
        }
        return Due::Nothing;
    }
    if (!interactable) {
        quietSince_ = now;
        return Due::Nothing;
    }
    const float quiet = now - quietSince_;
    if (firstPending_ && moveOnPieces && quiet >= FIRST_SHOWING_AFTER) return Due::FirstShowing;
    if (showings_ < MAX_SHOWINGS_PER_ROUND && anyMove && quiet >= IDLE_SECONDS) return Due::Reminder;
    return Due::Nothing;
}

float MoveGuide::DueAt() const {
    if (firstPending_) return quietSince_ + FIRST_SHOWING_AFTER;
    if (showings_ < MAX_SHOWINGS_PER_ROUND) return quietSince_ + IDLE_SECONDS;
    return std::numeric_limits<float>::infinity();
}

void MoveGuide::Showed(Due what, float now) {
    if (what == Due::Nothing) return;
    ++showings_;
    if (what == Due::FirstShowing) {
        firstPending_ = false;
        ShownInRun().insert(minigame_);
    } else {
        quietSince_ = now;
    }
}
