// A file written off the main thread (in the browser build, which has no worker threads, by
// the caller at the moment the thread would: see engine/core/workers.h): the caller hands over the whole new text and goes on; a
// thread writes it atomically (see atomic_file.h). Texts handed over faster than they can be
// written are coalesced: only the newest is written. When writing fails the newest text is kept
// and tried again after a pause that doubles up to a limit, so a full disk is not hammered.
// The thread never logs (log sinks belong to the main thread): the owner asks for the news and
// words it. Each store of the game's files owns one; destroying it writes what it still holds.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "engine/core/function.h"

namespace bs {

class BackgroundFileWriter {
public:
    ~BackgroundFileWriter() { Stop(); }

    // The text that `path` must hold from now on; written as soon as the thread can.
    void Hand(const std::string& path, std::string text);
    // In place of a text, a write that the owner does itself on the writer's thread, with the
    // same coalescing, retries and news: for a file that is read and merged at write time. It
    // returns false and fills the error when the file could not be written; it never logs.
    using Work = std::function<bool(const std::string& path, std::string& error)>;
    void HandWork(const std::string& path, Work work);
    // Waits until nothing is pending or a write has failed since the call; true when all is on
    // disk.
    bool Wait();
    // Writes what is still held (unless writing fails) and ends the thread.
    void Stop();

    // What happened since the last call: a failure to report, or a recovery.
    struct News {
        bool failed = false;
        bool recovered = false;
        std::string error;
    };
    News TakeNews();

    // Before the owner writes the file itself: whatever the writer holds is older, so it is
    // dropped, and a write under way is waited for (it must not rename an older text over the
    // new one).
    void DropPending();
    // Another file is opened: what the writer still holds for the last one has been tried and
    // reported by a Wait before, so the new file starts with no failure and no back-off.
    void Forget();
    // After the owner has written the file itself (and logged a failure already).
    void NoteDirectWrite(bool ok, const std::string& error);

private:
    using Clock = std::chrono::steady_clock;
    void Loop();
    // One write of the newest text; the lock is held on entry and on return.
    void WriteOnce(std::unique_lock<std::mutex>& lock);
    // Where there are no worker threads: the write the thread would make now, if one is due.
    void WriteIfDue(bool evenWhileBackingOff);

    static constexpr std::chrono::milliseconds kFirstBackoff{250};
    static constexpr std::chrono::milliseconds kLastBackoff{30000};

    std::mutex m_;
    std::condition_variable wake_, done_;
    std::thread thread_;
    bool pending_ = false, busy_ = false, stop_ = false;
    bool failing_ = false, reportedFailure_ = false;
    unsigned attempts_ = 0;
    std::string path_, text_, error_;
    Work work_;
    Clock::time_point retryAt_ = Clock::now();
    std::chrono::milliseconds backoff_ = kFirstBackoff;
};

}  // namespace bs
