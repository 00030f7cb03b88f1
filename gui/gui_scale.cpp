#include "gui/gui_scale.h"

#include <algorithm>

#include "engine/core/run_state.h"
#include "engine/platform/platform.h"

float GUIScale::cachedScale = -1;
int GUIScale::cachedForWidth = 0;
int GUIScale::cachedForHeight = 0;

namespace {
[[maybe_unused]] const bool joinedRunState = bs::RunState::Join("GUIScale", &GUIScale::Reset);
}  // namespace

float GUIScale::Scale() {
    const int w = bs::Screen::Width(), h = bs::Screen::Height();
    if (cachedScale >= 0 && w == cachedForWidth && h == cachedForHeight) return cachedScale;
    cachedScale = bs::Screen::ReferenceScale(w, h);
    cachedForWidth = w;
    cachedForHeight = h;
    return cachedScale;
}

void GUIScale::Reset() { cachedScale = -1; }

bool GUIScale::IsUpright() { return bs::Screen::Height() > bs::Screen::Width(); }

float GUIScale::UprightScale() {
    if (!IsUpright()) return Scale();
    const float w = static_cast<float>(bs::Screen::Width()), h = static_cast<float>(bs::Screen::Height());
    return std::min(w / 320.0f, h / 480.0f);
}

float GUIScale::TextGrowth() {
    const float s = Scale();
    return s > 0 && IsUpright() ? UprightScale() / s : 1.0f;
}
