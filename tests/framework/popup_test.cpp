/*
 * Runs the popup inside real engine frames without a window: a probe component calls the test's
 * closure in its GUI pass, and the null renderer records the texts and textures drawn. The tests
 * compare those records and the popup's rects with expected values, or tap the centre of a button
 * and look at what the callbacks counted. The screen size has to be set, and a frame run, before a
 * rect is read. The loading label tests also set the time of each frame, as the label depends on
 * how long a load has been shown.
 */
#include "gui/popup.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/audio/audio_source.h"
#include "engine/imgui/gui.h"
#include "gui/gui_scale.h"
#include "tests/framework/round_fixture.h"
#include "gui/conversation_line.h"

using namespace bs;

namespace {

// Runs whatever the test hands it in each of its GUI passes.
class PopupProbe : public Component {
    BS_COMPONENT(PopupProbe, Component)
public:
    std::function<void()> draw;
    void OnGUI() override {
        GUI::SetSkin(Assets::Instance()->guiSkin());
        // A probe without a closure draws nothing, so a frame may run before the test has handed
        // one over.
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
        // The resets follow the frame, so that scale and layout are measured again from the new
        // size and not from the one before.
        GUIScale::Reset();
        Popup::Reset();
    }
    // Sets the fixture's audio as well, so a closure that passes audio to the popup needs this
    // call first.
    PopupProbe* MakeProbe() {
        SceneObject* o = CreateSceneObject("Probe");
        audio = o->AddComponent<AudioSource>();
        return o->AddComponent<PopupProbe>();
    }
    AudioSource* audio = nullptr;
};

void ExpectRect(const Rect& r, float x, float y, float w, float h) {
    // A hundredth of a pixel allows for float rounding, as with the factor 1.333.
    EXPECT_NEAR(r.x, x, 0.01f);
    EXPECT_NEAR(r.y, y, 0.01f);
    EXPECT_NEAR(r.width, w, 0.01f);
    EXPECT_NEAR(r.height, h, 0.01f);
}

TEST_F(PopupTest, TheDialogIsA1333BoxInsideTheMarginAndTheRestHangsOnIt) {
    Resize(960, 640);  // scale 2; the margin is 640 / 20
    // The height is the limit here: dh is 640 - 64 = 576 and dw is 767.8, less than the 896 free
    // across. That puts dl at 96.1 and db at 608.
    const float dh = 640 - 2 * 32, dw = dh * 1.333f, dl = 480 - dw / 2, dt = 32, db = dt + dh;
    ExpectRect(Popup::RectBg(), dl, dt, dw, dh);
    ExpectRect(Popup::RectHeader(), dl + 70, dt + 70, dw - 140, 128);
    ExpectRect(Popup::RectMessage(), dl + 100, dt + 72, dw - 200, dh - 240);
    // The message ends at 32 + 72 + 336 = 440 and the button starts at 608 - 158 = 450, which
    // leaves ten pixels between them.
    EXPECT_LT(Popup::RectMessage().yMax(), Popup::RectBtnCenter().y);
    ExpectRect(Popup::RectIconLeft(), dl + 30, dt + 30, 256, 256);
    ExpectRect(Popup::RectIconRight(), dl + dw - 286, dt + 30, 256, 256);
    ExpectRect(Popup::RectBtnLeft(), dl + 30, db - 126, 96, 96);
    ExpectRect(Popup::RectBtnCenter(), 480 - 64, db - 158, 128, 128);
    ExpectRect(Popup::RectBtnRight(), dl + dw - 126, db - 126, 96, 96);
    ExpectRect(Popup::RectFullScreen(), 0, 0, 960, 640);
    ExpectRect(Popup::RectLoading(), 480 - 256, 320 - 40, 512, 80);
}

// From a phone held upright (9:21) to a wide monitor (21:9): the dialog keeps a twentieth of the
// short side free all round, is 4:3 on a landscape screen and 3:4 on an upright one, and what
// hangs on it stays inside it.
TEST_F(PopupTest, TheDialogFitsInsideTheScreenWithAMarginAtEveryShape) {
    // A square screen counts as landscape. The odd width of 1081 is there for the whole-number
    // halving checked at the end of the loop.
    const struct {
        float w, h;
        bool upright;
    } cases[] = {{1080, 2520, true}, {1080, 2400, true}, {720, 1280, true}, {320, 480, true}, {768, 1024, true},
                 {1024, 1024, false}, {1280, 1024, false}, {480, 320, false}, {1920, 1080, false}, {2520, 1080, false},
                 {1081, 1440, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.w)) + " x " + std::to_string(static_cast<int>(c.h)));
        Resize(c.w, c.h);
        const float margin = std::min(c.w, c.h) / 20;
        const Rect bg = Popup::RectBg();
        EXPECT_GE(bg.x, margin - 0.01f);
        EXPECT_GE(bg.y, margin - 0.01f);
        EXPECT_LE(bg.xMax(), c.w - margin + 0.01f);
        EXPECT_LE(bg.yMax(), c.h - margin + 0.01f);
        // The long side is divided by the short one in both cases, so one ratio serves upright and
        // landscape dialogs.
        EXPECT_NEAR(c.upright ? bg.height / bg.width : bg.width / bg.height, 1.333f, 0.001f);
        // It fills the room in one direction at least.
        EXPECT_TRUE(bg.width >= c.w - 2 * margin - 2 || bg.height >= c.h - 2 * margin - 2);
        // All seven are checked at every shape, because a part sized by the scale could stick out
        // of a dialog sized by the screen.
        for (const Rect& r : {Popup::RectMessage(), Popup::RectBtnCenter(), Popup::RectBtnLeft(), Popup::RectBtnRight(),
                              Popup::RectIconLeft(), Popup::RectIconRight(), Popup::RectHeader()}) {
            EXPECT_GE(r.x, bg.x - 0.01f);
            EXPECT_GE(r.y, bg.y - 0.01f);
            EXPECT_LE(r.xMax(), bg.xMax() + 0.01f);
            EXPECT_LE(r.yMax(), bg.yMax() + 0.01f);
        }
        // The loading label, drawn without a dialog, keeps the same margin.
        const Rect loading = Popup::RectLoading();
        EXPECT_GE(loading.x, margin - 0.01f);
        EXPECT_LE(loading.xMax(), c.w - margin + 0.01f);
        // The OK button is placed from the screen's whole half: 1081 / 2 is 540 pixels.
        EXPECT_NEAR(Popup::RectBtnCenter().x, static_cast<float>(static_cast<int>(c.w) / 2) - 32 * Popup::Unit(), 0.01f);
    }
}

// Measured once for a screen size; a window resized is measured again from its first frame.
TEST_F(PopupTest, TheLayoutFollowsAChangeOfTheScreenSize) {
    Resize(960, 640);  // scale 2
    const Rect before = Popup::RectBtnCenter();
    RunFrames(3);
    EXPECT_EQ(Popup::RectBtnCenter(), before);
    // Set on the renderer directly and not through Resize, which would reset the layout itself:
    // here the popup has to notice the new size.
    null.renderer.SetScreenSize({1920, 1080});  // scale 3.375
    RunFrames(1);
    // 54 is the new margin, 1080 / 20, and 79 units are the 158 pixels of scale 2. The top is 1080
    // - 54 - 266.625 = 759.375.
    ExpectRect(Popup::RectBtnCenter(), 960 - 32 * 3.375f, 1080 - 54 - 79 * 3.375f, 64 * 3.375f, 64 * 3.375f);
}

TEST_F(PopupTest, TheOkButtonPlaysTheClickAndThenCallsBack) {
    Resize(960, 640);
    PopupProbe* probe = MakeProbe();
    // The sound count is taken inside the callback, so a 1 proves that the click was played before
    // the call. The -1 stands for a callback that never ran.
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
    // Calling back() on an empty container is undefined, so this has to stop the test. The icon
    // being last means that no other texture is drawn over it.
    ASSERT_FALSE(drawn.empty());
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
    // The closure holds final by reference, so setting it later changes the next frame without a
    // new closure. The null callback is the one for going back, and its button is not drawn.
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
        // At scale 2 this asks for 88 pixels each way.
        EXPECT_GE(t.rect.width, 44 * GUIScale::Scale());
        EXPECT_GE(t.rect.height, 44 * GUIScale::Scale());
        // Two rects overlap only if they do so both across and down, so one false part is enough
        // to keep the buttons apart.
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
    // On the final line OK takes the place of the next button and calls the same callback.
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
        // The closure reads op from the fixture at each draw, so a test can change its progress or
        // put another load in its place.
        probe->draw = [this] { Popup::DrawLoadingLevelProgress(op); };
    }
    std::string Label() const { return TextIn(Popup::RectLoading()); }
    PopupProbe* probe = nullptr;
    SceneLoad op = SceneLoad::Make();
};

TEST_F(LoadingLabelTest, NothingForHalfASecondThenTheWordAndTheTruncatedPercent) {
    op->progress = 0.45f;
    // The first draw at 10 starts the wait; 10.52 is the first frame more than half a second
    // later.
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
        // The load is still the same one, so a change of progress shows at once and does not start
        // the wait again.
        RunFrames(1);
        EXPECT_EQ(Label(), c.text);
    }
}

TEST_F(LoadingLabelTest, ANewLoadStartsANewHalfSecond) {
    RunFrameAt(1);
    RunFrameAt(2);
    EXPECT_EQ(Label(), "Loading 0%");
    // If the wait ran on from the first load, drawn at 1, the frame at 2.2 would show the word.
    op = SceneLoad::Make();
    RunFrameAt(2.2);
    EXPECT_EQ(Label(), "");
    RunFrameAt(2.8);
    EXPECT_EQ(Label(), "Loading 0%");
}

}  // namespace
