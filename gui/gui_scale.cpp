#include "gui/gui_scale.h"

#include "engine/core/run_state.h"
#include "engine/platform/platform.h"

float GUIScale::cachedScale = -1;

namespace {
[[maybe_unused]] const bool joinedRunState = bs::RunState::Join("GUIScale", &GUIScale::Reset);
}  // namespace

float GUIScale::Scale() {
    if (cachedScale >= 0) return cachedScale;
    cachedScale = bs::Screen::ReferenceScale(bs::Screen::Width(), bs::Screen::Height());
    return cachedScale;
}

void GUIScale::Reset() { cachedScale = -1; }
