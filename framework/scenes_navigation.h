// Where a scene leads: the next scene after a win, the previous one (Escape) and the exit. Scenes
// may be grouped into story chapters, ordered lists of scene names; every other scene is a
// free-play scene with no next or previous scene and an exit to the minigame selection.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"

struct StoryChapter {
    BS_RECORD(StoryChapter)
    std::vector<std::string> scenes;  // in playing order
};

class ScenesNavigation {
public:
    // Five chapters, all empty in this build: every scene is a free-play scene. A chapter's
    // scenes can be set for the rest of the run (a story build; tests).
    static const std::vector<StoryChapter>& storyChapters();
    static void SetChapterScenes(int chapter, std::vector<std::string> scenes);

    // The scene after `scene` in its chapter, "ChaptersSelection" after a chapter's last scene,
    // nothing for a scene in no chapter. The earliest chapter that lists the scene decides.
    static std::optional<std::string> GetNextSceneForScene(const std::string& scene);
    // The scene before `scene`, "ChaptersSelection" before a chapter's first, nothing outside.
    static std::optional<std::string> GetPrevSceneForScene(const std::string& scene);
    // "ChaptersSelection" for a story scene, "MinigamesSelection" for every other.
    static std::string GetExitSceneForScene(const std::string& scene);
    static bool IsStoryScene(const std::string& scene);
    // The first scene of chapter `chapter` (0-based); nothing for an empty or unknown chapter.
    static std::optional<std::string> GetFirstSceneForChapter(int chapter);

private:
    static constexpr const char* CHAPTERS_SELECTION = "ChaptersSelection";
    static constexpr const char* MINIGAMES_SELECTION = "MinigamesSelection";
};
