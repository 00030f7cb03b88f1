// Reading a skin file and copying a skin. Apart from skin.h, which every screen sees, because
// these hand out owning pointers (<memory>).
#pragma once

#include <memory>
#include <string>

#include "engine/imgui/skin.h"

namespace bs {

// Parses a skin file's JSON text; errors name the file and the field and leave defaults.
std::unique_ptr<GuiSkin> LoadSkinFile(const std::string& path);
// A deep copy (styles hold only values and shared texture pointers).
std::unique_ptr<GuiSkin> CloneSkin(const GuiSkin& skin);
// Registers the "skin" asset kind with the registry (once per run).
void RegisterSkinAssets();

}  // namespace bs
