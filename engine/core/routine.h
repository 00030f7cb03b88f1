// Timed routines as C++20 coroutines. A routine is started by a component and resumed by the
// engine between the frame updates and the late updates:
//
//     Routine Blink() {
//         co_await WaitForSeconds(0.5f);
//         co_await OtherRoutine();   // runs the nested routine to its end
//     }
//     StartRoutine(Blink());
//
// A component can stop all of its own routines; routines of a destroyed or deactivated
// component never resume. The coroutine frame is allocated once at the call; waiting allocates
// nothing.
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
#else
// The browser build's libc++ (clang 14) has the coroutine types under std::experimental only;
// the compiler's own support is the same.
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace std
#endif
#include <cstdint>
#include <exception>
#include <utility>

namespace bs {

class Component;
struct RoutineState;

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type {
        RoutineState* root = nullptr;           // the started routine this one runs under
        std::coroutine_handle<> continuation;  // the routine awaiting this one, if nested

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            void await_suspend(Handle h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Destroy(); }

    bool Valid() const { return static_cast<bool>(handle_); }
    Handle Release() { return std::exchange(handle_, {}); }

    // Awaiting a routine runs it nested: the awaiting routine resumes when it ends.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    void await_suspend(std::coroutine_handle<> awaiting) noexcept;
    void await_resume() const noexcept {}

    // Which routine the current code runs under (set while the scheduler resumes it).
    static RoutineState* Current();

private:
    void Destroy() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// Suspends the routine until `seconds` of engine time have passed.
struct WaitForSeconds {
    explicit WaitForSeconds(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) const noexcept;
    void await_resume() const noexcept {}
};

// Suspends the routine until the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) const noexcept;
    void await_resume() const noexcept {}
};

// Identifies a started routine, to stop it alone.
struct RoutineId {
    uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
};

namespace Routines {
// Starts `routine` owned by `owner`: it runs at once up to its first wait.
RoutineId Start(Component* owner, Routine routine);
void Stop(RoutineId id);
void StopAll(const Component* owner);
// Resumes the routines whose wait is over (the engine calls this once per frame).
void ResumeDue(double now);
// The engine time of the earliest routine wake: -infinity when one waits for the next frame,
// +infinity when none waits at all.
double NextWakeTime();
size_t RunningCount();
size_t RunningCount(const Component* owner);
// Stops every routine (scene teardown in tests).
void Clear();
}  // namespace Routines

}  // namespace bs
