/*
 * Answers where a scene leads by searching the story chapters for its name on each call. Find
 * supplies the chapter and position, and the next, previous, exit and story queries derive their
 * answers from that. The chapters are shared, changeable static data, so an answer reflects their
 * content at the time of the call.
 */
#include "framework/scenes_navigation.h"

#include <algorithm>

#include "engine/core/run_state.h"

BS_REGISTER_RECORD(StoryChapter)
void StoryChapter::DescribeFields(bs::RecordBuilder<StoryChapter>& r) { r.Field("scenes", &StoryChapter::scenes); }

std::vector<StoryChapter> ScenesNavigation::storyChapters(5);

namespace {
// Keeps five empty chapters instead of clearing the list, as at program start.
[[maybe_unused]] const bool joinedRunState = bs::RunState::Join("ScenesNavigation", [] { ScenesNavigation::storyChapters.assign(5, StoryChapter{}); });
}  // namespace

namespace {
// The chapter that lists `scene` first, and the scene's first position in it.
struct Place {
    const StoryChapter* chapter = nullptr;
    size_t index = 0;
};
// The chapter pointer leads into storyChapters, so it must not be kept across a change to that
// list. It is null when no chapter lists the scene.
Place Find(const std::string& scene) {
    for (const StoryChapter& chapter : ScenesNavigation::storyChapters) {
        auto it = std::find(chapter.scenes.begin(), chapter.scenes.end(), scene);
        if (it != chapter.scenes.end()) return {&chapter, static_cast<size_t>(it - chapter.scenes.begin())};
    }
    return {};
}
}  // namespace

std::optional<std::string> ScenesNavigation::GetNextSceneForScene(const std::string& scene) {
    const Place p = Find(scene);
    if (!p.chapter) return std::nullopt;
    // In a chapter of A and B, A leads to B, and B falls through to the chapter selection.
    if (p.index + 1 < p.chapter->scenes.size()) return p.chapter->scenes[p.index + 1];
    return std::string(CHAPTERS_SELECTION);
}

std::optional<std::string> ScenesNavigation::GetPrevSceneForScene(const std::string& scene) {
    const Place p = Find(scene);
    if (!p.chapter) return std::nullopt;
    // The index is unsigned, so it is tested before 1 is taken off.
    if (p.index >= 1) return p.chapter->scenes[p.index - 1];
    return std::string(CHAPTERS_SELECTION);
}

std::string ScenesNavigation::GetExitSceneForScene(const std::string& scene) {
    return IsStoryScene(scene) ? CHAPTERS_SELECTION : MINIGAMES_SELECTION;
}

bool ScenesNavigation::IsStoryScene(const std::string& scene) { return Find(scene).chapter != nullptr; }

std::optional<std::string> ScenesNavigation::GetFirstSceneForChapter(int chapter) {
    if (chapter < 0 || static_cast<size_t>(chapter) >= storyChapters.size()) return std::nullopt;
    const auto& scenes = storyChapters[static_cast<size_t>(chapter)].scenes;
    if (scenes.empty()) return std::nullopt;
    return scenes.front();
}
