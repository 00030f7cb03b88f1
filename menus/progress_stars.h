// The stars on the minigame cards of the selection screen: none to three for the difficulty
// selected, earned by won rounds and never taken away. A star earned since the child last saw
// the card pops in with a short eased bounce the next time the screen shows it; the rest stand
// still. No numbers, no empty "failed" marks: a star not yet earned is a pale outline to aim at.
#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"

namespace bs {
struct Texture;
}

class ProgressStars {
public:
    // Reads the stars of each minigame (by base scene name) at `difficulty` and notes those the
    // child hasn't seen yet. Call when the screen starts and when the difficulty changes, never
    // per frame.
    void Show(const std::vector<std::string>& sceneNames, int difficulty);
    // Once the new stars have all landed they count as seen (and are saved as such); a screen
    // left before that shows them popping in again next time. Call every frame.
    void MarkSeenOnceLanded();
    // The row of stars for card `gameIndex` along the bottom edge of `picture`, on a pale plate so
    // that they stand out from any picture.
    void Draw(int gameIndex, const bs::Rect& picture, const bs::Texture* earned, const bs::Texture* notYet, const bs::Texture* plate) const;
    // True while a star is still popping in: the screen keeps drawing frames until then.
    bool IsAnimating() const;
    // How many of the new stars have landed by now (each landing gets its own chime).
    int LandedNewStars() const;

    int StarsOf(int gameIndex) const;
    int NewStarsOf(int gameIndex) const;
    // Where star k of a card with this picture stands (tests read it).
    static bs::Rect StarRect(const bs::Rect& picture, int k);

    // The first new star starts this long after the screen shows, each next one this much later.
    static constexpr float FIRST_DELAY = 0.35f;
    static constexpr float STAGGER = 0.3f;
    static constexpr float POP_SECONDS = 0.4f;

private:
    struct Card {
        int minigame = -1;
        int stars = 0;
        int seenBefore = 0;
    };
    std::vector<Card> cards;
    int difficulty = 0;
    bool markedSeen = true;
    float shownAt = 0;
    float animationEnd = 0;
};
