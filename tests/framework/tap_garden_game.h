// A small minigame for the tests of the round framework: tap every flower of the garden. It has
// its own little tap dispatcher (touch tracker, ray cast, the GUI-click and interactable checks),
// and it exposes Game's state to the tests.
#pragma once

#include <vector>

#include "engine/core/math.h"
#include "framework/game.h"
#include "framework/timer_display.h"

class TapGardenGame : public Game {
    BS_COMPONENT(TapGardenGame, Game)
public:
    std::vector<bs::Ref<bs::SceneObject>> flowers;

    int roundsStarted = 0;
    int roundsWon = 0;
    int tapsDelivered = 0;
    double pausingWaitEndedAt = -1;

    void Update() override;
    void OnObjectTapped(bs::SceneObject* obj) override;

    void StartPausingWait(float seconds);
    bool RoundWon() const { return isRoundWon; }
    bool ShowingInstructionsAtStart() const { return isShowingInstructionsAtStart; }
    bool ShowingGameExplanation() const { return isShowingGameExplanation; }
    TimerDisplay* Timer() const { return timerDisplay.get(); }
    bs::Rect RectExit() const { return rectExit; }
    bs::Rect RectBtnQ() const { return rectBtnQ; }
    bs::Rect RectBtnNext() const { return rectBtnNext; }
    bs::Rect RectInstructions() const { return rectInstructions; }
    bs::Rect RectInstructionsBg() const { return rectInstructionsBg; }
    void RaiseNewRoundStarted() { OnNewRoundStarted(); }

protected:
    void OnAwake() override;
    void StartNewRound() override;
    bool AreVictoryConditionsMet() override;
    void OnRoundWon() override;

private:
    bs::Routine PausingWait(float seconds);

    bool hasPendingTap = false;
    bs::Vec3 pendingTap;
};
