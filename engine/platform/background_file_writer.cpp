/*
 * Keeps one slot with the newest text or work for a path and writes it on a thread, or in the
 * caller where there are none. Hand and HandWork fill the slot and wake Loop, which calls
 * WriteOnce when retryAt_ has come; Wait and Stop hurry or end that cycle. All state is shared
 * under m_, which WriteOnce releases for the write itself, with busy_ telling the others that one
 * is under way.
 */
#include "engine/platform/background_file_writer.h"

#include <algorithm>

#include "engine/core/workers.h"
#include "engine/platform/atomic_file.h"

namespace bs {

void BackgroundFileWriter::Hand(const std::string& path, std::string text) {
    {
        std::lock_guard lock(m_);
        pending_ = true;
        path_ = path;
        text_ = std::move(text);
        // WriteOnce prefers work_ to text_, so a work left from an earlier HandWork would be run
        // in place of this text.
        work_ = nullptr;
        // A new change is written at once, unless writing fails: then it waits for the next
        // try, so that a child tapping away does not hammer a full disk.
        if (!failing_) retryAt_ = Clock::now();
        // The thread starts with the first hand-over; its Loop blocks on m_ until this scope ends.
        if (kWorkerThreads && !thread_.joinable()) thread_ = std::thread([this] { Loop(); });
    }
    wake_.notify_all();
    // Without worker threads the caller writes: at once, or when its back-off is over.
    if constexpr (!kWorkerThreads) WriteIfDue(false);
}

void BackgroundFileWriter::WriteIfDue(bool evenWhileBackingOff) {
    std::unique_lock lock(m_);
    if (pending_ && (evenWhileBackingOff || Clock::now() >= retryAt_)) WriteOnce(lock);
}

void BackgroundFileWriter::HandWork(const std::string& path, Work work) {
    {
        std::lock_guard lock(m_);
        pending_ = true;
        path_ = path;
        text_.clear();
        work_ = std::move(work);
        if (!failing_) retryAt_ = Clock::now();
        if (kWorkerThreads && !thread_.joinable()) thread_ = std::thread([this] { Loop(); });
    }
    wake_.notify_all();
    if constexpr (!kWorkerThreads) WriteIfDue(false);
}

bool BackgroundFileWriter::Wait() {
    if constexpr (!kWorkerThreads) {
        WriteIfDue(true);
        std::lock_guard lock(m_);
        return !pending_ && !failing_;
    }
    std::unique_lock lock(m_);
    if (!pending_ && !busy_) return !failing_;
    const unsigned attemptsBefore = attempts_;
    // Cuts a running back-off short, so the caller waits for a try and not for the pause.
    retryAt_ = Clock::now();
    wake_.notify_all();
    // The attempt count tells a failure since the call from an older one that failing_ still
    // shows.
    done_.wait(lock, [&] { return (!pending_ && !busy_) || (attempts_ != attemptsBefore && !busy_ && failing_); });
    return !pending_ && !failing_;
}

void BackgroundFileWriter::Stop() {
    {
        std::lock_guard lock(m_);
        stop_ = true;
    }
    wake_.notify_all();
    if constexpr (!kWorkerThreads) {
        std::unique_lock lock(m_);
        if (pending_ && !failing_) WriteOnce(lock);
    }
    if (thread_.joinable()) thread_.join();
}

BackgroundFileWriter::News BackgroundFileWriter::TakeNews() {
    if constexpr (!kWorkerThreads) WriteIfDue(false);  // a failed write's next try
    std::lock_guard lock(m_);
    News n;
    // A series of failed tries is reported once, and a recovery only when its failure was
    // reported.
    if (failing_ && !reportedFailure_) {
        n.failed = true;
        n.error = error_;
        reportedFailure_ = true;
    } else if (!failing_ && reportedFailure_) {
        n.recovered = true;
        reportedFailure_ = false;
    }
    return n;
}

void BackgroundFileWriter::DropPending() {
    std::unique_lock lock(m_);
    pending_ = false;
    done_.wait(lock, [&] { return !busy_; });
}

void BackgroundFileWriter::Forget() {
    std::unique_lock lock(m_);
    // Waits before clearing, because a write that fails puts its text back as pending and sets
    // failing_ again.
    done_.wait(lock, [&] { return !busy_; });
    pending_ = false;
    failing_ = reportedFailure_ = false;
    backoff_ = kFirstBackoff;
}

void BackgroundFileWriter::NoteDirectWrite(bool ok, const std::string& error) {
    std::lock_guard lock(m_);
    failing_ = !ok;
    if (!ok) error_ = error;
    reportedFailure_ = !ok;  // the direct writer logged it already
}

void BackgroundFileWriter::Loop() {
    std::unique_lock lock(m_);
    for (;;) {
        wake_.wait_until(lock, pending_ ? retryAt_ : Clock::now() + std::chrono::hours(1),
                         [&] { return stop_ || (pending_ && Clock::now() >= retryAt_); });
        // On stop, held text gets a last try only while writing works; if that try fails, the next
        // round ends here.
        if (!pending_ || (stop_ && failing_)) {
            if (stop_) return;
            continue;
        }
        WriteOnce(lock);
        if (stop_ && !pending_) return;
    }
}

void BackgroundFileWriter::WriteOnce(std::unique_lock<std::mutex>& lock) {
    // Copies, since a hand-over may replace the members while the lock is released, and a failed
    // write needs its text again.
    const std::string path = path_, text = text_;
    const Work work = work_;
    // Cleared before unlocking, so that finding it set afterwards means something newer was handed
    // over.
    pending_ = false;
    busy_ = true;
    lock.unlock();
    std::string error;
    const bool ok = work ? work(path, error) : WriteFileAtomically(path, text, error);
    lock.lock();
    busy_ = false;
    ++attempts_;
    if (ok) {
        failing_ = false;
        backoff_ = kFirstBackoff;
    } else {
        failing_ = true;
        error_ = error;
        if (!pending_) {  // nothing newer came meanwhile: this text is still the one to keep
            pending_ = true;
            path_ = path;
            text_ = text;
            work_ = work;
        }
        retryAt_ = Clock::now() + backoff_;
        // The pauses run 250, 500, 1000 ms and so on to 16000, then stay at 30000; a success
        // returns to 250.
        backoff_ = std::min(backoff_ * 2, kLastBackoff);
    }
    done_.notify_all();
}

}  // namespace bs
