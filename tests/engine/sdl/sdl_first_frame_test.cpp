// The run's first picture on the SDL renderer: a first scene that leaves for another at once is
// never shown, so the first frame drawn is the screen that stays.
#include "engine/core/scene.h"
#include "engine/runtime/engine.h"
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

}  // namespace
}  // namespace bs
