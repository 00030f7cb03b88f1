// One event as the GUI's passes see it. Apart from gui.h so that the focus, which sorts the
// frame's events before any pass runs, needs none of the controls.
#pragma once

#include "engine/core/math.h"
#include "engine/input/input.h"

namespace bs {

enum class GuiEventType { MouseDown, MouseUp, MouseDrag, KeyDown, Repaint, Used };

struct GuiEvent {
    GuiEventType type = GuiEventType::Repaint;
    Vec2 mousePosition;  // pixels, origin top left
    Key key = Key::None;
    void Use() {
        if (type != GuiEventType::Repaint) type = GuiEventType::Used;
    }
};

}  // namespace bs
