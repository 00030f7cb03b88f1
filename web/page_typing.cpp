#include "web/page_typing.h"

#include <SDL.h>
#include <emscripten.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "engine/input/input.h"

// The page hands over a frame's share of its typing: one key as its control character ("\b"
// Backspace, "\r" Enter; a name never holds those) or typed text. 0 when nothing waits.
EM_JS(int, TakeTypingFromPage, (char* buffer, int size), {
    const piece = Module.takeTyping ? Module.takeTyping(size - 1) : "";
    if (!piece) return 0;
    stringToUTF8(piece, buffer, size);
    return 1;
});
EM_JS(void, TellPageTextEntry, (int on), { if (Module.onTextEntry) Module.onTextEntry(on !== 0); });

namespace bs {

namespace {
bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

void PushKey(SDL_Keycode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = key;
    SDL_PushEvent(&e);
    e.type = SDL_KEYUP;
    e.key.state = SDL_RELEASED;
    SDL_PushEvent(&e);
}

// In pieces that fit an SDL text event, each cut at a character's start.
void PushText(std::string_view text) {
    constexpr size_t piece = sizeof(SDL_TextInputEvent::text) - 1;
    while (!text.empty()) {
        size_t n = std::min(text.size(), piece);
        if (n < text.size())
            while (n > 0 && IsContinuation(text[n])) --n;
        if (n == 0) return;  // not UTF-8: nothing a name can hold
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        text.copy(e.text.text, n);
        SDL_PushEvent(&e);
        text.remove_prefix(n);
    }
}
}  // namespace

void TakePageTyping() {
    char buffer[512];
    if (TakeTypingFromPage(buffer, sizeof buffer) == 0) return;
    std::string_view queued(buffer);
    std::string text;
    for (char c : queued) {
        if (c != '\b' && c != '\r') {
            text += c;
            continue;
        }
        PushText(text);
        text.clear();
        PushKey(c == '\b' ? SDLK_BACKSPACE : SDLK_RETURN);
    }
    PushText(text);
}

void TellPageOfTextEntry() {
    static bool told = false;
    const bool on = Input::IsTextEntry();
    if (on == told) return;
    told = on;
    TellPageTextEntry(on ? 1 : 0);
}

}  // namespace bs
