// The voices in play, with the clips the build spoke: what a minigame says and when, the
// speaker button, the sound switch, one voice at a time, and the music giving way to it.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "engine/l10n/localization.h"
#include "framework/game.h"
#include "framework/my_audio_settings.h"
#include "framework/persistent_music_player.h"
#include "framework/voice_player.h"
#include "gui/gui_scale.h"
#include "minigames/game_recall_subset.h"
#include "tests/minigames/minigame_drag_fixture.h"

namespace bs {
namespace {

class MinigameVoicesTest : public MinigameDragTest {
protected:
    // How often a clip spoken for `key` (in any language) was started.
    int Said(const std::string& key) const {
        int n = 0;
        for (const auto& p : null.audio.played) n += p.clip && p.clip->path.ends_with("/" + key + ".opus");
        return n;
    }
    // The id of the newest voice started for `key`; 0 if none.
    uint32_t VoiceOf(const std::string& key) const {
        uint32_t id = 0;
        for (const auto& [voice, v] : null.audio.voices)
            if (v.clip && v.clip->path.ends_with("/" + key + ".opus")) id = voice;
        return id;
    }
    uint32_t MusicVoice() const {
        for (const auto& [voice, v] : null.audio.voices)
            if (v.clip && v.clip->path.find("/sounds/voices/") == std::string::npos && !v.stopped &&
                v.clip->name.starts_with("music"))
                return voice;
        return 0;
    }
    bool SpeakerShown() const {
        for (const auto& t : null.renderer.lastTextures)
            if (t.texture && t.texture->name == "gui/btn_speaker") return true;
        return false;
    }
    Game* game() const { return FindObjectOfType<Game>(); }
};

TEST_F(MinigameVoicesTest, TheFirstRoundSaysTheInstructionAndTheSpeakerSaysItAgain) {
    Open("SchulteTableEasy");
    EXPECT_EQ(Said("STR_INSTR_SCHULTE_TABLE"), 1);
    ASSERT_TRUE(SpeakerShown());
    const Rect speaker = game()->RectBtnSpeaker();
    EXPECT_GE(speaker.width, 44 * GUIScale::Scale() - 0.5f);
    Click(speaker);
    EXPECT_EQ(Said("STR_INSTR_SCHULTE_TABLE"), 2);
    EXPECT_EQ(SoundsSoFar(), 1u) << "the speaker is not also a tap on the table";
    RunSeconds(3);
    EXPECT_EQ(Said("STR_INSTR_SCHULTE_TABLE"), 2) << "an unchanged instruction is said only on request";
}

TEST_F(MinigameVoicesTest, EachStepOfARecallGameSaysItsOwnInstruction) {
    Open("RecallSubset");
    EXPECT_EQ(Said("STR_INSTR_RECALL_SUBSET_MEMORIZE"), 1);
    Click(BtnNext());  // done looking: the full set and the recall step
    RunFrames(1);
    EXPECT_EQ(Said("STR_INSTR_RECALL_SUBSET_RECALL"), 1);
    EXPECT_FALSE(null.audio.IsPlaying(VoiceOf("STR_INSTR_RECALL_SUBSET_MEMORIZE"))) << "two voices at once";
}

TEST_F(MinigameVoicesTest, AWinIsPraisedAndTheVoiceSwitchSilencesEveryVoice) {
    Open("SchulteTableEasy");
    PressKey(Key::W);
    RunFrames(1);
    int praised = 0;
    for (const char* key : {"STR_VOICE_PRAISE_1", "STR_VOICE_PRAISE_2", "STR_VOICE_PRAISE_3", "STR_VOICE_PRAISE_4"})
        praised += Said(key);
    EXPECT_EQ(praised, 1);

    MyAudioSettings::SetVoiceOn(false);
    null.audio.played.clear();
    Open("RecallSubset");
    Click(game()->RectBtnSpeaker());
    Click(BtnNext());
    RunFrames(1);
    for (const auto& p : null.audio.played) EXPECT_FALSE(IsVoice(p.clip)) << p.clip->path;
}

// The voice has its own switch: with the effects off the instruction is still said.
TEST_F(MinigameVoicesTest, WithTheEffectsOffTheInstructionIsStillSaid) {
    MyAudioSettings::SetSoundOn(false);
    Open("MemoryEasy");
    RunFrames(2);
    EXPECT_NE(VoiceOf("STR_INSTR_MEMORY"), 0u);
}

TEST_F(MinigameVoicesTest, ASceneChangeStopsTheVoiceAndTheMusicDucksUnderIt) {
    Open("MemoryEasy");
    const uint32_t instruction = VoiceOf("STR_INSTR_MEMORY");
    ASSERT_NE(instruction, 0u);
    const uint32_t music = MusicVoice();
    ASSERT_NE(music, 0u) << "the minigame has music";
    const float full = null.audio.voices[music].volume;
    RunSeconds(0.6);
    EXPECT_LT(null.audio.voices[music].volume, full * 0.5f) << "the music stays up under the voice";
    EXPECT_GT(null.audio.voices[music].volume, 0.0f) << "ducked, not muted";

    null.audio.Stop(instruction);  // the phrase is over
    RunFrames(2);
    EXPECT_LT(null.audio.voices[music].volume, full) << "back at once, not a smooth fade";
    RunSeconds(0.6);
    EXPECT_FLOAT_EQ(null.audio.voices[music].volume, full);

    Click(game()->RectBtnSpeaker());
    const uint32_t again = VoiceOf("STR_INSTR_MEMORY");
    ASSERT_TRUE(null.audio.IsPlaying(again));
    ASSERT_TRUE(LoadScene("MinigamesSelection"));
    RunFrames(2);
    EXPECT_FALSE(null.audio.IsPlaying(again)) << "the instruction went on in the next scene";
}

// Every shipped language has a voice: the speaker button, the instruction said once at the
// start, praise after a win, and never the error line of a language the voices don't know.
TEST_F(MinigameVoicesTest, EveryShippedLanguageSpeaksAndPraises) {
    ASSERT_EQ(L10n::AvailableLanguages().size(), 39u);
    for (const std::string& code : L10n::AvailableLanguages()) {
        SCOPED_TRACE(code);
        ASSERT_TRUE(L10n::SetRunLanguage(code));
        null.audio.played.clear();
        log.Clear();
        Open("SchulteTableEasy");
        EXPECT_TRUE(SpeakerShown());
        EXPECT_EQ(Said("STR_INSTR_SCHULTE_TABLE"), 1);
        PressKey(Key::W);
        RunFrames(1);
        int praised = 0;
        for (const char* key : {"STR_VOICE_PRAISE_1", "STR_VOICE_PRAISE_2", "STR_VOICE_PRAISE_3", "STR_VOICE_PRAISE_4"})
            praised += Said(key);
        EXPECT_EQ(praised, 1);
        for (const auto& e : log.Errors()) EXPECT_EQ(e.find("LocalizedVoiceover"), std::string::npos) << e;
        for (const auto& p : null.audio.played) {
            if (!IsVoice(p.clip)) continue;
            EXPECT_NE(p.clip->path.find("/voices/" + code + "/"), std::string::npos) << p.clip->path;
        }
    }
}

}  // namespace
}  // namespace bs
