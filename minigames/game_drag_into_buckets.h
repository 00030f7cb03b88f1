// Drag into buckets, a sorting game: every sprite belongs in one bucket and a bucket takes one
// sprite. The child drags a sprite onto a bucket, or taps a sprite (it gets a highlight) and
// then a bucket; a drop on an occupied bucket or on another sprite swaps the two. Once every
// sprite lies in a bucket the green tick checks the arrangement against the solution; before
// that it is shown faint, and a press makes the pictures still to place hop.
// Drags come straight from the touch tracker on the same object; taps through the pointer.
#pragma once

#include <vector>

#include "engine/physics/physics.h"
#include "engine/render/kit_sprite.h"
#include "framework/game.h"
#include "input/multicast_event.h"
#include "input/touch_screen.h"

class GameDragIntoBuckets : public Game {
    BS_COMPONENT(GameDragIntoBuckets, Game)
public:
    struct PlacementInBucket {
        BS_RECORD(PlacementInBucket)
        bs::Ref<bs::KitSprite> sprite;
        bs::Ref<bs::KitSprite> bucket;
    };

    std::vector<bs::Ref<bs::KitSprite>> buckets;
    std::vector<PlacementInBucket> solution;
    bs::Ref<bs::KitSprite> templateSpriteHighlight;
    float highlightScale = 1;
    bs::Vec3 highlightOffset{0, 0, 0.1f};
    bs::Vec3 bucketSlotOffset{0, 0, -0.1f};
    bool putRandomlyIntoBacketAtStart = false;
    // How strongly the tick shows while pictures are still loose.
    static constexpr float TICK_NOT_READY_ALPHA = 0.7f;

    void OnObjectTapped(bs::SceneObject* obj) override;
    // A picture not yet in its bucket, dragged there; the tick once all are right.
    ShownMove MoveToShow() override;
    void OnEnable() override;
    void OnDisable() override;

    // Touch handlers (screen pixels, origin bottom left).
    void OnTouchDown(bs::Vec3 touchPos);
    void OnDrag(bs::Vec3 vDistance, bs::Vec3 newPos);
    void OnTouchUp(bs::Vec3 touchPos);
    void OnCanceledTap();

    // Read by tests and tools.
    const std::vector<bs::Ref<bs::KitSprite>>& Sprites() const { return sprites; }
    const std::vector<PlacementInBucket>& CurPlacement() const { return curPlacement; }
    bs::KitSprite* SelectedSprite() const { return selectedSprite.get(); }
    bs::KitSprite* DraggedSprite() const { return draggedSprite.get(); }
    bs::KitSprite* GetSpriteInBucket(const bs::KitSprite* bucket) const;
    // The bucket the sprite lies in now, or nullptr.
    bs::KitSprite* GetBucketOfSprite(const bs::KitSprite* sprite) const;
    bs::Vec3 InitialSpritePos(size_t k) const { return k < initialSpritePos.size() ? initialSpritePos[k] : bs::Vec3{}; }
    bool AreAllSpritesPlaced() const;
    bool IsEachSpriteInCorrectBucket() const;
    // Columns of the upright grid the pieces stand in now; 0 for the authored layout.
    int GridColumns() const { return gridColumns; }

protected:
    void OnAwake() override;
    void StartNewRound() override;
    void DrawCustomGameGUI() override;
    bool AreVictoryConditionsMet() override;
    // Scales and moves the authored buckets and pictures, as one group, into the play area.
    void PlacePieces() override;
    // Where a point of the last placement lies in the current one (after a PlacePieces): it
    // moves with the bucket or start place nearest to `anchor` (by default, itself).
    bs::Vec3 Refitted(bs::Vec3 p, bs::Vec3 anchor) const;
    bs::Vec3 Refitted(bs::Vec3 p) const { return Refitted(p, p); }
    // The parts of PlacePieces: the scale (and grid) that shows the pieces largest in `area`,
    // with the layout's lowest and highest point; and moving the pieces to the new slots.
    void ChooseFit(const Area& area, float& bottom, float& top);
    float FitScaleOf(const Area& area, int columns, std::vector<bs::Vec3>& at, float& bottom, float& top);
    void MovePiecesToSlots();

    void EnableTouchEvents();
    void DisableTouchEvents();
    void RemoveAllSpritesFromBuckets();
    void PlaceSpritesAtRoundStart();
    void PutSpritesOnInitialPos();
    void PutSpritesRandomlyIntoBuckets();
    void PutSpriteIntoEmptyBucket(bs::KitSprite* sprite, bs::KitSprite* bucket);
    void AttemptToPutSpriteIntoBucket(bs::KitSprite* sprite, bs::KitSprite* bucket);
    void SwapSprites(bs::KitSprite* s1, bs::KitSprite* s2);
    PlacementInBucket* GetPlacementOfSprite(const bs::KitSprite* sprite);
    bool IsPlacemenetPresent(const PlacementInBucket& placement) const;
    // The sprite's entry of the solution (empty when it has none).
    PlacementInBucket SolutionOf(const bs::KitSprite* sprite) const;
    void UnmarkAllSprites();

    std::vector<bs::Ref<bs::KitSprite>> sprites;
    std::vector<PlacementInBucket> curPlacement;

private:
    void SelectSprite(bs::KitSprite* sprite);
    void DeselectSprite();
    void MarkSprite(bs::KitSprite* sprite);
    void UnmarkSprite(bs::KitSprite* sprite);
    bool IsSpriteInSolution(const bs::KitSprite* sprite) const;
    bs::KitSprite* GetSpriteUnderDraggedSprite() const;
    bs::KitSprite* GetBucketUnderDraggedSprite() const;
    bool IsSpriteUnderDrag(const bs::KitSprite* sprite, bool checkDraggedSpriteCenter) const;
    bool RayHit(bs::Vec3 screenPos, bs::RaycastHit& hit) const;
    void BuildSpritesList();
    void RememberInitialPosOfSprites();
    void EnsureAllBucketsReal();
    void EnsureNoDuplicatesInSolution();
    void EnsureEnoughBuckets();

    bs::Ref<TouchScreen> touchScreen;
    std::vector<bs::Vec3> initialSpritePos;
    // The authored group's bounds, and the scale and offset (x, y) it is placed with now and was
    // placed with before the last PlacePieces.
    float designLeft = 0, designRight = 0, designBottom = 0, designTop = 0;
    float fitScale = 1, prevFitScale = 1;
    // The authored places of the buckets and the pictures, and half the largest of each.
    std::vector<bs::Vec3> designBucketAt, designSpriteAt;
    bs::Vec3 bucketHalf, spriteHalf;
    // Lays the slots (buckets, then pictures) out in `columns` columns (0: as authored) in
    // design units, and returns the layout's width.
    float LayOutDesign(int columns, std::vector<bs::Vec3>& at) const;
    // The slots in design units for the layout in use, and placed now and before the last
    // PlacePieces (reused, so a relayout allocates nothing once sized).
    std::vector<bs::Vec3> designSlots, gridSlots, slotsNow, slotsBefore;
    int gridColumns = 0;
    bs::Ref<bs::KitSprite> selectedSprite;
    bs::Ref<bs::KitSprite> draggedSprite;
    bs::Vec3 lastDragPos;
    bs::Vec3 initialDraggedSpritePos;
    bool hasDragged = false;
    TouchSubscription touchEvents;
    std::vector<bs::Ref<bs::KitSprite>> freeBuckets;  // reused by every deal
};
