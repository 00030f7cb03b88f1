#include "localization/voice_packs.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <bitset>

// The page's answer: 0 arriving, 1 here, 2 missing. A page without the hook (one that ships the
// voices with the rest of the content) has them all.
EM_JS(int, AskPageForVoices, (const char* name, int length), {
    return Module.brainsproutsVoices ? Module.brainsproutsVoices(UTF8ToString(name, length)) : 1;
});

VoicesState VoicesOf(bs::LanguageCode code) {
    // Once here, the voices stay for the run: no call into the page for them again.
    static std::bitset<256> here;
    const auto index = static_cast<size_t>(code);
    if (index < here.size() && here[index]) return VoicesState::Here;
    const std::string_view name = bs::LanguageCodeName(code);
    const int answer = AskPageForVoices(name.data(), static_cast<int>(name.size()));
    if (answer == 1 && index < here.size()) here[index] = true;
    return answer == 0 ? VoicesState::Arriving : answer == 1 ? VoicesState::Here : VoicesState::Missing;
}
#else
VoicesState VoicesOf(bs::LanguageCode) { return VoicesState::Here; }
#endif
