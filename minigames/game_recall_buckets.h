// Recall buckets, the memory variant of drag into buckets: first every sprite lies in its
// bucket and the child memorises the arrangement (nothing can be touched); the next button
// takes the sprites out, may move the buckets, and the child rebuilds the arrangement from
// memory as in drag into buckets. The back button shows the arrangement again.
#pragma once

#include <string>
#include <vector>

#include "minigames/game_drag_into_buckets.h"

class GameRecallBuckets : public GameDragIntoBuckets {
    BS_COMPONENT(GameRecallBuckets, GameDragIntoBuckets)
public:
    bool randomizeSolution = false;
    bool reschuffleBucketsWhenRecalling = true;
    bool reshuffleBucketsAtStart = false;
    std::string instructionToMemorize;
    std::string instructionToRecall;

    bool IsInteractable() const override;
    // Looking: the done button; then as in drag into buckets.
    ShownMove MoveToShow() override;

    bool IsShowingMemorizeInstruction() const { return isShowingMemorizeInstruction; }
    bs::Vec3 InitialBucketPos(size_t i) const { return i < initialBucketPos.size() ? initialBucketPos[i] : bs::Vec3{}; }

protected:
    void StartNewRound() override;
    void PlacePieces() override;
    void DrawCustomGameGUI() override;

private:
    void RememberInitialPosOfBuckets();
    void ReschuffleBuckets();
    void RandomizeSolution();
    void ShowMemorizeInstructions();
    void PutBucketsOnInitialPlaces();
    void PutAllSpritesIntoTheirBuckets();
    void ShowTask();

    bool isShowingMemorizeInstruction = false;
    std::vector<bs::Vec3> initialBucketPos;
    std::vector<bs::Vec3> freePositions;         // reused by every shuffle
    std::vector<bs::Ref<bs::KitSprite>> freeList;  // reused by every new solution
};
