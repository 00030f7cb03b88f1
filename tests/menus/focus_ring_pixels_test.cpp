// The focus ring on every screen, drawn by the real renderer at a small landscape window and a
// tall upright one: Tab reaches every control, each gets the ring, the ring stays inside the
// screen, surrounds its control and stands out from what lies around it (3:1 at least, taken
// from the pixels).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/scene.h"
#include "engine/imgui/focus.h"
#include "engine/imgui/skin.h"
#include "engine/imgui/skin_file.h"
#include "engine/l10n/localization.h"
#include "engine/platform/preferences.h"
#include "engine/runtime/engine.h"
#include "gui/gui_scale.h"
#include "gui/gui_utils.h"
#include "gui/popup.h"
#include "menus/gui_parents_page.h"
#include "services/parental_gate.h"
#include "tests/engine/sdl/sdl_fixture.h"
#include "util/singleton_template.h"

using namespace bs;

namespace {

double Luminance(Rgba c) {
    auto lin = [](double v) {
        v /= 255.0;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
}
double Contrast(Rgba a, Rgba b) {
    const double x = Luminance(a), y = Luminance(b);
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

// Keys the test presses, in place of a keyboard.
class Keys : public IInputSource {
public:
    void Poll(std::vector<InputEvent>& out) override {
        out.insert(out.end(), queued.begin(), queued.end());
        queued.clear();
    }
    std::vector<InputEvent> queued;
};

struct Size {
    int width, height;
};

class FocusRingPixels : public SdlHeadlessTest, public ::testing::WithParamInterface<Size> {
protected:
    void SetUp() override {
        width = GetParam().width;
        height = GetParam().height;
        SdlHeadlessTest::SetUp();
        RegisterSkinAssets();
        Prefs::Open("");
        SingletonTemplate::ResetForTests();
        GUIUtils::ResetForTests();
        Popup::ResetForTests();
        GUIScale::Reset();
        Backends b = sdl->Get();
        b.input = &keys;
        Engine::Init(b);
        L10n::Init();
        // The first start screen of a run sends a desktop to the window sizes; after that it stays.
        ASSERT_TRUE(SceneManager::LoadScene("StartScreen"));
        Frames(10);
    }
    void TearDown() override {
        Engine::Shutdown();
        SingletonTemplate::ResetForTests();
        GUIScale::Reset();
        SdlHeadlessTest::TearDown();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Engine::RunFrame();
    }
    void Press(Key k) {
        keys.queued.push_back({InputEvent::Type::KeyDown, {}, 0, k});
        Frames(2);
    }

    // The ring at one place, read from the frame: inside the screen, round the control, and
    // each sampled side (the middle of each edge that the screen's border does not cut) with a
    // band that stands out 3:1 against the pixels just outside.
    void CheckRing(const Rect& control, const std::string& where) {
        const Rect ring = GUI::FocusRingRect();
        const float band = GUI::FocusRingThickness();
        ASSERT_GT(ring.width, 0) << where << ": no ring";
        EXPECT_GE(ring.x, 0) << where;
        EXPECT_GE(ring.y, 0) << where;
        EXPECT_LE(ring.xMax(), static_cast<float>(width)) << where;
        EXPECT_LE(ring.yMax(), static_cast<float>(height)) << where;
        EXPECT_TRUE(ring.x <= control.x && ring.y <= control.y && ring.xMax() >= control.xMax() && ring.yMax() >= control.yMax())
            << where << ": the ring does not surround its control";
        const Frame f = Read();
        struct Side {
            float x, y, dx, dy;  // a point on the ring's edge and the way into the ring
        };
        const float cx = ring.x + ring.width / 2, cy = ring.y + ring.height / 2;
        const Side sides[] = {{ring.x, cy, 1, 0}, {ring.xMax() - 1, cy, -1, 0}, {cx, ring.y, 0, 1}, {cx, ring.yMax() - 1, 0, -1}};
        int sampled = 0;
        for (const Side& s : sides) {
            const int ox = static_cast<int>(s.x - 3 * s.dx), oy = static_cast<int>(s.y - 3 * s.dy);
            if (ox < 0 || oy < 0 || ox >= width || oy >= height) continue;  // cut by the screen's border
            const Rgba outside = f.At(ox, oy);
            // The band across: its darkest pixel in the outer quarter (the outline) and its
            // brightest in the middle (the yellow); edges are smoothed over a pixel or so.
            auto at = [&](float k) { return f.At(static_cast<int>(s.x + s.dx * k), static_cast<int>(s.y + s.dy * k)); };
            Rgba outline = at(0), yellow = at(band * 0.5f);
            for (float k = 0; k <= band * 0.25f; k += 1) outline = Luminance(at(k)) < Luminance(outline) ? at(k) : outline;
            for (float k = band * 0.25f; k <= band * 0.75f; k += 1) yellow = Luminance(at(k)) > Luminance(yellow) ? at(k) : yellow;
            const double best = std::max(Contrast(outline, outside), Contrast(yellow, outside));
            EXPECT_GE(best, 3.0) << where << ": side " << sampled << " outside " << outside.r << "," << outside.g << ","
                                 << outside.b << " outline " << outline.r << "," << outline.g << "," << outline.b;
            ++sampled;
        }
        EXPECT_GE(sampled, 2) << where;
    }

    // Tab through every place of the screen: each one gets the ring once.
    void TabThrough(const std::string& screen) {
        const std::vector<Rect> places = GUI::FocusableRects();
        ASSERT_FALSE(places.empty()) << screen << ": nothing to focus";
        std::vector<std::tuple<float, float, float, float>> visited;
        for (size_t i = 0; i < places.size(); ++i) {
            Press(Key::Tab);
            Rect r;
            ASSERT_TRUE(GUI::IsFocusVisible() && GUI::FocusedRect(r)) << screen;
            visited.emplace_back(r.x, r.y, r.width, r.height);
            CheckRing(r, screen + " place " + std::to_string(i));
        }
        std::sort(visited.begin(), visited.end());
        EXPECT_EQ(std::unique(visited.begin(), visited.end()) - visited.begin(), static_cast<long>(places.size()))
            << screen << ": Tab visits every place once";
    }

    void Open(const std::string& scene) {
        ASSERT_TRUE(SceneManager::LoadScene(scene));
        Frames(30);
        ASSERT_EQ(SceneManager::ActiveSceneName(), scene);
    }

    Keys keys;
};

TEST_P(FocusRingPixels, EveryControlOfEveryScreenGetsARingThatStandsOut) {
    for (const char* scene : {"StartScreen", "MinigamesSelection", "LanguageSetup", "ResolutionSetup", "ParentsPage",
                              "SchulteTable", "Correction", "Memory", "Reaction", "RecallSubset", "RecallBuckets",
                              "DragIntoBuckets"}) {
        SCOPED_TRACE(scene);
        Open(scene);
        TabThrough(scene);
        if (HasFailure()) return;
    }
    // The parents' settings over their page: switches, lower and higher, and the close button.
    Open("ParentsPage");
    auto* page = FindObjectOfType<GUIParentsPage>();
    ASSERT_NE(page, nullptr);
    const Rect settings = page->RectSettings();
    for (size_t i = 0; i < GUI::FocusableRects().size() + 1 && !page->Settings().IsOpen(); ++i) {
        Rect r;
        if (GUI::IsFocusVisible() && GUI::FocusedRect(r) && r == settings) Press(Key::Enter);
        else Press(Key::Tab);
    }
    ASSERT_TRUE(page->Settings().IsOpen());
    EXPECT_EQ(GUI::FocusableRects().size(), 1u + 3u * ParentsSettings::ROWS) << "the dialog's controls, nothing behind";
    TabThrough("ParentsSettings");

    // The adult check over the start screen: its answers and its close button.
    Open("StartScreen");
    ParentalGate::OpenURLWithExplanation("https://example.org/", "A test page");
    Frames(5);
    ASSERT_TRUE(ParentalGate::IsShown());
    EXPECT_EQ(GUI::FocusableRects().size(), 6u) << "five answers and the close button, nothing behind";
    TabThrough("ParentalGate");
}

INSTANTIATE_TEST_SUITE_P(Sizes, FocusRingPixels, ::testing::Values(Size{480, 320}, Size{720, 1280}),
                         [](const auto& info) { return std::to_string(info.param.width) + "x" + std::to_string(info.param.height); });

}  // namespace
