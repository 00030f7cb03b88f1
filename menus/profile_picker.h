// The children's pictures on the start screen when two or more children share the device: large,
// one tap each, so that a child who cannot read finds and taps their own. Laid out as a grid in
// a band of the screen, each picture as big as the band lets all of them be.
#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/imgui/skin.h"

namespace bs {
struct Texture;
}

// The grid that gives `count` squares of one side the largest side in a band of `width` x
// `height`, `gap` apart and at most `maxSide`; of grids with the same side, the one with the
// fewest empty places, then the one of fewer rows.
struct PickerGrid {
    int columns = 0, rows = 0;
    float side = 0;
};
PickerGrid FitPickerGrid(int count, float width, float height, float maxSide, float gap);

class ProfilePicker {
public:
    // The children as the list holds them now, centred in `band` (pixels). A picture whose
    // texture is not there is drawn as `placeholder`.
    void LayOut(const bs::Rect& band, float maxSide, float gap, bs::Texture* placeholder);
    // Draws the pictures as buttons with the pressed look; the id of the child whose picture was
    // pressed in this pass, or 0.
    int Draw() const;
    void Clear();

    const std::vector<bs::Rect>& Rects() const { return rects; }
    const std::vector<int>& Ids() const { return ids; }

private:
    std::vector<bs::Rect> rects;
    std::vector<int> ids;
    std::vector<bs::GuiStyle> styles;
};
