// LanguageUtils: texts by key in the current language, and what the game knows of each
// language beyond its texts (its own name, its place in the language list). Whether a language
// can be shown is asked of the renderer's fonts. The texts and the current language belong to
// the localization package.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct LanguageExtData {
    std::string name;            // English name (not shown)
    std::string indigenousName;  // the language's name for itself
    int32_t marketingRank = 0;   // lower comes first in the language list

    const std::string& IndigenousName() const { return indigenousName; }
};

// The language table by code name. Rows keep the order in which they were entered; lookups by
// code name are exact and case-sensitive.
class LanguageTable {
public:
    using Row = std::pair<std::string, LanguageExtData>;

    void Add(std::string code, LanguageExtData data) { rows_.emplace_back(std::move(code), std::move(data)); }
    const LanguageExtData* Find(std::string_view code) const;
    bool Contains(std::string_view code) const { return Find(code) != nullptr; }
    size_t Count() const { return rows_.size(); }
    std::vector<Row>::const_iterator begin() const { return rows_.begin(); }
    std::vector<Row>::const_iterator end() const { return rows_.end(); }

private:
    std::vector<Row> rows_;
};

class LanguageUtils {
public:
    // The text of `stringId` in the current language; a key without text comes back between
    // "#!#" markers, and that is what the screen shows.
    static const std::string& Get(std::string_view stringId);
    // Built on first use and kept for the run.
    static const LanguageTable& Languages();
    static bool IsCurrentLanguageRightToLeft() { return false; }
    static const std::string& GetCurLanguageIndigenousName();
    // The fonts the game draws with have a glyph for every character of every text of the
    // current language (asked of the renderer, so it is the faces really found on this
    // machine). False without a renderer.
    static bool IsCurrentLanguageSafelySupported();

private:
    static void InitLanguageExtData();
    static const LanguageExtData& CurrentRow();
    static std::unique_ptr<LanguageTable> languagesExtData;
};
