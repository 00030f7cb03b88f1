// The stopwatch a minigame shows in the top-left corner: minutes and seconds of play in the
// current round. Time counts only while the timer runs and is not frozen, and it advances in
// the timer's own GUI passes; Game freezes it while a popup, a dialog or a scene load covers the
// game, and the frozen stretch is taken off once at the next counting step.
#pragma once

#include <string>

#include "framework/checked_behaviour.h"

class TimerDisplay : public CheckedBehaviour {
    BS_COMPONENT(TimerDisplay, CheckedBehaviour)
public:
    bs::Texture* texTimeDisplayBg = nullptr;

    void ShowTimer() { isShown = true; }
    void HideTimer() { isShown = false; }
    void ResetTimer();
    // Starts from 00:00, also when already running.
    void StartTimer();
    // Goes on from the time counted so far.
    void StartTimerIfNotRunning();
    // The counted time stays, and stays shown.
    void StopTimer() { isRunning = false; }
    // Places the clock for the current screen size (again after a resize).
    void LayOut();
    void FreezeTimer();
    void UnfreezeTimer();

    // "MM:SS" with at least two digits of minutes: 65.9 -> "01:05", 6000 -> "100:00".
    static std::string PrintTime(float seconds);
    // The time counted so far in this round, and whether the child sees it.
    float ElapsedSeconds() const { return durationRunning; }
    bool IsShown() const { return isShown; }

    void OnGUI() override;

protected:
    void OnAwake() override;

private:
    void UpdateTimeCounter();

    bs::Rect rectTimeDisplay;
    float durationRunning = 0;
    float lastTimeDisplayRepaintTimestamp = -1;  // below 0: no counting step yet
    bool isShown = false;
    bool isRunning = false;
    bool isTemporarilyPaused = false;
    float durationFrozen = 0;  // frozen since the last counting step, taken off at the next
    float freezeStartedTimestamp = 0;
};
