// A one-line box a grown-up types a name into: tapped, it takes the keyboard's typing (the
// system composes accents and other scripts); Backspace takes back the last character, Enter
// keeps the name, Escape (through the screen) gives the box up with the name as it was. Holds
// at most `maxCharacters` characters. While it edits, the typing keys reach nothing else.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/math.h"

class NameBox {
public:
    explicit NameBox(int maxCharacters) : maxCharacters(maxCharacters) {}
    ~NameBox() { Stop(); }
    NameBox(const NameBox&) = delete;
    NameBox& operator=(const NameBox&) = delete;

    // Editing starts from `name`.
    void Begin(std::string_view name);
    // Stops editing; the text stays as typed.
    void Stop();
    bool IsEditing() const { return editing; }
    const std::string& Text() const { return text; }

    // This frame's typing and keys; true when Enter asked to keep the name (editing stops).
    bool Update();
    // The box, the text (or `hint`, faded, while it is empty and not editing) and, while
    // editing, a caret after the text. `reservedRight` pixels at the box's right end are left
    // to a button drawn there. True in the pass it was tapped.
    bool Draw(const bs::Rect& rect, std::string_view hint, float grow, float reservedRight = 0);

    // Drops the last character (UTF-8) of `text`.
    static void EraseLastCharacter(std::string& text);
    static int CountCharacters(std::string_view text);

private:
    int maxCharacters;
    bool editing = false;
    std::string text, shown;
};
