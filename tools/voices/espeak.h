// Runs espeak-ng as a child process: text goes in on its standard input (never through a shell,
// so a text can hold any character), WAV or phoneme mnemonics come back on its standard output.
#pragma once

#include <string>

namespace brainsprouts::voices {

struct VoiceSettings {
    std::string voice;    // espeak-ng voice name, e.g. "en-us"
    std::string variant;  // e.g. "f3"; empty for the voice's own
    int pitch = 50;       // 0..99
    int speed = 175;      // words per minute
    // Spaces put between the words of a script written without them (Thai), found by ICU's
    // word break iterator, before the text reaches espeak-ng.
    bool spacesBetweenWords = false;
};

// The voice argument espeak-ng takes: "en-us+f3".
std::string VoiceArgument(const VoiceSettings& settings);

// The spoken text as a WAV file (espeak-ng's own: 16-bit mono). False, with `error` set, when
// espeak-ng cannot be started or fails.
bool SpeakToWav(const VoiceSettings& settings, const std::string& text, std::string& wav, std::string& error);

// espeak-ng's phoneme mnemonics for the text (-x), as it would speak it.
bool Phonemes(const VoiceSettings& settings, const std::string& text, std::string& phonemes, std::string& error);

}  // namespace brainsprouts::voices
