// The one owner of class-wide state that changes during a run. Every such value joins here
// where it is defined, with how to put it back as a new run finds it; ResetAll then starts a
// new run (every test does, and a restart in a test) without one list of resets per fixture.
// A value that does not join keeps what an earlier test left in it, and the test binaries run
// twice, shuffled, to catch that.
#pragma once

#include <string>
#include <tuple>
#include <vector>

namespace bs::RunState {

using ResetFn = void (*)();

// Adds a reset. Returns true, so that a namespace-scope constant of the defining .cpp can
// join at start-up: `const bool joined = RunState::Join("GUIScale", &GUIScale::Reset);`
bool Join(const char* owner, ResetFn reset);
// Runs every reset, in the order they joined.
void ResetAll();
// The owners that joined, in order.
std::vector<std::string> Owners();

// Joins plain values (flags, numbers, texts): each goes back to the value it had when it
// joined. Join right after the definitions, in the same file, so that they are set by then:
//     const bool joined = RunState::JoinValues<Cutscene::IS_SKIP_ALLOWED, ...>("Cutscene");
template <auto&... Values>
bool JoinValues(const char* owner) {
    struct Initial {
        static auto& Of() {
            static const auto initial = std::make_tuple(Values...);
            return initial;
        }
    };
    Initial::Of();
    return Join(owner, [] { std::tie(Values...) = Initial::Of(); });
}

}  // namespace bs::RunState
