// The correction task, a proof-reading test of attention: a table of tiles is filled with a
// random sequence of a few sprite types, and a sample of one type stands in a frame left of the
// table. The child marks every occurrence of that type; the round is won when all are marked.
// The timer runs from the start of the round.
#pragma once

#include <vector>

#include "engine/render/kit_sprite.h"
#include "minigames/game_with_table.h"

class GameCorrectionTask : public GameWithTable {
    BS_COMPONENT(GameCorrectionTask, GameWithTable)
public:
    std::vector<bs::Ref<bs::KitSprite>> templateSprites;
    int spriteTypesPerRound = 4;
    bs::Ref<bs::KitSprite> templateSpriteToMark;
    bool pickRandomSpriteToMark = false;
    bs::Ref<bs::KitSprite> templateSpriteToMarkBg;
    bs::Ref<bs::KitSprite> templateSpriteHighlight;

    void OnObjectTapped(bs::SceneObject* obj) override;
    // The first tile still to mark.
    ShownMove MoveToShow() override;

    // Read by tests and tools: the round as it stands.
    int NumToMark() const { return numToMark; }
    bs::KitSprite* SpriteOnTile(int tile) const;
    bool NeedsMark(int tile) const { return InRange(tile) && needToMarkSprite[static_cast<size_t>(tile)]; }
    bool HasMark(int tile) const { return InRange(tile) && hasMarkedSprite[static_cast<size_t>(tile)]; }
    bs::SceneObject* SpriteToMark() const { return spriteToMark.get(); }
    bs::SceneObject* SpriteToMarkBg() const { return spriteToMarkBg.get(); }
    const std::vector<bs::Ref<bs::KitSprite>>& ParticipatingSpriteTypes() const { return participatingSpriteTypes; }

protected:
    void StartNewRound() override;
    bool AreVictoryConditionsMet() override;
    void PlacePieces() override;
    // The sample's frame (1.4 tiles at 0.8) and a gap.
    float AsideWidthInTiles() const override { return 1.3f; }
    float AuthoredAsideCenterX() const override { return tableCenterPos.x - fieldMaxWidth / 2 - tileSize * 0.6f; }
    float AsideHalfWidth() const override { return tileSize * 0.56f; }

private:
    void CleanUp();
    void SelectParticipatingSpriteTypes();
    void EnsureParticipatingSpritesHaveSpriteToMark();
    void ShowSpriteToMark();
    void GenerateRandomSpritesSequence();
    int GetTileIndexFromTappedObj(const bs::SceneObject* obj) const;
    bool InRange(int tile) const { return tile >= 0 && static_cast<size_t>(tile) < needToMarkSprite.size(); }

    bs::Ref<bs::SceneObject> spriteToMark;
    bs::Ref<bs::SceneObject> spriteToMarkBg;
    std::vector<bs::Ref<bs::KitSprite>> participatingSpriteTypes;
    std::vector<bs::Ref<bs::KitSprite>> sprites;
    std::vector<bool> needToMarkSprite;
    std::vector<bool> hasMarkedSprite;
    int numToMark = 0;
    // Kept between rounds so that drawing the types reuses its storage.
    std::vector<bs::Ref<bs::KitSprite>> workingTypes;
};
