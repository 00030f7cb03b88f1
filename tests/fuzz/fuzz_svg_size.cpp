// The size reader of SVG files (sprites and textures).
#include "engine/core/asset.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    bs::fuzz::SetUpOnce();
    const std::string path = bs::fuzz::WriteScratchFile("image.svg", data, size);
    float width = 0, height = 0;
    bs::ReadSvgSize(path, width, height);
    return 0;
}
