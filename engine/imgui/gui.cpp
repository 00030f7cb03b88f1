/*
 * Turns input events into GUI events, runs the components' OnGUI once per event, and records what
 * the repaint pass draws for a renderer to replay later. BeginFrame empties the lists and fills
 * the events, RunPass sends one event through the components, and Render and DrawListHash read the
 * finished commands. They share one State, which holds the current event, the control with the
 * press, the pointer and the commands. Controls are told apart only by the order of their calls,
 * so a component has to make the same control calls from the press to the release.
 */
#include "engine/imgui/gui.h"

#include <algorithm>
#include <string>

#include "engine/core/component.h"
#include "engine/core/run_context.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/imgui/focus.h"
#include "engine/render/frame_hash.h"
#include "engine/render/renderer.h"

namespace bs {

namespace {

// One recorded drawing step. Text and font are kept as offsets because the arena may move its
// bytes while it grows, which would leave earlier string views dangling.
struct DrawCommand {
    enum class Type { Texture, Text, Rect } type;
    TextureDrawCmd texture;
    TextDrawCmd text;  // text points into the arena by offset until Render
    size_t textOffset = 0, textLength = 0;
    size_t fontOffset = 0, fontLength = 0;
    Rect rect;
    Color color;
};

struct State {
    GuiSkin* skin = nullptr;
    int depth = 0;
    Color tint = Color::White();
    GuiEvent event;
    std::vector<GuiEvent> frameEvents;
    std::vector<DrawCommand> commands;
    std::string arena;
    uint64_t hotControl = 0;  // the control holding the press
    // The handle slot of the component whose OnGUI is running; it forms the upper part of its
    // controls' ids.
    uint64_t componentKey = 0;
    // Counts the controls of the running component within this pass; RunPass sets it back to 0
    // before each OnGUI.
    uint32_t controlIndex = 0;
    // Where the pointer was last seen. Key events and the repaint, which bring no position of
    // their own, borrow it.
    Vec2 lastPointer;
    bool pointerDown = false;
    int pointerFinger = -1;  // the finger whose press the GUI follows; -1 for the mouse
    // The pointer last seen is a mouse: only a mouse hovers (a finger that left the glass is gone).
    bool pointerIsMouse = false;
    const Texture* focusRing = nullptr;
    GuiStyle fallback;
    State() {
        // Room for an ordinary frame up front; the containers still grow when a frame needs more.
        frameEvents.reserve(32);
        commands.reserve(512);
        arena.reserve(16384);
    }
};

State& S() { return RunLocal<State>(RunSlot::Gui); }

// Slot in the upper bits, running number in the lower 20: the first control of slot 3 gets 3 *
// 1048576 + 1 = 3145729. The number is raised before use, so an id is not 0 and hotControl can use
// 0 for "none". A control has to call this in every pass, even for events it ignores, or the ids
// of the controls after it would shift between press and release.
uint64_t NextControlId() { return (S().componentKey << 20) | ++S().controlIndex; }

bool IsRepaint() { return S().event.type == GuiEventType::Repaint; }

// The tint is multiplied in when a command is recorded, so a later SetColor leaves earlier drawing
// as it was.
Color Tinted(Color c) { return c * S().tint; }

void PushTexture(const Rect& rect, const Texture* texture, const NineSlice& src, Color tint) {
    DrawCommand cmd{DrawCommand::Type::Texture, {}, {}, 0, 0, 0, 0, {}, {}};
    cmd.texture.texture = texture;
    cmd.texture.rect = rect;
    cmd.texture.tint = Tinted(tint);
    cmd.texture.srcBorder = src;
    // The size checks keep the division below from meeting a zero. Without a source border the
    // destination border stays at its default.
    if (texture && !src.IsZero() && texture->width > 0 && texture->height > 0) {
        // Corners keep their proportion: the texture is scaled as if it were fitted to the rect.
        const float k = std::min(rect.width / static_cast<float>(texture->width), rect.height / static_cast<float>(texture->height));
        // A 100 x 50 texture in a 200 x 200 rect gives k = min(2, 4) = 2, so a source border of 10
        // becomes 20 on screen.
        cmd.texture.dstBorder = {src.left * k, src.top * k, src.right * k, src.bottom * k};
    }
    S().commands.push_back(cmd);
}

void PushText(const Rect& rect, std::string_view text, const GuiStyle& style, Color color) {
    if (text.empty()) return;
    DrawCommand cmd{DrawCommand::Type::Text, {}, {}, 0, 0, 0, 0, {}, {}};
    // The offset is taken before the bytes are appended. With 10 bytes in the arena, the text
    // "Play" gets offset 10 and length 4, and the font "body" then gets offset 14 and length 4.
    cmd.textOffset = S().arena.size();
    cmd.textLength = text.size();
    S().arena.append(text);
    const Rect content{rect.x + style.padding.left, rect.y + style.padding.top,
                       rect.width - style.padding.left - style.padding.right,
                       rect.height - style.padding.top - style.padding.bottom};
    cmd.text.rect = content;
    cmd.fontOffset = S().arena.size();
    cmd.fontLength = style.font.size();
    S().arena.append(style.font);
    cmd.text.style.fontSize = style.fontSize;
    cmd.text.style.bold = style.bold;
    cmd.text.style.color = Tinted(color);
    cmd.text.style.outlineColor = Tinted(style.outlineColor);
    // The style gives the outline in units of the font size: 0.08 at size 16 makes 1.28 pixels.
    cmd.text.style.outlineWidth = style.outlineWidth * static_cast<float>(style.fontSize);
    cmd.text.anchor = style.alignment;
    cmd.text.wordWrap = style.wordWrap;
    S().commands.push_back(cmd);
}

// The ring of the focus: its band keeps one thickness whatever the control's shape.
void PushFocusRing(const Rect& ring, float thickness) {
    const Texture* t = S().focusRing;
    if (!t) return;
    DrawCommand cmd{DrawCommand::Type::Texture, {}, {}, 0, 0, 0, 0, {}, {}};
    cmd.texture.texture = t;
    cmd.texture.rect = ring;
    // Plain white instead of Tinted: the tint left by the last component must not colour the ring.
    cmd.texture.tint = Color::White();
    // The picture's band lies in the outer 16 of its 100 units, inside corners of 24.
    constexpr float kSrcBorder = 24, kSrcBand = 16;
    cmd.texture.srcBorder = {kSrcBorder, kSrcBorder, kSrcBorder, kSrcBorder};
    // Scales the corner so that the band inside it comes out at the wanted thickness: for 4 pixels
    // the corner is 24 * 4 / 16 = 6, of which the band takes 16/24, that is 4. The cap at half the
    // ring's size keeps opposite corners from overlapping on a small control.
    const float d = std::min({kSrcBorder * thickness / kSrcBand, ring.width * 0.5f, ring.height * 0.5f});
    cmd.texture.dstBorder = {d, d, d, d};
    S().commands.push_back(cmd);
}

// The two types list their sides in different orders (left, right, top, bottom against left, top,
// right, bottom), so each side is placed by name.
NineSlice Border(const GuiStyle& s) {
    return {static_cast<float>(s.border.left), static_cast<float>(s.border.top), static_cast<float>(s.border.right),
            static_cast<float>(s.border.bottom)};
}

enum class Look { Normal, Hover, Active };

// Draws the background, if the chosen state has one, and then the text over it. The shifts below
// go into a copy of the rect, so the area that takes presses stays where it is.
void DrawStyled(const Rect& rect, std::string_view text, const GuiStyle& style, Look look) {
    const GuiStyleState* state = &style.normal;
    Color tint = Color::White();
    Rect r = rect;
    if (look == Look::Active) {
        if (style.active.background) state = &style.active;
        else {
            // The pressed look: a little darker, pushed down.
            tint = {0.85f, 0.85f, 0.85f, 1};
            // On a control 50 pixels high this is 2 pixels down, since y grows downwards. The text
            // uses the same moved rect and goes along with the picture.
            r.y += rect.height * 0.04f;
        }
    } else if (look == Look::Hover) {
        // A hovered button lifts a little; only its picture moves, never the layout.
        if (style.hover.background) state = &style.hover;
        else r.y -= rect.height * 0.06f;
    }
    if (state->background) PushTexture(r, state->background, Border(style), tint);
    // The pressed text colour counts only together with a pressed background; otherwise the normal
    // colour is used, darkened by the same tint as the picture.
    const Color textColor = look == Look::Active && style.active.background ? style.active.textColor : style.normal.textColor;
    PushText(r, text, style, textColor * tint);
}

}  // namespace

namespace GUI {

// Only the pointer is kept, so the skin has to outlive its use here or be replaced first.
void SetSkin(GuiSkin* skin) { S().skin = skin; }
GuiSkin* Skin() { return S().skin; }
// Takes effect through RunPass, which copies the value into the component's guiDepth once its
// OnGUI returns; the pass under way keeps its order.
void SetDepth(int depth) { S().depth = depth; }
int Depth() { return S().depth; }
void SetColor(Color color) { S().tint = color; }
Color GetColor() { return S().tint; }
GuiEvent& CurrentEvent() { return S().event; }
bool IsAnyControlHot() { return S().hotControl != 0; }

// Press and release arrive in separate passes, and hotControl links them: the press stores this
// control's id, the release compares it. The result is true in a single pass, for a release inside
// the rect or a key press from the focus.
bool Button(const Rect& rect, std::string_view text, const GuiStyle& style) {
    State& s = S();
    // Taken before the switch so that the control counts in every pass, whatever the event.
    const uint64_t id = NextControlId();
    GuiEvent& e = s.event;
    const bool inside = rect.Contains(e.mousePosition);
    switch (e.type) {
        case GuiEventType::MouseDown:
            if (inside) {
                // Using the event as well stops an overlapping control that runs later from taking
                // the same press.
                s.hotControl = id;
                e.Use();
            }
            return false;
        case GuiEventType::MouseDrag:
            // The control that holds the press keeps the drag even when the pointer has left it,
            // so nothing behind reacts to it.
            if (s.hotControl == id) e.Use();
            return false;
        case GuiEventType::MouseUp:
            if (s.hotControl == id) {
                s.hotControl = 0;
                e.Use();
                // Letting go outside the rect ends the press and uses the event, but does not
                // count as a click.
                return inside;
            }
            return false;
        case GuiEventType::KeyDown:
            if (!Focus::IsPress(e, id)) return false;
            e.Use();
            return true;
        case GuiEventType::Repaint: {
            // Puts the button on the list that the focus keys walk; a button that is not drawn in
            // a repaint cannot be reached by them.
            Focus::Register(id, rect);
            const bool pointerInside = rect.Contains(s.lastPointer);
            // The pressed look goes away while a held pointer is outside and comes back when it
            // returns, which matches what a release there would do. No button shows the hover look
            // while a control holds the press.
            Look look = Look::Normal;
            if ((s.hotControl == id && pointerInside) || Focus::ShowsPressed(id, Time::time())) look = Look::Active;
            else if (s.hotControl == 0 && pointerInside && s.pointerIsMouse) look = Look::Hover;
            DrawStyled(rect, text, style, look);
            return false;
        }
        default:
            return false;
    }
}

bool FocusTarget(const Rect& rect) {
    // Draws an id from the same sequence as the buttons, so it too has to be called in every pass.
    const uint64_t id = NextControlId();
    GuiEvent& e = S().event;
    if (e.type == GuiEventType::Repaint) Focus::Register(id, rect);
    if (!Focus::IsPress(e, id)) return false;
    e.Use();
    return true;
}

bool IsHovered(const Rect& rect) {
    const State& s = S();
    // pointerDown is tested besides hotControl because a press that landed on no control leaves
    // hotControl at 0.
    return s.pointerIsMouse && !s.pointerDown && s.hotControl == 0 && rect.Contains(s.lastPointer);
}

void SetFocusRingTexture(const Texture* texture) { S().focusRing = texture; }
const Texture* FocusRingTexture() { return S().focusRing; }

// With no skin set, the fallback is a default GuiStyle, which has no background, so only the text
// is drawn.
bool Button(const Rect& rect, std::string_view text) { return Button(rect, text, S().skin ? S().skin->button : S().fallback); }

void Label(const Rect& rect, std::string_view text, const GuiStyle& style) {
    // Labels, boxes and textures draw in the repaint pass only and take no control id, so adding
    // or leaving one out does not disturb a press in progress.
    if (!IsRepaint()) return;
    DrawStyled(rect, text, style, Look::Normal);
}

void Label(const Rect& rect, std::string_view text) { Label(rect, text, S().skin ? S().skin->label : S().fallback); }

void Box(const Rect& rect, std::string_view text, const GuiStyle& style) {
    if (!IsRepaint()) return;
    DrawStyled(rect, text, style, Look::Normal);
}

void DrawTexture(const Rect& rect, const Texture* texture) { DrawTexture(rect, texture, NineSlice{}); }

void DrawTexture(const Rect& rect, const Texture* texture, const NineSlice& srcBorder) {
    if (!IsRepaint()) return;
    PushTexture(rect, texture, srcBorder, Color::White());
}

// Has to run before the frame's passes. It drops the previous draw list, so whoever still needs
// that list must render or hash it first. A "continue" in the switch leaves an input event without
// a GUI event; a "break" passes it on.
void BeginFrame(const std::vector<InputEvent>& events) {
    State& s = S();
    s.frameEvents.clear();
    s.commands.clear();
    s.arena.clear();
    for (const auto& in : events) {
        GuiEvent g;
        g.mousePosition = in.position;
        switch (in.type) {
            case InputEvent::Type::MouseDown:
                g.type = GuiEventType::MouseDown;
                s.pointerDown = true;
                s.pointerFinger = -1;
                s.pointerIsMouse = true;
                break;
            case InputEvent::Type::MouseUp:
                g.type = GuiEventType::MouseUp;
                s.pointerDown = false;
                break;
            case InputEvent::Type::MouseMove:
                // Stored before the early exit: a move with no button held makes no GUI event, but
                // hovering needs the position.
                s.lastPointer = in.position;
                s.pointerIsMouse = true;
                if (!s.pointerDown) continue;
                g.type = GuiEventType::MouseDrag;
                break;
            // The first finger drives the GUI as the mouse does.
            case InputEvent::Type::TouchDown:
                // While a press is held, another finger is ignored unless it is finger 0, which
                // takes the press over. With nothing held, any finger may start one.
                if (in.finger != 0 && s.pointerDown) continue;
                g.type = GuiEventType::MouseDown;
                s.pointerDown = true;
                s.pointerFinger = in.finger;
                s.pointerIsMouse = false;
                break;
            case InputEvent::Type::TouchMove:
                // During a press only the finger that made it may move the pointer; a second
                // finger on the glass would otherwise drag the control.
                if (s.pointerDown && in.finger != s.pointerFinger) continue;
                s.lastPointer = in.position;
                if (!s.pointerDown) continue;
                g.type = GuiEventType::MouseDrag;
                break;
            case InputEvent::Type::TouchUp:
            case InputEvent::Type::TouchCancel:
                if (s.pointerDown && in.finger != s.pointerFinger) continue;
                g.type = GuiEventType::MouseUp;
                s.pointerDown = false;
                break;
            case InputEvent::Type::KeyDown:
                g.type = GuiEventType::KeyDown;
                g.key = in.key;
                g.mousePosition = s.lastPointer;
                break;
            case InputEvent::Type::Text: continue;  // read through Input::TypedText
        }
        // Key events are left out so that pressing a key does not move the pointer.
        if (in.type != InputEvent::Type::KeyDown) s.lastPointer = in.position;
        s.frameEvents.push_back(g);
    }
    // Comes last because the focus needs the frame's complete event list, and it may take keys out
    // before any pass sees them.
    Focus::BeginFrame(s.frameEvents, Time::time());
}

const std::vector<GuiEvent>& FrameEvents() { return S().frameEvents; }

void RunPass(GuiEvent event, const std::vector<Component*>& components) {
    State& s = S();
    // The passes work on this copy. Use() changes the copy alone, so the parameter still tells the
    // original type after the loop, where a release has to be recognised even if a control used
    // it.
    s.event = event;
    const bool repaint = event.type == GuiEventType::Repaint;
    if (repaint) {
        s.event.mousePosition = s.lastPointer;
        Focus::BeginRepaint();
    }
    for (Component* c : components) {
        // Tested just before each call, since the OnGUI of an earlier component may have destroyed
        // or disabled this one.
        if (!c->IsLive() || !c->IsActiveAndEnabled()) continue;
        s.componentKey = c->HandleSlot();
        // Starting again for each component keeps its ids the same when another component shows
        // more or fewer controls.
        s.controlIndex = 0;
        s.depth = c->guiDepth;
        s.tint = Color::White();
        // A used event stays used for the components behind.
        c->OnGUI();
        c->guiDepth = s.depth;
    }
    // A release that no control claimed ends any press.
    if (event.type == GuiEventType::MouseUp) s.hotControl = 0;
    // The ring goes over everything, after the front-most component's drawing.
    Rect ring;
    float thickness = 0;
    // EndRepaint runs only for a repaint and only after the loop, when every control drawn in it
    // has registered. The activation count lets the focus notice a change of scene.
    if (repaint && Focus::EndRepaint(Time::time(), SceneManager::ActivationCount(), ring, thickness)) PushFocusRing(ring, thickness);
}

// Replays the commands in the order they were recorded, so later ones cover earlier ones. The list
// is not used up and can be replayed until the next BeginFrame or Reset.
void Render(IRenderer& renderer) {
    State& s = S();
    for (auto& cmd : s.commands) {
        switch (cmd.type) {
            case DrawCommand::Type::Texture: renderer.DrawTexture(cmd.texture); break;
            case DrawCommand::Type::Text:
                // The views are made only now, when the arena has stopped growing. They point into
                // it and end with the next BeginFrame.
                cmd.text.text = std::string_view(s.arena).substr(cmd.textOffset, cmd.textLength);
                cmd.text.style.font = std::string_view(s.arena).substr(cmd.fontOffset, cmd.fontLength);
                renderer.DrawText(cmd.text);
                break;
            case DrawCommand::Type::Rect: renderer.DrawRect(cmd.rect, cmd.color); break;
        }
    }
}

size_t DrawCommandCount() { return S().commands.size(); }

// Lets two frames be compared without drawing them. The string views that Render fills in are left
// out, so the value is the same before and after rendering.
uint64_t DrawListHash() {
    const State& s = S();
    FrameHash h;
    for (const DrawCommand& cmd : s.commands) {
        h.Add(static_cast<uint64_t>(cmd.type));
        switch (cmd.type) {
            case DrawCommand::Type::Texture: {
                const TextureDrawCmd& t = cmd.texture;
                // The texture counts by its pointer: new pixels in the same texture object do not
                // change the hash.
                h.Add(static_cast<const void*>(t.texture));
                h.Add(t.rect);
                h.Add(t.tint);
                h.Add(t.srcBorder.left, t.srcBorder.top);
                h.Add(t.srcBorder.right, t.srcBorder.bottom);
                h.Add(t.dstBorder.left, t.dstBorder.top);
                h.Add(t.dstBorder.right, t.dstBorder.bottom);
                break;
            }
            case DrawCommand::Type::Text: {
                const TextDrawCmd& t = cmd.text;
                // The arena bytes go in below; the offsets say where each text and font starts.
                h.Add((uint64_t{cmd.textOffset} << 32) ^ cmd.textLength);
                // Offset in the upper half, length in the lower, so the same arena bytes split
                // differently between text and font hash differently.
                h.Add((uint64_t{cmd.fontOffset} << 32) ^ cmd.fontLength);
                h.Add(t.rect);
                h.Add(t.style.color);
                h.Add(t.style.outlineColor);
                h.Add(t.style.outlineWidth, static_cast<float>(t.style.fontSize));
                // Each value has its own bits: shrinkToFit at 0, wordWrap at 8, bold at 16, the
                // anchor from 24 up.
                h.Add((uint64_t{t.style.bold} << 16) | (uint64_t{t.wordWrap} << 8) | uint64_t{t.shrinkToFit} |
                      (static_cast<uint64_t>(t.anchor) << 24));
                break;
            }
            case DrawCommand::Type::Rect:
                h.Add(cmd.rect);
                h.Add(cmd.color);
                break;
        }
    }
    h.Add(std::string_view(s.arena));
    return h.Value();
}

// The skin and the ring's picture are let go as well, so both have to be set again before they
// show.
void Reset() {
    State& s = S();
    s.skin = nullptr;
    s.depth = 0;
    s.hotControl = 0;
    s.pointerDown = false;
    s.pointerIsMouse = false;
    s.focusRing = nullptr;
    Focus::Reset();
    s.frameEvents.clear();
    s.commands.clear();
    s.arena.clear();
}

}  // namespace GUI
}  // namespace bs
