/*
 * Parses the text of a recipe into its settings, voices and notes. Each line loses its comment, is
 * split into words and wrapped in a Line, through which the statement code reads checked values;
 * the first problem of the line lands in a string that is then stored with the line number. The
 * order of statements matters: a voice comes before the notes that name it, and a bar uses the
 * meter known so far and shifts the notes after it. Parsing goes on after a mistake so one run
 * reports the problems of many lines, and the recipe counts as good only if no error was added.
 */
#include "recipe.h"

#include <charconv>
#include <cmath>
#include <optional>

namespace brainsprouts::synth {
namespace {

// Appends instead of chaining operator+, which trips a false -Wrestrict in g++ 12.
template <typename... Parts>
std::string cat(const Parts&... parts) {
    std::string s;
    (s.append(std::string_view(parts)), ...);
    return s;
}

// The words are views into the line, so the text has to outlive them. Treating the carriage return
// as a blank lets files with Windows line ends parse the same way.
std::vector<std::string_view> split_words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        std::size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r') ++j;
        if (j > i) words.push_back(line.substr(i, j - i));
        i = j;
    }
    return words;
}

// Accepts a word only if all of it is a number, so "3dB" fails. from_chars takes no leading plus,
// which is why it is skipped here, and it does accept "inf" and "nan", which the finite check
// turns away.
std::optional<double> parse_number(std::string_view word) {
    double value = 0.0;
    const char* first = word.data();
    const char* last = word.data() + word.size();
    if (first != last && *first == '+') ++first;
    auto [end, ec] = std::from_chars(first, last, value);
    if (ec != std::errc() || end != last || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<Instrument> parse_instrument(std::string_view word) {
    struct Entry { std::string_view name; Instrument instrument; };
    static constexpr Entry table[] = {
        {"marimba", Instrument::Marimba}, {"xylophone", Instrument::Xylophone},
        {"bell", Instrument::Bell},       {"pluck", Instrument::Pluck},
        {"pop", Instrument::Pop},         {"sine", Instrument::Sine},
        {"pad", Instrument::Pad},         {"sparkle", Instrument::Sparkle},
        {"swish", Instrument::Swish},     {"wood", Instrument::Wood},
    };
    for (const auto& entry : table)
        if (entry.name == word) return entry.instrument;
    return std::nullopt;
}

// Collects the statement of one line; a failed check records the first problem and makes the
// rest of the line a no-op, so statements read as straight-line code.
class Line {
public:
    // The error string belongs to the caller, has to outlive this object and starts empty; empty
    // is what ok() takes as success.
    Line(std::vector<std::string_view> words, std::string& error) : words_(std::move(words)), error_(error) {}

    std::size_t size() const { return words_.size(); }
    // A missing word reads as empty, so callers may ask for one after a failed count without going
    // out of bounds.
    std::string_view word(std::size_t i) const { return i < words_.size() ? words_[i] : std::string_view{}; }
    bool ok() const { return error_.empty(); }

    // Later messages are dropped, as they are often consequences of the first.
    void fail(const std::string& message) {
        if (error_.empty()) error_ = message;
    }

    // The limits count the keyword too, while the message counts only the values after it: limits
    // of 5 and 6 are reported as "4 to 5".
    void expect_count(std::size_t low, std::size_t high) {
        if (words_.size() < low || words_.size() > high) {
            const std::string wanted = low == high ? std::to_string(low - 1)
                                                   : cat(std::to_string(low - 1), " to ", std::to_string(high - 1));
            fail(cat("'", words_[0], "' expects ", wanted, " values, got ", std::to_string(words_.size() - 1)));
        }
    }

    // Both limits are allowed values. On failure it returns low, a harmless number that lets the
    // caller carry on to the end of its statement.
    double number(std::size_t i, const char* what, double low, double high) {
        if (!ok()) return low;
        auto value = parse_number(word(i));
        if (!value) {
            fail(cat(what, " '", word(i), "' is not a number"));
            return low;
        }
        if (*value < low || *value > high) {
            fail(cat(what, " ", word(i), " is outside ", format(low), "..", format(high)));
            return low;
        }
        return *value;
    }

    // Returns 0 on failure, which is never a valid frequency.
    double pitch(std::string_view w) {
        if (!ok()) return 0.0;
        double f = parse_pitch(w);
        if (f <= 0.0) fail(cat("'", w, "' is not a pitch (like C5, F#4, Bb3 or 440hz)"));
        return f;
    }

private:
    static std::string format(double v) {
        char buffer[32];
        auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
        return ec == std::errc() ? std::string(buffer, end) : std::string("?");
    }

    std::vector<std::string_view> words_;
    std::string& error_;
};

constexpr double kMaxBeats = 100000.0;

// Notes refer to a voice by this index, which stays valid because voices are only ever appended.
// Returns -1 when the name is unknown.
int find_voice(const Recipe& recipe, std::string_view name) {
    for (std::size_t i = 0; i < recipe.voices.size(); ++i)
        if (recipe.voices[i].name == name) return static_cast<int>(i);
    return -1;
}

// Reads a line such as "voice lead bell gain=-6 decay=1.5". Settings that are left out keep the
// defaults of Voice, and the first bad setting stops the loop.
void parse_voice(Line& line, Recipe& recipe) {
    if (line.size() < 3) {
        line.fail("'voice' expects a name, an instrument and optional KEY=VALUE settings");
        return;
    }
    Voice voice;
    voice.name = std::string(line.word(1));
    // On a repeated name the first definition stays; the check at the end keeps the second one
    // from being added.
    if (find_voice(recipe, voice.name) >= 0) line.fail(cat("voice '", voice.name, "' is defined twice"));
    auto instrument = parse_instrument(line.word(2));
    if (!instrument) line.fail(cat("unknown instrument '", line.word(2), "'"));
    else voice.instrument = *instrument;
    for (std::size_t i = 3; i < line.size() && line.ok(); ++i) {
        std::string_view setting = line.word(i);
        auto eq = setting.find('=');
        if (eq == std::string_view::npos) {
            line.fail(cat("setting '", setting, "' is not KEY=VALUE"));
            break;
        }
        std::string_view key = setting.substr(0, eq);
        // An empty value, as in "gain=", is no number and is reported here before the key is
        // looked at.
        auto value = parse_number(setting.substr(eq + 1));
        if (!value) {
            line.fail(cat("value of '", key, "' is not a number"));
            break;
        }
        double v = *value;
        // Hands back the value even when it is out of range. That is acceptable because the
        // recorded error makes the whole recipe fail.
        auto in_range = [&](double low, double high) {
            if (v < low || v > high) line.fail(cat("'", key, "' is outside its range"));
            return v;
        };
        if (key == "gain") voice.gain_db = in_range(-60.0, 12.0);
        else if (key == "attack") voice.attack = in_range(0.0, 10.0);
        else if (key == "release") voice.release = in_range(0.0, 10.0);
        else if (key == "decay") voice.decay = in_range(0.05, 20.0);
        else if (key == "glide") voice.glide = in_range(-48.0, 48.0);
        else if (key == "bright") voice.bright = in_range(0.0, 1.0);
        else if (key == "detune") voice.detune = in_range(0.0, 100.0);
        else line.fail(cat("unknown setting '", key, "'"));
    }
    // Even a voice with a bad setting is kept, so the notes that use it do not report again.
    if (find_voice(recipe, voice.name) < 0) recipe.voices.push_back(std::move(voice));
}

// Handles the three statements that make notes. They are collected in a local list first and reach
// the recipe only if the entire line is good.
void parse_notes(Line& line, Recipe& recipe, double offset) {
    std::string_view kind = line.word(0);
    if (kind == "seq") {
        // Seven words are the keyword, five values and one pitch. There is no upper limit, so
        // expect_count does not fit.
        if (line.size() < 7) {
            line.fail("'seq' expects VOICE START STEP DUR VEL and at least one pitch");
            return;
        }
    } else {
        line.expect_count(5, 6);
    }
    if (!line.ok()) return;
    int voice = find_voice(recipe, line.word(1));
    if (voice < 0) {
        line.fail(cat("unknown voice '", line.word(1), "' (define it with 'voice' first)"));
        return;
    }
    // Starts are written relative to the current bar; the offset turns them into positions from
    // the beginning of the piece.
    const double start = offset + line.number(2, "start", 0.0, kMaxBeats);
    std::vector<Note> notes;
    if (kind == "seq") {
        const double step = line.number(3, "step", 1e-3, kMaxBeats);
        const double duration = line.number(4, "duration", 1e-4, kMaxBeats);
        const double velocity = line.number(5, "velocity", 0.0, 1.0);
        // The position comes from the word index, so a "-" is a rest that still takes up its step.
        // With start 0 and step 0.5, "C5 - E5:1" puts C5 at 0 and E5 at 1.0 with velocity 1, while
        // C5 keeps the velocity of the line.
        for (std::size_t i = 6; i < line.size() && line.ok(); ++i) {
            std::string_view w = line.word(i);
            if (w == "-") continue;
            Note note{voice, start + step * static_cast<double>(i - 6), 0.0, duration, velocity};
            auto colon = w.find(':');
            if (colon != std::string_view::npos) {
                auto v = parse_number(w.substr(colon + 1));
                if (!v || *v < 0.0 || *v > 1.0) line.fail(cat("velocity in '", w, "' is not 0..1"));
                else note.velocity = *v;
                // Cuts off the velocity, since the pitch parser accepts nothing after the octave.
                w = w.substr(0, colon);
            }
            note.frequency = line.pitch(w);
            notes.push_back(note);
        }
    } else {
        const double duration = line.number(4, "duration", 1e-4, kMaxBeats);
        // The velocity may be left out for note and chord, but not for seq, where the pitches
        // follow it directly.
        const double velocity = line.size() > 5 ? line.number(5, "velocity", 0.0, 1.0) : 0.8;
        std::string_view pitches = line.word(3);
        std::size_t from = 0;
        // Splits at commas, so "C4,E4,G4" gives three notes with the same start. A stray comma
        // yields an empty pitch, which fails and ends the loop.
        while (line.ok()) {
            auto comma = pitches.find(',', from);
            std::string_view p = pitches.substr(from, comma == std::string_view::npos ? std::string_view::npos : comma - from);
            notes.push_back(Note{voice, start, line.pitch(p), duration, velocity});
            if (comma == std::string_view::npos) break;
            from = comma + 1;
        }
        if (kind == "note" && notes.size() > 1) line.fail("'note' takes one pitch; use 'chord' for several");
    }
    if (line.ok()) recipe.notes.insert(recipe.notes.end(), notes.begin(), notes.end());
}

}  // namespace

// Returns the frequency in hertz, or 0 for anything that is not a pitch. Frequencies can be given
// directly from 1 to 20000 hz.
double parse_pitch(std::string_view word) {
    if (word.size() > 2 && (word.ends_with("hz") || word.ends_with("Hz"))) {
        auto value = parse_number(word.substr(0, word.size() - 2));
        return value && *value >= 1.0 && *value <= 20000.0 ? *value : 0.0;
    }
    if (word.empty()) return 0.0;
    // Semitones above C, because octave numbers change at C and not at A.
    static constexpr int semitone_of_letter[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    char letter = word[0];
    if (letter >= 'a' && letter <= 'g') letter = static_cast<char>(letter - 'a' + 'A');
    if (letter < 'A' || letter > 'G') return 0.0;
    int semitone = semitone_of_letter[letter - 'A'];
    std::size_t i = 1;
    // Only the second character can be an accidental, so "bb3" is B flat. Crossing an octave needs
    // no special case: B#3 gives 11 + 1 = 12 semitones and so the same number as C4.
    if (i < word.size() && (word[i] == '#' || word[i] == 'b')) {
        semitone += word[i] == '#' ? 1 : -1;
        ++i;
    }
    int octave = 0;
    const char* first = word.data() + i;
    const char* last = word.data() + word.size();
    auto [end, ec] = std::from_chars(first, last, octave);
    // The octave is required, has to run to the end of the word and lies in 0..9.
    if (ec != std::errc() || end != last || first == last || octave < 0 || octave > 9) return 0.0;
    // MIDI numbering with A4 as the anchor: (4 + 1) * 12 + 9 = 69, exactly 440 Hz. C5 is 72, three
    // semitones higher, about 523.25 Hz.
    const int midi = (octave + 1) * 12 + semitone;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// New errors are appended to those already in the list, and success is judged by comparing the
// count before and after. After a failure the recipe may be partly filled.
bool parse_recipe(std::string_view text, std::string_view file_name, Recipe& recipe,
                  std::vector<ParseError>& errors) {
    const std::size_t errors_before = errors.size();
    {
        std::string_view base = file_name;
        if (auto slash = base.find_last_of("/\\"); slash != std::string_view::npos) base.remove_prefix(slash + 1);
        // "sounds/music_menu.recipe" becomes "music_menu". A dot in first place does not count as
        // the start of an extension.
        if (auto dot = base.rfind('.'); dot != std::string_view::npos && dot > 0) base = base.substr(0, dot);
        recipe.name = std::string(base);
    }
    double offset = 0.0;
    int line_number = 0;
    int loop_line = 0;
    std::size_t from = 0;
    // The comparison includes the size so that the last line is read even without a newline;
    // stepping to size + 1 is what ends the loop.
    while (from <= text.size()) {
        auto newline = text.find('\n', from);
        std::string_view raw = text.substr(from, newline == std::string_view::npos ? std::string_view::npos : newline - from);
        from = newline == std::string_view::npos ? text.size() + 1 : newline + 1;
        ++line_number;
        // A comment starts with a '#' at the start of a word; inside one it is a sharp (F#4).
        for (std::size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] == '#' && (i == 0 || raw[i - 1] == ' ' || raw[i - 1] == '\t')) {
                raw = raw.substr(0, i);
                break;
            }
        }
        auto words = split_words(raw);
        if (words.empty()) continue;

        // A fresh string for each line, declared before the Line that refers to it, so one bad
        // line does not silence the next.
        std::string error;
        Line line(std::move(words), error);
        std::string_view kind = line.word(0);
        if (kind == "rate") {
            line.expect_count(2, 2);
            recipe.sample_rate = static_cast<int>(line.number(1, "rate", 8000.0, 96000.0));
        } else if (kind == "tempo") {
            line.expect_count(2, 2);
            recipe.tempo = line.number(1, "tempo", 10.0, 400.0);
        } else if (kind == "meter") {
            line.expect_count(2, 2);
            recipe.meter = line.number(1, "meter", 1.0, 32.0);
        } else if (kind == "bar") {
            line.expect_count(2, 2);
            // Bars count from 1: with a meter of 4, bar 3 starts at (3 - 1) * 4 = 8. A later meter
            // statement does not move an offset already computed.
            offset = (line.number(1, "bar", 1.0, kMaxBeats) - 1.0) * recipe.meter;
        } else if (kind == "level") {
            line.expect_count(2, 2);
            recipe.level_db = line.number(1, "level", -40.0, 0.0);
        } else if (kind == "length") {
            line.expect_count(2, 2);
            recipe.length = line.number(1, "length", 1e-3, kMaxBeats);
        } else if (kind == "loop") {
            line.expect_count(1, 1);
            recipe.loop = true;
            loop_line = line_number;
        } else if (kind == "reverb") {
            line.expect_count(3, 3);
            recipe.reverb_size = line.number(1, "reverb size", 0.0, 1.0);
            recipe.reverb_mix = line.number(2, "reverb mix", 0.0, 1.0);
        } else if (kind == "echo") {
            line.expect_count(4, 4);
            recipe.echo_delay = line.number(1, "echo delay", 1e-3, 16.0);
            recipe.echo_feedback = line.number(2, "echo feedback", 0.0, 0.9);
            recipe.echo_mix = line.number(3, "echo mix", 0.0, 1.0);
        } else if (kind == "lowpass") {
            line.expect_count(2, 2);
            recipe.lowpass_hz = line.number(1, "lowpass", 100.0, 20000.0);
        } else if (kind == "voice") {
            parse_voice(line, recipe);
        } else if (kind == "note" || kind == "chord" || kind == "seq") {
            parse_notes(line, recipe, offset);
        } else {
            line.fail(cat("unknown statement '", kind, "'"));
        }
        if (!error.empty()) errors.push_back(ParseError{std::string(file_name), line_number, error});
    }

    // Checked after the last line, since the length may be given below the loop statement. The
    // error points to the line of the loop.
    if (recipe.loop && recipe.length <= 0.0)
        errors.push_back(ParseError{std::string(file_name), loop_line, "'loop' needs a 'length'"});
    // Reported only when nothing else went wrong, because a rejected note line could be the reason
    // the list is empty.
    if (recipe.notes.empty() && errors.size() == errors_before)
        errors.push_back(ParseError{std::string(file_name), line_number, "the recipe has no notes"});
    return errors.size() == errors_before;
}

}  // namespace brainsprouts::synth
