/*
 * Counts newlines in the bytes before the offset; columns count bytes, not characters, and an
 * offset past the end stops there.
 */
#include "engine/core/text_position.h"

namespace bs {

std::string DescribeTextPosition(const std::string& text, size_t byteOffset) {
    size_t line = 1, column = 1;
    for (size_t i = 0; i < byteOffset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

}  // namespace bs
