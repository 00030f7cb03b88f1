#include "engine/core/run_state.h"

namespace bs::RunState {

namespace {
struct Member {
    const char* owner;
    ResetFn reset;
};
// Built on first use: members join from static initialisers of other files.
std::vector<Member>& Members() {
    static std::vector<Member> members;
    return members;
}
}  // namespace

bool Join(const char* owner, ResetFn reset) {
    Members().push_back({owner, reset});
    return true;
}

void ResetAll() {
    for (const Member& m : Members()) m.reset();
}

std::vector<std::string> Owners() {
    std::vector<std::string> out;
    for (const Member& m : Members()) out.emplace_back(m.owner);
    return out;
}

}  // namespace bs::RunState
