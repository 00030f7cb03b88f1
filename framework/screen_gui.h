// The opening that every screen's GUI pass shares: the skin of Assets first; then nothing more
// while the parental gate or the survey is up; then only the loading label while the screen's
// scene load runs. What a screen draws comes after.
#pragma once


namespace bs {
class SceneLoad;
}

namespace ScreenGUI {

// The skin of Assets (none without Assets).
void SetSkin();
// True when the screen draws nothing of its own in this pass; the loading label is drawn here.
bool IsBlocked(const bs::SceneLoad& loadingLevelProgress);
// Both, for a screen with nothing to draw between them: true when the screen draws its controls.
bool Begin(const bs::SceneLoad& loadingLevelProgress);

}  // namespace ScreenGUI
