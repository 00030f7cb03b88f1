// Sound recipes: the small text files under tools/synth/recipes/ that describe every sound
// effect and music loop of the game. This header owns the format and its parser; render.h turns
// a parsed recipe into samples and wav.h writes them out.
//
// One sound per file, named after the file (victory.recipe makes victory.wav). One statement per
// line, words separated by spaces or tabs; a word that starts with '#' begins a comment (a '#'
// inside a word is a sharp). Times and durations are in beats.
//
//   rate HZ                        sample rate, 8000..96000 (default 44100; music uses 22050)
//   tempo BPM                      beats per minute (default 60, so a beat is a second)
//   meter BEATS                    beats per bar, used by `bar` (default 4)
//   bar N                          later start times count from the start of bar N (1 = first)
//   level DB                       loudness relative to the common target (music sits at -6)
//   length BEATS                   length of the sound; without it the sound ends when it has
//                                  rung out. Required with `loop`.
//   loop                           the sound repeats: whatever still rings at the end is folded
//                                  back onto the start, so the end flows into the start
//   reverb SIZE MIX                a gentle room; SIZE and MIX from 0 to 1
//   echo DELAY FEEDBACK MIX        an echo DELAY beats later; FEEDBACK and MIX from 0 to 1
//   lowpass HZ                     soften everything above HZ (one gentle pole)
//   voice NAME INSTRUMENT [KEY=VALUE ...]
//       INSTRUMENT  marimba xylophone bell pluck pop sine pad sparkle swish wood
//       KEY         gain (dB), attack and release (seconds), decay (multiplies the natural
//                   ring), glide (semitones the pitch bends over the note), bright (0..1, the
//                   weight of the upper partials), detune (cents, pad chorus width)
//   note VOICE START PITCH DUR [VEL]        one note; VEL 0..1 (default 0.8)
//   chord VOICE START P,P,... DUR [VEL]     several pitches struck together
//   seq VOICE START STEP DUR VEL P P ...    one note every STEP beats; '-' is a rest and
//                                           P:V gives that note its own velocity
//
// PITCH is a note name (C5, F#4, Bb3; A4 is 440 Hz) or a frequency such as 523.25hz. DUR is how
// long the note is held; struck instruments may ring out sooner, and every note rings on for
// its release after that.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace brainsprouts::synth {

enum class Instrument { Marimba, Xylophone, Bell, Pluck, Pop, Sine, Pad, Sparkle, Swish, Wood };

struct Voice {
    std::string name;
    Instrument instrument = Instrument::Sine;
    double gain_db = 0.0;
    double attack = -1.0;   // seconds; negative: the instrument's own
    double release = -1.0;  // seconds; negative: the instrument's own
    double decay = 1.0;
    double glide = 0.0;
    double bright = -1.0;   // negative: the instrument's own
    double detune = -1.0;   // negative: the instrument's own
};

struct Note {
    int voice = 0;          // index into Recipe::voices
    double start = 0.0;     // beats
    double frequency = 0.0; // Hz
    double duration = 0.0;  // beats
    double velocity = 0.8;
};

struct Recipe {
    std::string name;
    int sample_rate = 44100;
    double tempo = 60.0;
    double meter = 4.0;
    double level_db = 0.0;
    double length = 0.0;    // beats; 0: until the sound has rung out
    bool loop = false;
    double reverb_size = 0.0, reverb_mix = 0.0;
    double echo_delay = 0.0, echo_feedback = 0.0, echo_mix = 0.0;
    double lowpass_hz = 0.0;
    std::vector<Voice> voices;
    std::vector<Note> notes;

    double seconds(double beats) const { return beats * 60.0 / tempo; }
};

struct ParseError {
    std::string file;
    int line = 0;
    std::string message;

    std::string text() const { return file + ":" + std::to_string(line) + ": " + message; }
};

// Parses a whole recipe. Every malformed line adds an error naming the file and line, and
// parsing goes on with the next line, so one run reports all mistakes. Returns true when there
// were none.
bool parse_recipe(std::string_view text, std::string_view file_name, Recipe& recipe,
                  std::vector<ParseError>& errors);

// Frequency in Hz of a note name such as C5, F#4 or Bb3, or of "440hz"; 0 when it is neither.
double parse_pitch(std::string_view word);

}  // namespace brainsprouts::synth
