// The user's sound switches, sound effects, music and the voice, kept in the preferences store
// under "sound", "music" and "voice" (1 on, 0 off; on when nothing is stored), and a volume for
// each under "sound_volume", "music_volume" and "voice_volume" (0 to 100 per cent, full when
// nothing is stored). Read lazily, once per run; every change is written at once.
#pragma once

class MyAudioSettings {
public:
    enum class Channel { Sound, Music, Voice };
    static constexpr int NUM_CHANNELS = 3;

    static bool IsSoundOn();
    static void SetSoundOn(bool on);
    static bool IsMusicOn();
    static void SetMusicOn(bool on);
    // The spoken instructions and praise: a switch of their own, so that a parent can keep the
    // voice with the effects off (or the other way round).
    static bool IsVoiceOn();
    static void SetVoiceOn(bool on);
    static bool IsOn(Channel channel);
    static void SetOn(Channel channel, bool on);

    // 0 to 100; a stored value outside that range is taken to its nearer end.
    static int VolumePercent(Channel channel);
    static void SetVolumePercent(Channel channel, int percent);
    // The volume as a scale for a clip (0 to 1).
    static float Volume(Channel channel);

    // Forgets what was read, so the next read goes to the store again (tests).
    static void ResetForTests();

private:
    static void Load();

};
