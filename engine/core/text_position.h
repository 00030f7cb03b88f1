// Where a reader stopped in a text, for error lines of every text format (JSON, XML): kept apart
// from both readers so that neither pulls in the other.
#pragma once

#include <cstddef>
#include <string>

namespace bs {

// "line L, column C" of a byte offset in a text.
std::string DescribeTextPosition(const std::string& text, size_t byteOffset);

}  // namespace bs
