// Language codes of the localization package: the value that says which language is current,
// and its code name (the enumerator's name, "EN", "PT_BR"), which names the language file and
// keys every per-language table. The numbering is fixed: content and saved data rely on it.
#pragma once

#include <optional>
#include <string_view>

namespace bs {

// In numbering order, N (no language) = 0 ... ZH_TW = 146. The two-letter codes are
// alphabetical except that HI (42) stands before HE (43).
#define BS_LANGUAGE_CODES(X) \
    X(N) X(AA) X(AB) X(AF) X(AM) X(AR) X(AS) X(AY) X(AZ) X(BA) X(BE) X(BG) \
    X(BH) X(BI) X(BN) X(BO) X(BR) X(CA) X(CO) X(CS) X(CY) X(DA) X(DE) X(DZ) \
    X(EL) X(EN) X(EO) X(ES) X(ET) X(EU) X(FA) X(FI) X(FJ) X(FO) X(FR) X(FY) \
    X(GA) X(GD) X(GL) X(GN) X(GU) X(HA) X(HI) X(HE) X(HR) X(HU) X(HY) X(IA) \
    X(ID) X(IE) X(IK) X(IN) X(IS) X(IT) X(IU) X(IW) X(JA) X(JI) X(JW) X(KA) \
    X(KK) X(KL) X(KM) X(KN) X(KO) X(KS) X(KU) X(KY) X(LA) X(LN) X(LO) X(LT) \
    X(LV) X(MG) X(MI) X(MK) X(ML) X(MN) X(MO) X(MR) X(MS) X(MT) X(MY) X(NA) \
    X(NE) X(NL) X(NO) X(OC) X(OM) X(OR) X(PA) X(PL) X(PS) X(PT) X(QU) X(RM) \
    X(RN) X(RO) X(RU) X(RW) X(SA) X(SD) X(SG) X(SH) X(SI) X(SK) X(SL) X(SM) \
    X(SN) X(SO) X(SQ) X(SR) X(SS) X(ST) X(SU) X(SV) X(SW) X(TA) X(TE) X(TG) \
    X(TH) X(TI) X(TK) X(TL) X(TN) X(TO) X(TR) X(TS) X(TT) X(TW) X(UG) X(UK) \
    X(UR) X(UZ) X(VI) X(VO) X(WO) X(XH) X(YI) X(YO) X(ZA) X(ZH) X(ZU) X(EN_US) \
    X(EN_UK) X(PT_BR) X(ZH_TW)

enum class LanguageCode : int {
#define BS_LANGUAGE_CODE_ENUM(name) name,
    BS_LANGUAGE_CODES(BS_LANGUAGE_CODE_ENUM)
#undef BS_LANGUAGE_CODE_ENUM
};

inline constexpr int kLanguageCodeCount = 147;

// "EN" for LanguageCode::EN; "" for a value outside the enumeration.
std::string_view LanguageCodeName(LanguageCode code);
// The code whose name is exactly `name` (case-sensitive); nullopt for anything else.
std::optional<LanguageCode> LanguageCodeFromName(std::string_view name);

}  // namespace bs
