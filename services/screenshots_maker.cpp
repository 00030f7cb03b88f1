/*
 * Turns a press of P into a PNG whose name is free both on disk and among the names handed out in
 * this run. OnAwake decides whether the component lives at all: it outlasts scene changes in a
 * screenshot build and removes its scene object otherwise. Update then takes the local time, has
 * NextFileName reserve a name and hands that to the renderer.
 */
#include "services/screenshots_maker.h"

#include <filesystem>
#include <set>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/l10n/localization.h"
#include "engine/platform/platform.h"
#include "engine/render/renderer.h"
#include "engine/runtime/engine.h"
#include "framework/game_slots.h"
#include "framework/game_version.h"

BS_REGISTER_COMPONENT(ScreenshotsMaker);
void ScreenshotsMaker::DescribeFields(bs::TypeBuilder<ScreenshotsMaker>& t) {
    t.Field("superSize", &ScreenshotsMaker::superSize);
    t.Field("reportedSuperSize", &ScreenshotsMaker::reportedSuperSize).Private().NonSerialized();
}

namespace {
// Names handed out in this run: two captures in one second get names of their own even
// before the first file is written.
struct Used {
    // Holds full paths, folder included, as NextFileName returns them.
    std::set<std::string> names;
    bool forceForTests = false;
};
Used& Kept() { return GameLocal<Used>(GameSlot::Screenshots); }
std::set<std::string>& UsedThisRun() { return Kept().names; }
}  // namespace

void ScreenshotsMaker::ForceForTests(bool force) { Kept().forceForTests = force; }
bool ScreenshotsMaker::IsActiveInThisBuild() { return GameVersion::FOR_SCREENSHOTS || Kept().forceForTests; }

void ScreenshotsMaker::OnAwake() {
    CheckedBehaviour::OnAwake();
    if (IsActiveInThisBuild())
        bs::DontDestroyOnLoad(GetSceneObject());
    else
        bs::Destroy(GetSceneObject());
}

std::string ScreenshotsMaker::FileName(const std::string& folder, std::string_view language, int width, int height,
                                       const std::tm& t) {
    // std::tm counts years from 1900 and months from 0, so tm_mon 0 is written as 1. Without
    // leading zeros different times can give the same digits: 1:12 and 11:2 both read 112.
    // NextFileName therefore checks every name, not just those from the same second.
    return folder + "/" + std::string(language) + "_" + std::to_string(width) + "_" + std::to_string(height) + "_" +
           std::to_string(t.tm_year + 1900) + std::to_string(t.tm_mon + 1) + std::to_string(t.tm_mday) +
           std::to_string(t.tm_hour) + std::to_string(t.tm_min) + std::to_string(t.tm_sec) + ".png";
}

std::string ScreenshotsMaker::NextFileName(const std::tm& localTime) {
    const std::string name = FileName(bs::Platform::Get().PersistentDataPath(), bs::L10n::CurrentLanguageName(),
                                      bs::Screen::Width(), bs::Screen::Height(), localTime);
    auto taken = [](const std::string& candidate) {
        std::error_code ec;
        // With the error code a failed disk check does not throw; it counts as not taken.
        return UsedThisRun().count(candidate) > 0 || std::filesystem::exists(candidate, ec);
    };
    std::string candidate = name;
    const std::string stem = name.substr(0, name.size() - 4);  // without ".png"
    // The number goes on the bare stem each time, so a third capture ends in "_3" and not "_2_3".
    for (int n = 2; taken(candidate); ++n) candidate = stem + "_" + std::to_string(n) + ".png";
    // Reserved before anything is written, so the next call skips this name even while the file is
    // not there yet.
    UsedThisRun().insert(candidate);
    return candidate;
}

void ScreenshotsMaker::Update() {
    if (!bs::Input::GetKeyDown(bs::Key::P)) return;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const std::string fileName = NextFileName(local);
    // The flag limits the warning to one per component; the capture goes ahead either way.
    if (superSize != 1 && !reportedSuperSize) {
        reportedSuperSize = true;
        bs::Log::Warning("superSize " + std::to_string(superSize) + " in " + PrintScriptLocation() +
                         ": screenshots are taken at the screen's own resolution");
    }
    if (auto* renderer = bs::Engine::Current().renderer) renderer->SaveScreenshot(fileName);
    bs::Log::Info("Screenshot saved to " + fileName);
}
