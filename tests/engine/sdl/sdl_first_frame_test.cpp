// The first frames of a screen on the SDL renderer: a first scene that leaves for another at once
// is never shown, so the first frame drawn is the screen that stays; a picture prepared ahead is
// the one the frame draws, and what is rasterised is kept on disk for the next run.
#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/backend/sdl/image_library.h"
#include "engine/core/asset_adding.h"
#include "engine/core/scene.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/script_runner.h"
#include "tests/engine/sdl/sdl_fixture.h"

namespace bs {
namespace {

// Leaves for another scene as soon as it wakes, as the start screen sends a desktop run to the
// window sizes.
class LeaveForScene : public Component {
    BS_COMPONENT(LeaveForScene, Component)
public:
    std::string scene;
    void Awake() override { SceneManager::LoadSceneAsync(scene); }
};
BS_REGISTER_COMPONENT(LeaveForScene);
void LeaveForScene::DescribeFields(TypeBuilder<LeaveForScene>& t) { t.Field("scene", &LeaveForScene::scene); }

using SdlFirstFrame = SdlHeadlessTest;

TEST_F(SdlFirstFrame, AFirstSceneLeavingAtOnceIsNotShownAndTheOneThatStaysIsDrawnFirst) {
    AssetRegistry::SetContentRoot(BRAINSPROUTS_SOURCE_DIR "/tests/engine/content");
    Engine::Init(sdl->Get());
    ASSERT_TRUE(SceneManager::LoadScene("TestLeavesAtOnce"));
    int frames = 0;
    while (SceneManager::ActiveSceneName() != "TestStays" && frames < 10) {
        Engine::RunFrame();
        ++frames;
        EXPECT_EQ(renderer->FramesDrawn(), 0u) << "frame " << frames << " of the scene that leaves";
    }
    ASSERT_EQ(SceneManager::ActiveSceneName(), "TestStays");
    Engine::RunFrame();
    EXPECT_EQ(renderer->FramesDrawn(), 1u);
    EXPECT_TRUE(Near(Read().At(width / 2, height / 2), {0, 0, 255, 255})) << "the staying scene's clear colour";
    // Later in the run, a scene that leaves at once is drawn while the next one loads.
    ASSERT_TRUE(SceneManager::LoadSceneAsync("TestLeavesAtOnce"));
    Engine::RunFrame();
    Engine::RunFrame();
    ASSERT_EQ(SceneManager::ActiveSceneName(), "TestLeavesAtOnce");
    Engine::RunFrame();
    EXPECT_EQ(renderer->FramesDrawn(), 2u);
    EXPECT_TRUE(Near(Read().At(width / 2, height / 2), {255, 0, 0, 255})) << "the leaving scene's clear colour";
    Engine::Shutdown();
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(SdlFirstFrame, AScriptsScreenshotBeforeTheFirstDrawnFrameIsOfThatFrame) {
    AssetRegistry::SetContentRoot(BRAINSPROUTS_SOURCE_DIR "/tests/engine/content");
    const std::string png = TempFile("first.png");
    ScriptParseResult script = ParseScript("screenshot " + png + "\n", "first.txt");
    ASSERT_TRUE(script.error.empty()) << script.error;
    Backends b = sdl->Get();
    ScriptRunner runner(std::move(script.steps), b.input);
    b.input = &runner;
    Engine::Init(b);
    ASSERT_TRUE(SceneManager::LoadScene("TestLeavesAtOnce"));
    for (int i = 0; i < 10 && !runner.Finished(); ++i) {
        Engine::RunFrame();
        runner.AfterFrame();
    }
    Engine::Shutdown();
    EXPECT_TRUE(log.Errors().empty()) << log.Errors()[0];
    SDL_Surface* shot = Images().Load(png.c_str());
    ASSERT_TRUE(shot);
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_RGBA32, 0);
    const uint8_t* p = static_cast<const uint8_t*>(rgba->pixels) + (height / 2) * rgba->pitch + (width / 2) * 4;
    EXPECT_TRUE(Near({p[0], p[1], p[2], 255}, {0, 0, 255, 255})) << "the scene that stays";
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(shot);
}

TEST_F(SdlFirstFrame, APicturePreparedAheadIsTheOneASpriteOfItsFileDrawsAtThatSize) {
    const char* halves =
        R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100"><rect width="50" height="100" fill="#ff0000"/><rect x="50" width="50" height="100" fill="#0000ff"/></svg>)";
    SpriteCollection* c = MakeCollection("halves", {{"halves", halves}});
    auto t = std::make_unique<Texture>();
    t->name = "halves";
    t->path = c->sprites[0].path;
    t->width = t->height = 100;
    const Texture* texture = static_cast<const Texture*>(AssetRegistry::Add(Texture::kKind, std::move(t)));
    auto drawAt = [&](float x0, float y0, float x1, float y1) {
        renderer->BeginFrame(Color::Hex(0x141e28));
        SpriteDrawCmd cmd;
        cmd.collection = c;
        cmd.spriteIndex = 0;
        cmd.corners[0] = {x0, y0};
        cmd.corners[1] = {x1, y0};
        cmd.corners[2] = {x1, y1};
        cmd.corners[3] = {x0, y1};
        renderer->DrawSprite(cmd);
        renderer->EndFrame();
        return Read();
    };
    renderer->PreparePicture(texture, {100, 50, 100, 100});
    renderer->PreparePicture(texture, {100, 50, 100, 100});  // asked twice: one preparation
    const Frame prepared = drawAt(100, 50, 200, 150);
    EXPECT_EQ(renderer->PreparedPicturesUsed(), 1u);
    EXPECT_TRUE(Near(prepared.At(120, 100), {255, 0, 0, 255}));
    EXPECT_TRUE(Near(prepared.At(180, 100), {0, 0, 255, 255}));
    // Prepared before the renderer has anything to draw into (while the window opens).
    {
        std::unique_ptr<SdlRenderer> early = SdlRenderer::Unattached("");
        early->PreparePicture(texture, {0, 0, 100, 100});
        std::string error;
        std::unique_ptr<SdlRenderer> headless = SdlRenderer::Headless(width, height, error, std::move(early));
        ASSERT_TRUE(headless) << error;
        headless->BeginFrame(Color::Hex(0x141e28));
        TextureDrawCmd cmd;
        cmd.texture = texture;
        cmd.rect = {0, 0, 100, 100};
        cmd.tint = Color::White();
        headless->DrawTexture(cmd);
        headless->EndFrame();
        EXPECT_EQ(headless->PreparedPicturesUsed(), 1u);
    }
    // Prepared at one size and drawn at another: drawn as if never prepared.
    renderer->ForgetPictures();
    renderer->PreparePicture(texture, {0, 0, 300, 300});
    const Frame other = drawAt(100, 50, 200, 150);
    EXPECT_EQ(renderer->PreparedPicturesUsed(), 1u);
    EXPECT_EQ(other.pixels, prepared.pixels);
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(SdlFirstFrame, WhatARunRasterisesIsReadBackByTheNextRunFromDisk) {
    namespace fs = std::filesystem;
    const std::string folder = TempFile("pictures");
    // Two pictures of one length, so that one can take the other's place unseen by the cache.
    const char* red = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100"><rect width="100" height="100" fill="#ff0000"/></svg>)";
    const char* blue = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100"><rect width="100" height="100" fill="#0000ff"/></svg>)";
    SpriteCollection* c = MakeCollection("kept", {{"drawn", red}, {"prepared", red}});
    std::vector<const Texture*> textures;
    for (const Sprite& sprite : c->sprites) {
        auto t = std::make_unique<Texture>();
        t->name = sprite.name;
        t->path = sprite.path;
        t->width = t->height = 100;
        textures.push_back(static_cast<const Texture*>(AssetRegistry::Add(Texture::kKind, std::move(t))));
    }
    auto run = [&](bool prepareOnly) {
        std::string error;
        std::unique_ptr<SdlRenderer> r = SdlRenderer::Headless(width, height, error, SdlRenderer::Unattached(folder));
        EXPECT_TRUE(r) << error;
        if (!r) return Rgba{};
        // One picture drawn; the other prepared, never drawn, and let go.
        r->PreparePicture(textures[1], {0, 0, 160, 160});
        r->BeginFrame(Color::Hex(0x141e28));
        TextureDrawCmd cmd;
        cmd.texture = textures[prepareOnly ? 1 : 0];
        cmd.rect = {0, 0, 160, 160};
        cmd.tint = Color::White();
        r->DrawTexture(cmd);
        r->EndFrame();
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        EXPECT_TRUE(r->ReadPixels(rgba, w, h));
        r->TrimCaches(0);
        r->TrimCaches(10);
        return Rgba{rgba[(80 * static_cast<size_t>(w) + 80) * 4], rgba[(80 * static_cast<size_t>(w) + 80) * 4 + 1], rgba[(80 * static_cast<size_t>(w) + 80) * 4 + 2], 255};
    };
    EXPECT_TRUE(Near(run(false), {255, 0, 0, 255}));
    // The run is over: both its rasters are on disk, the one drawn and the one only prepared.
    int entries = 0;
    for (const auto& e : fs::directory_iterator(folder)) entries += e.path().extension() == ".raster";
    EXPECT_EQ(entries, 2);
    // Blue now, with the red file's length and time: a run that drew it from its file would
    // show blue; the next runs show the red kept on disk.
    for (const Sprite& sprite : c->sprites) {
        const auto time = fs::last_write_time(sprite.path);
        std::ofstream(sprite.path) << blue;
        fs::last_write_time(sprite.path, time);
    }
    EXPECT_TRUE(Near(run(false), {255, 0, 0, 255})) << "drawn before";
    EXPECT_TRUE(Near(run(true), {255, 0, 0, 255})) << "prepared before";
    EXPECT_TRUE(log.Errors().empty());
}

}  // namespace
}  // namespace bs
