// Keyboard and switch focus for the immediate-mode GUI: every button and every focus target
// drawn in a repaint pass joins that pass's list of places the focus can go. Tab and Shift+Tab
// walk the list in reading order (rows top to bottom, left to right within a row), the arrows
// move to the nearest place in their direction, Enter and Space press the place in focus. With
// scanning on (one switch), the focus steps by itself and Enter or Space presses. The ring is
// shown from the first such key until a pointer goes down, and always while scanning.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/input/input.h"

namespace bs {

struct GuiEvent;
struct Texture;

namespace Focus {

// ---- GUI side (gui.cpp) ----
// Takes the focus keys out of this frame's GUI events: navigation is applied at once to the
// list of the last repaint, Enter and Space stay in as key events for the control in focus
// (or, while no ring shows, only bring it up). A pointer that goes down hides the ring.
void BeginFrame(std::vector<GuiEvent>& events, double now);
// A control drawn in the repaint pass (ids as the GUI makes them).
void Register(uint64_t id, const Rect& rect);
// Whether this key event presses control `id`.
bool IsPress(const GuiEvent& event, uint64_t id);
// A control pressed by a key shows its pressed look for a moment.
bool ShowsPressed(uint64_t id, double now);
void BeginRepaint();
// Orders the list, keeps the focus on a control that is still there (else the nearest, or the
// first one after a scene change) and says where the ring goes; false when no ring is drawn.
bool EndRepaint(double now, uint64_t sceneLoads, Rect& ring, float& thickness);
void Reset();

}  // namespace Focus

namespace GUI {
// A place without a look of its own that the focus can go to (a piece of a minigame): true in
// the pass in which Enter or Space pressed it. Nothing else reaches it.
bool FocusTarget(const Rect& rect);
// Whether the ring is up, where the control in focus is, and the places of the last repaint in
// reading order.
bool IsFocusVisible();
bool FocusedRect(Rect& out);
const std::vector<Rect>& FocusableRects();
// The ring as drawn in the last repaint (empty when none), and the width of its band.
Rect FocusRingRect();
float FocusRingThickness();
// The ring's picture (nine-sliced: a rounded band whose corners stay round).
void SetFocusRingTexture(const Texture* texture);
const Texture* FocusRingTexture();
// One-switch scanning: the focus steps every `seconds` (0: off).
void SetScanInterval(double seconds);
double ScanInterval();
// Whether the mouse is over `rect` with no press held: a screen that draws a control's picture
// itself (under an invisible button) lifts it a little.
bool IsHovered(const Rect& rect);
}  // namespace GUI

}  // namespace bs
