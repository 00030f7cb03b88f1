/*
 * Plays a win celebration by computing each piece afresh from its own time. OnAwake makes one
 * child object with a sprite per piece, lets the style's SpawnPiece roll its random values and
 * places it; Update then passes each piece to the style's Animate. Nothing but `elapsed` is
 * accumulated, so the frame rate does not bend the paths. A piece's t is `elapsed` less its delay,
 * while u is shared, so the pieces fade together however late they started.
 */
#include "framework/victory_effect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/wake.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"

using namespace bs;

namespace {
constexpr float kPi = 3.14159265f;
}

BS_REGISTER_COMPONENT(VictoryEffect);
void VictoryEffect::DescribeFields(TypeBuilder<VictoryEffect>& t) {
    t.Field("collection", &VictoryEffect::collection);
    t.Field("pieceSprites", &VictoryEffect::pieceSprites);
    t.Field("pieceCount", &VictoryEffect::pieceCount);
    t.Field("duration", &VictoryEffect::duration);
    t.Field("pieceScale", &VictoryEffect::pieceScale);
    t.Field("elapsed", &VictoryEffect::elapsed).Private().NonSerialized();
}

// Fast at first, then slowing: 0.5 gives 1 - 0.125 = 0.875. The clamp lets callers pass a time
// ratio that runs past 1; the value then rests at 1.
float VictoryEffect::EaseOutCubic(float x) {
    x = std::clamp(x, 0.0f, 1.0f);
    const float r = 1 - x;
    return 1 - r * r * r;
}
float VictoryEffect::EaseInOutSine(float x) {
    x = std::clamp(x, 0.0f, 1.0f);
    return 0.5f - 0.5f * std::cos(kPi * x);
}
// Overshoots before settling: 0.5 gives about 1.09, and 1 gives 1. At 0 the terms cancel only up
// to rounding, so callers that use the result as a scale cut it off at 0.
float VictoryEffect::EaseOutBack(float x) {
    x = std::clamp(x, 0.0f, 1.0f);
    constexpr float c1 = 1.70158f, c3 = c1 + 1;
    const float r = x - 1;
    return 1 + c3 * r * r * r + c1 * r * r;
}
// Fade(0.825, 0.65) is halfway through the fading stretch, 0.175 of 0.35, and gives 0.5. The early
// return also keeps `from` = 1 from dividing by zero while u stays within 0..1.
float VictoryEffect::Fade(float u, float from) {
    if (u <= from) return 1;
    return 1 - EaseInOutSine((u - from) / (1 - from));
}

void VictoryEffect::OnAwake() {
    CheckedBehaviour::OnAwake();
    // A negative count means no pieces; the effect still lasts its full duration.
    const int count = std::max(pieceCount, 0);
    pieces.resize(static_cast<size_t>(count));
    SceneObject* self = GetSceneObject();
    for (int i = 0; i < count; ++i) {
        Piece& p = pieces[static_cast<size_t>(i)];
        p.object = CreateSceneObject(self->name + "Piece");
        p.object->SetParent(self, false);
        p.sprite = p.object->AddComponent<KitSprite>();
        // The names are dealt in rotation: with three, piece 4 takes the second (4 % 3 = 1). The
        // sprite must be set before SpawnPiece, because some styles choose the motion by its name.
        if (!pieceSprites.empty())
            p.sprite->SetSprite(collection, pieceSprites[static_cast<size_t>(i) % pieceSprites.size()]);
        SpawnPiece(p, i, count);
        // Comes after SpawnPiece, which rolls the size. It goes into the sprite's own scale,
        // leaving the object's localScale free for Animate to overwrite each frame.
        p.sprite->scale = {pieceScale * p.size, pieceScale * p.size};
        // Puts the piece in its opening state now, so it does not sit at its default placement
        // until the first Update.
        Animate(p, 0, 0);
    }
}

void VictoryEffect::Update() {
    Wake::Animating();
    elapsed += Time::deltaTime();
    // The last frame usually overshoots: 1.52 s of 1.5 still gives u = 1, which Animate relies on.
    const float u = std::min(Progress(), 1.0f);
    // A piece that is still waiting gets t = 0: a delay of 0.3 s at 0.2 s elapsed.
    for (Piece& p : pieces) Animate(p, std::max(elapsed - p.delay, 0.0f), u);
    if (elapsed >= duration) Destroy(GetSceneObject());
}

// ---- Confetti ---------------------------------------------------------------------------

BS_REGISTER_COMPONENT(ConfettiBurst);
void ConfettiBurst::DescribeFields(TypeBuilder<ConfettiBurst>&) {}

// Index and count are ignored and the delay stays 0: all pieces leave at once, each in a random
// direction.
void ConfettiBurst::SpawnPiece(Piece& p, int, int) {
    // An upward fan, a little wider than straight up, so the pieces fill the screen's width.
    const float angle = Random::Range(25.0f, 155.0f) * kPi / 180;
    const float speed = Random::Range(2.0f, 3.4f);
    p.start = {Random::Range(-0.15f, 0.15f), Random::Range(-0.35f, -0.2f), Random::Range(-0.05f, 0.05f)};
    // The factor 1.5 stretches only the sideways part: a piece rolled at 45 degrees leaves at
    // about 34 above the horizontal.
    p.velocity = {std::cos(angle) * speed * 1.5f, std::sin(angle) * speed, 0};
    p.spin = Random::Range(-540.0f, 540.0f);
    p.phase = Random::Value();
    p.size = Random::Range(0.8f, 1.2f);
    p.sprite->flipX = Random::Value() < 0.5f;
}

void ConfettiBurst::Animate(Piece& p, float t, float u) {
    // Drag slows the burst, gravity brings the pieces back down: fast out, fluttering fall.
    constexpr float drag = 2.2f, gravity = 1.6f;
    // The distance covered per unit of starting speed under drag. It levels off at 1 / 2.2, about
    // 0.45, so a speed of 3 carries a piece at most 1.36 units, however long it flies.
    const float k = (1 - std::exp(-drag * t)) / drag;
    // The last factor grows from 0 to 1 over the first half second; without it, a piece would jump
    // sideways at the start by whatever its phase gives.
    const float flutter = 0.05f * std::sin(2 * kPi * (2.5f * t + p.phase)) * std::min(t * 2, 1.0f);
    p.object->localPosition = {p.start.x + p.velocity.x * k + flutter,
                               p.start.y + p.velocity.y * k - 0.5f * gravity * t * t, p.start.z};
    p.object->localEulerAngles = {0, 0, p.spin * t};
    // Turning over: the piece narrows and widens as it tumbles.
    const float tumble = 0.35f + 0.65f * std::fabs(std::cos(kPi * (1.5f * t + p.phase)));
    // Runs between 0.35 and 1, so the piece never vanishes edge-on.
    p.object->localScale = {tumble, 1, 1};
    p.sprite->color.a = Fade(u, 0.65f);
}

// ---- Stars ------------------------------------------------------------------------------

BS_REGISTER_COMPONENT(StarBurst);
void StarBurst::DescribeFields(TypeBuilder<StarBurst>&) {}

// Spaces the pieces around the full circle by index, then jitters them: with 12 pieces they are 30
// degrees apart, and 0.2 radians is about 11.
void StarBurst::SpawnPiece(Piece& p, int index, int count) {
    const bool sparkle = p.sprite->sprite == "sparkle";
    const float angle = (static_cast<float>(index) / static_cast<float>(std::max(count, 1))) * 2 * kPi +
                        Random::Range(-0.2f, 0.2f);
    // Sparkles may stop closer to the middle than any star, which fills the inside of the ring.
    const float radius = sparkle ? Random::Range(0.3f, 0.75f) : Random::Range(0.55f, 0.95f);
    p.start = {0, 0.05f, sparkle ? -0.02f : 0};
    p.velocity = {std::cos(angle) * radius * 1.35f, std::sin(angle) * radius, 0};  // the target offset
    p.spin = Random::Range(-120.0f, 120.0f);
    p.phase = Random::Value();
    p.delay = Random::Range(0.0f, 0.25f);
    p.size = sparkle ? Random::Range(0.7f, 1.1f) : Random::Range(0.85f, 1.25f);
}

void StarBurst::Animate(Piece& p, float t, float u) {
    const bool sparkle = p.sprite->sprite == "sparkle";
    const float out = EaseOutCubic(t / 0.6f);
    p.object->localPosition = p.start + p.velocity * out;
    p.object->localEulerAngles = {0, 0, p.spin * t};
    float s = EaseOutBack(t / 0.35f);
    // Multiplies the size by 0.2 to 1, three times a second; the phase keeps the sparkles out of
    // step.
    if (sparkle) s *= 0.6f + 0.4f * std::sin(2 * kPi * (3 * t + p.phase));  // twinkle
    // A negative scale would mirror the sprite.
    s = std::max(s, 0.0f);
    p.object->localScale = {s, s, 1};
    // Waiting pieces lie on one spot in the middle, so they stay hidden until their delay is over.
    p.sprite->color.a = t <= 0 ? 0 : Fade(u, 0.6f);
}

// ---- Balloons ---------------------------------------------------------------------------

BS_REGISTER_COMPONENT(BalloonsRise);
void BalloonsRise::DescribeFields(TypeBuilder<BalloonsRise>&) {}

void BalloonsRise::SpawnPiece(Piece& p, int index, int count) {
    // Spread evenly across the width with a little jitter, so no two balloons cover each other.
    const float slot = (static_cast<float>(index) + 0.5f) / static_cast<float>(std::max(count, 1));
    // Each balloon takes the middle of its slot: of five, the first has slot 0.1 and stands at
    // -1.04, the last at 1.04, before jitter.
    p.start = {(slot - 0.5f) * 2.6f + Random::Range(-0.08f, 0.08f), -1.45f, Random::Range(-0.05f, 0.05f)};
    p.velocity = {0, Random::Range(2.6f, 3.1f), 0};  // how far it rises over the effect
    p.phase = Random::Value();
    p.delay = Random::Range(0.0f, 0.3f);
    p.size = Random::Range(0.9f, 1.15f);
}

void BalloonsRise::Animate(Piece& p, float t, float u) {
    // The rise takes 1.2 s, so a balloon with the longest delay, 0.3 s, arrives at 1.5 s. A
    // shorter duration, or a longer delay, would end the effect while it still climbs.
    const float rise = EaseInOutSine(t / 1.2f);
    const float sway = 0.07f * std::sin(2 * kPi * (0.9f * t + p.phase));
    p.object->localPosition = {p.start.x + sway, p.start.y + p.velocity.y * rise, p.start.z};
    // Tilts against the sway, by 4.2 degrees at its widest.
    p.object->localEulerAngles = {0, 0, -sway * 60};
    p.sprite->color.a = Fade(u, 0.8f);
}

// ---- Personal best ----------------------------------------------------------------------

BS_REGISTER_COMPONENT(PersonalBestBurst);
void PersonalBestBurst::DescribeFields(TypeBuilder<PersonalBestBurst>&) {}

void PersonalBestBurst::SpawnPiece(Piece& p, int index, int count) {
    // One burst of light and one cup, whatever the list of the other pieces holds.
    if (index == 0) p.sprite->SetSprite(collection, "rays");
    if (index == 1) p.sprite->SetSprite(collection, "trophy");
    // Read only after the two overrides above, so the first two pieces take the branches of their
    // new sprites.
    const std::string& kind = p.sprite->sprite;
    p.phase = Random::Value();
    if (kind == "rays") {
        p.start = {0, 0.1f, 0.04f};
        p.spin = 25;
        p.size = 2.4f;
    } else if (kind == "trophy") {
        p.start = {0, 0.1f, 0};
        p.size = 1.1f;
    } else if (kind == "star") {
        // Two waves: the second, half a second later, wider.
        const bool second = index % 2 == 1;
        // The indices go twice around the circle: 30 degrees from one to the next for 24 pieces.
        // Odd ones form the second wave.
        const float angle = (static_cast<float>(index) / static_cast<float>(std::max(count, 1))) * 4 * kPi + Random::Range(-0.15f, 0.15f);
        const float radius = second ? Random::Range(1.0f, 1.35f) : Random::Range(0.65f, 0.95f);
        p.start = {0, 0.1f, -0.01f};
        p.velocity = {std::cos(angle) * radius * 1.4f, std::sin(angle) * radius, 0};
        p.spin = Random::Range(-150.0f, 150.0f);
        p.delay = (second ? 0.5f : 0.15f) + Random::Range(0.0f, 0.15f);
        p.size = Random::Range(0.9f, 1.3f);
    } else if (kind == "sparkle") {
        p.start = {Random::Range(-1.5f, 1.5f), Random::Range(-0.8f, 0.9f), -0.02f};
        // A sparkle lives 0.6 s, so the latest ends 2 s into the effect; the duration must reach
        // that for it to show whole.
        p.delay = Random::Range(0.2f, 1.4f);
        p.size = Random::Range(0.8f, 1.4f);
    } else {
        // Confetti raining down from above the top edge across the whole width.
        p.start = {Random::Range(-2.2f, 2.2f), Random::Range(1.15f, 1.6f), Random::Range(-0.03f, 0.03f)};
        // Here a speed in units per second, negative for falling; for the stars above the same
        // field is a target offset.
        p.velocity = {Random::Range(-0.15f, 0.15f), -Random::Range(0.9f, 1.4f), 0};
        p.spin = Random::Range(-360.0f, 360.0f);
        p.delay = Random::Range(0.1f, 0.9f);
        p.size = Random::Range(0.7f, 1.0f);
        p.sprite->flipX = Random::Value() < 0.5f;
    }
}

// The branches must match those of SpawnPiece name for name, since each reads the fields as its
// counterpart filled them.
void PersonalBestBurst::Animate(Piece& p, float t, float u) {
    const std::string& kind = p.sprite->sprite;
    if (kind == "rays") {
        const float s = EaseOutCubic(t / 0.5f);
        p.object->localPosition = p.start;
        p.object->localEulerAngles = {0, 0, p.spin * t};
        p.object->localScale = {s, s, 1};
        // The rays never go above 0.75 alpha, even before the fade.
        p.sprite->color.a = 0.75f * Fade(u, 0.7f);
    } else if (kind == "trophy") {
        const float s = std::max(EaseOutBack(t / 0.45f), 0.0f);
        const float bob = 0.025f * std::sin(2 * kPi * 0.8f * t) * std::min(t * 2, 1.0f);
        p.object->localPosition = {p.start.x, p.start.y + bob, p.start.z};
        // Rocks up to 6 degrees either way, starting upright.
        p.object->localEulerAngles = {0, 0, 6 * std::sin(2 * kPi * 0.6f * t)};
        p.object->localScale = {s, s, 1};
        p.sprite->color.a = Fade(u, 0.8f);
    } else if (kind == "star") {
        p.object->localPosition = p.start + p.velocity * EaseOutCubic(t / 0.7f);
        p.object->localEulerAngles = {0, 0, p.spin * t};
        const float s = std::max(EaseOutBack(t / 0.35f), 0.0f);
        p.object->localScale = {s, s, 1};
        p.sprite->color.a = t <= 0 ? 0 : Fade(u, 0.7f);
    } else if (kind == "sparkle") {
        p.object->localPosition = p.start;
        // Swells and shrinks once, full at 0.3 s, then stays at nothing because the ratio stops at
        // 1. Float pi lies just above the true value, so the sine ends slightly negative; the max
        // cuts that off.
        const float s = t <= 0 ? 0 : std::max(0.0f, std::sin(kPi * std::min(t / 0.6f, 1.0f)));
        p.object->localScale = {s, s, 1};
        p.sprite->color.a = t <= 0 ? 0 : Fade(u, 0.8f);
    } else {
        const float sway = 0.08f * std::sin(2 * kPi * (1.2f * t + p.phase));
        // Falls at a steady speed, with neither the drag nor the gravity of ConfettiBurst.
        p.object->localPosition = {p.start.x + p.velocity.x * t + sway, p.start.y + p.velocity.y * t, p.start.z};
        p.object->localEulerAngles = {0, 0, p.spin * t};
        const float tumble = 0.35f + 0.65f * std::fabs(std::cos(kPi * (1.5f * t + p.phase)));
        p.object->localScale = {tumble, 1, 1};
        p.sprite->color.a = t <= 0 ? 0 : Fade(u, 0.75f);
    }
}
