// Input of the current frame: touches with phases, the mouse, and keys that went down.
// Positions follow the platform convention the game code expects: screen pixels with the
// origin in the bottom-left corner, y up. Backends deliver raw events (top-left origin).
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace bs {

enum class Key {
    None,
    Escape,
    Back,  // the platform's back key (phones)
    F11,
    Space,
    Enter,
    Left,
    Right,
    Up,
    Down,
    Tab,
    BackTab,  // Shift+Tab
    Backspace,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
};
// "escape", "back", "f11", "tab", "shift+tab", "w", ... ; Key::None when unknown.
Key KeyFromName(std::string_view name);

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position;       // bottom-left origin
    Vec2 deltaPosition;  // since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

// A raw event as a backend or a script delivers it. Positions: pixels, origin top left.
// Text is what a keyboard typed (UTF-8, as the system's input method composed it), apart from
// the keys that went down: "É" is one Text event, whatever keys made it.
struct InputEvent {
    enum class Type { MouseDown, MouseUp, MouseMove, TouchDown, TouchMove, TouchUp, TouchCancel, KeyDown, Text };
    static constexpr size_t TEXT_BYTES = 32;
    Type type = Type::MouseMove;
    Vec2 position;
    int finger = 0;
    Key key = Key::None;
    std::array<char, TEXT_BYTES> text{};  // a Text event's, NUL-terminated
};
// A Text event of `utf8` (cut at a whole character to fit).
InputEvent TextEvent(std::string_view utf8);

namespace Input {
int TouchCount();
const Touch& GetTouch(int index);
bool GetMouseButtonDown(int button);  // went down this frame (button 0 only)
bool GetMouseButton(int button);
bool GetMouseButtonUp(int button);
Vec3 MousePosition();  // bottom-left origin
bool GetKeyDown(Key key);
// Keys that never reach the game, whatever delivers them (kiosk mode drops the keys that leave).
void SetIgnoredKeys(std::vector<Key> keys);

// While a text box takes typing: what was typed this frame is kept for it, and the keys that
// type (letters and Space) reach nothing else, so a name with a "p" in it takes no screenshot
// and a space presses no button; Enter reaches GetKeyDown but not the GUI's focus. Off again
// when the box lets go (a screen that goes while its box has it lets go as it goes).
void SetTextEntry(bool on);
bool IsTextEntry();
// This frame's typed text (UTF-8); empty unless text entry is on.
std::string_view TypedText();

// Engine: turns this frame's raw events into the state above. A press and release of the same
// pointer within one frame is split: the release is delivered in the next frame, so that every
// press is seen as down before it is seen as up.
void BeginFrame(const std::vector<InputEvent>& events, Vec2 screenSize);
// The events that were applied this frame, in order (the GUI builds its events from them).
const std::vector<InputEvent>& FrameEvents();
void Reset();
}  // namespace Input

}  // namespace bs
