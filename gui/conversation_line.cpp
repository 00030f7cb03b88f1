/*
 * Lists the fields of a conversation line for the engine's records, each under its name, and marks
 * the portrait, illustration and voice clip as allowed to be null.
 */
#include "gui/conversation_line.h"

BS_REGISTER_RECORD(ConversationLine)
void ConversationLine::DescribeFields(bs::RecordBuilder<ConversationLine>& r) {
    r.Field("speakingPortrait", &ConversationLine::speakingPortrait).Markers(bs::CanBeNull);
    r.Field("showOnRight", &ConversationLine::showOnRight);
    r.Field("message", &ConversationLine::message);
    r.Field("illustration", &ConversationLine::illustration).Markers(bs::CanBeNull);
    r.Field("audioVoiceover", &ConversationLine::audioVoiceover).Markers(bs::CanBeNull);
}
