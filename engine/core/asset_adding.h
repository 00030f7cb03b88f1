// Filling the asset registry: how a kind of asset is loaded, and assets made in memory. Kept
// apart from asset.h, which every component sees, because these need <functional> and <memory>.
#pragma once

#include <memory>
#include <string>

#include "engine/core/asset.h"
#include "engine/core/function.h"

namespace bs::AssetRegistry {

using Loader = std::function<std::unique_ptr<Asset>(const std::string& name)>;

// Layers register how to load their kind of asset (the imgui registers "skin").
void RegisterKind(const std::string& kind, Loader loader);
// Adds an asset made in memory (tests, a backdrop drawn by the game).
Asset* Add(const std::string& kind, std::unique_ptr<Asset> asset);

}  // namespace bs::AssetRegistry
