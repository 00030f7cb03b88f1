// The one scale factor of the GUI: pixels per unit of the 480 x 320 reference screen that all
// layouts are written in. Computed from the screen size on first use and cached, because every
// rectangle of every GUI pass reads it. The cache holds for the screen size it was computed for:
// the first read at another size (a window resized, maximized or turned full screen) computes it
// again, so no layout made after a resize can read the old factor. Reset forgets it outright.
#pragma once

class GUIScale {
public:
    static float Scale();
    static void Reset();

    // A screen taller than wide (a phone or tablet held upright). The menus lay such a screen
    // out in units of a 320 x 480 reference, the reference screen turned on its side, rather
    // than squeezing the landscape layout into its top.
    static bool IsUpright();
    // Pixels per unit of that upright reference: the largest at which 320 x 480 fits. On a
    // landscape or square screen it is Scale().
    static float UprightScale();
    // How much larger the menus' text is drawn on an upright screen than the skin's sizes (which
    // follow Scale()): UprightScale() / Scale(), and 1 on a landscape or square screen.
    static float TextGrowth();
    // Fewer than the reference's 480 units across (a phone held upright below 480 px wide,
    // where a unit stays at a pixel): a caption on one line of the landscape layout takes two
    // or three there, and the boxes that hold a sentence grow upwards to make room.
    static bool IsNarrowerThanReference();

private:
};
