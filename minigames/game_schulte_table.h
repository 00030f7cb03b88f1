// The Schulte table: shuffled sprites (as a rule numbers) lie on the tiles of a table, and the
// child taps them in their fixed order as fast as possible. A small copy of the sprite to find
// next stands left of the table; the timer runs from the first correct tap to the last.
#pragma once

#include <vector>

#include "minigames/game_with_table.h"

class GameSchulteTable : public GameWithTable {
    BS_COMPONENT(GameSchulteTable, GameWithTable)
public:
    // The sprites in the order they must be tapped: objects of the scene itself, which this
    // component moves, scales and destroys.
    std::vector<bs::Ref<bs::SceneObject>> spritesCorrectSequence;

    void OnObjectTapped(bs::SceneObject* obj) override;
    // The tile of the number to tap next.
    ShownMove MoveToShow() override;

    int SequenceStep() const { return sequenceStep; }
    bs::SceneObject* NextSpriteTip() const { return nextSpriteTip.get(); }
    bs::Vec3 NextSpriteTipPos() const { return nextSpriteTipPos; }
    // The sprite lying on tile `tileIndex`, or nullptr.
    bs::SceneObject* PlacedSprite(int tileIndex) const;

protected:
    void OnAwake() override;
    void StartNewRound() override;
    bool AreVictoryConditionsMet() override;
    void PlacePieces() override;
    // The tip's frame and a little air on both sides.
    float AsideWidth() const override { return nextSpriteTipSize + 0.1f; }
    // Left of the largest table the field allows.
    float AuthoredAsideCenterX() const override { return tableCenterPos.x - fieldMaxWidth / 2 - nextSpriteTipSize / 2 - 0.05f; }
    float AsideHalfWidth() const override { return nextSpriteTipSize / 2; }

private:
    void EnsureEnoughSprites();
    void CropUnneededSprites();
    void ScaleSpritesToFitTileSize();
    void CreateNextSpriteTip();
    void ReshuffleSprites();
    void ShowNextSpriteTip();
    static bool IsTapOnSpriteOrItsChildren(const bs::SceneObject* sprite, const bs::SceneObject* tappedSprite);
    bool IsTileUnderCurSpriteInSequence(int tileIndex) const;
    void OnCorrectTap();

    int sequenceStep = 0;
    float nextSpriteTipSize = 0.25f;
    float nextSpriteTipScale = 0;
    bs::Vec3 nextSpriteTipPos;
    bs::Ref<bs::SceneObject> nextSpriteTip;
    bs::Ref<bs::SceneObject> nextSpriteTipFrame;
    std::vector<int> freeTiles;  // kept between rounds so that a reshuffle reuses its storage
};
