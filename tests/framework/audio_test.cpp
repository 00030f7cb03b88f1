/*
 * Drives the audio settings, the one-shot and looping helpers and the persistent music player
 * against a null backend that records what is played. A setting goes from the preferences store
 * into MyAudioSettings when first read, and from there decides the volume, or the silence, of what
 * the helpers play. The loaded settings and the music player outlive a scene, so the fixture
 * clears both. The music tests write small scenes of their own to disk and judge the player by the
 * voice that carries its clip.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/asset.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/platform/preferences.h"
#include "framework/audio_utils.h"
#include "framework/my_audio_settings.h"
#include "framework/persistent_music_player.h"
#include "tests/support/engine_fixture.h"

using namespace bs;
namespace fs = std::filesystem;

namespace {

class AudioTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        MyAudioSettings::ResetForTests();
    }
    void TearDown() override {
        // The player survives scene loads, so it is removed by name here, and before the base
        // fixture takes the engine down.
        PersistentMusicPlayer::DestroyPersistentPlayer();
        MyAudioSettings::ResetForTests();
        EngineTest::TearDown();
    }
    AudioClip* Clip(const std::string& name) { return AssetRegistry::Get<AudioClip>(name); }
    AudioSource* MakeSource(float volume = 0.5f) {
        auto* s = CreateSceneObject("Speaker")->AddComponent<AudioSource>();
        s->volume = volume;
        return s;
    }
};

TEST_F(AudioTest, SwitchesReadTheStoreOnceWithEverythingOnByDefault) {
    struct Case {
        int sound, music;  // -1: not stored
        bool soundOn, musicOn;
    };
    const Case cases[] = {
        {-1, -1, true, true},  // a fresh installation
        {0, -1, false, true},
        {-1, 0, true, false},
        {0, 0, false, false},
        {2, -7, true, true},  // anything but 0 is on
    };
    for (const auto& c : cases) {
        // Clears what the case before stored, the switched "sound" value at the end of the loop
        // body included. Without it a case with -1 would read that leftover instead of the
        // default.
        Prefs::DeleteAll();
        if (c.sound != -1) Prefs::SetInt("sound", c.sound);
        if (c.music != -1) Prefs::SetInt("music", c.music);
        // The reset comes after the store is filled, so the first IsSoundOn() below loads this
        // case's values and not those of the case before.
        MyAudioSettings::ResetForTests();
        EXPECT_EQ(MyAudioSettings::IsSoundOn(), c.soundOn) << c.sound << " " << c.music;
        EXPECT_EQ(MyAudioSettings::IsMusicOn(), c.musicOn) << c.sound << " " << c.music;
        // Loaded once: a later change in the store behind its back is not seen.
        Prefs::SetInt("sound", c.soundOn ? 0 : 1);
        EXPECT_EQ(MyAudioSettings::IsSoundOn(), c.soundOn);
    }
}

TEST_F(AudioTest, WritesGoToTheStoreAtOnceAndSurviveTheLaterLoad) {
    Prefs::SetInt("music", 0);
    MyAudioSettings::SetSoundOn(false);  // before the first read
    // The default passed to GetInt is the opposite of the expected value, so a key that was never
    // written fails the check instead of passing by chance.
    EXPECT_EQ(Prefs::GetInt("sound", 1), 0);
    EXPECT_FALSE(MyAudioSettings::IsMusicOn());  // the load reads music from the store...
    EXPECT_FALSE(MyAudioSettings::IsSoundOn());  // ...and the sound already written
    MyAudioSettings::SetMusicOn(true);
    MyAudioSettings::SetSoundOn(true);
    EXPECT_EQ(Prefs::GetInt("music", 0), 1);
    EXPECT_EQ(Prefs::GetInt("sound", 0), 1);
    EXPECT_TRUE(MyAudioSettings::IsMusicOn());
}

TEST_F(AudioTest, TheVoiceSwitchAndTheVolumesAreKeptAndReadBackClamped) {
    using C = MyAudioSettings::Channel;
    // A fresh installation: the voice on, every volume full.
    EXPECT_TRUE(MyAudioSettings::IsVoiceOn());
    for (C c : {C::Sound, C::Music, C::Voice}) EXPECT_EQ(MyAudioSettings::VolumePercent(c), 100);

    MyAudioSettings::SetVoiceOn(false);
    MyAudioSettings::SetVolumePercent(C::Sound, 40);
    MyAudioSettings::SetVolumePercent(C::Music, 130);  // beyond the range: full
    MyAudioSettings::SetVolumePercent(C::Voice, -5);   // below it: silent
    EXPECT_EQ(Prefs::GetInt("voice", 1), 0);
    // The default of -1 lies outside the range of 0 to 100, so a missing key cannot pass for a
    // clamped volume.
    EXPECT_EQ(Prefs::GetInt("sound_volume", -1), 40);
    EXPECT_EQ(Prefs::GetInt("music_volume", -1), 100);
    EXPECT_EQ(Prefs::GetInt("voice_volume", -1), 0);
    // A stored value out of range (an old or edited file) is read to its nearer end.
    Prefs::SetInt("voice_volume", 900);
    // Drops the loaded values so that the checks below come from the store: 900 is read as 100,
    // while 40 comes back as it was written.
    MyAudioSettings::ResetForTests();  // the next run
    EXPECT_FALSE(MyAudioSettings::IsVoiceOn());
    EXPECT_TRUE(MyAudioSettings::IsSoundOn());
    EXPECT_EQ(MyAudioSettings::VolumePercent(C::Sound), 40);
    EXPECT_EQ(MyAudioSettings::VolumePercent(C::Voice), 100);
}

TEST_F(AudioTest, EffectsAndVoicesPlayAtTheirOwnVolumeAndUnderTheirOwnSwitch) {
    using C = MyAudioSettings::Channel;
    AudioSource* source = MakeSource(1);
    AudioClip* click = Clip("button_press");
    ASSERT_TRUE(click);
    MyAudioSettings::SetVolumePercent(C::Sound, 50);
    MyAudioSettings::SetVolumePercent(C::Voice, 25);
    AudioUtils::PlaySound(source, click, 0.8f);
    ASSERT_EQ(null.audio.played.size(), 1u);
    // Source volume 1 times the scale 0.8 times the sound channel's 50 percent gives 0.4.
    EXPECT_FLOAT_EQ(null.audio.played[0].volume, 0.4f);
    AudioUtils::PlayVoice(source, click);
    ASSERT_EQ(null.audio.played.size(), 2u);
    // The voice takes its own 25 percent and not the 50 of the effects: 1 times 0.25.
    EXPECT_FLOAT_EQ(null.audio.played[1].volume, 0.25f);

    // Effects off: the voice still speaks; voice off: the effects still sound.
    MyAudioSettings::SetSoundOn(false);
    AudioUtils::PlaySound(source, click);
    AudioUtils::PlayVoice(source, click);
    // Two calls but one new entry: the effect is dropped, and the 0.25 below shows that the entry
    // is the voice.
    ASSERT_EQ(null.audio.played.size(), 3u);
    EXPECT_FLOAT_EQ(null.audio.played[2].volume, 0.25f);
    MyAudioSettings::SetSoundOn(true);
    MyAudioSettings::SetVoiceOn(false);
    AudioUtils::PlayVoice(source, click);
    AudioUtils::PlaySound(source, click);
    ASSERT_EQ(null.audio.played.size(), 4u);
    // Again one of two calls is heard. 0.5 is the effects' volume with the scale left at 1, so
    // this one is the effect and not the voice.
    EXPECT_FLOAT_EQ(null.audio.played[3].volume, 0.5f);
}

TEST_F(AudioTest, OneShotsPlayOnlyWhileSoundIsOn) {
    AudioSource* source = MakeSource(0.5f);
    AudioClip* click = Clip("button_press");
    AudioClip* wrong = Clip("wrong");
    ASSERT_TRUE(click && wrong);

    MyAudioSettings::SetSoundOn(false);
    AudioUtils::PlaySound(source, click);
    AudioUtils::PlayRandomSound(source, {click, wrong});
    AudioUtils::StartLoopingSound(source, click);
    EXPECT_TRUE(null.audio.played.empty());
    // A refused loop must leave the source untouched, since the flag stays on the source after the
    // call.
    EXPECT_FALSE(source->loop);

    MyAudioSettings::SetSoundOn(true);
    AudioUtils::PlaySound(source, click, 0.4f);
    ASSERT_EQ(null.audio.played.size(), 1u);
    EXPECT_EQ(null.audio.played[0].clip, click);
    EXPECT_FLOAT_EQ(null.audio.played[0].volume, 0.2f);  // the source's volume times the scale
    EXPECT_FALSE(null.audio.played[0].loop);
    AudioUtils::PlaySound(source, click);
    EXPECT_FLOAT_EQ(null.audio.played.back().volume, 0.5f);  // scale 1 when left out
}

TEST_F(AudioTest, RandomSoundPicksFromTheListAndNothingWithoutOne) {
    AudioSource* source = MakeSource(1);
    AudioClip* wrong = Clip("wrong");
    // A list of one forces the draw, so all five calls must play that clip.
    for (int i = 0; i < 5; ++i) AudioUtils::PlayRandomSound(source, {wrong});
    EXPECT_EQ(null.audio.CountPlayed(wrong), 5);

    const std::vector<AudioClip*> correct = {Clip("correct_1"), Clip("correct_2"), Clip("correct_3")};
    // Sixty draws over three clips come to about 20 each, so asking for more than 5 leaves wide
    // room for chance and still catches a clip that is never or hardly ever drawn.
    for (int i = 0; i < 60; ++i) AudioUtils::PlayRandomSound(source, correct);
    for (AudioClip* c : correct) EXPECT_GT(null.audio.CountPlayed(c), 5) << c->name;

    const size_t before = null.audio.played.size();
    // An empty list and a null source are allowed input: they play nothing and write nothing to
    // the log.
    AudioUtils::PlayRandomSound(source, {});
    AudioUtils::PlaySound(nullptr, wrong);
    AudioUtils::PlayRandomSound(nullptr, correct);
    EXPECT_EQ(null.audio.played.size(), before);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(AudioTest, LoopingSoundStartsOnItsSourceAndStopsWhateverTheSwitch) {
    AudioSource* source = MakeSource(1);
    AudioClip* alert = Clip("alert");
    AudioUtils::StartLoopingSound(source, alert);
    ASSERT_EQ(null.audio.played.size(), 1u);
    EXPECT_TRUE(null.audio.played[0].loop);
    // The loop is held by the source itself, clip and flag included, which is why StopLooping
    // needs no more than the source.
    EXPECT_EQ(source->clip, alert);
    EXPECT_TRUE(source->IsPlaying());
    MyAudioSettings::SetSoundOn(false);
    // Stopping must not ask the switch first, or a loop begun before sound was turned off could
    // not be ended.
    AudioUtils::StopLooping(source);
    EXPECT_FALSE(source->loop);
    EXPECT_FALSE(source->IsPlaying());
}

// Scenes with a music player, in a content folder of the test's own that borrows the build's sounds.
class MusicPlayerTest : public AudioTest {
protected:
    void SetUp() override {
        AudioTest::SetUp();
        const fs::path root = fs::path(TempDir()) / "content";
        fs::create_directories(root / "scenes");
        fs::create_directory_symlink(fs::path(TestContentRoot()) / "sounds", root / "sounds");
        WriteScene(root, "MenuA", "music_menu");
        WriteScene(root, "MenuA2", "music_menu");
        WriteScene(root, "GameB", "music_game");
        WriteScene(root, "Silent", "");
        // The root is switched before the clips are fetched, so that these pointers are the ones
        // the scenes resolve to. VoiceOf compares clips by pointer and would miss a second copy of
        // the same sound.
        AssetRegistry::SetContentRoot(root.string());
        menu = Clip("music_menu");
        game = Clip("music_game");
        ASSERT_TRUE(menu && game);
    }
    // With an empty clip name the scene gets a camera and no music object, which is how "Silent"
    // is made.
    static void WriteScene(const fs::path& root, const std::string& name, const std::string& clip) {
        std::ofstream out(root / "scenes" / (name + ".json"));
        out << R"({"objects": [{"name": "Camera"})";
        if (!clip.empty())
            out << R"(, {"name": "Music", "components": [{"type": "AudioSource", "clip": ")" << clip
                << R"(", "loop": true, "volume": 0.6}, {"type": "PersistentMusicPlayer"}]})";
        out << "]}";
    }
    // The voice of the last play of `clip`.
    const NullAudio::Voice* VoiceOf(const AudioClip* clip) {
        // The last match in the backend's voices wins, and null comes back if the clip was never
        // played. Callers dereference the result directly, so they ask only after the clip has
        // started. It points into the backend's own storage, so the tests fetch it again for each
        // check.
        const NullAudio::Voice* v = nullptr;
        for (const auto& [id, voice] : null.audio.voices)
            if (voice.clip == clip) v = &voice;
        return v;
    }
    size_t Players() { return FindObjectsOfType<PersistentMusicPlayer>().size(); }

    AudioClip* menu = nullptr;
    AudioClip* game = nullptr;
};

TEST_F(MusicPlayerTest, SameMusicRunsOnAcrossScenesAndDifferentMusicTakesOver) {
    ASSERT_TRUE(LoadScene("MenuA"));
    RunFrames(1);
    EXPECT_EQ(null.audio.CountPlayed(menu), 1);
    ASSERT_TRUE(null.audio.played[0].loop);

    // "Silent" has no player of its own, so the music must carry on without one in the scene. The
    // two menu scenes each bring another player with the same clip, which has to give way to the
    // one already running.
    for (const char* next : {"Silent", "MenuA2", "MenuA"}) {
        ASSERT_TRUE(LoadScene(next));
        RunFrames(2);
        EXPECT_EQ(null.audio.CountPlayed(menu), 1) << next << ": the music did not restart";
        EXPECT_FALSE(VoiceOf(menu)->stopped) << next;
        EXPECT_EQ(Players(), 1u) << next;
    }

    ASSERT_TRUE(LoadScene("GameB"));
    RunFrames(1);
    // A different clip reverses the rule: the arriving player stays and the old one goes, so one
    // voice stops, the other starts and the count of players remains one.
    EXPECT_TRUE(VoiceOf(menu)->stopped);
    EXPECT_EQ(null.audio.CountPlayed(game), 1);
    EXPECT_FALSE(VoiceOf(game)->stopped);
    EXPECT_EQ(Players(), 1u);
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

TEST_F(MusicPlayerTest, TheMusicVolumeScalesThePlayingMusicAtOnce) {
    ASSERT_TRUE(LoadScene("MenuA"));
    RunFrames(1);
    EXPECT_FLOAT_EQ(VoiceOf(menu)->volume, 0.6f);
    MyAudioSettings::SetVolumePercent(MyAudioSettings::Channel::Music, 50);
    RunFrames(1);
    // The scene file's 0.6 times 50 percent gives 0.3. The single frame run after the change is
    // all the player gets to carry it over to the voice already playing.
    EXPECT_FLOAT_EQ(VoiceOf(menu)->volume, 0.3f);
    MyAudioSettings::SetVolumePercent(MyAudioSettings::Channel::Music, 0);
    RunFrames(1);
    EXPECT_FLOAT_EQ(VoiceOf(menu)->volume, 0.0f);
}

TEST_F(MusicPlayerTest, MusicSwitchPausesAndResumesTheOwner) {
    ASSERT_TRUE(LoadScene("MenuA"));
    RunFrames(1);
    MyAudioSettings::SetMusicOn(false);
    PersistentMusicPlayer::Pause();
    EXPECT_TRUE(VoiceOf(menu)->paused);
    MyAudioSettings::SetMusicOn(true);
    PersistentMusicPlayer::Resume();
    EXPECT_FALSE(VoiceOf(menu)->paused);
    EXPECT_EQ(null.audio.CountPlayed(menu), 1);  // resumed, not restarted

    // With music off a new piece takes over silently, and starts when music is switched on.
    MyAudioSettings::SetMusicOn(false);
    ASSERT_TRUE(LoadScene("GameB"));
    RunFrames(1);
    // The takeover does not depend on the switch: the old voice ends although the new piece has
    // not been played yet.
    EXPECT_TRUE(VoiceOf(menu)->stopped);
    EXPECT_EQ(null.audio.CountPlayed(game), 0);
    // The switch is still off at this call and the piece starts all the same, so whether Resume
    // may be called is for the caller to decide.
    PersistentMusicPlayer::Resume();
    EXPECT_EQ(null.audio.CountPlayed(game), 1);

    // Sound effects off leaves the music alone.
    MyAudioSettings::SetSoundOn(false);
    MyAudioSettings::SetMusicOn(true);
    ASSERT_TRUE(LoadScene("MenuA"));
    RunFrames(1);
    // The menu's first player went when the game music took over, so coming back is a fresh start:
    // one play from the beginning of the test and one from here.
    EXPECT_EQ(null.audio.CountPlayed(menu), 2);
}

TEST_F(MusicPlayerTest, DestroyedPlayerLeavesNothingToPauseOrResume) {
    ASSERT_TRUE(LoadScene("MenuA"));
    RunFrames(1);
    PersistentMusicPlayer::DestroyPersistentPlayer();
    RunFrames(1);
    EXPECT_TRUE(VoiceOf(menu)->stopped);
    EXPECT_EQ(Players(), 0u);
    // Both calls work on the current owner of the music and must do nothing when there is none.
    // The count below stays at the single play made before the player was destroyed.
    PersistentMusicPlayer::Resume();
    PersistentMusicPlayer::Pause();
    EXPECT_EQ(null.audio.played.size(), 1u);
    // The next scene with the same music starts it again.
    ASSERT_TRUE(LoadScene("MenuA2"));
    RunFrames(1);
    // Destroying the player must also forget which music was running, or this scene's player would
    // take its clip as already playing and stay silent.
    EXPECT_EQ(null.audio.CountPlayed(menu), 2);
}

}  // namespace
