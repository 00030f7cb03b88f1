// Which backends a run uses: the SDL window, or with --headless the SDL software surface
// (app/backends_sdl.cpp).
#pragma once

#include <memory>
#include <string>

#include "app/command_line.h"
#include "engine/runtime/engine.h"

namespace bs {

class AppBackends {
public:
    virtual ~AppBackends() = default;
    virtual Backends Get() = 0;
};

// nullptr and `error` filled when no backend can start.
std::unique_ptr<AppBackends> CreateBackends(const Options& options, const std::string& dataDir, std::string& error);

}  // namespace bs
