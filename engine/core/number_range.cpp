/*
 * Narrows doubles to int or float, pulling values beyond the range to its nearest end and
 * describing the change in a note. IsOnlyRangeNotes later recognises the notes by their shared
 * ending, so a new kind of note must end in kNoteEnd too.
 */
#include "engine/core/number_range.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>

namespace bs {

namespace {

constexpr std::string_view kNoteEnd = " is used instead";

std::string Shortest(double v) {
    char buffer[32];
    // Whole numbers below 1e15 are written in full: 2147483647, where %.9g would give
    // 2.14748365e+09.
    if (std::fabs(v) < 1e15 && v == std::floor(v)) std::snprintf(buffer, sizeof buffer, "%.0f", v);
    else std::snprintf(buffer, sizeof buffer, "%.9g", v);
    return buffer;
}

std::string Note(double given, const char* kind, double used) {
    return Shortest(given) + " is beyond the range of " + kind + "; " + Shortest(used) + std::string(kNoteEnd);
}

}  // namespace

std::string FitToInt(double value, int& out) {
    // Tested first, because every comparison with nan is false and it would reach the cast below.
    if (std::isnan(value)) {
        out = 0;
        return "nan is no number; 0" + std::string(kNoteEnd);
    }
    if (value > static_cast<double>(INT_MAX)) {
        out = INT_MAX;
        return Note(value, "a whole number", INT_MAX);
    }
    if (value < static_cast<double>(INT_MIN)) {
        out = INT_MIN;
        return Note(value, "a whole number", INT_MIN);
    }
    // Drops the fraction without a note: 2.9 becomes 2 and -2.9 becomes -2.
    out = static_cast<int>(value);
    return "";
}

std::string FitToFloat(double value, float& out) {
    if (std::isnan(value)) {
        out = 0;
        return "nan is no number; 0" + std::string(kNoteEnd);
    }
    // Compared as doubles, before narrowing; infinities are pulled in here as well.
    if (value > static_cast<double>(FLT_MAX) || value < -static_cast<double>(FLT_MAX)) {
        out = value > 0 ? FLT_MAX : -FLT_MAX;
        return Note(value, "a number", out);
    }
    out = static_cast<float>(value);
    return "";
}

bool IsOnlyRangeNotes(std::string_view message) {
    if (message.empty()) return false;
    // Notes hold one "; " of their own, before the value used: split at the note ends instead.
    size_t at = 0;
    while (at < message.size()) {
        const size_t end = message.find(kNoteEnd, at);
        // Text after the last note that lacks the ending makes the whole message an error.
        if (end == std::string_view::npos) return false;
        at = end + kNoteEnd.size();
        if (at == message.size()) return true;
        if (message.substr(at, 2) != "; ") return false;
        at += 2;
    }
    // Reached when the message stops right after a "; " separator.
    return true;
}

}  // namespace bs
