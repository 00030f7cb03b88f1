/*
 * Derives the GUI's scale factors from the current screen size. Only Scale is cached, together
 * with the width and height it was computed for; the upright factor and the text growth are worked
 * out at each call on top of it.
 */
#include "gui/gui_scale.h"

#include <algorithm>

#include "engine/core/run_state.h"
#include "engine/platform/platform.h"
#include "framework/game_slots.h"

namespace {
// What GUIScale keeps from one call to the next, for the run.
struct GUIScaleState {
    float cachedScale = -1;  // below 0: not computed yet
    int cachedForWidth = 0, cachedForHeight = 0;
};
GUIScaleState& Kept() { return GameLocal<GUIScaleState>(GameSlot::GuiScale); }
}  // namespace

namespace {
[[maybe_unused]] const bool joinedRunState = bs::RunState::Join("GUIScale", &GUIScale::Reset);
}  // namespace

float GUIScale::Scale() {
    const int w = bs::Screen::Width(), h = bs::Screen::Height();
    if (Kept().cachedScale >= 0 && w == Kept().cachedForWidth && h == Kept().cachedForHeight) return Kept().cachedScale;
    Kept().cachedScale = bs::Screen::ReferenceScale(w, h);
    Kept().cachedForWidth = w;
    Kept().cachedForHeight = h;
    return Kept().cachedScale;
}

// A negative scale alone forces the next Scale call to compute again, whatever size is remembered.
void GUIScale::Reset() { Kept().cachedScale = -1; }

bool GUIScale::IsUpright() { return bs::Screen::Height() > bs::Screen::Width(); }

float GUIScale::UprightScale() {
    if (!IsUpright()) return Scale();
    const float w = static_cast<float>(bs::Screen::Width()), h = static_cast<float>(bs::Screen::Height());
    // The tighter side decides: 640 x 1136 gives min(2.0, 2.37) = 2.0.
    return std::min(w / 320.0f, h / 480.0f);
}

float GUIScale::TextGrowth() {
    const float s = Scale();
    return s > 0 && IsUpright() ? UprightScale() / s : 1.0f;
}

bool GUIScale::IsNarrowerThanReference() {
    const float s = Scale();
    // The half unit of slack keeps a width that division leaves just under 480 from counting as
    // narrower.
    return s > 0 && static_cast<float>(bs::Screen::Width()) / s < 479.5f;
}
