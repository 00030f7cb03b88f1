// Work beside the frame: on a worker thread where the platform has them, and at once on the
// calling thread in the browser build, which runs without worker threads (no cross-origin
// isolation needed, and a frame never blocks the page waiting on a worker). The callers stay
// the same on both; only when the work happens differs.
#pragma once

#include <future>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

namespace bs {

#ifdef __EMSCRIPTEN__
inline constexpr bool kWorkerThreads = false;
#else
inline constexpr bool kWorkerThreads = true;
#endif

// Starts `work` and returns its future; in the browser build the work is done before this
// returns, so the future is ready (never deferred: a poll with wait_for(0) sees it done).
template <class Work>
auto StartInBackground(Work&& work) -> std::future<std::invoke_result_t<std::decay_t<Work>>> {
    using Result = std::invoke_result_t<std::decay_t<Work>>;
    if constexpr (kWorkerThreads) {
        return std::async(std::launch::async, std::forward<Work>(work));
    } else {
        std::promise<Result> done;
        if constexpr (std::is_void_v<Result>) {
            work();
            done.set_value();
        } else {
            done.set_value(work());
        }
        return done.get_future();
    }
}

// Runs work(0) .. work(count - 1) side by side, work(0) on the calling thread, and returns when
// all have ended. In the browser build they run one after the other.
template <class Work>
void RunSideBySide(unsigned count, Work&& work) {
    if constexpr (kWorkerThreads) {
        std::vector<std::thread> pool;
        for (unsigned i = 1; i < count; ++i) pool.emplace_back(work, i);
        if (count > 0) work(0u);
        for (auto& t : pool) t.join();
    } else {
        for (unsigned i = 0; i < count; ++i) work(i);
    }
}

}  // namespace bs
