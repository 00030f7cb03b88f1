/*
 * Pins down which scene follows, precedes and is returned to from a given one. The answers rest on
 * the static table of story chapters: a listed scene steps through its chapter, with the chapter
 * selection beyond both ends, and an unlisted one has no neighbours and exits to the minigame
 * selection. Tests write the table directly.
 */
#include <gtest/gtest.h>

#include <optional>

#include "framework/scenes_navigation.h"

namespace {

using Scene = std::optional<std::string>;

class NavigationTest : public ::testing::Test {
protected:
    // The table outlives a test, so chapters left in it would turn another test's free play scenes
    // into story scenes. Five empty chapters are also the size the first test expects.
    void TearDown() override { ScenesNavigation::storyChapters.assign(5, StoryChapter{}); }
};

TEST_F(NavigationTest, FreePlayScenesHaveNoNextOrPreviousAndLeaveToTheSelection) {
    ASSERT_EQ(ScenesNavigation::storyChapters.size(), 5u);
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
    ScenesNavigation::storyChapters[1].scenes = {"A", "B", "C"};
    ScenesNavigation::storyChapters[3].scenes = {"B", "D"};  // B again: the earlier chapter decides
    // D keeps B as its predecessor although B itself is answered from chapter 1: the chapter is
    // chosen by the scene asked about, not by its neighbours.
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
    // Chapter 2 exists but is empty, and 7 lies beyond the five; both give no scene.
    EXPECT_EQ(ScenesNavigation::GetFirstSceneForChapter(2), std::nullopt);
    EXPECT_EQ(ScenesNavigation::GetFirstSceneForChapter(7), std::nullopt);
}

TEST_F(NavigationTest, ASceneListedTwiceInOneChapterTakesItsFirstPlace) {
    // Taken from its second place, A would lead to C and back to B.
    ScenesNavigation::storyChapters[0].scenes = {"A", "B", "A", "C"};
    EXPECT_EQ(ScenesNavigation::GetNextSceneForScene("A"), "B");
    EXPECT_EQ(ScenesNavigation::GetPrevSceneForScene("A"), "ChaptersSelection");
}

}  // namespace
