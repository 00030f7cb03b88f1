#include "world/cutscene.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/imgui/gui.h"
#include "engine/input/input.h"
#include "engine/platform/platform.h"
#include "framework/assets.h"
#include "framework/audio_utils.h"
#include "framework/game_slots.h"
#include "framework/screen_gui.h"
#include "gui/gui_scale.h"
#include "gui/gui_utils.h"
#include "localization/language_utils.h"

using namespace bs;

BS_REGISTER_COMPONENT(Cutscene);

namespace {
struct Switches {
    bool showOkInLastFrame = false;
    bool isSkipAllowed = false;
    bool isExitAllowed = true;
};
Switches& Kept() { return GameLocal<Switches>(GameSlot::Cutscene); }
}  // namespace

bool Cutscene::SHOW_OK_IN_LAST_FRAME() { return Kept().showOkInLastFrame; }
bool Cutscene::IS_SKIP_ALLOWED() { return Kept().isSkipAllowed; }
bool Cutscene::IS_EXIT_ALLOWED() { return Kept().isExitAllowed; }
void Cutscene::SetShowOkInLastFrame(bool on) { Kept().showOkInLastFrame = on; }
void Cutscene::SetSkipAllowed(bool on) { Kept().isSkipAllowed = on; }
void Cutscene::SetExitAllowed(bool on) { Kept().isExitAllowed = on; }

void Cutscene::DescribeFields(TypeBuilder<Cutscene>& t) {
    t.StaticField("SHOW_OK_IN_LAST_FRAME", +[]() -> bool& { return Kept().showOkInLastFrame; }).NonSerialized();
    t.StaticField("IS_SKIP_ALLOWED", +[]() -> bool& { return Kept().isSkipAllowed; }).NonSerialized();
    t.StaticField("IS_EXIT_ALLOWED", +[]() -> bool& { return Kept().isExitAllowed; }).NonSerialized();
    // An empty conversation is reported once, before the first frame, with the scene's name;
    // the set-up check would only say it a second time.
    t.Field("conversation", &Cutscene::conversation).Markers(CanBeEmpty);
    t.Field("nCurLine", &Cutscene::nCurLine).Hidden().NonSerialized();
    t.Requires<AudioSource>();
}

AudioSource* Cutscene::Audio() const { return GetComponent<AudioSource>(); }

const ConversationLine* Cutscene::CurrentLine() const {
    if (nCurLine < 0 || nCurLine >= static_cast<int>(conversation.size())) return nullptr;
    return &conversation[static_cast<size_t>(nCurLine)];
}

void Cutscene::Start() {
    if (conversation.empty())
        Log::Error("conversation has no lines! (field conversation of " + PrintScriptLocation() + " in scene " +
                   SceneManager::ActiveSceneName() + ")");
    nCurLine = 0;
    LayOut();
    OnFrameStarted();
}

void Cutscene::OnViewportChanged() {
    if (startCalled) LayOut();  // before the start, the start lays out at the new size
}

void Cutscene::LayOut() {
    rectExit = GUIUtils::MakeRect(0, 0, 48, 48);
    SetupLayout();
}

void Cutscene::OnFrameStarted() {
    const ConversationLine* line = CurrentLine();
    if (!line || !line->audioVoiceover) return;
    AudioSource* audio = Audio();
    if (audio) audio->Stop();
    // Voices are recorded quieter than the effects; they are meant to stand out over them. As a
    // voice, the line cuts the one before it.
    AudioUtils::PlayVoice(audio, line->audioVoiceover, 5);
}

void Cutscene::SwithToNextFrame() {
    ++nCurLine;
    if (nCurLine < static_cast<int>(conversation.size())) {
        OnFrameStarted();
        return;
    }
    nCurLine = static_cast<int>(conversation.size()) - 1;
    OnCutsceneEnded();
}

void Cutscene::SwitchToPrevFrame() {
    if (nCurLine <= 0) {
        SwitchToPrevScene();
        return;
    }
    --nCurLine;
    OnFrameStarted();
}

void Cutscene::OnCutsceneEnded() {
    if (AudioSource* audio = Audio()) {
        audio->Stop();
        audio->StopVoice();
    }
    SwitchToNextScene();
}

void Cutscene::Update() {
    if (Input::GetKeyDown(Key::Escape) || Input::GetKeyDown(Key::Back)) SwitchToPrevFrame();
}

void Cutscene::PlayClick() {
    Assets* assets = Assets::Instance();
    AudioUtils::PlaySound(Audio(), assets ? assets->audioButtonPress : nullptr);
}

void Cutscene::OnGUI() {
    ScreenGUI::SetSkin();
    if (const ConversationLine* line = CurrentLine(); line && line->illustration)
        GUI::DrawTexture(rectIllustration, line->illustration);

    if (ScreenGUI::IsBlocked(loadingLevelProgress)) return;
    if (IsExitAllowed() && GUIUtils::DrawButton(rectExit, "", CustomStyle::BTN_CLOSE)) {
        ExitCutscene();
        return;
    }
    DrawConversation();

    // Each button's callback may page or leave; the buttons after it then read the new state,
    // as a button drawn later in the same pass would.
    const bool last = IsLastLine();
    if (IsSkipAllowed() && !last && conversation.size() > 1 && GUIUtils::DrawButton(rectSkip, nullptr, CustomStyle::BTN_SKIP)) {
        PlayClick();
        OnCutsceneEnded();
    }
    if (GUIUtils::DrawButton(rectPrev, nullptr, CustomStyle::BTN_PREV)) {
        PlayClick();
        SwitchToPrevFrame();
    }
    const CustomStyle nextStyle = IsLastLine() && ShowOkInLastFrame() ? CustomStyle::BTN_OK : CustomStyle::BTN_NEXT;
    if (GUIUtils::DrawButton(rectNext, nullptr, nextStyle)) {
        PlayClick();
        SwithToNextFrame();
    }
}

const Texture* Cutscene::SpeechBgTexture(bool) const {
    Assets* assets = Assets::Instance();
    return assets ? assets->texSpeechBg : nullptr;
}

Rect Cutscene::SpeechTextRect(const Rect& box, bool) const { return box; }

float Cutscene::NarrowSpeechExtra() { return GUIScale::IsNarrowerThanReference() ? 40.0f : 0.0f; }

void Cutscene::DrawConversation() {
    const ConversationLine* line = CurrentLine();
    if (!line || line->message.empty()) return;
    const std::string& text = LanguageUtils::Get(line->message);
    // Nine-sliced, so that the bubble's rounded ends and tail keep their shape in a wide box.
    const NineSlice border{40, 40, 40, 40};
    if (!line->speakingPortrait) {
        GUI::DrawTexture(rectSpeechBg, SpeechBgTexture(false), border);
        GUIUtils::DrawLabel(rectSpeech, text);
        return;
    }
    const Rect& speech = line->showOnRight ? rectSpeechRight : rectSpeechLeft;
    GUI::DrawTexture(speech, SpeechBgTexture(line->showOnRight), border);
    GUIUtils::DrawLabel(SpeechTextRect(speech, line->showOnRight), text);
    GUI::DrawTexture(line->showOnRight ? rectPortraitRight : rectPortraitLeft, line->speakingPortrait);
}

// ---- Layouts ----------------------------------------------------------------------------

// In the top-right corner, in its picture's 2:1 shape, and tall enough for a child's finger.
Rect Cutscene::SkipRect() { return GUIUtils::MakeRect(-100, 4, 96, 48); }

BS_REGISTER_COMPONENT(CutsceneHorizontal);
void CutsceneHorizontal::DescribeFields(TypeBuilder<CutsceneHorizontal>&) {}
CutsceneHorizontal::~CutsceneHorizontal() = default;

void CutsceneHorizontal::SetupLayout() {
    const float s = GUIScale::Scale();
    const float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
    rectNext = GUIUtils::MakeRect(-64, -64, 64, 64);
    rectSkip = SkipRect();
    rectPrev = GUIUtils::MakeRect(0, -64, 64, 64);
    // The picture keeps clear of the Skip button: between the two button columns at the top
    // (a wide screen), or below the button row (a tall one), whichever leaves it larger.
    const float between = std::min({h - 20 * s, w, w - 2 * (w - rectSkip.x)});
    const float below = std::min(h - 20 * s - (rectSkip.y + rectSkip.height), w);
    const float top = below > between ? rectSkip.y + rectSkip.height : 0;
    const float side = std::max(std::max(between, below), 0.0f);
    rectIllustration = {(w - side) / 2, top, side, side};
    rectPortraitLeft = GUIUtils::MakeRect(0, -128, 128, 128);
    rectPortraitRight = GUIUtils::MakeRect(-128, -128, 128, 128);
    const float extra = NarrowSpeechExtra();
    rectSpeech = {80 * s, h - (50 + extra) * s, w - 160 * s, (45 + extra) * s};
    rectSpeechBg = {56 * s, h - (60 + extra) * s, w - 114 * s, (56 + extra) * s};
    rectSpeechLeft = {128 * s, h - (60 + extra) * s, w - 136 * s, (60 + extra) * s};
    rectSpeechRight = {8 * s, h - (60 + extra) * s, w - 136 * s, (60 + extra) * s};
}

BS_REGISTER_COMPONENT(CutsceneVertical);
void CutsceneVertical::DescribeFields(TypeBuilder<CutsceneVertical>&) {}
CutsceneVertical::~CutsceneVertical() = default;

void CutsceneVertical::SetupLayout() {
    const float s = GUIScale::Scale();
    const float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
    rectNext = GUIUtils::MakeRect(-48, -200, 48, 48);
    rectSkip = SkipRect();
    rectPrev = GUIUtils::MakeRect(0, -200, 48, 48);
    // Below the row of the exit and Skip buttons, which would cover its top corners.
    const float top = rectSkip.y + rectSkip.height;
    const float side = std::max(std::min(h - 110 * s - top, w), 0.0f);
    rectIllustration = {(w - side) / 2, top, side, side};
    rectPortraitLeft = GUIUtils::MakeRect(0, -128, 128, 128);
    rectPortraitRight = GUIUtils::MakeRect(-128, -128, 128, 128);
    rectSpeech = {8 * s, h - 150 * s, w - 16 * s, 150 * s};
    // Narration lines have no speech box in portrait.
    rectSpeechBg = {};
    rectSpeechLeft = {128 * s, h - 150 * s, w - 136 * s, 150 * s};
    rectSpeechRight = {8 * s, h - 150 * s, w - 136 * s, 150 * s};
}
