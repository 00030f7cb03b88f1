/*
 * Finds the grid with the largest squares for a number of pictures, then turns the list of
 * children into button rectangles, ids and styles that Draw walks on each pass. The three vectors
 * run in parallel, one entry per child in list order, and are filled and cleared together. They
 * are a snapshot: after a change to the children or the band, LayOut has to run again.
 */
#include "menus/profile_picker.h"

#include <algorithm>
#include <cmath>

#include "engine/core/asset.h"
#include "engine/imgui/gui.h"
#include "framework/profiles.h"
#include "gui/gui_utils.h"

using namespace bs;

// Tries every column count. For 6 squares in 1000 x 400 with gap 20 and maxSide 150, three to six
// columns all reach 150; four and five leave empty places, and six beat three by having one row.
// With a count of 0, or no room for a positive side, the result keeps side 0.
PickerGrid FitPickerGrid(int count, float width, float height, float maxSide, float gap) {
    PickerGrid best;
    int bestEmpty = 0;
    for (int columns = 1; columns <= count; ++columns) {
        const int rows = (count + columns - 1) / columns;
        const float side = std::min({maxSide, (width - gap * static_cast<float>(columns - 1)) / static_cast<float>(columns),
                                     (height - gap * static_cast<float>(rows - 1)) / static_cast<float>(rows)});
        const int empty = columns * rows - count;
        // Of grids that give the same side, the one with the fewest empty places (three and
        // three, not five and one), then the one of fewer rows.
        const bool same = std::fabs(side - best.side) <= 0.01f;
        if (side > 0 && ((!same && side > best.side) || (same && (empty < bestEmpty || (empty == bestEmpty && rows < best.rows))))) {
            best = {columns, rows, side};
            bestEmpty = empty;
        }
    }
    return best;
}

void ProfilePicker::LayOut(const Rect& band, float maxSide, float gap, Texture* placeholder) {
    // Cleared before the early return below, so that a band with no room leaves nothing to draw or
    // tap instead of the old pictures.
    Clear();
    const std::vector<Profiles::Profile>& all = Profiles::All();
    const int n = static_cast<int>(all.size());
    const PickerGrid grid = FitPickerGrid(n, band.width, band.height, maxSide, gap);
    if (grid.side <= 0) return;
    const float gridHeight = grid.side * static_cast<float>(grid.rows) + gap * static_cast<float>(grid.rows - 1);
    const float top = band.y + (band.height - gridHeight) * 0.5f;
    for (int i = 0; i < n; ++i) {
        // With 5 children in 3 columns, child 4 gets row 1, column 1, and that row holds min(3, 5
        // - 3) = 2 pictures.
        const int row = i / grid.columns, column = i % grid.columns;
        // A short last row stands in the middle, under the full ones.
        const int inRow = std::min(grid.columns, n - row * grid.columns);
        const float rowWidth = grid.side * static_cast<float>(inRow) + gap * static_cast<float>(inRow - 1);
        const float left = band.x + (band.width - rowWidth) * 0.5f;
        rects.push_back({left + static_cast<float>(column) * (grid.side + gap), top + static_cast<float>(row) * (grid.side + gap),
                         grid.side, grid.side});
        ids.push_back(all[static_cast<size_t>(i)].id);
        // The picture is the whole button, with the pressed look of every picture button.
        GuiStyle style = GUIUtils::GetStyle(CustomStyle::BTN_CLOSE);
        style.name = "BTN_PROFILE";
        Texture* picture = AssetRegistry::Get<Texture>(Profiles::PictureTexture(all[static_cast<size_t>(i)].picture), false);
        style.normal.background = picture && !picture->placeholder ? picture : placeholder;
        style.hover.background = nullptr;
        style.active.background = nullptr;
        styles.push_back(std::move(style));
    }
}

int ProfilePicker::Draw() const {
    // The loop goes on after a press so that the remaining pictures are still drawn in that pass.
    // 0 stands for no press, so no child may have it as an id.
    int tapped = 0;
    for (size_t i = 0; i < rects.size(); ++i)
        if (GUI::Button(rects[i], "", styles[i])) tapped = ids[i];
    return tapped;
}

void ProfilePicker::Clear() {
    rects.clear();
    ids.clear();
    styles.clear();
}
