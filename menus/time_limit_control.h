// The daily play time of one child on the parents' page: a little clock, the limit in words
// ("20 minutes a day", "No time limit") and two arrows that step through the limits offered
// (none, 10, 15, 20, 30, 45, 60 minutes). A change is kept at once, per child.
#pragma once

#include <string>

#include "engine/core/math.h"

namespace bs {
class AudioSource;
}

class TimeLimitControl {
public:
    // The limit after `minutes` one step down (delta -1) or up (+1), staying at the ends.
    static int Step(int minutes, int delta);
    // The words for a limit in the current language.
    static std::string Caption(int minutes);

    void Layout(const bs::Rect& rect);
    // `maxFontSize`: the caption's largest size in pixels (0: the style's).
    void Draw(int childId, bs::AudioSource* audio, float grow, int maxFontSize = 0);

    const bs::Rect& RectLower() const { return rectLower; }
    const bs::Rect& RectHigher() const { return rectHigher; }

private:
    bs::Rect rectIcon, rectLower, rectHigher, rectCaption;
    int shownMinutes = -1;  // the caption is made again only when the limit changed
    std::string caption;
};
