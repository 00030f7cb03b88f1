// The GUI skin: the base styles and the array of custom styles that screens pick by index.
// A style gives the font, its size, text colours and backgrounds per state (drawn as nine-slice
// textures), alignment, padding and word wrap. Skins are content files (content/skins/NAME.json).
#pragma once

#include <string>
#include <vector>

#include "engine/core/asset.h"
#include "engine/render/renderer.h"

namespace bs {

struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;
    bool operator==(const RectOffset&) const = default;
};

struct GuiStyleState {
    Texture* background = nullptr;
    Color textColor = Color::Hex(0x2f3e4e);
};

struct GuiStyle {
    std::string name;
    GuiStyleState normal;
    GuiStyleState hover;   // no background: the normal one, a little lighter
    GuiStyleState active;  // pressed; no background: the normal one, darker and pushed down
    RectOffset border;     // nine-slice corners, in the background texture's own units
    RectOffset padding;    // pixels
    std::string font = "body";
    int fontSize = 16;     // pixels; 0 = the renderer's default
    bool bold = false;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wordWrap = false;
    Color outlineColor{0, 0, 0, 0};
    float outlineWidth = 0;  // in units of the font size (0.08 is a good outline)
};

struct GuiSkin : Asset {
    static constexpr const char* kKind = "skin";
    GuiStyle box, button, label;
    std::vector<GuiStyle> customStyles;
};

// Reading a skin file, copying a skin and registering the "skin" asset kind:
// engine/imgui/skin_file.h.

}  // namespace bs
