// Every external address of the app and the way to open it: always through the parental gate.
// Picks the address by platform, points store listings at the Russian store pages for a Russian
// user, builds the feedback mail with subject and body, and can take its addresses from the
// remote configuration.
#pragma once

#include <string>
#include <string_view>

class WebLinks {
public:
    // Build settings (CMake cache entries of the same names with the prefix BRAINSPROUTS_),
    // empty by default.
    static const char* const ANDROID_FULL;  // carries a query already; more is appended with "&"
    static const char* const IOS_FULL;
    static const char* const PRIVACY_POLICY;
    // The store listing prefix rewritten for Russian ("/app" -> "/ru/app" behind the store).
    static constexpr const char* APP_STORE_LISTING = "https://apps.apple.com/app";
    static constexpr const char* APP_STORE_LISTING_RU = "https://apps.apple.com/ru/app";

    // The addresses the remote configuration may give: empty at the start of a run;
    // UpdateFromConfig fills them from the configuration keys of the same names.
    struct Addresses {
        std::string FEEDBACK_EMAIL;
        std::string WEBSITE;
        std::string ANDROID_MORE_GAMES;
        std::string IOS_MORE_GAMES;
        std::string MAC_MORE_GAMES;
    };
    static const std::string& FEEDBACK_EMAIL();
    static const std::string& WEBSITE();
    static const std::string& ANDROID_MORE_GAMES();
    static const std::string& IOS_MORE_GAMES();
    static const std::string& MAC_MORE_GAMES();
    // All five at once, for the rest of the run (a host that knows them without the
    // configuration; tests).
    static void SetAddresses(Addresses addresses);

    // Each shows the parental gate for its address with a localized explanation.
    static void RateGame();
    static void SendFeedback();
    static void OpenMoreGames();
    static void GetPrivacyPolicy();

    static std::string GetLocalizedAndroidListing(const std::string& googlePlayURL);
    static std::string GetLocalizedIOSListing(const std::string& appStoreURL);
    static std::string GetLocalizedMacListing(const std::string& appStoreURL);
    // Percent-encoding of the UTF-8 bytes (RFC 3986): only letters, digits and "-._~" stay; a
    // space becomes "%20", never "+", and a "+" becomes "%2B".
    static std::string EscapeURLForMobile(std::string_view url);
    // "mailto:" address, "?subject=" the game's title, "&body=" the mail stub, all escaped.
    static std::string FeedbackMailAddress();

    // For a screen's GUI pass: the button in the bottom-right corner that opens OpenMoreGames.
    static void DrawMoreGamesButton();
    // Asks the remote configuration for the five fields, with their current values as defaults.
    static void UpdateFromConfig();

private:
    static bool IsRussian();
};
