#include "services/parental_gate.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/imgui/gui.h"
#include "engine/platform/platform.h"
#include "framework/assets.h"
#include "framework/audio_utils.h"
#include "framework/game_slots.h"
#include "gui/gui_scale.h"
#include "gui/gui_utils.h"
#include "gui/popup.h"

BS_REGISTER_COMPONENT(ParentalGate);
void ParentalGate::DescribeFields(bs::TypeBuilder<ParentalGate>& t) {
    t.Field("relBtnSpacing", &ParentalGate::relBtnSpacing);
    t.Field("audioSource", &ParentalGate::audioSource);
    t.Requires<bs::AudioSource>();
}

namespace {
// The gate's class-wide values, for the run.
struct GateState {
    bool isEnabled = true;
    bs::Ref<ParentalGate> instance;
};
GateState& Kept() { return GameLocal<GateState>(GameSlot::ParentalGate); }
}  // namespace

bool ParentalGate::IS_ENABLED() { return Kept().isEnabled; }
void ParentalGate::SetIsEnabled(bool enabled) { Kept().isEnabled = enabled; }
ParentalGate* ParentalGate::instance() { return Kept().instance.get(); }

// A Ref reads as empty from the moment its component is destroyed, so a gate that went with its
// scene object never blocks the screens, whether or not OnDisable has run yet.
bool ParentalGate::IsShown() { return instance() != nullptr; }

ParentalGate* ParentalGate::Show() {
    if (!IsShown()) {
        Assets* assets = Assets::Instance();
        ParentalGate* original = assets ? assets->templateParentalGate.get() : nullptr;
        ParentalGate* gate = original ? bs::Instantiate(original, {0, 0, 0}) : nullptr;
        if (!gate) return nullptr;
        Kept().instance = gate;
    }
    return instance();
}

void ParentalGate::OpenURLWithExplanation(const std::string& url, const std::string& explanation) {
    if (!IS_ENABLED()) {
        bs::Platform::OpenAddress(url);
        return;
    }
    ParentalGate* gate = Show();
    if (!gate) {
        // Without the dialog there is no check, and an address never opens unchecked.
        bs::Log::Error("templateParentalGate is null in Assets: the address " + url + " is not opened");
        return;
    }
    gate->url = url;
    gate->onPassed = nullptr;
    gate->explanation = explanation;
    gate->GenerateMathTask();
}

void ParentalGate::OpenWithExplanation(const std::string& explanation, std::function<void()> onPassed) {
    if (!IS_ENABLED()) {
        if (onPassed) onPassed();
        return;
    }
    ParentalGate* gate = Show();
    if (!gate) {
        // What stands behind the gate is for adults only: without the check it stays closed.
        bs::Log::Error("templateParentalGate is null in Assets: the grown-ups' page is not opened");
        return;
    }
    gate->url.clear();
    gate->onPassed = std::move(onPassed);
    gate->explanation = explanation;
    gate->GenerateMathTask();
}

void ParentalGate::OnAwake() {
    CheckedBehaviour::OnAwake();
    Kept().instance = this;
    LayOut();
}

void ParentalGate::LayOut() {
    const bs::Rect b = Popup::RectBtnCenter();
    const bs::Rect bg = Popup::RectBg();
    // The row stays inside the dialog: on a narrow (upright) one the answers get smaller
    // rather than running off its sides.
    const float fitWidth = (bg.width - 24 * Popup::Unit()) / (MAX_BUTTONS_IN_ROW + MAX_BUTTONS_IN_ROW * relBtnSpacing);
    const float w = std::min(b.width, fitWidth), h = w, s = relBtnSpacing;
    const int columns = std::min(NUM_REPLIES, MAX_BUTTONS_IN_ROW);
    const int rows = (NUM_REPLIES + MAX_BUTTONS_IN_ROW - 1) / MAX_BUTTONS_IN_ROW;
    const float totalWidth = columns * w + (columns - 1) * w * s;
    const float totalHeight = rows * h + (rows - 1) * h * s;
    const float x0 = bs::Screen::Width() * 0.5f - totalWidth * 0.5f;
    const float y0 = (b.y + b.height) - totalHeight;
    for (int i = 0; i < NUM_REPLIES; ++i) {
        const int column = i % MAX_BUTTONS_IN_ROW;
        const int row = i / MAX_BUTTONS_IN_ROW;
        // (column - 1) and (row - 1): the row starts one gap left of centre and one gap above
        // the bottom of the centre button, as the dialog art expects.
        rectReplies[i] = {x0 + w * column + w * (column - 1) * s, y0 + h * row + h * (row - 1) * s, w, h};
    }
    const float closeSize = 48 * Popup::Unit();
    rectClose = {bg.x, bg.y, closeSize, closeSize};
}

void ParentalGate::OnDisable() {
    if (Kept().instance.get() == this) Kept().instance.Reset();
}

void ParentalGate::GenerateMathTask() {
    number1 = bs::Random::Range(MIN_NUMBER_IN_MATH_TASK, MAX_NUMBER_IN_MATH_TASK);
    number2 = bs::Random::Range(MIN_NUMBER_IN_MATH_TASK, MAX_NUMBER_IN_MATH_TASK);
    correctReply = number1 + number2;
    mathTask = std::to_string(number1) + " + " + std::to_string(number2) + " = ?";
    // 0 stands for a button not filled yet. The right reply has to go in before the wrong ones,
    // which are drawn to differ from what is already there.
    replies.fill(0);
    PutCorrectReplyIntoRandomButton();
    PutRandomWrongRepliesIntoOtherButtons();
    sMessage = explanation + "\n\n" + mathTask;
    for (int i = 0; i < NUM_REPLIES; ++i) sReplies[i] = std::to_string(replies[i]);
}

void ParentalGate::PutCorrectReplyIntoRandomButton() { replies[bs::Random::Range(0, NUM_REPLIES)] = correctReply; }

void ParentalGate::PutRandomWrongRepliesIntoOtherButtons() {
    const auto correctAt = std::find(replies.begin(), replies.end(), correctReply) - replies.begin();
    for (int i = 0; i < NUM_REPLIES; ++i) {
        if (i == correctAt) continue;
        int wrong;
        // The bounds are doubled to match a sum of two numbers. Range leaves out its upper bound,
        // so bounds of 10 and 20 would give sums from 20 to 38 and wrong replies from 20 to 39.
        // The range must hold at least NUM_REPLIES different values, or this loop could not end.
        do {
            wrong = bs::Random::Range(MIN_NUMBER_IN_MATH_TASK * 2, MAX_NUMBER_IN_MATH_TASK * 2);
        } while (std::find(replies.begin(), replies.end(), wrong) != replies.end());
        replies[i] = wrong;
    }
}

void ParentalGate::OnGUI() {
    Assets* assets = Assets::Instance();
    if (!assets) return;
    bs::GUI::SetSkin(assets->guiSkin());
    bs::GUI::SetDepth(-100);
    Popup::DrawDialogBg();
    GUIUtils::DrawLabelCentered(Popup::RectMessage(), sMessage, Popup::TextGrowth());
    for (int i = 0; i < NUM_REPLIES; ++i) {
        if (GUIUtils::DrawButton(rectReplies[i], nullptr, CustomStyle::BTN_1_1)) {
            if (replies[i] == correctReply) {
                bs::Destroy(GetSceneObject());
                if (onPassed) {
                    // Moved out first: the callback may replace the scene and this gate with it.
                    auto passed = std::move(onPassed);
                    onPassed = nullptr;
                    passed();
                } else {
                    bs::Platform::OpenAddress(url);
                }
            } else {
                AudioUtils::PlaySound(audioSource.get(), assets->audioWrongTap);
                GenerateMathTask();
            }
        }
        GUIUtils::DrawHeader(rectReplies[i], sReplies[i], Popup::TextGrowth());
    }
    if (GUIUtils::DrawButton(rectClose, nullptr, CustomStyle::BTN_CLOSE)) bs::Destroy(GetSceneObject());
}
