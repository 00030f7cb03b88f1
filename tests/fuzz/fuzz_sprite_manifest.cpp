// Sprite manifests: the input is a collection's manifest.json; the sprites it names are looked
// up beside it (an SVG made from the same input is there under the name "s").
#include <filesystem>

#include "engine/core/asset.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    bs::fuzz::SetUpOnce();
    static const std::string root = bs::fuzz::ScratchDir() + "/content";
    static const bool made = [] {
        std::error_code ec;
        std::filesystem::create_directories(root + "/sprites/fuzz", ec);
        return true;
    }();
    (void)made;
    bs::fuzz::WriteScratchFile("content/sprites/fuzz/manifest.json", data, size);
    bs::fuzz::WriteScratchFile("content/sprites/fuzz/s.svg", data, size);
    bs::AssetRegistry::SetContentRoot(root);
    bs::AssetRegistry::Get<bs::SpriteCollection>("fuzz");
    bs::AssetRegistry::Clear();
    return 0;
}
