#include "render.h"

#include <gtest/gtest.h>

#include <cmath>

namespace bs = brainsprouts::synth;

namespace {

bs::Sound render_text(const char* text) {
    bs::Recipe recipe;
    std::vector<bs::ParseError> errors;
    EXPECT_TRUE(bs::parse_recipe(text, "test.recipe", recipe, errors));
    return bs::render(recipe);
}

// A sharp pop over a long quiet bed: bringing the bed to the common loudness would push the
// pop 2 dB over full scale, so the limiter has to hold it.
TEST(Render, LimiterHoldsAHighCrestSoundUnderTheCeilingAtFullLoudness) {
    const bs::Sound sound = render_text(
        "voice hit pop decay=0.3\n"
        "voice bed sine gain=-18\n"
        "note hit 0.5 C5 0.05 1\n"
        "note bed 0 C4 3 0.8\n");
    const bs::Measure m = bs::measure(sound.samples, sound.sample_rate);
    EXPECT_LE(m.peak_db, bs::kPeakLimitDb + 1e-6);
    EXPECT_GT(m.peak_db, bs::kPeakLimitDb - 0.2) << "the test sound no longer needs the limiter";
    EXPECT_NEAR(m.loudness_db, bs::kTargetLoudnessDb, 0.3);
}

TEST(Render, LevelShiftsTheLoudnessAndTheNoteSoundsAtItsPitch) {
    const bs::Sound sound = render_text("level -6\nvoice tone sine bright=0\nnote tone 0 A4 1 0.8\n");
    const bs::Measure m = bs::measure(sound.samples, sound.sample_rate);
    EXPECT_NEAR(m.loudness_db, bs::kTargetLoudnessDb - 6.0, 0.3);
    // Upward zero crossings over the held part count the cycles of A4.
    int crossings = 0;
    const std::size_t from = sound.sample_rate / 10, to = sound.sample_rate * 9 / 10;
    for (std::size_t i = from; i < to; ++i)
        if (sound.samples[i - 1] < 0.0f && sound.samples[i] >= 0.0f) ++crossings;
    EXPECT_NEAR(crossings / 0.8, 440.0, 3.0);
}

}  // namespace
