// The menus on the real scenes of the content folder: a fresh run on the null backend, with the
// preferences in a file of the test's own folder so that a "restart" can read them back.
#pragma once

#include <string>

#include "engine/core/scene.h"
#include "engine/l10n/localization.h"
#include "engine/platform/platform.h"
#include "engine/platform/preferences.h"
#include "engine/runtime/engine.h"
#include "framework/my_audio_settings.h"
#include "gui/gui_scale.h"
#include "gui/gui_utils.h"
#include "gui/popup.h"
#include "menus/gui_start_screen.h"
#include "menus/paged_flow_menu.h"
#include "tests/support/engine_fixture.h"
#include "util/singleton_template.h"

class MenusTest : public bs::EngineTest {
protected:
    // The preferences in a file, as the binary keeps them; the progress store stays closed.
    void ChooseRunOptions(bs::RunOptions& options) override {
        options.dataDir = TempDir();
        options.preferencesFile = prefsPath = TempDir() + "/preferences.json";
    }

    // Quits the run with everything written, and starts a new one on the same data folder.
    void Restart() {
        bs::Prefs::Save();
        run.Stop();
        std::string error;
        ASSERT_TRUE(run.Start(StartOptions(), error)) << error;
    }

    const std::string& Scene() const { return bs::SceneManager::ActiveSceneName(); }

    // Loads `name` as the first scene and lets redirects and loads settle.
    void Launch(const std::string& name = "StartScreen") {
        ASSERT_TRUE(LoadScene(name));
        RunFrames(4);
    }

    static bs::Vec2 Center(const bs::Rect& r) { return {r.x + r.width * 0.5f, r.y + r.height * 0.5f}; }
    void TapRect(const bs::Rect& r) {
        Tap(Center(r));
        RunFrames(4);  // a scene load it starts completes, and a redirect of that scene too
    }
    void Escape() {
        PressKey(bs::Key::Escape);
        RunFrames(4);
    }
    // A mouse swipe from `from` to `to` over `frames` frames, then the release.
    void Swipe(bs::Vec2 from, bs::Vec2 to, int frames = 10, bool release = true) {
        null.input.MouseMove(from);
        null.input.MouseDown(from);
        RunFrames(1);
        for (int i = 1; i <= frames; ++i) {
            null.input.MouseMove(from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames)));
            RunFrames(1);
        }
        if (release) {
            null.input.MouseUp(to);
            RunFrames(1);
        }
    }

    template <class T>
    T* Find() {
        return bs::FindObjectOfType<T>();
    }

    std::string prefsPath;
};
