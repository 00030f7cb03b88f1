// A large background picture behind the GUI of a scene, kept in its shape and scaled so that it
// covers the whole screen, centred, with what sticks out cropped on two opposite sides. The
// picture is authored at a fixed base size and stored as a grid of tile textures. A single tile
// makes it the full-screen background of any scene, whatever the screen's shape, and it covers
// the screen again whenever that changes size.
//
// GUIFPSDisplay: a component without behaviour; placing it draws and changes nothing.
#pragma once

#include <vector>

#include "engine/core/math.h"
#include "framework/checked_behaviour.h"

namespace bs {
struct Texture;
}

class TiledAutoscaledBg : public CheckedBehaviour {
    BS_COMPONENT(TiledAutoscaledBg, CheckedBehaviour)
public:
    float baseBgWidth = 4096;
    float baseBgHeight = 3072;
    int tilesColumns = 2;
    int tilesRows = 1;
    std::vector<bs::Texture*> texBgTiles;

    void OnGUI() override;
    // Covers the new screen as at the start.
    void OnViewportChanged() override;

    // The tiles of that scene's backdrop and where they cover a screen of that size, read from
    // the scene's file before anything runs (the first screen's pictures are rasterised while
    // the window opens). Empty for a scene without one.
    static std::vector<std::pair<const bs::Texture*, bs::Rect>> TilesOf(const std::string& sceneName, float width, float height);

    // A rectangle in picture pixels, on the screen.
    bs::Rect GetRectFromBaseRect(const bs::Rect& rectBase);

    float BgWidth() const { return bgWidth; }
    float BgHeight() const { return bgHeight; }
    float BgLeft() const { return bgLeft; }
    float BgTop() const { return bgTop; }
    const std::vector<bs::Rect>& RectBgTiles() const { return rectBgTiles; }

protected:
    void OnAwake() override;

private:
    void DetermineBgSize();
    void CoverScreen(float width, float height);
    void InitBgTiles();

    int numTiles = 0;
    float bgWidth = 0, bgHeight = 0, bgLeft = 0, bgTop = 0;
    bool wasBgSizeDetermined = false;
    std::vector<bs::Rect> rectBgTiles;
};

class GUIFPSDisplay : public CheckedBehaviour {
    BS_COMPONENT(GUIFPSDisplay, CheckedBehaviour)
};
