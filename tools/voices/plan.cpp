/*
 * Turns the settings file and the language files into a flat list of jobs, one per language and
 * key whose text is found. LoadPlan reads the settings first, because their languages decide which
 * files are opened next. Problems are collected as lines in the caller's list, so one run shows
 * them together. CacheName then hashes a finished job into the file name under which its clip is
 * kept.
 */
#include "plan.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>

#include "words.h"

namespace brainsprouts::voices {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Changes to how a clip is made (trimming, loudness, encoder settings) bump this, so every cached
// clip is rendered again.
constexpr const char* kRenderVersion = "voices-3";

uint64_t Fnv1a(const std::string& s) {
    uint64_t h = 1469598103934665603ull;
    // Bytes are taken unsigned, so UTF-8 bytes above 127 don't sign-extend and flip the high bits
    // of the hash.
    for (unsigned char c : s) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

bool ReadJson(const fs::path& path, json& out, std::vector<std::string>& errors) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        errors.push_back(path.string() + ": cannot be read");
        return false;
    }
    try {
        out = json::parse(in);
    } catch (const json::exception& e) {
        errors.push_back(path.string() + ": not valid JSON (" + e.what() + ")");
        return false;
    }
    return true;
}

}  // namespace

std::string Job::CacheName() const {
    // The line breaks keep neighbouring numbers apart: pitch 1 with speed 175 and pitch 11 with
    // speed 75 would both read 1175.
    const std::string all = std::string(kRenderVersion) + '\n' + VoiceArgument(settings) + '\n' +
                            std::to_string(settings.pitch) + '\n' + std::to_string(settings.speed) + '\n' + text;
    char name[32];
    std::snprintf(name, sizeof name, "%016llx.opus", static_cast<unsigned long long>(Fnv1a(all)));
    return name;
}

bool LoadPlan(const fs::path& settings_file, const fs::path& languages_dir, Plan& plan, std::vector<std::string>& errors) {
    // The caller's list may already hold errors; only those added here make the result false.
    const std::size_t errors_before = errors.size();
    json settings;
    if (!ReadJson(settings_file, settings, errors)) return false;
    try {
        for (const auto& key : settings.at("keys")) plan.keys.push_back(key.get<std::string>());
        for (const auto& [code, row] : settings.at("languages").items()) {
            VoiceSettings v;
            v.voice = row.at("voice").get<std::string>();
            v.variant = row.value("variant", std::string());
            v.pitch = row.at("pitch").get<int>();
            v.speed = row.at("speed").get<int>();
            v.spacesBetweenWords = row.value("spaces_between_words", false);
            plan.languages[code] = v;
        }
    } catch (const json::exception& e) {
        errors.push_back(settings_file.string() + ": " + e.what());
        return false;
    }
    for (const auto& [code, voice] : plan.languages) {
        const fs::path file = languages_dir / (code + ".json");
        json texts;
        if (!ReadJson(file, texts, errors)) continue;
        if (!texts.is_object()) {
            errors.push_back(file.string() + ": not an object of texts");
            continue;
        }
        for (const auto& key : plan.keys) {
            const auto spoken = texts.find(key + kSpokenSuffix);
            const auto shown = texts.find(key);
            // A spoken entry wins even when it is empty or not a string: that is an error, with no
            // fall back to the shown text.
            const auto& source = spoken != texts.end() ? spoken : shown;
            if (source == texts.end() || !source->is_string() || source->get<std::string>().empty()) {
                errors.push_back(file.string() + ": no text for " + key + " to speak");
                continue;
            }
            std::string text = source->get<std::string>();
            // Spacing happens before the job is stored, so the cache name covers it through the
            // text.
            if (voice.spacesBetweenWords) text = WithSpacesBetweenWords(text, voice.voice);
            plan.jobs.push_back({code, key, std::move(text), voice});
        }
    }
    return errors.size() == errors_before;
}

}  // namespace brainsprouts::voices
