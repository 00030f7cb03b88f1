/*
 * Keeps a table of entries in memory, one per minigame and difficulty, and mirrors it to a JSON
 * file. Open fills the table through Load and LoadEntry. RecordWin, NotePlayed, MarkStarsSeen and
 * ResetAll change it and then call Queue, which turns the whole table into text with Serialise and
 * hands it to the background writer; the getters answer from memory. Table, path, clock and
 * failure flag share the one Store behind S(), which has no lock, so these calls belong on one
 * thread. Daily counts are stored relative to an entry's day0, so AlignTo must run before index 0
 * is used as today.
 */
#include "framework/progress_store.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/core/content_loader.h"
#include "engine/core/json_text.h"
#include "engine/core/log.h"
#include "engine/core/run_state.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/background_file_writer.h"

namespace Progress {

// The position is the minigame number callers pass, and the text is the key in the file. Renaming
// one makes Load skip the progress saved under the old name.
const std::array<const char*, NUM_MINIGAMES> MINIGAMES = {"SchulteTable", "Memory",          "Reaction",     "Correction",
                                                          "RecallSubset", "DragIntoBuckets", "RecallBuckets"};
// ParseSceneName has these positions written into it as numbers, so a change of order must be made
// there too.
const std::array<const char*, NUM_DIFFICULTIES> DIFFICULTIES = {"Easy", "Normal", "Hard", "VeryHard"};

namespace {

// 1,048,576 bytes. Load compares it with the file's size before it reads any of the content.
constexpr std::uintmax_t MAX_FILE_BYTES = 1 << 20;

// One minigame at one difficulty. All zero means never played, and Serialise leaves such an entry
// out of the file.
struct Entry {
    int roundsWon = 0;
    float bestSeconds = 0;  // 0: none yet
    int starsSeen = 0;
    std::int64_t lastPlayed = 0;
    // wonPerDay[k] holds the rounds won on day `day0 - k`.
    int day0 = 0;
    std::array<int, DAYS_KEPT> wonPerDay{};
};

// An open store with an empty path still counts wins, but Queue and Save write nothing for it.
struct Store {
    bool open = false;
    std::string path;
    std::array<std::array<Entry, NUM_DIFFICULTIES>, NUM_MINIGAMES> entries{};
    // Null means the real clock, see Now().
    std::time_t (*clock)() = nullptr;
    bool saveFailing = false;  // a failure has been logged and no write has worked since
};

Store& S() {
    static Store s;
    return s;
}
// Apart from the store, which is reset by assignment; it outlives every store it has written for.
bs::BackgroundFileWriter& Writer() {
    static bs::BackgroundFileWriter w;
    return w;
}
// Assigning a fresh Store also drops a clock set with SetClock, which Close() leaves in place.
[[maybe_unused]] const bool joinedRunState = bs::RunState::Join("ProgressStore", [] {
    Writer().Forget();
    S() = Store{};
});

bool Valid(int minigame, int difficulty) {
    return minigame >= 0 && minigame < NUM_MINIGAMES && difficulty >= 0 && difficulty < NUM_DIFFICULTIES;
}

// No range check here: an index from a caller must have passed Valid() first.
Entry& At(int minigame, int difficulty) {
    return S().entries[static_cast<size_t>(minigame)][static_cast<size_t>(difficulty)];
}

int Today() { return DayNumber(Now()); }

// Moves the day counts so that index 0 is `today`; days that fall out of the window are gone.
void AlignTo(Entry& e, int today) {
    if (today == e.day0) return;
    // Day `day0 - k` stands at `today - (day0 - k)` from now on. A clock set back moves the
    // counts the other way; what leaves the window either way is gone.
    const long long shift = static_cast<long long>(today) - e.day0;
    // A separate array, because moving in place would overwrite counts that have not been moved
    // yet.
    std::array<int, DAYS_KEPT> moved{};
    for (int k = 0; k < DAYS_KEPT; ++k) {
        const long long to = k + shift;
        if (to >= 0 && to < DAYS_KEPT) moved[static_cast<size_t>(to)] = e.wonPerDay[static_cast<size_t>(k)];
    }
    e.wonPerDay = moved;
    e.day0 = today;
}

// Days from 1970-01-01 of a proleptic Gregorian date (H. Hinnant's civil calendar algorithm).
int DaysFromCivil(int y, int m, int d) {
    // January and February count as the end of the year before, which puts the leap day last in
    // the shifted year.
    y -= m <= 2;
    // The 399 makes the division round down for negative years too, so yoe stays within 0 to 399.
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    // Months run from March = 0 here, and (153 * month + 2) / 5 is the number of days before that
    // month: 31 for April, 61 for May.
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 146097 days make up 400 years. For 1970-01-01, y is 1969, era 4, yoe 369, doy 306 and doe
    // 135080; 584388 + 135080 - 719468 gives day 0.
    return era * 146097 + doe - 719468;
}

// The inverse of DaysFromCivil. Day 0 becomes 719468, so era is 4, doe 135080, yoe 369 and doy
// 306; mp is then 10, which gives day 1, month 1 and, with the year moved on for January, 1970.
void CivilFromDays(int z, int& y, int& m, int& d) {
    z += 719468;
    const int era = (z >= 0 ? z : z - 146096) / 146097;
    const int doe = z - era * 146097;
    const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp + (mp < 10 ? 3 : -9);
    y = yoe + era * 400 + (m <= 2);
}

std::string DateText(int day) {
    int y, m, d;
    CivilFromDays(day, y, m, d);
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", y, m, d);
    return text;
}

// "YYYY-MM-DD" into a day number; false for anything else (including 2026-02-30).
bool ParseDate(const std::string& text, int& day) {
    int y, m, d;
    char tail;
    // The extra %c must find nothing. "2026-2-30x" is also ten characters long, but its x is read
    // as a fourth item and the text is refused.
    if (text.size() != 10 || std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &y, &m, &d, &tail) != 3) return false;
    if (y < 1970 || y > 9999 || m < 1 || m > 12 || d < 1 || d > 31) return false;
    // A day the month doesn't have runs on into the next month, so converting back exposes it:
    // 2026-02-30 comes back as 2026-03-02.
    day = DaysFromCivil(y, m, d);
    int y2, m2, d2;
    CivilFromDays(day, y2, m2, d2);
    return y2 == y && m2 == m && d2 == d;
}

// A whole number in [0, max]; otherwise a warning naming where it stood, and false.
bool ReadCount(const nlohmann::json& v, int max, const std::string& where, int& out) {
    // A number written with a fraction, such as 3.0, is not an integer to the JSON library and is
    // refused. On failure `out` keeps its value, so a bad count leaves the default in the entry.
    if (v.is_number_integer()) {
        const auto n = v.get<long long>();
        if (n >= 0 && n <= max) {
            out = static_cast<int>(n);
            return true;
        }
    }
    bs::Log::Warning("Progress file " + S().path + ": " + where + " is " + v.dump() +
                     ", not a count from 0 to " + std::to_string(max) + "; ignored");
    return false;
}

// Fills an entry Load has just cleared. Each bad value is skipped on its own, so the others in the
// same entry still count.
void LoadEntry(Entry& e, const nlohmann::json& j, const std::string& where, int today) {
    const std::string& path = S().path;
    if (!j.is_object()) {
        bs::Log::Warning("Progress file " + path + ": " + where + " is no object; ignored");
        return;
    }
    e.day0 = today;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        const nlohmann::json& v = it.value();
        if (key == "roundsWon") {
            ReadCount(v, MAX_ROUNDS_WON, where + ".roundsWon", e.roundsWon);
        } else if (key == "starsSeen") {
            ReadCount(v, MAX_STARS, where + ".starsSeen", e.starsSeen);
        } else if (key == "bestSeconds") {
            // A value that is no number becomes -1 and fails the range test below like any other
            // bad time.
            const double s = v.is_number() ? v.get<double>() : -1;
            if (std::isfinite(s) && s > 0 && s <= MAX_BEST_SECONDS) e.bestSeconds = static_cast<float>(s);
            else bs::Log::Warning("Progress file " + path + ": " + where + ".bestSeconds is " + v.dump() + ", not a round time; ignored");
        } else if (key == "lastPlayed") {
            // A day's grace for clocks a little apart; later than that is a time yet to come.
            const std::int64_t limit = static_cast<std::int64_t>(Now()) + 24 * 3600;
            if (v.is_number_integer() && v.get<long long>() >= 0 && v.get<long long>() <= limit) e.lastPlayed = v.get<long long>();
            else bs::Log::Warning("Progress file " + path + ": " + where + ".lastPlayed is " + v.dump() + ", not a past time; ignored");
        } else if (key == "wonPerDay") {
            if (!v.is_object()) {
                bs::Log::Warning("Progress file " + path + ": " + where + ".wonPerDay is no object; ignored");
                continue;
            }
            for (auto d = v.begin(); d != v.end(); ++d) {
                const std::string at = where + ".wonPerDay." + d.key();
                int day = 0;
                if (!ParseDate(d.key(), day)) {
                    bs::Log::Warning("Progress file " + path + ": " + at + " is no date (YYYY-MM-DD); ignored");
                    continue;
                }
                // Besides refusing the day, this keeps today - day from going negative, which the
                // index below relies on.
                if (day > today) {
                    bs::Log::Warning("Progress file " + path + ": " + at + " is a day in the future; ignored");
                    continue;
                }
                int count = 0;
                if (!ReadCount(d.value(), MAX_ROUNDS_PER_DAY, at, count)) continue;
                // Older days are simply past the window.
                if (today - day < DAYS_KEPT) e.wonPerDay[static_cast<size_t>(today - day)] = count;
            }
        } else {
            bs::Log::Warning("Progress file " + path + ": " + where + "." + key + " is not a known value; ignored");
        }
    }
    // Done after the loop because it needs both values. With 4 rounds won and 3 stars seen in the
    // file, starsSeen drops to 1; otherwise stars earned later would not show up as new.
    e.starsSeen = std::min(e.starsSeen, StarsFor(e.roundsWon));
}

// Every entry gets today's day0 before the first early return, so a missing or damaged file still
// leaves a usable empty table.
void Load() {
    Store& s = S();
    s.entries = {};
    const int today = Today();
    for (auto& game : s.entries)
        for (Entry& e : game) e.day0 = today;
    std::error_code ec;
    if (s.path.empty() || !std::filesystem::exists(s.path, ec)) return;
    std::string text;
    std::string problem;
    nlohmann::json j;
    const auto size = std::filesystem::file_size(s.path, ec);
    if (!ec && size > MAX_FILE_BYTES) {
        // Years of play fill a few kilobytes: anything this big is no progress file.
        problem = "it is " + std::to_string(size) + " bytes long";
    } else if (!bs::ReadWholeFile(s.path, text)) {
        problem = "it can't be read";
    } else {
        // A number beyond the double range throws out_of_range, not a parse error: the shared
        // reader catches every kind.
        problem = bs::ParseJsonText(text, j);
        if (problem.empty() && !j.is_object()) problem = "it does not hold a JSON object";
    }
    if (problem.empty() && j.contains("minigames") && !j["minigames"].is_object()) problem = "\"minigames\" is no object";
    if (!problem.empty()) {
        // The file is moved before anything new is written to the same path, so the next save does
        // not replace it.
        const std::string aside = bs::MoveAside(s.path);
        bs::Log::Error("Progress file " + s.path + " is damaged (" + problem + "); it was kept as " +
                       (aside.empty() ? std::string("(could not be moved)") : aside) + " and play goes on with no progress");
        return;
    }
    if (!j.contains("minigames")) return;
    const nlohmann::json& games = j["minigames"];
    // Names that are not in the tables are skipped, and since Serialise writes just the known
    // ones, the next write leaves them out of the file.
    for (auto g = games.begin(); g != games.end(); ++g) {
        const int minigame = MinigameIndex(g.key());
        if (minigame < 0) {
            bs::Log::Warning("Progress file " + s.path + ": unknown minigame \"" + g.key() + "\"; ignored");
            continue;
        }
        if (!g.value().is_object()) {
            bs::Log::Warning("Progress file " + s.path + ": " + g.key() + " is no object; ignored");
            continue;
        }
        for (auto d = g.value().begin(); d != g.value().end(); ++d) {
            const auto found = std::find(DIFFICULTIES.begin(), DIFFICULTIES.end(), d.key());
            if (found == DIFFICULTIES.end()) {
                bs::Log::Warning("Progress file " + s.path + ": unknown difficulty " + g.key() + "." + d.key() + "; ignored");
                continue;
            }
            LoadEntry(At(minigame, static_cast<int>(found - DIFFICULTIES.begin())), d.value(), g.key() + "." + d.key(), today);
        }
    }
}

// Not a pure read: it aligns each entry to today first, because the dates below are worked out as
// today - k.
std::string Serialise() {
    const int today = Today();
    nlohmann::json games = nlohmann::json::object();
    for (int m = 0; m < NUM_MINIGAMES; ++m) {
        nlohmann::json levels = nlohmann::json::object();
        for (int d = 0; d < NUM_DIFFICULTIES; ++d) {
            Entry& e = At(m, d);
            AlignTo(e, today);
            // starsSeen needs no test here, since it is 0 whenever no round has been won.
            if (e.roundsWon == 0 && e.lastPlayed == 0 && e.bestSeconds <= 0) continue;
            nlohmann::json o = {{"roundsWon", e.roundsWon}, {"starsSeen", e.starsSeen}, {"lastPlayed", e.lastPlayed}};
            // Hundredths are enough in the file, so 12.3456 is written as 12.35. The entry in
            // memory keeps its full value.
            if (e.bestSeconds > 0) o["bestSeconds"] = std::round(static_cast<double>(e.bestSeconds) * 100) / 100;
            nlohmann::json days = nlohmann::json::object();
            for (int k = 0; k < DAYS_KEPT; ++k)
                if (e.wonPerDay[static_cast<size_t>(k)] > 0) days[DateText(today - k)] = e.wonPerDay[static_cast<size_t>(k)];
            o["wonPerDay"] = std::move(days);
            levels[DIFFICULTIES[static_cast<size_t>(d)]] = std::move(o);
        }
        if (!levels.empty()) games[MINIGAMES[static_cast<size_t>(m)]] = std::move(levels);
    }
    const nlohmann::json j = {{"version", 1}, {"minigames", std::move(games)}};
    return j.dump(1) + "\n";
}

// Logs what the writer thread found since the last call: the first failure once, not at every
// won round (the rounds are still counted in memory, and the next write that works writes them
// all), and the recovery.
void ReportWriterNews() {
    Store& s = S();
    const bs::BackgroundFileWriter::News news = Writer().TakeNews();
    if (news.failed && !s.saveFailing) {
        bs::Log::Error("Progress can't be saved: " + news.error + "; it is kept until it can be");
        s.saveFailing = true;
    } else if (news.recovered && s.saveFailing) {
        bs::Log::Info("Progress saved to " + s.path + " again");
        s.saveFailing = false;
    }
}

// After a change: the main thread only hands the new text to the writer thread.
void Queue() {
    Store& s = S();
    if (!s.open || s.path.empty()) return;
    Writer().Hand(s.path, Serialise());
    ReportWriterNews();
}

}  // namespace

int MinigameIndex(std::string_view baseName) {
    for (int i = 0; i < NUM_MINIGAMES; ++i)
        if (baseName == MINIGAMES[static_cast<size_t>(i)]) return i;
    return -1;
}

// "MemoryVeryHard" gives minigame 1 and difficulty 3, plain "Memory" gives 1 and 1. "MemoryNormal"
// is refused, as Normal has no suffix. Both outputs stay untouched when the result is false.
bool ParseSceneName(std::string_view scene, int& minigame, int& difficulty) {
    // Longest suffix first: "VeryHard" also ends in "Hard".
    static constexpr std::array<std::pair<std::string_view, int>, 3> suffixes = {
        std::pair<std::string_view, int>{"VeryHard", 3}, {"Hard", 2}, {"Easy", 0}};
    for (const auto& [suffix, level] : suffixes) {
        if (scene.size() > suffix.size() && scene.substr(scene.size() - suffix.size()) == suffix) {
            const int m = MinigameIndex(scene.substr(0, scene.size() - suffix.size()));
            if (m >= 0) {
                minigame = m;
                difficulty = level;
                return true;
            }
        }
    }
    const int m = MinigameIndex(scene);
    if (m < 0) return false;
    minigame = m;
    difficulty = 1;
    return true;
}

void Open(const std::string& path) {
    // Comes before the path changes: the old store's last text gets written and its messages still
    // name the old file. It also lets a store reopened at the same path read its own latest
    // change.
    Flush();
    Writer().Forget();
    S().open = true;
    S().saveFailing = false;
    S().path = path;
    Load();
}

// Clears the fields one by one rather than assigning a new Store, so a clock set with SetClock
// survives.
void Close() {
    Flush();
    Writer().Forget();
    Store& s = S();
    s.open = false;
    s.path.clear();
    s.entries = {};
}

bool IsOpen() { return S().open; }
const std::string& Path() { return S().path; }

// Writes on the calling thread, unlike Queue. With nowhere to write, it reports success.
bool Save() {
    Store& s = S();
    if (!s.open || s.path.empty()) return true;
    // A text still waiting is older than the one written below and must not land on top of it.
    Writer().DropPending();
    std::string error;
    const bool ok = bs::WriteFileAtomically(s.path, Serialise(), error);
    Writer().NoteDirectWrite(ok, error);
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
    // Makes index 0 stand for today, which the daily count below depends on.
    AlignTo(e, Today());
    r.recorded = true;
    // Taken before the count goes up, so a caller can spot a new star: the fifth win gives
    // starsBefore 1 and starsAfter 2.
    r.starsBefore = StarsFor(e.roundsWon);
    // Both counts stop at the limits ReadCount accepts, so a saved count can be loaded again.
    e.roundsWon = std::min(e.roundsWon + 1, MAX_ROUNDS_WON);
    e.wonPerDay[0] = std::min(e.wonPerDay[0] + 1, MAX_ROUNDS_PER_DAY);
    e.lastPlayed = static_cast<std::int64_t>(Now());
    r.starsAfter = StarsFor(e.roundsWon);
    if (seconds > 0 && std::isfinite(seconds) && seconds <= MAX_BEST_SECONDS) {
        // The first time only sets the mark; beating it is what the celebration is for.
        r.newBest = e.bestSeconds > 0 && seconds < e.bestSeconds;
        if (e.bestSeconds <= 0 || seconds < e.bestSeconds) e.bestSeconds = seconds;
    }
    Queue();
    return r;
}

void NotePlayed(int minigame, int difficulty) {
    if (!S().open || !Valid(minigame, difficulty)) return;
    At(minigame, difficulty).lastPlayed = static_cast<std::int64_t>(Now());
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

int StarsFor(int roundsWon) {
    int stars = 0;
    // Each comparison adds 0 or 1, so 7 rounds reach the thresholds 1 and 5 and give 2 stars.
    for (int threshold : STAR_THRESHOLDS) stars += roundsWon >= threshold;
    return stars;
}

int Stars(int minigame, int difficulty) { return StarsFor(RoundsWon(minigame, difficulty)); }
int StarsSeen(int minigame, int difficulty) { return Valid(minigame, difficulty) ? At(minigame, difficulty).starsSeen : 0; }

void MarkStarsSeen(int minigame, int difficulty) {
    if (!Valid(minigame, difficulty)) return;
    Entry& e = At(minigame, difficulty);
    const int stars = StarsFor(e.roundsWon);
    // With nothing new to show, no write is queued.
    if (e.starsSeen == stars) return;
    e.starsSeen = stars;
    Queue();
}

void ResetAll() {
    Store& s = S();
    s.entries = {};
    const int today = Today();
    for (auto& game : s.entries)
        for (Entry& e : game) e.day0 = today;
    Queue();
}

// Counts calendar dates rather than dividing seconds, so the number goes up by one at local
// midnight even when a clock change makes the day 23 or 25 hours long.
int DayNumber(std::time_t t) {
    std::tm local{};
    localtime_r(&t, &local);
    return DaysFromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

void SetClock(std::time_t (*now)()) { S().clock = now; }
std::time_t Now() { return S().clock ? S().clock() : std::time(nullptr); }

}  // namespace Progress
