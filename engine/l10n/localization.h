// The localization package: the languages shipped (content/languages/CODE.json, one per code
// name), the current language and its texts by key, switching with the choice kept in the
// preferences store, and the language the program starts in.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/function.h"
#include "engine/l10n/language_code.h"

namespace bs::L10n {

// The preferences key that holds the language chosen by the last switch.
inline constexpr const char* kPrefsKey = "language";

// Reads every language file of `languagesDir` (default: the content root's languages/) and
// makes the start language current: the saved one if it still ships, else the first system
// locale that maps to a shipped language, else EN. A file that can't be read, is not valid
// JSON or UTF-8, or holds a value that is not a text logs one error line with the file and the
// position, and that language is not offered. Tells the renderer (when the engine has one).
void Init();
void Init(const std::string& languagesDir);
// Starts reading and checking the language files of `languagesDir` on a worker thread; the next
// Init of that folder takes what it read (and logs its lines then) instead of reading them
// itself. A start does this while the window opens.
void ReadInBackground(const std::string& languagesDir);

// The text of `key` in the current language; for a key without text, the key between "#!#"
// markers. The reference stays valid until the next Init. No allocation when the text exists.
const std::string& Get(std::string_view key);

// True when `test` holds for every text of the current language (also when there is none);
// stops at the first text it fails on.
bool AllTexts(const std::function<bool(std::string_view key, std::string_view text)>& test);

// Code names of the languages shipped and readable, sorted.
const std::vector<std::string>& AvailableLanguages();
bool IsAvailable(std::string_view code);

// Makes `code` current at once and saves the choice. A code that is not available logs an
// error and changes nothing (false).
bool SwitchLanguage(std::string_view code);
// The same for this run only: nothing is saved (the --lang flag).
bool SetRunLanguage(std::string_view code);

LanguageCode CurrentLanguage();
// The current language's code name ("EN"); "N" before Init when nothing is loaded.
const std::string& CurrentLanguageName();

// The start rule in pieces, for tests and tools.
// Code names that fit a system locale ("pt_BR", "zh-Hant-TW", "sr_RS@latin"), best first,
// whether they ship or not.
std::vector<std::string> LanguagesOfLocale(std::string_view locale);
std::string ChooseStartLanguage(const std::string& saved, const std::vector<std::string>& locales,
                                const std::vector<std::string>& available);

// The shipped code name that a language given by a person means: a code name in any case with
// '-' or '_' ("de", "pt-br", "ZH_TW"), or a locale ("de_DE.UTF-8", "pt-BR", "zh-Hant", "zh-TW");
// "" when none of `available` fits.
std::string ResolveLanguageName(std::string_view value, const std::vector<std::string>& available);
// Code names of the language files in `languagesDir`, sorted, without reading them.
std::vector<std::string> LanguageFilesIn(const std::string& languagesDir);

// Bytes of keys and texts held for all loaded languages (without container overhead).
size_t TextBytesHeld();

}  // namespace bs::L10n
