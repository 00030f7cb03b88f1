// Scene and template files: the text is read as a content file; template and asset names in it
// resolve against the build's content, as in the game.
#include "engine/core/content_loader.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    bs::fuzz::SetUpOnce();
    const std::string text(bs::fuzz::AsText(data, size));
    bs::LoadedObjects loaded = bs::ContentLoader::LoadText(text, "fuzz.json", bs::ObjectHome::Template);
    loaded.objects.clear();
    bs::fuzz::ForgetAssetsSometimes();
    return 0;
}
