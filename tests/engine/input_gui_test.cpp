/*
 * Drives mouse, touch, key and text input through the null input backend and checks what the game
 * sees of it. The tests queue raw events, run frames to have them taken in, then read the Input
 * state or the clicks a small button component has counted. The order matters: an event shows its
 * effect only in a frame run after it was queued, and a new panel gets two frames to settle before
 * the first press. Events carry y from the top of the screen, Input reports it from the bottom.
 * The last test needs no engine and checks how a text event cuts its text.
 */
#include <gtest/gtest.h>

#include "engine/imgui/gui.h"
#include "engine/input/input.h"
#include "tests/support/engine_fixture.h"

using namespace bs;

namespace {

// Adds one for each OnGUI call in which its button reports a click, so a count of 1 also shows
// that no second pass of the same frame reported it again.
class ButtonPanel : public Component {
    BS_COMPONENT(ButtonPanel, Component)
public:
    // The lower value lies in front: -100 covers 5.
    int depth = 0;
    int clicks = 0;
    Rect rect{100, 100, 200, 100};
    void OnGUI() override {
        GUI::SetDepth(depth);
        if (GUI::Button(rect, "", style)) ++clicks;
    }
    GuiStyle style;
};
BS_REGISTER_COMPONENT(ButtonPanel);
void ButtonPanel::DescribeFields(TypeBuilder<ButtonPanel>&) {}

class GuiTest : public EngineTest {
protected:
    // The depth is set before the caller runs a frame, so the panel is drawn and hit at that depth
    // from the start.
    ButtonPanel* Panel(const char* name, int depth) {
        auto* p = CreateSceneObject(name)->AddComponent<ButtonPanel>();
        p->depth = depth;
        return p;
    }
};

TEST_F(GuiTest, APressAndReleaseInsideClicksOnceInTheReleasePass) {
    ButtonPanel* p = Panel("p", 0);
    RunFrames(2);
    null.input.MouseDown({150, 150});
    RunFrames(1);
    EXPECT_EQ(p->clicks, 0);
    // 10 pixels from the press but still inside the button, which spans x 100 to 300: the pointer
    // may move between press and release.
    null.input.MouseUp({160, 150});
    RunFrames(1);
    EXPECT_EQ(p->clicks, 1);
}

TEST_F(GuiTest, AReleaseOutsideTheButtonIsNoClick) {
    ButtonPanel* p = Panel("p", 0);
    RunFrames(2);
    null.input.MouseDown({150, 150});
    RunFrames(1);
    null.input.MouseUp({10, 10});
    RunFrames(1);
    EXPECT_EQ(p->clicks, 0);
}

// Both panels keep the same default rectangle, so the tap lies inside both and depth alone decides
// which one gets it.
TEST_F(GuiTest, TheFrontControlUsesTheEventAndTheOneBehindNeverSeesIt) {
    ButtonPanel* back = Panel("back", 5);
    ButtonPanel* front = Panel("front", -100);  // made second, but in front by depth
    RunFrames(2);
    Tap({150, 150});
    EXPECT_EQ(front->clicks, 1);
    EXPECT_EQ(back->clicks, 0);
}

TEST_F(GuiTest, PressAndReleaseWithinOneFrameAreSplitSoTheClickStillCounts) {
    ButtonPanel* p = Panel("p", 0);
    RunFrames(2);
    null.input.MouseDown({150, 150});
    null.input.MouseUp({150, 150});
    // Both events wait in the queue, yet this frame delivers only the press. The release is held
    // for the next one, otherwise a quick tap would show down and up at once.
    RunFrames(1);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    RunFrames(1);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(p->clicks, 1);
}

TEST_F(GuiTest, TouchPhasesAndPositionsUseTheBottomLeftOrigin) {
    null.renderer.SetScreenSize({960, 640});
    RunFrames(1);
    null.input.TouchDown({100, 40});
    RunFrames(1);
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    // 640 - 40 = 600: the event's y counts from the top, the touch's from the bottom.
    EXPECT_FLOAT_EQ(Input::GetTouch(0).position.y, 600);
    RunFrames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    null.input.TouchMove({110, 40});
    RunFrames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_FLOAT_EQ(Input::GetTouch(0).deltaPosition.x, 10);
    null.input.TouchUp({110, 40});
    RunFrames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // A lifted finger stays in the list for the one frame that reports Ended and is gone in the
    // next.
    RunFrames(1);
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(GuiTest, ASecondDownOfAFingerStillHeldRestartsItAndHoldsNoInputBack) {
    RunFrames(1);
    null.input.TouchDown({100, 40});
    RunFrames(2);
    // No TouchUp comes between the two downs of this finger. The second must replace the first, so
    // the count stays 1 and the phase is Began at the new place, not Moved.
    null.input.TouchDown({200, 40});  // its release was lost
    RunFrames(1);
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_FLOAT_EQ(Input::GetTouch(0).position.x, 200);
    null.input.MouseDown({150, 150});
    RunFrames(1);
    EXPECT_TRUE(Input::GetMouseButtonDown(0)) << "later events are not stuck behind the second down";
}

TEST_F(GuiTest, ASecondFingerNeitherEndsNorMovesThePressOfTheFirst) {
    ButtonPanel* p = Panel("p", 0);
    RunFrames(2);
    null.input.TouchDown({150, 150}, 0);
    RunFrames(1);
    null.input.TouchDown({400, 300}, 1);
    RunFrames(1);
    // Finger 1 moves and lifts outside the button while finger 0 still holds it. Without telling
    // the fingers apart, this release would end the first press and lose its click.
    null.input.TouchMove({420, 300}, 1);
    null.input.TouchUp({420, 300}, 1);
    RunFrames(2);
    EXPECT_EQ(p->clicks, 0);
    null.input.TouchUp({150, 150}, 0);
    RunFrames(2);
    EXPECT_EQ(p->clicks, 1);
}

}  // namespace

// A name box on screen: the keys that type reach neither the game (a "p" would take a
// screenshot) nor the focus (a space would press a button), and what was typed is there.
TEST_F(GuiTest, TextEntryTakesTheTypingAndTheTypingKeysReachNothingElse) {
    ButtonPanel* p = Panel("p", 0);
    RunFrames(2);
    null.input.Type("Ann");
    RunFrames(1);
    EXPECT_TRUE(Input::TypedText().empty()) << "typing with no box taking it is dropped";

    Input::SetTextEntry(true);
    null.input.KeyDown(Key::Tab);  // the ring on the button
    RunFrames(1);
    null.input.KeyDown(Key::P);
    null.input.KeyDown(Key::Space);
    // A capital P, an e with an acute accent as two UTF-8 bytes, and a space: the typed text must
    // come through byte for byte, whatever happens to the key events beside it.
    null.input.Type("P\xC3\xA9 ");
    null.input.KeyDown(Key::Backspace);
    RunFrames(1);
    EXPECT_EQ(Input::TypedText(), "P\xC3\xA9 ");
    EXPECT_FALSE(Input::GetKeyDown(Key::P));
    EXPECT_FALSE(Input::GetKeyDown(Key::Space));
    // Backspace still arrives as a key, as Enter does below, because it yields no text and the box
    // has to act on it.
    EXPECT_TRUE(Input::GetKeyDown(Key::Backspace));
    null.input.KeyDown(Key::Enter);
    RunFrames(1);
    EXPECT_TRUE(Input::GetKeyDown(Key::Enter)) << "the box reads Enter";
    EXPECT_EQ(p->clicks, 0) << "no space or Enter pressed the button under the ring";
    EXPECT_TRUE(Input::TypedText().empty()) << "each frame has its own typing";

    Input::SetTextEntry(false);
    // The ring is still up from the Tab above, so this Space presses at once instead of only
    // bringing the ring back.
    null.input.KeyDown(Key::Space);
    RunFrames(1);
    EXPECT_EQ(p->clicks, 1) << "with the box gone, Space presses again";
}

TEST(TextEvent, ALongTextIsCutBetweenCharacters) {
    // 15 two-byte letters are 30 bytes, and one more would not fit with the terminating NUL.
    std::string text;
    // 16 letters make 32 bytes. A cut after 31 would leave the lone first byte of the last letter,
    // so 30 bytes, 15 whole letters, must remain.
    for (int i = 0; i < 16; ++i) text += "\xC3\xA9";
    const InputEvent e = TextEvent(text);
    EXPECT_EQ(std::string(e.text.data()), text.substr(0, 30));
    EXPECT_EQ(std::string(TextEvent("abc").text.data()), "abc");
}
