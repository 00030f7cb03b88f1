// A large SVG rasterised in horizontal bands side by side: a full-screen backdrop is the one
// picture a new screen waits for, and one thread takes tens of milliseconds over it. Each band
// is the same picture seen through a view box cut to the band, so its rows come out as in one
// raster of the whole.
#pragma once

#include <SDL.h>

#include <string>

namespace bs {

// The raster of `svgText` whose long side is `longSide` (as IMG_LoadSizedSVG_RW makes it), in
// ARGB8888, made in up to `bands` bands on as many threads (thinner ones in the lower part,
// where a backdrop's ground holds most of its shapes); nullptr when the picture is too
// small to gain from it or its root has no plain view box (the caller rasterises it whole).
// One band is the whole picture at the size a band would give it: the image library rounds a
// float's hair over a whole pixel up (1600 x 0.6f is 960.00002), and a backdrop a pixel over
// the screen would be scaled at every draw; a machine without threads sizes it as one with.
// The rasteriser steps a long straight edge in fixed point from where the edge starts, so a
// band, which starts its edges afresh, may shade an edge pixel a little differently.
SDL_Surface* RasteriseSvgInBands(const std::string& svgText, int longSide, int bands);

}  // namespace bs
