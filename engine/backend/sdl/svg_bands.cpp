#include "engine/backend/sdl/svg_bands.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <regex>
#include <thread>
#include <vector>

#include "engine/backend/sdl/image_library.h"
#include "engine/backend/sdl/pixel_formats.h"
#include "engine/core/workers.h"

namespace bs {

namespace {

// Bands shorter than this spend more on reading the file again than they save.
constexpr int kMinBandRows = 96;
// A backdrop's lower part (the ground, with its plants, toys and water) holds most of its
// shapes; its rows take about this much longer than the sky's, so the bands there are cut
// thinner and all of them end at about the same time.
constexpr double kBusyFrom = 0.55;
constexpr double kBusyCost = 1.6;

// The first row of each band, and the picture's height after the last.
std::vector<int> BandCuts(int height, int bands) {
    const double busyFrom = kBusyFrom * height;
    auto costAbove = [&](double y) { return std::min(y, busyFrom) + kBusyCost * std::max(0.0, y - busyFrom); };
    const double total = costAbove(height);
    std::vector<int> cuts{0};
    for (int b = 1; b < bands; ++b) {
        const double share = total * b / bands;
        // The cost rises with y: the row where the share is reached.
        const double y = share <= busyFrom ? share : busyFrom + (share - busyFrom) / kBusyCost;
        cuts.push_back(std::clamp(static_cast<int>(std::lround(y)), cuts.back() + 1, height - (bands - b)));
    }
    cuts.push_back(height);
    return cuts;
}

struct ViewBox {
    float x = 0, y = 0, w = 0, h = 0;
    size_t at = 0, length = 0;  // the attribute's place in the text
};

// The root element's view box, when the root sets no width or height of its own (those would
// scale the view box again) or sets them to the view box's own size (then they are blanked out
// in each band: `blank` lists their places).
bool RootViewBox(const std::string& text, ViewBox& v, std::vector<std::pair<size_t, size_t>>& blank) {
    const size_t open = text.find("<svg");
    if (open == std::string::npos) return false;
    const size_t close = text.find('>', open);
    if (close == std::string::npos) return false;
    const std::string root = text.substr(open, close - open);
    static const std::regex box(R"re(\sviewBox\s*=\s*"\s*([-\d.eE]+)[\s,]+([-\d.eE]+)[\s,]+([-\d.eE]+)[\s,]+([-\d.eE]+)\s*")re");
    std::smatch m;
    if (!std::regex_search(root, m, box)) return false;
    try {
        v.x = std::stof(m[1].str());
        v.y = std::stof(m[2].str());
        v.w = std::stof(m[3].str());
        v.h = std::stof(m[4].str());
    } catch (const std::logic_error&) {
        return false;
    }
    v.at = open + static_cast<size_t>(m.position(0));
    v.length = static_cast<size_t>(m.length(0));
    if (!std::isfinite(v.w) || !std::isfinite(v.h) || v.w <= 0 || v.h <= 0) return false;
    static const std::regex sizeAttr(R"re(\s(width|height)\s*=\s*"([^"]*)")re");
    for (auto it = std::sregex_iterator(root.begin(), root.end(), sizeAttr); it != std::sregex_iterator(); ++it) {
        const std::smatch& a = *it;
        char* end = nullptr;
        const std::string value = a[2].str();
        const float f = std::strtof(value.c_str(), &end);
        if (end == value.c_str() || *end != '\0' || f != (a[1].str() == "width" ? v.w : v.h)) return false;
        blank.emplace_back(open + static_cast<size_t>(a.position(0)), static_cast<size_t>(a.length(0)));
    }
    return true;
}

}  // namespace

SDL_Surface* RasteriseSvgInBands(const std::string& svgText, int longSide, int bands) {
    ViewBox v;
    std::vector<std::pair<size_t, size_t>> blank;
    if (longSide <= 0 || bands < 1 || !RootViewBox(svgText, v, blank)) return nullptr;
    // As the whole picture would be rasterised at this long side.
    const float scale = std::min(static_cast<float>(longSide) / v.w, static_cast<float>(longSide) / v.h);
    // A hundredth of a pixel over a whole one is a float's rounding (1600 x 2.4f is 3840.0002).
    const int width = static_cast<int>(std::ceil(v.w * scale - 0.01f)), height = static_cast<int>(std::ceil(v.h * scale - 0.01f));
    bands = std::min(bands, height / kMinBandRows);
    if (bands < 1 || width <= 0) return nullptr;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) return nullptr;
    const std::vector<int> cuts = BandCuts(height, bands);
    std::vector<char> ok(static_cast<size_t>(bands), 0);
    auto band = [&](int b) {
        const int top = cuts[static_cast<size_t>(b)], rows = cuts[static_cast<size_t>(b) + 1] - top;
        char box[160];
        std::snprintf(box, sizeof box, " viewBox=\"%.9g %.9g %.9g %.9g\"", static_cast<double>(v.x),
                      static_cast<double>(v.y) + top / static_cast<double>(scale), static_cast<double>(v.w),
                      rows / static_cast<double>(scale));
        std::string text = svgText;
        // Spaces keep every other place in the text where it was.
        for (const auto& [at, length] : blank) text.replace(at, length, length, ' ');
        text.replace(v.at, v.length, box);
        SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
        SDL_Surface* s = rw ? Images().LoadSizedSVG_RW(rw, width, rows) : nullptr;
        if (rw) SDL_RWclose(rw);
        // A rounding step may make the band a pixel larger; never smaller. Its rows go straight
        // into their place, in the picture's format.
        if (s && s->w >= width && s->h >= rows &&
            SDL_ConvertPixels(width, rows, s->format->format, s->pixels, s->pitch, SDL_PIXELFORMAT_ARGB8888,
                              static_cast<uint8_t*>(out->pixels) + static_cast<size_t>(top) * static_cast<size_t>(out->pitch), out->pitch) == 0)
            ok[static_cast<size_t>(b)] = 1;
        if (s) SDL_FreeSurface(s);
    };
    HoldWorkerPixelFormats();
    RunSideBySide(static_cast<unsigned>(bands), [&band](unsigned b) { band(static_cast<int>(b)); });
    if (std::find(ok.begin(), ok.end(), 0) != ok.end()) {
        SDL_FreeSurface(out);
        return nullptr;
    }
    return out;
}

}  // namespace bs
