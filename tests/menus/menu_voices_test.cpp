// What the menus say: the greeting once per run, and a minigame's name as its scene opens.
#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "framework/game.h"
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

// A child never waits for the name: the minigame loads at once while its name goes on in the
// minigame's scene, heard in full, and the minigame's own instruction follows it.
TEST_F(MenuVoicesTest, ATappedMinigameOpensAtOnceWhileItsNameIsSaid) {
    null.platform.platform = RuntimePlatform::Android;
    Launch("MinigamesSelection");
    auto* menu = Find<GUIMinigamesSelection>();
    ASSERT_NE(menu, nullptr);
    const std::string scene = menu->SceneNameFor(1);
    const std::string title = menu->games[1].title;
    // The first tap may already change the scene and free the menu: what the second tap needs
    // is read before.
    const std::string secondTitle = menu->games[2].title;
    const auto secondButton = menu->RectOfButton(2);
    TapRect(menu->RectOfButton(1));
    EXPECT_EQ(Said(title), 1);
    TapRect(secondButton);
    EXPECT_EQ(Said(secondTitle), 0) << "a second tap while the first minigame loads";
    RunFrames(3);
    ASSERT_EQ(Scene(), scene);
    uint32_t name = 0;
    for (auto& [id, v] : null.audio.voices)
        if (v.clip && v.clip->path.ends_with("/" + title + ".opus")) name = id;
    ASSERT_NE(name, 0u);
    EXPECT_TRUE(null.audio.IsPlaying(name)) << "the scene change cut the name";
    EXPECT_TRUE(VoicePlayer::IsSpeaking()) << "the music ducks under the carried name";
    EXPECT_EQ(Said("STR_INSTR_MEMORY"), 0) << "the instruction would cut the name";

    null.audio.Stop(name);  // the name is over
    RunFrames(2);
    EXPECT_EQ(Said("STR_INSTR_MEMORY"), 1);
    // (Within the ten seconds after which a child who waits hears it again.)
    RunSeconds(5);
    EXPECT_EQ(Said("STR_INSTR_MEMORY"), 1) << "said once";
}

// The speaker button while the name is still said: the child asked, so the instruction comes
// at once, and only once.
TEST_F(MenuVoicesTest, TheSpeakerDuringTheCarriedNameSaysTheInstructionOnce) {
    null.platform.platform = RuntimePlatform::Android;
    Launch("MinigamesSelection");
    auto* menu = Find<GUIMinigamesSelection>();
    ASSERT_NE(menu, nullptr);
    TapRect(menu->RectOfButton(1));
    RunFrames(3);
    auto* game = Find<Game>();
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(VoicePlayer::IsCarrying());
    TapRect(game->RectBtnSpeaker());
    EXPECT_FALSE(VoicePlayer::IsCarrying()) << "the instruction cuts the name";
    EXPECT_EQ(Said("STR_INSTR_MEMORY"), 1);
    RunSeconds(5);
    EXPECT_EQ(Said("STR_INSTR_MEMORY"), 1);
}

}  // namespace
