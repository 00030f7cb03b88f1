// The custom styles of the GUI skin, by index. The skin (content/skins/Skin.json) holds one style
// per value in exactly this order; the values are indices, so none may move.
#pragma once

enum class CustomStyle : int {
    BTN_PLAY = 0,
    BTN_4_1 = 1,
    BTN_CLOSE = 2,
    BTN_SOUND_ON = 3,
    BTN_SOUND_OFF = 4,
    BTN_MUSIC_ON = 5,
    BTN_MUSIC_OFF = 6,
    LABEL = 7,
    BTN_OK = 8,
    BTN_INVISIBLE = 9,
    BTN_NEXT = 10,
    BTN_PREV = 11,
    HEADER = 12,
    LABEL_CENTERED = 13,
    LABEL_SHADE = 14,
    LABEL_CENTERED_SHADE = 15,
    HEADER_SHADE = 16,
    BTN_FACEBOOK = 17,
    BTN_TWITTER = 18,
    BTN_VKONTAKTE = 19,
    BTN_GOOGLE_PLUS = 20,
    BTN_CREDITS = 21,
    BTN_SKIP = 22,
    BTN_Q = 23,
    BTN_4_1_SELECTED = 24,
    BTN_LANGUAGE = 25,
    UNUSED_26 = 26,  // drawn by no screen; keeps the indices after it in place
    BTN_1_1 = 27,
    BTN_5_1 = 28,
    HEADER_WHITE = 29,
    NUM_OF = 30,
};
