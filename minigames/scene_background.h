// The full-screen picture behind a minigame: a texture drawn as a sprite far behind the
// pieces, scaled evenly so that it covers the camera's view on any screen shape (the picture's
// edges are cut off rather than stretched).
#pragma once

#include <string>

#include "engine/core/component.h"

namespace bs {
class KitSprite;
}

class SceneBackground : public bs::Component {
    BS_COMPONENT(SceneBackground, bs::Component)
public:
    bs::Texture* texBackground = nullptr;
    // World z of the picture: behind everything the minigames place around z = 0.
    float depth = 50;

    void Awake() override;
    void LateUpdate() override;

    // The even scale at which a picture of `size` covers a view of `view` (both world units).
    static float CoverScale(bs::Vec2 size, bs::Vec2 view);
    // Asks the renderer to rasterise that scene's background at the size it will cover the
    // screen with, ahead of the scene's load (a finger on the button that opens it): the
    // scene's first frame then waits less for its largest picture. Nothing for a scene without.
    static void PrepareFor(const std::string& sceneName);

private:
    void FitToView();
    bs::Ref<bs::KitSprite> sprite;
    int fittedWidth = -1, fittedHeight = -1;
};
