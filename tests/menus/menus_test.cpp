// The start screen, the language and the window size screens, and what survives a restart.
#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "engine/core/log.h"
#include "engine/core/wake.h"
#include "framework/persistent_music_player.h"
#include "localization/language_utils.h"
#include "menus/gui_language_setup.h"
#include "menus/gui_minigames_selection.h"
#include "menus/gui_resolution_setup.h"
#include "tests/menus/menus_fixture.h"

using namespace bs;

namespace {

// The null platform acts as a desktop unless told otherwise, and a desktop run is sent on to
// ResolutionSetup. Setting Android before Launch is what keeps this run, and most runs below, on
// the scene that was asked for.
TEST_F(MenusTest, PhoneLaunchStaysOnTheStartScreenAndDrawsItsControls) {
    null.platform.platform = RuntimePlatform::Android;
    Launch();
    RunSeconds(1);
    EXPECT_EQ(Scene(), "StartScreen");
    EXPECT_EQ(Prefs::GetInt("has_set_language"), 1);
    EXPECT_TRUE(null.platform.sleepDisabled);
    EXPECT_TRUE(null.renderer.DrewText(LanguageUtils::Get("STR_GAME_TITLE")));
    EXPECT_TRUE(null.renderer.DrewText(LanguageUtils::Get("STR_PLAY")));
    EXPECT_TRUE(null.renderer.DrewText("English"));
    // The streamed message is evaluated only when the check fails, so front() is reached only when
    // the list has an entry.
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

// The hop is measured from what was drawn, not from the screen's own state: the mascot's top edge
// is read before the tap, during the hop and after the landing.
TEST_F(MenusTest, SproutHopsAndGigglesWhenTappedAndOnlyThen) {
    null.platform.platform = RuntimePlatform::Android;
    Launch();
    auto* start = Find<GUIStartScreen>();
    ASSERT_NE(start, nullptr);
    ASSERT_NE(start->audioGiggle, nullptr);
    // Searches the textures of the last drawn frame for the mascot. A lambda that returns a value
    // cannot use the ASSERT macros, so a missing mascot is reported with ADD_FAILURE and 0 is
    // returned.
    auto drawnTop = [&] {
        for (const auto& t : null.renderer.lastTextures)
            if (t.texture == start->texMascot) return t.rect.y;
        ADD_FAILURE() << "Sprout is not drawn";
        return 0.0f;
    };
    RunSeconds(1);
    // The resting height is compared exactly further down, so it must be read once the screen has
    // settled, hence the second of frames before it.
    const float standing = drawnTop();
    EXPECT_FALSE(Wake::AnimatingThisFrame()) << "Sprout stands still while nobody taps it";

    // Beside Sprout, on the meadow: nothing happens.
    Tap({start->rectMascot.x - start->rectMascot.width * 0.6f, start->rectMascot.y + start->rectMascot.height * 0.5f});
    RunFrames(6);
    EXPECT_EQ(null.audio.CountPlayed(start->audioGiggle), 0);
    EXPECT_EQ(drawnTop(), standing);
    EXPECT_FALSE(Wake::AnimatingThisFrame());

    Tap(Center(start->rectMascot));
    RunFrames(4);
    EXPECT_EQ(null.audio.CountPlayed(start->audioGiggle), 1);
    // y grows downwards, so a mascot in the air has a smaller top. The margin of a twentieth of
    // its height keeps a rounding difference from passing as a hop.
    EXPECT_LT(drawnTop(), standing - start->rectMascot.height * 0.05f) << "Sprout is in the air";
    EXPECT_TRUE(Wake::AnimatingThisFrame()) << "the hop keeps the frame loop awake";
    EXPECT_EQ(Scene(), "StartScreen");

    // One second outlasts the hop. The exact comparison that follows means that no remainder of
    // the movement may stay in the drawn position.
    RunSeconds(1);
    EXPECT_EQ(drawnTop(), standing) << "and lands where it stood";
    EXPECT_FALSE(Wake::AnimatingThisFrame()) << "then the screen may sleep again";
    EXPECT_EQ(null.audio.CountPlayed(start->audioGiggle), 1);
}

// No platform is set, so the redirect of a desktop run applies. The way to the minigames and back
// loads the start screen a second time in the same run, which must not ask for the window size
// again.
TEST_F(MenusTest, DesktopRunVisitsTheResolutionScreenOncePerRun) {
    Launch();
    EXPECT_EQ(Scene(), "ResolutionSetup");
    Escape();
    EXPECT_EQ(Scene(), "StartScreen");
    auto* start = Find<GUIStartScreen>();
    ASSERT_NE(start, nullptr);
    TapRect(start->rectStartBtn);
    EXPECT_EQ(Scene(), "MinigamesSelection");
    Escape();
    // More frames than Escape already runs, so that a late second redirect would have time to
    // show.
    RunFrames(5);
    EXPECT_EQ(Scene(), "StartScreen");

    Restart();
    Launch();
    EXPECT_EQ(Scene(), "ResolutionSetup") << "a new run asks again";
}

TEST_F(MenusTest, LanguageScreenMarksTheLanguageInUseAndCentresItsLastPage) {
    null.platform.platform = RuntimePlatform::Android;
    ASSERT_TRUE(L10n::SwitchLanguage("DE"));
    Launch("LanguageSetup");
    auto* menu = Find<GUILanguageSetup>();
    ASSERT_NE(menu, nullptr);
    const Texture* marked = GUIUtils::GetStyle(CustomStyle::BTN_4_1_SELECTED).normal.background;
    const Texture* plain = GUIUtils::GetStyle(CustomStyle::BTN_4_1).normal.background;
    // If both styles shared one background, the marked button could not be told from the others
    // and the checks below would prove nothing.
    ASSERT_NE(marked, plain);
    auto near = [](const Rect& a, const Rect& b) {
        return std::abs(a.x - b.x) < 1 && std::abs(a.y - b.y) < 1 && std::abs(a.width - b.width) < 1 && std::abs(a.height - b.height) < 1;
    };
    // Finds the background drawn at a button's place. Other textures may cover the same rectangle,
    // so only the two button backgrounds count; nullptr means that neither was drawn there.
    auto drawnUnder = [&](int button) -> const Texture* {
        for (const auto& t : null.renderer.lastTextures)
            if (near(t.rect, menu->RectOfButton(button)) && (t.texture == marked || t.texture == plain)) return t.texture;
        return nullptr;
    };
    const auto& langs = menu->selectableLanguages;
    const int perPage = menu->buttonRowsPerPage * menu->buttonColumnsPerPage;
    const int de = static_cast<int>(std::find(langs.begin(), langs.end(), "DE") - langs.begin());
    const int en = static_cast<int>(std::find(langs.begin(), langs.end(), "EN") - langs.begin());
    // The next checks read the first page without turning to it, so German has to stand on it.
    ASSERT_LT(de, perPage);
    EXPECT_EQ(drawnUnder(de), marked);
    EXPECT_EQ(drawnUnder(en), plain);
    // Counts over the whole frame, so a second marked button anywhere on the screen fails too, not
    // just one on English.
    EXPECT_EQ(std::count_if(null.renderer.lastTextures.begin(), null.renderer.lastTextures.end(),
                            [&](const TextureDrawCmd& t) { return t.texture == marked; }),
              1);

    // The last page is not full: its buttons stand in the middle of the page, not at its top.
    const int last = menu->NumPages() - 1;
    // Buttons are numbered through all pages. With six a page and 14 languages, say, the last page
    // is 2, its first button is 12, and two buttons stand on it.
    const int first = last * perPage;
    ASSERT_LT(static_cast<int>(langs.size()) - first, perPage) << "the fixture wants a partial last page";
    menu->FocusOnPage(last);
    // The frames redraw the list on its new page, so that the recorded textures and RectOfButton
    // describe the same state.
    RunFrames(2);
    // The bounds start inside out, so the first button sets all four and the rest only widen them.
    float top = 1e9f, bottom = -1e9f, left = 1e9f, right = -1e9f;
    for (int i = first; i < static_cast<int>(langs.size()); ++i) {
        const Rect r = menu->RectOfButton(i);
        // The language in use stands on the first page, so no button here may carry the mark.
        EXPECT_EQ(drawnUnder(i), plain);
        top = std::min(top, r.y), bottom = std::max(bottom, r.y + r.height);
        left = std::min(left, r.x), right = std::max(right, r.x + r.width);
    }
    const Rect page = menu->RectPageInFocus();
    // A block one row short and aligned to the top would have its centre half a row too high, at
    // least five times this tolerance.
    EXPECT_NEAR((top + bottom) * 0.5f, page.y + page.height * 0.5f, menu->RectOfButton(first).height * 0.1f);
    EXPECT_NEAR((left + right) * 0.5f, page.x + page.width * 0.5f, menu->RectOfButton(first).width * 0.1f);
}

TEST_F(MenusTest, FirstRunInALanguageTheFontsCanDrawStartsInIt) {
    null.platform.platform = RuntimePlatform::Android;
    for (const char* code : {"HI", "JA", "ZH_TW", "TH"}) {
        SCOPED_TRACE(code);
        // Clears has_set_language along with everything else, so each pass of the loop is a first
        // run again and not a continuation of the one before.
        Prefs::DeleteAll();
        ASSERT_TRUE(L10n::SetRunLanguage(code));
        Launch();
        EXPECT_EQ(Scene(), "StartScreen");
        EXPECT_EQ(Prefs::GetInt("has_set_language"), 1);
        SceneManager::Clear();
    }
}

TEST_F(MenusTest, FirstRunInJapaneseWithoutItsGlyphsAsksForALanguageOnceAndComesBackInGerman) {
    null.platform.locales = {"ja_JP"};
    null.renderer.missingGlyphs = {U'\u306e'};  // the particle no, in most Japanese texts
    // The fixture has already started the run, so the language is worked out again from the
    // changed device locale.
    L10n::Init();
    ASSERT_EQ(L10n::CurrentLanguageName(), "JA");
    Launch();
    ASSERT_EQ(Scene(), "LanguageSetup");
    auto* menu = Find<GUILanguageSetup>();
    ASSERT_NE(menu, nullptr);
    const auto& langs = menu->selectableLanguages;
    const int de = static_cast<int>(std::find(langs.begin(), langs.end(), "DE") - langs.begin());
    // std::find gives the end when German is missing, which makes the index equal to the size;
    // this stops the test before such an index is used.
    ASSERT_LT(de, static_cast<int>(langs.size()));
    EXPECT_EQ(menu->RectOfButton(de).width > 0, true);
    // The choice replaces the scene, and both menu and langs point into the old one. Nothing below
    // may use them.
    TapRect(menu->RectOfButton(de));
    EXPECT_EQ(L10n::CurrentLanguageName(), "DE");
    // Back on the start screen, which on a desktop still asks for the window size once.
    EXPECT_EQ(Scene(), "ResolutionSetup");
    Escape();
    ASSERT_EQ(Scene(), "StartScreen");
    RunSeconds(1);
    EXPECT_EQ(Scene(), "StartScreen");
    EXPECT_TRUE(null.renderer.DrewText("Deutsch"));
    EXPECT_TRUE(null.renderer.DrewText(LanguageUtils::Get("STR_PLAY")));
    // A text that is not found comes back as its key between these marks. The check above would
    // also pass if that placeholder were drawn, so this one makes sure a real text was found.
    EXPECT_NE(LanguageUtils::Get("STR_PLAY"), "#!#STR_PLAY#!#");

    Restart();  // the device still says Japanese
    EXPECT_EQ(L10n::CurrentLanguageName(), "DE");
    Launch();
    // The window size is asked again because that question belongs to the run, while the language
    // choice was read back from the preferences.
    EXPECT_EQ(Scene(), "ResolutionSetup") << "the language is never asked again";
    Escape();
    EXPECT_EQ(Scene(), "StartScreen");
}

TEST_F(MenusTest, LanguageListRunsByRankAndASwipeEndingOnAButtonSwitchesNothing) {
    null.platform.platform = RuntimePlatform::Android;
    Launch("LanguageSetup");
    auto* menu = Find<GUILanguageSetup>();
    ASSERT_NE(menu, nullptr);
    const auto& langs = menu->selectableLanguages;
    ASSERT_EQ(langs.size(), L10n::AvailableLanguages().size());
    // Guards the begin() + 8 below, which would run past the end of a shorter list.
    ASSERT_GE(langs.size(), 8u);
    const std::vector<std::string> first = {"EN", "RU", "DE", "FR", "ES", "PT_BR", "PT", "IT"};
    EXPECT_EQ(std::vector<std::string>(langs.begin(), langs.begin() + 8), first);
    EXPECT_TRUE(null.renderer.DrewText("Русский"));

    // From the second button to the first, ending on it: a swipe, not a choice.
    Swipe(Center(menu->RectOfButton(1)), Center(menu->RectOfButton(0)), 6);
    RunFrames(30);
    // Button 0 is English, which is already in use, so this line rules out a choice of button 1,
    // Russian. A choice of button 0 would show in the two checks below, as a changed scene or a
    // load under way.
    EXPECT_EQ(L10n::CurrentLanguageName(), "EN");
    EXPECT_EQ(Scene(), "LanguageSetup");
    EXPECT_FALSE(menu->IsLoading());
}

TEST_F(MenusTest, ResolutionScreenOffersTheSizesThatFitAndResizesTheWindow) {
    struct Case {
        std::vector<Resolution> display;
        size_t sizes;
    };
    // The largest display mode decides: 800x600 beside 1920x1080 still gives six sizes, as
    // 1920x1080 does alone further down. On 400x300 not even the smallest size fits, yet one is
    // offered, so the list is never empty in these cases.
    for (const Case& c : {Case{{{800, 600}, {1920, 1080}}, 6}, Case{{{400, 300}}, 1}, Case{{{2560, 1600}}, 8}}) {
        null.platform.resolutions = c.display;
        Launch("ResolutionSetup");
        auto* menu = Find<GUIResolutionSetup>();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->selectableResolutions.size(), c.sizes);
        EXPECT_EQ(menu->selectableResolutions.front().width, 480);
    }
    null.platform.resolutions = {{1920, 1080}};
    null.platform.platform = RuntimePlatform::Android;  // no redirect on the way back
    Launch("ResolutionSetup");
    auto* menu = Find<GUIResolutionSetup>();
    ASSERT_EQ(menu->selectableResolutions.size(), 6u);
    // The caption ends in a space, and the checks on drawn captions have to include it.
    EXPECT_EQ(GUIResolutionSetup::Caption(menu->selectableResolutions[3]), "960x640 ");
    EXPECT_TRUE(null.renderer.DrewText("480x320 "));
    // The last of the first page: 3 x 2 grid, so 768x512 stands at index 2.
    TapRect(menu->RectOfButton(2));
    EXPECT_EQ(Scene(), "StartScreen");
    EXPECT_EQ(null.renderer.ScreenSize(), Vec2(768, 512));
    EXPECT_FALSE(null.platform.fullScreen);
    RunFrames(2);
    // The scale is the window's width over 480, here 768 / 480 = 1.6, so the exit button of 48
    // units becomes 76.8 pixels wide.
    EXPECT_FLOAT_EQ(GUIScale::Scale(), 768.0f / 480.0f) << "the start screen measures the GUI again";
    auto* start = Find<GUIStartScreen>();
    EXPECT_FLOAT_EQ(start->rectExitBtn.width, 48 * 1.6f);

    // Full screen is the last button, on the second page.
    Launch("ResolutionSetup");
    menu = Find<GUIResolutionSetup>();
    // Six sizes and the full screen button make seven, at six a page. Button 6 is therefore the
    // first one on the second page.
    ASSERT_EQ(menu->NumPages(), 2);
    TapRect(menu->RectDot(1));
    // Lets the list finish sliding, so that the button's rectangle is at rest when it is tapped.
    RunSeconds(0.5);
    TapRect(menu->RectOfButton(6));
    EXPECT_TRUE(null.platform.fullScreen);
    EXPECT_EQ(null.renderer.ScreenSize(), Vec2(1920, 1080));
}

TEST_F(MenusTest, SoundAndMusicSwitches) {
    null.platform.platform = RuntimePlatform::Android;
    Launch();
    auto* start = Find<GUIStartScreen>();
    ASSERT_NE(start, nullptr);
    const AudioClip* click = AssetRegistry::Get<AudioClip>("button_press");
    ASSERT_NE(click, nullptr);
    const AudioClip* music = AssetRegistry::Get<AudioClip>("music_menu");
    // Skips stopped voices but returns paused ones, so nullptr means the music has ended while a
    // paused voice can still be examined. It is looked up afresh at each use and not kept, because
    // the voices may change between taps.
    auto musicVoice = [&]() -> const NullAudio::Voice* {
        for (const auto& [id, v] : null.audio.voices)
            if (v.clip == music && !v.stopped) return &v;
        return nullptr;
    };
    ASSERT_NE(musicVoice(), nullptr) << "the menu music plays";
    EXPECT_FALSE(musicVoice()->paused);

    TapRect(start->rectSoundBtn);  // off, silently
    EXPECT_FALSE(MyAudioSettings::IsSoundOn());
    // The switch is already off when the click would sound. Turning it on works the other way
    // round, so the count goes from 0 to 1 only with the second tap.
    EXPECT_EQ(null.audio.CountPlayed(click), 0);
    TapRect(start->rectSoundBtn);  // on, with the click
    EXPECT_TRUE(MyAudioSettings::IsSoundOn());
    EXPECT_EQ(null.audio.CountPlayed(click), 1);

    TapRect(start->rectMusicBtn);
    EXPECT_FALSE(MyAudioSettings::IsMusicOn());
    EXPECT_TRUE(musicVoice()->paused);
    EXPECT_EQ(null.audio.CountPlayed(click), 2);
    TapRect(start->rectMusicBtn);
    EXPECT_TRUE(MyAudioSettings::IsMusicOn());
    EXPECT_FALSE(musicVoice()->paused);

    // The menu music goes on without a break into the next menu.
    const size_t plays = null.audio.played.size();
    TapRect(start->rectStartBtn);
    ASSERT_EQ(Scene(), "MinigamesSelection");
    // Starting the clip again would add an entry to played. Only entries after the noted count
    // matter, since the first start of the menu music is among the earlier ones.
    for (size_t i = plays; i < null.audio.played.size(); ++i) EXPECT_NE(null.audio.played[i].clip, music);
    EXPECT_FALSE(musicVoice()->paused);
}

TEST_F(MenusTest, MenuMusicGivesWayToTheGameMusicAndComesBack) {
    null.platform.platform = RuntimePlatform::Android;
    const AudioClip* menuMusic = AssetRegistry::Get<AudioClip>("music_menu");
    const AudioClip* gameMusic = AssetRegistry::Get<AudioClip>("music_game");
    ASSERT_NE(gameMusic, nullptr);
    // Counts the voices that can be heard, neither stopped nor paused, so a clip started twice
    // gives 2 and fails as clearly as silence does.
    auto playing = [&](const AudioClip* clip) {
        int n = 0;
        for (const auto& [id, v] : null.audio.voices) n += v.clip == clip && !v.stopped && !v.paused;
        return n;
    };
    for (bool musicOn : {true, false}) {
        MyAudioSettings::SetMusicOn(musicOn);  // as the start screen's switch does
        // The first pass ends with the menu music playing, so the second has to pause it as well
        // as store the choice.
        if (!musicOn) PersistentMusicPlayer::Pause();
        Launch("MinigamesSelection");
        EXPECT_EQ(playing(menuMusic), musicOn ? 1 : 0);
        auto* menu = Find<GUIMinigamesSelection>();
        ASSERT_NE(menu, nullptr);
        // The tap replaces the menu's scene: what is needed of the menu is read before it.
        const std::string memoryScene = menu->SceneNameFor(1);
        ASSERT_TRUE(SceneManager::SceneExists(memoryScene)) << memoryScene << " does not ship";
        TapRect(menu->RectOfButton(1));
        RunFrames(3);  // the load
        ASSERT_EQ(Scene(), memoryScene);
        EXPECT_EQ(playing(menuMusic), 0);
        EXPECT_EQ(playing(gameMusic), musicOn ? 1 : 0);
        Escape();
        ASSERT_EQ(Scene(), "MinigamesSelection");
        EXPECT_EQ(playing(gameMusic), 0);
        EXPECT_EQ(playing(menuMusic), musicOn ? 1 : 0);
    }
}

// Makes one choice on each screen, restarts on the same preferences file and looks for all of
// them. Each scene change replaces the menu objects, so they are found again after every load.
TEST_F(MenusTest, ChoicesSurviveARestart) {
    null.platform.platform = RuntimePlatform::Android;
    Launch();
    auto* start = Find<GUIStartScreen>();
    TapRect(start->rectSoundBtn);
    TapRect(start->rectMusicBtn);
    TapRect(start->rectCurLanguageButton);
    ASSERT_EQ(Scene(), "LanguageSetup");
    auto* lang = Find<GUILanguageSetup>();
    // The list runs EN, RU, DE, FR, so index 3 is French.
    TapRect(lang->RectOfButton(3));  // FR
    ASSERT_EQ(L10n::CurrentLanguageName(), "FR");
    ASSERT_EQ(Scene(), "StartScreen");
    TapRect(Find<GUIStartScreen>()->rectStartBtn);
    ASSERT_EQ(Scene(), "MinigamesSelection");
    auto* games = Find<GUIMinigamesSelection>();
    TapRect(games->RectDifficultyLevel(3));
    Escape();
    ASSERT_EQ(Scene(), "StartScreen");
    null.platform.resolutions = {{1920, 1080}};  // two pages of window sizes
    Launch("ResolutionSetup");
    auto* sizes = Find<GUIResolutionSetup>();
    ASSERT_NE(sizes, nullptr);
    TapRect(sizes->RectDot(1));
    RunSeconds(0.5);
    ASSERT_EQ(sizes->PageInFocus(), 1);
    Escape();
    ASSERT_EQ(Scene(), "StartScreen");

    Restart();
    EXPECT_EQ(L10n::CurrentLanguageName(), "FR");
    EXPECT_FALSE(MyAudioSettings::IsSoundOn());
    EXPECT_FALSE(MyAudioSettings::IsMusicOn());
    Launch("MinigamesSelection");
    games = Find<GUIMinigamesSelection>();
    ASSERT_NE(games, nullptr);
    EXPECT_EQ(games->Difficulty(), 3);
    Launch("ResolutionSetup");
    sizes = Find<GUIResolutionSetup>();
    ASSERT_NE(sizes, nullptr);
    EXPECT_EQ(sizes->PageInFocus(), 1);
    // The offset is already exactly one page to the left after the load: the remembered page is in
    // place at once and does not slide in.
    EXPECT_FLOAT_EQ(sizes->ListOffset(), -sizes->PagePitch());
    // The language screen opens where French is, whatever page it was left on.
    Launch("LanguageSetup");
    lang = Find<GUILanguageSetup>();
    ASSERT_NE(lang, nullptr);
    EXPECT_EQ(lang->PageInFocus(), 0);
    for (const auto& [id, v] : null.audio.voices) EXPECT_TRUE(v.paused || v.stopped) << "music stays off";
}

TEST_F(MenusTest, EscapeFromEveryMenuReturnsToTheStartScreenAndFromThereQuits) {
    null.platform.platform = RuntimePlatform::Android;
    for (const char* scene : {"MinigamesSelection", "LanguageSetup", "ResolutionSetup", "Testing"}) {
        Launch(scene);
        // Makes sure the scene was not redirected, as Escape would otherwise be tested on another
        // screen.
        ASSERT_EQ(Scene(), scene);
        Escape();
        EXPECT_EQ(Scene(), "StartScreen") << scene;
    }
    EXPECT_FALSE(null.platform.quitRequested);
    Escape();
    EXPECT_TRUE(null.platform.quitRequested);
}

TEST_F(MenusTest, CloseButtonLeadsBackAndTheLanguageScreenHasNone) {
    null.platform.platform = RuntimePlatform::Android;
    Launch("MinigamesSelection");
    auto* menu = Find<GUIMinigamesSelection>();
    TapRect(menu->RectExitBtn());
    EXPECT_EQ(Scene(), "StartScreen");
    Launch("LanguageSetup");
    TapRect(Find<GUILanguageSetup>()->RectExitBtn());
    // TapRect has already run four frames; these give a scene change a little longer to show
    // before its absence is trusted.
    RunFrames(3);
    EXPECT_EQ(Scene(), "LanguageSetup");
}

// quitRequested is not cleared between the two halves, so the platform that must not quit has to
// come first.
TEST_F(MenusTest, StartScreenExitButtonQuitsExceptOnIPhone) {
    null.platform.platform = RuntimePlatform::IPhonePlayer;
    Launch();
    TapRect(Find<GUIStartScreen>()->rectExitBtn);
    EXPECT_FALSE(null.platform.quitRequested);
    null.platform.platform = RuntimePlatform::Android;
    Launch();
    TapRect(Find<GUIStartScreen>()->rectExitBtn);
    EXPECT_TRUE(null.platform.quitRequested);
}

TEST_F(MenusTest, CorruptPreferencesAreSetAsideAndTheMenusStillWork) {
    {
        FILE* f = std::fopen(prefsPath.c_str(), "w");
        // The text breaks off in the middle of a key, as after an interrupted write, so it is not
        // valid JSON.
        std::fputs("{\"minigames_difficulty\": 2, \"sou", f);
        std::fclose(f);
    }
    // From here the log holds only what opening the broken file and using the menus add, which
    // makes the exact count of one meaningful.
    log.Clear();
    Prefs::Open(prefsPath);
    EXPECT_EQ(log.Errors().size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(prefsPath + ".corrupt"));
    null.platform.platform = RuntimePlatform::Android;
    Launch();
    TapRect(Find<GUIStartScreen>()->rectStartBtn);
    ASSERT_EQ(Scene(), "MinigamesSelection");
    // The difficulty of 2 stood whole before the break, yet the menu shows 0: nothing is salvaged
    // from a broken file.
    EXPECT_EQ(Find<GUIMinigamesSelection>()->Difficulty(), 0);
    EXPECT_EQ(log.Errors().size(), 1u);
}

TEST_F(MenusTest, OddValuesInThePreferencesGiveAUsableMenu) {
    struct Case {
        const char* json;
        int difficulty, page;
    };
    // A difficulty out of range or of the wrong type falls back to 0 and is not clamped, so 7
    // gives 0. A page is clamped at the upper end, so 9 gives 1, while -3 and a list give 0. The
    // last case holds valid values and shows that the file is really read.
    const Case cases[] = {
        {R"({"minigames_difficulty": 7, "ResolutionSetup_page_in_focus": 9})", 0, 1},
        {R"({"minigames_difficulty": -1, "ResolutionSetup_page_in_focus": -3})", 0, 0},
        {R"({"minigames_difficulty": "hard", "ResolutionSetup_page_in_focus": [1]})", 0, 0},
        {R"({"minigames_difficulty": 3, "ResolutionSetup_page_in_focus": 1})", 3, 1},
    };
    null.platform.platform = RuntimePlatform::Android;
    null.platform.resolutions = {{1920, 1080}};  // six sizes and full screen: two pages
    for (const Case& c : cases) {
        Launch("StartScreen");  // the menu of the case before writes its page as it goes
        Prefs::Flush();         // and its last write must land before the case's file, not after
        {
            FILE* f = std::fopen(prefsPath.c_str(), "w");
            std::fputs(c.json, f);
            std::fclose(f);
        }
        Prefs::Open(prefsPath);
        Launch("MinigamesSelection");
        auto* menu = Find<GUIMinigamesSelection>();
        ASSERT_NE(menu, nullptr) << c.json;
        EXPECT_EQ(menu->Difficulty(), c.difficulty) << c.json;
        // A page beyond the last is the last page; one that is no page number is the first.
        Launch("ResolutionSetup");
        auto* sizes = Find<GUIResolutionSetup>();
        ASSERT_NE(sizes, nullptr) << c.json;
        ASSERT_EQ(sizes->NumPages(), 2) << "seven buttons, six a page";
        EXPECT_EQ(sizes->PageInFocus(), c.page) << c.json;
        // The drawn text confirms that the page is really on show and not just reported: the
        // smallest size stands on the first page, full screen on the second.
        EXPECT_TRUE(null.renderer.DrewText(c.page == 0 ? "480x320 " : LanguageUtils::Get("STR_FULLSCREEN"))) << c.json;
    }
}

}  // namespace
