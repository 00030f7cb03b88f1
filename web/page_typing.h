// The device's keyboard in the browser. A phone opens its on-screen keyboard only for a focused
// text field, so while a name box takes typing the page (web/page.js) focuses a hidden one, and
// what is typed into it becomes the game's typing here.
#pragma once

namespace bs {

// The page's typing since the last frame, as SDL's own events (typed text, Backspace, Enter):
// the game reads them as a desktop keyboard's. Call before the frame polls its events.
void TakePageTyping();
// Tells the page when a box starts or stops taking typing, so it opens or closes the keyboard.
// Call after the frame.
void TellPageOfTextEntry();

}  // namespace bs
