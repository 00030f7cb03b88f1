#include "framework/timer_display.h"

#include <cmath>

#include "engine/core/time.h"
#include "engine/core/wake.h"
#include "engine/imgui/gui.h"
#include "framework/assets.h"
#include "gui/gui_utils.h"

using namespace bs;

BS_REGISTER_COMPONENT(TimerDisplay);
void TimerDisplay::DescribeFields(TypeBuilder<TimerDisplay>& t) {
    t.Field("texTimeDisplayBg", &TimerDisplay::texTimeDisplayBg);
    t.Field("rectTimeDisplay", &TimerDisplay::rectTimeDisplay).Private().NonSerialized();
    t.Field("durationRunning", &TimerDisplay::durationRunning).Private().NonSerialized();
    t.Field("lastTimeDisplayRepaintTimestamp", &TimerDisplay::lastTimeDisplayRepaintTimestamp).Private().NonSerialized();
    t.Field("isShown", &TimerDisplay::isShown).Private().NonSerialized();
    t.Field("isRunning", &TimerDisplay::isRunning).Private().NonSerialized();
    t.Field("isTemporarilyPaused", &TimerDisplay::isTemporarilyPaused).Private().NonSerialized();
    t.Field("durationFrozen", &TimerDisplay::durationFrozen).Private().NonSerialized();
    t.Field("freezeStartedTimestamp", &TimerDisplay::freezeStartedTimestamp).Private().NonSerialized();
}

void TimerDisplay::OnAwake() {
    CheckedBehaviour::OnAwake();
    LayOut();
}

void TimerDisplay::LayOut() { rectTimeDisplay = GUIUtils::MakeRect(4, 60, 44, 30); }

void TimerDisplay::ResetTimer() {
    durationRunning = 0;
    lastTimeDisplayRepaintTimestamp = -1;
}

void TimerDisplay::StartTimer() {
    isRunning = true;
    isTemporarilyPaused = false;
    ResetTimer();
}

void TimerDisplay::StartTimerIfNotRunning() {
    isRunning = true;
    isTemporarilyPaused = false;
}

void TimerDisplay::FreezeTimer() {
    if (!isTemporarilyPaused) freezeStartedTimestamp = Time::time();
    isTemporarilyPaused = true;
}

// Game freezes and unfreezes the timer in every GUI pass, and a frame has several passes, some
// before and some after the timer's own: each frozen stretch is added, so a later pass of the
// same frame (which adds nothing) cannot wipe out a stretch that the counting step has not yet
// taken off.
void TimerDisplay::UnfreezeTimer() {
    if (isTemporarilyPaused) durationFrozen += Time::time() - freezeStartedTimestamp;
    isTemporarilyPaused = false;
}

void TimerDisplay::UpdateTimeCounter() {
    const float now = Time::time();
    float step = 0;
    if (lastTimeDisplayRepaintTimestamp >= 0) step = now - lastTimeDisplayRepaintTimestamp - durationFrozen;
    // Frozen time before the first counting step lies before anything was counted.
    durationFrozen = 0;
    durationRunning += step;
    lastTimeDisplayRepaintTimestamp = now;
}

std::string TimerDisplay::PrintTime(float seconds) {
    const int s = static_cast<int>(seconds);
    const int m = s / 60;
    const int r = s % 60;
    std::string text;
    if (s < 600) text += '0';
    text += std::to_string(m);
    text += ':';
    if (r < 10) text += '0';
    text += std::to_string(r);
    return text;
}

void TimerDisplay::OnGUI() {
    if (Assets* assets = Assets::Instance()) GUI::SetSkin(assets->guiSkin());
    if (isRunning && !isTemporarilyPaused) {
        UpdateTimeCounter();
        // The shown seconds change at the next whole second of counted time: one frame then.
        if (isShown) Wake::In(std::floor(durationRunning) + 1 - durationRunning);
    }
    if (isShown) {
        GUI::DrawTexture(rectTimeDisplay, texTimeDisplayBg);
        GUIUtils::DrawLabelCentered(rectTimeDisplay, PrintTime(durationRunning));
    }
}
