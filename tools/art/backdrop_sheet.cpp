// A contact sheet of the minigame backdrops as the game draws them: each one through the SDL
// renderer (the game's SVG rasteriser) at the 16:10 shape of its artwork, labelled below with
// the minigame's English title in the game's own font. One PNG.
// Usage: brainsprouts-backdrop-sheet OUT.png
#include <SDL.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/backend/sdl/image_library.h"
#include "engine/backend/sdl/sdl_backend.h"
#include "engine/backend/sdl/sdl_renderer.h"
#include "engine/core/asset.h"
#include "engine/l10n/localization.h"

using namespace bs;

namespace {

// One cell of the sheet. The texture name serves both to load the picture and to print its short
// name in the label, so it has to keep the backgrounds/ prefix that the label cuts off.
struct Backdrop {
    const char* texture;
    const char* title;  // the minigame's title key
};
// In the order of the minigame menu.
const Backdrop kBackdrops[] = {
    {"backgrounds/bg_beach", "STR_MINIGAME_SCHULTE_TABLE"},   {"backgrounds/bg_dusk_garden", "STR_MINIGAME_MEMORY"},
    {"backgrounds/bg_snowy_hill", "STR_MINIGAME_REACTION"},   {"backgrounds/bg_orchard", "STR_MINIGAME_CORRECTION"},
    {"backgrounds/bg_night_sky", "STR_MINIGAME_RECALL_SUBSET"}, {"backgrounds/bg_playroom", "STR_MINIGAME_DRAG_INTO_BUCKETS"},
    {"backgrounds/bg_pond", "STR_MINIGAME_RECALL_BUCKETS"},
};
// Sizes in pixels. 480 by 300 is the 16:10 shape, and the gap runs around the outside of the sheet
// as well as between cells.
constexpr int kColumns = 4, kCellW = 480, kPictureH = 300, kLabelH = 44, kGap = 8;

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUT.png\n", argv[0]);
        return 2;
    }
    // The content root and the language have to be set before the loop, which looks up textures
    // and titles through them.
    AssetRegistry::SetContentRoot(BRAINSPROUTS_CONTENT_OUT);
    L10n::Init(std::string(BRAINSPROUTS_CONTENT_OUT) + "/languages");
    L10n::SetRunLanguage("EN");
    SdlOptions o;
    o.headless = true;
    // The drawing surface is exactly one cell, so every frame read back can be copied whole into
    // its place.
    o.width = kCellW;
    o.height = kPictureH + kLabelH;
    o.audio = false;
    std::string error;
    auto sdl = SdlBackends::Create(o, error);
    if (!sdl) {
        std::fprintf(stderr, "error: %s\n", error.c_str());
        return 1;
    }
    SdlRenderer& r = sdl->Renderer();
    r.SetLanguageHint("EN");
    const int count = static_cast<int>(sizeof(kBackdrops) / sizeof(kBackdrops[0]));
    // Rounds up, so a part-filled last row still gets its space: 7 backdrops in 4 columns give (7
    // + 3) / 4 = 2 rows. The sheet is then 4 * 480 + 5 * 8 = 1960 wide and 2 * 344 + 3 * 8 = 712
    // high.
    const int rows = (count + kColumns - 1) / kColumns;
    const int cellH = kPictureH + kLabelH;
    const int sheetW = kColumns * kCellW + (kColumns + 1) * kGap, sheetH = rows * cellH + (rows + 1) * kGap;
    // Four bytes per pixel, all 255, is opaque white. Gaps, the unused eighth cell and cells whose
    // frame can't be read keep that colour.
    std::vector<uint8_t> sheet(static_cast<size_t>(sheetW) * sheetH * 4, 255);
    int failures = 0;
    for (int i = 0; i < count; ++i) {
        const Backdrop& b = kBackdrops[i];
        const Texture* texture = AssetRegistry::Get<Texture>(b.texture);
        if (!texture) {
            std::fprintf(stderr, "error: no texture %s under %s\n", b.texture, BRAINSPROUTS_CONTENT_OUT);
            ++failures;
        }
        r.BeginFrame(Color::White());
        TextureDrawCmd picture;
        picture.texture = texture;
        picture.rect = {0, 0, static_cast<float>(kCellW), static_cast<float>(kPictureH)};
        r.DrawTexture(picture);
        TextDrawCmd label;
        // 12 is the length of "backgrounds/", so the label of the pond ends in "(bg_pond)".
        const std::string text = L10n::Get(b.title) + "  (" + std::string(b.texture).substr(12) + ")";
        label.text = text;
        label.rect = {0, static_cast<float>(kPictureH), static_cast<float>(kCellW), static_cast<float>(kLabelH)};
        label.style.fontSize = 22;
        label.style.bold = true;
        label.style.color = Color::Hex(0x1b2a38);
        label.anchor = TextAnchor::MiddleCenter;
        r.DrawText(label);
        r.EndFrame();
        std::vector<uint8_t> frame;
        int w = 0, h = 0;
        // The size check protects the row copy below, which relies on the frame having the cell's
        // dimensions. A failed cell is counted and left white while the others go on.
        if (!r.ReadPixels(frame, w, h) || w != kCellW || h != cellH) {
            std::fprintf(stderr, "error: the frame of %s can't be read\n", b.texture);
            ++failures;
            continue;
        }
        // Top left corner of the cell. For i = 5 the column is 1 and the row is 1, which gives x0
        // = 8 + 488 = 496 and y0 = 8 + 352 = 360.
        const int x0 = kGap + (i % kColumns) * (kCellW + kGap), y0 = kGap + (i / kColumns) * (cellH + kGap);
        for (int y = 0; y < h; ++y)
            std::copy_n(&frame[static_cast<size_t>(y) * w * 4], static_cast<size_t>(w) * 4,
                        &sheet[(static_cast<size_t>(y0 + y) * sheetW + x0) * 4]);
    }
    // The surface borrows the pixels of the vector without copying them, so the vector has to
    // outlive it.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(sheet.data(), sheetW, sheetH, 32, sheetW * 4, SDL_PIXELFORMAT_RGBA32);
    // The final 1 hands the opened file over to the PNG writer, which closes it.
    if (!surface || Images().SavePNG_RW(surface, SDL_RWFromFile(argv[1], "wb"), 1) != 0) {
        std::fprintf(stderr, "error: %s can't be written: %s\n", argv[1], SDL_GetError());
        return 1;
    }
    SDL_FreeSurface(surface);
    std::printf("info: %d backdrops in %s\n", count, argv[1]);
    // The sheet is written even when some cells failed; the exit code is what tells a script about
    // them.
    return failures ? 1 : 0;
}
