// A memory card: a back shown while closed, a face shown while open, and the picture it hides,
// made from one of the picture templates it was given. Turning the card plays a short flip: it
// squeezes to nothing and opens out again, and the side shown changes at the middle. The open
// state itself changes at once, so the rules never wait for the animation.
#pragma once

#include <vector>

#include "engine/render/kit_sprite.h"
#include "framework/checked_behaviour.h"
#include "minigames/picture.h"

class CardMemory : public CheckedBehaviour {
    BS_COMPONENT(CardMemory, CheckedBehaviour)
public:
    static constexpr float FLIP_SECONDS = 0.25f;

    void InitWithPictures(const std::vector<bs::Ref<Picture>>& templates);

    bool IsOpen() const { return isOpen; }
    void SetIsOpen(bool open);
    int PictureIndex() const { return nCurPictureIndex; }
    void SetPictureIndex(int index);
    // The size of the back's collider in its own coordinates.
    bs::Vec3 Size() const;

    bool isOjbectPartOfCard(const bs::SceneObject* obj) const;

    // What the card shows now (it lags IsOpen by half a flip).
    bool IsShowingFront() const { return isShowingFront; }
    bool IsFlipping() const { return isFlipping; }
    Picture* CurPicture() const { return curPicture.get(); }
    bs::KitSprite* Back() const { return sprBack.get(); }
    bs::KitSprite* Front() const { return sprFront.get(); }

protected:
    void OnAwake() override;

private:
    void ShowSide(bool front);
    bs::Routine Flip();

    bs::Ref<bs::KitSprite> sprFront;
    bs::Ref<bs::KitSprite> sprBack;
    const std::vector<bs::Ref<Picture>>* templatesPictures = nullptr;
    int nCurPictureIndex = -1;
    bs::Ref<Picture> curPicture;
    bool isOpen = false;
    bool isShowingFront = false;
    bool isFlipping = false;
    float flipBaseScaleX = 1;
};
