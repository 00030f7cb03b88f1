// The fixture of the round framework's tests: the real loop on the null backend, the build's
// shared assets, and scenes from tests/framework/content. Every class-wide state of the GUI and
// the framework starts from scratch.
#pragma once

#include <string>

#include "localization/localized_voiceover.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "framework/assets.h"
#include "framework/game.h"
#include "framework/my_audio_settings.h"
#include "framework/scenes_navigation.h"
#include "gui/gui_scale.h"
#include "gui/gui_utils.h"
#include "gui/popup.h"
#include "services/parental_gate.h"
#include "services/user_satisfaction_survey.h"
#include "tests/support/engine_fixture.h"

class RoundTest : public bs::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The shared assets (and the templates they name) come from the build's content;
        // scenes from the tests' own folder.
        assets = Assets::Instance();
        ASSERT_NE(assets, nullptr);
        bs::AssetRegistry::SetContentRoot(BRAINSPROUTS_SOURCE_DIR "/tests/framework/content");
        // The tests' own folder has no spoken clips; voices are tested on the shipped scenes.
        LocalizedVoiceover::SetIsEnabled(false);
    }

    // Whether the last frame drew a texture of that name (a button's face, a dialog).
    bool DrewTexture(const std::string& name) const {
        for (const auto& t : null.renderer.lastTextures)
            if (t.texture && t.texture->name == name) return true;
        return false;
    }
    // The text drawn last frame within `r` (labels draw inside their style's padding); "" if none.
    std::string TextIn(const bs::Rect& r) const {
        for (const auto& t : null.renderer.lastTexts)
            if (t.rect.x >= r.x - 0.5f && t.rect.y >= r.y - 0.5f && t.rect.x + t.rect.width <= r.x + r.width + 0.5f &&
                t.rect.y + t.rect.height <= r.y + r.height + 0.5f)
                return t.text;
        return "";
    }
    int PlayedCount(const bs::AudioClip* clip) const { return null.audio.CountPlayed(clip); }
    void TapCentreOf(const bs::Rect& r) { Tap({r.x + r.width / 2, r.y + r.height / 2}); }
    // Jumps the virtual clock so that the next frame runs at `seconds` (or just after).
    void RunFrameAt(double seconds) {
        const double now = null.clock.Now();
        if (seconds > now) null.clock.Advance(seconds - now);
        RunFrames(1);
    }

    // Runs frames of 1/60 s until the engine time reaches `seconds`.
    void RunUntil(double seconds) {
        while (bs::Time::time() < seconds - 1e-4) RunFrames(1);
    }

    Assets* assets = nullptr;
};
