#include "menus/gui_start_screen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/audio/audio_source.h"
#include "engine/core/run_state.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/wake.h"
#include "engine/imgui/gui.h"
#include "engine/input/input.h"
#include "engine/l10n/localization.h"
#include "engine/platform/platform.h"
#include "engine/platform/preferences.h"
#include "framework/assets.h"
#include "framework/audio_utils.h"
#include "framework/game_slots.h"
#include "framework/game_version.h"
#include "framework/my_audio_settings.h"
#include "framework/profiles.h"
#include "framework/persistent_music_player.h"
#include "framework/screen_gui.h"
#include "gui/gui_scale.h"
#include "gui/gui_utils.h"
#include "gui/popup.h"
#include "localization/language_utils.h"
#include "localization/localized_voiceover.h"
#include "gui/menu_text.h"
#include "localization/voice_packs.h"
#include "services/kiosk_mode.h"
#include "services/parental_gate.h"
#include "services/screen_time_keeper.h"
#include "persistence/prefs_backup.h"

using namespace bs;

namespace {
// What GUIStartScreen keeps from one call to the next, for the run.
struct GUIStartScreenState {
    bool hasImportedPrefs = false;
    bool hasAlreadySetResolution = false;
    bool hasSaidHi = false;
};
GUIStartScreenState& Kept() { return GameLocal<GUIStartScreenState>(GameSlot::StartScreen); }
}  // namespace

namespace {
[[maybe_unused]] const bool joinedRunState = RunState::Join("GUIStartScreen", &GUIStartScreen::ResetRunFlagsForTests);
}  // namespace

BS_REGISTER_COMPONENT(GUIStartScreen);
void GUIStartScreen::DescribeFields(TypeBuilder<GUIStartScreen>& t) {
    t.Field("texLogo", &GUIStartScreen::texLogo);
    t.Field("texTitleRibbon", &GUIStartScreen::texTitleRibbon);
    t.Field("voiceStartGame", &GUIStartScreen::voiceStartGame);
    t.Field("texMascot", &GUIStartScreen::texMascot);
    t.Field("texParentsBtn", &GUIStartScreen::texParentsBtn);
    t.Field("audioGiggle", &GUIStartScreen::audioGiggle);
    t.StaticField("hasImportedPrefs", +[]() -> bool& { return Kept().hasImportedPrefs; }).Private().NonSerialized();
    t.StaticField("hasAlreadySetResolution", +[]() -> bool& { return Kept().hasAlreadySetResolution; }).Private().NonSerialized();
    t.StaticField("hasSaidHi", +[]() -> bool& { return Kept().hasSaidHi; }).Private().NonSerialized();
    t.Field("greetingAskedAt", &GUIStartScreen::greetingAskedAt).Private().NonSerialized();
    t.Requires<AudioSource>();
}

void GUIStartScreen::ResetRunFlagsForTests() { Kept().hasImportedPrefs = Kept().hasAlreadySetResolution = Kept().hasSaidHi = false; }

void GUIStartScreen::Awake() {
    // Another game on the same folder may have added or removed a child since.
    Profiles::Reload();
    GUIScale::Reset();
    Popup::Reset();
    GUIUtils::AdjustFontSizesToGUIScale();
    if (!Kept().hasImportedPrefs) {
        Kept().hasImportedPrefs = true;
        PrefsBackup::ImportPrefs();
    }
    if (Prefs::GetInt("has_set_language", 0) == 0) {
        Prefs::SetInt("has_set_language", 1);
        if (!LanguageUtils::IsCurrentLanguageSafelySupported()) {
            StartLoading("LanguageSetup");
            return;
        }
    }
    KioskMode::Apply();
    // Kiosk mode keeps the full screen: there is no window to size.
    if (Platform::IsDesktop() && !Kept().hasAlreadySetResolution && !KioskMode::IsOn()) {
        Kept().hasAlreadySetResolution = true;
        StartLoading("ResolutionSetup");
    }
}

void GUIStartScreen::Start() {
    LayOut();
    Platform::Get().SetScreenSleepDisabled(true);
    // The voices of the language the screen speaks are asked for as it starts (the first start,
    // a return from the language screen), so that a minigame opened next finds them there.
    const bool voicesArriving = VoicesOf(L10n::CurrentLanguage()) == VoicesState::Arriving;
    if (!Kept().hasSaidHi) {
        if (voicesArriving) greetingAskedAt = Time::time();
        else SayHi();
    }
}

void GUIStartScreen::SayHi() {
    if (LocalizedVoiceover* voice = voiceStartGame.get()) voice->Say(Audio());
    Kept().hasSaidHi = true;
    greetingAskedAt = -1;
}

// Voices that come later than this are left for the next phrase: a greeting long after the
// screen appeared greets nobody.
constexpr double kGreetingWaitSeconds = 10;

void GUIStartScreen::WaitToSayHi() {
    if (VoicesOf(L10n::CurrentLanguage()) != VoicesState::Arriving) {
        SayHi();
    } else if (Time::time() - greetingAskedAt >= kGreetingWaitSeconds) {
        Kept().hasSaidHi = true;
        greetingAskedAt = -1;
    } else {
        Wake::In(0.1);
    }
}

void GUIStartScreen::OnViewportChanged() {
    if (layoutBuilt_) LayOut();  // before the start, the start lays out at the new size
}

bool GUIStartScreen::ShowsProfiles() const { return Profiles::Count() >= 2; }

void GUIStartScreen::LayOut() {
    layoutRevision = Profiles::Revision();
    picker.Clear();
    if (GUIScale::IsUpright()) ShowsProfiles() ? LayOutPickerUpright() : LayOutUpright();
    else ShowsProfiles() ? LayOutPickerLandscape() : LayOutLandscape();
    // The globe stands at the left end of the language button; the name goes beside it.
    rectCurLanguageLabel = {rectCurLanguageButton.x + rectCurLanguageButton.width * 0.22f, rectCurLanguageButton.y,
                            rectCurLanguageButton.width * 0.74f, rectCurLanguageButton.height * 0.94f};
    // The word goes to the right of the triangle (which ends at 0.88 of the height from the left).
    rectStartCaption = {rectStartBtn.x + rectStartBtn.height * 0.88f, rectStartBtn.y, rectStartBtn.width - rectStartBtn.height,
                        rectStartBtn.height * 0.92f};
    // Sprout holds up its clock beside itself in the last minutes of a limited day.
    const Rect& m = rectMascot;
    ScreenTimeKeeper::PlaceClock("StartScreen", {m.x - m.width * 0.6f, m.y + m.height * 0.3f, m.width * 0.7f, m.height * 0.7f});
    layoutBuilt_ = true;
}

void GUIStartScreen::LayOutLandscape() {
    rectExitBtn = GUIUtils::MakeRect(4, 4, 48, 48);
    rectTitle = GUIUtils::MakeRectCentered(-170, 40, 340, 170);
    rectTitleText = GUIUtils::MakeRectCentered(-170, 70, 340, 30);
    // Wide enough for "Spielen" or "Играть" at the full size of the caption: the picture is
    // nine-sliced, so its ends keep their shape and the triangle its place at the left end.
    rectStartBtn = GUIUtils::MakeRectCentered(-88, 125, 176, 75);
    rectCurLanguageButton = GUIUtils::MakeRect(4, -52, 146, 48);
    rectMusicBtn = GUIUtils::MakeRect(154, -52, 48, 48);
    rectSoundBtn = GUIUtils::MakeRect(206, -52, 48, 48);
    rectTest = GUIUtils::MakeRect(0, 64, 64, 64);
    rectMascot = GUIUtils::MakeRect(-108, -108, 100, 100);
    // Smaller than the child's buttons and away from them: it is not for the child.
    rectParentsBtn = GUIUtils::MakeRect(-42, 6, 36, 36);
}

// The same pieces in units of the upright reference (320 wide): the logo with play on it across
// the width in the upper half, Sprout standing large on the grass below it, and the language,
// music and sound buttons in one row along the bottom, under a child's thumbs.
void GUIStartScreen::LayOutUpright() {
    const float u = GUIScale::UprightScale();
    const float W = static_cast<float>(Screen::Width()), H = static_cast<float>(Screen::Height());
    const float uw = W / u, uh = H / u;
    auto rect = [u](float x, float y, float w, float h) { return Rect{x * u, y * u, w * u, h * u}; };
    rectExitBtn = rect(4, 4, 48, 48);
    rectParentsBtn = rect(uw - 42, 6, 36, 36);
    rectTest = rect(0, 64, 64, 64);

    // The logo and the play button on it keep their landscape proportions, scaled to the width.
    const float k = std::min((uw - 16) / 340, 1.15f);
    const float logoTop = std::max(60.0f, uh * 0.5f - 170 * k - 30);
    const float cx = uw * 0.5f;
    rectTitle = rect(cx - 170 * k, logoTop, 340 * k, 170 * k);
    rectTitleText = rect(cx - 170 * k, logoTop + 30 * k, 340 * k, 30 * k);
    rectStartBtn = rect(cx - 88 * k, logoTop + 85 * k, 176 * k, 75 * k);

    const float rowTop = uh - 60;
    const float rowWidth = 146 + 6 + 48 + 6 + 48;
    const float rowLeft = cx - rowWidth * 0.5f;
    rectCurLanguageButton = rect(rowLeft, rowTop, 146, 48);
    rectMusicBtn = rect(rowLeft + 152, rowTop, 48, 48);
    rectSoundBtn = rect(rowLeft + 206, rowTop, 48, 48);

    const float logoBottom = logoTop + 170 * k;
    const float mascot = std::clamp(rowTop - 16 - logoBottom - 24, 80.0f, 170.0f);
    rectMascot = rect(cx - mascot * 0.5f, rowTop - 16 - mascot, mascot, mascot);
}

// With the children's pictures: the title on its ribbon at the top, the pictures under it as
// large as they all fit, and Sprout smaller in its corner, out of their way.
void GUIStartScreen::LayOutPickerLandscape() {
    LayOutLandscape();
    rectTitle = GUIUtils::MakeRectCentered(-156, 6, 312, 60);
    rectTitleText = GUIUtils::MakeRectCentered(-120, 6 + 15, 240, 30);
    rectMascot = GUIUtils::MakeRect(-88, -88, 80, 80);
    const float s = GUIScale::Scale();
    const Rect band = GUIUtils::MakeRect(8, 72, 480 - 16, 320 - 92 - 72);
    picker.LayOut({band.x, band.y, static_cast<float>(Screen::Width()) - 16 * s, band.height}, 104 * s, 12 * s, texMascot);
}

// Upright: the ribbon at the top, the pictures in a grid under it, the row of buttons at the
// bottom as always, and Sprout small at the right end above that row.
void GUIStartScreen::LayOutPickerUpright() {
    LayOutUpright();
    const float u = GUIScale::UprightScale();
    const float W = static_cast<float>(Screen::Width()), H = static_cast<float>(Screen::Height());
    const float uw = W / u, uh = H / u;
    auto rect = [u](float x, float y, float w, float h) { return Rect{x * u, y * u, w * u, h * u}; };
    const float k = std::min((uw - 16) / 312, 1.15f);
    const float cx = uw * 0.5f;
    constexpr float ribbonTop = 58;
    rectTitle = rect(cx - 156 * k, ribbonTop, 312 * k, 60 * k);
    rectTitleText = rect(cx - 120 * k, ribbonTop + 15 * k, 240 * k, 30 * k);
    const float rowTop = uh - 60;
    constexpr float mascot = 72;
    rectMascot = rect(uw - 8 - mascot, rowTop - 8 - mascot, mascot, mascot);
    const float top = ribbonTop + 60 * k + 10;
    const float bottom = rowTop - 8 - mascot - 6;
    picker.LayOut(rect(8, top, uw - 16, bottom - top), 130 * u, 12 * u, texMascot);
}

namespace {
// Sprout's hop: two bounces, the second lower, over a short eased time.
constexpr float kBounceSeconds = 0.45f;
constexpr float kBounceHeight = 0.28f;  // of the mascot's height

// 0 at the start and the end; |sin| makes two hops, the envelope makes the second one smaller.
float BounceLift(float t) {
    const float u = t / kBounceSeconds;
    if (u <= 0 || u >= 1) return 0;
    return std::fabs(std::sin(u * 2 * 3.14159265f)) * (1 - 0.6f * u) * (u < 0.5f ? 1 : 0.55f);
}
}  // namespace

void GUIStartScreen::Update() {
    if (greetingAskedAt >= 0) WaitToSayHi();
    // Kiosk mode drops these keys before they get here; the check keeps the rule in one sight.
    if ((Input::GetKeyDown(Key::Escape) || Input::GetKeyDown(Key::Back)) && !KioskMode::IsOn()) Close();
    if (IsMascotBouncing()) {
        if (Time::time() - mascotBounceStart >= kBounceSeconds) {
            mascotBounceStart = -1;  // still again: the loop may sleep
        } else {
            Wake::Animating();
        }
    }
}

Rect GUIStartScreen::MascotDrawRect() const {
    Rect r = rectMascot;
    if (IsMascotBouncing()) {
        const float lift = BounceLift(Time::time() - mascotBounceStart);
        r.y -= lift * kBounceHeight * r.height;
        // A little squash and stretch: taller in the air, the feet stay under it.
        const float stretch = 1 + 0.08f * lift;
        r.x += r.width * (1 - 1 / stretch) * 0.5f;
        r.width /= stretch;
        r.y -= r.height * (stretch - 1);
        r.height *= stretch;
    }
    return r;
}

void GUIStartScreen::TapMascot() {
    mascotBounceStart = Time::time();
    Wake::Animating();
    AudioUtils::PlaySound(Audio(), audioGiggle, 1);
}

const std::string& GUIStartScreen::LoadingSceneName() const {
    static const std::string none;
    return loadingLevelProgress ? loadingLevelProgress->sceneName : none;
}

void GUIStartScreen::StartLoading(const std::string& sceneName) {
    if (!loadingLevelProgress) loadingLevelProgress = SceneManager::LoadSceneAsync(sceneName);
}

AudioSource* GUIStartScreen::Audio() const { return GetComponent<AudioSource>(); }

void GUIStartScreen::PlayClick() {
    Assets* assets = Assets::Instance();
    AudioUtils::PlaySound(Audio(), assets ? assets->audioButtonPress : nullptr, 1);
}

const GuiStyle& GUIStartScreen::ParentsButtonStyle() {
    // The picture with the pressed look of every button: a style of its own, made once.
    if (parentsButtonStyle.normal.background != texParentsBtn) {
        parentsButtonStyle = GUIUtils::GetStyle(CustomStyle::BTN_CLOSE);
        parentsButtonStyle.name = "BTN_PARENTS";
        parentsButtonStyle.normal.background = texParentsBtn;
        parentsButtonStyle.hover.background = nullptr;
        parentsButtonStyle.active.background = nullptr;
    }
    return parentsButtonStyle;
}

void GUIStartScreen::OpenParentsPage() {
    ParentalGate::OpenWithExplanation(LanguageUtils::Get("STR_PARENTS_GATE"), [this] { StartLoading("ParentsPage"); });
}

void GUIStartScreen::Close() {
    PrefsBackup::ExportPrefs();
    Platform::Get().Quit();
}

void GUIStartScreen::DrawPlay() {
    if (ShowsProfiles()) {
        if (const int child = picker.Draw()) {
            PlayClick();
            Profiles::Select(child);
            StartLoading("MinigamesSelection");
        }
        return;
    }
    if (GUIUtils::DrawButton(rectStartBtn, nullptr, CustomStyle::BTN_PLAY)) {
        PlayClick();
        StartLoading("MinigamesSelection");
    }
    // One line: "Play" in any language is one word, which must not break.
    MenuText::Draw(rectStartCaption, LanguageUtils::Get("STR_PLAY"), CustomStyle::HEADER_WHITE, 0, GUIScale::TextGrowth());
}

void GUIStartScreen::OnGUI() {
    if (!ScreenGUI::Begin(loadingLevelProgress)) return;
    if (!layoutBuilt_) return;
    // A child added or removed while the screen shows (the parents' page of another game).
    if (layoutRevision != Profiles::Revision()) LayOut();

    DrawTitle();
    DrawPlay();
    DrawLanguageButton();
    DrawSoundButton();
    DrawMusicButton();
    if (!GameVersion::RELEASE) DrawTestButton();
    DrawMascot();

    if (GUI::Button(rectParentsBtn, "", ParentsButtonStyle())) {
        PlayClick();
        OpenParentsPage();
    }
    if (DrawExitButton()) return;

    if (!GameVersion::RELEASE && GUI::CurrentEvent().type == GuiEventType::Repaint) {
        char text[96];
        std::snprintf(text, sizeof text, "%dx%d, GUI Scale: %g", Screen::Width(), Screen::Height(), GUIScale::Scale());
        GUIUtils::DrawLabel(GUIUtils::MakeRect(50, 0, 220, 20), text);
    }
}

void GUIStartScreen::DrawTitle() {
    GUI::DrawTexture(rectTitle, ShowsProfiles() ? texTitleRibbon : texLogo);
    // On an upright screen the ribbon is larger than the skin's size allows for: one line, grown.
    if (GUIScale::IsUpright() || ShowsProfiles())
        MenuText::Draw(rectTitleText, LanguageUtils::Get("STR_GAME_TITLE"), CustomStyle::HEADER_WHITE, 0, GUIScale::TextGrowth());
    else
        GUIUtils::DrawHeaderWhite(rectTitleText, LanguageUtils::Get("STR_GAME_TITLE"));
}

void GUIStartScreen::DrawLanguageButton() {
    if (GUIUtils::DrawButton(rectCurLanguageButton, "", CustomStyle::BTN_LANGUAGE)) {
        PlayClick();
        StartLoading("LanguageSetup");
    }
    MenuText::Draw(rectCurLanguageLabel, LanguageUtils::GetCurLanguageIndigenousName(), CustomStyle::LABEL_CENTERED, 0,
                   GUIScale::TextGrowth());
}

void GUIStartScreen::DrawSoundButton() {
    const bool soundOn = MyAudioSettings::IsSoundOn();
    if (GUIUtils::DrawButton(rectSoundBtn, nullptr, soundOn ? CustomStyle::BTN_SOUND_ON : CustomStyle::BTN_SOUND_OFF)) {
        if (soundOn) {
            MyAudioSettings::SetSoundOn(false);
        } else {
            MyAudioSettings::SetSoundOn(true);
            PlayClick();
        }
    }
}

void GUIStartScreen::DrawMusicButton() {
    const bool musicOn = MyAudioSettings::IsMusicOn();
    if (GUIUtils::DrawButton(rectMusicBtn, nullptr, musicOn ? CustomStyle::BTN_MUSIC_ON : CustomStyle::BTN_MUSIC_OFF)) {
        PlayClick();
        if (musicOn) {
            MyAudioSettings::SetMusicOn(false);
            PersistentMusicPlayer::Pause();
        } else {
            MyAudioSettings::SetMusicOn(true);
            PersistentMusicPlayer::Resume();
        }
    }
}

void GUIStartScreen::DrawTestButton() {
    if (GUI::Button(rectTest, "")) {
        PlayClick();
        StartLoading("Testing");
    }
    GUIUtils::DrawLabelCentered(rectTest, "Test");
}

void GUIStartScreen::DrawMascot() {
    // Sprout answers a tap with a hop and a giggle; a tap while it hops starts it over.
    if (GUI::CurrentEvent().type == GuiEventType::MouseDown && rectMascot.Contains(GUI::CurrentEvent().mousePosition)) {
        GUI::CurrentEvent().Use();
        TapMascot();
    }
    GUI::DrawTexture(MascotDrawRect(), texMascot);
}

bool GUIStartScreen::DrawExitButton() {
    // Kiosk mode hides the way out: only a grown-up leaves, from the parents' page. A phone's
    // game and a browser's page are left the way every app or page is.
    const RuntimePlatform platform = Platform::Get().GetPlatform();
    if (platform != RuntimePlatform::IPhonePlayer && platform != RuntimePlatform::WebGL && !KioskMode::IsOn() &&
        GUIUtils::DrawButton(rectExitBtn, nullptr, CustomStyle::BTN_CLOSE)) {
        PlayClick();
        Close();
        return true;
    }
    return false;
}
