// The mixer on SDL's dummy sound driver: voices play, pause, stop and finish.
#include <SDL.h>

#include <cmath>
#include <fstream>

#include "engine/backend/sdl/sdl_audio.h"
#include "engine/core/asset_adding.h"
#include "tests/engine/sdl/sdl_fixture.h"

namespace bs {
namespace {

// A mono 16-bit sine tone as a WAV file.
void WriteTone(const std::string& path, float seconds) {
    // One channel of two-byte samples, so 2 s gives 44100 samples and 88200 bytes. A fraction of a
    // sample is cut off: 0.05 s gives 1102.
    const uint32_t rate = 22050, samples = static_cast<uint32_t>(seconds * rate), bytes = samples * 2;
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size leaves out its own eight bytes: 4 for "WAVE", 24 for the format chunk and 8
    // for the data chunk's header make 36, then come the samples.
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    // Plain PCM first, then the channel count; both happen to be 1.
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    // The step through int16_t keeps the bits of the negative half of the wave; converting a
    // negative double straight to an unsigned type is undefined.
    for (uint32_t i = 0; i < samples; ++i) u16(static_cast<uint16_t>(static_cast<int16_t>(8000 * std::sin(i * 0.1))));
}

class SdlAudioTest : public SdlHeadlessTest {
protected:
    // Registers a clip and returns a pointer the caller does not own. With zero seconds the path
    // is set but no file is written, which gives a test its missing file.
    AudioClip* Clip(const std::string& name, float seconds) {
        auto clip = std::make_unique<AudioClip>();
        clip->name = name;
        clip->path = TempFile(name + ".wav");
        if (seconds > 0) WriteTone(clip->path, seconds);
        // Set by hand because the clip is not loaded from a file here; a loop of 11 s goes to the
        // music stream while one of 1 s takes a channel.
        clip->length = seconds;
        return static_cast<AudioClip*>(AssetRegistry::Add(AudioClip::kKind, std::move(clip)));
    }
};

TEST_F(SdlAudioTest, VoicesPlayPauseAndStop) {
    SdlAudio& audio = sdl->Audio();
    ASSERT_TRUE(audio.HasDevice());
    AudioClip* tone = Clip("tone", 2);
    const uint32_t a = audio.Play(tone, 0.5f, false);
    const uint32_t b = audio.Play(tone, 1, true);
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    EXPECT_NE(a, b);
    EXPECT_TRUE(audio.IsPlaying(a));
    audio.Pause(a);
    EXPECT_TRUE(audio.IsPlaying(a)) << "a paused voice has not finished";
    audio.Resume(a);
    audio.Stop(a);
    EXPECT_FALSE(audio.IsPlaying(a));
    EXPECT_TRUE(audio.IsPlaying(b));
    audio.Stop(b);
    EXPECT_FALSE(audio.IsPlaying(b));
    // Play returns 0 when nothing started, so 0 must not read as a playing voice.
    EXPECT_FALSE(audio.IsPlaying(0));
}

TEST_F(SdlAudioTest, ALongLoopStreamsAsTheOneMusicBesideTheChannels) {
    SdlAudio& audio = sdl->Audio();
    AudioClip* song = Clip("song", 11);
    AudioClip* other = Clip("other", 11);
    AudioClip* tone = Clip("tone", 1);
    const uint32_t music = audio.Play(song, 0.5f, true);
    ASSERT_NE(music, 0u);
    EXPECT_EQ(Mix_PlayingMusic(), 1) << "on the music stream";
    EXPECT_EQ(Mix_Playing(-1), 0) << "no channel taken";
    // Passing -1 asks for the volume without changing it; 0.5 of the maximum 128 is 64.
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 2);
    // Every channel still plays alongside it.
    int started = 0;
    for (int i = 0; i < SdlAudio::kChannels; ++i) started += audio.Play(tone, 1, true) != 0;
    EXPECT_EQ(started, SdlAudio::kChannels);
    // Empties the channels behind the voices' backs, so that the last check of this test counts
    // one channel and not the leftover loops.
    Mix_HaltChannel(-1);
    audio.Pause(music);
    EXPECT_EQ(Mix_PausedMusic(), 1);
    EXPECT_TRUE(audio.IsPlaying(music)) << "paused music has not finished";
    audio.Resume(music);
    EXPECT_EQ(Mix_PausedMusic(), 0);
    audio.SetVolume(music, 1);
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME);
    // A second music ends the first; the first's voice no longer touches the stream.
    const uint32_t next = audio.Play(other, 1, true);
    ASSERT_NE(next, 0u);
    EXPECT_NE(next, music);
    EXPECT_FALSE(audio.IsPlaying(music));
    audio.Stop(music);
    EXPECT_TRUE(audio.IsPlaying(next));
    audio.Stop(next);
    EXPECT_FALSE(audio.IsPlaying(next));
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    // Played once, a long clip is a chunk on a channel as before.
    const uint32_t once = audio.Play(song, 1, false);
    EXPECT_TRUE(audio.IsPlaying(once));
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    EXPECT_EQ(Mix_Playing(-1), 1);
}

TEST_F(SdlAudioTest, TheShippedMusicIsOggOfItsFullLengthAndStreams) {
    for (const char* name : {"music_menu", "music_game"}) {
        SCOPED_TRACE(name);
        const AudioClip* music = AssetRegistry::Get<AudioClip>(name);
        ASSERT_NE(music, nullptr);
        EXPECT_EQ(music->path.substr(music->path.size() - 4), ".ogg");
        EXPECT_GE(music->length, 60.0f);  // read from the file, so the music is streamed
        EXPECT_LT(music->length, 600.0f);
        const uint32_t voice = sdl->Audio().Play(music, 1, true);
        ASSERT_NE(voice, 0u);
        EXPECT_EQ(Mix_PlayingMusic(), 1);
        // Without this stop the first track would still be on the stream when the second is
        // checked.
        sdl->Audio().Stop(voice);
    }
}

TEST_F(SdlAudioTest, AShortClipFinishesAndItsChannelIsReusedUnderANewVoice) {
    SdlAudio& audio = sdl->Audio();
    AudioClip* blip = Clip("blip", 0.05f);
    const uint32_t first = audio.Play(blip, 1, false);
    ASSERT_NE(first, 0u);
    // Waits at most 200 times 10 ms, so a clip that never ends fails the test after about 2 s and
    // does not hang it.
    for (int i = 0; i < 200 && audio.IsPlaying(first); ++i) SDL_Delay(10);
    EXPECT_FALSE(audio.IsPlaying(first));
    // Looped, so it cannot run out by itself before the last check.
    const uint32_t second = audio.Play(blip, 1, true);
    EXPECT_NE(second, first);
    audio.Stop(first);  // a finished voice: must not stop the new one on its channel
    EXPECT_TRUE(audio.IsPlaying(second));
}

TEST_F(SdlAudioTest, AMissingFileIsLoggedOnceAndPlaysNothing) {
    SdlAudio& audio = sdl->Audio();
    AudioClip* missing = Clip("missing", 0);
    EXPECT_EQ(audio.Play(missing, 1, false), 0u);
    // The second try fails like the first but must add no second line to the log.
    EXPECT_EQ(audio.Play(missing, 1, false), 0u);
    EXPECT_EQ(log.Errors().size(), 1u);
}

TEST_F(SdlAudioTest, MoreVoicesThanChannelsSkipTheExtraOnes) {
    SdlAudio& audio = sdl->Audio();
    AudioClip* tone = Clip("tone", 1);
    int started = 0;
    // The loops hold their channels, so the four extra calls find none free and return 0.
    for (int i = 0; i < SdlAudio::kChannels + 4; ++i) started += audio.Play(tone, 1, true) != 0;
    EXPECT_EQ(started, SdlAudio::kChannels);
}

}  // namespace
}  // namespace bs
