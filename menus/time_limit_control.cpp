#include "menus/time_limit_control.h"

#include <algorithm>
#include <iterator>

#include "engine/core/asset.h"
#include "engine/imgui/gui.h"
#include "framework/assets.h"
#include "framework/audio_utils.h"
#include "framework/screen_time.h"
#include "framework/screen_time_table.h"
#include "gui/gui_utils.h"
#include "localization/language_utils.h"
#include "gui/menu_text.h"

using namespace bs;

int TimeLimitControl::Step(int minutes, int delta) {
    const int* begin = std::begin(ScreenTime::LIMIT_CHOICES);
    const int count = static_cast<int>(std::size(ScreenTime::LIMIT_CHOICES));
    // A value between the choices (none should be) steps from the choice below it.
    int at = 0;
    for (int i = 0; i < count; ++i)
        if (begin[i] <= minutes) at = i;
    return begin[std::clamp(at + delta, 0, count - 1)];
}

std::string TimeLimitControl::Caption(int minutes) {
    if (minutes <= 0) return LanguageUtils::Get("STR_TIME_LIMIT_OFF");
    std::string text = LanguageUtils::Get("STR_TIME_LIMIT_MINUTES");
    const size_t at = text.find("{0}");
    if (at != std::string::npos) text.replace(at, 3, std::to_string(minutes));
    return text;
}

void TimeLimitControl::Layout(const Rect& r) {
    const float button = std::min(r.height * 0.85f, r.width * 0.15f);
    const float y = r.y + (r.height - button) * 0.5f;
    // On a small screen the words need the whole room to stay readable (their smallest size is
    // in pixels): the arrows and the words say it all there.
    const bool withIcon = r.width - 2.4f * button >= 18.0f * MenuText::MIN_READABLE_PX;
    rectIcon = withIcon ? Rect{r.x, y, button, button} : Rect{r.x, y, 0, 0};
    rectLower = {withIcon ? rectIcon.xMax() + button * 0.15f : r.x, y, button, button};
    rectHigher = {r.xMax() - button, y, button, button};
    rectCaption = {rectLower.xMax() + button * 0.1f, r.y, rectHigher.x - button * 0.1f - rectLower.xMax() - button * 0.1f, r.height};
}

void TimeLimitControl::Draw(int childId, AudioSource* audio, float grow, int maxFontSize) {
    const int minutes = ScreenTime::LimitMinutes(childId);
    // The clock full of yellow while a limit is set; the no-limit sign without one.
    if (rectIcon.width > 0) GUI::DrawTexture(rectIcon, AssetRegistry::Get<Texture>(minutes > 0 ? "gui/clock_5" : "gui/clock_no_limit"));
    int delta = 0;
    if (minutes > 0 && GUIUtils::DrawButton(rectLower, nullptr, CustomStyle::BTN_PREV)) delta = -1;
    if (minutes < ScreenTime::MAX_LIMIT_MINUTES && GUIUtils::DrawButton(rectHigher, nullptr, CustomStyle::BTN_NEXT)) delta = 1;
    if (delta != 0) {
        Assets* assets = Assets::Instance();
        AudioUtils::PlaySound(audio, assets ? assets->audioButtonPress : nullptr, 1);
        ScreenTime::SetLimitMinutes(childId, Step(minutes, delta));
    }
    const int now = ScreenTime::LimitMinutes(childId);
    if (now != shownMinutes) {
        shownMinutes = now;
        caption = Caption(now);
    }
    MenuText::DrawBetweenWords(rectCaption, caption, CustomStyle::LABEL_CENTERED, maxFontSize, grow);
}
