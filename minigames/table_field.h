// Where a minigame's grid of pieces stands: the largest box it may take and the centre that the
// scene gives it. The tables (GameWithTable) and the memory cards (GameMemory) both lay out on
// one; each sets its own largest box.
#pragma once

#include "engine/core/math.h"
#include "framework/game.h"

struct TableField {
    float fieldMaxWidth = 0;
    float fieldMaxHeight = 0;
    bs::Vec3 tableCenterPos{0, 0.2f, 0};

    // The height of the centre of a grid `height` tall in the play area: the authored one, moved
    // only as far as the grid needs to stay inside; the area's middle when it can't.
    float CenterYIn(const Game::Area& area, float height) const {
        // Clamped by hand: <algorithm> would add 11,000 lines to every minigame that sees this.
        const float lowest = area.bottom + height / 2, highest = area.top - height / 2;
        const float y = tableCenterPos.y;
        return lowest <= highest ? (y < lowest ? lowest : (highest < y ? highest : y)) : (area.bottom + area.top) / 2;
    }
};
