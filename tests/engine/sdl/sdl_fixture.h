// A run on headless SDL backends over the build's content, and what tests read from a drawn
// frame.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/game_run.h"
#include "engine/backend/sdl/sdl_backend.h"
#include "engine/backend/sdl/sdl_renderer.h"
#include "engine/core/asset.h"
#include "engine/core/log.h"

namespace bs {

struct Rgba {
    int r, g, b, a;
};

// The pixels of a finished frame.
struct Frame {
    std::vector<uint8_t> pixels;
    int width = 0, height = 0;
    Rgba At(int x, int y) const;
    // The box around every pixel that differs from `background` by more than a little
    // (x0, y0 inclusive; x1, y1 exclusive); empty when nothing does.
    struct Box {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool Empty() const { return x1 <= x0 || y1 <= y0; }
    };
    Box Ink(Rgba background) const;
    // Pixels near `colour`.
    int Count(Rgba colour, int tolerance = 40) const;
};

bool Near(Rgba a, Rgba b, int tolerance = 40);

class SdlHeadlessTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    Frame Read();
    // A file in this test's own temporary folder.
    std::string TempFile(const std::string& name) const;
    // A sprite collection of SVG files written by the test (name -> SVG text).
    SpriteCollection* MakeCollection(const std::string& name, const std::vector<std::pair<std::string, std::string>>& svgs);

    int width = 320, height = 200;
    std::unique_ptr<SdlBackends> sdl;
    SdlRenderer* renderer = nullptr;
    LogCapture log;
    GameRun run;

private:
    std::string tempDir_;
};

}  // namespace bs
