/*
 * Draws a page of captioned picture buttons that open the demo scenes, a gated link, a survey and
 * a web link. OnAwake fills a table of captions, icons and actions; OnGUI lays the entries out
 * through ButtonRect and runs the action of the one clicked. Scene changes from the entries, the
 * close button and the Escape or Back key meet in LoadScene. The load handle it sets then makes
 * Update ignore the keys and is what OnGUI checks before drawing any buttons.
 */
#include "demos/gui_testing_screen.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/core/asset.h"
#include "engine/core/scene.h"
#include "engine/imgui/gui.h"
#include "engine/input/input.h"
#include "engine/platform/platform.h"
#include "framework/assets.h"
#include "framework/audio_utils.h"
#include "framework/screen_gui.h"
#include "gui/gui_scale.h"
#include "gui/gui_utils.h"
#include "services/parental_gate.h"
#include "services/user_satisfaction_survey.h"
#include "services/web_links.h"

using namespace bs;

BS_REGISTER_COMPONENT(GUITestingScreen);
void GUITestingScreen::DescribeFields(TypeBuilder<GUITestingScreen>& t) {
    t.Field("sceneOnClose", &GUITestingScreen::sceneOnClose);
    t.Field("title", &GUITestingScreen::title).Markers(CanBeEmpty);
    t.Field("texBackground", &GUITestingScreen::texBackground).Markers(CanBeNull);
    t.Requires<AudioSource>();
}

namespace {
// Reference units: a grid of three columns and two rows under the title.
constexpr int kColumns = 3;
constexpr float kButton = 90, kCaption = 22, kGapX = 36, kGapY = 14, kGridTop = 62, kIconInset = 12;

// The picture over the whole screen at its own aspect: what sticks out is cut off.
Rect CoverRect(const Texture& texture) {
    // The larger of the two ratios fills both directions. A 1000 x 1000 picture on a 1000 x 500
    // screen gets k = max(1, 0.5) = 1 and y = -250, so 250 pixels are cut off at the top and at
    // the bottom. A texture without a size would divide by zero and gets the plain screen
    // rectangle instead.
    const float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
    if (texture.width <= 0 || texture.height <= 0) return {0, 0, w, h};
    const float k = std::max(w / static_cast<float>(texture.width), h / static_cast<float>(texture.height));
    const float tw = static_cast<float>(texture.width) * k, th = static_cast<float>(texture.height) * k;
    return {(w - tw) / 2, (h - th) / 2, tw, th};
}

// The lambda keeps only the pointer, so `scene` must outlive the entry; string literals do.
std::function<void(GUITestingScreen&)> OpenScene(const char* scene) {
    return [scene](GUITestingScreen& screen) { screen.LoadScene(scene); };
}
}  // namespace

void GUITestingScreen::OnAwake() {
    entries_ = {
        {"Cutscene", "story/portrait_sprout", OpenScene("DemoCutscene")},
        {"Hex field", "story/icon_hex_field", OpenScene("DemoHexField")},
        {"Path and effects", "story/icon_path", OpenScene("DemoPath")},
        {"Parental gate", "story/icon_gate",
         [](GUITestingScreen&) { ParentalGate::OpenURLWithExplanation(TEST_URL, "The right sum opens a test page"); }},
        {"Survey", "gui/sprout_cheer", [](GUITestingScreen&) { UserSatisfactionSurvey::Show(); }},
        {"Web link", "story/icon_link", [](GUITestingScreen&) { WebLinks::OpenMoreGames(); }},
    };
    // OnGUI indexes icons_ with the position in entries_, so both must keep the same length and
    // order.
    icons_.clear();
    for (const Entry& e : entries_) icons_.push_back(AssetRegistry::Get<Texture>(e.icon));
}

Rect GUITestingScreen::ButtonRect(int index) const {
    const int column = index % kColumns, row = index / kColumns;
    // In reference units the grid is 3 * 90 + 2 * 36 = 342 wide. Index 4 is column 1, row 1: x =
    // -171 + 126 = -45, which centres the 90-unit button, and top = 62 + 126 = 188 on a screen 320
    // high. A screen 400 high adds 40 to that.
    const float gridWidth = kColumns * kButton + (kColumns - 1) * kGapX;
    // Taller screens than the reference one keep the page in the middle.
    const float extra = (GUIUtils::UnscaledScreenHeight() - 320) * 0.5f;
    const float top = kGridTop + (extra > 0 ? extra : 0) + row * (kButton + kCaption + kGapY);
    return GUIUtils::MakeRectCentered(-gridWidth * 0.5f + column * (kButton + kGapX), top, kButton, kButton);
}

// Start only lays out: a new screen size runs it again.
void GUITestingScreen::OnViewportChanged() {
    if (startCalled) Start();
}

void GUITestingScreen::Start() {
    rectClose = GUIUtils::MakeRect(4, 4, 48, 48);
    rectTitle = GUIUtils::MakeRectCentered(-150, 8, 300, 44);
}

void GUITestingScreen::LoadScene(const std::string& scene) {
    // The first request wins: a further click or key press while the handle is set starts no
    // second load.
    if (!loadingLevelProgress) loadingLevelProgress = SceneManager::LoadSceneAsync(scene);
}

void GUITestingScreen::Update() {
    if (loadingLevelProgress) return;
    if (Input::GetKeyDown(Key::Escape) || Input::GetKeyDown(Key::Back)) LoadScene(sceneOnClose);
}

void GUITestingScreen::OnGUI() {
    Assets* assets = Assets::Instance();
    ScreenGUI::SetSkin();
    // Drawn before the blocked check, so the picture stays up while a scene loads.
    if (texBackground) GUI::DrawTexture(CoverRect(*texBackground), texBackground);
    if (ScreenGUI::IsBlocked(loadingLevelProgress)) return;
    AudioClip* click = assets ? assets->audioButtonPress : nullptr;
    if (!title.empty()) GUIUtils::DrawHeaderWhite(rectTitle, title);
    if (GUIUtils::DrawButton(rectClose, nullptr, CustomStyle::BTN_CLOSE)) {
        AudioUtils::PlaySound(GetComponent<AudioSource>(), click);
        LoadScene(sceneOnClose);
        return;
    }
    const float s = GUIScale::Scale();
    for (size_t i = 0; i < entries_.size(); ++i) {
        const Rect button = ButtonRect(static_cast<int>(i));
        // The click is only remembered here, so that this entry's icon and caption are still drawn
        // over and under the button before its action runs.
        const bool clicked = GUIUtils::DrawButton(button, nullptr, CustomStyle::BTN_1_1);
        const float inset = kIconInset * s;
        GUI::DrawTexture({button.x + inset, button.y + inset, button.width - 2 * inset, button.height - 2 * inset}, icons_[i]);
        // Half a gap more on both sides makes the caption 126 units wide, exactly the column step,
        // so neighbouring captions meet without overlapping.
        GUIUtils::DrawHeaderWhite({button.x - kGapX * 0.5f * s, button.y + button.height, button.width + kGapX * s, kCaption * s},
                                  entries_[i].caption);
        if (clicked) {
            AudioUtils::PlaySound(GetComponent<AudioSource>(), click);
            entries_[i].open(*this);
            // The entry may have put up a dialog or started a load: the rest waits for the next pass.
            return;
        }
    }
}
