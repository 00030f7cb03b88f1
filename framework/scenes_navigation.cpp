/*
 * Looks a scene up in the chapters' lists anew on each call, so a list replaced by
 * SetChapterScenes counts from the next question on. The next, previous, exit and story questions
 * go through Find, and a scene it does not find is free play. The lists are the only state,
 * reached through Kept.
 */
#include "framework/scenes_navigation.h"

#include <algorithm>

#include "engine/core/log.h"
#include "framework/game_slots.h"

BS_REGISTER_RECORD(StoryChapter)
void StoryChapter::DescribeFields(bs::RecordBuilder<StoryChapter>& r) { r.Field("scenes", &StoryChapter::scenes); }

namespace {
struct Chapters {
    // Nothing here adds or removes a chapter, so the valid numbers stay 0 to 4.
    std::vector<StoryChapter> chapters = std::vector<StoryChapter>(5);
};
std::vector<StoryChapter>& Kept() { return GameLocal<Chapters>(GameSlot::ScenesNavigation).chapters; }
}  // namespace

const std::vector<StoryChapter>& ScenesNavigation::storyChapters() { return Kept(); }

void ScenesNavigation::SetChapterScenes(int chapter, std::vector<std::string> scenes) {
    if (chapter < 0 || static_cast<size_t>(chapter) >= Kept().size()) {
        bs::Log::Error("ScenesNavigation has no story chapter " + std::to_string(chapter));
        return;
    }
    Kept()[static_cast<size_t>(chapter)].scenes = std::move(scenes);
}

namespace {
// The chapter that lists `scene` first, and the scene's first position in it.
struct Place {
    const StoryChapter* chapter = nullptr;
    size_t index = 0;
};
// The result points into the kept lists: use it before SetChapterScenes changes them, or the index
// may no longer fit.
Place Find(const std::string& scene) {
    for (const StoryChapter& chapter : Kept()) {
        auto it = std::find(chapter.scenes.begin(), chapter.scenes.end(), scene);
        if (it != chapter.scenes.end()) return {&chapter, static_cast<size_t>(it - chapter.scenes.begin())};
    }
    return {};
}
}  // namespace

std::optional<std::string> ScenesNavigation::GetNextSceneForScene(const std::string& scene) {
    const Place p = Find(scene);
    if (!p.chapter) return std::nullopt;
    // With three scenes, index 1 gives 2 < 3 and leads to the third; index 2 gives 3 < 3, so the
    // selection follows.
    if (p.index + 1 < p.chapter->scenes.size()) return p.chapter->scenes[p.index + 1];
    return std::string(CHAPTERS_SELECTION);
}

std::optional<std::string> ScenesNavigation::GetPrevSceneForScene(const std::string& scene) {
    const Place p = Find(scene);
    if (!p.chapter) return std::nullopt;
    // The index is unsigned: 0 - 1 would wrap to a huge position, hence the test first.
    if (p.index >= 1) return p.chapter->scenes[p.index - 1];
    return std::string(CHAPTERS_SELECTION);
}

std::string ScenesNavigation::GetExitSceneForScene(const std::string& scene) {
    return IsStoryScene(scene) ? CHAPTERS_SELECTION : MINIGAMES_SELECTION;
}

bool ScenesNavigation::IsStoryScene(const std::string& scene) { return Find(scene).chapter != nullptr; }

std::optional<std::string> ScenesNavigation::GetFirstSceneForChapter(int chapter) {
    if (chapter < 0 || static_cast<size_t>(chapter) >= Kept().size()) return std::nullopt;
    const auto& scenes = Kept()[static_cast<size_t>(chapter)].scenes;
    // Calling front() on an empty list is undefined.
    if (scenes.empty()) return std::nullopt;
    return scenes.front();
}
