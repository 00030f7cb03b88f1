// The adult check in front of external links: an explanation of where the link leads, a sum of
// two two-digit numbers and five numbered answers. Only the right answer opens the address; a
// wrong one plays the error sound and poses a new sum; the close button opens nothing. While a
// gate is on screen no screen behind it may draw or take any of its own controls; every screen
// asks IsShown() at the start of its GUI pass.
#pragma once

#include <array>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/function.h"
#include "engine/core/math.h"
#include "framework/checked_behaviour.h"

class ParentalGate : public CheckedBehaviour {
    BS_COMPONENT(ParentalGate, CheckedBehaviour)
public:
    // A build switch: when false, links open at once without the gate. The value is the run's:
    // SetIsEnabled (tests) lasts until the run ends.
    static bool IS_ENABLED();
    static void SetIsEnabled(bool enabled);
    static constexpr int NUM_REPLIES = 5;
    static constexpr int MAX_BUTTONS_IN_ROW = 5;
    static constexpr int MIN_NUMBER_IN_MATH_TASK = 11;
    static constexpr int MAX_NUMBER_IN_MATH_TASK = 24;  // exclusive

    // The gate on screen, or nullptr; a destroyed gate counts as none even before it is cleared.
    static ParentalGate* instance();
    static bool IsShown();

    // The only way in: shows the gate for `url` (reusing a gate already shown, with a new sum),
    // or opens `url` at once when the gate is switched off. The address is opened later, in the
    // GUI pass of the right answer, by the platform.
    static void OpenURLWithExplanation(const std::string& url, const std::string& explanation);
    // The same check in front of a place inside the app (the parents' page): `onPassed` runs in
    // the GUI pass of the right answer, after the gate is gone; the close button runs nothing.
    static void OpenWithExplanation(const std::string& explanation, std::function<void()> onPassed);

    // Gap between answer buttons as a fraction of a button's width or height.
    float relBtnSpacing = 0.1f;
    // The gate's own source for the error sound (a required sibling).
    bs::Ref<bs::AudioSource> audioSource;

    void OnGUI() override;
    void OnDisable() override;
    void OnViewportChanged() override { LayOut(); }

    // What the gate shows, for tests and screenshots.
    const std::string& Url() const { return url; }
    const std::string& Explanation() const { return explanation; }
    const std::string& MathTask() const { return mathTask; }
    int Number1() const { return number1; }
    int Number2() const { return number2; }
    int CorrectReply() const { return correctReply; }
    const std::array<int, NUM_REPLIES>& Replies() const { return replies; }
    const std::array<bs::Rect, NUM_REPLIES>& RectReplies() const { return rectReplies; }
    const bs::Rect& RectClose() const { return rectClose; }

protected:
    void OnAwake() override;

private:
    // The answer buttons and the close button over the shared dialog frame.
    void LayOut();
    void GenerateMathTask();
    void PutCorrectReplyIntoRandomButton();
    void PutRandomWrongRepliesIntoOtherButtons();

    static ParentalGate* Show();

    std::string url;
    std::function<void()> onPassed;  // set instead of an address
    std::string explanation;
    std::array<bs::Rect, NUM_REPLIES> rectReplies{};
    int number1 = 0, number2 = 0;
    int correctReply = 0;
    std::string mathTask;
    std::array<int, NUM_REPLIES> replies{};
    bs::Rect rectClose;
    // Made when the sum changes, so that the GUI passes allocate nothing.
    std::string sMessage;
    std::array<std::string, NUM_REPLIES> sReplies;
};
