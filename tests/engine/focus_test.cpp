#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/imgui/focus.h"
#include "engine/core/asset.h"
#include "engine/imgui/gui.h"
#include "tests/support/engine_fixture.h"

using namespace bs;

namespace {

// A grid of buttons drawn in a scrambled order, so that reading order is the focus's own work.
class FocusGrid : public Component {
    BS_COMPONENT(FocusGrid, Component)
public:
    std::vector<Rect> rects;
    std::vector<int> clicks;
    void OnGUI() override {
        clicks.resize(rects.size());
        for (size_t i = 0; i < rects.size(); ++i)
            if (GUI::Button(rects[i], "", style)) ++clicks[i];
    }
    GuiStyle style;
};
BS_REGISTER_COMPONENT(FocusGrid);
void FocusGrid::DescribeFields(TypeBuilder<FocusGrid>&) {}

class FocusTest : public EngineTest {
protected:
    // Two rows of three; row 1 is drawn first and its buttons right to left.
    FocusGrid* Grid(std::vector<Rect> more = {}) {
        auto* g = CreateSceneObject("grid")->AddComponent<FocusGrid>();
        g->rects = {{500, 300, 80, 60}, {300, 300, 80, 60}, {100, 300, 80, 60},
                    {100, 100, 80, 60}, {300, 105, 80, 60}, {500, 95, 80, 60}};
        g->rects.insert(g->rects.end(), more.begin(), more.end());
        RunFrames(2);
        return g;
    }
    // Which of the grid's rectangles the focus is on (-1: none).
    int Focused(const FocusGrid* g) const {
        Rect r;
        if (!GUI::FocusedRect(r)) return -1;
        for (size_t i = 0; i < g->rects.size(); ++i)
            if (g->rects[i] == r) return static_cast<int>(i);
        return -1;
    }
    void Key(Key k) {
        PressKey(k);
        RunFrames(1);
    }
};

TEST_F(FocusTest, TabWalksInReadingOrderAndWrapsShiftTabWalksBack) {
    FocusGrid* g = Grid();
    EXPECT_FALSE(GUI::IsFocusVisible());
    // Top row left to right (tops differ by a few pixels: still one row), then the next row.
    const std::vector<int> order = {3, 4, 5, 2, 1, 0};
    for (int expected : order) {
        Key(Key::Tab);
        EXPECT_TRUE(GUI::IsFocusVisible());
        EXPECT_EQ(Focused(g), expected);
    }
    Key(Key::Tab);
    EXPECT_EQ(Focused(g), 3) << "after the last control comes the first";
    Key(Key::BackTab);
    EXPECT_EQ(Focused(g), 0);
    Key(Key::BackTab);
    EXPECT_EQ(Focused(g), 1);
}

TEST_F(FocusTest, ArrowsGoToTheNearestControlInTheirDirectionAndStopAtTheEdge) {
    FocusGrid* g = Grid();
    Key(Key::Tab);  // top left
    ASSERT_EQ(Focused(g), 3);
    struct Case {
        bs::Key key;
        int expected;
    };
    const Case cases[] = {{Key::Right, 4}, {Key::Right, 5}, {Key::Right, 5}, {Key::Down, 0},
                          {Key::Left, 1},  {Key::Down, 1},  {Key::Up, 4},    {Key::Left, 3}, {Key::Up, 3}};
    for (const Case& c : cases) {
        Key(c.key);
        EXPECT_EQ(Focused(g), c.expected) << "key " << static_cast<int>(c.key);
    }
}

TEST_F(FocusTest, EnterAndSpacePressTheControlInFocusOnceTheRingIsUp) {
    FocusGrid* g = Grid();
    // With no ring up, the first Enter only shows where the focus is: nothing is pressed unseen.
    Key(Key::Enter);
    EXPECT_TRUE(GUI::IsFocusVisible());
    EXPECT_EQ(g->clicks, std::vector<int>(6, 0));
    ASSERT_EQ(Focused(g), 3);
    Key(Key::Enter);
    Key(Key::Right);
    Key(Key::Space);
    EXPECT_EQ(g->clicks, (std::vector<int>{0, 0, 0, 1, 1, 0}));
}

TEST_F(FocusTest, APointerHidesTheRingAndTheNextKeyShowsItWhereItWas) {
    FocusGrid* g = Grid();
    Key(Key::Tab);
    Key(Key::Tab);
    ASSERT_EQ(Focused(g), 4);
    Tap({20, 20});  // on nothing
    EXPECT_FALSE(GUI::IsFocusVisible());
    EXPECT_EQ(GUI::FocusRingRect().width, 0.0f);
    Key(Key::Tab);
    EXPECT_EQ(Focused(g), 4) << "the first key after the pointer only brings the ring back";
    Key(Key::Space);
    EXPECT_EQ(g->clicks[4], 1);
}

TEST_F(FocusTest, TheRingSurroundsTheControlInsideTheScreenAndGoesWithItsControl) {
    FocusGrid* g = Grid({{0, 0, 60, 60}});  // in the corner: its ring can't reach round it
    Key(Key::Tab);
    ASSERT_EQ(Focused(g), 6);
    const Rect ring = GUI::FocusRingRect();
    EXPECT_EQ(ring.x, 0.0f);
    EXPECT_EQ(ring.y, 0.0f);
    EXPECT_GT(ring.xMax(), 60.0f);
    EXPECT_GT(ring.yMax(), 60.0f);
    Key(Key::Tab);
    const Rect r = GUI::FocusRingRect();
    EXPECT_LT(r.x, 100.0f);
    EXPECT_LT(r.y, 100.0f);
    EXPECT_GT(r.xMax(), 180.0f);
    EXPECT_GT(r.yMax(), 160.0f);
    // The control in focus goes: the focus moves to the nearest one left.
    g->rects.erase(g->rects.begin() + 3);
    RunFrames(1);
    Rect now;
    ASSERT_TRUE(GUI::FocusedRect(now));
    EXPECT_EQ(now, (Rect{300, 105, 80, 60}));
}

TEST_F(FocusTest, ScanningStepsByItselfAtTheIntervalAndAKeyPresses) {
    FocusGrid* g = Grid();
    GUI::SetScanInterval(1.5);
    RunFrames(1);
    EXPECT_TRUE(GUI::IsFocusVisible());
    std::vector<int> visited = {Focused(g)};
    const double start = null.clock.Now();
    while (null.clock.Now() - start < 1.5 * 6 - 0.1) {
        RunFrames(1);
        if (Focused(g) != visited.back()) visited.push_back(Focused(g));
    }
    EXPECT_EQ(visited, (std::vector<int>{3, 4, 5, 2, 1, 0}));
    Key(Key::Space);
    EXPECT_EQ(g->clicks[0], 1);
    GUI::SetScanInterval(0);
    RunFrames(1);
    EXPECT_FALSE(GUI::IsFocusVisible());
}

TEST_F(FocusTest, AMouseOverAButtonLiftsItsPictureAFingerDoesNotAndTheTouchAreaStays) {
    FocusGrid* g = Grid();
    g->style.normal.background = AssetRegistry::Get<Texture>("gui/btn_ok");
    ASSERT_NE(g->style.normal.background, nullptr);
    auto drawnTop = [&](const Rect& r) {
        for (const auto& t : null.renderer.lastTextures)
            if (t.rect.x == r.x && t.rect.width == r.width && std::fabs(t.rect.y - r.y) < r.height * 0.2f) return t.rect.y;
        return -1.0f;
    };
    const Rect r = g->rects[3];
    RunFrames(1);
    EXPECT_FLOAT_EQ(drawnTop(r), r.y);
    null.input.MouseMove({r.x + 10, r.y + 10});
    RunFrames(1);
    EXPECT_LT(drawnTop(r), r.y) << "hovered: lifted";
    EXPECT_GT(drawnTop(r), r.y - r.height * 0.1f) << "a little";
    EXPECT_FLOAT_EQ(drawnTop(g->rects[4]), g->rects[4].y) << "the others stay";
    // The touch area did not move with the picture: a click at its bottom edge still counts.
    Tap({r.x + 10, r.yMax() - 1});
    EXPECT_EQ(g->clicks[3], 1);
    // A finger that touched and left is no hover.
    null.input.MouseMove({-10, -10});
    null.input.TouchDown({r.x + 10, r.y + 10});
    RunFrames(1);
    null.input.TouchUp({r.x + 10, r.y + 10});
    RunFrames(2);
    EXPECT_FLOAT_EQ(drawnTop(r), r.y);
}

}  // namespace
