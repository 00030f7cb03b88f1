#include "engine/core/run_context.h"

namespace bs {

namespace {
// How every part finds its run without the run handed down through every call, as a GUI
// library finds its current context. Set by a run's start and stop, on the main thread, while
// no worker of the run is up.
RunContext* current = nullptr;

// The context of a process that starts no run. Never destroyed: the static destructors of
// other files may still use their parts.
RunContext& ProcessContext() {
    static RunContext* const process = new RunContext;
    return *process;
}
}  // namespace

RunContext::~RunContext() {
    dying_ = true;
    for (int i = count_ - 1; i >= 0; --i) {
        Part& p = parts_[static_cast<std::size_t>(made_[static_cast<std::size_t>(i)])];
        p.destroy(p.object);
        p = {};
    }
}

RunContext& RunContext::Current() { return current ? *current : ProcessContext(); }

void RunContext::MakeCurrent(RunContext* context) { current = context; }

}  // namespace bs
