#include "framework/showing_hand.h"

#include <algorithm>
#include <cmath>

#include "engine/core/asset.h"
#include "engine/platform/platform.h"
#include "engine/core/wake.h"
#include "engine/imgui/gui.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/kit_sprite.h"
#include "gui/gui_scale.h"
#include "util/engine_utils.h"

using namespace bs;

namespace {
// The finger's tip in the hand's picture pointing to the upper left (gui/showing_hand_up_left.svg,
// 170 x 180), as parts of its width and height; the other three are its mirror images.
constexpr float TIP_X = 38.0f / 170, TIP_Y = 34.0f / 180, ASPECT = 170.0f / 180;
// The tip rests this far towards the bottom right corner of what it points at (0.5 is its
// centre): on the corner, where a picture leaves its tile free, so the hand covers none of it.
constexpr float TIP_AT = 0.86f;
// How opaque the carried copy of a dragged piece is.
constexpr float COPY_ALPHA = 0.6f;

float Ease(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

Vec2 Lerp(Vec2 a, Vec2 b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }
// Which way the finger points, and so on which side of the tip the hand lies (+1: to the right,
// below). The first that keeps the hand on the screen is taken: a piece at the right edge is
// shown from the left, a control in the bottom corner from above.
struct Facing {
    float sx, sy;
};
constexpr Facing FACINGS[ShowingHand::FACING_COUNT] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};

// The tip's place in the picture of a facing, as parts of its width and height.
Vec2 TipInPicture(Facing f) { return {f.sx > 0 ? TIP_X : 1 - TIP_X, f.sy > 0 ? TIP_Y : 1 - TIP_Y}; }

// Where the tip rests for a hand of `width` x `height`: on the corner on the hand's side, or
// further out where the hand is large beside the piece, so that no part of its picture reaches
// the piece's middle.
Vec2 TipOn(const Rect& r, float width, float height, Facing f) {
    const Vec2 in = TipInPicture(f);
    const float cx = r.x + r.width / 2, cy = r.y + r.height / 2;
    const float x = f.sx > 0 ? std::max(r.x + r.width * TIP_AT, cx + width * in.x + 1)
                             : std::min(r.x + r.width * (1 - TIP_AT), cx - width * (1 - in.x) - 1);
    const float y = f.sy > 0 ? std::max(r.y + r.height * TIP_AT, cy + height * in.y + 1)
                             : std::min(r.y + r.height * (1 - TIP_AT), cy - height * (1 - in.y) - 1);
    return {x, y};
}

Rect HandAt(Vec2 tip, float width, float height, Facing f) {
    const Vec2 in = TipInPicture(f);
    return {tip.x - width * in.x, tip.y - height * in.y, width, height};
}

// How much of the rectangle lies on the screen, 0..1.
float OnScreen(const Rect& r) {
    const float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
    const float x0 = std::max(r.x, 0.0f), x1 = std::min(r.xMax(), w), y0 = std::max(r.y, 0.0f), y1 = std::min(r.yMax(), h);
    if (x1 <= x0 || y1 <= y0 || r.width <= 0 || r.height <= 0) return 0;
    return (x1 - x0) * (y1 - y0) / (r.width * r.height);
}
}  // namespace

ShownMove ShownMove::Tap(SceneObject* piece) {
    ShownMove m;
    m.kind = piece ? Kind::Tap : Kind::None;
    m.piece = piece;
    return m;
}

ShownMove ShownMove::Drag(SceneObject* piece, SceneObject* target) {
    ShownMove m;
    m.kind = piece && target ? Kind::Drag : Kind::None;
    m.piece = piece;
    m.target = target;
    return m;
}

ShownMove ShownMove::Press(const Rect& button) {
    ShownMove m;
    m.kind = Kind::Button;
    m.button = button;
    return m;
}

void ShowingHand::Play(const ShownMove& move) {
    Stop();
    move_ = move;
    elapsed_ = 0;
    asideAt_ = -1;
}

void ShowingHand::StepAside() {
    if (IsPlaying() && asideAt_ < 0) asideAt_ = elapsed_;
    DropCopy();
}

void ShowingHand::Stop() {
    DropCopy();
    move_ = {};
    asideAt_ = -1;
}

float ShowingHand::Length() const {
    const float carry = move_.kind == ShownMove::Kind::Drag ? CARRY : 0;
    return GLIDE + PRESS + HOLD + carry + RELEASE + LINGER + FADE;
}

float ShowingHand::CarryAt(float t) const {
    if (move_.kind != ShownMove::Kind::Drag) return 0;
    return Ease((t - GLIDE - PRESS - HOLD / 2) / CARRY);
}

float ShowingHand::PressAt(float t) const {
    const float carry = move_.kind == ShownMove::Kind::Drag ? CARRY : 0;
    const float down = GLIDE, up = GLIDE + PRESS + HOLD + carry;
    if (t < down) return 0;
    if (t < down + PRESS) return Ease((t - down) / PRESS);
    if (t < up) return 1;
    return 1 - Ease((t - up) / RELEASE);
}

float ShowingHand::AlphaAt(float t) const {
    float a = Ease(t / (GLIDE * 0.7f));
    const float fadeFrom = Length() - FADE;
    if (t > fadeFrom) a *= 1 - Ease((t - fadeFrom) / FADE);
    if (asideAt_ >= 0) a *= 1 - Ease((t - asideAt_) / STEP_ASIDE);
    return a;
}

Rect ShowingHand::ScreenRectOf(const SceneObject* piece, const Camera* camera) {
    if (!piece || !camera) return {};
    const Bounds b = EngineUtils::GetBoundsOfObjectWithItsChildren(piece);
    const Vec3 lo = camera->WorldToScreenPoint(b.Min()), hi = camera->WorldToScreenPoint(b.Max());
    const float h = static_cast<float>(Screen::Height());
    // The camera's pixels count from the bottom; the GUI's from the top.
    return {std::min(lo.x, hi.x), h - std::max(lo.y, hi.y), std::fabs(hi.x - lo.x), std::fabs(hi.y - lo.y)};
}

bool ShowingHand::RectsOf(const Camera* camera, Rect& from, Rect& to) const {
    switch (move_.kind) {
        case ShownMove::Kind::Button: from = to = move_.button; return true;
        case ShownMove::Kind::Tap:
            if (!move_.piece) return false;
            from = to = ScreenRectOf(move_.piece.get(), camera);
            return true;
        case ShownMove::Kind::Drag:
            if (!move_.piece || !move_.target) return false;
            from = ScreenRectOf(move_.piece.get(), camera);
            to = ScreenRectOf(move_.target.get(), camera);
            return true;
        case ShownMove::Kind::None: break;
    }
    return false;
}

int ShowingHand::FacingFor(const Rect& from, const Rect& to, float width, float height) {
    int best = 0;
    float bestSeen = -1;
    for (int i = 0; i < FACING_COUNT; ++i) {
        const Facing f = FACINGS[i];
        const float seen = std::min(OnScreen(HandAt(TipOn(from, width, height, f), width, height, f)),
                                    OnScreen(HandAt(TipOn(to, width, height, f), width, height, f)));
        if (seen >= 0.9f) return i;
        if (seen > bestSeen) bestSeen = seen, best = i;
    }
    return best;
}

bool ShowingHand::CurrentPose(const Camera* camera, Pose& pose) const {
    Rect from, to;
    if (!IsPlaying() || !RectsOf(camera, from, to)) return false;
    const float t = elapsed_;
    // Big beside what it shows, and at least as big as a finger on a phone.
    const float s = GUIScale::Scale();
    const float height = std::clamp(1.25f * std::max(from.height, from.width), 120 * s, 230 * s);
    const float width = height * ASPECT;
    pose.facing = FacingFor(from, to, width, height);
    const Facing f = FACINGS[pose.facing];
    const float press = PressAt(t);
    // It comes in from its own side, towards the corner it rests on.
    const float glide = 1 - Ease(t / GLIDE);
    Vec2 tip = Lerp(TipOn(from, width, height, f), TipOn(to, width, height, f), CarryAt(t));
    tip = {tip.x + f.sx * glide * 0.55f * height, tip.y + f.sy * glide * 0.45f * height};
    // A press moves the finger a little further along its point and squashes the hand.
    tip = {tip.x - f.sx * press * 0.02f * height, tip.y - f.sy * press * 0.03f * height};
    pose.tip = tip;
    pose.hand = HandAt(tip, width * (1 + 0.06f * press), height * (1 - 0.1f * press), f);
    // The light comes from the upper left: the shadow falls to the lower right, further off
    // while lifted and in under the hand when it presses.
    const float lift = 0.1f - 0.07f * press;
    pose.shadow = {lift * height, lift * height * 0.8f};
    pose.alpha = AlphaAt(t);
    pose.pressed = press;
    return true;
}

void ShowingHand::Update(float deltaTime, const Camera* camera) {
    if (!IsPlaying()) return;
    Wake::Animating();
    elapsed_ += deltaTime;
    const bool gone = (move_.kind != ShownMove::Kind::Button && !move_.piece) ||
                      (move_.kind == ShownMove::Kind::Drag && !move_.target);
    if (gone || elapsed_ >= Length() || (asideAt_ >= 0 && elapsed_ >= asideAt_ + STEP_ASIDE)) return Stop();
    if (move_.kind != ShownMove::Kind::Drag || asideAt_ >= 0) return;
    const float pressed = PressAt(elapsed_);
    if (pressed >= 1 && !copy_) MakeCopy();
    if (pressed < 1) DropCopy();
    SceneObject* copy = copy_.get();
    if (!copy || !camera) return;
    const Vec3 a = move_.piece->Position(), b = move_.target->Position();
    const float k = CarryAt(elapsed_);
    copy->SetPosition({a.x + (b.x - a.x) * k, a.y + (b.y - a.y) * k, copy->Position().z});
}

// A faint copy of the piece travels with the hand; the piece itself stays where the child
// will find it. The copy takes no touches.
void ShowingHand::MakeCopy() {
    SceneObject* piece = move_.piece.get();
    if (!piece) return;
    const Vec3 at = piece->Position();
    SceneObject* copy = Instantiate(piece, {at.x, at.y, at.z - 0.5f});
    if (!copy) return;
    copy->localScale = piece->LossyScale();
    for (BoxCollider* box : copy->GetComponentsInChildren<BoxCollider>(true)) box->SetEnabled(false);
    for (KitSprite* sprite : copy->GetComponentsInChildren<KitSprite>(true)) sprite->color.a *= COPY_ALPHA;
    copy_ = copy;
}

void ShowingHand::DropCopy() {
    if (SceneObject* copy = copy_.get()) Destroy(copy);
    copy_.Reset();
}

void ShowingHand::Draw(const Camera* camera, const std::vector<Texture*>& hands, const std::vector<Texture*>& shadows) const {
    Pose pose;
    if (!CurrentPose(camera, pose) || pose.alpha <= 0.01f) return;
    const size_t i = static_cast<size_t>(pose.facing);
    const Texture* hand = i < hands.size() ? hands[i] : nullptr;
    const Texture* shadow = i < shadows.size() ? shadows[i] : nullptr;
    if (!hand) return;
    const Color tint = GUI::GetColor();
    if (shadow) {
        GUI::SetColor({tint.r, tint.g, tint.b, tint.a * pose.alpha * 0.8f});
        GUI::DrawTexture({pose.hand.x + pose.shadow.x, pose.hand.y + pose.shadow.y, pose.hand.width, pose.hand.height}, shadow);
    }
    GUI::SetColor({tint.r, tint.g, tint.b, tint.a * pose.alpha});
    GUI::DrawTexture(pose.hand, hand);
    GUI::SetColor(tint);
}
