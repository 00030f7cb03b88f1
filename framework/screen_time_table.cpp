/*
 * Turns JSON text into a Table of the children's daily counts and back, and merges changes into
 * such a table. ParseTable checks the text as a whole, then has ReadChild fill one entry per
 * child; a bad value costs a warning and leaves the default, not the whole table. Combine folds
 * successive changes into one, and Apply brings each entry to the current day through AsOf before
 * adding that change. The functions share no state; results travel through arguments and return
 * values.
 */
#include "framework/screen_time_table.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/json_text.h"

namespace ScreenTime {

namespace {

// ParseTable accepts this number alone, so raising it makes files written before unreadable.
constexpr int kVersion = 1;

// A whole number in [lo, hi]; otherwise a warning naming where it stood, and false.
bool ReadInt(const nlohmann::json& v, long long lo, long long hi, const std::string& where, std::vector<std::string>& warnings,
             int& out) {
    // A fraction such as 30.0 is no integer here and is refused. On failure `out` keeps its value,
    // so callers can pass a field directly.
    if (v.is_number_integer() && v.get<long long>() >= lo && v.get<long long>() <= hi) {
        out = static_cast<int>(v.get<long long>());
        return true;
    }
    warnings.push_back(where + " is " + v.dump() + ", not a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) +
                       "; ignored");
    return false;
}

void ReadChild(const nlohmann::json& j, const std::string& where, std::vector<std::string>& warnings, Child& c) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        const nlohmann::json& v = it.value();
        const std::string at = where + "." + key;
        if (key == "limitMinutes") {
            // Read into a local first: 25 lies within the range but is not offered, and must not
            // reach the child.
            int m = 0;
            if (ReadInt(v, 0, MAX_LIMIT_MINUTES, at, warnings, m)) {
                if (IsLimitChoice(m)) c.limitMinutes = m;
                else warnings.push_back(at + " is " + v.dump() + ", none of the limits offered; ignored");
            }
        } else if (key == "day") {
            // A refused day stays 0, so AsOf drops the counts for any other `today`.
            ReadInt(v, 0, 10000000, at, warnings, c.day);
        } else if (key == "usedSeconds") {
            // What is not a number becomes -1 and so fails the same range check as a negative.
            const double s = v.is_number() ? v.get<double>() : -1;
            if (std::isfinite(s) && s >= 0 && s <= MAX_SECONDS_A_DAY) c.usedSeconds = s;
            else warnings.push_back(at + " is " + v.dump() + ", not the seconds of a day; ignored");
        } else if (key == "extraMinutes") {
            ReadInt(v, 0, MAX_EXTRA_MINUTES, at, warnings, c.extraMinutes);
        } else if (key == "liftedToday") {
            if (v.is_boolean()) c.liftedToday = v.get<bool>();
            else warnings.push_back(at + " is " + v.dump() + ", not true or false; ignored");
        } else {
            warnings.push_back(at + " is not a known value; ignored");
        }
    }
}

}  // namespace

bool IsLimitChoice(int minutes) { return std::find(std::begin(LIMIT_CHOICES), std::end(LIMIT_CHOICES), minutes) != std::end(LIMIT_CHOICES); }

Child AsOf(const Child& child, int today) {
    // Any different day resets the counts, a later one too; only the limit carries over.
    if (child.day == today) return child;
    Child c;
    c.limitMinutes = child.limitMinutes;
    c.day = today;
    return c;
}

std::string ParseTable(const std::string& text, Table& out, std::vector<std::string>& warnings) {
    out.clear();
    nlohmann::json j;
    if (std::string error = bs::ParseJsonText(text, j); !error.empty()) return error;
    if (!j.is_object()) return "the file holds no object";
    const auto version = j.find("version");
    if (version == j.end() || !version->is_number_integer() || version->get<long long>() != kVersion)
        return "the file is of no version this game reads";
    const auto children = j.find("children");
    // A file without children is a valid, empty table.
    if (children == j.end()) return "";
    if (!children->is_object()) return "\"children\" is no object";
    for (auto it = children->begin(); it != children->end(); ++it) {
        const std::string where = "children." + it.key();
        int id = 0;
        // Nine digits at most, so 999999999 still fits an int and std::stoi cannot throw.
        const bool digits = !it.key().empty() && it.key().size() <= 9 &&
                            std::all_of(it.key().begin(), it.key().end(), [](char ch) { return ch >= '0' && ch <= '9'; });
        if (!digits || (id = std::stoi(it.key())) <= 0) {
            warnings.push_back(where + " is no child's id; ignored");
            continue;
        }
        if (!it.value().is_object()) {
            warnings.push_back(where + " is no object; ignored");
            continue;
        }
        // The entry is created before its values are read, so a child whose values are all refused
        // still appears, with defaults.
        ReadChild(it.value(), where, warnings, out[id]);
    }
    return "";
}

std::string SerialiseTable(const Table& table) {
    // The ordered kind keeps insertion order: the version comes first and the children follow by
    // numeric id.
    nlohmann::ordered_json j;
    j["version"] = kVersion;
    nlohmann::ordered_json children = nlohmann::ordered_json::object();
    for (const auto& [id, c] : table) {
        nlohmann::ordered_json e;
        e["limitMinutes"] = c.limitMinutes;
        e["day"] = c.day;
        // Tenths of a second: what is read back is what was written.
        e["usedSeconds"] = std::round(c.usedSeconds * 10) / 10;
        e["extraMinutes"] = c.extraMinutes;
        e["liftedToday"] = c.liftedToday;
        children[std::to_string(id)] = e;
    }
    j["children"] = children;
    return j.dump(1) + "\n";
}

void Combine(Change& earlier, const Change& later) {
    for (const auto& [id, l] : later) {
        // A child new to `earlier` gets a blank change here.
        ChildChange& e = earlier[id];
        // The limit outlives the change of day because it belongs to no day. With 600 s and limit
        // 30 on day 100, then 60 s on day 101, the result is day 101, 60 s, limit 30.
        if (e.day != l.day) {
            const bool setsLimit = e.setsLimit;
            const int limit = e.limitMinutes;
            e = ChildChange{};
            e.day = l.day;
            e.setsLimit = setsLimit;
            e.limitMinutes = limit;
        }
        e.addSeconds += l.addSeconds;
        e.addExtraMinutes += l.addExtraMinutes;
        e.lift = e.lift || l.lift;
        // Without this test the default 0 would replace a chosen limit with none.
        if (l.setsLimit) {
            e.setsLimit = true;
            e.limitMinutes = l.limitMinutes;
        }
    }
}

Table Apply(const Table& onDisk, const Change& change, int today) {
    Table t;
    for (const auto& [id, c] : onDisk) t[id] = AsOf(c, today);
    for (const auto& [id, ch] : change) {
        // An entry already there is left as it is; a new child starts without a limit.
        Child& c = t.try_emplace(id, Child{0, today}).first->second;
        // Set before the day check, so a limit chosen yesterday still takes hold.
        if (ch.setsLimit) c.limitMinutes = ch.limitMinutes;
        if (ch.day != today) continue;
        // Capped at what ReadChild accepts: 86000 + 600 gives 86400, which can be read back.
        c.usedSeconds = std::min(c.usedSeconds + ch.addSeconds, MAX_SECONDS_A_DAY);
        c.extraMinutes = std::min(c.extraMinutes + ch.addExtraMinutes, MAX_EXTRA_MINUTES);
        c.liftedToday = c.liftedToday || ch.lift;
    }
    return t;
}

}  // namespace ScreenTime
