#include "framework/assets.h"

#include "engine/core/type_info.h"
#include "engine/imgui/skin_file.h"

using namespace bs;

// By the registered name, the way scenes find every class: the class's description is compiled
// above this layer (assets_fields.cpp), and nothing here may call up into it.
Assets* Assets::Instance() {
    const TypeInfo* type = TypeRegistry::Find("Assets");
    return type ? static_cast<Assets*>(GetComponentOfTemplate(*type, "Assets")) : nullptr;
}

Assets::~Assets() { delete guiSkinClone; }

GuiSkin* Assets::guiSkin() {
    if (!guiSkinClone && globalGuiSkin) guiSkinClone = CloneSkin(*globalGuiSkin).release();
    return guiSkinClone;
}
