// Build switches, fixed for a build (CMake options BRAINSPROUTS_RELEASE and
// BRAINSPROUTS_FOR_SCREENSHOTS).
#pragma once

#ifndef BRAINSPROUTS_RELEASE_BUILD
#define BRAINSPROUTS_RELEASE_BUILD 1
#endif
#ifndef BRAINSPROUTS_FOR_SCREENSHOTS_BUILD
#define BRAINSPROUTS_FOR_SCREENSHOTS_BUILD 0
#endif

struct GameVersion {
    // No debug items on the start screen.
    static constexpr bool RELEASE = BRAINSPROUTS_RELEASE_BUILD != 0;
    // The W key wins the current round of a minigame.
    static constexpr bool WITH_CHEATS = true;
    // The screenshot key stays for the run; the resolution screen offers device sizes.
    static constexpr bool FOR_SCREENSHOTS = BRAINSPROUTS_FOR_SCREENSHOTS_BUILD != 0;
};
