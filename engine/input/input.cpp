#include "engine/input/input.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/core/run_context.h"

namespace bs {

Key KeyFromName(std::string_view name) {
    std::string n(name);
    std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return std::tolower(c); });
    if (n == "escape" || n == "esc") return Key::Escape;
    if (n == "back") return Key::Back;
    if (n == "f11") return Key::F11;
    if (n == "space") return Key::Space;
    if (n == "enter" || n == "return") return Key::Enter;
    if (n == "left") return Key::Left;
    if (n == "right") return Key::Right;
    if (n == "up") return Key::Up;
    if (n == "down") return Key::Down;
    if (n == "tab") return Key::Tab;
    if (n == "shift+tab" || n == "backtab") return Key::BackTab;
    if (n == "backspace") return Key::Backspace;
    if (n.size() == 1 && n[0] >= 'a' && n[0] <= 'z') return static_cast<Key>(static_cast<int>(Key::A) + (n[0] - 'a'));
    return Key::None;
}

InputEvent TextEvent(std::string_view utf8) {
    InputEvent e;
    e.type = InputEvent::Type::Text;
    size_t n = std::min(utf8.size(), InputEvent::TEXT_BYTES - 1);
    // Never half a character: back up over continuation bytes to a character's start.
    if (n < utf8.size())
        while (n > 0 && (static_cast<unsigned char>(utf8[n]) & 0xC0) == 0x80) --n;
    std::copy_n(utf8.data(), n, e.text.begin());
    return e;
}

namespace Input {

namespace {
struct State {
    std::vector<Touch> touches;
    std::vector<InputEvent> deferred;  // releases held back to the next frame
    std::vector<InputEvent> applied;
    std::vector<InputEvent> queue;  // this frame's events in order, kept for its capacity
    bool mouseDown = false, mouseHeld = false, mouseUp = false;
    Vec2 mouse;  // top-left origin
    float screenHeight = 0;
    std::vector<Key> keys;
    std::vector<Key> ignoredKeys;
    bool textEntry = false;
    std::string typed;
    State() {
        touches.reserve(10);
        deferred.reserve(16);
        applied.reserve(64);
        keys.reserve(16);
        typed.reserve(64);
    }
};
State& S() { return RunLocal<State>(RunSlot::Input); }

Vec2 Flip(Vec2 p) { return {p.x, S().screenHeight - p.y}; }

Touch* FindTouch(int finger) {
    for (auto& t : S().touches)
        if (t.fingerId == finger) return &t;
    return nullptr;
}

// A position that is no number (a driver's or a script's) would spread through every drag sum
// that reads it: a press or move there is dropped (false), a release happens where the pointer
// last was.
bool GiveFinitePosition(InputEvent& e) {
    switch (e.type) {
        case InputEvent::Type::MouseDown:
        case InputEvent::Type::MouseMove:
        case InputEvent::Type::TouchDown:
        case InputEvent::Type::TouchMove: return false;
        case InputEvent::Type::MouseUp: e.position = S().mouse; break;
        case InputEvent::Type::TouchUp:
        case InputEvent::Type::TouchCancel:
            if (const Touch* t = FindTouch(e.finger)) e.position = Flip(t->position);  // Flip is its own inverse
            else e.position = {};
            break;
        case InputEvent::Type::KeyDown:
        case InputEvent::Type::Text: break;
    }
    return true;
}

// The Apply of each kind of event: false when it has to wait for the next frame.
bool ApplyMouse(State& s, const InputEvent& e) {
    switch (e.type) {
        case InputEvent::Type::MouseDown:
            if (s.mouseUp) return false;
            s.mouseDown = true;
            s.mouseHeld = true;
            break;
        case InputEvent::Type::MouseUp:
            if (s.mouseDown) return false;  // pressed this very frame: release next frame
            if (!s.mouseHeld) return true;
            s.mouseHeld = false;
            s.mouseUp = true;
            break;
        default:  // a move
            if (s.mouseUp) return false;
            break;
    }
    s.mouse = e.position;
    return true;
}

bool ApplyTouchDown(State& s, const InputEvent& e) {
    if (Touch* held = FindTouch(e.finger)) {
        // One that ended this frame is still reported: the new one waits for the next.
        if (held->phase == TouchPhase::Ended || held->phase == TouchPhase::Canceled) return false;
        // Still held, its release was lost: waiting would hold every later event back for
        // good, so the touch starts over.
        held->position = Flip(e.position);
        held->deltaPosition = {};
        held->phase = TouchPhase::Began;
        return true;
    }
    Touch t;
    t.fingerId = e.finger;
    t.position = Flip(e.position);
    t.phase = TouchPhase::Began;
    s.touches.push_back(t);
    return true;
}

bool ApplyTouchMove(const InputEvent& e) {
    Touch* t = FindTouch(e.finger);
    if (!t) return true;
    if (t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) return false;
    const Vec2 p = Flip(e.position);
    t->deltaPosition = t->deltaPosition + (p - t->position);
    t->position = p;
    if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
    return true;
}

bool ApplyTouchEnd(const InputEvent& e) {
    Touch* t = FindTouch(e.finger);
    if (!t) return true;
    if (t->phase == TouchPhase::Began) return false;
    t->position = Flip(e.position);
    t->phase = e.type == InputEvent::Type::TouchUp ? TouchPhase::Ended : TouchPhase::Canceled;
    return true;
}

// Applies one event; returns false when it has to wait for the next frame.
bool Apply(const InputEvent& in) {
    State& s = S();
    InputEvent e = in;
    if ((!std::isfinite(e.position.x) || !std::isfinite(e.position.y)) && !GiveFinitePosition(e)) return true;
    switch (e.type) {
        case InputEvent::Type::MouseDown:
        case InputEvent::Type::MouseUp:
        case InputEvent::Type::MouseMove: return ApplyMouse(s, e);
        case InputEvent::Type::TouchDown: return ApplyTouchDown(s, e);
        case InputEvent::Type::TouchMove: return ApplyTouchMove(e);
        case InputEvent::Type::TouchUp:
        case InputEvent::Type::TouchCancel: return ApplyTouchEnd(e);
        case InputEvent::Type::KeyDown:
            s.keys.push_back(e.key);
            return true;
        case InputEvent::Type::Text:
            if (s.textEntry) s.typed.append(e.text.data(), strnlen(e.text.data(), e.text.size()));
            return true;
    }
    return true;
}

bool TypesText(Key key) { return key == Key::Space || (key >= Key::A && key <= Key::Z); }
}  // namespace

void BeginFrame(const std::vector<InputEvent>& events, Vec2 screenSize) {
    State& s = S();
    s.screenHeight = screenSize.y;
    // Touches that ended last frame are gone; the others are stationary until they move.
    s.touches.erase(std::remove_if(s.touches.begin(), s.touches.end(),
                                   [](const Touch& t) {
                                       return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
                                   }),
                    s.touches.end());
    for (auto& t : s.touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    s.mouseDown = s.mouseUp = false;
    s.keys.clear();
    s.applied.clear();
    s.typed.clear();

    // Events held back last frame come first; once one waits, everything after it waits too,
    // so the order of events is kept.
    std::vector<InputEvent>& queue = s.queue;
    queue.clear();
    queue.insert(queue.end(), s.deferred.begin(), s.deferred.end());
    queue.insert(queue.end(), events.begin(), events.end());
    s.deferred.clear();
    bool waiting = false;
    for (const auto& e : queue) {
        if (e.type == InputEvent::Type::KeyDown &&
            std::find(s.ignoredKeys.begin(), s.ignoredKeys.end(), e.key) != s.ignoredKeys.end())
            continue;
        if (s.textEntry && e.type == InputEvent::Type::KeyDown) {
            if (TypesText(e.key)) continue;
            // The box reads Enter itself; the focus must not press a button with it as well.
            if (e.key == Key::Enter) {
                s.keys.push_back(e.key);
                continue;
            }
        }
        if (e.type == InputEvent::Type::Text) {
            Apply(e);  // typing never waits for a pointer's release
            continue;
        }
        if (!waiting && Apply(e)) s.applied.push_back(e);
        else {
            waiting = true;
            s.deferred.push_back(e);
        }
    }
}

const std::vector<InputEvent>& FrameEvents() { return S().applied; }

void SetIgnoredKeys(std::vector<Key> keys) { S().ignoredKeys = std::move(keys); }

void SetTextEntry(bool on) {
    S().textEntry = on;
    if (!on) S().typed.clear();
}
bool IsTextEntry() { return S().textEntry; }
std::string_view TypedText() { return S().typed; }

int TouchCount() { return static_cast<int>(S().touches.size()); }
const Touch& GetTouch(int index) { return S().touches.at(static_cast<size_t>(index)); }
bool GetMouseButtonDown(int button) { return button == 0 && S().mouseDown; }
bool GetMouseButton(int button) { return button == 0 && S().mouseHeld; }
bool GetMouseButtonUp(int button) { return button == 0 && S().mouseUp; }
Vec3 MousePosition() {
    const Vec2 p = Flip(S().mouse);
    return {p.x, p.y, 0};
}
bool GetKeyDown(Key key) {
    const auto& k = S().keys;
    return std::find(k.begin(), k.end(), key) != k.end();
}

void Reset() {
    State& s = S();
    s.touches.clear();
    s.deferred.clear();
    s.applied.clear();
    s.keys.clear();
    s.ignoredKeys.clear();
    s.textEntry = false;
    s.typed.clear();
    s.mouseDown = s.mouseHeld = s.mouseUp = false;
    s.mouse = {};
}

}  // namespace Input
}  // namespace bs
