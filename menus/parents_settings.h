// The grown-ups' settings of the parents' page, in a dialog of their own: a switch and a volume
// for the effects, the music and the voice, and one-switch scanning with its step. Pictures and
// numbers only: the sound pictures crossed out when off, arrows that turn a level down and up.
// Every change is written to the preferences at once.
#pragma once

#include <array>
#include <string>

#include "engine/core/math.h"

namespace bs {
class AudioSource;
}

class ParentsSettings {
public:
    static constexpr int ROWS = 4;  // effects, music, voice, scanning
    static constexpr int VOLUME_STEP = 10;

    bool IsOpen() const { return open; }
    void Open() { open = true; }
    void Close() { open = false; }
    // The rows inside the shared dialog frame; again after the screen changed size.
    void Layout(float unit);
    // The dialog over the page; its close button (or Escape, through the page) closes it.
    void Draw(bs::AudioSource* audio);

    // Where each row's switch, lower and higher buttons stand (tests).
    const bs::Rect& RectSwitch(int row) const { return rectSwitch[static_cast<size_t>(row)]; }
    const bs::Rect& RectLower(int row) const { return rectLower[static_cast<size_t>(row)]; }
    const bs::Rect& RectHigher(int row) const { return rectHigher[static_cast<size_t>(row)]; }
    const bs::Rect& RectClose() const { return rectClose; }

private:
    void DrawRow(int row, bs::AudioSource* audio);
    void DrawLevel(int row);

    bool open = false;
    std::array<bs::Rect, ROWS> rectSwitch{}, rectLower{}, rectHigher{}, rectLevel{};
    bs::Rect rectClose;
    std::string intervalText;
};
