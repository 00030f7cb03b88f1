// What the menus say: the greeting once per run, and a minigame's name before its scene opens.
#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "framework/voice_player.h"
#include "menus/gui_minigames_selection.h"
#include "menus/gui_start_screen.h"
#include "tests/menus/menus_fixture.h"

using namespace bs;

namespace {

class MenuVoicesTest : public MenusTest {
protected:
    int Said(const std::string& key) const {
        int n = 0;
        for (const auto& p : null.audio.played) n += p.clip && p.clip->path.ends_with("/" + key + ".opus");
        return n;
    }
};

TEST_F(MenuVoicesTest, TheStartScreenGreetsOncePerRun) {
    null.platform.platform = RuntimePlatform::Android;
    Launch();
    ASSERT_EQ(Scene(), "StartScreen");
    EXPECT_EQ(Said("STR_VOICE_HELLO"), 1);
    TapRect(Find<GUIStartScreen>()->rectStartBtn);
    ASSERT_EQ(Scene(), "MinigamesSelection");
    Escape();
    ASSERT_EQ(Scene(), "StartScreen");
    EXPECT_EQ(Said("STR_VOICE_HELLO"), 1);
}

// The name is heard in full: the menu stays until it is said (the change would cut it), then
// the minigame opens and its own instruction takes over.
TEST_F(MenuVoicesTest, ATappedMinigameSaysItsNameThenOpens) {
    null.platform.platform = RuntimePlatform::Android;
    Launch("MinigamesSelection");
    auto* menu = Find<GUIMinigamesSelection>();
    ASSERT_NE(menu, nullptr);
    const std::string scene = menu->SceneNameFor(1);
    const std::string title = menu->games[1].title;
    TapRect(menu->RectOfButton(1));
    EXPECT_EQ(Said(title), 1);
    EXPECT_EQ(Scene(), "MinigamesSelection");
    EXPECT_EQ(menu->PendingScene(), scene);
    TapRect(menu->RectOfButton(2));
    EXPECT_EQ(Said(menu->games[2].title), 0) << "a second tap while the first name is said";

    for (auto& [id, v] : null.audio.voices)
        if (v.clip && v.clip->path.ends_with("/" + title + ".opus")) null.audio.Stop(id);  // the name is over
    RunFrames(4);
    EXPECT_EQ(Scene(), scene);
    EXPECT_EQ(Said("STR_INSTR_MEMORY"), 1);
}

}  // namespace
