/*
 * Turns the platform and language of the moment into one address and hands it to ParentalGate with
 * an explanation. Three addresses are fixed at build time; five sit in one shared record that the
 * getters read and that SetAddresses or the configuration callbacks write. The openers read the
 * record when they are called, so a value that arrives late counts from the next press on. Until
 * one of the two writers has run, those five are empty.
 */
#include "services/web_links.h"

#include <functional>

#include "engine/l10n/localization.h"
#include "engine/platform/platform.h"
#include "framework/game_slots.h"
#include "gui/gui_utils.h"
#include "localization/language_utils.h"
#include "services/config_loader.h"
#include "services/parental_gate.h"

#ifndef BRAINSPROUTS_ANDROID_FULL
// A build that sets this must give a quoted string literal, since it initialises a const char*
// below.
#define BRAINSPROUTS_ANDROID_FULL ""
#endif
#ifndef BRAINSPROUTS_IOS_FULL
#define BRAINSPROUTS_IOS_FULL ""
#endif
#ifndef BRAINSPROUTS_PRIVACY_POLICY
#define BRAINSPROUTS_PRIVACY_POLICY ""
#endif

const char* const WebLinks::ANDROID_FULL = BRAINSPROUTS_ANDROID_FULL;
const char* const WebLinks::IOS_FULL = BRAINSPROUTS_IOS_FULL;
const char* const WebLinks::PRIVACY_POLICY = BRAINSPROUTS_PRIVACY_POLICY;

namespace {
// The getters, SetAddresses and the configuration callbacks all go through this one lookup. The
// getters return references into the record, so copy a value that must outlast an update.
WebLinks::Addresses& Kept() { return GameLocal<WebLinks::Addresses>(GameSlot::WebLinks); }
}  // namespace

const std::string& WebLinks::FEEDBACK_EMAIL() { return Kept().FEEDBACK_EMAIL; }
const std::string& WebLinks::WEBSITE() { return Kept().WEBSITE; }
const std::string& WebLinks::ANDROID_MORE_GAMES() { return Kept().ANDROID_MORE_GAMES; }
const std::string& WebLinks::IOS_MORE_GAMES() { return Kept().IOS_MORE_GAMES; }
const std::string& WebLinks::MAC_MORE_GAMES() { return Kept().MAC_MORE_GAMES; }
// Replaces the whole record: a field the caller leaves unset becomes empty and does not keep its
// earlier value.
void WebLinks::SetAddresses(Addresses addresses) { Kept() = std::move(addresses); }

namespace {

using bs::RuntimePlatform;

RuntimePlatform CurrentPlatform() { return bs::Platform::Get().GetPlatform(); }
bool IsPhone() { return CurrentPlatform() == RuntimePlatform::Android || CurrentPlatform() == RuntimePlatform::IPhonePlayer; }

// The search resumes behind the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty, as it would match at every position.
std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

}  // namespace

bool WebLinks::IsRussian() { return bs::L10n::CurrentLanguageName() == "RU"; }

// The parameter is joined with "&", so the address must already have a "?" query: "details?id=x"
// becomes "details?id=x&hl=ru". This holds for ANDROID_MORE_GAMES from the configuration too.
std::string WebLinks::GetLocalizedAndroidListing(const std::string& googlePlayURL) {
    return IsRussian() ? googlePlayURL + "&hl=ru" : googlePlayURL;
}

// Behind the store's host, "/app/id1" becomes "/ru/app/id1". An address without that exact prefix
// comes back unchanged, for instance one that already names a country.
std::string WebLinks::GetLocalizedIOSListing(const std::string& appStoreURL) {
    return IsRussian() ? ReplaceAll(appStoreURL, APP_STORE_LISTING, APP_STORE_LISTING_RU) : appStoreURL;
}

std::string WebLinks::GetLocalizedMacListing(const std::string& appStoreURL) { return GetLocalizedIOSListing(appStoreURL); }

std::string WebLinks::EscapeURLForMobile(std::string_view url) {
    static const char* const hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(url.size() * 3);
    for (const char ch : url) {
        // Plain char may be signed; a UTF-8 byte such as 0xC3 would then be negative and index
        // outside the hex digits. As unsigned, the two bytes C3 A9 of an accented e give "%C3%A9".
        const auto c = static_cast<unsigned char>(ch);
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                                c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += ch;
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// The parts are escaped one by one, so the separators written here stay intact while a title "A &
// B" becomes "A%20%26%20B" and cannot start a new mail field.
std::string WebLinks::FeedbackMailAddress() {
    return "mailto:" + EscapeURLForMobile(FEEDBACK_EMAIL()) + "?subject=" + EscapeURLForMobile(LanguageUtils::Get("STR_GAME_TITLE")) +
           "&body=" + EscapeURLForMobile(LanguageUtils::Get("STR_FEEDBACK_EMAIL_STUB"));
}

// On phones the address comes from the build, so rating does not depend on the configuration; the
// default branch reads WEBSITE and changes the explanation to match.
void WebLinks::RateGame() {
    switch (CurrentPlatform()) {
        case RuntimePlatform::Android:
            ParentalGate::OpenURLWithExplanation(GetLocalizedAndroidListing(ANDROID_FULL), LanguageUtils::Get("STR_RATE_GAME"));
            break;
        case RuntimePlatform::IPhonePlayer:
            ParentalGate::OpenURLWithExplanation(GetLocalizedIOSListing(IOS_FULL), LanguageUtils::Get("STR_RATE_GAME"));
            break;
        default:
            // Desktop stores have no rating page of ours: the web site, where feedback goes.
            ParentalGate::OpenURLWithExplanation(WEBSITE(), LanguageUtils::Get("STR_SEND_FEEDBACK"));
            break;
    }
}

void WebLinks::SendFeedback() {
    ParentalGate::OpenURLWithExplanation(IsPhone() ? FeedbackMailAddress() : WEBSITE(), LanguageUtils::Get("STR_SEND_FEEDBACK"));
}

void WebLinks::OpenMoreGames() {
    std::string address;
    switch (CurrentPlatform()) {
        case RuntimePlatform::Android: address = GetLocalizedAndroidListing(ANDROID_MORE_GAMES()); break;
        case RuntimePlatform::IPhonePlayer: address = GetLocalizedIOSListing(IOS_MORE_GAMES()); break;
        case RuntimePlatform::OSXPlayer: address = GetLocalizedMacListing(MAC_MORE_GAMES()); break;
        default: address = WEBSITE(); break;
    }
    ParentalGate::OpenURLWithExplanation(address, LanguageUtils::Get("STR_MORE_GAMES"));
}

void WebLinks::GetPrivacyPolicy() { ParentalGate::OpenURLWithExplanation(PRIVACY_POLICY, "Open Privacy Policy"); }

void WebLinks::DrawMoreGamesButton() {
    // Negative positions count from the right and bottom edges: x runs from -128 to -4, leaving a
    // margin of 4. The button has no text of its own; the label is drawn after it, 8 units
    // narrower on either side, to lie on top.
    if (GUIUtils::DrawButton(GUIUtils::MakeRect(-128, -52, 124, 48), "", CustomStyle::BTN_4_1)) OpenMoreGames();
    GUIUtils::DrawLabelCentered(GUIUtils::MakeRect(-120, -52, 108, 48), LanguageUtils::Get("STR_MORE_GAMES"));
}

void WebLinks::UpdateFromConfig() {
    // Made once and reused by every later call.
    static const ConfigLoader::Callback onFeedbackEmail = [](const std::string& v) { Kept().FEEDBACK_EMAIL = v; };
    static const ConfigLoader::Callback onWebsite = [](const std::string& v) { Kept().WEBSITE = v; };
    static const ConfigLoader::Callback onAndroidMoreGames = [](const std::string& v) { Kept().ANDROID_MORE_GAMES = v; };
    static const ConfigLoader::Callback onIOSMoreGames = [](const std::string& v) { Kept().IOS_MORE_GAMES = v; };
    static const ConfigLoader::Callback onMacMoreGames = [](const std::string& v) { Kept().MAC_MORE_GAMES = v; };
    ConfigLoader::GetValueForKeyAsync("FEEDBACK_EMAIL", FEEDBACK_EMAIL(), onFeedbackEmail);
    ConfigLoader::GetValueForKeyAsync("WEBSITE", WEBSITE(), onWebsite);
    ConfigLoader::GetValueForKeyAsync("ANDROID_MORE_GAMES", ANDROID_MORE_GAMES(), onAndroidMoreGames);
    ConfigLoader::GetValueForKeyAsync("IOS_MORE_GAMES", IOS_MORE_GAMES(), onIOSMoreGames);
    ConfigLoader::GetValueForKeyAsync("MAC_MORE_GAMES", MAC_MORE_GAMES(), onMacMoreGames);
}
