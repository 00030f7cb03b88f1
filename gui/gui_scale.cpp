#include "gui/gui_scale.h"

#include "engine/platform/platform.h"

float GUIScale::cachedScale = -1;

float GUIScale::Scale() {
    if (cachedScale >= 0) return cachedScale;
    cachedScale = bs::Screen::ReferenceScale(bs::Screen::Width(), bs::Screen::Height());
    return cachedScale;
}

void GUIScale::Reset() { cachedScale = -1; }
