#include "engine/platform/preferences.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <thread>
#include <variant>

#include <nlohmann/json.hpp>

#include "engine/core/json_text.h"
#include "engine/core/log.h"
#include "engine/platform/atomic_file.h"

namespace bs::Prefs {

namespace {

using Clock = std::chrono::steady_clock;

// The writer thread: takes the newest text handed over and writes it; on failure keeps it and
// tries again after a pause that doubles up to a limit. It never logs (log sinks belong to the
// main thread); it leaves the outcome for SaveIfDirty to report.
class Writer {
public:
    ~Writer() { Stop(); }

    void Hand(const std::string& path, std::string text) {
        {
            std::lock_guard lock(m_);
            pending_ = true;
            path_ = path;
            text_ = std::move(text);
            // A new change is written at once, unless writing fails: then it waits for the next
            // try, so that a child tapping away does not hammer a full disk.
            if (!failing_) retryAt_ = Clock::now();
            if (!thread_.joinable()) thread_ = std::thread([this] { Loop(); });
        }
        wake_.notify_all();
    }

    // Waits until nothing is pending or a write has failed since the call; true when all is on
    // disk.
    bool Wait() {
        std::unique_lock lock(m_);
        if (!pending_ && !busy_) return !failing_;
        const unsigned attemptsBefore = attempts_;
        retryAt_ = Clock::now();
        wake_.notify_all();
        done_.wait(lock, [&] { return (!pending_ && !busy_) || (attempts_ != attemptsBefore && !busy_ && failing_); });
        return !pending_ && !failing_;
    }

    void Stop() {
        {
            std::lock_guard lock(m_);
            stop_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable()) thread_.join();
    }

    // What happened since the last call: a failure to report, or a recovery.
    struct News {
        bool failed = false;
        bool recovered = false;
        std::string error;
    };
    News TakeNews() {
        std::lock_guard lock(m_);
        News n;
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

    // Before the main thread writes itself: whatever the writer holds is older, so it is
    // dropped, and a write under way is waited for (it must not rename an older text over the
    // new one).
    void DropPending() {
        std::unique_lock lock(m_);
        pending_ = false;
        done_.wait(lock, [&] { return !busy_; });
    }

    // Another file is opened: what the writer still holds for the last one has been tried and
    // reported by the Flush before, so the new file starts with no failure and no back-off.
    void Forget() {
        std::unique_lock lock(m_);
        done_.wait(lock, [&] { return !busy_; });
        pending_ = false;
        failing_ = reportedFailure_ = false;
        backoff_ = kFirstBackoff;
    }

    // After the main thread has written itself.
    void NoteDirectWrite(bool ok, const std::string& error) {
        std::lock_guard lock(m_);
        failing_ = !ok;
        if (!ok) error_ = error;
        reportedFailure_ = !ok;  // the direct writer logged it already
    }

private:
    void Loop() {
        std::unique_lock lock(m_);
        for (;;) {
            wake_.wait_until(lock, pending_ ? retryAt_ : Clock::now() + std::chrono::hours(1),
                             [&] { return stop_ || (pending_ && Clock::now() >= retryAt_); });
            if (!pending_ || (stop_ && failing_)) {
                if (stop_) return;
                continue;
            }
            const std::string path = path_, text = text_;
            pending_ = false;
            busy_ = true;
            lock.unlock();
            std::string error;
            const bool ok = WriteFileAtomically(path, text, error);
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
                }
                retryAt_ = Clock::now() + backoff_;
                backoff_ = std::min(backoff_ * 2, kLastBackoff);
            }
            done_.notify_all();
            if (stop_ && !pending_) return;
        }
    }

    static constexpr std::chrono::milliseconds kFirstBackoff{250};
    static constexpr std::chrono::milliseconds kLastBackoff{30000};

    std::mutex m_;
    std::condition_variable wake_, done_;
    std::thread thread_;
    bool pending_ = false, busy_ = false, stop_ = false;
    bool failing_ = false, reportedFailure_ = false;
    unsigned attempts_ = 0;
    std::string path_, text_, error_;
    Clock::time_point retryAt_ = Clock::now();
    std::chrono::milliseconds backoff_ = kFirstBackoff;
};

using Value = std::variant<int, std::string>;
struct Store {
    std::string path;
    std::map<std::string, Value> values;
    bool dirty = false;
    Writer writer;  // last member: stopped (and its last text written) before the rest goes
};
Store& S() {
    static Store s;
    return s;
}

std::string Serialise() {
    nlohmann::json j = nlohmann::json::object();
    for (const auto& [k, v] : S().values) {
        if (auto* i = std::get_if<int>(&v)) j[k] = *i;
        else j[k] = std::get<std::string>(v);
    }
    return j.dump(2) + "\n";
}

void Load() {
    Store& s = S();
    s.values.clear();
    s.dirty = false;
    std::error_code ec;
    if (s.path.empty()) return;
    RemoveStaleTempFiles(std::filesystem::path(s.path).parent_path().string());
    if (!std::filesystem::exists(s.path, ec)) return;
    std::string text;
    if (!ReadWholeFile(s.path, text)) {
        Log::Error("Preferences file " + s.path + " can't be read; defaults are used");
        return;
    }
    nlohmann::json j;
    std::string problem = ParseJsonText(text, j);
    if (problem.empty() && !j.is_object()) problem = "it does not hold a JSON object";
    if (!problem.empty()) {
        const std::string aside = MoveAside(s.path);
        Log::Error("Preferences file " + s.path + " is damaged (" + problem + "); it was kept as " +
                   (aside.empty() ? std::string("(could not be moved)") : aside) + " and defaults are used");
        return;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        const auto& v = it.value();
        if (v.is_number_integer() && !v.is_number_unsigned() && v.get<long long>() >= INT_MIN && v.get<long long>() <= INT_MAX)
            s.values[it.key()] = v.get<int>();
        else if (v.is_number_unsigned() && v.get<unsigned long long>() <= INT_MAX)
            s.values[it.key()] = v.get<int>();
        else if (v.is_string())
            s.values[it.key()] = v.get<std::string>();
        else
            Log::Warning("Preferences file " + s.path + ": key '" + it.key() + "' holds neither a whole number nor a text; ignored");
    }
}

}  // namespace

void Open(const std::string& path) {
    Flush();
    S().writer.Forget();
    S().path = path;
    Load();
}

const std::string& Path() { return S().path; }

int GetInt(const std::string& key, int defaultValue) {
    auto it = S().values.find(key);
    if (it == S().values.end()) return defaultValue;
    if (auto* v = std::get_if<int>(&it->second)) return *v;
    return defaultValue;
}

void SetInt(const std::string& key, int value) {
    // Looked up, not indexed: indexing would put a 0 in first, and then setting 0 on a new key
    // would look like no change and never be written.
    auto it = S().values.find(key);
    if (it != S().values.end())
        if (auto* old = std::get_if<int>(&it->second); old && *old == value) return;
    S().values[key] = value;
    S().dirty = true;
}

std::string GetString(const std::string& key, const std::string& defaultValue) {
    auto it = S().values.find(key);
    if (it == S().values.end()) return defaultValue;
    if (auto* v = std::get_if<std::string>(&it->second)) return *v;
    return defaultValue;
}

void SetString(const std::string& key, const std::string& value) {
    auto it = S().values.find(key);
    if (it != S().values.end())
        if (auto* old = std::get_if<std::string>(&it->second); old && *old == value) return;
    S().values[key] = value;
    S().dirty = true;
}

bool HasKey(const std::string& key) { return S().values.count(key) != 0; }

void DeleteKey(const std::string& key) {
    if (S().values.erase(key)) S().dirty = true;
}

void DeleteAll() {
    if (!S().values.empty()) S().dirty = true;
    S().values.clear();
}

bool Save() {
    Store& s = S();
    if (s.path.empty()) {
        s.dirty = false;
        return true;
    }
    s.writer.DropPending();
    std::string error;
    const bool ok = WriteFileAtomically(s.path, Serialise(), error);
    s.writer.NoteDirectWrite(ok, error);
    if (!ok) {
        Log::Error("Preferences can't be saved: " + error);
        return false;
    }
    s.dirty = false;
    return true;
}

void SaveIfDirty() {
    Store& s = S();
    if (s.dirty) {
        if (s.path.empty()) s.dirty = false;
        else {
            s.writer.Hand(s.path, Serialise());
            s.dirty = false;
        }
    }
    const Writer::News news = s.writer.TakeNews();
    if (news.failed)
        Log::Error("Preferences can't be saved: " + news.error + "; the game keeps them and tries again now and then");
    else if (news.recovered)
        Log::Info("Preferences are saved again");
}

bool Flush() {
    Store& s = S();
    if (s.dirty && !s.path.empty()) {
        s.writer.Hand(s.path, Serialise());
        s.dirty = false;
    }
    const bool ok = s.writer.Wait();
    SaveIfDirty();  // reports a failure that has not been reported yet
    return ok;
}

}  // namespace bs::Prefs
