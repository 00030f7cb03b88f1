// How the row of a flow menu moves once no finger holds it, shared by the single-row and the
// paged menu: an ease-out to the place in focus, or a magnet at a constant speed; and the key
// that leaves a menu.
#pragma once

namespace ListMotion {

struct Ease {
    bool active = false;
    float from = 0;
    float startTime = 0;
};

// Starts easing from `offset` to `target`; nothing when the row is there already.
void StartEasing(Ease& ease, float offset, float target);
// One frame: the ease while one runs, otherwise the magnet's step when `magnetic` and no finger
// is down. Keeps the frame loop drawing while the row moves.
void Step(float& offset, float target, Ease& ease, bool touching, bool magnetic, float magnetSpeed, float easeSeconds);
// Escape or the platform's back key went down in this frame.
bool BackKeyDown();

}  // namespace ListMotion
