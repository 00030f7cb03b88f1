#include "tests/fuzz/fuzz_support.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "engine/core/asset.h"
#include "engine/core/log.h"
#include "engine/backend/null/null_backend.h"
#include "engine/imgui/skin.h"
#include "engine/imgui/skin_file.h"
#include "engine/platform/preferences.h"
#include "engine/runtime/engine.h"

namespace bs::fuzz {

void SetUpOnce() {
    static const bool done = [] {
        Log::SetSink([](LogLevel, std::string_view) {});
        AssetRegistry::SetContentRoot(BRAINSPROUTS_FUZZ_CONTENT);
        RegisterSkinAssets();
        // Readers may ask the platform for folders or look at the engine's state; the null
        // backend answers as in the tests, with the data folder in the scratch folder.
        static NullBackends null;
        null.platform.dataPath = ScratchDir();
        Prefs::Open("");
        Engine::Init(null.Get());
        return true;
    }();
    (void)done;
}

const std::string& ScratchDir() {
    // Kept on the heap for the whole run: the exit handler below still needs it after the
    // static destructors.
    static const std::string* dir = [] {
        const auto d = std::filesystem::temp_directory_path() / ("brainsprouts-fuzz." + std::to_string(::getpid()));
        std::error_code ec;
        std::filesystem::create_directories(d, ec);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(ScratchDir(), ignored);
        });
        return new std::string(d.string());
    }();
    return *dir;
}

std::string WriteScratchFile(const std::string& name, const uint8_t* data, size_t size) {
    const std::string path = ScratchDir() + "/" + name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path;
}

void ForgetAssetsSometimes() {
    static unsigned runs = 0;
    if (++runs % 4096 == 0) AssetRegistry::Clear();
}

}  // namespace bs::fuzz
