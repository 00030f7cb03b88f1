// The build's content with a few empty scenes of the test's own beside it, so that a test can
// change scenes (the shipped content may have none yet).
#pragma once

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>

#include "engine/core/asset.h"
#include "tests/support/engine_fixture.h"

namespace bs::testing {

inline void UseContentWithEmptyScenes(const std::string& tempDir, std::initializer_list<const char*> scenes) {
    namespace fs = std::filesystem;
    const fs::path root = fs::path(tempDir) / "content";
    fs::create_directories(root / "scenes");
    for (const auto& entry : fs::directory_iterator(TestContentRoot()))
        if (entry.path().filename() != "scenes") fs::create_directory_symlink(entry.path(), root / entry.path().filename());
    for (const char* name : scenes) std::ofstream(root / "scenes" / (std::string(name) + ".json")) << R"({"objects": [{"name": "Camera"}]})";
    AssetRegistry::SetContentRoot(root.string());
}

}  // namespace bs::testing
