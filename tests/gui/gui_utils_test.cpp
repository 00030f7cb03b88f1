/*
 * Checks how sizes authored for a 480 x 320 reference screen become pixels, and how buttons,
 * labels and headers come out on a null renderer. Most tests set a screen size, run a frame and
 * read the scale, rectangles or styles; the drawing tests put a GuiProbe in the scene, whose OnGUI
 * calls one GUIUtils function, and read what the renderer recorded. Two skins matter throughout:
 * globalGuiSkin holds the authored styles and guiSkin() the copy that gets scaled. Scale, cached
 * sizes and skins outlive a single test, so the fixture resets them before and after each.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/run_state.h"
#include "engine/core/scene_object.h"
#include "engine/imgui/gui.h"
#include "engine/platform/platform.h"
#include "framework/assets.h"
#include "gui/gui_scale.h"
#include "gui/gui_utils.h"
#include "tests/support/engine_fixture.h"

using namespace bs;

namespace {

class GuiUtilsTest : public EngineTest {
protected:
    // The engine is set up before the GUI state is reset. Without the resets, a style scaled by an
    // earlier test could become the starting point of this one.
    void SetUp() override {
        EngineTest::SetUp();
        SingletonTemplate::ResetForTests();
        GUIUtils::ResetForTests();
        GUIScale::Reset();
    }
    // Works from the inside out: the GUI state goes while the engine is still up, and the base is
    // torn down last.
    void TearDown() override {
        GUIUtils::ResetForTests();
        GUIScale::Reset();
        SingletonTemplate::ResetForTests();
        EngineTest::TearDown();
    }
    // Resizes the null screen, in pixels, and runs one frame so that the engine takes up the new
    // size. The Reset comes last, so the next Scale() is worked out from that size.
    void SetScreen(int width, int height) {
        null.renderer.SetScreenSize({static_cast<float>(width), static_cast<float>(height)});
        RunFrames(1);
        GUIScale::Reset();
    }
    // Reads the authored skin, which scaling leaves alone, so it gives the unscaled value to
    // compare with even after the fonts were adjusted. at() throws if the skin has no style at
    // that index.
    const GuiStyle& Authored(CustomStyle style) {
        return Assets::Instance()->globalGuiSkin->customStyles.at(static_cast<size_t>(style));
    }
};

// Draws one control per GUI pass, as a screen does, and counts its clicks.
class GuiProbe : public Component {
    BS_COMPONENT(GuiProbe, Component)
public:
    enum class Kind { Button, InvisibleButton, Label, LabelCentered, Header, HeaderWhite };
    Kind kind = Kind::Button;
    // In screen pixels with the origin top left; the GUI scale is not applied to it. It covers x
    // 100 to 300 and y 100 to 180, so a tap at (150, 120) hits and one at (50, 50) misses.
    Rect rect{100, 100, 200, 80};
    // Absent and empty are different cases: without a value DrawButton gets nullptr, while an
    // empty string is passed on as a caption.
    std::optional<std::string> label;
    CustomStyle style = CustomStyle::BTN_1_1;
    // Grows by one for each pass in which a button reports a click, so a tap reported in two
    // passes would show as 2.
    int clicks = 0;

    void OnGUI() override {
        // Set on every pass before drawing, so that the control uses the skin copy with the scaled
        // styles and not whatever skin was current before.
        GUI::SetSkin(Assets::Instance()->guiSkin());
        switch (kind) {
            case Kind::Button: {
                const bool clicked = label ? GUIUtils::DrawButton(rect, *label, style) : GUIUtils::DrawButton(rect, nullptr, style);
                clicks += clicked;
                break;
            }
            case Kind::InvisibleButton: clicks += GUIUtils::DrawInvisibleButton(rect); break;
            case Kind::Label: GUIUtils::DrawLabel(rect, "Hello"); break;
            case Kind::LabelCentered: GUIUtils::DrawLabelCentered(rect, "Hello"); break;
            case Kind::Header: GUIUtils::DrawHeader(rect, "Hello"); break;
            case Kind::HeaderWhite: GUIUtils::DrawHeaderWhite(rect, "Hello"); break;
        }
    }
};
BS_REGISTER_COMPONENT(GuiProbe);
// No fields are described: the tests set the probe's public members through the pointer that
// AddComponent returns.
void GuiProbe::DescribeFields(TypeBuilder<GuiProbe>&) {}

// The scale is the smaller of width / 480 and height / 320, so that the reference screen fits on
// both axes. For 1920 x 1080 these are 4 and 3.375, which gives 3.375; for 1080 x 1920 they are
// 2.25 and 6, which gives 2.25.
TEST_F(GuiUtilsTest, ScaleFitsTheWholeReferenceScreenInEitherOrientation) {
    struct Case {
        int width, height;
        float scale;
    };
    const Case cases[] = {
        {1920, 1080, 3.375f}, {1024, 768, 1024.0f / 480},  // wider than 3:2: the height governs; squarer: the width
        {960, 640, 2.0f},  // exactly 3:2: both agree
        // Portrait: the 480 units across must fit the narrow width, or the corners leave the screen.
        {1080, 1920, 2.25f}, {768, 1024, 1.6f}, {800, 1280, 800.0f / 480},
        {480, 320, 1.0f}, {240, 160, 0.5f},  // no lower bound
        {2960, 1440, 4.5f},
    };
    for (const auto& c : cases) {
        SetScreen(c.width, c.height);
        EXPECT_FLOAT_EQ(GUIScale::Scale(), c.scale) << c.width << "x" << c.height;
        // The height in reference units: 1080 / 3.375 = 320 where the height governs, but 1920 /
        // 2.25 = 853.3 in portrait, where room is left over.
        EXPECT_FLOAT_EQ(GUIUtils::UnscaledScreenHeight(), c.height / c.scale) << c.width << "x" << c.height;
    }
}

// A window resized, maximized or turned full screen: the scale and the fonts follow from the
// first frame at the new size, without a Reset.
TEST_F(GuiUtilsTest, ScaleAndFontSizesFollowTheScreenFromTheFirstFrameAtANewSize) {
    SetScreen(960, 640);
    EXPECT_FLOAT_EQ(GUIScale::Scale(), 2.0f);
    // Scales the fonts for the first time, to 2; the later sizes must follow without another call.
    GUIUtils::InitializeFonts();
    const int authored = Authored(CustomStyle::LABEL).fontSize;
    EXPECT_EQ(GUIUtils::GetStyle(CustomStyle::LABEL).fontSize, authored * 2);
    // The size is set on the renderer and not through SetScreen, whose Reset would hide a scale
    // that does not follow by itself.
    null.renderer.SetScreenSize({1920, 1080});
    RunFrames(1);
    EXPECT_FLOAT_EQ(GUIScale::Scale(), 3.375f);
    // The product is truncated, not rounded: an authored 15 would give 50.625 and so 50.
    EXPECT_EQ(GUIUtils::GetStyle(CustomStyle::LABEL).fontSize, static_cast<int>(static_cast<float>(authored) * 3.375f));
    null.renderer.SetScreenSize({480, 320});
    RunFrames(1);
    EXPECT_FLOAT_EQ(GUIScale::Scale(), 1.0f);
    // At scale 1 the authored size must come back exactly, so it has to be worked out from the
    // authored value: shrinking a truncated 50 by 3.375 would give 14, not 15.
    EXPECT_EQ(GUIUtils::GetStyle(CustomStyle::LABEL).fontSize, authored);
}

// The builders take reference units and return pixels. At scale 2 a plain left of -52 becomes 960
// - 104 = 856, and a top of -30 becomes 640 - 60 = 580. On a centred axis the value is the offset
// of the near edge from the middle: -100 gives 480 - 200 = 280, so a caller centres a rectangle
// 200 wide by passing minus half its width.
TEST_F(GuiUtilsTest, RectanglesCountNegativeCoordinatesFromTheFarEdge) {
    SetScreen(960, 640);  // scale 2
    enum class Builder { Plain, Centered, VertCentered };
    struct Case {
        Builder builder;
        float left, top, width, height;
        Rect expected;
    };
    const Case cases[] = {
        {Builder::Plain, -52, 4, 48, 48, {856, 8, 96, 96}},
        {Builder::Plain, 0, 0, 10, 20, {0, 0, 20, 40}},         // 0 is the near edge, no wrap
        {Builder::Plain, 10, -30, 48, 24, {20, 580, 96, 48}},   // the height is never subtracted
        {Builder::Plain, -0.5f, -0.5f, 1, 1, {959, 639, 2, 2}},
        {Builder::Centered, -100, 10, 200, 40, {280, 20, 400, 80}},  // offset from the centre, no wrap
        {Builder::Centered, 20, -10, 200, 40, {520, 620, 400, 80}},  // top still wraps
        {Builder::VertCentered, 10, -20, 100, 40, {20, 280, 200, 80}},
        {Builder::VertCentered, -60, 15, 50, 40, {840, 350, 100, 80}},  // left still wraps
    };
    for (const auto& c : cases) {
        Rect r;
        switch (c.builder) {
            case Builder::Plain: r = GUIUtils::MakeRect(c.left, c.top, c.width, c.height); break;
            case Builder::Centered: r = GUIUtils::MakeRectCentered(c.left, c.top, c.width, c.height); break;
            case Builder::VertCentered: r = GUIUtils::MakeRectVertCentered(c.left, c.top, c.width, c.height); break;
        }
        EXPECT_EQ(r, c.expected) << static_cast<int>(c.builder) << ": " << c.left << ", " << c.top << " -> " << r.x
                                 << ", " << r.y << ", " << r.width << ", " << r.height;
    }
}

TEST_F(GuiUtilsTest, FontSizesAndSidePaddingsAreTruncatedAndNeverCompound) {
    SetScreen(720, 480);  // scale 1.5
    // The authored style is changed before the first adjustment, so that scaling starts from these
    // odd numbers, whose halves at scale 1.5 show the truncation.
    GuiStyle& authored = Assets::Instance()->globalGuiSkin->customStyles.at(static_cast<size_t>(CustomStyle::LABEL));
    authored.fontSize = 11;
    authored.padding = {3, 5, 7, 9};
    // A reference into the skin copy, held across the later adjustments: it shows the new sizes
    // because the styles are rewritten in place.
    GuiStyle& label = GUIUtils::GetStyle(CustomStyle::LABEL);
    GUIUtils::AdjustFontSizesToGUIScale();
    EXPECT_EQ(label.fontSize, 16);  // 16.5
    EXPECT_EQ(label.padding, (RectOffset{4, 7, 7, 9}));  // 4.5, 7.5; top and bottom as authored
    // A second call at the same scale must change nothing; scaling the 16 again would give 24.
    GUIUtils::AdjustFontSizesToGUIScale();
    EXPECT_EQ(label.fontSize, 16);
    EXPECT_EQ(label.padding, (RectOffset{4, 7, 7, 9}));

    SetScreen(960, 640);  // scale 2, from the cached values, not from 16
    GUIUtils::AdjustFontSizesToGUIScale();
    EXPECT_EQ(label.fontSize, 22);
    EXPECT_EQ(label.padding, (RectOffset{6, 10, 7, 9}));

    // A new run in the same process keeps the skin copy of the run before, scaled: the new run
    // starts from the authored sizes all the same, not from 22 (which went on to 44, 88...).
    for (int run = 0; run < 3; ++run) {
        RunState::ResetAll();
        GUIUtils::AdjustFontSizesToGUIScale();
        EXPECT_EQ(GUIUtils::GetStyle(CustomStyle::LABEL).fontSize, 22) << "run " << run;
    }
}

TEST_F(GuiUtilsTest, EveryStyleOfTheSkinCopyIsScaledAndTheAuthoredSkinIsLeftAlone) {
    SetScreen(1024, 768);
    // 1024 / 480 = 2.1333 is not a whole number, so the products below have fractions to drop.
    const float scale = GUIScale::Scale();
    GUIUtils::AdjustFontSizesToGUIScale();
    const auto& copy = Assets::Instance()->guiSkin()->customStyles;
    const auto& authored = Assets::Instance()->globalGuiSkin->customStyles;
    // Ends the test on a mismatch, since the loop uses one index for both lists.
    ASSERT_EQ(copy.size(), authored.size());
    for (size_t i = 0; i < copy.size(); ++i) {
        EXPECT_EQ(copy[i].fontSize, static_cast<int>(static_cast<float>(authored[i].fontSize) * scale)) << i;
        EXPECT_EQ(copy[i].padding.left, static_cast<int>(static_cast<float>(authored[i].padding.left) * scale)) << i;
        EXPECT_EQ(copy[i].padding.top, authored[i].padding.top) << i;
    }
    // Keeps the loop from passing for nothing: if the copy and the authored skin were one object,
    // or the sizes were 0, the two values here would be equal.
    EXPECT_GT(copy[static_cast<size_t>(CustomStyle::HEADER)].fontSize, authored[static_cast<size_t>(CustomStyle::HEADER)].fontSize);
}

// Only the horizontal part of an anchor changes, and only from right to left; the row, upper,
// middle or lower, is kept.
TEST_F(GuiUtilsTest, RightAnchoredStylesTurnLeftAnchored) {
    const std::pair<TextAnchor, TextAnchor> cases[] = {
        {TextAnchor::UpperLeft, TextAnchor::UpperLeft},     {TextAnchor::UpperCenter, TextAnchor::UpperCenter},
        {TextAnchor::UpperRight, TextAnchor::UpperLeft},    {TextAnchor::MiddleLeft, TextAnchor::MiddleLeft},
        {TextAnchor::MiddleCenter, TextAnchor::MiddleCenter}, {TextAnchor::MiddleRight, TextAnchor::MiddleLeft},
        {TextAnchor::LowerLeft, TextAnchor::LowerLeft},     {TextAnchor::LowerCenter, TextAnchor::LowerCenter},
        {TextAnchor::LowerRight, TextAnchor::LowerLeft},
    };
    // The first nine styles merely carry the nine anchors, whatever they are used for elsewhere,
    // so that a single call below covers every case.
    for (int i = 0; i < 9; ++i) GUIUtils::GetStyle(static_cast<CustomStyle>(i)).alignment = cases[i].first;
    GUIUtils::AdjustFontAlignmentForCurLanguage();
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(GUIUtils::GetStyle(static_cast<CustomStyle>(i)).alignment, cases[i].second) << i;
}

TEST_F(GuiUtilsTest, FullscreenTakesTheLargestDisplayResolution) {
    null.platform.resolutions = {{800, 600}, {1280, 800}, {2560, 1440}};
    GUIUtils::SetFullscreenAtNativeResolution();
    EXPECT_TRUE(null.platform.fullScreen);
    EXPECT_EQ(null.renderer.ScreenSize(), (Vec2{2560, 1440}));

    // A second set of backends that reports no resolutions: with nothing to choose from, full
    // screen must stay off.
    NullBackends other;
    other.platform.resolutions.clear();
    Platform::Set(&other.platform);
    GUIUtils::SetFullscreenAtNativeResolution();
    EXPECT_FALSE(other.platform.fullScreen);
    // other ends with this scope, so the fixture's platform must be current again before TearDown
    // runs.
    Platform::Set(&null.platform);
}

TEST_F(GuiUtilsTest, ButtonCaptionIsOptionalAndEmptyDiffersFromAbsent) {
    SetScreen(960, 640);  // scale 2
    const int authoredCaption = Authored(CustomStyle::LABEL_CENTERED).fontSize;
    // With equal sizes, the font check on the drawn caption could not tell which of the two styles
    // it uses.
    ASSERT_NE(Authored(CustomStyle::BTN_1_1).fontSize, authoredCaption);

    auto* probe = CreateSceneObject("Probe")->AddComponent<GuiProbe>();
    RunFrames(1);
    EXPECT_TRUE(null.renderer.lastTexts.empty());
    EXPECT_EQ(null.renderer.lastTextures.size(), 1u);  // the button's own look
    // Tap runs the frames it needs, so the count can be read right after it.
    Tap({150, 120});
    EXPECT_EQ(probe->clicks, 1);
    // No caption: the fonts were never initialised, so the skin copy is still as authored.
    EXPECT_EQ(GUIUtils::GetStyle(CustomStyle::LABEL_CENTERED).fontSize, authoredCaption);

    probe->label = "";
    RunFrames(1);
    EXPECT_TRUE(null.renderer.lastTexts.empty());
    // An empty caption draws no text but still takes the captioned way, which initialises the
    // fonts: the size has doubled.
    EXPECT_EQ(GUIUtils::GetStyle(CustomStyle::LABEL_CENTERED).fontSize, authoredCaption * 2);
    Tap({150, 120});
    EXPECT_EQ(probe->clicks, 2);

    probe->label = "Play";
    RunFrames(1);
    ASSERT_EQ(null.renderer.lastTexts.size(), 1u);
    EXPECT_EQ(null.renderer.lastTexts[0].text, "Play");
    EXPECT_EQ(null.renderer.lastTexts[0].fontSize, authoredCaption * 2);  // captions use LABEL_CENTERED
    Tap({50, 50});  // outside
    EXPECT_EQ(probe->clicks, 2);
}

TEST_F(GuiUtilsTest, InvisibleButtonClicksWithoutALook) {
    SetScreen(960, 640);
    auto* probe = CreateSceneObject("Probe")->AddComponent<GuiProbe>();
    probe->kind = GuiProbe::Kind::InvisibleButton;
    Tap({150, 120});
    EXPECT_EQ(probe->clicks, 1);
    // The recording covers the last frame, in which the probe was drawn; an ordinary button leaves
    // one texture there.
    EXPECT_TRUE(null.renderer.lastTextures.empty());
    EXPECT_TRUE(null.renderer.lastTexts.empty());
}

// Nothing here adjusts the fonts, so the doubled sizes have to come from the drawing itself.
TEST_F(GuiUtilsTest, LabelsAndHeadersUseTheirStylesScaled) {
    SetScreen(960, 640);
    const std::pair<GuiProbe::Kind, CustomStyle> cases[] = {
        {GuiProbe::Kind::Label, CustomStyle::LABEL},
        {GuiProbe::Kind::LabelCentered, CustomStyle::LABEL_CENTERED},
        {GuiProbe::Kind::Header, CustomStyle::HEADER},
        {GuiProbe::Kind::HeaderWhite, CustomStyle::HEADER_WHITE},
    };
    // One probe serves all cases: lastTexts holds the last frame only, so each kind is seen alone.
    auto* probe = CreateSceneObject("Probe")->AddComponent<GuiProbe>();
    for (const auto& [kind, style] : cases) {
        probe->kind = kind;
        RunFrames(1);
        // Unshaded in this build: each is drawn once.
        ASSERT_EQ(null.renderer.lastTexts.size(), 1u) << static_cast<int>(style);
        EXPECT_EQ(null.renderer.lastTexts[0].fontSize, Authored(style).fontSize * 2) << static_cast<int>(style);
    }
}

}  // namespace
