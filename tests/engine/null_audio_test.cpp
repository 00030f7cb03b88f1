// The null audio backend's record of what played, which tests count sounds by.
#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <new>

#include "engine/core/asset.h"
#include "tests/support/engine_fixture.h"

using namespace bs;

namespace {

using NullAudioTest = EngineTest;

// A test that restarts the run frees every asset, and the next run's clip is often made at the
// address of an old one: the old plays must not count as the new clip's, and an old voice must
// not be timed by the new clip.
TEST_F(NullAudioTest, AClipMadeWhereAFreedOneStoodIsANewClip) {
    alignas(AudioClip) std::byte storage[sizeof(AudioClip)];
    auto* old = new (storage) AudioClip;
    old->id = 41;
    old->length = 0.5f;
    const uint32_t oldVoice = null.audio.Play(old, 1, false);
    ASSERT_EQ(null.audio.CountPlayed(old), 1);
    std::destroy_at(old);

    auto* fresh = new (storage) AudioClip;
    fresh->id = 42;
    fresh->length = 0;  // unknown: plays until stopped
    ASSERT_EQ(static_cast<void*>(fresh), static_cast<void*>(storage));
    EXPECT_EQ(null.audio.CountPlayed(fresh), 0) << "the freed clip's play";
    const uint32_t freshVoice = null.audio.Play(fresh, 1, false);
    EXPECT_EQ(null.audio.CountPlayed(fresh), 1);

    RunSeconds(1);
    EXPECT_FALSE(null.audio.IsPlaying(oldVoice)) << "half a second of the old clip is over";
    EXPECT_TRUE(null.audio.IsPlaying(freshVoice));
    std::destroy_at(fresh);
}

}  // namespace
