// The one scale factor of the GUI: pixels per unit of the 480 x 320 reference screen that all
// layouts are written in. Computed from the screen size on first use and cached, because every
// rectangle of every GUI pass reads it; Reset makes the next read follow a new screen size.
#pragma once

class GUIScale {
public:
    static float Scale();
    static void Reset();

private:
    static float cachedScale;  // below 0: not computed yet
};
