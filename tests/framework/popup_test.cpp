/*
 * Checks where the popup's pieces lie and how its drawing calls behave: the message box, the
 * conversation line and the loading label. Popups are drawn inside a GUI pass, so a test hands a
 * lambda to a probe component, runs frames and reads what the null renderer and the sound count
 * recorded. Scale and layout are kept between frames, and Resize sets a screen size and drops
 * both.
 */
#include "gui/popup.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/audio/audio_source.h"
#include "engine/imgui/gui.h"
#include "gui/gui_scale.h"
#include "tests/framework/round_fixture.h"
#include "world/conversation_line.h"

using namespace bs;

namespace {

// Runs whatever the test hands it in each of its GUI passes.
class PopupProbe : public Component {
    BS_COMPONENT(PopupProbe, Component)
public:
    std::function<void()> draw;
    void OnGUI() override {
        GUI::SetSkin(Assets::Instance()->guiSkin());
        if (draw) draw();
    }
};
BS_REGISTER_COMPONENT(PopupProbe);
void PopupProbe::DescribeFields(TypeBuilder<PopupProbe>&) {}

class PopupTest : public RoundTest {
protected:
    void Resize(float w, float h) {
        null.renderer.SetScreenSize({w, h});
        RunFrames(1);  // the engine takes the screen size at the start of a frame
        // Both resets come after the frame above, so that whatever is measured next uses the new
        // size and not the one before it.
        GUIScale::Reset();
        Popup::Reset();
    }
    // The audio source sits on the same object as the probe. It is kept in the fixture because the
    // popup calls take it as an argument, so a test has to call this before it draws.
    PopupProbe* MakeProbe() {
        SceneObject* o = CreateSceneObject("Probe");
        audio = o->AddComponent<AudioSource>();
        return o->AddComponent<PopupProbe>();
    }
    AudioSource* audio = nullptr;
};

// Compares with a tolerance, since factors such as 1.333 and fractional scales give no exact pixel
// values.
void ExpectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 0.01f);
    EXPECT_NEAR(r.y, y, 0.01f);
    EXPECT_NEAR(r.width, w, 0.01f);
    EXPECT_NEAR(r.height, h, 0.01f);
}

TEST_F(PopupTest, TheDialogIsAFullHeightBoxOf1333AndTheRestHangsOnIt) {
    Resize(960, 640);  // scale 2
    // Here dw is 853.12 and dl is 53.44. The fixed numbers below are reference units times the
    // scale of 2: the OK button's 128 pixels are 64 units, the side buttons' 96 are 48.
    const float dw = 640 * 1.333f, dl = 480 - dw / 2;
    ExpectRect(Popup::RectBg(), dl, 0, dw, 640);
    ExpectRect(Popup::RectHeader(), dl + 70, 70, dw - 140, 128);
    ExpectRect(Popup::RectMessage(), dl + 100, 80, dw - 200, 440);
    ExpectRect(Popup::RectIconLeft(), dl + 30, 30, 256, 256);
    ExpectRect(Popup::RectIconRight(), dl + dw - 286, 30, 256, 256);
    ExpectRect(Popup::RectBtnLeft(), dl + 30, 640 - 126, 96, 96);
    ExpectRect(Popup::RectBtnCenter(), 480 - 64, 640 - 158, 128, 128);
    ExpectRect(Popup::RectBtnRight(), dl + dw - 126, 640 - 126, 96, 96);
    ExpectRect(Popup::RectFullScreen(), 0, 0, 960, 640);
    ExpectRect(Popup::RectLoading(), 480 - 256, 320 - 40, 512, 80);
}

TEST_F(PopupTest, CentredPiecesStandOnTheScreensWholeHalfEvenWhenTheDialogIsWiderThanTheScreen) {
    // The scale is the smaller of width / 480 and height / 320, which is the width's share in all
    // three cases. Button and label start from the whole half of the screen, the dialog from the
    // exact half: for 481 pixels that is 240 against 240.5. In the last case the dialog is about
    // 1365 pixels wide on a screen of 1280, so its left edge lies near -42.5.
    const struct {
        float w, h, scale;
        float btnCenterLeft, loadingTop, dialogLeft;
    } cases[] = {
        // Odd width: 1081 / 2 is 540 whole pixels; portrait, so the width gives the scale.
        {1081, 1440, 1081 / 480.0f, 540 - 32 * (1081 / 480.0f), 720 - 20 * (1081 / 480.0f), 540.5f - 1440 * 1.333f / 2},
        {481, 321, 481 / 480.0f, 240 - 32 * (481 / 480.0f), 160 - 20 * (481 / 480.0f), 240.5f - 321 * 1.333f / 2},
        // Narrower than 4:3: the dialog sticks out on both sides, the OK button stays on screen.
        {1280, 1024, 1280 / 480.0f, 640 - 32 * (1280 / 480.0f), 512 - 20 * (1280 / 480.0f), 640 - 1024 * 1.333f / 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        Resize(c.w, c.h);
        ASSERT_NEAR(GUIScale::Scale(), c.scale, 1e-4f);
        EXPECT_NEAR(Popup::RectBtnCenter().x, c.btnCenterLeft, 0.01f);
        EXPECT_NEAR(Popup::RectLoading().y, c.loadingTop, 0.01f);
        EXPECT_NEAR(Popup::RectBg().x, c.dialogLeft, 0.01f);
        EXPECT_GE(Popup::RectBtnCenter().x, 0);
        EXPECT_LE(Popup::RectBtnCenter().x + Popup::RectBtnCenter().width, c.w);
    }
    EXPECT_LT(Popup::RectBg().x, 0);  // the last case, narrower than 4:3
}

// Measured once for a screen size; a window resized is measured again from its first frame.
TEST_F(PopupTest, TheLayoutFollowsAChangeOfTheScreenSize) {
    Resize(960, 640);  // scale 2
    const Rect before = Popup::RectBtnCenter();
    RunFrames(3);
    EXPECT_EQ(Popup::RectBtnCenter(), before);
    // Nothing is reset by hand this time, so the layout has to notice the change by itself. The
    // height decides the scale, 1080 / 320 = 3.375 against 1920 / 480 = 4, which puts the button
    // at x 852 with a side of 216.
    null.renderer.SetScreenSize({1920, 1080});  // scale 3.375
    RunFrames(1);
    ExpectRect(Popup::RectBtnCenter(), 960 - 32 * 3.375f, 1080 - 79 * 3.375f, 64 * 3.375f, 64 * 3.375f);
}

TEST_F(PopupTest, TheOkButtonPlaysTheClickAndThenCallsBack) {
    Resize(960, 640);
    PopupProbe* probe = MakeProbe();
    // The sound count is taken inside the callback, which proves the order: the click has already
    // been played when the callback runs. The start value of -1 can't be mistaken for a count.
    int clicks = 0, soundsAtClick = -1;
    probe->draw = [&] {
        Popup::Draw("Hello there", audio, [&] {
            ++clicks;
            soundsAtClick = PlayedCount(assets->audioButtonPress);
        });
    };
    RunFrames(1);
    EXPECT_TRUE(null.renderer.DrewText("Hello there"));
    EXPECT_TRUE(DrewTexture("gui/dialog_bg"));
    EXPECT_TRUE(DrewTexture("gui/shade"));
    EXPECT_TRUE(DrewTexture("gui/btn_ok"));
    Tap({100, 100});  // on the shade, not the button
    EXPECT_EQ(clicks, 0);
    TapCentreOf(Popup::RectBtnCenter());
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(soundsAtClick, 1);
}

TEST_F(PopupTest, TheIconIsDrawnOverTheLeftIconArea) {
    Resize(960, 640);
    PopupProbe* probe = MakeProbe();
    Texture* icon = assets->texDotCurrent;
    ASSERT_NE(icon, nullptr);
    probe->draw = [&] { Popup::Draw("With a picture", icon, audio, [] {}); };
    RunFrames(1);
    const auto& drawn = null.renderer.lastTextures;
    ASSERT_FALSE(drawn.empty());
    // The last texture drawn lies on top, so the icon has to come after the dialog's own pieces.
    EXPECT_EQ(drawn.back().texture, icon);
    EXPECT_EQ(drawn.back().rect, Popup::RectIconLeft());
}

TEST_F(PopupTest, AFinalConversationLineShowsOkAndNoSkipEvenWithASkipCallback) {
    Resize(960, 640);
    PopupProbe* probe = MakeProbe();
    ConversationLine line;
    line.message = "STR_CUTSCENE_SPROUT_1";
    line.speakingPortrait = assets->texDotOther;
    line.showOnRight = true;
    bool final = false;
    int next = 0, skip = 0;
    // The lambda captures the final flag by reference. Setting it further down changes the next
    // frame's drawing without handing the probe a new lambda.
    probe->draw = [&] { Popup::DrawConversationLine(line, audio, [&] { ++next; }, final, nullptr, [&] { ++skip; }); };
    RunFrames(1);
    EXPECT_TRUE(null.renderer.DrewText("Hello! I am Sprout"));
    EXPECT_TRUE(DrewTexture("gui/btn_next"));
    EXPECT_TRUE(DrewTexture("gui/btn_skip"));
    EXPECT_FALSE(DrewTexture("gui/btn_prev"));
    // Skip is a child's button: 44 reference units each way, clear of the next button.
    for (const auto& t : null.renderer.lastTextures) {
        if (t.texture != AssetRegistry::Get<Texture>("gui/btn_skip")) continue;
        const Rect n = Popup::RectBtnRight();
        EXPECT_GE(t.rect.width, 44 * GUIScale::Scale());
        EXPECT_GE(t.rect.height, 44 * GUIScale::Scale());
        // Two rectangles overlap only if they do so both across and down. One axis on which they
        // are apart is enough for the buttons to be clear of each other.
        EXPECT_FALSE(t.rect.x < n.x + n.width && n.x < t.rect.x + t.rect.width && t.rect.y < n.y + n.height && n.y < t.rect.y + t.rect.height);
    }
    bool portraitOnRight = false;
    for (const auto& t : null.renderer.lastTextures)
        portraitOnRight |= t.texture == line.speakingPortrait && t.rect == Popup::RectIconRight();
    EXPECT_TRUE(portraitOnRight);

    final = true;
    RunFrames(1);
    EXPECT_TRUE(DrewTexture("gui/btn_ok"));
    EXPECT_FALSE(DrewTexture("gui/btn_next"));
    EXPECT_FALSE(DrewTexture("gui/btn_skip"));
    // On the final line OK stands where next stood and calls the same callback; the skip callback
    // is passed but stays uncalled.
    TapCentreOf(Popup::RectBtnRight());
    EXPECT_EQ(next, 1);
    EXPECT_EQ(skip, 0);
}

class LoadingLabelTest : public PopupTest {
protected:
    void SetUp() override {
        PopupTest::SetUp();
        Resize(960, 640);
        probe = MakeProbe();
        // The operation is read from the fixture in each pass, so a test that puts a new one in
        // its place has it drawn from the next frame on.
        probe->draw = [this] { Popup::DrawLoadingLevelProgress(op); };
    }
    std::string Label() const { return TextIn(Popup::RectLoading()); }
    PopupProbe* probe = nullptr;
    std::shared_ptr<AsyncOperation> op = std::make_shared<AsyncOperation>();
};

TEST_F(LoadingLabelTest, NothingForHalfASecondThenTheWordAndTheTruncatedPercent) {
    op->progress = 0.45f;
    // The first frame that draws the operation starts its half second, so the label is due after
    // 10.5. The percentage is cut off, not rounded: 0.999 gives 99, and 100 appears only when the
    // progress is 1.
    RunFrameAt(10);
    EXPECT_EQ(Label(), "");
    RunFrameAt(10.5);
    EXPECT_EQ(Label(), "");  // exactly half a second still shows nothing
    RunFrameAt(10.52);
    EXPECT_EQ(Label(), "Loading 45%");
    const struct {
        float progress;
        const char* text;
    } cases[] = {{0, "Loading 0%"}, {0.999f, "Loading 99%"}, {1, "Loading 100%"}};
    for (const auto& c : cases) {
        op->progress = c.progress;
        RunFrames(1);
        EXPECT_EQ(Label(), c.text);
    }
}

TEST_F(LoadingLabelTest, ANewLoadStartsANewHalfSecond) {
    RunFrameAt(1);
    RunFrameAt(2);
    EXPECT_EQ(Label(), "Loading 0%");
    // The waiting time belongs to the operation, not to the label. The new one is first seen at
    // 2.2, so it shows nothing then, and at 2.8 it has waited 0.6 seconds.
    op = std::make_shared<AsyncOperation>();
    RunFrameAt(2.2);
    EXPECT_EQ(Label(), "");
    RunFrameAt(2.8);
    EXPECT_EQ(Label(), "Loading 0%");
}

}  // namespace
