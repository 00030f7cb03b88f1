#include "framework/screen_time.h"

#include <filesystem>
#include <limits>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/core/bounded_file.h"
#include "engine/core/log.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/background_file_writer.h"
#include "engine/platform/folder_lock.h"
#include "framework/game_slots.h"
#include "framework/profiles.h"
#include "framework/progress_store.h"
#include "framework/screen_time_table.h"

namespace ScreenTime {

namespace {

struct Store {
    bool open = false;
    std::string path;
    // What this game shows: the file as last read or written, with this game's changes since.
    Table table;
    // The child whose seconds are being counted: the one playing, as of the last frame.
    int currentChild = Profiles::FIRST_ID;
    double lastTick = -1;      // engine time of the last frame that counted; < 0: it didn't
    double unsavedSeconds = 0;  // counted and not yet handed to the writer
    int unsavedDay = 0;         // the day they were counted on
    bool roundInPlay = false;
    bool saveFailing = false;
};
// Between the main thread and the writer's thread, under the mutex.
struct Shared {
    std::mutex m;
    Change pending;   // this game's changes that no write has taken yet
    Change inFlight;  // taken by the write under way
    bool written = false;
    Table merged;     // the file after the last write, when `written`
    std::vector<std::string> errors;
};

// All the store keeps, for the run. The writer's thread reaches the shared part through the
// pointer its work holds, never through the run's context. The writer is declared last so that
// it goes first: destroying it writes what it still holds, with the rest alive.
struct Kept {
    Store store;
    Shared shared;
    bs::BackgroundFileWriter writer;
};
Kept& K() { return GameLocal<Kept>(GameSlot::ScreenTimeStore); }
Store& S() { return K().store; }
Shared& Sh() { return K().shared; }
bs::BackgroundFileWriter& Writer() { return K().writer; }

void ForgetShared() {
    std::lock_guard lock(Sh().m);
    Sh().pending = Sh().inFlight = Change{};
    Sh().written = false;
    Sh().errors.clear();
}

int Today() { return Progress::DayNumber(Progress::Now()); }

Child Of(int child) {
    const auto it = S().table.find(child);
    return it == S().table.end() ? Child{0, Today()} : AsOf(it->second, Today());
}

// The file as a table, or why it is none ("" when it is missing: an empty one).
std::string ReadTable(const std::string& path, Table& table, std::vector<std::string>& warnings) {
    table.clear();
    std::string text;
    const bs::FileRead read = bs::ReadBoundedFile(path, bs::FileCap::kProgress, text, bs::Links::Refuse);
    if (read.Missing()) return "";
    if (!read) return read.problem;
    return ParseTable(text, table, warnings);
}

std::string KeptAside(const std::string& path, const std::string& problem) {
    const std::string aside = bs::MoveAside(path);
    return "Play time file " + path + " is damaged (" + problem + "); it was kept as " +
           (aside.empty() ? std::string("(could not be moved)") : aside);
}

// One write, on whichever thread: under the folder's lock, the file as it is now, this game's
// changes applied, written back. Failing, the changes wait for the next write. Never logs.
bool WriteMerged(Shared& sh, Progress::ClockFunction clock, const std::string& path, std::string& error) {
    bs::FolderLock folderLock(std::filesystem::path(path).parent_path().string());
    Change change;
    {
        std::lock_guard lock(sh.m);
        change = std::exchange(sh.pending, Change{});
        sh.inFlight = change;
    }
    Table onDisk;
    std::vector<std::string> warnings;
    std::string damage;
    if (const std::string problem = ReadTable(path, onDisk, warnings); !problem.empty()) damage = KeptAside(path, problem);
    const Table merged = Apply(onDisk, change, Progress::DayNumber(Progress::NowBy(clock)));
    const bool ok = bs::WriteFileAtomically(path, SerialiseTable(merged), error);
    std::lock_guard lock(sh.m);
    if (ok) {
        sh.merged = merged;
        sh.written = true;
    } else {
        Combine(change, sh.pending);
        sh.pending = std::move(change);
    }
    sh.inFlight = Change{};
    if (!damage.empty()) sh.errors.push_back(damage + "; it was written anew");
    return ok;
}

// After a write: what the file holds now (another game's minutes too), with this game's
// changes since.
void TakeWrittenTable() {
    Shared& sh = Sh();
    std::lock_guard lock(sh.m);
    for (const std::string& e : sh.errors) bs::Log::Error(e);
    sh.errors.clear();
    if (!sh.written) return;
    sh.written = false;
    Change since = sh.inFlight;
    Combine(since, sh.pending);
    S().table = Apply(sh.merged, since, Today());
}

void ReportWriterNews() {
    Store& s = S();
    TakeWrittenTable();
    const bs::BackgroundFileWriter::News news = Writer().TakeNews();
    if (news.failed && !s.saveFailing) {
        bs::Log::Error("Play time can't be saved: " + news.error + "; it is kept until it can be");
        s.saveFailing = true;
    } else if (news.recovered && s.saveFailing) {
        bs::Log::Info("Play time saved to " + s.path + " again");
        s.saveFailing = false;
    }
}

// A change of this game: shown at once, and written by the writer thread.
void Record(int child, const ChildChange& change) {
    Store& s = S();
    Change one{{child, change}};
    s.table = Apply(s.table, one, Today());
    if (!s.open || s.path.empty()) return;
    {
        std::lock_guard lock(Sh().m);
        Combine(Sh().pending, one);
    }
    Shared* sh = &Sh();
    const Progress::ClockFunction clock = Progress::Clock();
    Writer().HandWork(s.path, [sh, clock](const std::string& path, std::string& error) {
        return WriteMerged(*sh, clock, path, error);
    });
    ReportWriterNews();
}

void Load() {
    Store& s = S();
    s.table.clear();
    if (s.path.empty()) return;
    std::vector<std::string> warnings;
    Table table;
    if (const std::string problem = ReadTable(s.path, table, warnings); !problem.empty()) {
        bs::Log::Error(KeptAside(s.path, problem) + " and every child plays with no limit");
        return;
    }
    for (const std::string& w : warnings) bs::Log::Warning("Play time file " + s.path + ": " + w);
    s.table = table;
}

void SaveCounted() {
    Store& s = S();
    if (s.unsavedSeconds <= 0) return;
    ChildChange c;
    c.day = s.unsavedDay;
    c.addSeconds = std::exchange(s.unsavedSeconds, 0.0);
    Record(s.currentChild, c);
}

}  // namespace

void Open(const std::string& path) {
    Flush();
    Writer().Forget();
    ForgetShared();
    Store& s = S();
    s.open = true;
    s.saveFailing = false;
    s.path = path;
    s.lastTick = -1;
    s.unsavedSeconds = 0;
    Load();
}

void Close() {
    Flush();
    Writer().Forget();
    ForgetShared();
    S() = Store{};
}

bool Flush() {
    SaveCounted();
    const bool ok = Writer().Wait();
    ReportWriterNews();
    return ok;
}

namespace {

// Another child picked their picture: what the last one played is theirs.
void FollowTheChildPlaying() {
    Store& s = S();
    const int id = Profiles::CurrentId();
    if (id == s.currentChild) return;
    SaveCounted();
    s.currentChild = id;
    s.lastTick = -1;
    s.roundInPlay = false;
}

}  // namespace

int CurrentChild() {
    FollowTheChildPlaying();
    return S().currentChild;
}

int LimitMinutes(int child) { return Of(child).limitMinutes; }

void SetLimitMinutes(int child, int minutes) {
    if (!IsLimitChoice(minutes) || minutes == LimitMinutes(child)) return;
    ChildChange c;
    c.day = Today();
    c.setsLimit = true;
    c.limitMinutes = minutes;
    Record(child, c);
}

double UsedSecondsToday(int child) {
    const double unsaved = child == S().currentChild && S().unsavedDay == Today() ? S().unsavedSeconds : 0;
    return Of(child).usedSeconds + unsaved;
}

int ExtraMinutesToday(int child) { return Of(child).extraMinutes; }

bool IsLimitedToday(int child) {
    const Child c = Of(child);
    return c.limitMinutes > 0 && !c.liftedToday;
}

double SecondsLeft(int child) {
    if (!IsLimitedToday(child)) return std::numeric_limits<double>::max();
    const Child c = Of(child);
    return (c.limitMinutes + c.extraMinutes) * 60.0 - UsedSecondsToday(child);
}

bool IsTimeUp(int child) { return SecondsLeft(child) <= 0; }

bool IsNearTheEnd(int child) {
    const double left = SecondsLeft(child);
    return left > 0 && left <= WARNING_SECONDS;
}

bool AnotherChildMayPlay() {
    const int current = CurrentChild();
    for (const Profiles::Profile& p : Profiles::All())
        if (p.id != current && !IsTimeUp(p.id)) return true;
    return false;
}

void Grant(int child, int minutes) {
    if (minutes <= 0) return;
    if (child == S().currentChild) SaveCounted();
    ChildChange c;
    c.day = Today();
    c.addExtraMinutes = minutes;
    // More time counts from now: what was played past the end while a round finished is not
    // taken from it.
    const Child now = Of(child);
    const double over = now.usedSeconds - (now.limitMinutes + now.extraMinutes) * 60.0;
    if (now.limitMinutes > 0 && over > 0) c.addExtraMinutes += static_cast<int>(over / 60.0 + 0.999);
    Record(child, c);
}

void LiftForToday(int child) {
    if (child == S().currentChild) SaveCounted();
    ChildChange c;
    c.day = Today();
    c.lift = true;
    Record(child, c);
}

bool Counts(Showing showing, bool windowVisible, bool grownUpDialog) {
    return showing != Showing::Other && windowVisible && !grownUpDialog;
}

void Tick(double now, bool counting) {
    FollowTheChildPlaying();
    Store& s = S();
    if (!counting) {
        s.lastTick = -1;
        return;
    }
    if (s.lastTick >= 0 && now > s.lastTick) {
        // Seconds played before midnight are yesterday's: they go before today's begin.
        const int today = Today();
        if (s.unsavedDay != today) {
            SaveCounted();
            s.unsavedDay = today;
        }
        const bool wasUp = IsTimeUp(s.currentChild);
        s.unsavedSeconds += std::min(now - s.lastTick, MAX_COUNTED_GAP);
        // The end of the day is written at once: another game on the folder sees it too.
        if (s.unsavedSeconds >= WRITE_EVERY_SECONDS || (!wasUp && IsTimeUp(s.currentChild))) SaveCounted();
    }
    s.lastTick = now;
}

void SetRoundInPlay(bool inPlay) { S().roundInPlay = inPlay; }
bool IsRoundInPlay() { return S().roundInPlay; }

}  // namespace ScreenTime
