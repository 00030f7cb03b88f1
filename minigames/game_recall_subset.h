// Recall subset, a visual memory game in two steps: a few sprites (the subset) are shown in a
// small table; after the child presses the button, a larger set that holds them is shown in a
// new shuffled table, and the child marks the sprites of the subset. OK checks that exactly the
// subset is marked; the back button shows the subset again and clears the marks. Two variants
// decide the sets: drawn at random each round, or fixed by the scene.
#pragma once

#include <string>
#include <vector>

#include "engine/render/kit_sprite.h"
#include "framework/game.h"

class GameRecallSubset : public Game {
    BS_COMPONENT(GameRecallSubset, Game)
public:
    enum class Step { SHOWING_SUBSET = 0, SHOWING_SET = 1, WON = 2, NUM_OF = 3 };

    std::string subsetDisplayInstructions;
    std::string fullSetDisplayInstructions;
    float columnsToRowsRatio = 2;
    float maxTableHeight = 1.6f;
    float maxTableWidth = 2.4f;
    bs::Ref<bs::KitSprite> templateSpriteHighlight;

    void OnObjectTapped(bs::SceneObject* obj) override;
    // Looking: the done button. Recalling: a picture of the subset still unmarked, a wrong mark
    // to take back, or the tick.
    ShownMove MoveToShow() override;

    // Read by tests and tools.
    Step CurStep() const { return curStep; }
    int TableColumns() const { return tableColumns; }
    int TableRows() const { return tableRows; }
    float TileSize() const { return tileSize; }
    const std::vector<bs::Ref<bs::KitSprite>>& FullSet() const { return spritesFullSet; }
    const std::vector<bs::Ref<bs::KitSprite>>& CorrectSubset() const { return spritesCorrectSubset; }
    const std::vector<bs::Ref<bs::KitSprite>>& DisplayedSprites() const { return displayedSprites; }
    const std::vector<bs::Ref<bs::KitSprite>>& MarkedSprites() const { return markedSprites; }
    // Lays out `n` sprites as the game would (tests of the table sizes).
    void DetermineDisplayTableSizeFor(int n);

protected:
    void StartNewRound() override;
    void DrawCustomGameGUI() override;
    bool AreVictoryConditionsMet() override;
    // Sizes the table to the play area and moves the pictures shown there.
    void PlacePieces() override;
    // Fills spritesFullSet and spritesCorrectSubset for the round, the subset within the set.
    virtual void DetermineSetAndSubset() = 0;

    void UnmarkAllSprites();
    static bool Contains(const std::vector<bs::Ref<bs::KitSprite>>& list, const bs::KitSprite* sprite);

    std::vector<bs::Ref<bs::KitSprite>> spritesFullSet;
    std::vector<bs::Ref<bs::KitSprite>> spritesCorrectSubset;

private:
    void ShowSubset();
    void SwitchToFullSet();
    void HideFullSet();
    void HideCorrectSubset();
    void ShowTableWithRandomlyPlacedSprites(const std::vector<bs::Ref<bs::KitSprite>>& list);
    void BuildReschuffledDisplayListFrom(const std::vector<bs::Ref<bs::KitSprite>>& list);
    void DetermineDisplayTableSize();
    void PutSpritesToTheirPositions();
    void PutSpriteIntoTable(bs::KitSprite* sprite, int row, int column);
    bs::Vec3 GetTableCellCenter(int row, int column) const;
    static void ScaleSpriteToFitSize(bs::SceneObject* sprite, float reqSize);
    void UnmarkSprite(bs::KitSprite* sprite);
    void OnSpriteTapped(bs::KitSprite* sprite);
    void ToggleSpriteMarkedState(bs::KitSprite* sprite);
    bool IsSubsetEqualToMarkedList() const;
    void ShakeWrongMarks();

    std::vector<bs::Ref<bs::KitSprite>> displayedSprites;
    int tableColumns = 0;
    int tableRows = 0;
    float tableWidth = 0;
    float tableHeight = 0;
    float tileSize = 0;
    Step curStep = Step::SHOWING_SUBSET;
    std::vector<bs::Ref<bs::KitSprite>> markedSprites;

    static inline const bs::Vec3 designTableCenter{0, 0.2f, 0};
    bs::Vec3 tableCenter = designTableCenter;  // as placed for the current screen
    static constexpr int simpleTableSizes[6][2] = {{0, 0}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {3, 2}};
};

// Draws a new full set from a population of sprites each round, and a subset of it.
class GameRecallSubsetGenerated : public GameRecallSubset {
    BS_COMPONENT(GameRecallSubsetGenerated, GameRecallSubset)
public:
    // Fill an empty population from the shared sprites of Assets.
    bool takeCommonSpritesSet = false;
    std::vector<bs::Ref<bs::KitSprite>> spritesPopulationForRandomPick;
    int fullSetSize = 0;
    int correctSubsetSize = 0;

protected:
    void DetermineSetAndSubset() override;

private:
    void FillPopulationFromCommonSprites();
};

// Both sets come from the scene and stay the same every round; only the order changes.
class GameRecallSubsetPredefined : public GameRecallSubset {
    BS_COMPONENT(GameRecallSubsetPredefined, GameRecallSubset)
public:
    std::vector<bs::Ref<bs::KitSprite>> predefinedCorrectSubset;
    std::vector<bs::Ref<bs::KitSprite>> predefinedDistracting;

protected:
    void DetermineSetAndSubset() override;
};
