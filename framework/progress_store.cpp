#include "framework/progress_store.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cmath>
#include <filesystem>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/core/bounded_file.h"
#include "engine/core/log.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/background_file_writer.h"
#include "engine/platform/folder_lock.h"
#include "framework/game_slots.h"
#include "framework/progress_table.h"

#ifdef __EMSCRIPTEN__
// The environment is copied into the program once, at its start; the page's storage may be
// refused later (a write over the quota), so its own flag is read each time.
EM_JS(int, PageRefusesStorageFlag, (), { return Module.storageRefused ? 1 : 0; });
static bool PageRefusesStorage() { return PageRefusesStorageFlag() != 0; }
#else
static bool PageRefusesStorage() { return false; }
#endif

namespace Progress {

namespace {

struct Store {
    bool open = false;
    std::string path;
    // What this game shows: the file's table as last read or written, with this game's changes
    // since.
    Table entries = EmptyTable(0);
    bool saveFailing = false;  // a failure has been logged and no write has worked since
    bool keptAcrossRuns = true;
};

// Between the main thread and the writer's thread, under the mutex.
struct Shared {
    std::mutex m;
    Change pending;   // this game's changes that no write has taken yet
    Change inFlight;  // taken by the write under way
    bool written = false;
    Table merged = EmptyTable(0);     // the file's table after the last write, when `written`
    std::vector<std::string> errors;  // found by the writer, for the main thread to log
};

// All the store keeps, for the run. The writer's thread reaches the shared part and the clock
// through the pointer its work holds, never through the run's context. The writer is declared
// last so that it goes first: destroying it writes what it still holds, with the rest alive.
struct Kept {
    Store store;
    Shared shared;
    std::atomic<ClockFunction> clock{nullptr};
    bs::BackgroundFileWriter writer;

    std::time_t Now() const { return NowBy(clock.load()); }
};
Kept& K() { return GameLocal<Kept>(GameSlot::Progress); }
Store& S() { return K().store; }
Shared& Sh() { return K().shared; }
bs::BackgroundFileWriter& Writer() { return K().writer; }

void ForgetShared() {
    std::lock_guard lock(Sh().m);
    Sh().pending = Sh().inFlight = Change{};
    Sh().written = false;
    Sh().errors.clear();
}

bool Valid(int minigame, int difficulty) {
    return minigame >= 0 && minigame < NUM_MINIGAMES && difficulty >= 0 && difficulty < NUM_DIFFICULTIES;
}

// No range check here: an index from a caller must have passed Valid() first.
Entry& At(int minigame, int difficulty) {
    return S().entries[static_cast<size_t>(minigame)][static_cast<size_t>(difficulty)];
}

int Today() { return DayNumber(Now()); }

// Records a change of this game for the next write (a store kept in memory only has none).
template <class F>
void Note(int minigame, int difficulty, F change) {
    if (S().path.empty()) return;
    std::lock_guard lock(Sh().m);
    change(Sh().pending.entries[static_cast<size_t>(minigame)][static_cast<size_t>(difficulty)]);
}

// The file at `path` as a table, or why it is no table ("" when it is missing: an empty one).
std::string ReadTable(const std::string& path, std::time_t now, Table& table, std::vector<std::string>& warnings) {
    table = EmptyTable(DayNumber(now));
    std::string text;
    // The file is the store's own: a link in its place is not followed. Years of play fill a
    // few kilobytes, so anything far bigger is no progress file.
    const bs::FileRead read = bs::ReadBoundedFile(path, bs::FileCap::kProgress, text, bs::Links::Refuse);
    if (read.Missing()) return "";
    if (!read) return read.problem;
    return ParseTable(text, DayNumber(now), now, table, warnings);
}

std::string KeptAside(const std::string& path, const std::string& problem) {
    const std::string aside = bs::MoveAside(path);
    return "Progress file " + path + " is damaged (" + problem + "); it was kept as " +
           (aside.empty() ? std::string("(could not be moved)") : aside);
}

void Load() {
    Store& s = S();
    s.entries = EmptyTable(Today());
    if (s.path.empty()) return;
    std::vector<std::string> warnings;
    Table table;
    if (const std::string problem = ReadTable(s.path, Now(), table, warnings); !problem.empty()) {
        bs::Log::Error(KeptAside(s.path, problem) + " and play goes on with no progress");
        return;
    }
    for (const std::string& w : warnings) bs::Log::Warning("Progress file " + s.path + ": " + w);
    s.entries = table;
}

// One write, on whichever thread: under the folder's lock, the file as it is now (another game
// may have written it since), this game's changes applied, written back. Failing, the changes
// wait for the next write. Never logs.
bool WriteMerged(Kept& k, const std::string& path, std::string& error) {
    bs::FolderLock folderLock(std::filesystem::path(path).parent_path().string());
    Shared& sh = k.shared;
    Change change;
    {
        std::lock_guard lock(sh.m);
        change = std::exchange(sh.pending, Change{});
        sh.inFlight = change;
    }
    Table onDisk;
    std::vector<std::string> warnings;  // said when the file was read at the start
    std::string damage;
    const std::time_t now = k.Now();
    if (const std::string problem = ReadTable(path, now, onDisk, warnings); !problem.empty()) damage = KeptAside(path, problem);
    const int today = DayNumber(now);
    const Table merged = Apply(onDisk, change, today);
    const bool ok = bs::WriteFileAtomically(path, SerialiseTable(merged, today), error);
    std::lock_guard lock(sh.m);
    if (ok) {
        sh.merged = merged;
        sh.written = true;
    } else {
        Combine(change, sh.pending);
        sh.pending = std::move(change);
    }
    sh.inFlight = Change{};
    if (!damage.empty()) sh.errors.push_back(damage + "; the rounds of this game were written anew");
    return ok;
}

// After a write: what the file holds now (other games' rounds too), with what this game
// changed since.
void TakeWrittenTable() {
    Shared& sh = Sh();
    std::lock_guard lock(sh.m);
    for (const std::string& e : sh.errors) bs::Log::Error(e);
    sh.errors.clear();
    if (!sh.written) return;
    sh.written = false;
    Change since = sh.inFlight;
    Combine(since, sh.pending);
    S().entries = Apply(sh.merged, since, Today());
}

// Logs what the writer thread found since the last call: the first failure once, not at every
// won round (the rounds are still counted in memory, and the next write that works writes them
// all), and the recovery.
void ReportWriterNews() {
    Store& s = S();
    TakeWrittenTable();
    const bs::BackgroundFileWriter::News news = Writer().TakeNews();
    if (news.failed && !s.saveFailing) {
        bs::Log::Error("Progress can't be saved: " + news.error + "; it is kept until it can be");
        s.saveFailing = true;
    } else if (news.recovered && s.saveFailing) {
        bs::Log::Info("Progress saved to " + s.path + " again");
        s.saveFailing = false;
    }
}

// After a change: the main thread only tells the writer thread there is one.
void Queue() {
    Store& s = S();
    if (!s.open || s.path.empty()) return;
    Kept* k = &K();
    Writer().HandWork(s.path, [k](const std::string& path, std::string& error) { return WriteMerged(*k, path, error); });
    ReportWriterNews();
}

}  // namespace

void Open(const std::string& path) {
    Flush();
    Writer().Forget();
    ForgetShared();
    S().open = true;
    S().saveFailing = false;
    S().path = path;
    Load();
}

void Close() {
    Flush();
    Writer().Forget();
    ForgetShared();
    Store& s = S();
    s.open = false;
    s.path.clear();
    s.entries = EmptyTable(Today());
}

bool IsOpen() { return S().open; }
const std::string& Path() { return S().path; }

bool Save() {
    Store& s = S();
    if (!s.open || s.path.empty()) return true;
    Writer().DropPending();
    std::string error;
    const bool ok = WriteMerged(K(), s.path, error);
    Writer().NoteDirectWrite(ok, error);
    TakeWrittenTable();
    if (!ok) {
        if (!s.saveFailing) bs::Log::Error("Progress can't be saved: " + error + "; it is kept until it can be");
        s.saveFailing = true;
        return false;
    }
    if (s.saveFailing) bs::Log::Info("Progress saved to " + s.path + " again");
    s.saveFailing = false;
    return true;
}

bool Flush() {
    const bool ok = Writer().Wait();
    // Asked for after the wait, so the outcome of the last write is included.
    ReportWriterNews();
    return ok;
}

WinResult RecordWin(int minigame, int difficulty, float seconds) {
    WinResult r;
    if (!S().open || !Valid(minigame, difficulty)) return r;
    Entry& e = At(minigame, difficulty);
    AlignTo(e, Today());
    r.recorded = true;
    r.starsBefore = StarsFor(e.roundsWon);
    e.roundsWon = std::min(e.roundsWon + 1, MAX_ROUNDS_WON);
    e.wonPerDay[0] = std::min(e.wonPerDay[0] + 1, MAX_ROUNDS_PER_DAY);
    e.lastPlayed = static_cast<std::int64_t>(Now());
    r.starsAfter = StarsFor(e.roundsWon);
    const bool timed = seconds > 0 && std::isfinite(seconds) && seconds <= MAX_BEST_SECONDS;
    if (timed) {
        // The first time only sets the mark; beating it is what the celebration is for.
        r.newBest = e.bestSeconds > 0 && seconds < e.bestSeconds;
        if (e.bestSeconds <= 0 || seconds < e.bestSeconds) e.bestSeconds = seconds;
    }
    Note(minigame, difficulty, [&](EntryChange& c) {
        c.wins = std::min(c.wins + 1, MAX_ROUNDS_WON);
        int& today = c.winsOnDay[e.day0];
        today = std::min(today + 1, MAX_ROUNDS_PER_DAY);
        if (timed && (c.bestSeconds <= 0 || seconds < c.bestSeconds)) c.bestSeconds = seconds;
        c.lastPlayed = std::max(c.lastPlayed, e.lastPlayed);
    });
    Queue();
    return r;
}

void NotePlayed(int minigame, int difficulty) {
    if (!S().open || !Valid(minigame, difficulty)) return;
    const std::int64_t now = static_cast<std::int64_t>(Now());
    At(minigame, difficulty).lastPlayed = now;
    Note(minigame, difficulty, [&](EntryChange& c) { c.lastPlayed = std::max(c.lastPlayed, now); });
    Queue();
}

int RoundsWon(int minigame, int difficulty) { return Valid(minigame, difficulty) ? At(minigame, difficulty).roundsWon : 0; }
float BestSeconds(int minigame, int difficulty) { return Valid(minigame, difficulty) ? At(minigame, difficulty).bestSeconds : 0; }
std::int64_t LastPlayed(int minigame, int difficulty) { return Valid(minigame, difficulty) ? At(minigame, difficulty).lastPlayed : 0; }

// Doesn't align the entry but corrects the index instead. With day0 = 100 and today = 102, daysAgo
// = 2 reads index 0, while daysAgo = 0 gives -2, which means no wins since then, so 0.
int WonOnDay(int minigame, int difficulty, int daysAgo) {
    if (!Valid(minigame, difficulty) || daysAgo < 0) return 0;
    const Entry& e = At(minigame, difficulty);
    const int k = e.day0 - Today() + daysAgo;
    return k >= 0 && k < DAYS_KEPT ? e.wonPerDay[static_cast<size_t>(k)] : 0;
}

int Stars(int minigame, int difficulty) { return StarsFor(RoundsWon(minigame, difficulty)); }
int StarsSeen(int minigame, int difficulty) { return Valid(minigame, difficulty) ? At(minigame, difficulty).starsSeen : 0; }

void MarkStarsSeen(int minigame, int difficulty) {
    if (!Valid(minigame, difficulty)) return;
    Entry& e = At(minigame, difficulty);
    const int stars = StarsFor(e.roundsWon);
    if (e.starsSeen == stars) return;
    e.starsSeen = stars;
    Note(minigame, difficulty, [&](EntryChange& c) { c.starsSeen = std::max(c.starsSeen, stars); });
    Queue();
}

void ResetAll() {
    S().entries = EmptyTable(Today());
    if (!S().path.empty()) {
        std::lock_guard lock(Sh().m);
        Sh().pending = Change{};
        Sh().pending.reset = true;
    }
    Queue();
}

void SetClock(ClockFunction now) { K().clock = now; }
std::time_t Now() { return K().Now(); }
ClockFunction Clock() { return K().clock.load(); }
std::time_t NowBy(ClockFunction clock) { return clock ? clock() : std::time(nullptr); }

void SetKeptAcrossRuns(bool kept) {
    S().keptAcrossRuns = kept;
}

bool KeptAcrossRuns() {
    const char* refused = std::getenv("BRAINSPROUTS_STORAGE_REFUSED");
    return S().keptAcrossRuns && !(refused && *refused) && !PageRefusesStorage();
}

}  // namespace Progress
