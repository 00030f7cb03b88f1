/*
 * Checks the links out of the game: how addresses are escaped and localized, which one each
 * platform gets, and how the remote configuration replaces them. A link function picks an address
 * and an explanation and hands both to the parental gate; after the right answer the address goes
 * to the platform, whose null version records it in openedUrls. The tests therefore read the gate
 * for what was asked and openedUrls for what got through. Configuration values arrive only while
 * frames run, unless the file has been fetched already.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/l10n/localization.h"
#include "gui/gui_scale.h"
#include "gui/gui_utils.h"
#include "gui/popup.h"
#include "localization/language_utils.h"
#include "services/config_loader.h"
#include "services/parental_gate.h"
#include "services/web_links.h"
#include "tests/services/scene_content.h"
#include "tests/support/engine_fixture.h"
#include "util/singleton_template.h"

using namespace bs;

namespace {

// Undoes percent-encoding, so that escaped text can be compared with its source without trusting
// the escaper. "%C3" becomes the single byte 0xC3, so UTF-8 text comes back byte by byte. The two
// characters after a percent sign are expected to be hex digits: std::stoi throws when the first
// is not one.
std::string PercentDecode(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        // Needs two characters after the percent sign; one closer to the end is copied as it is.
        if (s[i] == '%' && i + 2 < s.size()) {
            out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
            // Skips the two digits; the loop's own step skips the percent sign.
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

TEST(WebLinksEscape, PercentEncodesEverythingButUnreservedCharacters) {
    // Non-ASCII text is escaped per UTF-8 byte, so one accented letter gives two escapes and a
    // Thai one three. The percent sign is itself escaped, to %25, which keeps decoding
    // unambiguous.
    const struct {
        const char* in;
        const char* out;
    } rows[] = {
        {"Brain Sprouts", "Brain%20Sprouts"},
        {"1+1 = 2", "1%2B1%20%3D%202"},
        {"say \"hi\" & 'bye'", "say%20%22hi%22%20%26%20%27bye%27"},
        {"kids@brainsprouts.example", "kids%40brainsprouts.example"},
        {"a-b_c.d~e", "a-b_c.d~e"},
        {"?#/%", "%3F%23%2F%25"},
        {"\xC3\xA9t\xC3\xA9", "%C3%A9t%C3%A9"},                          // été
        {"\xE0\xB8\xAA\xE0\xB8\xA7\xE0\xB8\xB1", "%E0%B8%AA%E0%B8%A7%E0%B8%B1"},  // Thai
        {"line\nbreak", "line%0Abreak"},
        {"", ""},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.in);
        const std::string escaped = WebLinks::EscapeURLForMobile(r.in);
        EXPECT_EQ(escaped, r.out);
        EXPECT_EQ(PercentDecode(escaped), r.in);
    }
}

class WebLinksTest : public EngineTest {
protected:
    void SetUp() override {
        // The base goes first: it starts the run and sets TempDir(), which the content folder
        // below is built in.
        EngineTest::SetUp();
        SingletonTemplate::ResetForTests();
        GUIScale::Reset();
        Popup::ResetForTests();
        GUIUtils::ResetForTests();
        ConfigLoader::ResetForTests();
        bs::testing::UseContentWithEmptyScenes(TempDir(), {"First"});
        ASSERT_TRUE(LoadScene("First"));
    }
    void TearDown() override {
        // ConfigLoader is reset while the run is still up, the singletons only after it has
        // stopped.
        ConfigLoader::ResetForTests();
        EngineTest::TearDown();
        SingletonTemplate::ResetForTests();
    }
    // What the gate shows after `open` on `platform`.
    std::pair<std::string, std::string> GateAfter(RuntimePlatform platform, void (*open)()) {
        // Set before open(), because the link functions choose the address by platform.
        null.platform.platform = platform;
        // Removes the gate of an earlier call, so that the values read below belong to this
        // open().
        if (auto* g = ParentalGate::instance()) Destroy(g->GetSceneObject());
        open();
        auto* gate = ParentalGate::instance();
        // A missing gate comes back as a value no row expects, so the comparison fails with a
        // readable text instead of a null dereference.
        if (!gate) return {"<no gate>", ""};
        return {gate->Url(), gate->Explanation()};
    }
};

TEST_F(WebLinksTest, ListingsFollowTheLanguage) {
    const std::string ios = "https://apps.apple.com/app/brain-sprouts/id1";
    const std::string other = "https://example.org/store/brain-sprouts";
    // In the starting language both listings come back unchanged.
    EXPECT_EQ(WebLinks::GetLocalizedAndroidListing("https://play.example/details?id=x"), "https://play.example/details?id=x");
    EXPECT_EQ(WebLinks::GetLocalizedIOSListing(ios), ios);
    ASSERT_TRUE(L10n::SetRunLanguage("RU"));
    // The address already has a query, so the language is joined with an ampersand.
    EXPECT_EQ(WebLinks::GetLocalizedAndroidListing("https://play.example/details?id=x"), "https://play.example/details?id=x&hl=ru");
    // For Apple's store the language is a path part right after the host: /app/ becomes /ru/app/.
    EXPECT_EQ(WebLinks::GetLocalizedIOSListing(ios), "https://apps.apple.com/ru/app/brain-sprouts/id1");
    EXPECT_EQ(WebLinks::GetLocalizedMacListing(ios), "https://apps.apple.com/ru/app/brain-sprouts/id1");
    // An address on another host has no such path part and stays as it is, even in Russian.
    EXPECT_EQ(WebLinks::GetLocalizedIOSListing(other), other);
    ASSERT_TRUE(L10n::SetRunLanguage("UK"));  // another Cyrillic language is not Russian
    EXPECT_EQ(WebLinks::GetLocalizedIOSListing(ios), ios);
}

TEST_F(WebLinksTest, EveryLinkGoesThroughTheGateWithItsAddress) {
    WebLinks::SetAddresses({.FEEDBACK_EMAIL = "kids@brainsprouts.example",
                            .WEBSITE = "https://brainsprouts.example",
                            .ANDROID_MORE_GAMES = "https://play.example/dev?id=7",
                            .IOS_MORE_GAMES = "https://apps.apple.com/app/dev/id7",
                            .MAC_MORE_GAMES = "https://apps.apple.com/app/mac/id8"});
    // The language is set before the explanations are fetched, since the gate's texts are compared
    // in that language.
    ASSERT_TRUE(L10n::SetRunLanguage("RU"));
    const std::string rate = LanguageUtils::Get("STR_RATE_GAME"), feedback = LanguageUtils::Get("STR_SEND_FEEDBACK"),
                      more = LanguageUtils::Get("STR_MORE_GAMES");
    using P = RuntimePlatform;
    // Desktop players have no store page to rate, so RateGame falls back to WEBSITE with the
    // feedback text. OpenMoreGames does the same on Windows, but keeps its own text, while
    // OSXPlayer has its own address. The iPhone rating link is expected without a language part
    // even in Russian.
    const struct {
        P platform;
        void (*open)();
        std::string url, explanation;
    } rows[] = {
        {P::LinuxPlayer, &WebLinks::RateGame, "https://brainsprouts.example", feedback},
        {P::WindowsPlayer, &WebLinks::RateGame, "https://brainsprouts.example", feedback},
        {P::Android, &WebLinks::RateGame, std::string(WebLinks::ANDROID_FULL) + "&hl=ru", rate},
        {P::IPhonePlayer, &WebLinks::RateGame, WebLinks::IOS_FULL, rate},
        {P::LinuxPlayer, &WebLinks::SendFeedback, "https://brainsprouts.example", feedback},
        {P::OSXPlayer, &WebLinks::SendFeedback, "https://brainsprouts.example", feedback},
        {P::Android, &WebLinks::SendFeedback, WebLinks::FeedbackMailAddress(), feedback},
        {P::Android, &WebLinks::OpenMoreGames, "https://play.example/dev?id=7&hl=ru", more},
        {P::IPhonePlayer, &WebLinks::OpenMoreGames, "https://apps.apple.com/ru/app/dev/id7", more},
        {P::OSXPlayer, &WebLinks::OpenMoreGames, "https://apps.apple.com/ru/app/mac/id8", more},
        {P::WindowsPlayer, &WebLinks::OpenMoreGames, "https://brainsprouts.example", more},
        {P::LinuxPlayer, &WebLinks::GetPrivacyPolicy, WebLinks::PRIVACY_POLICY, "Open Privacy Policy"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.url);
        EXPECT_EQ(GateAfter(r.platform, r.open), std::make_pair(r.url, r.explanation));
    }
    // No gate was answered, so nothing may have reached the platform.
    EXPECT_TRUE(null.platform.openedUrls.empty());
}

TEST_F(WebLinksTest, FeedbackMailHasEncodedSubjectAndBody) {
    // The plus sign tests the address part: left raw, it could be read as a space, so it has to
    // appear as %2B.
    WebLinks::SetAddresses({.FEEDBACK_EMAIL = "kids+notes@brainsprouts.example"});
    for (const char* language : {"EN", "TH", "RU"}) {
        SCOPED_TRACE(language);
        ASSERT_TRUE(L10n::SetRunLanguage(language));
        const std::string mail = WebLinks::FeedbackMailAddress();
        const std::string prefix = "mailto:kids%2Bnotes%40brainsprouts.example?subject=";
        // rfind with position 0 matches only at the start, so this is a starts-with test.
        ASSERT_EQ(mail.rfind(prefix, 0), 0u) << mail;
        const size_t body = mail.find("&body=");
        ASSERT_NE(body, std::string::npos);
        // The subject is what lies between the prefix and "&body="; the body starts 6 characters,
        // the length of that marker, further on.
        const std::string subject = mail.substr(prefix.size(), body - prefix.size());
        const std::string text = mail.substr(body + 6);
        for (const std::string& part : {subject, text}) {
            // A raw ampersand in either part would end the field early and cut the text short.
            EXPECT_EQ(part.find_first_of(" +&?\"'"), std::string::npos) << part;
            // Where char is signed, a raw byte such as 0xE0 is negative and would pass this test
            // without the cast.
            for (char c : part) EXPECT_LT(static_cast<unsigned char>(c), 0x80) << part;
        }
        EXPECT_EQ(PercentDecode(subject), LanguageUtils::Get("STR_GAME_TITLE"));
        EXPECT_EQ(PercentDecode(text), LanguageUtils::Get("STR_FEEDBACK_EMAIL_STUB"));
    }
}

// The gate is shown for an empty address like any other; after the right answer the empty
// address is no web or mail address, so it is refused with a warning instead of handed on.
TEST_F(WebLinksTest, AfterTheRightAnswerAnEmptyAddressIsRefusedWithOneWarning) {
    WebLinks::SendFeedback();  // desktop: WEBSITE, empty
    auto* gate = ParentalGate::instance();
    ASSERT_NE(gate, nullptr);
    RunFrames(1);
    const auto& replies = gate->Replies();
    // Replies() and RectReplies() share their order, so the index of the correct reply also finds
    // its button.
    const int right = static_cast<int>(std::find(replies.begin(), replies.end(), gate->CorrectReply()) - replies.begin());
    const Rect r = gate->RectReplies()[right];
    Tap({r.x + r.width / 2, r.y + r.height / 2});
    EXPECT_TRUE(null.platform.openedUrls.empty());
    // The log is not cleared in this test, so this counts warnings since the start of the run.
    EXPECT_EQ(log.Warnings().size(), 1u);
}

// A screen that draws the more-games button.
class MoreGamesScreen : public Component {
    BS_COMPONENT(MoreGamesScreen, Component)
public:
    // Called from the frame loop, so the button exists only once a frame has run.
    void OnGUI() override { WebLinks::DrawMoreGamesButton(); }
};
BS_REGISTER_COMPONENT(MoreGamesScreen);
void MoreGamesScreen::DescribeFields(TypeBuilder<MoreGamesScreen>&) {}

TEST_F(WebLinksTest, MoreGamesButtonOpensTheGate) {
    WebLinks::SetAddresses({.WEBSITE = "https://brainsprouts.example"});
    CreateSceneObject("Screen")->AddComponent<MoreGamesScreen>();
    RunFrames(1);
    EXPECT_TRUE(null.renderer.DrewText(LanguageUtils::Get("STR_MORE_GAMES")));
    // Has to be the rectangle DrawMoreGamesButton uses: the tap goes to its centre and would miss
    // a button moved elsewhere.
    const Rect r = GUIUtils::MakeRect(-128, -52, 124, 48);
    Tap({r.x + r.width / 2, r.y + r.height / 2});
    ASSERT_TRUE(ParentalGate::IsShown());
    EXPECT_EQ(ParentalGate::instance()->Url(), "https://brainsprouts.example");
    EXPECT_EQ(ParentalGate::instance()->Explanation(), LanguageUtils::Get("STR_MORE_GAMES"));
}

TEST_F(WebLinksTest, TwoUpdatesBeforeTheFileArriveWriteEachFieldTwice) {
    // The answer is held back 0.2 s on the virtual clock, which leaves time for a second update
    // while the first is still waiting.
    null.http.Serve("http://config.test/apps/org.brainsprouts.game.txt",
                 {200,
                  "FEEDBACK_EMAIL = \"kids@brainsprouts.example\"\nWEBSITE = \"https://brainsprouts.example\"\n"
                  "ANDROID_MORE_GAMES = \"https://play.example/dev\"\nIOS_MORE_GAMES = \"https://apps.apple.com/app/dev\"\n"
                  "MAC_MORE_GAMES = \"https://apps.apple.com/app/mac\"\n",
                  0.2, ""});
    ConfigLoader::SetConfigWebsite("http://config.test/apps/");
    WebLinks::UpdateFromConfig();
    WebLinks::UpdateFromConfig();
    // No frame has run yet, so the fields are untouched.
    EXPECT_EQ(WebLinks::WEBSITE(), "");
    // 0.25 s is 15 frames, enough to pass the 0.2 s delay.
    RunSeconds(0.25);
    ASSERT_TRUE(ConfigLoader::HasLoaded());
    EXPECT_EQ(WebLinks::FEEDBACK_EMAIL(), "kids@brainsprouts.example");
    EXPECT_EQ(WebLinks::WEBSITE(), "https://brainsprouts.example");
    EXPECT_EQ(WebLinks::ANDROID_MORE_GAMES(), "https://play.example/dev");
    EXPECT_EQ(WebLinks::IOS_MORE_GAMES(), "https://apps.apple.com/app/dev");
    EXPECT_EQ(WebLinks::MAC_MORE_GAMES(), "https://apps.apple.com/app/mac");
    // Each of the ten callbacks read its key once.
    for (const char* key : {"FEEDBACK_EMAIL", "WEBSITE", "ANDROID_MORE_GAMES", "IOS_MORE_GAMES", "MAC_MORE_GAMES"}) {
        int reads = 0;
        // Adds 1 for each line that starts with the quoted key. The closing quote keeps a longer
        // key with the same beginning from counting.
        for (const auto& line : log.Infos()) reads += line.rfind(std::string("Key \"") + key + "\"", 0) == 0;
        EXPECT_EQ(reads, 2) << key;
    }
    // Both updates were served by one request.
    EXPECT_EQ(null.http.requests.size(), 1u);

    // Once fetched, an update is applied before it returns.
    WebLinks::SetAddresses({.WEBSITE = "changed"});
    WebLinks::UpdateFromConfig();
    // Checked without running a frame in between.
    EXPECT_EQ(WebLinks::WEBSITE(), "https://brainsprouts.example");
}

TEST_F(WebLinksTest, FailedConfigurationKeepsTheFields) {
    // Status 0 with an error text stands for a connection that never gave an answer.
    null.http.Serve("http://config.test/apps/org.brainsprouts.game.txt", {0, "", 0, "Connection refused"});
    ConfigLoader::SetConfigWebsite("http://config.test/apps/");
    WebLinks::SetAddresses({.WEBSITE = "https://kept.example"});
    WebLinks::UpdateFromConfig();
    RunSeconds(0.25);
    // HasLoaded turns true after a failure too: it tells that the attempt is over, not that values
    // arrived.
    ASSERT_TRUE(ConfigLoader::HasLoaded());
    EXPECT_EQ(WebLinks::WEBSITE(), "https://kept.example");
    EXPECT_EQ(WebLinks::FEEDBACK_EMAIL(), "");
}

// Addresses can come from the remote configuration: only web and mail addresses go to the
// system's handler, whatever the configuration says.
TEST_F(WebLinksTest, OnlyWebAndMailAddressesReachTheSystemHandler) {
    // The scheme is matched in any letter case, and a scheme alone, as in "https:", is not enough.
    // Texts starting with a dash are refused too, so they can't be taken for a command-line
    // option.
    const struct {
        const char* address;
        bool opened;
    } rows[] = {
        {"https://brainsprouts.example/", true}, {"HTTP://brainsprouts.example/", true},
        {"mailto:kids@brainsprouts.example", true}, {"file:///etc/passwd", false},
        {"-oProxyCommand=x", false},            {"--help", false},
        {"javascript:alert(1)", false},          {"ftp://brainsprouts.example/", false},
        {"", false},                             {"https:", false},
    };
    ParentalGate::SetIsEnabled(false);  // straight to the handler, as after a right answer
    for (const auto& row : rows) {
        SCOPED_TRACE(row.address);
        // Both records are cleared per row, so the counts below belong to this address alone.
        null.platform.openedUrls.clear();
        log.Clear();
        ParentalGate::OpenURLWithExplanation(row.address, "why");
        EXPECT_EQ(null.platform.openedUrls.size(), row.opened ? 1u : 0u);
        EXPECT_EQ(log.Warnings().size(), row.opened ? 0u : 1u);
    }

    // The same from the configuration, through the gate and its right answer.
    ParentalGate::SetIsEnabled(true);
    null.http.Serve("http://config.test/apps/org.brainsprouts.game.txt", {200, "WEBSITE = \"file:///etc/passwd\"", 0, ""});
    ConfigLoader::SetConfigWebsite("http://config.test/apps/");
    WebLinks::UpdateFromConfig();
    RunSeconds(0.25);
    // The configuration value is stored as it came; the refusal happens only when the address is
    // about to be opened.
    ASSERT_EQ(WebLinks::WEBSITE(), "file:///etc/passwd");
    null.platform.openedUrls.clear();
    // On this platform SendFeedback uses WEBSITE, the field just loaded.
    null.platform.platform = RuntimePlatform::LinuxPlayer;
    WebLinks::SendFeedback();
    RunFrames(2);
    auto* gate = ParentalGate::instance();
    ASSERT_NE(gate, nullptr);
    const auto& replies = gate->Replies();
    const size_t right = static_cast<size_t>(std::find(replies.begin(), replies.end(), gate->CorrectReply()) - replies.begin());
    const Rect r = gate->RectReplies()[right];
    Tap({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
    RunFrames(2);
    EXPECT_EQ(ParentalGate::instance(), nullptr) << "the right answer closes the gate";
    EXPECT_TRUE(null.platform.openedUrls.empty());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "'file:///etc/passwd' is not opened"));
}

}  // namespace
