/*
 * Plays cutscenes in a loaded scene through simulated taps, key presses and frames, then checks
 * the current line, what was drawn and played, and how the cutscene was left. Make assembles each
 * cutscene and runs it until it can be tapped. The results come from the counters of a small
 * subclass, the null renderer and audio, and the captured log. The skip, exit and OK switches are
 * static on Cutscene, so they are not tied to one instance, and tests that depend on them set them
 * first.
 */
#include "world/cutscene.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/audio_source.h"
#include "engine/core/asset.h"
#include "engine/core/asset_adding.h"
#include "localization/language_utils.h"
#include "tests/world/story_fixture.h"

using namespace bs;

namespace {

// A concrete cutscene that counts where it was sent.
class CountingCutscene : public CutsceneHorizontal {
    BS_COMPONENT(CountingCutscene, CutsceneHorizontal)
public:
    // Forward past the last line or by Skip, backward past the first line, and out by the exit
    // button.
    int next = 0, prev = 0, exits = 0;
    // The overrides only count, so the cutscene stays in the scene after it has ended and a test
    // can go on tapping it.
    void SwitchToNextScene() override { ++next; }
    void SwitchToPrevScene() override { ++prev; }
    void ExitCutscene() override { ++exits; }
};
BS_REGISTER_COMPONENT(CountingCutscene);
void CountingCutscene::DescribeFields(TypeBuilder<CountingCutscene>&) {}

class CutsceneTest : public StoryTest {
protected:
    // Order matters: the scene is loaded and trimmed and a frame has passed before the log is
    // cleared, so tests that count errors see only those raised afterwards.
    void SetUp() override {
        StoryTest::SetUp();
        LoadScene("DemoPath");  // any scene of the build: the error lines name it
        Destroy(FindObject("Closer"));  // its close button would stand where the cutscene's does
        RunFrames(1);
        log.Clear();
        portraitA = AssetRegistry::Get<Texture>("story/portrait_sprout");
        portraitB = AssetRegistry::Get<Texture>("story/portrait_bee");
        illustration = AssetRegistry::Get<Texture>("story/illus_garden");
        for (int i = 0; i < 3; ++i) {
            auto clip = std::make_unique<AudioClip>();
            clip->name = "voice_" + std::to_string(i);
            // The registry is handed the clip and the fixture keeps the plain pointer it returns.
            // Tests tell the voices apart by that pointer.
            voices[i] = static_cast<AudioClip*>(AssetRegistry::Add(AudioClip::kKind, std::move(clip)));
        }
    }
    // The number picks the text key, so 2 gives STR_CUTSCENE_SPROUT_2. These lines share one
    // illustration, and the voice may be null.
    ConversationLine Line(int n, Texture* portrait, bool right, AudioClip* voice) {
        return {portrait, right, "STR_CUTSCENE_SPROUT_" + std::to_string(n), illustration, voice};
    }
    // The object stays inactive while it is put together, so the conversation is in place before
    // the cutscene goes live. The two frames afterwards let it lay out its buttons, draw and start
    // the first voice, because the tests use its rectangles as soon as this returns.
    CountingCutscene* Make(std::vector<ConversationLine> lines) {
        SceneObject* o = CreateSceneObject("Story");
        o->SetActive(false);
        o->AddComponent<AudioSource>();
        auto* c = o->AddComponent<CountingCutscene>();
        c->conversation = std::move(lines);
        o->SetActive(true);
        RunFrames(2);
        return c;
    }
    int Played(const AudioClip* clip) const { return null.audio.CountPlayed(clip); }
    // Looks for the translated text, not the key.
    bool Drew(const std::string& key) const { return null.renderer.DrewText(LanguageUtils::Get(key)); }

    Texture *portraitA = nullptr, *portraitB = nullptr, *illustration = nullptr;
    AudioClip* voices[3] = {};
};

TEST_F(CutsceneTest, PagesForwardAndBackWithTheButtonsAndEscapeAndRestartsEachLinesVoice) {
    CountingCutscene* c = Make({Line(1, portraitA, false, voices[0]), Line(2, portraitB, true, nullptr),
                                Line(3, portraitA, false, voices[2])});
    EXPECT_TRUE(log.Errors().empty());
    EXPECT_EQ(c->nCurLine, 0);
    EXPECT_TRUE(Drew("STR_CUTSCENE_SPROUT_1"));
    // Has to hold before the next line reads the first played entry, which an empty list does not
    // have.
    ASSERT_EQ(Played(voices[0]), 1);
    EXPECT_FLOAT_EQ(null.audio.played.front().volume, 5.0f);  // voices at five times the source's volume

    TapRect(c->rectNext);
    EXPECT_EQ(c->nCurLine, 1);
    EXPECT_TRUE(Drew("STR_CUTSCENE_SPROUT_2"));
    EXPECT_FALSE(Drew("STR_CUTSCENE_SPROUT_1"));
    EXPECT_EQ(Played(voices[0]), 1);  // a line without a voice plays nothing new
    TapRect(c->rectNext);
    EXPECT_EQ(c->nCurLine, 2);
    EXPECT_EQ(Played(voices[2]), 1);

    TapRect(c->rectPrev);
    EXPECT_EQ(c->nCurLine, 1);
    PressKey(Key::Escape);
    EXPECT_EQ(c->nCurLine, 0);
    EXPECT_EQ(Played(voices[0]), 2);  // back on a line starts its voice again
    EXPECT_EQ(c->prev, 0);
    PressKey(Key::Escape);  // back from the first line leaves backwards
    EXPECT_EQ(c->prev, 1);
    // Leaving backwards does not move the line index below 0.
    EXPECT_EQ(c->nCurLine, 0);

    for (int i = 0; i < 3; ++i) TapRect(c->rectNext);
    EXPECT_EQ(c->next, 1);  // forward from the last line ends it
    EXPECT_EQ(c->nCurLine, 2);
    EXPECT_EQ(c->exits, 0);
    EXPECT_TRUE(log.Errors().empty());
}

// Skip's rectangle can be tapped even while the button is not drawn, so the test checks both that
// it is hidden and that a tap there does nothing.
TEST_F(CutsceneTest, SkipEndsTheCutsceneAndIsOfferedOnlyBeforeTheLastOfSeveralLines) {
    Cutscene::SetSkipAllowed(true);
    const Texture* skip = AssetRegistry::Get<Texture>("gui/btn_skip");
    CountingCutscene* c = Make({Line(1, portraitA, false, nullptr), Line(2, portraitB, true, nullptr)});
    EXPECT_TRUE(DrewTexture(skip, &c->rectSkip));
    TapRect(c->rectNext);
    EXPECT_FALSE(DrewTexture(skip));  // the last line
    TapRect(c->rectSkip);
    EXPECT_EQ(c->next, 0);
    TapRect(c->rectPrev);
    TapRect(c->rectSkip);
    EXPECT_EQ(c->next, 1);

    // The counting subclass outlives its own ending and is back on a line that offers Skip. It has
    // to go before the next check, which looks for the button anywhere on the screen.
    Destroy(c->GetSceneObject());
    CountingCutscene* single = Make({Line(1, portraitA, false, nullptr)});
    EXPECT_FALSE(DrewTexture(skip));
    TapRect(single->rectSkip);
    EXPECT_EQ(single->next, 0);
    TapRect(single->rectNext);
    EXPECT_EQ(single->next, 1);

    Cutscene::SetSkipAllowed(false);
    CountingCutscene* noSkip = Make({Line(1, portraitA, false, nullptr), Line(2, portraitB, true, nullptr)});
    EXPECT_FALSE(DrewTexture(skip, &noSkip->rectSkip));
}

// The switches are changed once before the cutscene is made and once while it is on its last line,
// where a single frame is enough for the new look to show.
TEST_F(CutsceneTest, TheExitButtonAndTheOkLookFollowTheSwitches) {
    const Texture* close = AssetRegistry::Get<Texture>("gui/btn_close");
    const Texture* ok = AssetRegistry::Get<Texture>("gui/btn_ok");
    const Texture* next = AssetRegistry::Get<Texture>("gui/btn_next");
    Cutscene::SetShowOkInLastFrame(true);
    CountingCutscene* c = Make({Line(1, portraitA, false, nullptr), Line(2, portraitB, true, nullptr)});
    EXPECT_TRUE(DrewTexture(next, &c->rectNext));
    TapRect(c->rectNext);
    // Off the button, which a mouse left over it lifts.
    null.input.MouseMove({-10, -10});
    RunFrames(1);
    EXPECT_TRUE(DrewTexture(ok, &c->rectNext));
    EXPECT_FALSE(DrewTexture(next));
    TapRect(c->rectExit);
    // The exit button is a way out of its own and does not count as going forward.
    EXPECT_EQ(c->exits, 1);
    EXPECT_EQ(c->next, 0);

    Cutscene::SetShowOkInLastFrame(false);
    Cutscene::SetExitAllowed(false);
    RunFrames(1);
    EXPECT_TRUE(DrewTexture(next, &c->rectNext));
    EXPECT_FALSE(DrewTexture(close));
    // The rectangle is still there when exit is not allowed, but the tap must not count, so the
    // total stays at 1.
    TapRect(c->rectExit);
    EXPECT_EQ(c->exits, 1);
}

// The table has one row for each line of the conversation, in the same order. The tap at the end
// of each pass moves to the next line, and the fourth tap ends the cutscene.
TEST_F(CutsceneTest, PortraitAndSpeechBoxStandOnTheSpeakersSideAndAnEmptyLineShowsOnlyItsIllustration) {
    const Texture* speech = Assets::Instance()->texSpeechBg;
    CountingCutscene* c = Make({Line(1, portraitA, false, nullptr), Line(2, portraitB, true, nullptr),
                                {nullptr, false, "STR_CUTSCENE_SPROUT_3", nullptr, nullptr},
                                {portraitA, false, "", illustration, nullptr}});
    const struct {
        const char* key;
        const Texture* portrait;
        // Pointers into the cutscene, so each check uses the rectangle as it is at that moment.
        const Rect* portraitRect;
        const Rect* speechRect;
        bool illustrated;
    } cases[] = {
        {"STR_CUTSCENE_SPROUT_1", portraitA, &c->rectPortraitLeft, &c->rectSpeechLeft, true},
        {"STR_CUTSCENE_SPROUT_2", portraitB, &c->rectPortraitRight, &c->rectSpeechRight, true},
        {"STR_CUTSCENE_SPROUT_3", nullptr, nullptr, &c->rectSpeechBg, false},  // narration
        {nullptr, nullptr, nullptr, nullptr, true},                           // no text
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(c->nCurLine);
        if (k.key) {
            EXPECT_TRUE(Drew(k.key));
            EXPECT_TRUE(DrewTexture(speech, k.speechRect));
        } else {
            EXPECT_FALSE(DrewTexture(speech));
            // The fourth line does name this portrait, but with an empty text it must stay hidden
            // along with the speech box.
            EXPECT_FALSE(DrewTexture(portraitA));
        }
        if (k.portrait) {
            EXPECT_TRUE(DrewTexture(k.portrait, k.portraitRect));
        }
        EXPECT_EQ(DrewTexture(illustration, &c->rectIllustration), k.illustrated);
        TapRect(c->rectNext);
    }
    EXPECT_EQ(c->next, 1);
}

// The expected numbers are pixels at scale 2.5: a button of 64 units is 160 wide. The 750 wide
// picture is centred, as (1280 - 750) / 2 is 265. The left and right speech boxes mirror each
// other: one spans 320 to 1260, the other 20 to 960, where the right portrait begins.
TEST_F(CutsceneTest, TheLandscapeLayoutHangsOnTheScreenEdges) {
    // The size is set, a frame run and the scale reset before the cutscene is made, so its layout
    // is worked out for this screen.
    null.renderer.SetScreenSize({1280, 800});  // scale 2.5
    RunFrames(1);
    GUIScale::Reset();
    CountingCutscene* c = Make({Line(1, portraitA, false, nullptr)});
    auto expect = [](const Rect& r, float x, float y, float w, float h) {
        EXPECT_NEAR(r.x, x, 0.01f);
        EXPECT_NEAR(r.y, y, 0.01f);
        EXPECT_NEAR(r.width, w, 0.01f);
        EXPECT_NEAR(r.height, h, 0.01f);
    };
    expect(c->rectNext, 1280 - 160, 800 - 160, 160, 160);
    expect(c->rectPrev, 0, 640, 160, 160);
    expect(c->rectSkip, 1030, 10, 240, 120);
    expect(c->rectExit, 0, 0, 120, 120);
    expect(c->rectIllustration, 265, 0, 750, 750);
    expect(c->rectPortraitRight, 960, 480, 320, 320);
    expect(c->rectSpeechBg, 140, 650, 1280 - 285, 140);
    expect(c->rectSpeechLeft, 320, 650, 940, 150);
    expect(c->rectSpeechRight, 20, 650, 940, 150);
}

// Skip is a child's button like the others: at least 44 reference units each way, on the
// screen, and over neither the picture nor another button, in every window shape.
TEST_F(CutsceneTest, SkipIsLargeEnoughAndClearOfThePictureAndTheButtons) {
    // Four landscape shapes, from 4:3 to very wide, and two portrait ones.
    const Vec2 screens[] = {{480, 320}, {1024, 768}, {1920, 1080}, {2400, 1080}, {768, 1024}, {720, 1280}};
    for (const Vec2 screen : screens) {
        SCOPED_TRACE(std::to_string(static_cast<int>(screen.x)) + "x" + std::to_string(static_cast<int>(screen.y)));
        null.renderer.SetScreenSize(screen);
        RunFrames(1);
        GUIScale::Reset();
        CountingCutscene* c = Make({Line(1, portraitA, false, nullptr), Line(2, portraitA, false, nullptr)});
        // The minimum grows with the scale: at 2.5 it is 110 pixels.
        const float min = 44 * GUIScale::Scale();
        const Rect skip = c->rectSkip;
        EXPECT_GE(skip.width, min);
        EXPECT_GE(skip.height, min);
        EXPECT_TRUE(skip.x >= 0 && skip.y >= 0 && skip.x + skip.width <= screen.x && skip.y + skip.height <= screen.y);
        auto overlap = [](const Rect& a, const Rect& b) {
            // Half a pixel of slack lets rectangles touch: one ending at 100 and one starting at
            // 100 do not overlap, since 100 is not below 99.5.
            return a.x < b.x + b.width - 0.5f && b.x < a.x + a.width - 0.5f && a.y < b.y + b.height - 0.5f && b.y < a.y + a.height - 0.5f;
        };
        for (const Rect& other : {c->rectIllustration, c->rectExit, c->rectNext, c->rectPrev}) EXPECT_FALSE(overlap(skip, other));
        EXPECT_FALSE(overlap(c->rectExit, c->rectIllustration));
        EXPECT_GT(c->rectIllustration.width, screen.x * 0.4f) << "the picture stays the largest thing";
        // Removed, with a frame to follow, so that cutscenes from earlier shapes do not pile up
        // under the next one.
        Destroy(c->GetSceneObject());
        RunFrames(1);
    }
}

// The error must name the field, the object and the scene, so that the empty conversation can be
// found from the log alone.
TEST_F(CutsceneTest, AConversationWithNoLinesIsReportedOnceAndEveryButtonStillWorks) {
    CountingCutscene* c = Make({});
    ASSERT_EQ(log.Errors().size(), 1u);
    const std::string e = log.Errors()[0];
    for (const char* part : {"conversation has no lines!", "conversation", "Story", "DemoPath"})
        EXPECT_NE(e.find(part), std::string::npos) << part << " in: " << e;
    // With no lines there is nothing to page through, so forward ends the cutscene at the first
    // tap and Escape leaves it backwards.
    TapRect(c->rectNext);
    EXPECT_EQ(c->next, 1);
    TapRect(c->rectNext);
    PressKey(Key::Escape);
    EXPECT_EQ(c->prev, 1);
    // More frames and presses must not add to the log: the error is raised once, not on each
    // frame.
    RunFrames(5);
    EXPECT_EQ(log.Errors().size(), 1u);
}

}  // namespace
