// Reading a language file: one JSON object that maps keys to UTF-8 texts and holds nothing
// else. The reader is strict (valid JSON, valid UTF-8, text values only) and says where a
// file goes wrong by line and column, so that a translator can find the spot.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace bs {

// Lets the text tables be searched with a string_view without making a string.
struct TextKeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};
using TextMap = std::unordered_map<std::string, std::string, TextKeyHash, std::equal_to<>>;

// A place in a file: line and column count from 1; columns count characters, not bytes.
struct LanguageFileIssue {
    int line = 0;
    int column = 0;
    std::string what;
};

// Parses a whole file. On failure returns false, fills `error` and leaves `out` empty. A key
// given twice keeps its last text and adds an entry to `duplicates` (when given).
bool ParseLanguageFile(std::string_view text, TextMap& out, LanguageFileIssue& error,
                       std::vector<LanguageFileIssue>* duplicates = nullptr);

}  // namespace bs
