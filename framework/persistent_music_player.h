// Background music that survives scene changes: the music is the clip of the audio source on
// the player's object. A scene that brings the same clip leaves the music running without a
// break; a different clip takes over. At most one player owns the music at a time.
// The scene's audio source should not play on awake: the player starts it (or not, with the
// music switch off), and a duplicate removes itself before it makes a sound.
#pragma once

#include "engine/audio/audio_source.h"
#include "framework/checked_behaviour.h"

class PersistentMusicPlayer : public CheckedBehaviour {
    BS_COMPONENT(PersistentMusicPlayer, CheckedBehaviour)
public:
    // On the player that owns the music, if any.
    static void Pause();
    static void Resume();
    static void DestroyPersistentPlayer();

    // How far the music goes down while a voice speaks, and how fast it goes there and back
    // (the fraction of full volume per second): smooth, not a jump.
    static constexpr float DUCKED_VOLUME = 0.3f;
    static constexpr float DUCK_SPEED = 2.5f;
    float DuckScale() const { return duckScale; }

    // Follows the voice: down while one speaks, back up after.
    void Update() override;

protected:
    void OnAwake() override;

private:
    bool IsAnotherPersistentPlayerAlive() const;
    bool IsOtherPlayerPlayingDifferentMusic() const;
    bs::AudioSource* Source() const { return GetComponent<bs::AudioSource>(); }

    // The player that owns the music in this run.
    static bs::Ref<PersistentMusicPlayer>& instance();
    float duckScale = 1;
    float appliedScale = 1;  // the duck times the music volume, as last set on the source
};
