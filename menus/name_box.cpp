/*
 * Collects the keyboard's typing into a short UTF-8 name and draws it as a box with a caret. Begin
 * turns the system's text entry on and Stop turns it off, and in between Update must run once per
 * frame to take in that frame's typing. Draw changes no state: it reports a tap, and the caller
 * decides whether to call Begin.
 */
#include "menus/name_box.h"

#include <algorithm>

#include "engine/core/asset.h"
#include "engine/imgui/gui.h"
#include "engine/input/input.h"
#include "gui/gui_utils.h"
#include "gui/menu_text.h"

using namespace bs;

namespace {
// In UTF-8 a byte of the form 10xxxxxx carries on the character before it: of C3 A9 (é) only A9
// passes.
bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }
}  // namespace

int NameBox::CountCharacters(std::string_view s) {
    int n = 0;
    for (char c : s) n += IsContinuation(c) ? 0 : 1;
    return n;
}

// Drops the trailing continuation bytes, then the byte that leads them; an empty string stays
// empty.
void NameBox::EraseLastCharacter(std::string& s) {
    while (!s.empty() && IsContinuation(s.back())) s.pop_back();
    if (!s.empty()) s.pop_back();
}

void NameBox::Begin(std::string_view name) {
    text.assign(name);
    editing = true;
    Input::SetTextEntry(true);
}

void NameBox::Stop() {
    // Only a box that is editing gives text entry back, so a repeated Stop, or the destructor of
    // an idle box, cannot end another box's typing.
    if (editing) Input::SetTextEntry(false);
    editing = false;
}

bool NameBox::Update() {
    if (!editing) return false;
    // Character by character, so that a long paste stops at the limit on a whole character.
    std::string_view typed = Input::TypedText();
    // What is left over once the name is full is dropped, not kept for the next frame.
    while (!typed.empty() && CountCharacters(text) < maxCharacters) {
        size_t n = 1;
        while (n < typed.size() && IsContinuation(typed[n])) ++n;
        // Line breaks and other control characters have no place in a one-line name.
        if (static_cast<unsigned char>(typed[0]) >= 0x20 && typed[0] != 0x7F) text.append(typed.substr(0, n));
        typed.remove_prefix(n);
    }
    if (Input::GetKeyDown(Key::Backspace)) EraseLastCharacter(text);
    if (Input::GetKeyDown(Key::Enter)) {
        Stop();
        return true;
    }
    return false;
}

bool NameBox::Draw(const Rect& rect, std::string_view hint, float grow, float reservedRight) {
    GUI::DrawTexture(rect, AssetRegistry::Get<Texture>("gui/label_bg"), NineSlice{20, 20, 20, 20});
    const bool tapped = GUIUtils::DrawInvisibleButton({rect.x, rect.y, rect.width - reservedRight, rect.height});
    const float left = rect.height * 0.25f;
    // With a height of 40 and 32 reserved, the text starts 10 in and ends 36 before the right
    // edge.
    const Rect inner{rect.x + left, rect.y, rect.width - left - std::max(left, reservedRight + rect.height * 0.1f), rect.height};
    if (editing) {
        // The caret goes on a copy, so it never gets into the name itself.
        shown = text;
        shown += "|";
        MenuText::Draw(inner, shown, CustomStyle::LABEL, 0.5f, grow);
    } else if (text.empty()) {
        GUI::SetColor({1, 1, 1, 0.7f});
        MenuText::Draw(inner, hint, CustomStyle::LABEL, 0.45f, grow);
        GUI::SetColor(Color::White());
    } else {
        MenuText::Draw(inner, text, CustomStyle::LABEL, 0.5f, grow);
    }
    return tapped;
}
