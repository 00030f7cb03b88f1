// The immediate-mode GUI. Components call these from OnGUI; the engine runs one GUI pass per
// input event of the frame and then one repaint pass. Components take their passes in GUI-depth
// order (a lower depth is in front: it sees events first and is drawn last; at equal depth what
// was made later is in front). A control that
// uses an event hides it from the controls behind it. A button returns true in the pass of the
// release that completes a press inside it.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/imgui/gui_event.h"
#include "engine/imgui/skin.h"
#include "engine/input/input.h"

namespace bs {

class Component;
class IRenderer;

namespace GUI {
void SetSkin(GuiSkin* skin);
GuiSkin* Skin();
void SetDepth(int depth);
int Depth();
// A tint multiplied into everything drawn after it is set (reset each pass).
void SetColor(Color color);
Color GetColor();

bool Button(const Rect& rect, std::string_view text, const GuiStyle& style);
bool Button(const Rect& rect, std::string_view text);  // the skin's button style
void Label(const Rect& rect, std::string_view text, const GuiStyle& style);
void Label(const Rect& rect, std::string_view text);
void Box(const Rect& rect, std::string_view text, const GuiStyle& style);
// Stretched over the rectangle.
void DrawTexture(const Rect& rect, const Texture* texture);
void DrawTexture(const Rect& rect, const Texture* texture, const NineSlice& srcBorder);

GuiEvent& CurrentEvent();
// True while a press that started on a control is held.
bool IsAnyControlHot();

// ---- Engine side ----
// Builds this frame's GUI events from the input events.
void BeginFrame(const std::vector<InputEvent>& events);
const std::vector<GuiEvent>& FrameEvents();
// Runs one pass over the components (already in the order the pass wants).
void RunPass(GuiEvent event, const std::vector<Component*>& components);
// The repaint pass's drawing, replayed onto the renderer after the scene.
void Render(IRenderer& renderer);
size_t DrawCommandCount();
// A hash of the repaint pass's draw list (commands and their texts): equal lists look the same.
uint64_t DrawListHash();
void Reset();
}  // namespace GUI

}  // namespace bs
