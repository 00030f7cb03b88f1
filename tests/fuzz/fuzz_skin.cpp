// Skin files; texture names in them resolve against the build's content.
#include "engine/imgui/skin_file.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    bs::fuzz::SetUpOnce();
    const std::string path = bs::fuzz::WriteScratchFile("skin.json", data, size);
    auto skin = bs::LoadSkinFile(path);
    if (skin) bs::CloneSkin(*skin);
    bs::fuzz::ForgetAssetsSometimes();
    return 0;
}
