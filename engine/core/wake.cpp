/*
 * Gathers what a frame asks for; BeginFrame forgets it, so the loop must read the answers before
 * the next one.
 */
#include "engine/core/wake.h"

#include <algorithm>
#include <limits>

#include "engine/core/run_context.h"

namespace bs::Wake {

namespace {
constexpr double kNever = std::numeric_limits<double>::infinity();
struct State {
    double now = 0;
    bool animating = false;
    double at = kNever;
};
State& S() { return RunLocal<State>(RunSlot::Wake); }
}  // namespace

void Animating() { S().animating = true; }
// Negative delays count as 0. In a frame begun at 10, In(2) and In(0.5) leave 10.5.
void In(double seconds) { At(S().now + std::max(0.0, seconds)); }
void At(double time) { S().at = std::min(S().at, time); }

void BeginFrame(double now) {
    State& s = S();
    s.now = now;
    s.animating = false;
    s.at = kNever;
}
bool AnimatingThisFrame() { return S().animating; }
double RequestedAt() { return S().at; }

}  // namespace bs::Wake
