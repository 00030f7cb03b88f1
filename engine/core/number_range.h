// Numbers in content files can be anything the file format can write (1e58, -1e300); the field
// that keeps one holds far less. A number beyond its field's range is pulled to the nearest end
// of it, and the loader reports that as a warning: the file still loads, as near to what was
// written as the field allows. Every loader of content numbers goes through here.
#pragma once

#include <string>
#include <string_view>

namespace bs {

// Stores `value`, or the nearest end of the range when beyond it. Returns "" when it fitted,
// otherwise a note for the warning line ("1e+58 is beyond the range of a whole number;
// 2147483647 is used instead"). A value that is no number stores 0 and says so.
std::string FitToInt(double value, int& out);
std::string FitToFloat(double value, float& out);

// Whether every part of a loader's message ("a; b; c") is such a note, so that it is logged as
// a warning rather than an error.
bool IsOnlyRangeNotes(std::string_view message);

}  // namespace bs
