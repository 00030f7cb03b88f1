/*
 * Turns a child's progress between three forms: the table in memory, the JSON text of the progress
 * file, and a change still to be merged into that file. ParseTable builds a table from text and
 * SerialiseTable writes one back, while Apply lays a Change over a table and Combine joins two
 * changes made one after the other. Each entry counts rounds per day backwards from its own day0,
 * so AlignTo has to run before a slot is read as "k days ago". Dates travel as whole day numbers
 * from 1970-01-01 and become text only as keys in the file. The functions keep no state between
 * calls.
 */
#include "framework/progress_table.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "engine/core/json_text.h"

namespace Progress {

// The position here is the first index of a table, and the name is the key in the file. A renamed
// game's saved progress reads as unknown, is skipped with a warning, and is gone after the next
// write.
const std::array<const char*, NUM_MINIGAMES> MINIGAMES = {"SchulteTable", "Memory",          "Reaction",     "Correction",
                                                          "RecallSubset", "DragIntoBuckets", "RecallBuckets"};
// ParseSceneName returns positions in this list as plain numbers (0, 1, 2, 3), so the order must
// stay in step with it.
const std::array<const char*, NUM_DIFFICULTIES> DIFFICULTIES = {"Easy", "Normal", "Hard", "VeryHard"};

namespace {

// Days from 1970-01-01 of a proleptic Gregorian date (H. Hinnant's civil calendar algorithm).
int DaysFromCivil(int y, int m, int d) {
    // The year is taken to begin in March, so a leap day falls at its very end and shifts no later
    // month.
    y -= m <= 2;
    // Division truncates toward zero, so a negative year is lowered first to round down: -1 gives
    // era -1, and yoe 399.
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era of 400 years has 146097 days. For 1970-01-01: y 1969, era 4, yoe 369, doy 306, doe
    // 135080, and 584388 + 135080 - 719468 = 0.
    return era * 146097 + doe - 719468;
}

// The inverse of DaysFromCivil; ParseDate relies on the two agreeing for every real date.
void CivilFromDays(int z, int& y, int& m, int& d) {
    z += 719468;
    const int era = (z >= 0 ? z : z - 146096) / 146097;
    const int doe = z - era * 146097;
    const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    // Month 0 is March here, so 10 and 11 are January and February, and the next line gives them
    // the following year.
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
    // The tail is there to fail: a character after the day makes sscanf return 4 instead of 3.
    if (text.size() != 10 || std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &y, &m, &d, &tail) != 3) return false;
    if (y < 1970 || y > 9999 || m < 1 || m > 12 || d < 1 || d > 31) return false;
    day = DaysFromCivil(y, m, d);
    int y2, m2, d2;
    CivilFromDays(day, y2, m2, d2);
    // An impossible date comes back as another one: 2026-02-30 returns as 2026-03-02 and is
    // refused.
    return y2 == y && m2 == m && d2 == d;
}

double Hundredths(double seconds) { return std::round(seconds * 100) / 100; }

// Entries found empty are left out of the file. One with nothing but a lastPlayed time still
// counts as filled.
bool IsEmpty(const Entry& e) {
    if (e.roundsWon || e.lastPlayed || e.bestSeconds > 0 || e.starsSeen) return false;
    for (int n : e.wonPerDay)
        if (n) return false;
    return true;
}

// Fills one entry from its JSON object. A bad value costs only itself: the field keeps what it had
// and a warning is added to the caller's list, which must outlive the reader.
class EntryReader {
public:
    EntryReader(int today, std::time_t now, std::vector<std::string>& warnings) : today_(today), now_(now), warnings_(warnings) {}

    void Read(Entry& e, const nlohmann::json& j, const std::string& where) {
        if (!j.is_object()) return Warn(where + " is no object; ignored");
        e.day0 = today_;
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& key = it.key();
            const nlohmann::json& v = it.value();
            if (key == "roundsWon") {
                Count(v, MAX_ROUNDS_WON, where + ".roundsWon", e.roundsWon);
            } else if (key == "starsSeen") {
                Count(v, MAX_STARS, where + ".starsSeen", e.starsSeen);
            } else if (key == "bestSeconds") {
                // Kept in hundredths, as the file is written: what is read is what a save
                // writes back.
                const double s = v.is_number() ? Hundredths(v.get<double>()) : -1;
                // A value that is no number arrives as -1 and fails here, as does 0.004, which has
                // been rounded to 0.
                if (std::isfinite(s) && s > 0 && s <= MAX_BEST_SECONDS) e.bestSeconds = static_cast<float>(s);
                else Warn(where + ".bestSeconds is " + v.dump() + ", not a round time; ignored");
            } else if (key == "lastPlayed") {
                // A day's grace for clocks a little apart; later than that is a time yet to come.
                const std::int64_t limit = static_cast<std::int64_t>(now_) + 24 * 3600;
                // The type is tested first because get on a string or an object would throw.
                if (v.is_number_integer() && v.get<long long>() >= 0 && v.get<long long>() <= limit) e.lastPlayed = v.get<long long>();
                else Warn(where + ".lastPlayed is " + v.dump() + ", not a past time; ignored");
            } else if (key == "wonPerDay") {
                Days(e, v, where);
            } else {
                Warn(where + "." + key + " is not a known value; ignored");
            }
        }
        // Stars shown can't exceed stars earned. This waits for the end of the loop because it
        // needs the final roundsWon, whatever the order of the keys.
        e.starsSeen = std::min(e.starsSeen, StarsFor(e.roundsWon));
    }

private:
    void Warn(const std::string& text) { warnings_.push_back(text); }

    // A whole number in [0, max]; otherwise a warning naming where it stood, and false.
    bool Count(const nlohmann::json& v, int max, const std::string& where, int& out) {
        // A number written as 3.0 is a floating-point value in the JSON library and is refused
        // too. On failure `out` stays untouched.
        if (v.is_number_integer()) {
            const auto n = v.get<long long>();
            if (n >= 0 && n <= max) {
                out = static_cast<int>(n);
                return true;
            }
        }
        Warn(where + " is " + v.dump() + ", not a count from 0 to " + std::to_string(max) + "; ignored");
        return false;
    }

    void Days(Entry& e, const nlohmann::json& v, const std::string& where) {
        if (!v.is_object()) return Warn(where + ".wonPerDay is no object; ignored");
        for (auto d = v.begin(); d != v.end(); ++d) {
            const std::string at = where + ".wonPerDay." + d.key();
            int day = 0;
            if (!ParseDate(d.key(), day)) {
                Warn(at + " is no date (YYYY-MM-DD); ignored");
                continue;
            }
            // This also keeps the index below from going negative: with today 20000, day 20001
            // would be slot -1.
            if (day > today_) {
                Warn(at + " is a day in the future; ignored");
                continue;
            }
            int count = 0;
            if (!Count(d.value(), MAX_ROUNDS_PER_DAY, at, count)) continue;
            // Older days are simply past the window.
            if (today_ - day < DAYS_KEPT) e.wonPerDay[static_cast<size_t>(today_ - day)] = count;
        }
    }

    // One day for the whole parse, so all entries share the same day0 even if midnight passes
    // meanwhile.
    int today_;
    std::time_t now_;
    std::vector<std::string>& warnings_;
};

}  // namespace

// wonPerDay[k] belongs to day0 - k, so a fresh entry must start at today or its first rounds would
// land on the wrong date.
Table EmptyTable(int today) {
    Table t{};
    for (auto& game : t)
        for (Entry& e : game) e.day0 = today;
    return t;
}

void AlignTo(Entry& e, int today) {
    if (today == e.day0) return;
    // Day `day0 - k` stands at `today - (day0 - k)` from now on. A clock set back moves the
    // counts the other way; what leaves the window either way is gone.
    const long long shift = static_cast<long long>(today) - e.day0;
    // Moved into a fresh array, since shifting in place could overwrite counts not yet moved. From
    // day0 100 to today 103, slot 0 goes to slot 3; back to 98, slot 2 goes to slot 0 and slots 0
    // and 1 drop out.
    std::array<int, DAYS_KEPT> moved{};
    for (int k = 0; k < DAYS_KEPT; ++k) {
        const long long to = k + shift;
        if (to >= 0 && to < DAYS_KEPT) moved[static_cast<size_t>(to)] = e.wonPerDay[static_cast<size_t>(k)];
    }
    e.wonPerDay = moved;
    e.day0 = today;
}

// A returned problem makes the store move the whole file aside, so only a broken overall shape is
// one; anything smaller becomes a warning. `out` is then an empty table. An object without
// "minigames" is valid and empty.
std::string ParseTable(const std::string& text, int today, std::time_t now, Table& out, std::vector<std::string>& warnings) {
    out = EmptyTable(today);
    nlohmann::json j;
    // A number beyond the double range throws out_of_range, not a parse error: the shared
    // reader catches every kind.
    std::string problem = bs::ParseJsonText(text, j);
    if (problem.empty() && !j.is_object()) problem = "it does not hold a JSON object";
    if (problem.empty() && j.contains("minigames") && !j["minigames"].is_object()) problem = "\"minigames\" is no object";
    if (!problem.empty() || !j.contains("minigames")) return problem;
    EntryReader reader(today, now, warnings);
    const nlohmann::json& games = j["minigames"];
    for (auto g = games.begin(); g != games.end(); ++g) {
        const int minigame = MinigameIndex(g.key());
        if (minigame < 0) {
            warnings.push_back("unknown minigame \"" + g.key() + "\"; ignored");
            continue;
        }
        if (!g.value().is_object()) {
            warnings.push_back(g.key() + " is no object; ignored");
            continue;
        }
        for (auto d = g.value().begin(); d != g.value().end(); ++d) {
            const auto found = std::find(DIFFICULTIES.begin(), DIFFICULTIES.end(), d.key());
            if (found == DIFFICULTIES.end()) {
                warnings.push_back("unknown difficulty " + g.key() + "." + d.key() + "; ignored");
                continue;
            }
            reader.Read(out[static_cast<size_t>(minigame)][static_cast<size_t>(found - DIFFICULTIES.begin())], d.value(),
                        g.key() + "." + d.key());
        }
    }
    return "";
}

// The table is taken by value because aligning changes it. After AlignTo, slot k is the day today
// - k, which the date keys below depend on.
std::string SerialiseTable(Table table, int today) {
    nlohmann::json games = nlohmann::json::object();
    for (size_t m = 0; m < NUM_MINIGAMES; ++m) {
        nlohmann::json levels = nlohmann::json::object();
        for (size_t d = 0; d < NUM_DIFFICULTIES; ++d) {
            Entry& e = table[m][d];
            AlignTo(e, today);
            if (IsEmpty(e)) continue;
            nlohmann::json o = {{"roundsWon", e.roundsWon}, {"starsSeen", e.starsSeen}, {"lastPlayed", e.lastPlayed}};
            // Widening a float brings noise: 12.35 becomes about 12.3500004, and rounding restores
            // 12.35.
            if (e.bestSeconds > 0) o["bestSeconds"] = Hundredths(static_cast<double>(e.bestSeconds));
            nlohmann::json days = nlohmann::json::object();
            for (int k = 0; k < DAYS_KEPT; ++k)
                if (e.wonPerDay[static_cast<size_t>(k)] > 0) days[DateText(today - k)] = e.wonPerDay[static_cast<size_t>(k)];
            o["wonPerDay"] = std::move(days);
            levels[DIFFICULTIES[d]] = std::move(o);
        }
        if (!levels.empty()) games[MINIGAMES[m]] = std::move(levels);
    }
    const nlohmann::json j = {{"version", 1}, {"minigames", std::move(games)}};
    return j.dump(1) + "\n";
}

bool Change::Empty() const {
    // A reset alone is still a change, as the file has yet to be cleared.
    if (reset) return false;
    for (const auto& game : entries)
        for (const EntryChange& c : game)
            if (c.wins || c.bestSeconds > 0 || c.lastPlayed || c.starsSeen) return false;
    return true;
}

// The result lands in `earlier`. A later reset discards what came before it, while an earlier
// reset stays set: a reset followed by one win remains a reset with one win.
void Combine(Change& earlier, const Change& later) {
    if (later.reset) {
        earlier = later;
        return;
    }
    for (size_t m = 0; m < NUM_MINIGAMES; ++m)
        for (size_t d = 0; d < NUM_DIFFICULTIES; ++d) {
            EntryChange& a = earlier.entries[m][d];
            const EntryChange& b = later.entries[m][d];
            a.wins = std::min(a.wins + b.wins, MAX_ROUNDS_WON);
            for (const auto& [day, n] : b.winsOnDay) a.winsOnDay[day] = std::min(a.winsOnDay[day] + n, MAX_ROUNDS_PER_DAY);
            // 0 means no time, so a plain minimum would let it beat a real one.
            if (b.bestSeconds > 0 && (a.bestSeconds <= 0 || b.bestSeconds < a.bestSeconds)) a.bestSeconds = b.bestSeconds;
            a.lastPlayed = std::max(a.lastPlayed, b.lastPlayed);
            a.starsSeen = std::max(a.starsSeen, b.starsSeen);
        }
}

// Adds to what the file holds instead of replacing it: 5 rounds on disk and 2 wins in the change
// make 7, so rounds written by another game on the folder survive.
Table Apply(const Table& onDisk, const Change& change, int today) {
    Table t = change.reset ? EmptyTable(today) : onDisk;
    for (size_t m = 0; m < NUM_MINIGAMES; ++m)
        for (size_t d = 0; d < NUM_DIFFICULTIES; ++d) {
            Entry& e = t[m][d];
            const EntryChange& c = change.entries[m][d];
            AlignTo(e, today);
            e.roundsWon = std::min(e.roundsWon + c.wins, MAX_ROUNDS_WON);
            for (const auto& [day, n] : c.winsOnDay) {
                // Wins carry their own day, so a late write still dates them rightly: a win on day
                // 20000 written on day 20001 goes to slot 1.
                const long long k = static_cast<long long>(today) - day;
                if (k >= 0 && k < DAYS_KEPT) {
                    int& slot = e.wonPerDay[static_cast<size_t>(k)];
                    slot = std::min(slot + n, MAX_ROUNDS_PER_DAY);
                }
            }
            if (c.bestSeconds > 0 && (e.bestSeconds <= 0 || c.bestSeconds < e.bestSeconds)) e.bestSeconds = c.bestSeconds;
            e.lastPlayed = std::max(e.lastPlayed, c.lastPlayed);
            // Must follow the update of roundsWon above, which sets the cap.
            e.starsSeen = std::min(std::max(e.starsSeen, c.starsSeen), StarsFor(e.roundsWon));
        }
    return t;
}

int DayNumber(std::time_t t) {
    std::tm local{};
    localtime_r(&t, &local);
    // Counting calendar dates rather than dividing seconds makes the number step by one at local
    // midnight, even when a clock change makes a day 23 or 25 hours long.
    return DaysFromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

int MinigameIndex(std::string_view baseName) {
    for (int i = 0; i < NUM_MINIGAMES; ++i)
        if (baseName == MINIGAMES[static_cast<size_t>(i)]) return i;
    return -1;
}

// On false, both outputs are left as they were.
bool ParseSceneName(std::string_view scene, int& minigame, int& difficulty) {
    // Longest suffix first: "VeryHard" also ends in "Hard".
    static constexpr std::array<std::pair<std::string_view, int>, 3> suffixes = {
        std::pair<std::string_view, int>{"VeryHard", 3}, {"Hard", 2}, {"Easy", 0}};
    for (const auto& [suffix, level] : suffixes) {
        if (scene.size() > suffix.size() && scene.substr(scene.size() - suffix.size()) == suffix) {
            // "MemoryVeryHard" leaves "Memory" and level 3. If the rest is no known game, the next
            // suffix is tried.
            const int m = MinigameIndex(scene.substr(0, scene.size() - suffix.size()));
            if (m >= 0) {
                minigame = m;
                difficulty = level;
                return true;
            }
        }
    }
    // A bare name is Normal: "Memory" gives level 1, while "MemoryNormal" is not recognised.
    const int m = MinigameIndex(scene);
    if (m < 0) return false;
    minigame = m;
    difficulty = 1;
    return true;
}

int StarsFor(int roundsWon) {
    int stars = 0;
    // Each threshold reached adds 1, so stars follow from the rounds alone and needn't be stored.
    for (int threshold : STAR_THRESHOLDS) stars += roundsWon >= threshold;
    return stars;
}

}  // namespace Progress
