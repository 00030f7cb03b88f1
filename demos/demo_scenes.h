// The developer's demo scenes of the world pieces, opened from the "Testing" scene of
// non-release builds: a cutscene about the seedling, a hex field to drag around and tap, and a
// walking ladybug among small effects. Each goes back to the scene that opened it with the close
// button (top left) or Escape.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/scene_load.h"
#include "world/cutscene.h"
#include "world/draggable_camera.h"
#include "world/hex_field.h"

// A landscape cutscene that leaves to one scene whichever way it ends (next, back or exit). It
// offers Skip and the OK look on its last line whatever the build-wide switches say: it is
// where those buttons are tried out.
class DemoCutscene : public CutsceneHorizontal {
    BS_COMPONENT(DemoCutscene, CutsceneHorizontal)
public:
    std::string sceneOnLeave = "Testing";
    bs::Texture* texSpeechBgLeft = nullptr;   // bubbles with the tail towards the speaker
    bs::Texture* texSpeechBgRight = nullptr;

    // The landscape layout, with the portraits lifted above the corner buttons and the speech
    // boxes between those buttons, so that nothing covers a face or the text.
    void SetupLayout() override;
    void SwitchToNextScene() override { Leave(); }
    void SwitchToPrevScene() override { Leave(); }
    void ExitCutscene() override { Leave(); }

protected:
    bool IsSkipAllowed() const override { return true; }
    bool ShowOkInLastFrame() const override { return true; }
    const bs::Texture* SpeechBgTexture(bool onRight) const override;
    bs::Rect SpeechTextRect(const bs::Rect& box, bool onRight) const override;

private:
    void Leave();
};

// The close button in the top-left corner and the Escape key of a demo scene: both load
// `sceneOnClose`. While the load runs, only the loading label shows.
class DemoSceneCloser : public CheckedBehaviour {
    BS_COMPONENT(DemoSceneCloser, CheckedBehaviour)
public:
    std::string sceneOnClose = "Testing";
    std::string hint;  // one line at the top (plain text: the demos are for developers)
    bs::Texture* texHintBg = nullptr;

    void Start() override;
    void Update() override;
    void OnGUI() override;
    void OnViewportChanged() override;
    bool IsLeaving() const { return loadingLevelProgress != nullptr; }

private:
    void Close();
    bs::SceneLoad loadingLevelProgress;
    bs::Rect rectClose, rectHint, rectHintBg;
};

// A field of hex tiles made from terrain templates, one per variant; water tiles come from a tile
// model selector, so that their shores follow the neighbours. A tap turns a tile into the next
// terrain with a little pop, and its neighbours are rebuilt to join up with it.
class DemoHexField : public CheckedBehaviour {
    BS_COMPONENT(DemoHexField, CheckedBehaviour)
public:
    static constexpr float COLUMN_STEP = 0.75f;  // flat-topped tiles one unit across
    static constexpr float ROW_STEP = 0.87f;

    int rows = 20;
    int columns = 20;
    std::vector<bs::Ref<bs::SceneObject>> templatesTerrain;  // by variant
    int waterVariant = 1;
    bs::Ref<HexTileModelSelector> waterModels;
    float popSeconds = 0.3f;

    // The tile under a world point, or -1.
    int TileAt(bs::Vec3 world) const;
    bs::Vec3 TilePosition(int index) const;
    // The next terrain for that tile; nothing for an index outside the field.
    void OnTileTapped(int index);
    const HexField* Field() const { return field_.get(); }
    bs::SceneObject* TileObject(int index) const;

protected:
    void OnAwake() override;

private:
    void BuildTile(int index);
    bs::Routine Pop(bs::Ref<bs::SceneObject> tile);

    std::unique_ptr<HexField> field_;
    std::vector<bs::Ref<bs::SceneObject>> tiles_;
};

// The demo field's camera: dragged in the screen plane within its limits, following the finger
// one to one; a tap hands the tile under it to the field.
class DemoHexCamera : public DraggableXYCamera {
    BS_COMPONENT(DemoHexCamera, DraggableXYCamera)
public:
    bs::Ref<DemoHexField> field;
    bool followFinger = true;  // the drag speed becomes the camera's world units per pixel

    void Start() override;
    // A pixel is another length in the world at another screen height.
    void OnViewportChanged() override;
    void OnTap(bs::Vec3 pos) override;
};
