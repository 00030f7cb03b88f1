// What keeps the frame loop awake. When nothing animates, no routine is due and no input came,
// the loop sleeps in the event wait; so whatever moves on by itself says so, from its Update,
// LateUpdate or GUI pass, every frame it moves:
//
//     Wake::Animating();           // this frame moves: run the next one at full rate
//     Wake::In(1.0 - fraction);    // nothing moves now, but something is due later
//
// Routines need nothing: a routine's wait wakes the loop when it is over. A picture that changed
// since the last frame also keeps the loop awake for one more frame, as a safety net, unless the
// frame was the one a wake asked for (a timer's next second: one frame, then the sleep again).
#pragma once

namespace bs::Wake {

// The next frame follows at full rate. Call it in every frame of the motion.
void Animating();
// A frame is wanted `seconds` of engine time from now (at the latest; an earlier wake is fine).
void In(double seconds);
// The same, at engine time `time`.
void At(double time);

// For the engine loop: what this frame asked for, then forgotten at the next BeginFrame.
void BeginFrame(double now);
bool AnimatingThisFrame();
double RequestedAt();  // +infinity when nothing was asked for
}  // namespace bs::Wake
