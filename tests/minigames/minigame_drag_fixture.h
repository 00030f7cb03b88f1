// What the tests of the correction, recall and bucket minigames add to the minigame fixture:
// the GUI buttons that a minigame draws in Game's corners, drags as a finger makes them, a
// switched-on wrong-answer voice, and scenes written by a test next to the shipped content.
#pragma once

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "engine/core/asset.h"
#include "engine/core/scene.h"
#include "engine/imgui/skin.h"
#include "gui/gui_utils.h"
#include "localization/localized_voiceover.h"
#include "tests/minigames/minigame_fixture.h"

namespace bs {

class MinigameDragTest : public MinigameTest {
protected:
    template <class T>
    T* GameOf() const {
        return FindObjectOfType<T>();
    }

    static Rect BtnNext() { return GUIUtils::MakeRect(-52, -52, 48, 48); }
    static Rect BtnBack() { return GUIUtils::MakeRect(4, -52, 48, 48); }
    void Click(const Rect& r) {
        Tap({r.x + r.width / 2, r.y + r.height / 2});
        RunFrames(1);
    }
    // Whether the last frame drew a button of that style over the rectangle.
    bool ButtonShown(const Rect& r, CustomStyle style) const {
        const Texture* face = GUIUtils::GetStyle(style).normal.background;
        for (const auto& t : null.renderer.lastTextures)
            if (t.texture == face && r.Contains({t.rect.x + t.rect.width / 2, t.rect.y + t.rect.height / 2})) return true;
        return false;
    }

    // A finger (the mouse) goes down at `from` and moves to `to` in `steps` frames; it is lifted
    // there unless `release` is false.
    void DragWorld(Vec3 from, Vec3 to, int steps = 8, bool release = true) {
        const Vec2 a = PixelOf(from);
        const Vec2 b = PixelOf(to);
        null.input.MouseMove(a);
        null.input.MouseDown(a);
        RunFrames(1);
        for (int i = 1; i <= steps; ++i) {
            const float k = static_cast<float>(i) / static_cast<float>(steps);
            null.input.MouseMove(a + (b - a) * k);
            RunFrames(1);
        }
        if (release) Lift(to);
    }
    void Lift(Vec3 at) {
        null.input.MouseUp(PixelOf(at));
        RunFrames(2);
    }

    // The wrong-answer voice says a clip of its own in English.
    const AudioClip* SwitchOnWrongVoice() {
        LocalizedVoiceover::SetIsEnabled(true);
        static AudioClip clip;
        clip.name = "test_voice_wrong";
        if (LocalizedRandomVoiceover* v = assets->voiceWrong.get()) v->EN = {&clip};
        return &clip;
    }

    // Scenes of the test beside the shipped content: a content folder of links to the build's
    // content whose scene folder also holds `scenes` (name -> file text).
    void UseTestScenes(const std::map<std::string, std::string>& scenes) {
        namespace fs = std::filesystem;
        const fs::path root = fs::path(TempDir()) / "content";
        fs::create_directories(root / "scenes");
        for (const auto& entry : fs::directory_iterator(TestContentRoot())) {
            if (entry.path().filename() == "scenes") continue;
            fs::create_symlink(entry.path(), root / entry.path().filename());
        }
        for (const auto& entry : fs::directory_iterator(fs::path(TestContentRoot()) / "scenes"))
            fs::create_symlink(entry.path(), root / "scenes" / entry.path().filename());
        for (const auto& [name, text] : scenes) std::ofstream(root / "scenes" / (name + ".json")) << text;
        AssetRegistry::SetContentRoot(root.string());
    }
};

}  // namespace bs
