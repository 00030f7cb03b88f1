#include "services/screen_time_keeper.h"

#include <algorithm>
#include <cmath>

#include "engine/core/asset.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/wake.h"
#include "engine/imgui/gui.h"
#include "engine/platform/platform.h"
#include "framework/game_slots.h"
#include "framework/progress_store.h"
#include "gui/gui_scale.h"
#include "gui/gui_utils.h"
#include "services/parental_gate.h"

using namespace bs;

BS_REGISTER_COMPONENT(ScreenTimeKeeper);

void ScreenTimeKeeper::DescribeFields(TypeBuilder<ScreenTimeKeeper>&) {}

namespace {
struct KeeperState {
    Ref<ScreenTimeKeeper> keeper;
    std::string placedFor;
    Rect placed;
};
KeeperState& Kept() { return GameLocal<KeeperState>(GameSlot::ScreenTime); }

// In front of every screen, behind the parental gate.
constexpr int kGuiDepth = -50;
constexpr float kHopSeconds = 2.1f;
}  // namespace

void ScreenTimeKeeper::Ensure() {
    if (Kept().keeper) return;
    SceneObject* object = CreateSceneObject("ScreenTimeKeeper");
    Kept().keeper = object->AddComponent<ScreenTimeKeeper>();
    DontDestroyOnLoad(object);
}

ScreenTimeKeeper* ScreenTimeKeeper::Instance() { return Kept().keeper.get(); }

ScreenTime::Showing ScreenTimeKeeper::ShowingOf(const std::string& sceneName) {
    if (sceneName == "StartScreen" || sceneName == "MinigamesSelection") return ScreenTime::Showing::Menu;
    int minigame = 0, difficulty = 0;
    if (Progress::ParseSceneName(sceneName, minigame, difficulty)) return ScreenTime::Showing::Round;
    return ScreenTime::Showing::Other;
}

void ScreenTimeKeeper::Update() {
    const std::string& scene = SceneManager::ActiveSceneName();
    const ScreenTime::Showing showing = ShowingOf(scene);
    const bool counting = ScreenTime::Counts(showing, Platform::Get().IsWindowVisible(), ParentalGate::IsShown());
    ScreenTime::Tick(Time::time(), counting);
    // A still screen sleeps; the time on it counts all the same, a second at a time.
    if (counting && ScreenTime::IsLimitedToday(ScreenTime::CurrentChild())) Wake::In(1.0);

    if (restLoad && restLoadFrom != scene) restLoad.reset();
    const int child = ScreenTime::CurrentChild();
    if (restLoad || showing == ScreenTime::Showing::Other || !ScreenTime::IsTimeUp(child)) return;
    // The round in play ends first; a menu, or a round scene still on its instructions, goes now.
    if (showing == ScreenTime::Showing::Round && ScreenTime::IsRoundInPlay()) return;
    // The start screen's pictures let a brother or sister with time left take over.
    if (scene == "StartScreen" && ScreenTime::AnotherChildMayPlay()) return;
    restLoadFrom = scene;
    restLoad = SceneManager::LoadSceneAsync(REST_SCENE);
}

int ScreenTimeKeeper::ClockPicture() const {
    const int child = ScreenTime::CurrentChild();
    if (!ScreenTime::IsNearTheEnd(child)) return 0;
    const int minutesLeft = static_cast<int>(std::ceil(ScreenTime::SecondsLeft(child) / 60.0));
    return std::clamp(minutesLeft, 1, CLOCK_PICTURES);
}

void ScreenTimeKeeper::PlaceClock(const std::string& sceneName, const Rect& rect) {
    Kept().placedFor = sceneName;
    Kept().placed = rect;
}

Rect ScreenTimeKeeper::ClockRect() const {
    const std::string& scene = SceneManager::ActiveSceneName();
    if (Kept().placedFor == scene) return Kept().placed;
    // A round keeps the strip under the question button free of pieces; the selection screen's
    // lower left corner is free at every shape.
    if (ShowingOf(scene) == ScreenTime::Showing::Round) return GUIUtils::MakeRect(-56, 56, 56, 56);
    // Upright, in the units of the upright menus: as large beside their larger cards.
    const float u = GUIScale::IsUpright() ? GUIScale::UprightScale() : GUIScale::Scale();
    const float side = 64 * u;
    return {4 * u, static_cast<float>(Screen::Height()) - 4 * u - side, side, side};
}

void ScreenTimeKeeper::OnGUI() {
    if (ParentalGate::IsShown() || ShowingOf(SceneManager::ActiveSceneName()) == ScreenTime::Showing::Other) return;
    const int picture = ClockPicture();
    if (picture == 0) return;
    static constexpr const char* kPictures[CLOCK_PICTURES] = {"gui/clock_1", "gui/clock_2", "gui/clock_3", "gui/clock_4", "gui/clock_5"};
    GUI::SetDepth(kGuiDepth);
    // Each new minute Sprout hops a few times with its clock, as a clock's bell would ring:
    // seen without being loud, and still in between.
    const float t = Time::time();
    if (picture != shownPicture) {
        shownPicture = picture;
        shownSince = t;
    }
    const Rect r = ClockRect();
    float lift = 0;
    if (t - shownSince < kHopSeconds) {
        lift = -r.height * 0.08f * std::fabs(std::sin((t - shownSince) * 6.0f));
        Wake::Animating();
    }
    GUI::DrawTexture({r.x, r.y + lift, r.width, r.height}, AssetRegistry::Get<Texture>(kPictures[picture - 1]));
}
