#include <gtest/gtest.h>

#include <map>
#include <string>

#include "framework/assets.h"
#include "gui/custom_style.h"
#include "gui/gui_utils.h"
#include "tests/support/engine_fixture.h"

using namespace bs;

namespace {

class SkinTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SingletonTemplate::ResetForTests();
        GUIUtils::ResetForTests();
    }
    void TearDown() override {
        GUIUtils::ResetForTests();
        SingletonTemplate::ResetForTests();
        EngineTest::TearDown();
    }
};

TEST_F(SkinTest, AssetsLoadTheSkinWithoutErrors) {
    Assets* assets = Assets::Instance();
    ASSERT_NE(assets, nullptr);
    ASSERT_NE(assets->globalGuiSkin, nullptr);
    EXPECT_FALSE(assets->globalGuiSkin->placeholder);
    EXPECT_EQ(assets->globalGuiSkin->name, "Skin");
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

// The code picks styles by index, so the skin must hold them in exactly this order.
TEST_F(SkinTest, HoldsEveryCustomStyleInIndexOrder) {
    const char* names[] = {
        "BTN_PLAY", "BTN_4_1", "BTN_CLOSE", "BTN_SOUND_ON", "BTN_SOUND_OFF", "BTN_MUSIC_ON", "BTN_MUSIC_OFF",
        "LABEL", "BTN_OK", "BTN_INVISIBLE", "BTN_NEXT", "BTN_PREV", "HEADER", "LABEL_CENTERED", "LABEL_SHADE",
        "LABEL_CENTERED_SHADE", "HEADER_SHADE", "BTN_FACEBOOK", "BTN_TWITTER", "BTN_VKONTAKTE", "BTN_GOOGLE_PLUS",
        "BTN_CREDITS", "BTN_SKIP", "BTN_Q", "BTN_4_1_SELECTED", "BTN_LANGUAGE", "UNUSED_26", "BTN_1_1", "BTN_5_1",
        "HEADER_WHITE",
    };
    static_assert(std::size(names) == static_cast<size_t>(CustomStyle::NUM_OF));
    const auto& styles = Assets::Instance()->globalGuiSkin->customStyles;
    ASSERT_EQ(styles.size(), std::size(names));
    for (size_t i = 0; i < styles.size(); ++i) EXPECT_EQ(styles[i].name, names[i]) << i;
}

TEST_F(SkinTest, ButtonsHaveALookAndTextStylesStayReadable) {
    const CustomStyle textless[] = {CustomStyle::LABEL, CustomStyle::BTN_INVISIBLE, CustomStyle::HEADER,
                                    CustomStyle::LABEL_CENTERED, CustomStyle::LABEL_SHADE,
                                    CustomStyle::LABEL_CENTERED_SHADE, CustomStyle::HEADER_SHADE,
                                    CustomStyle::HEADER_WHITE};
    auto isTextStyle = [&](int i) {
        for (auto s : textless)
            if (static_cast<int>(s) == i) return true;
        return false;
    };
    const auto& styles = Assets::Instance()->globalGuiSkin->customStyles;
    for (int i = 0; i < static_cast<int>(styles.size()); ++i) {
        const GuiStyle& s = styles[static_cast<size_t>(i)];
        if (isTextStyle(i)) {
            EXPECT_EQ(s.normal.background, nullptr) << s.name;
        } else {
            ASSERT_NE(s.normal.background, nullptr) << s.name;
            EXPECT_FALSE(s.normal.background->placeholder) << s.name;
        }
    }
    // Sizes for the 480 x 320 reference screen: a child's caption, a header, the white title.
    const GuiStyle& label = styles[static_cast<size_t>(CustomStyle::LABEL)];
    EXPECT_GE(label.fontSize, 14);
    EXPECT_LE(label.fontSize, 16);
    const GuiStyle& header = styles[static_cast<size_t>(CustomStyle::HEADER)];
    EXPECT_GT(header.fontSize, label.fontSize);
    const GuiStyle& white = styles[static_cast<size_t>(CustomStyle::HEADER_WHITE)];
    EXPECT_GT(white.fontSize, header.fontSize);
    EXPECT_GT(white.outlineWidth, 0);
    EXPECT_GT(white.outlineColor.a, 0);
}

// Corners that must not stretch, in the texture's own units: the panels keep their detail within
// 25 units of the edge, the card within 45; the globe and the play triangle sit in a left cell as
// wide as the texture is high, so they keep their shape on any wider button.
TEST_F(SkinTest, NineSlicedTexturesKeepTheirCorners) {
    const std::map<std::string, RectOffset> borders = {
        {"gui/btn_wide", {25, 25, 25, 25}},     {"gui/btn_wide_selected", {25, 25, 25, 25}},
        {"gui/btn_square", {25, 25, 25, 25}},   {"gui/btn_card", {45, 45, 45, 45}},
        {"gui/btn_language", {100, 25, 25, 25}}, {"gui/btn_play", {100, 50, 0, 0}},
    };
    for (const GuiStyle& s : Assets::Instance()->globalGuiSkin->customStyles) {
        if (!s.normal.background) continue;
        const auto it = borders.find(s.normal.background->name);
        EXPECT_EQ(s.border, it == borders.end() ? RectOffset{} : it->second) << s.name;
        // Opposite borders never overlap.
        EXPECT_LE(s.border.left + s.border.right, s.normal.background->width) << s.name;
        EXPECT_LE(s.border.top + s.border.bottom, s.normal.background->height) << s.name;
    }
}

}  // namespace
