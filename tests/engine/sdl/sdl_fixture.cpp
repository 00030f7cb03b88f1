/*
 * Starts a seeded game run on headless SDL backends for each test and turns drawn pixels into
 * values that can be compared. SetUp creates the backends before the run that uses them, and
 * TearDown takes them down in reverse. Read copies the renderer's pixels into a Frame, and Near is
 * the one measure by which Ink and Count judge them.
 */
#include "tests/engine/sdl/sdl_fixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/core/asset_adding.h"
#include "tests/support/engine_fixture.h"

namespace bs {

Rgba Frame::At(int x, int y) const {
    // Four bytes a pixel and no padding between rows: at width 320, (10, 2) starts at byte 2600.
    // The point must lie inside the frame.
    const uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

// Alpha is not compared, and each colour channel must be within the tolerance by itself.
bool Near(Rgba a, Rgba b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

Frame::Box Frame::Ink(Rgba background) const {
    // Starts inside out, so the first differing pixel sets all four edges; with none, the box
    // stays that way and Empty() is true.
    Box box{width, height, 0, 0};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (!Near(At(x, y), background, 24)) {
                box.x0 = std::min(box.x0, x);
                box.y0 = std::min(box.y0, y);
                box.x1 = std::max(box.x1, x + 1);
                box.y1 = std::max(box.y1, y + 1);
            }
    return box;
}

int Frame::Count(Rgba colour, int tolerance) const {
    int n = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) n += Near(At(x, y), colour, tolerance);
    return n;
}

void SdlHeadlessTest::SetUp() {
    tempDir_ = FreshTestFolder();
    SdlOptions o;
    o.headless = true;
    o.width = width;
    o.height = height;
    o.dataDir = tempDir_;
    std::string error;
    sdl = SdlBackends::Create(o, error);
    ASSERT_TRUE(sdl) << error;
    renderer = &sdl->Renderer();
    RunOptions options;
    options.contentRoot = TestContentRoot();
    options.seed = 12345;
    options.backends = sdl->Get();
    ASSERT_TRUE(run.Start(options, error)) << error;
}

void SdlHeadlessTest::TearDown() {
    run.Stop();
    sdl.reset();
    std::error_code ec;
    std::filesystem::remove_all(tempDir_, ec);  // one folder per process: nothing else clears it
}

Frame SdlHeadlessTest::Read() {
    Frame f;
    EXPECT_TRUE(renderer->ReadPixels(f.pixels, f.width, f.height));
    return f;
}

std::string SdlHeadlessTest::TempFile(const std::string& name) const { return tempDir_ + "/" + name; }

SpriteCollection* SdlHeadlessTest::MakeCollection(const std::string& name, const std::vector<std::pair<std::string, std::string>>& svgs) {
    auto c = std::make_unique<SpriteCollection>();
    c->name = name;
    for (const auto& [sprite, svg] : svgs) {
        const std::string path = TempFile(sprite + ".svg");
        std::ofstream(path) << svg;
        c->sprites.push_back({sprite, path, {1, 1}});
    }
    return static_cast<SpriteCollection*>(AssetRegistry::Add(SpriteCollection::kKind, std::move(c)));
}

}  // namespace bs
