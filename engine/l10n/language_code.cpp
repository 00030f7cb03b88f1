/*
 * Converts language codes to their names and back through one table generated from the code list,
 * so position and enum value must agree.
 */
#include "engine/l10n/language_code.h"

#include <array>

namespace bs {

namespace {
constexpr std::array<std::string_view, kLanguageCodeCount> kNames = {
#define BS_LANGUAGE_CODE_NAME(name) #name,
    BS_LANGUAGE_CODES(BS_LANGUAGE_CODE_NAME)
#undef BS_LANGUAGE_CODE_NAME
};
// Stops the build if ZH_TW is no longer the last code.
static_assert(static_cast<int>(LanguageCode::ZH_TW) + 1 == kLanguageCodeCount);
}  // namespace

std::string_view LanguageCodeName(LanguageCode code) {
    const int i = static_cast<int>(code);
    // A value outside the table gives an empty view.
    return i >= 0 && i < kLanguageCodeCount ? kNames[static_cast<size_t>(i)] : std::string_view();
}

std::optional<LanguageCode> LanguageCodeFromName(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<LanguageCode>(i);
    return std::nullopt;
}

}  // namespace bs
