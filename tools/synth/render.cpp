/*
 * Synthesises a parsed recipe into finished samples and measures finished samples. render()
 * resolves each voice's settings, sizes one mix buffer, and lets an instrument function add each
 * note into it. The struck and plucked instruments, the pop and the plain sine describe themselves
 * as partials and share additive(), while pad, sparkle and swish run loops of their own. Effects
 * then work on the whole mix, followed by trimming and fades for sounds that do not loop, and last
 * by loudness matching through a limiter. That order matters: effects need the summed notes, and
 * loudness has to be measured after whatever still changes the level.
 */
#include "render.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <cstdint>
#include <numbers>

namespace brainsprouts::synth {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
// Partials above this are left out: the sounds are for small ears and cheap speakers.
constexpr double kHighestPartialHz = 8000.0;
// A decaying note stops once it is this far below its start (-80 dB); it is inaudible by then.
constexpr double kSilentRatio = 1e-4;

// A table sine with linear interpolation: fast, and the same on every machine that rounds
// doubles the same way.
class SineTable {
public:
    SineTable() {
        for (int i = 0; i <= kSize; ++i) table_[i] = std::sin(kTwoPi * i / kSize);
    }
    // phase in cycles, any value
    double operator()(double phase) const { return wrapped(phase - std::floor(phase)); }
    // phase in cycles, 0 <= phase < 1
    double wrapped(double phase) const {
        // The phase must stay below 1: at 1.0 the index would be 8192 and the read of i + 1 would
        // pass the end of the table. A phase of 0.25 gives x = 2048 and f = 0, which is the sine's
        // top.
        const double x = phase * kSize;
        const int i = static_cast<int>(x);
        const double f = x - i;
        return table_[i] + (table_[i + 1] - table_[i]) * f;
    }

private:
    static constexpr int kSize = 8192;
    // The one extra entry repeats the start of the cycle, so interpolation from the last step
    // needs no wrap-around.
    std::array<double, kSize + 1> table_{};
};

// The table is built on the first call and shared by every later one.
const SineTable& sine() {
    static const SineTable table;
    return table;
}

// Noise for sparkles and swishes: seeded per note, so runs repeat exactly.
class Noise {
public:
    // The multiplication spreads neighbouring seeds such as 1, 2 and 3 far apart. Zero has to be
    // replaced because the shifts and xors in next() would turn it into zero for ever.
    explicit Noise(std::uint32_t seed) : state_(seed * 2654435761u + 0x9E3779B9u) {
        if (state_ == 0) state_ = 1;
    }
    std::uint32_t next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    // Keeps the top 24 bits and divides by 2^24, so the result can be 0 but stays below 1. pad()
    // relies on that when it uses the value as a start phase for wrapped().
    double uniform() { return (next() >> 8) * (1.0 / 16777216.0); }   // 0..1
    double bipolar() { return uniform() * 2.0 - 1.0; }

private:
    std::uint32_t state_;
};

// Settings of one voice with the instrument's own values filled in.
struct Settings {
    // Attack, release and the held time are in seconds, glide is in semitones and detune in cents;
    // gain is already a linear factor, not dB.
    double attack, release, decay, glide, bright, detune, gain;
};

// A negative attack, release, bright or detune means the recipe left it open, so an explicit 0 is
// honoured. Decay and glide have neutral defaults in Voice and pass straight through. Gain turns
// from dB into a factor: -6 dB becomes about 0.5 and 20 dB becomes 10.
Settings resolve(const Voice& voice) {
    struct Defaults { double attack, release, bright, detune; };
    Defaults d{0.005, 0.05, 0.5, 0.0};
    switch (voice.instrument) {
        case Instrument::Marimba:   d = {0.002, 0.06, 0.5, 0.0}; break;
        case Instrument::Xylophone: d = {0.0015, 0.05, 0.5, 0.0}; break;
        case Instrument::Bell:      d = {0.002, 0.3, 0.5, 0.0}; break;
        case Instrument::Pluck:     d = {0.003, 0.08, 0.5, 0.0}; break;
        case Instrument::Pop:       d = {0.001, 0.02, 0.3, 0.0}; break;
        case Instrument::Sine:      d = {0.012, 0.08, 0.2, 0.0}; break;
        case Instrument::Pad:       d = {0.5, 1.0, 0.4, 7.0}; break;
        case Instrument::Sparkle:   d = {0.002, 0.05, 0.5, 0.0}; break;
        case Instrument::Swish:     d = {0.01, 0.03, 0.5, 0.0}; break;
        case Instrument::Wood:      d = {0.001, 0.03, 0.5, 0.0}; break;
    }
    return Settings{
        voice.attack >= 0.0 ? voice.attack : d.attack,
        voice.release >= 0.0 ? voice.release : d.release,
        voice.decay,
        voice.glide,
        voice.bright >= 0.0 ? voice.bright : d.bright,
        voice.detune >= 0.0 ? voice.detune : d.detune,
        std::pow(10.0, voice.gain_db / 20.0),
    };
}

struct Partial {
    // ratio multiplies the note's frequency, and after tau seconds the partial has fallen to 1/e,
    // about 37 percent, of amp.
    double ratio, amp, tau;  // tau: decay time constant in seconds, 0 = held
};

// One note being written into the mix.
struct NoteJob {
    // A reference to the shared mix, which must not be resized while a job is in use. Instruments
    // add to it rather than assign, so overlapping notes sum.
    std::vector<double>& out;
    int sample_rate;
    // Expected to be zero or more, since the instruments clamp their loops only against the end of
    // the buffer.
    long start;       // sample index of the note's start
    double freq;
    double hold;      // seconds the note is held before its release
    double velocity;
    Settings s;
    std::uint32_t seed;
};

// Raised-cosine attack, and a raised-cosine release after the hold: both end on zero slope.
double envelope(double t, double attack, double hold, double release) {
    // Attack and release are separate factors, so a note let go in the middle of its attack fades
    // from the level it had reached instead of jumping.
    double e = 1.0;
    if (attack > 0.0 && t < attack) e *= 0.5 - 0.5 * std::cos(std::numbers::pi * t / attack);
    if (t > hold) {
        const double r = t - hold;
        // Testing r against release first also covers a release of 0, which ends the note at once
        // without dividing by zero.
        e *= r >= release ? 0.0 : 0.5 + 0.5 * std::cos(std::numbers::pi * r / release);
    }
    return e;
}

// How far the pitch has bent at time t: eases out over the hold.
double glide_factor(double t, double hold, double semitones) {
    if (semitones == 0.0 || hold <= 0.0) return 1.0;
    // Capped at 1, so the pitch stays at its full bend during the release. Halfway through the
    // hold u is 0.5 and g is 0.75: a glide of 12 semitones has already covered 9.
    const double u = std::min(t / hold, 1.0);
    const double g = 1.0 - (1.0 - u) * (1.0 - u);
    return std::pow(2.0, semitones * g / 12.0);
}

// Sum of partials over one base oscillator. `chirp` is an extra pitch factor at a time for
// instruments that sweep by nature (the pop rises, the wood settles).
template <typename Chirp>
void additive(NoteJob& job, const std::vector<Partial>& partials, Chirp chirp) {
    const double sr = job.sample_rate;
    double longest = 0.0;
    // A partial needs ln(10000), about 9.2, time constants to fall by 80 dB, so a tau of 0.5 s
    // lasts 4.6 s. A held partial counts as endless, leaving hold plus release to set the length.
    // With no partials left the length is 0 and the note adds nothing.
    for (const auto& p : partials) longest = std::max(longest, p.tau <= 0.0 ? 1e9 : p.tau * std::log(1.0 / kSilentRatio));
    const double seconds = std::min(job.hold + job.s.release, longest);
    const long count = static_cast<long>(seconds * sr);
    const long end = std::min<long>(job.start + count, static_cast<long>(job.out.size()));

    std::vector<double> amp(partials.size()), fall(partials.size());
    for (std::size_t k = 0; k < partials.size(); ++k) {
        amp[k] = partials[k].amp;
        // Multiplying by this factor once per sample gives the same curve as exp(-t / tau) without
        // calling exp for each sample and partial.
        fall[k] = partials[k].tau <= 0.0 ? 1.0 : std::exp(-1.0 / (partials[k].tau * sr));
    }
    const double gain = job.velocity * job.s.gain;
    double phase = 0.0;
    const SineTable& table = sine();
    for (long n = job.start; n < end; ++n) {
        const double t = (n - job.start) / sr;
        double v = 0.0;
        for (std::size_t k = 0; k < partials.size(); ++k) {
            // phase counts cycles of the fundamental and is deliberately left unwrapped. Ratios
            // such as 3.93 are not whole numbers, so resetting phase at 1 would make those
            // partials jump; the table's call operator wraps each product instead.
            v += amp[k] * table(phase * partials[k].ratio);
            amp[k] *= fall[k];
        }
        job.out[n] += gain * envelope(t, job.s.attack, job.hold, job.s.release) * v;
        // Adding up the momentary frequency, rather than computing freq * t, lets glide and chirp
        // bend the pitch without a break in the waveform.
        phase += job.freq * glide_factor(t, job.hold, job.s.glide) * chirp(t) / sr;
    }
}

// Judges by the written pitch, before any glide or chirp. For a marimba note at 1046.5 Hz the
// partial at 9.2 would lie near 9628 Hz and goes, while the one at 3.93 lies near 4113 Hz and
// stays.
void keep_audible(std::vector<Partial>& partials, double freq) {
    std::erase_if(partials, [&](const Partial& p) { return p.ratio * freq > kHighestPartialHz; });
}

// Decay times shorten as the pitch rises, as on real bars and strings.
double pitch_scaled(double base_tau, double ref_hz, double freq, double power) {
    // At ref_hz the factor is 1. An octave above it with power 0.6 gives 0.5^0.6, about 0.66, so a
    // base of 0.5 s becomes 0.33 s. The clamp keeps extreme pitches from ringing hardly at all or
    // far too long.
    return base_tau * std::clamp(std::pow(ref_hz / freq, power), 0.35, 2.5);
}

void marimba(NoteJob& job) {
    // Harder strokes sound brighter: b is 1 at the default bright of 0.5 and full velocity, 0.92
    // at velocity 0.8 and 0.6 as velocity nears 0. It scales the upper partials and leaves the
    // fundamental alone.
    const double b = 2.0 * job.s.bright * (0.6 + 0.4 * job.velocity);
    const double tau = pitch_scaled(0.5, 523.0, job.freq, 0.6) * job.s.decay;
    // The overtones belong to the stroke and vanish early: with tau at 0.5 s they get 0.08 s and
    // 0.025 s, leaving a nearly pure tone.
    std::vector<Partial> p = {{1.0, 1.0, tau}, {3.93, 0.22 * b, tau * 0.16}, {9.2, 0.05 * b, tau * 0.05}};
    keep_audible(p, job.freq);
    additive(job, p, [](double) { return 1.0; });
}

void xylophone(NoteJob& job) {
    const double b = 2.0 * job.s.bright * (0.6 + 0.4 * job.velocity);
    // Built like the marimba but with a shorter ring, and with a second partial at exactly three
    // times the pitch that is stronger and lasts relatively longer.
    const double tau = pitch_scaled(0.32, 784.0, job.freq, 0.5) * job.s.decay;
    std::vector<Partial> p = {{1.0, 1.0, tau}, {3.0, 0.3 * b, tau * 0.35}, {6.2, 0.08 * b, tau * 0.12}};
    keep_audible(p, job.freq);
    additive(job, p, [](double) { return 1.0; });
}

void bell(NoteJob& job) {
    const double b = 2.0 * job.s.bright * (0.6 + 0.4 * job.velocity);
    // The longest natural ring of the struck instruments, though additive() still ends it at hold
    // plus release. At 880 Hz the two fundamentals below are 2.2 Hz apart and so beat about twice
    // a second.
    const double tau = pitch_scaled(1.1, 880.0, job.freq, 0.4) * job.s.decay;
    // A second, slightly sharp fundamental makes the slow shimmer of a real bell.
    std::vector<Partial> p = {{1.0, 1.0, tau},         {1.0025, 0.35, tau * 0.9},  {2.0, 0.28 * b, tau * 0.6},
                              {2.76, 0.2 * b, tau * 0.4}, {5.4, 0.07 * b, tau * 0.22}, {8.93, 0.03 * b, tau * 0.12}};
    keep_audible(p, job.freq);
    additive(job, p, [](double) { return 1.0; });
}

void pluck(NoteJob& job) {
    const double tau = pitch_scaled(0.9, 220.0, job.freq, 0.4) * job.s.decay;
    // The exponent by which harmonics weaken: smaller is brighter. Default bright at full velocity
    // gives 1.6, so the second harmonic starts at about a third of the first before softening;
    // bright 1 at full velocity gives 1.0.
    const double slope = 2.2 - 1.2 * job.s.bright * (0.6 + 0.4 * job.velocity);
    std::vector<Partial> p;
    for (int n = 1; n <= 10; ++n) {
        const double hz = n * job.freq;
        // Rolls off smoothly with absolute frequency, halving a harmonic at 3000 Hz, so high notes
        // do not turn harsh. The decay on the next line shortens with n as well: the tenth
        // harmonic has tau / 6.4.
        const double soften = 1.0 / (1.0 + (hz / 3000.0) * (hz / 3000.0));
        p.push_back({double(n), std::pow(double(n), -slope) * soften, tau / (1.0 + 0.6 * (n - 1))});
    }
    keep_audible(p, job.freq);
    additive(job, p, [](double) { return 1.0; });
}

void pop(NoteJob& job) {
    const double b = 2.0 * job.s.bright;
    // The same at every pitch, unlike the bars and strings. At decay 1 the pop is inaudible after
    // about 0.28 s. Its pitch starts at 65 percent of the written one and reaches 87 percent after
    // 12 ms.
    const double tau = 0.03 * job.s.decay;
    std::vector<Partial> p = {{1.0, 1.0, tau}, {2.0, 0.15 * b, tau * 0.5}};
    keep_audible(p, job.freq);
    // A bubble's pitch rises as it opens.
    additive(job, p, [](double t) { return 1.0 - 0.35 * std::exp(-t / 0.012); });
}

void soft_sine(NoteJob& job) {
    const double b = 2.0 * job.s.bright;
    // With time constants this long a short note sounds steady, while a long one sinks gently.
    // Default bright makes b 0.4, so the second partial is below 5 percent of the first.
    std::vector<Partial> p = {{1.0, 1.0, 3.0 * job.s.decay}, {2.0, 0.12 * b, 1.0 * job.s.decay}, {3.0, 0.03 * b, 0.5 * job.s.decay}};
    keep_audible(p, job.freq);
    additive(job, p, [](double) { return 1.0; });
}

void wood(NoteJob& job) {
    const double b = 2.0 * job.s.bright;
    // A fixed short ring, about 0.64 s down to silence at decay 1. The sweep begins 18 percent
    // sharp and is down to under 7 percent after 8 ms.
    const double tau = 0.07 * job.s.decay;
    std::vector<Partial> p = {{1.0, 1.0, tau}, {2.57, 0.3 * b, tau * 0.45}, {4.3, 0.1 * b, tau * 0.2}};
    keep_audible(p, job.freq);
    // Struck wood starts a touch sharp and settles.
    additive(job, p, [](double t) { return 1.0 + 0.18 * std::exp(-t / 0.008); });
}

// Keeps its own oscillators instead of using additive(), because each detuned copy needs its own
// phase. The voice's glide has no effect here.
void pad(NoteJob& job) {
    const double sr = job.sample_rate;
    const long count = static_cast<long>((job.hold + job.s.release) * sr);
    const long end = std::min<long>(job.start + count, static_cast<long>(job.out.size()));
    // Three slightly detuned copies drift in and out of phase: the slow movement of a pad.
    const double cents[3] = {-job.s.detune, 0.0, job.s.detune};
    const double weight[3] = {0.7, 1.0, 0.7};
    // The frequency at which a partial is halved: 700 Hz at bright 0, 1420 Hz at the default 0.4
    // and 2500 Hz at 1.
    const double corner = 700.0 + 1800.0 * job.s.bright;
    struct Osc { double step, amp, phase; };
    std::vector<Osc> oscs;
    Noise noise(job.seed);
    for (int c = 0; c < 3; ++c) {
        // 1200 cents make an octave. The default 7 cents shifts 440 Hz by about 1.8 Hz, which sets
        // how slowly the copies drift against each other.
        const double f = job.freq * std::pow(2.0, cents[c] / 1200.0);
        for (int n = 1; n <= 4; ++n) {
            const double hz = n * f;
            if (hz > kHighestPartialHz) break;
            const double soften = 1.0 / (1.0 + (hz / corner) * (hz / corner));
            // Random start phases keep the copies from all peaking together on the attack.
            oscs.push_back({hz / sr, weight[c] * soften / (n * n), noise.uniform()});
        }
    }
    // 2.4 is the sum of the three weights, so adding copies does not make the pad louder than one
    // oscillator set.
    const double gain = job.velocity * job.s.gain / 2.4;
    // body fades towards 0, but just a quarter of the level hangs on it: a long pad settles at 75
    // percent instead of dying away.
    const double sag = std::exp(-1.0 / (2.5 * job.s.decay * sr));
    double body = 1.0;
    const SineTable& table = sine();
    for (long n = job.start; n < end; ++n) {
        const double t = (n - job.start) / sr;
        double v = 0.0;
        for (auto& o : oscs) {
            v += o.amp * table.wrapped(o.phase);
            o.phase += o.step;
            // One subtraction is enough, since partials stop at 8000 Hz and the lowest sample rate
            // is 8000, so a step is at most one cycle. wrapped() needs the phase back below 1.
            if (o.phase >= 1.0) o.phase -= 1.0;
        }
        job.out[n] += gain * envelope(t, job.s.attack, job.hold, job.s.release) * (0.75 + 0.25 * body) * v;
        body *= sag;
    }
}

void sparkle(NoteJob& job) {
    // A shower of tiny pentatonic pings above the note, thinning out as it goes.
    static constexpr int steps[] = {0, 2, 4, 7, 9, 12, 14, 16, 19, 21, 24};
    Noise noise(job.seed);
    const double sr = job.sample_rate;
    // About 18 pings per second of hold, so 0.5 s gives 9, and at least 3 for very short notes.
    const int grains = std::max(3, static_cast<int>(std::lround(18.0 * job.hold)));
    const double tau = 0.08 * job.s.decay;
    // How long one ping is written, attack included. note_tail_seconds() repeats this sum to make
    // room for the last ping, so the two must change together.
    const long ring = static_cast<long>((job.s.attack + tau * std::log(1.0 / kSilentRatio)) * sr);
    for (int i = 0; i < grains; ++i) {
        // Each ping gets its own slot with a random offset inside it, so they stay in order
        // without sounding mechanical. The power below moves them forward: u = 0.5 lands at 0.38
        // of the hold, which crowds the start and thins the end.
        const double u = (i + 0.6 * noise.uniform()) / grains;
        const double when = job.hold * std::pow(u, 1.4);
        // Picks a scale step at random. The halving below drops pings above 5000 Hz by whole
        // octaves, so they keep their place in the scale.
        double f = job.freq * std::pow(2.0, steps[noise.next() % std::size(steps)] / 12.0);
        while (f > 5000.0) f *= 0.5;
        const double amp = (0.4 + 0.6 * noise.uniform()) * (1.0 - 0.7 * when / job.hold);
        const long first = job.start + static_cast<long>(when * sr);
        const long end = std::min<long>(first + ring, static_cast<long>(job.out.size()));
        const double fall = std::exp(-1.0 / (tau * sr));
        double level = amp * job.velocity * job.s.gain * 0.5;
        for (long n = first; n < end; ++n) {
            const double t = (n - first) / sr;
            // The hold of 1e9 keeps the release from starting: envelope() supplies just the soft
            // attack, and level does the fading.
            job.out[n] += level * envelope(t, job.s.attack, 1e9, 1.0) * sine()(f * t);
            level *= fall;
        }
    }
}

void swish(NoteJob& job) {
    // Band-passed noise whose centre sweeps upwards, shaped like a breath.
    Noise noise(job.seed);
    const double sr = job.sample_rate;
    const long count = static_cast<long>(job.hold * sr);
    const long end = std::min<long>(job.start + count, static_cast<long>(job.out.size()));
    // A glide of 0 counts as not given and becomes an octave. The sweep is centred on the written
    // pitch, so 440 Hz runs from about 311 to 622 Hz. Here bright sets the width of the band:
    // higher means narrower and more whistling.
    const double sweep = job.s.glide != 0.0 ? job.s.glide : 12.0;
    const double k = 1.0 / (0.8 + 1.5 * job.s.bright);  // 1/Q
    // Two band-passes in a row: one alone lets too much hiss through above the band.
    double state[2][2] = {{0.0, 0.0}, {0.0, 0.0}};
    const double gain = job.velocity * job.s.gain;
    for (long n = job.start; n < end; ++n) {
        const double u = double(n - job.start) / std::max<long>(count, 1);
        // The cap keeps the tangent below away from half the sample rate, where it grows without
        // bound.
        const double centre = std::min(job.freq * std::pow(2.0, sweep * (u - 0.5) / 12.0), 0.45 * sr);
        const double g = std::tan(std::numbers::pi * centre / sr);
        // A state-variable filter whose coefficients are worked out anew for each sample, because
        // the centre keeps moving. st holds the memories of its two integrators; v1 is the
        // band-pass output, handed on as the input of the second filter.
        const double a1 = 1.0 / (1.0 + g * (g + k));
        const double a2 = g * a1;
        const double a3 = g * a2;
        double v = noise.bipolar();
        for (auto& st : state) {
            const double v3 = v - st[1];
            const double v1 = a1 * st[0] + a2 * v3;
            const double v2 = st[1] + a2 * st[0] + a3 * v3;
            st[0] = 2.0 * v1 - st[0];
            st[1] = 2.0 * v2 - st[1];
            v = v1;
        }
        // Squared below, this starts and ends at zero and peaks halfway, so attack and release are
        // not used and nothing sounds after the hold.
        const double shape = std::sin(std::numbers::pi * u);
        job.out[n] += gain * shape * shape * v;
    }
}

// Freeverb-style room, mono: parallel damped combs into allpasses. Long prime-ish delays so
// the tail stays smooth.
void reverb(std::vector<double>& x, int sample_rate, double size, double mix) {
    static constexpr int comb_delays[] = {1116, 1188, 1277, 1356, 1422, 1491};
    static constexpr int allpass_delays[] = {556, 441, 341, 225};
    // The delays are sample counts for 44100 Hz; scaling keeps the room the same at other rates,
    // so 1116 becomes 558 at 22050.
    const double scale = sample_rate / 44100.0;
    // Runs from 0.70 to 0.96 for SIZE 0 to 1. It has to stay below 1 or the combs would not die
    // away.
    const double feedback = 0.70 + 0.26 * size;
    const double damp = 0.4;
    struct Comb { std::vector<double> line; std::size_t pos = 0; double store = 0.0; };
    struct Allpass { std::vector<double> line; std::size_t pos = 0; };
    std::vector<Comb> combs;
    std::vector<Allpass> allpasses;
    for (int d : comb_delays) combs.push_back({std::vector<double>(std::max(1, int(d * scale))), 0, 0.0});
    for (int d : allpass_delays) allpasses.push_back({std::vector<double>(std::max(1, int(d * scale))), 0});
    for (auto& sample : x) {
        const double in = sample * 0.05;
        double wet = 0.0;
        for (auto& c : combs) {
            const double out = c.line[c.pos];
            // A one-pole low-pass inside the loop: each round trip loses more treble than bass, as
            // sound does in a furnished room.
            c.store = out * (1.0 - damp) + c.store * damp;
            c.line[c.pos] = in + c.store * feedback;
            c.pos = c.pos + 1 == c.line.size() ? 0 : c.pos + 1;
            wet += out;
        }
        for (auto& a : allpasses) {
            const double buffered = a.line[a.pos];
            a.line[a.pos] = wet + buffered * 0.5;
            a.pos = a.pos + 1 == a.line.size() ? 0 : a.pos + 1;
            wet = buffered - wet;
        }
        // The dry sound gives way only partly: MIX 0.2 leaves 0.9 of it, and MIX 1 still leaves
        // half.
        sample = sample * (1.0 - 0.5 * mix) + wet * mix * 2.0;
    }
}

void echo(std::vector<double>& x, int sample_rate, double delay_seconds, double feedback, double mix) {
    const auto delay = std::max<std::size_t>(1, static_cast<std::size_t>(delay_seconds * sample_rate));
    std::vector<double> line(delay, 0.0);
    std::size_t pos = 0;
    double tone = 0.0;  // each repeat is a little darker, like a real echo
    const double a = 1.0 - std::exp(-kTwoPi * 2500.0 / sample_rate);
    for (auto& sample : x) {
        // line[pos] holds what was stored one full delay ago, so it must be read before the next
        // line overwrites it. The filtered value is both heard and fed back, so every repeat
        // passes the filter once more.
        tone += a * (line[pos] - tone);
        line[pos] = sample + feedback * tone;
        pos = pos + 1 == delay ? 0 : pos + 1;
        sample += mix * tone;
    }
}

void lowpass(std::vector<double>& x, int sample_rate, double hz) {
    // The share of the gap to the input closed per sample: 5000 Hz at 44100 gives about 0.51.
    // Lower cutoffs give smaller steps and a duller sound.
    const double a = 1.0 - std::exp(-kTwoPi * hz / sample_rate);
    double y = 0.0;
    for (auto& sample : x) {
        y += a * (sample - y);
        sample = y;
    }
}

// The order is part of the sound: echoes pass through the room, and the low-pass softens both.
// Each effect starts from silence on every call, which is why render() feeds a loop through twice.
void apply_effects(const Recipe& r, std::vector<double>& x) {
    if (r.echo_mix > 0.0) echo(x, r.sample_rate, r.seconds(r.echo_delay), r.echo_feedback, r.echo_mix);
    if (r.reverb_mix > 0.0) reverb(x, r.sample_rate, r.reverb_size, r.reverb_mix);
    if (r.lowpass_hz > 0.0) lowpass(x, r.sample_rate, r.lowpass_hz);
}

// Counts the repeats until an echo has dropped by 60 dB: feedback 0.5 needs about 10, plus the
// first, so 11 delays. The reverb's 1 to 4 s are added on top because the last echo still has to
// ring out in the room.
double effect_tail_seconds(const Recipe& r) {
    double tail = 0.0;
    if (r.echo_mix > 0.0 && r.echo_feedback > 0.0)
        tail += r.seconds(r.echo_delay) * (1.0 + std::log(0.001) / std::log(r.echo_feedback));
    else if (r.echo_mix > 0.0)
        tail += r.seconds(r.echo_delay);
    if (r.reverb_mix > 0.0) tail += 1.0 + 3.0 * r.reverb_size;
    return tail;
}

// How long a note sounds beyond its hold, matching where each instrument's loop stops. Too small a
// value here would cut endings off when render() sizes the buffer.
double note_tail_seconds(const Settings& s, Instrument instrument) {
    switch (instrument) {
        case Instrument::Swish: return 0.0;
        case Instrument::Sparkle: return s.attack + 0.08 * s.decay * std::log(1.0 / kSilentRatio);
        default: return s.release;
    }
}

// Mean energy in dB over blocks of 10 ms, counting those within 20 dB of the loudest. Without the
// gate, pauses and long tails would make a sound seem quieter and render() would turn it up too
// far. Silence and empty input give -200.
double gated_loudness(const std::vector<double>& x, int sample_rate) {
    const std::size_t block = std::max(1, sample_rate / 100);
    std::vector<double> energy;
    for (std::size_t i = 0; i < x.size(); i += block) {
        double sum = 0.0;
        const std::size_t end = std::min(x.size(), i + block);
        for (std::size_t j = i; j < end; ++j) sum += x[j] * x[j];
        energy.push_back(sum / double(end - i));
    }
    if (energy.empty()) return -200.0;
    const double gate = *std::max_element(energy.begin(), energy.end()) * 0.01;  // -20 dB
    double sum = 0.0;
    int used = 0;
    for (double e : energy)
        if (e >= gate && e > 0.0) {
            sum += e;
            ++used;
        }
    return used == 0 ? -200.0 : 10.0 * std::log10(sum / used);
}

// Scales x by `gain`, then keeps every sample under `limit` with a smooth gain curve that
// reaches its lowest at the peak, so loud tops are turned down rather than clipped.
std::vector<double> scale_and_limit(const std::vector<double>& x, double gain, double limit, int sample_rate) {
    std::vector<double> y(x.size());
    for (std::size_t i = 0; i < x.size(); ++i) y[i] = x[i] * gain;
    // At 44100 Hz this is 110 samples to each side, so the gain starts to fall before a peak and
    // recovers after it.
    const long radius = std::max(1, sample_rate / 400);  // 2.5 ms
    const long n = static_cast<long>(y.size());
    std::vector<double> lowest(y.size(), 1.0);
    bool any = false;
    for (long i = 0; i < n; ++i) {
        const double a = std::abs(y[i]);
        if (a <= limit) continue;
        any = true;
        // A sample at 1.0 with a limit of 0.5 needs 0.5. Spreading the smallest need over the
        // whole window is what makes the averaging below hold: each value near the peak is 0.5 or
        // less, so their mean is too.
        const double need = limit / a;
        for (long k = std::max(0L, i - radius); k <= std::min(n - 1, i + radius); ++k)
            lowest[k] = std::min(lowest[k], need);
    }
    if (!any) return y;
    // Running sums give the total of any window a..b as prefix[b + 1] - prefix[a], so averaging
    // costs the same per sample whatever the radius.
    std::vector<double> prefix(y.size() + 1, 0.0);
    for (long i = 0; i < n; ++i) prefix[i + 1] = prefix[i] + lowest[i];
    for (long i = 0; i < n; ++i) {
        // Every value in the window already allows for the peak at i, so their mean does too;
        // at the edges the window is simply shorter.
        const long a = std::max(0L, i - radius), b = std::min(n - 1, i + radius);
        y[i] *= (prefix[b + 1] - prefix[a]) / double(b - a + 1);
    }
    return y;
}

void fade(std::vector<double>& x, int sample_rate) {
    // 3 ms in and 20 ms out, cut to the sound's length if it is shorter. The first and last
    // samples become exactly zero, which prevents clicks.
    const std::size_t in = std::min(x.size(), static_cast<std::size_t>(0.003 * sample_rate));
    const std::size_t out = std::min(x.size(), static_cast<std::size_t>(0.020 * sample_rate));
    for (std::size_t i = 0; i < in; ++i) x[i] *= 0.5 - 0.5 * std::cos(std::numbers::pi * double(i) / double(in));
    for (std::size_t i = 0; i < out; ++i)
        x[x.size() - 1 - i] *= 0.5 - 0.5 * std::cos(std::numbers::pi * double(i) / double(out));
}

// In-place forward transform without scaling. The length must be a power of two. The first loop
// moves values into bit-reversed order, for example 1 and 4 trade places when n is 8, and i < j
// keeps a pair from being swapped back.
void fft(std::vector<std::complex<double>>& a) {
    const std::size_t n = a.size();
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    // Joins transforms of half the length into longer ones, doubling each time; z steps through
    // the roots of unity for the current length.
    for (std::size_t len = 2; len <= n; len <<= 1) {
        const std::complex<double> w(std::cos(kTwoPi / double(len)), -std::sin(kTwoPi / double(len)));
        for (std::size_t i = 0; i < n; i += len) {
            std::complex<double> z(1.0, 0.0);
            for (std::size_t j = 0; j < len / 2; ++j) {
                const auto u = a[i + j], v = a[i + j + len / 2] * z;
                a[i + j] = u + v;
                a[i + j + len / 2] = u - v;
                z *= w;
            }
        }
    }
}

}  // namespace

// Needs every note's voice to be a valid index into the recipe's voices.
Sound render(const Recipe& recipe) {
    const int sr = recipe.sample_rate;
    std::vector<Settings> settings;
    for (const auto& v : recipe.voices) settings.push_back(resolve(v));

    double natural_end = 0.0;
    for (const auto& note : recipe.notes) {
        const auto& s = settings[note.voice];
        natural_end = std::max(natural_end, recipe.seconds(note.start + note.duration) +
                                                note_tail_seconds(s, recipe.voices[note.voice].instrument));
    }
    // A length from the recipe wins, even if it cuts notes short. Otherwise the last note's end
    // plus the effects' tail decides, and trimming later removes what turns out silent.
    const double length = recipe.length > 0.0 ? recipe.seconds(recipe.length) : natural_end + effect_tail_seconds(recipe);
    const auto period = static_cast<std::size_t>(std::llround(length * sr));
    // A loop renders its ringing tails past the end and folds them back onto the start.
    const std::size_t rendered = recipe.loop ? std::max(period, static_cast<std::size_t>(natural_end * sr) + 1) : period;
    std::vector<double> mix(std::max<std::size_t>(rendered, 1), 0.0);

    // Seeds follow the order of the notes, so the same recipe gives the same samples, while
    // inserting a noisy or pad note changes the random details of those after it.
    std::uint32_t seed = 1;
    for (const auto& note : recipe.notes) {
        NoteJob job{mix,
                    sr,
                    std::lround(recipe.seconds(note.start) * sr),
                    note.frequency,
                    recipe.seconds(note.duration),
                    note.velocity,
                    settings[note.voice],
                    seed++};
        switch (recipe.voices[note.voice].instrument) {
            case Instrument::Marimba: marimba(job); break;
            case Instrument::Xylophone: xylophone(job); break;
            case Instrument::Bell: bell(job); break;
            case Instrument::Pluck: pluck(job); break;
            case Instrument::Pop: pop(job); break;
            case Instrument::Sine: soft_sine(job); break;
            case Instrument::Pad: pad(job); break;
            case Instrument::Sparkle: sparkle(job); break;
            case Instrument::Swish: swish(job); break;
            case Instrument::Wood: wood(job); break;
        }
    }

    if (recipe.loop) {
        std::vector<double> folded(period, 0.0);
        // With a period of 1000, sample 2300 lands on 300, so a tail longer than a whole turn
        // folds correctly too. The period must be at least 1.
        for (std::size_t i = 0; i < mix.size(); ++i) folded[i % period] += mix[i];
        // Run the effects over two turns and keep the second: its reverb and echo already carry
        // the tail of the turn before, exactly as when the loop plays on.
        std::vector<double> twice(folded);
        twice.insert(twice.end(), folded.begin(), folded.end());
        apply_effects(recipe, twice);
        mix.assign(twice.begin() + static_cast<long>(period), twice.end());
    } else {
        apply_effects(recipe, mix);
        // Cut what has rung out below hearing, leaving room for the fade.
        double peak = 0.0;
        for (double v : mix) peak = std::max(peak, std::abs(v));
        // 60 dB below the loudest sample.
        const double quiet = peak * 1e-3;
        std::size_t last = mix.size();
        while (last > 0 && std::abs(mix[last - 1]) < quiet) --last;
        // An explicit length is kept to the sample, trailing silence included. The 20 ms added
        // otherwise are the stretch that fade() turns down.
        if (recipe.length <= 0.0) mix.resize(std::min(mix.size(), last + static_cast<std::size_t>(0.02 * sr)));
    }

    // Fade before measuring, so the loudness is that of what ships.
    if (!recipe.loop) fade(mix, sr);
    const double target = kTargetLoudnessDb + recipe.level_db;
    const double limit = std::pow(10.0, kPeakLimitDb / 20.0);
    // A mix measuring 6 dB under the target gets a gain of about 2.
    double gain = std::pow(10.0, (target - gated_loudness(mix, sr)) / 20.0);
    std::vector<double> out = scale_and_limit(mix, gain, limit, sr);
    // The limiter takes a little loudness away; win it back, a few rounds at most.
    for (int round = 0; round < 4; ++round) {
        const double miss = target - gated_loudness(out, sr);
        if (std::abs(miss) < 0.05) break;
        gain *= std::pow(10.0, miss / 20.0);
        // Starts again from the unlimited mix with the new gain, so limiting does not pile up from
        // round to round. If four rounds do not come within 0.05 dB, as with very peaky sounds,
        // the last result stands.
        out = scale_and_limit(mix, gain, limit, sr);
    }

    Sound sound;
    sound.sample_rate = sr;
    sound.loop = recipe.loop;
    sound.samples.assign(out.begin(), out.end());
    return sound;
}

// Reports on samples as they are, changing nothing. Empty or silent input gives -200 dB for both
// levels and 0 for brightness.
Measure measure(const std::vector<float>& samples, int sample_rate) {
    Measure m;
    m.seconds = double(samples.size()) / sample_rate;
    std::vector<double> x(samples.begin(), samples.end());
    double peak = 0.0;
    for (double v : x) peak = std::max(peak, std::abs(v));
    m.peak_db = peak > 0.0 ? 20.0 * std::log10(peak) : -200.0;
    m.loudness_db = gated_loudness(x, sample_rate);

    constexpr std::size_t frame = 2048;
    std::vector<double> spectrum(frame / 2, 0.0);
    std::vector<std::complex<double>> buffer(frame);
    for (std::size_t start = 0; start < x.size(); start += frame) {
        for (std::size_t i = 0; i < frame; ++i) {
            const double window = 0.5 - 0.5 * std::cos(kTwoPi * double(i) / frame);
            // The last frame is filled up with zeros. The window tapers each frame to its edges,
            // so the cuts between frames do not show up as false high frequencies.
            buffer[i] = start + i < x.size() ? x[start + i] * window : 0.0;
        }
        fft(buffer);
        for (std::size_t k = 0; k < frame / 2; ++k) spectrum[k] += std::norm(buffer[k]);
    }
    double weighted = 0.0, total = 0.0;
    // Averages frequency weighted by magnitude: equal strength at 500 and 1500 Hz gives 1000. Bin
    // k stands for k * sample_rate / 2048 Hz, steps of 21.5 Hz at 44100. Bin 0 is skipped because
    // a constant offset is not sound, and the upper half of the transform merely mirrors the lower
    // for real input.
    for (std::size_t k = 1; k < frame / 2; ++k) {
        weighted += std::sqrt(spectrum[k]) * k * sample_rate / double(frame);
        total += std::sqrt(spectrum[k]);
    }
    m.brightness_hz = total > 0.0 ? weighted / total : 0.0;
    return m;
}

}  // namespace brainsprouts::synth
