// The shipped language files against each other and against the language table: every file
// reads cleanly, holds exactly EN's keys with a text for each (plus spoken spellings of some of
// them), and the set of files is the set of table rows.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "engine/l10n/language_file.h"
#include "localization/language_utils.h"

namespace {

namespace fs = std::filesystem;

std::string LanguagesDir() { return std::string(BRAINSPROUTS_SOURCE_DIR) + "/content/languages"; }

struct Shipped {
    std::map<std::string, bs::TextMap> texts;       // by code name
    std::map<std::string, std::string> unreadable;  // code name -> why
};

const Shipped& ShippedFiles() {
    static const Shipped shipped = [] {
        Shipped s;
        for (const auto& entry : fs::directory_iterator(LanguagesDir())) {
            if (entry.path().extension() != ".json") continue;
            std::ifstream in(entry.path(), std::ios::binary);
            std::stringstream ss;
            ss << in.rdbuf();
            bs::TextMap texts;
            bs::LanguageFileIssue error;
            const std::string code = entry.path().stem().string();
            if (bs::ParseLanguageFile(ss.str(), texts, error))
                s.texts[code] = std::move(texts);
            else
                s.unreadable[code] = "line " + std::to_string(error.line) + ", column " + std::to_string(error.column) + ": " + error.what;
        }
        return s;
    }();
    return shipped;
}

std::string Join(const std::set<std::string>& items) {
    std::string out;
    for (const auto& i : items) out += (out.empty() ? "" : ", ") + i;
    return out;
}

TEST(ShippedLanguageFiles, EveryFileReads) {
    for (const auto& [code, why] : ShippedFiles().unreadable) ADD_FAILURE() << code << ".json: " << why;
    EXPECT_TRUE(ShippedFiles().texts.count("EN"));
}

TEST(ShippedLanguageFiles, EveryFileHasExactlyEnglishKeysAndNoEmptyText) {
    const auto& all = ShippedFiles().texts;
    const auto en = all.find("EN");
    ASSERT_NE(en, all.end());
    for (const auto& [code, texts] : all) {
        std::set<std::string> missing, extra, empty;
        for (const auto& [key, text] : en->second)
            if (!texts.count(key)) missing.insert(key);
        for (const auto& [key, text] : texts) {
            // KEY_SPOKEN: how the synthesiser should read KEY in this language; the screen keeps KEY.
            const std::string suffix = "_SPOKEN";
            const bool spoken = key.size() > suffix.size() && key.ends_with(suffix) &&
                                en->second.count(key.substr(0, key.size() - suffix.size()));
            if (!en->second.count(key) && !spoken) extra.insert(key);
            if (text.empty()) empty.insert(key);
        }
        EXPECT_TRUE(missing.empty()) << code << ".json misses " << Join(missing);
        EXPECT_TRUE(extra.empty()) << code << ".json has keys EN lacks: " << Join(extra);
        EXPECT_TRUE(empty.empty()) << code << ".json has empty texts: " << Join(empty);
    }
}

// A shipped language without a row would leave the language button without a name.
TEST(ShippedLanguageFiles, EveryFileHasATableRow) {
    std::set<std::string> withoutRow;
    for (const auto& [code, texts] : ShippedFiles().texts)
        if (!LanguageUtils::Languages().Contains(code)) withoutRow.insert(code);
    for (const auto& [code, why] : ShippedFiles().unreadable)
        if (!LanguageUtils::Languages().Contains(code)) withoutRow.insert(code);
    EXPECT_TRUE(withoutRow.empty()) << "files without a row in the language table: " << Join(withoutRow);
}

TEST(ShippedLanguageFiles, EveryTableRowShips) {
    std::set<std::string> missing;
    for (const auto& [code, data] : LanguageUtils::Languages())
        if (!ShippedFiles().texts.count(code) && !ShippedFiles().unreadable.count(code)) missing.insert(code);
    EXPECT_TRUE(missing.empty()) << "no file for " << Join(missing);
}

}  // namespace
