// The "Testing" scene of non-release builds: a page of big picture buttons, each opening one of
// the developer's demos (the cutscene, the hex field, the walking path with effects) or one of
// the outside-service dialogs, which no screen of the game opens yet. Close and Escape go back
// to the start screen.
#pragma once

#include <string>
#include <vector>

#include "engine/core/function.h"
#include "engine/core/scene_load.h"
#include "framework/checked_behaviour.h"

class GUITestingScreen : public CheckedBehaviour {
    BS_COMPONENT(GUITestingScreen, CheckedBehaviour)
public:
    // What the gate's button asks the gate to open: a page reserved for examples.
    static constexpr const char* TEST_URL = "https://www.example.org/";

    std::string sceneOnClose = "StartScreen";
    std::string title = "Testing";
    bs::Texture* texBackground = nullptr;  // stretched over the screen behind the page

    struct Entry {
        std::string caption;  // under the picture; plain text, this screen is for developers
        std::string icon;     // texture name
        std::function<void(GUITestingScreen&)> open;
    };
    const std::vector<Entry>& Entries() const { return entries_; }
    // Where entry `index` is drawn (its button; the caption sits below it).
    bs::Rect ButtonRect(int index) const;
    bs::Rect CloseRect() const { return rectClose; }
    bool IsLeaving() const { return loadingLevelProgress != nullptr; }
    // Starts loading a scene once; later requests while it loads are dropped.
    void LoadScene(const std::string& scene);

    void Start() override;
    void Update() override;
    void OnGUI() override;
    void OnViewportChanged() override;

protected:
    void OnAwake() override;

private:
    std::vector<Entry> entries_;
    std::vector<bs::Texture*> icons_;
    bs::SceneLoad loadingLevelProgress;
    bs::Rect rectClose, rectTitle;
};
