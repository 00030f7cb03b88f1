/*
 * Moves class-wide settings of the game, cutscene, service and navigation classes away from the
 * values expected of a new run, calls bs::RunState::ResetAll once and compares them. The checks
 * are EXPECTs, so one run reports each value the reset missed.
 */
#include <gtest/gtest.h>

#include "engine/core/run_state.h"
#include "framework/game.h"
#include "framework/my_audio_settings.h"
#include "framework/scenes_navigation.h"
#include "gui/gui_scale.h"
#include "localization/localized_voiceover.h"
#include "services/config_loader.h"
#include "services/parental_gate.h"
#include "services/screenshots_maker.h"
#include "services/web_links.h"
#include "world/cutscene.h"

namespace {

// Class-wide values changed the way a run changes them come back as a new run finds them.
TEST(RunState, ResetAllPutsTheJoinedValuesBack) {
    Game::wasClickOnGUI = true;
    Game::AUTO_SWITCH_TO_NEXT_SCENE_ON_VICTORY = false;
    Cutscene::IS_SKIP_ALLOWED = true;
    Cutscene::IS_EXIT_ALLOWED = false;
    ParentalGate::IS_ENABLED = false;
    LocalizedVoiceover::IS_ENABLED = !LocalizedVoiceover::IS_ENABLED;
    // The flag was just flipped, so its negation is the value it had when the test began: true
    // becomes false above, and true is expected back.
    const bool voiceoverAfterReset = !LocalizedVoiceover::IS_ENABLED;
    ScreenshotsMaker::forceForTests = true;
    WebLinks::WEBSITE = "https://left.example";
    ConfigLoader::requestTimeoutSeconds = 1;
    ScenesNavigation::storyChapters.clear();

    bs::RunState::ResetAll();

    EXPECT_FALSE(Game::wasClickOnGUI);
    EXPECT_TRUE(Game::AUTO_SWITCH_TO_NEXT_SCENE_ON_VICTORY);
    EXPECT_FALSE(Cutscene::IS_SKIP_ALLOWED);
    EXPECT_TRUE(Cutscene::IS_EXIT_ALLOWED);
    EXPECT_TRUE(ParentalGate::IS_ENABLED);
    EXPECT_EQ(LocalizedVoiceover::IS_ENABLED, voiceoverAfterReset);
    EXPECT_FALSE(ScreenshotsMaker::forceForTests);
    EXPECT_EQ(WebLinks::WEBSITE, "");
    EXPECT_EQ(ConfigLoader::requestTimeoutSeconds, 15.0);
    // The list was emptied above, so the reset has to fill it again.
    EXPECT_EQ(ScenesNavigation::storyChapters.size(), 5u);
}

}  // namespace
