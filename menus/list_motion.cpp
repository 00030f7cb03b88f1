/*
 * Moves a row's offset towards its target, with all state kept by the caller: StartEasing records
 * where and when an ease begins, and Step advances it once a frame.
 */
#include "menus/list_motion.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"
#include "engine/core/wake.h"
#include "engine/input/input.h"

namespace ListMotion {

namespace {
// Fast first, then slowing: at t = 0.5 the row has gone 1 - 0.125 = 0.875 of the way.
float EaseOutCubic(float t) {
    const float u = 1 - t;
    return 1 - u * u * u;
}
}  // namespace

void StartEasing(Ease& ease, float offset, float target) {
    if (offset == target) return;
    ease.active = true;
    ease.from = offset;
    ease.startTime = bs::Time::time();
}

void Step(float& offset, float target, Ease& ease, bool touching, bool magnetic, float magnetSpeed, float easeSeconds) {
    if (ease.active) {
        const float t = std::min((bs::Time::time() - ease.startTime) / easeSeconds, 1.0f);
        offset = ease.from + (target - ease.from) * EaseOutCubic(t);
        if (t >= 1) {
            offset = target;
            ease.active = false;
        }
    } else if (magnetic && !touching && offset != target) {
        const float step = bs::Time::deltaTime() * magnetSpeed;
        const float diff = target - offset;
        // Within one step of the target it lands exactly, so it can't swing past and the row comes
        // to rest.
        offset = std::fabs(diff) <= step ? target : offset + (diff > 0 ? step : -step);
    }
    if (ease.active || (magnetic && !touching && offset != target)) bs::Wake::Animating();
}

bool BackKeyDown() { return bs::Input::GetKeyDown(bs::Key::Escape) || bs::Input::GetKeyDown(bs::Key::Back); }

}  // namespace ListMotion
