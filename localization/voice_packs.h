// Whether a language's voices are there to be said. The desktop ships every language's voices
// with the game. The browser fetches one language's voices when they are first asked for
// (web/page.js), so a first visit loads the voices of the language it plays in, not of all of
// them; until they arrive that language's phrases are simply not said.
#pragma once

#include "engine/l10n/language_code.h"

enum class VoicesState {
    Arriving,  // asked for, still on the way: ask again later
    Here,      // the clips are under sounds/voices/<CODE>/
    Missing,   // they can't be had in this run (the page said why, once)
};

// Asks for them when nobody has yet (the browser starts fetching) and says where they are.
// Cheap enough to ask every frame.
VoicesState VoicesOf(bs::LanguageCode code);
