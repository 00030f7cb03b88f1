// The faces that carry a caption, drawn by the real renderer: the colour a child reads the
// caption on, taken from the pixels, against the caption's colour, by the WCAG ratio.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/imgui/skin.h"
#include "engine/imgui/skin_file.h"
#include "tests/engine/sdl/sdl_fixture.h"

using namespace bs;

namespace {

// Takes gamma-coded sRGB channels from 0 to 1, undoes the gamma for each and weighs the results.
// The weights add up to 1, so black gives 0 and white gives 1.
double Luminance(double r, double g, double b) {
    auto lin = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b);
}
// The order of the arguments does not matter. Equal luminances give 1, and black against white
// gives 1.05 / 0.05 = 21.
double Contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

class CaptionContrast : public SdlHeadlessTest {
protected:
    void SetUp() override {
        // Leaves a margin of 10 pixels on each side of the 300 x 120 face drawn below.
        width = 320;
        height = 140;
        SdlHeadlessTest::SetUp();
        RegisterSkinAssets();
    }
};

TEST_F(CaptionContrast, EveryCaptionedFaceKeepsItsCaptionAtLeastFourAndAHalfToOne) {
    const GuiSkin* skin = AssetRegistry::Get<GuiSkin>("Skin");
    ASSERT_NE(skin, nullptr);
    int checked = 0;
    for (const char* name : {"BTN_4_1", "BTN_4_1_SELECTED", "BTN_5_1", "BTN_1_1"}) {
        SCOPED_TRACE(name);
        const GuiStyle* style = nullptr;
        for (const GuiStyle& s : skin->customStyles)
            if (s.name == name) style = &s;
        if (std::string(name) == "BTN_4_1") style = &skin->button;  // it takes the skin's button face
        ASSERT_NE(style, nullptr);
        ASSERT_NE(style->normal.background, nullptr);
        TextureDrawCmd face;
        face.texture = style->normal.background;
        face.rect = {10, 10, 300, 120};
        face.srcBorder = {static_cast<float>(style->border.left), static_cast<float>(style->border.top),
                          static_cast<float>(style->border.right), static_cast<float>(style->border.bottom)};
        // Equal source and destination borders keep the corners at their own size, so only the
        // parts between them stretch.
        face.dstBorder = face.srcBorder;
        renderer->BeginFrame(Color::Hex(0x8fd3ff));
        renderer->DrawTexture(face);
        renderer->EndFrame();
        const Frame f = Read();
        // The most common colour of the middle, where the caption stands.
        std::map<std::tuple<int, int, int>, int> counts;
        // This window stays 50 pixels inside the face's left and right edges and 30 inside its top
        // and bottom, 12000 pixels in all.
        for (int y = 40; y < 100; ++y)
            for (int x = 60; x < 260; ++x) {
                const Rgba p = f.At(x, y);
                ++counts[{p.r, p.g, p.b}];
            }
        // On a tie the smallest colour in r, g, b order wins.
        const auto most = std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
        const auto [r, g, b] = most->first;
        const double back = Luminance(r / 255.0, g / 255.0, b / 255.0);
        const Color t = style->normal.textColor;
        // The text colour is used without dividing by 255, unlike the pixel bytes, and its alpha
        // is ignored.
        const double text = Luminance(t.r, t.g, t.b);
        // White text, for example, passes only on a face with a luminance of at most 1.05 / 4.5 -
        // 0.05, about 0.183.
        EXPECT_GE(Contrast(back, text), 4.5) << "face " << r << "," << g << "," << b;
        ++checked;
    }
    EXPECT_EQ(checked, 4);
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

}  // namespace
