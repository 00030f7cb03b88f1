#include "engine/core/routine.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/run_context.h"
#include "engine/core/time.h"

namespace bs {

// One started routine: its outermost coroutine and what it waits for.
struct RoutineState {
    uint64_t id = 0;
    Component* owner = nullptr;
    uint32_t ownerSlot = 0, ownerGeneration = 0;
    Routine::Handle top;                // the coroutine started by Routines::Start
    std::coroutine_handle<> resumePoint;  // the innermost suspended coroutine
    std::coroutine_handle<> handOver;     // the next to resume in Run, once the running one suspends
    double wakeTime = 0;
    bool waitingNextFrame = false;
    uint64_t suspendedInFrame = 0;
    bool finished = false;
    bool cancelled = false;
    bool running = false;
};

namespace {
struct Routines {
    std::vector<std::unique_ptr<RoutineState>> states;
    std::vector<std::unique_ptr<RoutineState>> spare;  // reused so that steady frames allocate nothing
    RoutineState* current = nullptr;
    uint64_t nextId = 1;
    bool anyEnded = false;  // a sweep has something to do
    // While ResumeDue walks the list by index, a sweep would move later routines to places it
    // has passed already; they are swept when it is done.
    bool resuming = false;
};
Routines& R() { return RunLocal<Routines>(RunSlot::Routines); }

// Asks the handle table instead of following the owner pointer, which may dangle once the
// component is gone.
bool OwnerAlive(const RoutineState& s) {
    return Handles::Get(s.ownerSlot, s.ownerGeneration) != nullptr;
}

void Run(RoutineState& s, std::coroutine_handle<> h) {
    RoutineState* previous = R().current;
    R().current = &s;
    s.running = true;
    // A routine that starts or ends a nested one hands over to it through this loop rather than
    // by symmetric transfer: WebAssembly without the tail-call feature (older browsers) can't
    // return a handle to resume, and the loop keeps the stack flat just the same.
    for (std::coroutine_handle<> next = h; next; next = std::exchange(s.handOver, {})) next.resume();
    s.running = false;
    R().current = previous;
    if (s.top.done()) {
        s.finished = true;
        R().anyEnded = true;
    }
}

void DestroyFrames(RoutineState& s) {
    if (s.top) s.top.destroy();  // nested frames belong to their awaiting parents
    s.top = {};
    s.resumePoint = {};
}

void Sweep() {
    if (!R().anyEnded || R().resuming) return;
    R().anyEnded = false;
    for (size_t i = 0; i < R().states.size();) {
        RoutineState& s = *R().states[i];
        if (!s.running && (s.finished || s.cancelled)) {
            DestroyFrames(s);
            R().spare.push_back(std::move(R().states[i]));
            R().states[i] = std::move(R().states.back());
            R().states.pop_back();
        } else {
            if (s.finished || s.cancelled) R().anyEnded = true;  // still running: sweep again later
            ++i;
        }
    }
}
}  // namespace

namespace {
// Resumes `h` once the coroutine now suspending has returned to Run; at once outside of one.
void HandOver(std::coroutine_handle<> h) {
    if (R().current) R().current->handOver = h;
    else h.resume();
}
}  // namespace

void Routine::promise_type::FinalAwaiter::await_suspend(Handle h) noexcept {
    auto& p = h.promise();
    if (p.continuation) {
        if (p.root) p.root->resumePoint = p.continuation;
        HandOver(p.continuation);
    }
}

void Routine::await_suspend(std::coroutine_handle<> awaiting) noexcept {
    auto& p = handle_.promise();
    p.continuation = awaiting;
    p.root = R().current;
    if (R().current) R().current->resumePoint = handle_;
    HandOver(handle_);
}

RoutineState* Routine::Current() { return R().current; }

void WaitForSeconds::await_suspend(std::coroutine_handle<> h) const noexcept {
    if (!R().current) return;
    R().current->resumePoint = h;
    R().current->wakeTime = Time::time() + seconds;
    R().current->waitingNextFrame = false;
    R().current->suspendedInFrame = Time::frameCount();
}

void NextFrame::await_suspend(std::coroutine_handle<> h) const noexcept {
    if (!R().current) return;
    R().current->resumePoint = h;
    R().current->waitingNextFrame = true;
    R().current->suspendedInFrame = Time::frameCount();
}

namespace Routines {

RoutineId Start(Component* owner, Routine routine) {
    if (!routine.Valid() || !owner || !owner->IsLive()) return {};
    std::unique_ptr<RoutineState> state;
    if (!R().spare.empty()) {
        state = std::move(R().spare.back());
        R().spare.pop_back();
        *state = RoutineState{};
    } else {
        state = std::make_unique<RoutineState>();
    }
    RoutineState& s = *state;
    s.id = R().nextId++;
    s.owner = owner;
    s.ownerSlot = owner->HandleSlot();
    s.ownerGeneration = owner->HandleGeneration();
    s.top = routine.Release();
    s.top.promise().root = &s;
    s.resumePoint = s.top;
    R().states.push_back(std::move(state));
    // The routine runs at once up to its first wait, like a call.
    Run(s, s.resumePoint);
    const RoutineId id{s.id};
    Sweep();
    return id;
}

void Stop(RoutineId id) {
    for (auto& s : R().states)
        if (s->id == id.value) {
            s->cancelled = true;
            R().anyEnded = true;
        }
    Sweep();
}

void StopAll(const Component* owner) {
    bool any = false;
    for (auto& s : R().states)
        if (s->owner == owner) {
            s->cancelled = true;
            any = true;
        }
    if (any) {
        R().anyEnded = true;
        Sweep();
    }
}

void ResumeDue(double now) {
    const uint64_t frame = Time::frameCount();
    // Routines started while resuming wait for the next call; index loop over a growing list.
    const size_t count = R().states.size();
    R().resuming = true;
    for (size_t i = 0; i < count && i < R().states.size(); ++i) {
        RoutineState& s = *R().states[i];
        if (s.finished || s.cancelled || s.running) continue;
        if (!OwnerAlive(s)) {
            s.cancelled = true;
            R().anyEnded = true;
            continue;
        }
        if (s.suspendedInFrame == frame) continue;  // waited this very frame
        const bool due = s.waitingNextFrame || now >= s.wakeTime;
        if (!due) continue;
        s.waitingNextFrame = false;
        Run(s, s.resumePoint);
    }
    R().resuming = false;
    Sweep();
}

double NextWakeTime() {
    double next = std::numeric_limits<double>::infinity();
    for (auto& s : R().states) {
        if (s->finished || s->cancelled || !OwnerAlive(*s)) continue;
        if (s->waitingNextFrame) return -std::numeric_limits<double>::infinity();
        next = std::min(next, s->wakeTime);
    }
    return next;
}

size_t RunningCount() {
    size_t n = 0;
    for (auto& s : R().states)
        if (!s->finished && !s->cancelled) ++n;
    return n;
}

size_t RunningCount(const Component* owner) {
    size_t n = 0;
    for (auto& s : R().states)
        if (s->owner == owner && !s->finished && !s->cancelled) ++n;
    return n;
}

void Clear() {
    for (auto& s : R().states) DestroyFrames(*s);
    R().states.clear();
}

}  // namespace Routines
}  // namespace bs
