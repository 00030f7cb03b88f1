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

private:
    static float cachedScale;  // below 0: not computed yet
    static int cachedForWidth, cachedForHeight;
};
