/*
 * Loads the text table of each language, picks the language to start in and answers lookups by
 * key. Init fills the shared State: it takes the reading ReadInBackground began, or reads the
 * folder itself, logs what was found, then chooses from the saved setting, the platform's locales
 * and the usable files. MakeCurrent points State at one loaded table, and Get searches that one.
 * The functions that turn locales and names into codes work on their arguments alone. Until Init
 * has run, Get answers with marked keys.
 */
#include "engine/l10n/localization.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <future>

#include "engine/core/asset.h"
#include "engine/core/bounded_file.h"
#include "engine/core/log.h"
#include "engine/core/run_context.h"
#include "engine/core/workers.h"
#include "engine/l10n/language_file.h"
#include "engine/platform/platform.h"
#include "engine/platform/preferences.h"
#include "engine/render/renderer.h"
#include "engine/runtime/engine.h"

namespace bs::L10n {

namespace {

struct Language {
    std::string code;
    LanguageCode value = LanguageCode::N;
    TextMap texts;
};

// The language files of a folder as read and checked, with the lines to log about them.
struct ReadLanguages {
    std::vector<Language> languages;  // sorted by code
    std::vector<LogLine> lines;
};

struct State {
    // Every readable language stays loaded: switching is then a pointer change, and all of them
    // together take a few hundred kilobytes at most.
    std::vector<Language> languages;  // sorted by code
    std::vector<std::string> available;
    // Points into `languages`, so it has to be reset before that vector changes. Null means there
    // is no language to look texts up in.
    const Language* current = nullptr;
    std::string currentCode = "N";
    LanguageCode currentValue = LanguageCode::N;
    // Marked keys handed out so far, so that a missing key costs one allocation per run.
    TextMap marked;
    // A reading started ahead, for the next Init of that folder.
    std::string readingDir;
    // Valid from ReadInBackground until the Init that takes it.
    std::future<ReadLanguages> reading;
};
State& S() { return RunLocal<State>(RunSlot::L10n); }

const Language* Find(std::string_view code) {
    for (const Language& l : S().languages)
        if (l.code == code) return &l;
    return nullptr;
}

// `language` must be an element of State's own vector, because its address is kept.
void MakeCurrent(const Language& language) {
    State& s = S();
    s.current = &language;
    s.currentCode = language.code;
    s.currentValue = language.value;
    if (IRenderer* r = Engine::Current().renderer) r->SetLanguageHint(s.currentCode);
}


// Works byte by byte; the cast to unsigned char is needed because toupper is undefined for
// negative char values.
std::string Upper(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Touches nothing but its own result: it may run on a worker thread.
ReadLanguages Read(const std::string& languagesDir) {
    namespace fs = std::filesystem;
    ReadLanguages read;
    // Lines are collected rather than written, and Init logs them later on its caller's thread.
    auto log = [&read](LogLevel level, std::string text) { read.lines.push_back({level, std::move(text)}); };
    std::vector<fs::path> files;
    std::error_code ec;
    for (fs::directory_iterator it(languagesDir, ec), end; !ec && it != end; it.increment(ec))
        // Whatever the entry is, the reader below says what is wrong with one that is no file.
        if (it->path().extension() == ".json") files.push_back(it->path());
    if (ec && files.empty()) log(LogLevel::Error, "The language folder " + languagesDir + " can't be read: " + ec.message());
    // Directory order is unspecified. Sorting fixes the order of the offered languages, and with
    // it the front() that Init falls back to.
    std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) { return a.stem() < b.stem(); });

    std::string text;
    for (const fs::path& path : files) {
        const std::string code = path.stem().string();
        const auto value = LanguageCodeFromName(code);
        // Names must match exactly, so "en.json" is refused. "N.json" is refused too: N is in the
        // code table but stands for no language.
        if (!value || *value == LanguageCode::N) {
            log(LogLevel::Error, "Language file " + path.string() + ": " + code + " is not a language code name; the file is not used");
            continue;
        }
        if (const FileRead r = ReadBoundedFile(path.string(), FileCap::kLanguage, text); !r) {
            log(LogLevel::Error, "Language file " + path.string() + " can't be read (" + r.problem + "); the language is not offered");
            continue;
        }
        Language language;
        language.code = code;
        language.value = *value;
        LanguageFileIssue error;
        std::vector<LanguageFileIssue> duplicates;
        // A file that fails to parse costs only its own language; duplicate keys are merely warned
        // about.
        if (!ParseLanguageFile(text, language.texts, error, &duplicates)) {
            log(LogLevel::Error, "Language file " + path.string() + ", line " + std::to_string(error.line) + ", column " +
                                     std::to_string(error.column) + ": " + error.what + "; the language is not offered");
            continue;
        }
        for (const LanguageFileIssue& d : duplicates)
            log(LogLevel::Warning, "Language file " + path.string() + ", line " + std::to_string(d.line) + ", column " +
                                       std::to_string(d.column) + ": " + d.what + "; the last text is used");
        read.languages.push_back(std::move(language));
    }
    return read;
}
}  // namespace

void Init() { Init(AssetRegistry::ContentRoot() + "/languages"); }

void ReadInBackground(const std::string& languagesDir) {
    State& s = S();
    if (s.reading.valid()) s.reading.wait();  // an earlier one nobody took
    s.readingDir = languagesDir;
    s.reading = StartInBackground([languagesDir] { return Read(languagesDir); });
}

// May be called again: it starts over from no language, and references Get returned earlier are
// dead afterwards.
void Init(const std::string& languagesDir) {
    State& s = S();
    s.languages.clear();
    s.available.clear();
    s.current = nullptr;
    s.currentCode = "N";
    s.currentValue = LanguageCode::N;
    s.marked.clear();

    // A reading of another folder is not kept past the Init it was meant for.
    ReadLanguages read;
    // get() waits for the worker and leaves the future invalid, so one reading serves one Init.
    if (s.reading.valid()) read = s.reading.get();
    if (s.readingDir != languagesDir) read = Read(languagesDir);
    // If the name stayed, a second Init of the same folder would find it equal, skip Read and end
    // up with no languages.
    s.readingDir.clear();
    for (const LogLine& line : read.lines) Log::Write(line.level, line.text);
    s.languages = std::move(read.languages);
    for (const Language& l : s.languages) s.available.push_back(l.code);
    if (s.languages.empty()) {
        Log::Error("No language file could be used in " + languagesDir + "; every text shows its key");
        return;
    }

    std::vector<std::string> locales;
    if (IPlatform* platform = Engine::Current().platform) locales = platform->PreferredLocales();
    const std::string start = ChooseStartLanguage(Prefs::GetString(kPrefsKey), locales, s.available);
    // EN itself may be the broken file; then any language beats showing keys.
    const Language* language = Find(start);
    MakeCurrent(language ? *language : s.languages.front());
}

// Looks in the current language only, not in another as a fallback. A missing key "play" comes
// back as "#!#play#!#". Map entries don't move when the map grows, so the returned reference holds
// until the next Init, even across a language switch.
const std::string& Get(std::string_view key) {
    State& s = S();
    if (s.current) {
        auto it = s.current->texts.find(key);
        if (it != s.current->texts.end()) return it->second;
    }
    auto it = s.marked.find(key);
    if (it == s.marked.end()) it = s.marked.emplace(std::string(key), "#!#" + std::string(key) + "#!#").first;
    return it->second;
}

// Stops at the first text that fails the test; with no current language it returns true without
// calling it.
bool AllTexts(const std::function<bool(std::string_view key, std::string_view text)>& test) {
    if (const Language* language = S().current)
        for (const auto& [key, text] : language->texts)
            if (!test(key, text)) return false;
    return true;
}

const std::vector<std::string>& AvailableLanguages() { return S().available; }

bool IsAvailable(std::string_view code) { return Find(code) != nullptr; }

// Saves the choice, so that a later Init starts in it. An unavailable code changes neither the
// current language nor the saved one.
bool SwitchLanguage(std::string_view code) {
    const Language* language = Find(code);
    if (!language) {
        Log::Error("Can't switch to the language " + std::string(code) + ": it is not available");
        return false;
    }
    MakeCurrent(*language);
    Prefs::SetString(kPrefsKey, language->code);
    return true;
}

// Like SwitchLanguage but leaves the saved choice alone, so the next Init chooses without regard
// to this call.
bool SetRunLanguage(std::string_view code) {
    const Language* language = Find(code);
    if (!language) {
        Log::Error("The language " + std::string(code) + " is not available; staying in " + S().currentCode);
        return false;
    }
    MakeCurrent(*language);
    return true;
}

LanguageCode CurrentLanguage() { return S().currentValue; }

const std::string& CurrentLanguageName() { return S().currentCode; }

// Gives codes in order of preference, without checking that a file exists. "pt_BR.UTF-8" gives
// PT_BR, PT; "de_AT" gives only DE, since DE_AT is not in the code table.
std::vector<std::string> LanguagesOfLocale(std::string_view locale) {
    // "zh-Hant-TW.UTF-8@mod": language, then optional script and region, then encoding/modifier.
    std::string modifier;
    // The modifier follows the encoding, so it has to be taken before the cut at the dot would
    // drop it.
    if (const size_t at = locale.find('@'); at != std::string_view::npos) {
        modifier = Lower(locale.substr(at + 1));
        locale = locale.substr(0, at);
    }
    locale = locale.substr(0, locale.find('.'));
    std::vector<std::string> parts;
    size_t begin = 0;
    // Runs one step past the end to store the last part. An empty locale still yields one empty
    // part, so parts[0] exists.
    for (size_t i = 0; i <= locale.size(); ++i) {
        if (i == locale.size() || locale[i] == '_' || locale[i] == '-') {
            parts.emplace_back(locale.substr(begin, i - begin));
            begin = i + 1;
        }
    }
    const std::string lang = Lower(parts[0]);
    std::string script, region;
    for (size_t i = 1; i < parts.size(); ++i) {
        // Parts are told apart by length, and a script counts only before the region: "zh-Hant-TW"
        // gives "hant" and "TW".
        if (parts[i].size() == 4 && script.empty() && region.empty()) script = Lower(parts[i]);
        else if ((parts[i].size() == 2 || parts[i].size() == 3) && region.empty()) region = Upper(parts[i]);
    }
    if (lang.size() < 2 || lang.size() > 3 ||
        !std::all_of(lang.begin(), lang.end(), [](char c) { return c >= 'a' && c <= 'z'; }))
        return {};  // "C", "POSIX" and the like

    // A script that is given outranks the region: "zh-Hans-HK" gives ZH, while "zh_HK" gives
    // ZH_TW, ZH.
    if (lang == "zh") {
        // Hong Kong and Macau write traditional characters as Taiwan does.
        const bool traditional = script == "hant" || (script.empty() && (region == "TW" || region == "HK" || region == "MO"));
        return traditional ? std::vector<std::string>{"ZH_TW", "ZH"} : std::vector<std::string>{"ZH"};
    }
    if (lang == "nb" || lang == "nn" || lang == "no") return {"NO"};
    // The code table holds both ID and IN for Indonesian; the file looked for is IN.
    if (lang == "id" || lang == "in") return {"IN"};
    // Serbian in Latin letters prefers SH: "sr_RS@latin" gives SH, SR.
    if (lang == "sr" && (script == "latn" || modifier == "latin")) return {"SH", "SR"};
    // The code table has no three-letter languages.
    if (lang.size() != 2) return {};
    std::vector<std::string> out;
    // A regional variant of its own (PT_BR, EN_US) before the plain language.
    if (!region.empty()) {
        const std::string regional = Upper(lang) + "_" + region;
        if (LanguageCodeFromName(regional)) out.push_back(regional);
    }
    out.push_back(Upper(lang));
    return out;
}

// Every candidate of one locale is tried before the next locale: with "pt_BR", "de_DE" and only PT
// and DE available, PT wins. The final "EN" is not checked against `available`, so the caller has
// to.
std::string ChooseStartLanguage(const std::string& saved, const std::vector<std::string>& locales,
                                const std::vector<std::string>& available) {
    auto ships = [&](const std::string& code) {
        return std::find(available.begin(), available.end(), code) != available.end();
    };
    if (!saved.empty() && ships(saved)) return saved;
    for (const std::string& locale : locales)
        for (const std::string& code : LanguagesOfLocale(locale))
            if (ships(code)) return code;
    return "EN";
}

// Tries the value as a code name first, so "pt-br" finds PT_BR, then as a locale, so "zh-Hant" can
// find ZH_TW. Empty when neither is available.
std::string ResolveLanguageName(std::string_view value, const std::vector<std::string>& available) {
    auto ships = [&](const std::string& code) {
        return std::find(available.begin(), available.end(), code) != available.end();
    };
    std::string name = Upper(value);
    std::replace(name.begin(), name.end(), '-', '_');
    if (!name.empty() && ships(name)) return name;
    for (const std::string& code : LanguagesOfLocale(value))
        if (ships(code)) return code;
    return {};
}

// Judges by file name only; Read may still refuse a file listed here for its contents.
std::vector<std::string> LanguageFilesIn(const std::string& languagesDir) {
    namespace fs = std::filesystem;
    std::vector<std::string> out;
    std::error_code ec;
    for (fs::directory_iterator it(languagesDir, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& path = it->path();
        // An error from is_regular_file lands in `ec`, but the increment overwrites it before the
        // loop tests it, so one bad entry doesn't end the listing.
        if (path.extension() != ".json" || !it->is_regular_file(ec)) continue;
        const auto code = LanguageCodeFromName(path.stem().string());
        if (code && *code != LanguageCode::N) out.push_back(path.stem().string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Counts the keys and texts of every loaded language, without container overhead or marked keys.
size_t TextBytesHeld() {
    size_t bytes = 0;
    for (const Language& l : S().languages)
        for (const auto& [key, text] : l.texts) bytes += key.size() + text.size();
    return bytes;
}

}  // namespace bs::L10n
