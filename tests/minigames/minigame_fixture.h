// Plays minigames as a child would: real scene files on the null backend, taps at the screen
// point of a world position, and the sounds that answered them.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/scene.h"
#include "engine/platform/platform.h"
#include "engine/render/camera.h"
#include "framework/assets.h"
#include "input/touch_screen.h"
#include "minigames/game_pointer.h"
#include "tests/support/engine_fixture.h"

namespace bs {

class MinigameTest : public EngineTest {
protected:
    // A minigame built in code, on one object as the minigame scenes carry it (camera, audio
    // source, touch tracker, the minigame, the pointer): `configure` sets the minigame's fields
    // before the object goes live and runs its first frame.
    template <class G, class Configure>
    G* MakeMinigame(Configure configure) {
        SceneObject* o = CreateSceneObject("Game");
        o->SetActive(false);
        o->localPosition = {0, 0, -10};
        o->AddComponent<Camera>();
        o->AddComponent<AudioSource>();
        o->AddComponent<TouchScreen>();
        G* g = o->AddComponent<G>();
        o->AddComponent<GamePointer>();
        configure(*g);
        o->SetActive(true);
        RunFrames(1);
        assets = Assets::Instance();
        return g;
    }

    // Loads the scene and runs its first frame: the first round starts before it.
    void Open(const std::string& scene) {
        ASSERT_TRUE(LoadScene(scene)) << scene;
        RunFrames(1);
        assets = Assets::Instance();
        ASSERT_NE(assets, nullptr);
    }

    // The null input takes pixels from the top left; the camera gives them from the bottom left.
    Vec2 PixelOf(Vec3 world) const {
        const Vec3 p = Camera::Main()->WorldToScreenPoint(world);
        return {p.x, static_cast<float>(Screen::Height()) - p.y};
    }
    void TapWorld(Vec3 world) { Tap(PixelOf(world)); }
    void TapObject(const SceneObject* o) { TapWorld(o->Position()); }

    int Played(const AudioClip* clip) const { return null.audio.CountPlayed(clip); }
    int PlayedCorrect() const {
        int n = 0;
        for (const AudioClip* c : assets->audioCorrect) n += Played(c);
        return n;
    }
    int PlayedWrong() const { return Played(assets->audioWrongTap); }
    int PlayedVictory() const { return Played(assets->audioVictory); }
    int PlayedNewRound() const { return Played(assets->audioNewRound); }
    // Effect sounds only: the scene's music is a looping play and no answer to a tap, and a
    // spoken instruction or praise is a voice, not an effect.
    size_t SoundsSoFar() const {
        size_t n = 0;
        for (const auto& p : null.audio.played) n += !p.loop && !IsVoice(p.clip);
        return n;
    }
    static bool IsVoice(const AudioClip* clip) {
        return clip && clip->path.find("/sounds/voices/") != std::string::npos;
    }

    Assets* assets = nullptr;
};

}  // namespace bs
