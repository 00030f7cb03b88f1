// The background picture covers the screen in its own shape, centred, whatever the screen.
#include "engine/core/log.h"
#include "tests/menus/menus_fixture.h"
#include "menus/tiled_autoscaled_bg.h"

using namespace bs;

namespace {

TEST_F(MenusTest, BackgroundCoversTheScreenWithoutStretching) {
    struct Case {
        Vec2 screen;
        RuntimePlatform platform;
        float width, height, left, top;
    };
    // The picture keeps a 4:3 shape and grows until both sides are covered. At 1920x1080 the width
    // decides: 1920 / 4 * 3 = 1440 high, 360 too many, so the top is at -180. At 1080x1920 the
    // height decides: 1920 / 3 * 4 = 2560 wide, 1480 too many, so the left is at -740.
    const Case cases[] = {
        {{1920, 1080}, RuntimePlatform::LinuxPlayer, 1920, 1440, 0, -180},
        {{1024, 768}, RuntimePlatform::LinuxPlayer, 1024, 768, 0, 0},
        {{1080, 1920}, RuntimePlatform::Android, 2560, 1920, -740, 0},
        {{768, 1024}, RuntimePlatform::IPhonePlayer, 1024, 768, 0, 0},
    };
    for (const Case& c : cases) {
        null.renderer.SetScreenSize(c.screen);
        null.platform.platform = c.platform;
        RunFrames(1);
        // Without this, the missing-tiles error of the first case would satisfy the log check of
        // the later ones.
        log.Clear();
        SceneObject* o = CreateSceneObject("Bg");
        auto* bg = o->AddComponent<TiledAutoscaledBg>();
        EXPECT_FLOAT_EQ(bg->BgWidth(), c.width);
        EXPECT_FLOAT_EQ(bg->BgHeight(), c.height);
        EXPECT_FLOAT_EQ(bg->BgLeft(), c.left);
        EXPECT_FLOAT_EQ(bg->BgTop(), c.top);
        ASSERT_EQ(bg->RectBgTiles().size(), 2u);
        // The two tiles split the picture down the middle. On the 1080x1920 screen the second
        // starts at -740 + 1280 = 540 and is 1280 wide.
        EXPECT_FLOAT_EQ(bg->RectBgTiles()[1].x, c.left + c.width / 2);
        EXPECT_FLOAT_EQ(bg->RectBgTiles()[1].width, c.width / 2);
        // No tiles were given: one error names what is missing.
        EXPECT_TRUE(log.Contains(LogLevel::Error, "texBgTiles must have at least 2 tiles!"));
        // The right half of a 4096x3072 base picture, so it must land on the second tile at the
        // full drawn height.
        const Rect mapped = bg->GetRectFromBaseRect({2048, 0, 2048, 3072});
        EXPECT_FLOAT_EQ(mapped.x, bg->RectBgTiles()[1].x);
        EXPECT_FLOAT_EQ(mapped.height, c.height);
        Destroy(o);
    }
}

TEST_F(MenusTest, ABackdropReadFromTheSceneFileIsWhereTheScreenDrawsIt) {
    // Read before anything runs, at the window's size; then drawn by the screen at that size.
    null.renderer.SetScreenSize({1280, 800});
    null.platform.platform = RuntimePlatform::LinuxPlayer;
    const auto tiles = TiledAutoscaledBg::TilesOf("ResolutionSetup", 1280, 800);
    ASSERT_EQ(tiles.size(), 1u);
    Launch("ResolutionSetup");
    bool drawn = false;
    // Looks through the whole frame for the same texture at exactly the same rectangle; one match
    // is enough, wherever it comes in the drawing order.
    for (const TextureDrawCmd& t : null.renderer.lastTextures)
        drawn |= t.texture == tiles[0].first && t.rect.x == tiles[0].second.x && t.rect.y == tiles[0].second.y &&
                 t.rect.width == tiles[0].second.width && t.rect.height == tiles[0].second.height;
    EXPECT_TRUE(drawn) << tiles[0].first->name;
    // A minigame's background is no tiled backdrop, and an unknown scene has none.
    EXPECT_TRUE(TiledAutoscaledBg::TilesOf("SchulteTable", 1280, 800).empty());
    EXPECT_TRUE(TiledAutoscaledBg::TilesOf("NoSuchScene", 1280, 800).empty());
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(MenusTest, EveryMenuDrawsItsBackgroundBehindEverythingElse) {
    null.platform.platform = RuntimePlatform::Android;
    for (const char* scene : {"StartScreen", "MinigamesSelection", "LanguageSetup", "ResolutionSetup", "Testing"}) {
        Launch(scene);
        RunFrames(1);
        const auto& drawn = null.renderer.lastTextures;
        ASSERT_FALSE(drawn.empty()) << scene;
        ASSERT_NE(drawn.front().texture, nullptr) << scene;
        // The front of the list is the first texture drawn, so whatever follows is painted over
        // it.
        EXPECT_EQ(drawn.front().texture->name, "backgrounds/bg_menu") << scene;
        const Rect r = drawn.front().rect;
        // The picture may hang over the screen's edges but may not leave a gap at any of the four.
        EXPECT_LE(r.x, 0);
        EXPECT_LE(r.y, 0);
        EXPECT_GE(r.x + r.width, null.renderer.ScreenSize().x);
        EXPECT_GE(r.y + r.height, null.renderer.ScreenSize().y);
        EXPECT_NEAR(r.width / r.height, 1.6f, 1e-3) << scene;
    }
    // The streamed message is evaluated only on failure, so front() is not called on an empty
    // list.
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

}  // namespace
