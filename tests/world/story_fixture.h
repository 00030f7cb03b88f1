// The fixture of the story tests: the real loop on the null backend with the build's content
// (scenes, templates, the shared assets), every class-wide state of the GUI starting from scratch.
#pragma once

#include <cmath>
#include <string>

#include "engine/core/scene.h"
#include "framework/assets.h"
#include "framework/my_audio_settings.h"
#include "gui/gui_scale.h"
#include "gui/gui_utils.h"
#include "gui/popup.h"
#include "services/parental_gate.h"
#include "services/user_satisfaction_survey.h"
#include "tests/support/engine_fixture.h"
#include "world/cutscene.h"

class StoryTest : public bs::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_NE(Assets::Instance(), nullptr);
    }

    static bs::Vec2 Centre(const bs::Rect& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }
    void TapRect(const bs::Rect& r) { Tap(Centre(r)); }
    // Runs frames until the scene is `name` (a load completes within a few frames).
    bool WaitForScene(const std::string& name, int frames = 10) {
        for (int i = 0; i < frames && bs::SceneManager::ActiveSceneName() != name; ++i) RunFrames(1);
        return bs::SceneManager::ActiveSceneName() == name;
    }
    // Whether the last drawn frame drew `texture` (over `rect`, when given).
    bool DrewTexture(const bs::Texture* texture, const bs::Rect* rect = nullptr) const {
        for (const auto& cmd : null.renderer.lastTextures) {
            if (cmd.texture != texture) continue;
            if (!rect) return true;
            if (std::abs(cmd.rect.x - rect->x) < 0.5f && std::abs(cmd.rect.y - rect->y) < 0.5f &&
                std::abs(cmd.rect.width - rect->width) < 0.5f && std::abs(cmd.rect.height - rect->height) < 0.5f)
                return true;
        }
        return false;
    }
    bool DrewTextureNamed(const std::string& name) const {
        for (const auto& cmd : null.renderer.lastTextures)
            if (cmd.texture && cmd.texture->name == name) return true;
        return false;
    }
};
