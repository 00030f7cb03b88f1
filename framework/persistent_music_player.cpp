#include "framework/persistent_music_player.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/wake.h"
#include "framework/game_slots.h"
#include "framework/my_audio_settings.h"
#include "framework/voice_player.h"

using namespace bs;

Ref<PersistentMusicPlayer>& PersistentMusicPlayer::instance() {
    return GameLocal<Ref<PersistentMusicPlayer>>(GameSlot::PersistentMusicPlayer);
}

BS_REGISTER_COMPONENT(PersistentMusicPlayer);
void PersistentMusicPlayer::DescribeFields(TypeBuilder<PersistentMusicPlayer>& t) {
    t.StaticField("instance", &PersistentMusicPlayer::instance).Private().NonSerialized();
    t.Requires<AudioSource>();
    t.Field("duckScale", &PersistentMusicPlayer::duckScale).Private().NonSerialized();
}

void PersistentMusicPlayer::OnAwake() {
    CheckedBehaviour::OnAwake();
    if (IsAnotherPersistentPlayerAlive()) {
        if (!IsOtherPlayerPlayingDifferentMusic()) {
            Destroy(GetSceneObject());
            return;
        }
        DestroyPersistentPlayer();
    }
    instance() = this;
    DontDestroyOnLoad(GetSceneObject());
    if (MyAudioSettings::IsMusicOn()) {
        if (AudioSource* source = Source()) source->Play();
    } else {
        Pause();
    }
}

void PersistentMusicPlayer::Pause() {
    if (PersistentMusicPlayer* player = instance().get())
        if (AudioSource* source = player->Source()) source->Pause();
}

// Picks up where the pause left off; a source that never started (music off at take-over)
// starts from the beginning.
void PersistentMusicPlayer::Resume() {
    if (PersistentMusicPlayer* player = instance().get())
        if (AudioSource* source = player->Source()) {
            if (source->IsPaused()) source->UnPause();
            else if (!source->IsPlaying()) source->Play();
        }
}

void PersistentMusicPlayer::DestroyPersistentPlayer() {
    if (PersistentMusicPlayer* player = instance().get()) Destroy(player->GetSceneObject());
    instance().Reset();
}

bool PersistentMusicPlayer::IsAnotherPersistentPlayerAlive() const {
    const PersistentMusicPlayer* other = instance().get();
    return other && other != this;
}

bool PersistentMusicPlayer::IsOtherPlayerPlayingDifferentMusic() const {
    const AudioSource* mine = Source();
    const AudioSource* theirs = instance() ? instance()->Source() : nullptr;
    const AudioClip* myClip = mine ? mine->clip : nullptr;
    const AudioClip* theirClip = theirs ? theirs->clip : nullptr;
    return myClip != theirClip;
}

void PersistentMusicPlayer::Update() {
    const bool speaking = VoicePlayer::IsSpeaking();
    const float target = speaking ? DUCKED_VOLUME : 1.0f;
    // The parent's music volume, under the duck.
    const float volume = MyAudioSettings::Volume(MyAudioSettings::Channel::Music);
    // Unducked and staying so, at the volume already set: nothing to do.
    if (duckScale == 1.0f && target == 1.0f && appliedScale == volume) return;
    // The fade moves every frame; a held duck only has to notice the voice's end soon.
    if (duckScale != target) Wake::Animating();
    else if (speaking) Wake::In(0.1);
    const float step = DUCK_SPEED * Time::deltaTime();
    duckScale = duckScale < target ? std::min(target, duckScale + step) : std::max(target, duckScale - step);
    // Set in every ducked frame, so music that restarts meanwhile comes in ducked too.
    appliedScale = duckScale * volume;
    if (AudioSource* source = Source()) source->SetVolumeScale(appliedScale);
}
