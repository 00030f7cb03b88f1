// What the build speaks: the settings file (keys and per-language voices) read together with the
// language files into one job per language and key.
#pragma once

#include "espeak.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace brainsprouts::voices {

// The suffix of a key that holds the spoken spelling of another key's text.
inline constexpr const char* kSpokenSuffix = "_SPOKEN";

struct Job {
    std::string language;  // code name, e.g. "EN"
    std::string key;       // e.g. "STR_INSTR_MEMORY"
    std::string text;      // what is read aloud
    VoiceSettings settings;
    std::string CacheName() const;  // file name in the cache: a hash of everything that shapes the sound
};

struct Plan {
    std::vector<std::string> keys;
    std::map<std::string, VoiceSettings> languages;
    std::vector<Job> jobs;
};

// False with one line per problem in `errors` (a missing language file or text, a broken
// settings file); the jobs that could be made are still listed.
bool LoadPlan(const std::filesystem::path& settings_file, const std::filesystem::path& languages_dir, Plan& plan,
              std::vector<std::string>& errors);

}  // namespace brainsprouts::voices
