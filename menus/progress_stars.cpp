/*
 * Keeps a snapshot of each card's stars, taken by Show, and derives the whole animation from the
 * time passed since then. Draw, LandedNewStars and IsAnimating only read that snapshot and the
 * clock, so they can be called in any order once Show has run. MarkSeenOnceLanded writes the seen
 * stars to the progress store, but leaves the snapshot alone: the new stars still count as new
 * here until the next Show.
 */
#include "menus/progress_stars.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/core/wake.h"
#include "engine/imgui/gui.h"
#include "framework/progress_store.h"

using namespace bs;

namespace {
// Runs from 0 to 1 and overshoots on the way: about 1.15 at x = 0.5, which is why a star counts as
// landed halfway through its pop. The clamp holds a star at full size for good once its pop is
// over.
float EaseOutBack(float x) {
    x = std::clamp(x, 0.0f, 1.0f);
    constexpr float c1 = 2.2f, c3 = c1 + 1;
    const float r = x - 1;
    return 1 + c3 * r * r * r + c1 * r * r;
}
}  // namespace

void ProgressStars::Show(const std::vector<std::string>& sceneNames, int level) {
    cards.assign(sceneNames.size(), Card{});
    difficulty = level;
    shownAt = Time::time();
    animationEnd = shownAt;
    markedSeen = false;
    for (size_t i = 0; i < sceneNames.size(); ++i) {
        Card& c = cards[i];
        c.minigame = Progress::MinigameIndex(sceneNames[i]);
        // An unknown scene keeps its card, without stars, so that card indexes go on matching
        // sceneNames.
        if (c.minigame < 0) continue;
        c.stars = Progress::Stars(c.minigame, difficulty);
        // Capped at the stars held, so the number of new stars can't be negative.
        c.seenBefore = std::min(Progress::StarsSeen(c.minigame, difficulty), c.stars);
        // Cards animate side by side, so the end is that of the card with the most new stars: two
        // of them take 0.35 + 0.3 + 0.4 = 1.05 seconds.
        if (c.stars > c.seenBefore)
            animationEnd = std::max(animationEnd, shownAt + FIRST_DELAY + STAGGER * static_cast<float>(c.stars - c.seenBefore - 1) + POP_SECONDS);
    }
}

void ProgressStars::MarkSeenOnceLanded() {
    // Without new stars animationEnd equals shownAt, so the first call passes here and saves
    // nothing.
    if (markedSeen || Time::time() < animationEnd) return;
    markedSeen = true;
    for (const Card& c : cards)
        if (c.minigame >= 0 && c.stars > c.seenBefore) Progress::MarkStarsSeen(c.minigame, difficulty);
}

bool ProgressStars::IsAnimating() const { return Time::time() < animationEnd; }

int ProgressStars::LandedNewStars() const {
    // A star lands at the top of its bounce, a little before its pop ends.
    const float t = Time::time() - shownAt - FIRST_DELAY - POP_SECONDS * 0.5f;
    // A running total over all cards: the first new star of each card counts from 0.55 seconds
    // after Show, the second from 0.85.
    int landed = 0;
    for (const Card& c : cards) {
        const int fresh = c.stars - c.seenBefore;
        for (int k = 0; k < fresh; ++k) landed += t >= STAGGER * static_cast<float>(k);
    }
    return landed;
}

int ProgressStars::StarsOf(int n) const { return n >= 0 && n < static_cast<int>(cards.size()) ? cards[static_cast<size_t>(n)].stars : 0; }
int ProgressStars::NewStarsOf(int n) const {
    if (n < 0 || n >= static_cast<int>(cards.size())) return 0;
    const Card& c = cards[static_cast<size_t>(n)];
    return c.stars - c.seenBefore;
}

Rect ProgressStars::StarRect(const Rect& picture, int k) {
    // Three stars side by side, a little over a quarter of the picture's width each, standing
    // on the picture's bottom edge, the middle one raised a little like a podium.
    const float size = std::min(picture.width * 0.27f, picture.height * 0.36f);
    const float gap = size * 0.06f;
    // Centred for exactly three stars, while Draw loops to Progress::MAX_STARS; the two have to
    // agree.
    const float left = picture.x + picture.width * 0.5f - (3 * size + 2 * gap) * 0.5f;
    const float lift = k == 1 ? size * 0.18f : 0;
    // On a 200 x 150 picture a star is 54 wide and reaches 10.8 below the bottom edge, the middle
    // one 9.72 higher.
    return {left + static_cast<float>(k) * (size + gap), picture.y + picture.height - size * 0.8f - lift, size, size};
}

void ProgressStars::Draw(int gameIndex, const Rect& picture, const Texture* earned, const Texture* notYet, const Texture* plate) const {
    if (gameIndex < 0 || gameIndex >= static_cast<int>(cards.size())) return;
    const Card& c = cards[static_cast<size_t>(gameIndex)];
    const float now = Time::time();
    // The frame loop sleeps on a still screen: a star on its way in keeps it drawing.
    if (c.stars > c.seenBefore && now < animationEnd) Wake::Animating();
    const Rect first = StarRect(picture, 0), last = StarRect(picture, Progress::MAX_STARS - 1);
    const float margin = first.width * 0.12f;
    // The plate starts below the stars' tops, so their points stick out above it.
    const float plateTop = first.y + first.height * 0.18f;
    GUI::DrawTexture({first.x - margin, plateTop, last.x + last.width - first.x + 2 * margin, first.y + first.height + margin * 0.5f - plateTop},
                     plate, NineSlice{24, 24, 24, 24});
    for (int k = 0; k < Progress::MAX_STARS; ++k) {
        const Rect slot = StarRect(picture, k);
        if (k >= c.stars) {
            GUI::DrawTexture(slot, notYet);
            continue;
        }
        float scale = 1;
        if (k >= c.seenBefore) {
            // A new star: the pale outline until its turn, then a pop a little past full size.
            const float t = now - shownAt - FIRST_DELAY - STAGGER * static_cast<float>(k - c.seenBefore);
            if (t < 0) {
                GUI::DrawTexture(slot, notYet);
                continue;
            }
            scale = EaseOutBack(t / POP_SECONDS);
        }
        // Scaled about the slot's centre, so the star swells in place.
        const float w = slot.width * scale, h = slot.height * scale;
        GUI::DrawTexture({slot.x + (slot.width - w) * 0.5f, slot.y + (slot.height - h) * 0.5f, w, h}, earned);
    }
}
