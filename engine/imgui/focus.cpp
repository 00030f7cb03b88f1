#include "engine/imgui/focus.h"

#include <algorithm>
#include <cmath>

#include "engine/core/run_context.h"
#include "engine/core/wake.h"
#include "engine/imgui/gui_event.h"
#include "engine/platform/platform.h"

namespace bs {

namespace {

struct Place {
    uint64_t id = 0;
    Rect rect;
};

struct State {
    std::vector<Place> drawing;  // this repaint, in drawing order
    std::vector<Place> places;   // the last repaint, in reading order
    std::vector<Rect> rects;     // the same, rectangles only (tests)
    uint64_t focused = 0;
    Rect lastRect;
    bool hasLastRect = false;
    bool visible = false;
    uint64_t sceneLoads = 0;
    double scanInterval = 0;
    double lastStep = 0;
    uint64_t pressedId = 0;
    double pressedAt = -1;
    Rect ring;
    float thickness = 0;
    bool wantFirst = false;  // the ring came up with nothing in focus: the first place takes it
    State() {
        drawing.reserve(64);
        places.reserve(64);
        rects.reserve(64);
    }
};

State& S() { return RunLocal<State>(RunSlot::Focus); }

constexpr double kPressedLook = 0.15;  // seconds a key press shows the pressed look
constexpr double kPulseFrame = 0.05;   // the ring's gentle pulse needs no more than 20 frames a second

Vec2 Centre(const Rect& r) { return {r.x + r.width * 0.5f, r.y + r.height * 0.5f}; }

bool Inside(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.xMax() <= outer.xMax() && inner.yMax() <= outer.yMax();
}

int IndexOf(uint64_t id) {
    const auto& p = S().places;
    for (size_t i = 0; i < p.size(); ++i)
        if (p[i].id == id) return static_cast<int>(i);
    return -1;
}

void FocusIndex(int i) {
    State& s = S();
    if (i < 0 || i >= static_cast<int>(s.places.size())) return;
    s.focused = s.places[static_cast<size_t>(i)].id;
    s.lastRect = s.places[static_cast<size_t>(i)].rect;
    s.hasLastRect = true;
}

// Rows top to bottom: a place joins the row whose first place its centre lies beside; within
// a row, left to right.
void SortReadingOrder(std::vector<Place>& v) {
    std::stable_sort(v.begin(), v.end(), [](const Place& a, const Place& b) { return Centre(a.rect).y < Centre(b.rect).y; });
    size_t start = 0;
    while (start < v.size()) {
        const Rect& head = v[start].rect;
        size_t end = start + 1;
        while (end < v.size() && Centre(v[end].rect).y < head.yMax() && Centre(v[end].rect).y >= head.y) ++end;
        std::stable_sort(v.begin() + static_cast<long>(start), v.begin() + static_cast<long>(end),
                         [](const Place& a, const Place& b) { return a.rect.x < b.rect.x; });
        start = end;
    }
}

// The nearest place in the arrow's direction: distance along it, plus twice how far the two
// lie apart across it (a place in line beats a nearer one off to the side).
int NearestInDirection(int from, Key key) {
    const auto& p = S().places;
    const Rect& a = p[static_cast<size_t>(from)].rect;
    const Vec2 c = Centre(a);
    const bool horizontal = key == Key::Left || key == Key::Right;
    const float sign = (key == Key::Right || key == Key::Down) ? 1.0f : -1.0f;
    int best = -1;
    float bestScore = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        if (static_cast<int>(i) == from) continue;
        const Rect& b = p[i].rect;
        const Vec2 d = Centre(b);
        const float along = ((horizontal ? d.x - c.x : d.y - c.y)) * sign;
        // Beside it rather than beyond it (a neighbour in the same row a little higher): not
        // in that direction.
        const float least = 0.5f * (horizontal ? std::min(a.width, b.width) : std::min(a.height, b.height));
        if (along <= least) continue;
        const float gap = horizontal ? std::max({0.0f, b.y - a.yMax(), a.y - b.yMax()}) : std::max({0.0f, b.x - a.xMax(), a.x - b.xMax()});
        const float offset = std::fabs(horizontal ? d.y - c.y : d.x - c.x);
        const float score = along + 2.0f * gap + 0.1f * offset;
        if (best < 0 || score < bestScore) {
            best = static_cast<int>(i);
            bestScore = score;
        }
    }
    return best;
}

void Step(int delta) {
    State& s = S();
    const int n = static_cast<int>(s.places.size());
    if (n == 0) return;
    const int at = IndexOf(s.focused);
    if (at < 0) FocusIndex(delta > 0 ? 0 : n - 1);
    else FocusIndex(((at + delta) % n + n) % n);
}

// Applies a navigation key; false for keys that are not the focus's.
bool Navigate(Key key) {
    State& s = S();
    const bool wasVisible = s.visible;
    switch (key) {
        case Key::Tab:
        case Key::BackTab:
        case Key::Left:
        case Key::Right:
        case Key::Up:
        case Key::Down: break;
        default: return false;
    }
    s.visible = true;
    s.lastStep = -1;  // scanning goes on from here, a whole step later
    const int at = IndexOf(s.focused);
    // The first key only shows where the focus is (or puts it on the first place).
    if (!wasVisible && at >= 0) return true;
    if (key == Key::Tab) Step(1);
    else if (key == Key::BackTab) Step(-1);
    else if (at < 0) Step(1);
    else if (const int next = NearestInDirection(at, key); next >= 0) FocusIndex(next);
    if (s.places.empty()) s.wantFirst = true;
    return true;
}

}  // namespace

namespace Focus {

void BeginFrame(std::vector<GuiEvent>& events, double now) {
    State& s = S();
    size_t kept = 0;
    for (size_t i = 0; i < events.size(); ++i) {
        GuiEvent& e = events[i];
        if (e.type == GuiEventType::MouseDown && s.scanInterval <= 0) s.visible = false;
        if (e.type == GuiEventType::KeyDown) {
            if (Navigate(e.key)) continue;
            if ((e.key == Key::Enter || e.key == Key::Space) && !s.visible) {
                // A press with no ring up brings the ring up first: nothing is pressed unseen.
                s.visible = true;
                if (IndexOf(s.focused) < 0) Step(1);
                if (s.places.empty()) s.wantFirst = true;
                continue;
            }
        }
        events[kept++] = e;
    }
    events.resize(kept);
    if (s.scanInterval > 0) {
        s.visible = true;
        if (s.lastStep < 0) s.lastStep = now;
        if (now - s.lastStep >= s.scanInterval - 1e-6) {
            Step(1);
            s.lastStep = now;
        }
        Wake::At(s.lastStep + s.scanInterval);
    }
}

void Register(uint64_t id, const Rect& rect) {
    // Off-screen places (the neighbour pages of a sliding menu) can't be seen, so not focused.
    const Vec2 c = Centre(rect);
    if (c.x < 0 || c.y < 0 || c.x > static_cast<float>(Screen::Width()) || c.y > static_cast<float>(Screen::Height())) return;
    if (rect.width <= 0 || rect.height <= 0) return;
    S().drawing.push_back({id, rect});
}

bool IsPress(const GuiEvent& event, uint64_t id) {
    State& s = S();
    if (event.type != GuiEventType::KeyDown || !s.visible || id != s.focused) return false;
    if (event.key != Key::Enter && event.key != Key::Space) return false;
    s.pressedId = id;
    s.pressedAt = -1;  // the repaint of this frame starts the pressed look
    return true;
}

bool ShowsPressed(uint64_t id, double now) {
    State& s = S();
    if (id != s.pressedId) return false;
    if (s.pressedAt < 0) s.pressedAt = now;
    if (now - s.pressedAt > kPressedLook) return false;
    Wake::Animating();
    return true;
}

void BeginRepaint() { S().drawing.clear(); }

namespace {
// The places drawn in this repaint, in reading order. A control drawn over part of another's
// touch area (a caption strip over a picture button) is the same place: the one drawn first
// takes the focus.
void CollectPlaces(State& s) {
    s.places.clear();
    for (const Place& p : s.drawing) {
        bool covered = false;
        for (const Place& q : s.places) covered = covered || Inside(p.rect, q.rect);
        if (!covered) s.places.push_back(p);
    }
    SortReadingOrder(s.places);
    s.rects.clear();
    for (const Place& p : s.places) s.rects.push_back(p.rect);
}

// The place nearest to `gone`, the place the focus was on.
int NearestPlace(const State& s, const Rect& gone) {
    const Vec2 c = Centre(gone);
    float best = 0;
    int at = 0;
    for (size_t i = 0; i < s.places.size(); ++i) {
        const Vec2 d = Centre(s.places[i].rect);
        const float dist = (d.x - c.x) * (d.x - c.x) + (d.y - c.y) * (d.y - c.y);
        if (i == 0 || dist < best) {
            best = dist;
            at = static_cast<int>(i);
        }
    }
    return at;
}

// The ring around the control at `r`, at this moment of its pulse, kept inside the screen.
Rect RingAround(const Rect& r, double now, float& thickness) {
    const float shortSide = static_cast<float>(std::min(Screen::Width(), Screen::Height()));
    thickness = std::clamp(0.2f * std::min(r.width, r.height), shortSide * 0.03f, shortSide * 0.035f);
    // A gentle breath: the ring swells a little away from the control and back, once a second.
    const float pulse = 0.5f + 0.5f * static_cast<float>(std::sin(now * 2.0 * 3.14159265358979));
    const float out = thickness * (1.1f + 0.35f * pulse);
    const Rect g{r.x - out, r.y - out, r.width + 2 * out, r.height + 2 * out};
    // Inside the screen, whatever the control's place: a ring cut by the edge is not seen whole.
    const float x0 = std::max(g.x, 0.0f), y0 = std::max(g.y, 0.0f);
    const float x1 = std::min(g.xMax(), static_cast<float>(Screen::Width()));
    const float y1 = std::min(g.yMax(), static_cast<float>(Screen::Height()));
    return {x0, y0, x1 - x0, y1 - y0};
}
}  // namespace

bool EndRepaint(double now, uint64_t sceneLoads, Rect& ring, float& thickness) {
    State& s = S();
    CollectPlaces(s);
    const bool newScene = sceneLoads != s.sceneLoads;
    s.sceneLoads = sceneLoads;
    int at = IndexOf(s.focused);
    if (newScene || s.wantFirst) {
        s.hasLastRect = false;
        at = -1;
    }
    if (at < 0 && !s.places.empty()) {
        // The control in focus went (a popup closed, a piece was taken): the nearest one.
        at = s.hasLastRect ? NearestPlace(s, s.lastRect) : 0;
        s.wantFirst = s.places.empty();
        FocusIndex(at);
        if (s.scanInterval > 0) s.lastStep = now;
    }
    if (at >= 0) s.lastRect = s.places[static_cast<size_t>(at)].rect;
    s.ring = {};
    if (!s.visible || at < 0) return false;

    s.ring = RingAround(s.places[static_cast<size_t>(at)].rect, now, thickness);
    s.thickness = thickness;
    ring = s.ring;
    Wake::In(kPulseFrame);
    return true;
}

void Reset() {
    State& s = S();
    s = State{};
    s.drawing.reserve(64);
    s.places.reserve(64);
    s.rects.reserve(64);
}

}  // namespace Focus

namespace GUI {
bool IsFocusVisible() { return S().visible; }
bool FocusedRect(Rect& out) {
    const int at = IndexOf(S().focused);
    if (at < 0) return false;
    out = S().places[static_cast<size_t>(at)].rect;
    return true;
}
const std::vector<Rect>& FocusableRects() { return S().rects; }
Rect FocusRingRect() { return S().ring; }
float FocusRingThickness() { return S().ring.width > 0 ? S().thickness : 0; }
void SetScanInterval(double seconds) {
    State& s = S();
    const double v = std::isfinite(seconds) && seconds > 0 ? seconds : 0;
    if (v == s.scanInterval) return;
    s.scanInterval = v;
    s.lastStep = -1;
    if (v <= 0) s.visible = false;
}
double ScanInterval() { return S().scanInterval; }
}  // namespace GUI

}  // namespace bs
