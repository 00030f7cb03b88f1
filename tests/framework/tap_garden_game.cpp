/*
 * Turns taps into hidden flowers and a victory check. The touch handler only stores a position;
 * Update later drops it or casts a camera ray and passes the object hit to OnObjectTapped. The
 * flowers' active state is the round's progress: StartNewRound sets it, taps clear it and
 * AreVictoryConditionsMet reads it.
 */
#include "tests/framework/tap_garden_game.h"

#include "engine/core/time.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "input/touch_screen.h"

using namespace bs;

BS_REGISTER_COMPONENT(TapGardenGame);
void TapGardenGame::DescribeFields(TypeBuilder<TapGardenGame>& t) { t.Field("flowers", &TapGardenGame::flowers); }

void TapGardenGame::OnAwake() {
    Game::OnAwake();
    if (auto* touch = GetComponent<TouchScreen>())
        touch->OnTapEvent.Add([this](Vec3 position) {
            // A tap is seen in the frame update of its release, before that frame's GUI pass
            // tells whether a button took it: decide in the next frame.
            hasPendingTap = true;
            // One slot only: a second tap before Update takes the first replaces it.
            pendingTap = position;
        });
}

void TapGardenGame::Update() {
    Game::Update();
    if (!hasPendingTap) return;
    // Cleared before the checks, so a refused tap is dropped, not retried.
    hasPendingTap = false;
    if (wasClickOnGUI() || !IsInteractable()) return;
    Camera* camera = GameCamera();
    RaycastHit hit;
    if (camera && Physics::Raycast(camera->ScreenPointToRay(pendingTap), hit)) OnObjectTapped(hit.object);
}

void TapGardenGame::OnObjectTapped(SceneObject* obj) {
    ++tapsDelivered;
    // Must precede CheckVictory, because a flower still active blocks the win.
    obj->SetActive(false);
    CheckVictory();
}

void TapGardenGame::StartNewRound() {
    ++roundsStarted;
    for (auto& f : flowers)
        if (SceneObject* o = f.get()) o->SetActive(true);
    if (TimerDisplay* timer = timerDisplay.get()) {
        timer->ShowTimer();
        timer->StartTimer();
    }
}

bool TapGardenGame::AreVictoryConditionsMet() {
    // Null references are skipped, so an empty list counts as won.
    for (auto& f : flowers)
        if (SceneObject* o = f.get(); o && o->ActiveSelf()) return false;
    return true;
}

void TapGardenGame::OnRoundWon() {
    ++roundsWon;
    if (TimerDisplay* timer = timerDisplay.get()) timer->StopTimer();
    Game::OnRoundWon();
}

void TapGardenGame::StartPausingWait(float seconds) { StartRoutine(PausingWait(seconds)); }

Routine TapGardenGame::PausingWait(float seconds) {
    co_await WaitForSecondsAndPauseIfNonInteractable(seconds);
    // Stays at -1 until the wait has ended.
    pausingWaitEndedAt = Time::time();
}
