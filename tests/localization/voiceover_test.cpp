#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "engine/audio/audio_source.h"
#include "engine/core/random.h"
#include "engine/l10n/localization.h"
#include "framework/my_audio_settings.h"
#include "localization/localized_voiceover.h"
#include "tests/support/engine_fixture.h"

namespace {

// Voices are on in this build; the master switch is checked by switching it off for a while.
struct VoicesOff {
    VoicesOff() { LocalizedVoiceover::SetIsEnabled(false); }
    ~VoicesOff() { LocalizedVoiceover::SetIsEnabled(true); }
};

class VoiceoverTest : public bs::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        bs::SceneObject* object = bs::CreateSceneObject("Speaker");
        audio = object->AddComponent<bs::AudioSource>();
        voice = object->AddComponent<LocalizedVoiceover>();
        randomVoice = object->AddComponent<LocalizedRandomVoiceover>();
        for (auto* clip : {&en, &de, &pt, &en2, &en3}) clip->length = 1;
        voice->EN = &en;
        voice->DE = &de;
        voice->PT = &pt;
        // The lists differ on purpose: three clips for EN to draw from, a single one for PT, and
        // none for DE, which stays empty for the silent case.
        randomVoice->EN = {&en, &en2, &en3};
        randomVoice->PT = {&pt};
        // Comes last, so that tests expecting an empty log see only lines from their own calls.
        log.Clear();
    }
    // Keeps play order and repeats, which the check for the same phrase twice running depends on.
    std::vector<const bs::AudioClip*> Played() const {
        std::vector<const bs::AudioClip*> out;
        for (const auto& p : null.audio.played) out.push_back(p.clip);
        return out;
    }

    // The components are given the addresses of these members, so a test recognises a clip by its
    // address and not by its content.
    bs::AudioClip en, de, pt, en2, en3;
    bs::AudioSource* audio = nullptr;
    LocalizedVoiceover* voice = nullptr;
    LocalizedRandomVoiceover* randomVoice = nullptr;
};

TEST_F(VoiceoverTest, SaysTheClipOfTheCurrentLanguage) {
    const struct {
        const char* language;
        const bs::AudioClip* expected;  // nullptr: nothing said
    } cases[] = {
        {"EN", &en},
        {"DE", &de},
        {"PT", &pt},
        {"RU", nullptr},  // a field, but empty: silence, and no error
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        ASSERT_TRUE(bs::L10n::SetRunLanguage(c.language));
        null.audio.played.clear();
        voice->Say(audio);
        // Compares the whole list, so a clip said twice fails as well as a wrong one; a null
        // expected value becomes an empty list.
        EXPECT_EQ(Played(), c.expected ? std::vector<const bs::AudioClip*>{c.expected} : std::vector<const bs::AudioClip*>{});
        // Nothing is recorded for RU, and index 0 would then be out of range.
        if (!null.audio.played.empty()) {
            EXPECT_FLOAT_EQ(null.audio.played[0].volume, audio->volume);
        }
    }
    EXPECT_TRUE(log.Lines().empty());
}

// Every shipped language has a field; a language file added without one (here Welsh, beside
// English) is told in the log.
TEST_F(VoiceoverTest, LanguageWithoutAFieldLogsAndSaysNothing) {
    const std::filesystem::path dir = std::filesystem::path(TempDir()) / "languages";
    std::filesystem::create_directories(dir);
    for (const char* code : {"EN", "CY"}) std::ofstream(dir / (std::string(code) + ".json")) << R"({"STR_OK": "OK"})";
    bs::L10n::Init(dir.string());
    ASSERT_TRUE(bs::L10n::SetRunLanguage("CY"));
    log.Clear();
    voice->Say(audio);
    randomVoice->Say(audio);
    EXPECT_TRUE(null.audio.played.empty()) << "the English clip must not stand in";
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{"Unhandled language code CY in LocalizedVoiceover!",
                                                      "Unhandled language code CY in LocalizedVoiceover!"}));
}

// Praise varies: each phrase about a third of the time, and never the same one twice running.
TEST_F(VoiceoverTest, RandomVoicePicksEachClipAboutEquallyOften) {
    ASSERT_TRUE(bs::L10n::SetRunLanguage("EN"));
    // A fixed seed repeats the same draws on each run, so the bounds below cannot fail by chance
    // now and then.
    bs::Random::Seed(2024);
    const int draws = 3000;
    for (int i = 0; i < draws; ++i) randomVoice->Say(audio);
    std::map<const bs::AudioClip*, int> counts;
    for (const auto* clip : Played()) ++counts[clip];
    ASSERT_EQ(null.audio.played.size(), static_cast<size_t>(draws));
    // Has to come before the loop, because counts[clip] inserts a zero entry for a clip that was
    // not said and would hide its absence from the size.
    EXPECT_EQ(counts.size(), 3u);
    for (const auto* clip : {&en, &en2, &en3}) {
        EXPECT_GT(counts[clip], 900) << clip;   // a third is 1000; 100 is about four standard deviations
        EXPECT_LT(counts[clip], 1100) << clip;
    }
    const auto said = Played();
    // Starts at 1 because the first draw has no predecessor. ASSERT ends the test at the first
    // repeat instead of reporting up to 2999 of them.
    for (size_t i = 1; i < said.size(); ++i) ASSERT_NE(said[i], said[i - 1]) << "draw " << i;
}

// One voice at a time: a new phrase cuts the one still speaking, even from another source, and
// a phrase ends with its source (a scene change destroys the scene's sources).
TEST_F(VoiceoverTest, ANewVoiceCutsTheOneSpeakingAndASourceTakesItsVoiceAlong) {
    ASSERT_TRUE(bs::L10n::SetRunLanguage("EN"));
    bs::SceneObject* other = bs::CreateSceneObject("OtherSpeaker");
    auto* otherAudio = other->AddComponent<bs::AudioSource>();
    voice->Say(audio);
    ASSERT_EQ(null.audio.voices.size(), 1u);
    const uint32_t first = null.audio.voices.begin()->first;
    EXPECT_TRUE(null.audio.IsPlaying(first));
    voice->Say(otherAudio);
    EXPECT_FALSE(null.audio.IsPlaying(first)) << "the first phrase still speaks under the second";
    // Takes the highest id in the map, so this relies on a later voice getting a higher id than an
    // earlier one.
    const uint32_t second = null.audio.voices.rbegin()->first;
    EXPECT_TRUE(null.audio.IsPlaying(second));
    bs::Destroy(other);
    // Leaves one frame between Destroy and the check, so the phrase may end during that frame and
    // not only inside the call.
    RunFrames(1);
    EXPECT_FALSE(null.audio.IsPlaying(second)) << "the phrase outlived its source";
}

// A clip the build did not make (or a key without one) is one line naming the language and
// the key, not a line per frame, and nothing is said.
TEST_F(VoiceoverTest, AMissingClipIsOneLineNamingLanguageAndKey) {
    ASSERT_TRUE(bs::L10n::SetRunLanguage("DE"));
    VoiceOfKey missing;
    missing.SetKey("STR_NO_SUCH_PHRASE");
    // Five calls with the same key and language stand for five frames; the error may appear for
    // one of them only.
    for (int i = 0; i < 5; ++i) LocalizedVoiceover::SayKey(audio, missing);
    EXPECT_TRUE(null.audio.played.empty());
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("STR_NO_SUCH_PHRASE"), std::string::npos) << log.Errors()[0];
    // The leading space makes DE match as the start of a word of its own, not as letters inside
    // another one.
    EXPECT_NE(log.Errors()[0].find(" DE"), std::string::npos) << log.Errors()[0];
    // CanSayKey only answers: it returns false for the missing clip and leaves the error count at
    // one.
    EXPECT_FALSE(LocalizedVoiceover::CanSayKey(missing));
    EXPECT_EQ(log.Errors().size(), 1u) << "asking again logs again";
}

TEST_F(VoiceoverTest, RandomVoiceWithAnEmptyListIsSilent) {
    ASSERT_TRUE(bs::L10n::SetRunLanguage("DE"));
    // SetUp left the DE list empty, so there is nothing to pick from, and that counts as silence
    // and not as an error.
    randomVoice->Say(audio);
    ASSERT_TRUE(bs::L10n::SetRunLanguage("PT"));
    randomVoice->Say(audio);
    EXPECT_EQ(Played(), (std::vector<const bs::AudioClip*>{&pt}));
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(VoiceoverTest, TheVoiceSwitchSilencesVoicesAndTheSoundSwitchDoesNot) {
    ASSERT_TRUE(bs::L10n::SetRunLanguage("EN"));
    MyAudioSettings::SetVoiceOn(false);
    voice->Say(audio);
    randomVoice->Say(audio);
    MyAudioSettings::SetVoiceOn(true);
    EXPECT_TRUE(null.audio.played.empty());
    MyAudioSettings::SetSoundOn(false);
    voice->Say(audio);
    EXPECT_EQ(Played(), std::vector<const bs::AudioClip*>({&en}));
}

TEST_F(VoiceoverTest, SwitchedOffSaysNothingAndLogsNothing) {
    VoicesOff off;
    // PT_BR is the telling case: with voices on it logs an unhandled code, so an empty log means
    // the switch is consulted before the language.
    for (const char* language : {"EN", "PT_BR", "DE"}) {
        ASSERT_TRUE(bs::L10n::SetRunLanguage(language));
        voice->Say(audio);
        randomVoice->Say(audio);
    }
    EXPECT_TRUE(null.audio.played.empty());
    EXPECT_TRUE(log.Lines().empty());
}

// Scene files set the clips by field name; each field answers to the code of its name.
TEST(VoiceoverFields, OneFieldPerVoiceLanguageInOrder) {
    const std::vector<std::pair<std::string, int>> expected = {
        {"EN", 25}, {"RU", 98},  {"DE", 22},  {"FR", 34}, {"ES", 27}, {"PT", 93},  {"ZH", 141}, {"JA", 56},  {"KO", 64},
        {"AR", 5},  {"NL", 85},  {"IT", 53},  {"SV", 115}, {"HI", 42}, {"UK", 131}, {"BE", 10},  {"NO", 86},  {"FI", 31},
        {"DA", 21}, {"TR", 126}, {"PL", 91},  {"RO", 97}, {"HU", 45}, {"SH", 103}, {"CS", 19},  {"IN", 51},  {"MS", 80},
        {"FA", 30}, {"HE", 43},  {"EL", 24},  {"TH", 120}, {"BG", 11}, {"ET", 28},  {"LA", 68},  {"LT", 71},  {"UR", 132},
        {"AF", 3},  {"HR", 44},  {"LV", 72},  {"PT_BR", 145}, {"SK", 105}, {"SL", 106}, {"SR", 111}, {"VI", 134}, {"ZH_TW", 146},
    };
    for (const bs::TypeInfo* type : {&LocalizedVoiceover::StaticType(), &LocalizedRandomVoiceover::StaticType()}) {
        SCOPED_TRACE(type->name);
        // The languages first, then the text keys that fill empty fields from the built clips.
        ASSERT_GE(type->fields.size(), expected.size() + 1);
        EXPECT_EQ(type->fields[expected.size()].name,
                  type == &LocalizedVoiceover::StaticType() ? "voiceKey" : "voiceKeys");
        LocalizedRandomVoiceover lists;
        LocalizedVoiceover clips;
        for (size_t i = 0; i < expected.size(); ++i) {
            const auto& [name, value] = expected[i];
            EXPECT_EQ(type->fields[i].name, name);
            EXPECT_EQ(type->fields[i].kind, type == &LocalizedVoiceover::StaticType() ? bs::FieldKind::Reference : bs::FieldKind::Array);
            const auto code = bs::LanguageCodeFromName(name);
            ASSERT_TRUE(code.has_value()) << name;
            EXPECT_EQ(static_cast<int>(*code), value) << name;
            EXPECT_NE(VoiceFieldOf(clips, *code), nullptr) << name;
            EXPECT_NE(VoiceFieldOf(lists, *code), nullptr) << name;
        }
    }
    LocalizedVoiceover clips;
    for (const char* name : {"CY", "SQ", "EN_US", "N"})
        EXPECT_EQ(VoiceFieldOf(clips, *bs::LanguageCodeFromName(name)), nullptr) << name;
}

}  // namespace
