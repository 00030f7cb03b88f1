/*
 * Shows the end of a child's play time: a sleeping picture that breathes, a caption, and a few
 * ways out. Start computes the rectangles and speaks the line once; OnGUI then draws the page and
 * reacts to taps. The choosing flag, raised from the parental gate, makes OnGUI run DrawChoice in
 * place of the page's own buttons. A pick there changes the current child's time and goes through
 * Reopen to StartLoading, which the door uses too. Update asks for timed frames only while the
 * plain page shows.
 */
#include "menus/gui_time_to_rest.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/wake.h"
#include "engine/imgui/gui.h"
#include "engine/platform/platform.h"
#include "framework/assets.h"
#include "framework/audio_utils.h"
#include "framework/screen_gui.h"
#include "framework/screen_time.h"
#include "gui/gui_scale.h"
#include "gui/gui_utils.h"
#include "gui/popup.h"
#include "localization/language_utils.h"
#include "localization/localized_voiceover.h"
#include "gui/menu_text.h"
#include "services/parental_gate.h"

using namespace bs;

BS_REGISTER_COMPONENT(GUITimeToRest);
void GUITimeToRest::DescribeFields(TypeBuilder<GUITimeToRest>& t) {
    t.Field("texSleeping", &GUITimeToRest::texSleeping);
    t.Field("texParentsBtn", &GUITimeToRest::texParentsBtn);
    t.Field("texMoreTime", &GUITimeToRest::texMoreTime);
    t.Field("texNoLimit", &GUITimeToRest::texNoLimit);
    t.Field("texDoorBtn", &GUITimeToRest::texDoorBtn);
    // May stay unset: Start checks it before speaking.
    t.Field("voiceRest", &GUITimeToRest::voiceRest).Markers(CanBeNull);
    t.Requires<AudioSource>();
}

namespace {
// Slow breaths, drawn at a few frames a second: a screen that may stay for hours costs little.
constexpr float kBreathSeconds = 4.0f;
// Eight frames a second, so one breath of 4 seconds is drawn in 32 steps.
constexpr double kBreathFrame = 0.125;
}  // namespace


// The door is decided once here, so OnGUI doesn't ask about the other children again while the
// page shows.
void GUITimeToRest::Start() {
    LayOut();
    breathStart = Time::time();
    showsDoor = ScreenTime::AnotherChildMayPlay();
    if (LocalizedVoiceover* voice = voiceRest.get()) voice->Say(Audio());
}

// Runs at the start and on every viewport change, since all these rectangles are in pixels of the
// current screen.
void GUITimeToRest::LayOut() {
    const float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
    const float s = GUIScale::Scale();
    const float button = 48 * s;
    rectParentsBtn = {w - 4 * s - button, 4 * s, button, button};
    rectOtherChild = {4 * s, 4 * s, button, button};
    // Sprout as large as the screen allows above the line that says it, in either orientation.
    const float side = std::min(w * 0.8f, h * 0.62f);
    const float captionHeight = std::max(36 * s, h * 0.1f);
    // Of the height left over, 45% goes above the picture. On a 1000x500 screen at scale 1 the
    // side is 310 and the caption 50, so the top is at 63 and 77 pixels stay below.
    const float top = (h - side - captionHeight) * 0.45f;
    rectSleeping = {(w - side) * 0.5f, top, side, side};
    rectCaption = {w * 0.08f, top + side, w * 0.84f, captionHeight};

    const Rect d = Popup::RectBg();
    const float pick = std::min(d.width * 0.34f, d.height * 0.5f);
    // Two square pictures and three equal gaps fill the dialog's width: for 600x300 the pictures
    // are 150 and the gaps 100.
    const float gap = (d.width - 2 * pick) / 3;
    const float pickTop = d.y + d.height * 0.14f;
    rectMoreTime = {d.x + gap, pickTop, pick, pick};
    rectNoLimit = {d.x + 2 * gap + pick, pickTop, pick, pick};
    const float captionTop = pickTop + pick + d.height * 0.02f;
    const float captionH = std::min(d.y + d.height * 0.94f - captionTop, pick * 0.35f);
    // Each caption reaches 0.45 of a gap past its picture on both sides, which leaves a tenth of a
    // gap between the two: 10 pixels for a gap of 100.
    rectMoreCaption = {rectMoreTime.x - gap * 0.45f, captionTop, pick + gap * 0.9f, captionH};
    rectNoLimitCaption = {rectNoLimit.x - gap * 0.45f, captionTop, pick + gap * 0.9f, captionH};
    rectChoiceClose = {d.x, d.y, 40 * s, 40 * s};
}

const std::string& GUITimeToRest::LoadingSceneName() const {
    static const std::string none;
    return loadingLevelProgress ? loadingLevelProgress->sceneName : none;
}

// The first request wins: once a load is held, later taps can't start another.
void GUITimeToRest::StartLoading(const std::string& scene) {
    if (!loadingLevelProgress) loadingLevelProgress = SceneManager::LoadSceneAsync(scene);
}

AudioSource* GUITimeToRest::Audio() const { return GetComponent<AudioSource>(); }

void GUITimeToRest::PlayClick() {
    Assets* assets = Assets::Instance();
    AudioUtils::PlaySound(Audio(), assets ? assets->audioButtonPress : nullptr, 1);
}

// A picture with the pressed look of every button: a style of its own, made once.
const GuiStyle& GUITimeToRest::PictureButtonStyle(GuiStyle& style, Texture* picture) {
    // Each picture needs a style object of its own; two pictures sharing one would rebuild it at
    // every call.
    if (style.normal.background != picture) {
        style = GUIUtils::GetStyle(CustomStyle::BTN_CLOSE);
        style.name = "BTN_PICTURE";
        style.normal.background = picture;
        style.hover.background = nullptr;
        style.active.background = nullptr;
    }
    return style;
}

void GUITimeToRest::Update() {
    // Escape and the back key leave nothing here: the day is over until a grown-up says not.
    if (choosing || loadingLevelProgress) return;
    // Asks for just one more frame, so the breathing goes on only because every Update asks again.
    Wake::In(kBreathFrame);
}

// Back to the game: the selection the child came from.
void GUITimeToRest::Reopen() {
    choosing = false;
    StartLoading("MinigamesSelection");
}

// The shade and the dialog come first, and each picture after its button, so that it lies on top.
// The time is changed before Reopen starts the load.
void GUITimeToRest::DrawChoice() {
    Assets* assets = Assets::Instance();
    GUI::DrawTexture(Popup::RectFullScreen(), assets ? assets->texShadeEven50 : nullptr);
    Popup::DrawDialogBg();
    const int child = ScreenTime::CurrentChild();
    if (GUIUtils::DrawButton(rectMoreTime, nullptr, CustomStyle::BTN_1_1)) {
        PlayClick();
        ScreenTime::Grant(child, ScreenTime::GRANT_MINUTES);
        Reopen();
    }
    const Rect& m = rectMoreTime;
    GUI::DrawTexture({m.x + m.width * 0.1f, m.y + m.height * 0.08f, m.width * 0.8f, m.height * 0.8f}, texMoreTime);
    // Built at the first draw and then kept. A translation without the placeholder is shown as it
    // is.
    if (moreTimeText.empty()) {
        moreTimeText = LanguageUtils::Get("STR_TIME_MORE");
        const size_t at = moreTimeText.find("{0}");
        if (at != std::string::npos) moreTimeText.replace(at, 3, std::to_string(ScreenTime::GRANT_MINUTES));
    }
    MenuText::Draw(rectMoreCaption, moreTimeText, CustomStyle::LABEL_CENTERED, 0.5f, GUIScale::TextGrowth());
    if (GUIUtils::DrawButton(rectNoLimit, nullptr, CustomStyle::BTN_1_1)) {
        PlayClick();
        ScreenTime::LiftForToday(child);
        Reopen();
    }
    const Rect& n = rectNoLimit;
    GUI::DrawTexture({n.x + n.width * 0.1f, n.y + n.height * 0.08f, n.width * 0.8f, n.height * 0.8f}, texNoLimit);
    MenuText::Draw(rectNoLimitCaption, LanguageUtils::Get("STR_TIME_NO_LIMIT_TODAY"), CustomStyle::LABEL_CENTERED, 0.5f,
                   GUIScale::TextGrowth());
    if (GUIUtils::DrawButton(rectChoiceClose, nullptr, CustomStyle::BTN_CLOSE)) {
        PlayClick();
        choosing = false;
    }
}

void GUITimeToRest::OnGUI() {
    if (!ScreenGUI::Begin(loadingLevelProgress)) return;
    // Sprout breathes slowly in its sleep.
    const float phase = std::fmod(Time::time() - breathStart, kBreathSeconds) / kBreathSeconds;
    const float breath = 1 + 0.025f * std::sin(phase * 6.2831853f);
    const Rect& r = rectSleeping;
    // Width and height change in opposite ways: a second into the breath a 200 pixel picture is
    // 205 wide and 195 high. The offsets below keep its middle and its bottom edge in place.
    const float bw = r.width * breath, bh = r.height * (2 - breath);
    GUI::DrawTexture({r.x + (r.width - bw) * 0.5f, r.y + (r.height - bh), bw, bh}, texSleeping);
    MenuText::Draw(rectCaption, LanguageUtils::Get("STR_TIME_TO_REST"), CustomStyle::HEADER_WHITE, 0, GUIScale::TextGrowth());
    if (choosing) {
        DrawChoice();
        return;
    }
    if (GUI::Button(rectParentsBtn, "", PictureButtonStyle(parentsButtonStyle, texParentsBtn))) {
        PlayClick();
        // Passing the gate only raises the flag; the choice appears at the next OnGUI that sees
        // it.
        ParentalGate::OpenWithExplanation(LanguageUtils::Get("STR_TIME_GATE"), [this] { choosing = true; });
    }
    // The door back to the start screen's pictures, where a brother or sister picks theirs.
    if (showsDoor && GUI::Button(rectOtherChild, "", PictureButtonStyle(doorButtonStyle, texDoorBtn))) {
        PlayClick();
        StartLoading("StartScreen");
    }
}
