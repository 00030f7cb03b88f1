/*
 * Alternates a round between a look phase, with the sprites in their solution buckets and touch
 * off, and a recall phase played by the base drag game. isShowingMemorizeInstruction is the switch
 * that the interaction, drawing and hint overrides read. The look phase restores the bucket places
 * in initialBucketPos and a shuffle deals them out, so they are recorded before either runs.
 * ShowTask leaves the look phase, and the back button re-enters it with the same solution.
 */
#include "minigames/game_recall_buckets.h"

#include "engine/core/random.h"
#include "framework/assets.h"
#include "framework/audio_utils.h"
#include "gui/gui_utils.h"

using namespace bs;

BS_REGISTER_COMPONENT(GameRecallBuckets);
void GameRecallBuckets::DescribeFields(TypeBuilder<GameRecallBuckets>& t) {
    t.Field("randomizeSolution", &GameRecallBuckets::randomizeSolution);
    t.Field("reschuffleBucketsWhenRecalling", &GameRecallBuckets::reschuffleBucketsWhenRecalling);
    t.Field("reshuffleBucketsAtStart", &GameRecallBuckets::reshuffleBucketsAtStart);
    t.Field("instructionToMemorize", &GameRecallBuckets::instructionToMemorize);
    t.Field("instructionToRecall", &GameRecallBuckets::instructionToRecall);
    t.Field("isShowingMemorizeInstruction", &GameRecallBuckets::isShowingMemorizeInstruction).Private().NonSerialized();
    t.Field("initialBucketPos", &GameRecallBuckets::initialBucketPos).Private().NonSerialized();
}

bool GameRecallBuckets::IsInteractable() const { return GameDragIntoBuckets::IsInteractable() && !isShowingMemorizeInstruction; }

void GameRecallBuckets::StartNewRound() {
    RememberInitialPosOfBuckets();
    if (reshuffleBucketsAtStart) {
        ReschuffleBuckets();
        // Recorded again because ShowMemorizeInstructions puts the buckets back on
        // initialBucketPos; without this the shuffle just made would be undone.
        RememberInitialPosOfBuckets();
    }
    if (randomizeSolution) RandomizeSolution();
    ShowMemorizeInstructions();
}

void GameRecallBuckets::PlacePieces() {
    GameDragIntoBuckets::PlacePieces();
    // The remembered places follow the new layout too, or the next look phase would restore
    // outdated ones.
    for (Vec3& p : initialBucketPos) p = Refitted(p);
}

void GameRecallBuckets::RememberInitialPosOfBuckets() {
    initialBucketPos.clear();
    // An empty reference still gets an entry, so both lists keep the same indices.
    for (const auto& b : buckets) initialBucketPos.push_back(b ? b->GetSceneObject()->Position() : Vec3{});
}

void GameRecallBuckets::ReschuffleBuckets() {
    freePositions.assign(initialBucketPos.begin(), initialBucketPos.end());
    for (const auto& b : buckets) {
        if (freePositions.empty()) break;
        // Draws without replacement, so no entry is dealt twice: with three places k is picked
        // from 3, then 2, then 1.
        const int k = Random::Range(0, static_cast<int>(freePositions.size()));
        const Vec3 at = freePositions[static_cast<size_t>(k)];
        freePositions.erase(freePositions.begin() + k);
        if (b) b->GetSceneObject()->SetPosition(at);
    }
}

void GameRecallBuckets::RandomizeSolution() {
    freeList.assign(buckets.begin(), buckets.end());
    for (auto& entry : solution) {
        // With fewer buckets than entries the rest keep their configured bucket (a set-up fault
        // that the drag game reports when the scene starts).
        if (freeList.empty()) break;
        const int k = Random::Range(0, static_cast<int>(freeList.size()));
        // Overwrites the configured pairing; the back button shows this drawn one again.
        entry.bucket = freeList[static_cast<size_t>(k)];
        freeList.erase(freeList.begin() + k);
    }
}

void GameRecallBuckets::ShowMemorizeInstructions() {
    PutBucketsOnInitialPlaces();
    // The qualified call matters: the override would call this method again without end.
    GameDragIntoBuckets::StartNewRound();
    PutAllSpritesIntoTheirBuckets();
    isShowingMemorizeInstruction = true;
    instructions = instructionToMemorize;
    DisableTouchEvents();
}

void GameRecallBuckets::PutBucketsOnInitialPlaces() {
    for (size_t i = 0; i < buckets.size() && i < initialBucketPos.size(); ++i)
        if (KitSprite* b = buckets[i].get()) b->GetSceneObject()->SetPosition(initialBucketPos[i]);
}

void GameRecallBuckets::PutAllSpritesIntoTheirBuckets() {
    for (const auto& entry : solution) PutSpriteIntoEmptyBucket(entry.sprite.get(), entry.bucket.get());
}

void GameRecallBuckets::ShowTask() {
    RemoveAllSpritesFromBuckets();
    // Deals out the remembered places without changing initialBucketPos, so the back button can
    // still restore the memorised layout.
    if (reschuffleBucketsWhenRecalling) ReschuffleBuckets();
    PlaceSpritesAtRoundStart();
    instructions = instructionToRecall;
    EnableTouchEvents();
    isShowingMemorizeInstruction = false;
}

void GameRecallBuckets::DrawCustomGameGUI() {
    Assets* assets = Assets::Instance();
    AudioClip* press = assets ? assets->audioButtonPress : nullptr;
    if (isShowingMemorizeInstruction) {
        if (GUIUtils::DrawButton(rectBtnNext, "", CustomStyle::BTN_NEXT)) {
            SetWasClickOnGUI(true);
            AudioUtils::PlaySound(Audio(), press);
            ShowTask();
        }
        // Keeps the base GUI and the back button out of this pass, even when ShowTask has just
        // cleared the flag.
        return;
    }
    GameDragIntoBuckets::DrawCustomGameGUI();
    if (!isRoundWon && GUIUtils::DrawButton(rectBtnBack, "", CustomStyle::BTN_PREV)) {
        SetWasClickOnGUI(true);
        AudioUtils::PlaySound(Audio(), press);
        ShowMemorizeInstructions();
    }
}

ShownMove GameRecallBuckets::MoveToShow() {
    if (isShowingMemorizeInstruction) return ShownMove::Press(rectBtnNext);
    return GameDragIntoBuckets::MoveToShow();
}
