/*
 * Sets up story chapters by index and asks the static ScenesNavigation calls for the next,
 * previous and exit scene by name. The answers depend on whether the name stands in a chapter and
 * where. The fixture's context has to be current before the first call, since chapters belong to
 * it.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/core/run_context.h"
#include "framework/scenes_navigation.h"

namespace {

using Scene = std::optional<std::string>;

// Each test has a context of its own, as a run does, so chapters set by one are gone in the next.
class NavigationTest : public ::testing::Test {
protected:
    // The pointer is to a member of the fixture, so TearDown has to withdraw it before the fixture
    // is destroyed.
    void SetUp() override { bs::RunContext::MakeCurrent(&context); }
    void TearDown() override { bs::RunContext::MakeCurrent(nullptr); }
    bs::RunContext context;
};

TEST_F(NavigationTest, FreePlayScenesHaveNoNextOrPreviousAndLeaveToTheSelection) {
    // The five chapters exist before one is filled, with indexes 0 to 4.
    ASSERT_EQ(ScenesNavigation::storyChapters().size(), 5u);
    for (const char* scene : {"MinigamesSelection", "SchulteTableEasy", "Memory", "StartScreen", ""}) {
        SCOPED_TRACE(scene);
        EXPECT_EQ(ScenesNavigation::GetNextSceneForScene(scene), std::nullopt);
        EXPECT_EQ(ScenesNavigation::GetPrevSceneForScene(scene), std::nullopt);
        EXPECT_EQ(ScenesNavigation::GetExitSceneForScene(scene), "MinigamesSelection");
        EXPECT_FALSE(ScenesNavigation::IsStoryScene(scene));
    }
    EXPECT_EQ(ScenesNavigation::GetFirstSceneForChapter(0), std::nullopt);
}

TEST_F(NavigationTest, StoryChaptersLeadThroughTheirScenesAndBackToTheChapterSelection) {
    ScenesNavigation::SetChapterScenes(1, {"A", "B", "C"});
    ScenesNavigation::SetChapterScenes(3, {"B", "D"});  // B again: the earlier chapter decides
    // D goes back to B, yet B leads on to C and not to D, since B is looked up in chapter 1.
    const struct {
        const char* scene;
        Scene next, prev;
        const char* exit;
    } cases[] = {
        {"A", "B", "ChaptersSelection", "ChaptersSelection"},
        {"B", "C", "A", "ChaptersSelection"},
        {"C", "ChaptersSelection", "B", "ChaptersSelection"},
        {"D", "ChaptersSelection", "B", "ChaptersSelection"},
        {"E", std::nullopt, std::nullopt, "MinigamesSelection"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        EXPECT_EQ(ScenesNavigation::GetNextSceneForScene(c.scene), c.next);
        EXPECT_EQ(ScenesNavigation::GetPrevSceneForScene(c.scene), c.prev);
        EXPECT_EQ(ScenesNavigation::GetExitSceneForScene(c.scene), c.exit);
    }
    EXPECT_EQ(ScenesNavigation::GetFirstSceneForChapter(1), "A");
    // Chapter 2 is there but empty, and 7 is beyond the five; both answer with no scene.
    EXPECT_EQ(ScenesNavigation::GetFirstSceneForChapter(2), std::nullopt);
    EXPECT_EQ(ScenesNavigation::GetFirstSceneForChapter(7), std::nullopt);
}

TEST_F(NavigationTest, ASceneListedTwiceInOneChapterTakesItsFirstPlace) {
    ScenesNavigation::SetChapterScenes(0, {"A", "B", "A", "C"});
    // A stands at places 0 and 2. The last place would give C as next and B as previous.
    EXPECT_EQ(ScenesNavigation::GetNextSceneForScene("A"), "B");
    EXPECT_EQ(ScenesNavigation::GetPrevSceneForScene("A"), "ChaptersSelection");
}

}  // namespace
