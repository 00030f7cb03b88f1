// One line of an illustrated conversation, edited in the scene: who speaks (a portrait on the
// left or the right, none for narration), the text key, a picture above and a voice clip.
#pragma once

#include <string>

#include "engine/core/component.h"

struct ConversationLine {
    BS_RECORD(ConversationLine)
    bs::Texture* speakingPortrait = nullptr;
    bool showOnRight = false;
    std::string message;  // text key; empty for a line without text
    bs::Texture* illustration = nullptr;
    bs::AudioClip* audioVoiceover = nullptr;
};
