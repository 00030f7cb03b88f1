/*
 * Lets pictures be dragged or tapped into buckets and compares where they lie with a configured
 * solution. `curPlacement` holds one entry per picture that lies in a bucket; drops and taps both
 * change it through `AttemptToPutSpriteIntoBucket` and `SwapSprites`, and the tick button checks
 * it. The layout is kept apart from that: the authored places are measured once in `OnAwake`, and
 * `PlacePieces` then fits them, or a grid of fewer columns, into the play area. When the fit
 * changes, each stored position and offset is carried over with the pieces, so a round goes on
 * across a change of window size.
 */
#include "minigames/game_drag_into_buckets.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/imgui/gui.h"
#include "engine/render/camera.h"
#include "framework/tap_feedback.h"
#include "framework/assets.h"
#include "framework/audio_utils.h"
#include "gui/gui_utils.h"
#include "input/touch_screen.h"
#include "localization/localized_voiceover.h"
#include "minigames/sprite_highlight.h"
#include "util/engine_utils.h"

using namespace bs;

BS_REGISTER_RECORD(GameDragIntoBuckets::PlacementInBucket);
// One pairing of a picture with a bucket. The same record describes the wanted `solution` and the
// current `curPlacement`, so the two can be compared entry by entry.
void GameDragIntoBuckets::PlacementInBucket::DescribeFields(RecordBuilder<PlacementInBucket>& r) {
    r.Field("sprite", &PlacementInBucket::sprite);
    r.Field("bucket", &PlacementInBucket::bucket);
}

BS_REGISTER_COMPONENT(GameDragIntoBuckets);
void GameDragIntoBuckets::DescribeFields(TypeBuilder<GameDragIntoBuckets>& t) {
    t.Field("touchScreen", &GameDragIntoBuckets::touchScreen).Private().NonSerialized();
    t.Field("buckets", &GameDragIntoBuckets::buckets);
    t.Field("solution", &GameDragIntoBuckets::solution);
    t.Field("sprites", &GameDragIntoBuckets::sprites).Private().NonSerialized();
    t.Field("initialSpritePos", &GameDragIntoBuckets::initialSpritePos).Private().NonSerialized();
    t.Field("curPlacement", &GameDragIntoBuckets::curPlacement).Private().NonSerialized();
    t.Field("selectedSprite", &GameDragIntoBuckets::selectedSprite).Private().NonSerialized();
    t.Field("draggedSprite", &GameDragIntoBuckets::draggedSprite).Private().NonSerialized();
    t.Field("lastDragPos", &GameDragIntoBuckets::lastDragPos).Private().NonSerialized();
    t.Field("initialDraggedSpritePos", &GameDragIntoBuckets::initialDraggedSpritePos).Private().NonSerialized();
    t.Field("hasDragged", &GameDragIntoBuckets::hasDragged).Private().NonSerialized();
    t.Field("templateSpriteHighlight", &GameDragIntoBuckets::templateSpriteHighlight);
    t.Field("highlightScale", &GameDragIntoBuckets::highlightScale);
    t.Field("highlightOffset", &GameDragIntoBuckets::highlightOffset);
    t.Field("bucketSlotOffset", &GameDragIntoBuckets::bucketSlotOffset);
    t.Field("putRandomlyIntoBacketAtStart", &GameDragIntoBuckets::putRandomlyIntoBacketAtStart);
    t.Requires<TouchScreen>();
}

// ---- Creation and configuration checks ----------------------------------------------------

namespace {
// Spacing of the upright layout, as parts of a piece's size: as the scenes are authored.
constexpr float COLUMN_PITCH_OF_BUCKET = 1.24f, COLUMN_PITCH_OF_PICTURE = 1.4f;
constexpr float ROW_PITCH_OF_BUCKET = 1.2f, ROW_PITCH_OF_PICTURE = 1.4f;
constexpr float GAP_BELOW_BUCKETS = 0.3f;  // world units between the buckets and the pictures
}  // namespace

// Fills `at` with one unscaled slot per piece and returns the width of the whole layout. Zero or
// fewer columns means the authored places.
float GameDragIntoBuckets::LayOutDesign(int columns, std::vector<Vec3>& at) const {
    // Slots: the buckets first, then the pictures' start places, as authored or in a grid.
    const size_t nb = designBucketAt.size(), ns = designSpriteAt.size();
    at.resize(nb + ns);
    if (columns <= 0) {
        std::copy(designBucketAt.begin(), designBucketAt.end(), at.begin());
        std::copy(designSpriteAt.begin(), designSpriteAt.end(), at.begin() + static_cast<long>(nb));
        // Kept above zero because `FitScaleOf` divides by it.
        return std::max(designRight - designLeft, 1e-3f);
    }
    // Buckets and pictures share one pitch, so their columns line up. With a bucket half width of
    // 1 and a picture half width of 0.8 it is the larger of 2.48 and 2.24.
    const float pitch = std::max(bucketHalf.x * 2 * COLUMN_PITCH_OF_BUCKET, spriteHalf.x * 2 * COLUMN_PITCH_OF_PICTURE);
    const size_t c = static_cast<size_t>(columns);
    // Rows fill from the left; a shorter last row stands in the middle.
    auto grid = [&](const std::vector<Vec3>& design, size_t first, float top, float rowPitch) {
        const size_t n = design.size();
        for (size_t i = 0; i < n; ++i) {
            // Five pieces in three columns: row 0 stands at -1, 0 and 1 pitches, and row 1 has two
            // pieces at -0.5 and 0.5.
            const size_t row = i / c, inRow = std::min(c, n - row * c);
            const float x = (static_cast<float>(i % c) - (static_cast<float>(inRow) - 1) / 2) * pitch;
            at[first + i] = {x, top - static_cast<float>(row) * rowPitch, design[i].z};
        }
        // The height of the last row, from which the next block is hung. Five pieces in three
        // columns end one row pitch below `top`; with no pieces it is `top` itself.
        return n ? top - static_cast<float>((n - 1) / c) * rowPitch : top;
    };
    const float lastBucketRow = grid(designBucketAt, 0, 0, bucketHalf.y * 2 * ROW_PITCH_OF_BUCKET);
    if (putRandomlyIntoBacketAtStart) {
        // Dealt into the buckets, a picture never lies loose: its start place needs no room.
        for (size_t i = 0; i < ns; ++i) at[nb + i] = {at[i % std::max<size_t>(nb, 1)].x, at[i % std::max<size_t>(nb, 1)].y, designSpriteAt[i].z};
    } else {
        // From the centre of the last bucket row down to the centre of the first picture row. With
        // that row at -2.4, half heights of 1 and 0.8 and the gap of 0.3, the pictures start at
        // -4.5.
        grid(designSpriteAt, nb, lastBucketRow - bucketHalf.y - GAP_BELOW_BUCKETS - spriteHalf.y, spriteHalf.y * 2 * ROW_PITCH_OF_PICTURE);
    }
    // The widest row may be narrower than the column count. Its width is the distance between the
    // outer centres plus one piece: three columns at pitch 2.48 with half width 1 take 6.96.
    const size_t widest = std::min(c, std::max(nb, ns));
    return (static_cast<float>(widest) - 1) * pitch + 2 * std::max(bucketHalf.x, spriteHalf.x);
}

float GameDragIntoBuckets::FitScaleOf(const Area& area, int columns, std::vector<Vec3>& at, float& bottom, float& top) {
    const float w = LayOutDesign(columns, at);
    if (columns <= 0) bottom = designBottom, top = designTop;
    else {
        // Zero is a valid start for both edges, as the first row of buckets is centred on y 0.
        bottom = top = 0;
        const size_t nb = designBucketAt.size();
        for (size_t i = 0; i < at.size(); ++i) {
            // Slots below `nb` are buckets and the rest are pictures, in the order `LayOutDesign`
            // writes them.
            const float half = i < nb ? bucketHalf.y : spriteHalf.y;
            bottom = std::min(bottom, at[i].y - half), top = std::max(top, at[i].y + half);
        }
    }
    // Never larger than authored; smaller where the screen shows less between the controls.
    return std::max(std::min({1.0f, area.Width() / w, area.Height() / std::max(top - bottom, 1e-3f)}), 1e-3f);
}

// The authored layout; on a tall play area (an upright window) a grid of fewer columns when that
// shows the pieces clearly larger.
void GameDragIntoBuckets::ChooseFit(const Area& area, float& bottom, float& top) {
    // The authored layout is the one to beat, and it stays in force if the area isn't tall enough
    // or no grid does clearly better.
    fitScale = FitScaleOf(area, 0, designSlots, bottom, top);
    gridColumns = 0;
    if (area.Height() > area.Width() * 1.2f) {
        const int most = static_cast<int>(std::max(designBucketAt.size(), designSpriteAt.size()));
        // Two columns at least where there are more than two of a kind: a picture keeps
        // neighbours to compare; a pair may stand in one column.
        const float authored = fitScale;
        // Stops short of `most` columns, which would put each kind in a single row. With one piece
        // of each kind no grid is tried at all.
        for (int columns = most <= 2 ? 1 : 2; columns < most; ++columns) {
            float b = 0, t = 0;
            // The tries go into `gridSlots`, so a rejected grid doesn't overwrite `designSlots`.
            const float scale = FitScaleOf(area, columns, gridSlots, b, t);
            // An authored scale of 0.5 is given up only for more than 0.575. Between grids the
            // comparison is strict, so on a tie the one with fewer columns stays.
            if (scale > authored * 1.15f && scale > fitScale) fitScale = scale, gridColumns = columns, bottom = b, top = t;
        }
        // The winner is laid out again because `gridSlots` holds the last grid tried, which need
        // not be the best one.
        if (gridColumns > 0) LayOutDesign(gridColumns, designSlots);
        else LayOutDesign(0, designSlots);
    }
}

// Fits the layout into the current play area and carries the pieces from their old slots to the
// new ones. It works from the previous result, so it can run at any point of a round.
void GameDragIntoBuckets::PlacePieces() {
    const Area area = PlayArea();
    // The old scale and slots must be saved before `ChooseFit` and the loop below replace them;
    // `Refitted` needs both states.
    prevFitScale = fitScale;
    slotsBefore.assign(slotsNow.begin(), slotsNow.end());
    float bottom = 0, top = 0;
    ChooseFit(area, bottom, top);
    const float h = (top - bottom) * fitScale;
    const float midY = (bottom + top) / 2 * fitScale;
    // The heights the layout's centre can take without an edge leaving the area. With an area from
    // -4 to 4 and a layout 6 high that is -1 to 1.
    const float lowest = area.bottom + h / 2, highest = area.top - h / 2;
    // The authored layout keeps its height where it fits; a grid stands in the middle.
    const float want = gridColumns > 0 ? area.Center().y : midY;
    // When the layout is higher than the area the limits cross, and `std::clamp` must not be
    // called with crossed limits, so the area's centre is used.
    const float y = lowest <= highest ? std::clamp(want, lowest, highest) : area.Center().y;
    // A grid is built around x 0, while the authored layout can lie anywhere.
    const float centreX = gridColumns > 0 ? 0 : (designLeft + designRight) / 2;
    const Vec3 offset{area.Center().x - centreX * fitScale, y - midY, 0};
    slotsNow.resize(designSlots.size());
    for (size_t i = 0; i < designSlots.size(); ++i)
        slotsNow[i] = {offset.x + designSlots[i].x * fitScale, offset.y + designSlots[i].y * fitScale, designSlots[i].z};
    // With a different number of slots the old ones can't be matched by index, so the new ones
    // stand in for them and no piece is shifted from slot to slot.
    if (slotsBefore.size() != slotsNow.size()) slotsBefore.assign(slotsNow.begin(), slotsNow.end());
    MovePiecesToSlots();
}

void GameDragIntoBuckets::MovePiecesToSlots() {
    // All changes are relative to the last placement: from scale 0.8 to 0.6 the ratio is 0.75, and
    // an offset of 0.4 becomes 0.3.
    const float ratio = fitScale / prevFitScale;
    // A picture held while the window changes size stays under the finger: the finger's point
    // goes where the picture goes.
    if (KitSprite* dragged = draggedSprite.get()) lastDragPos = Refitted(lastDragPos, dragged->GetSceneObject()->Position());
    else lastDragPos = Refitted(lastDragPos);
    // Applied only after the finger's point has been refitted above, which needs the held
    // picture's old position. The scale is multiplied and not set, so a piece keeps its authored
    // size relation to the others; z is left alone, so a lifted picture stays in front.
    auto move = [&](KitSprite* k) {
        if (!k) return;
        SceneObject* o = k->GetSceneObject();
        o->SetPosition(Refitted(o->Position()));
        o->localScale = {o->localScale.x * ratio, o->localScale.y * ratio, o->localScale.z};
    };
    for (const auto& s : sprites) move(s.get());
    for (const auto& b : buckets) move(b.get());
    // The stored return places must follow too, or a new round, a missed drop or a cancelled touch
    // would send pictures to places of the old layout.
    for (Vec3& p : initialSpritePos) p = Refitted(p);
    initialDraggedSpritePos = Refitted(initialDraggedSpritePos);
    // The configured offsets are rescaled in place. From the first placement on they hold values
    // for the current scale, so the code that uses them must not scale them again.
    bucketSlotOffset = {bucketSlotOffset.x * ratio, bucketSlotOffset.y * ratio, bucketSlotOffset.z};
    highlightOffset = {highlightOffset.x * ratio, highlightOffset.y * ratio, highlightOffset.z};
}

// Every piece lies at a slot (a bucket's place or a picture's start place) or a little off one
// (a picture in a bucket, one held by the finger): it goes with the slot nearest to `anchor`,
// its offset from it scaled like the pieces.
Vec3 GameDragIntoBuckets::Refitted(Vec3 p, Vec3 anchor) const {
    // Without earlier slots there is nothing to move relative to.
    if (slotsBefore.empty()) return p;
    size_t best = 0;
    float bestDistance = 1e30f;
    // Squared distances are enough to find the nearest slot, and on a tie the first one wins. z
    // plays no part.
    for (size_t i = 0; i < slotsBefore.size(); ++i) {
        const float dx = anchor.x - slotsBefore[i].x, dy = anchor.y - slotsBefore[i].y;
        if (dx * dx + dy * dy < bestDistance) bestDistance = dx * dx + dy * dy, best = i;
    }
    // With a ratio of 0.5 and a slot that moves from x 2 to x 3, a point at 2.4 lands at 3.2.
    const float ratio = fitScale / prevFitScale;
    return {slotsNow[best].x + (p.x - slotsBefore[best].x) * ratio, slotsNow[best].y + (p.y - slotsBefore[best].y) * ratio, p.z};
}

// The order is fixed: the list of pictures comes first because the measuring uses it, the
// measuring must see the pieces as authored, and the start places are remembered only after the
// first placement, so that they belong to the fitted layout. The checks at the end only log.
void GameDragIntoBuckets::OnAwake() {
    Game::OnAwake();
    BuildSpritesList();
    bool any = false;
    Bounds group;
    // The first box starts the group and later ones widen it, so the group doesn't take in the
    // default box it was declared with.
    auto add = [&](const KitSprite* k) {
        if (!k) return;
        const Bounds b = EngineUtils::GetBoundsOfObjectWithItsChildren(k->GetSceneObject());
        if (any) group.Encapsulate(b);
        else group = b, any = true;
    };
    for (const auto& s : sprites) add(s.get());
    for (const auto& b : buckets) add(b.get());
    designLeft = group.Min().x, designRight = group.Max().x, designBottom = group.Min().y, designTop = group.Max().y;
    // The authored places and the largest piece of each kind, for the upright grid.
    designBucketAt.clear();
    designSpriteAt.clear();
    // `extents` are half sizes. Width and height are taken separately, so the result can combine
    // the widest piece with the tallest.
    auto half = [](const KitSprite* k, Vec3& most) {
        const Vec3 e = EngineUtils::GetBoundsOfObjectWithItsChildren(k->GetSceneObject()).extents;
        most = {std::max(most.x, e.x), std::max(most.y, e.y), 0};
    };
    for (const auto& b : buckets)
        if (b) designBucketAt.push_back(b->GetSceneObject()->Position()), half(b.get(), bucketHalf);
    for (const auto& s : sprites)
        if (s) designSpriteAt.push_back(s->GetSceneObject()->Position()), half(s.get(), spriteHalf);
    // Before the first placement the pieces stand where they were authored, at scale 1.
    LayOutDesign(0, slotsNow);
    // `PlacePieces` takes this as the scale before its own, and the pieces still have their
    // authored size here.
    fitScale = 1;
    PlacePieces();
    RememberInitialPosOfSprites();
    EnsureAllBucketsReal();
    EnsureNoDuplicatesInSolution();
    EnsureEnoughBuckets();
}

// Keeps the order of `solution`; duplicates are kept as well and reported later.
void GameDragIntoBuckets::BuildSpritesList() {
    sprites.clear();
    // An entry whose sprite named nothing was reported when the scene loaded; there is nothing
    // of it to move, so it takes no part.
    for (const auto& entry : solution)
        if (entry.sprite) sprites.push_back(entry.sprite);
}

// Entry k belongs to `sprites[k]`, and `PutSpritesOnInitialPos` relies on this pairing.
void GameDragIntoBuckets::RememberInitialPosOfSprites() {
    initialSpritePos.clear();
    for (const auto& s : sprites) initialSpritePos.push_back(s->GetSceneObject()->Position());
}

// Only reports the mismatch. An entry with no bucket at all is passed over here.
void GameDragIntoBuckets::EnsureAllBucketsReal() {
    for (const auto& entry : solution) {
        const KitSprite* b = entry.bucket.get();
        if (b && std::find(buckets.begin(), buckets.end(), entry.bucket) == buckets.end())
            Log::Error(b->ObjectName() + " specified in the solution was not found in the buckets array");
    }
}

// Each pair is compared in both orders, so one duplicate is logged twice. Empty references are not
// counted as duplicates of each other.
void GameDragIntoBuckets::EnsureNoDuplicatesInSolution() {
    for (size_t i = 0; i < solution.size(); ++i)
        for (size_t j = 0; j < solution.size(); ++j) {
            if (i == j) continue;
            if (const KitSprite* s = solution[i].sprite.get(); s && solution[j].sprite.get() == s)
                Log::Error("Duplicate sprite '" + s->ObjectName() + "' found in solutions");
            if (const KitSprite* b = solution[i].bucket.get(); b && solution[j].bucket.get() == b)
                Log::Error("Duplicate bucket '" + b->ObjectName() +
                           "' found in solutions. It's not allowed to put >1 sprites into the same bucket");
        }
}

void GameDragIntoBuckets::EnsureEnoughBuckets() {
    // Spare buckets are allowed; only too few are reported.
    if (buckets.size() >= sprites.size()) return;
    Log::Error("buckets holds " + std::to_string(buckets.size()) + " buckets for " + std::to_string(sprites.size()) +
               " sprites of the solution in " + PrintScriptLocation() + " of scene " +
               SceneManager::ActiveSceneName() + ". Every sprite needs a bucket of its own: add buckets in the Inspector");
}

// ---- Touch events -----------------------------------------------------------------------

void GameDragIntoBuckets::OnEnable() { EnableTouchEvents(); }
// The subscribed handlers hold `this`, so they are dropped as soon as the component is disabled.
void GameDragIntoBuckets::OnDisable() { DisableTouchEvents(); }

void GameDragIntoBuckets::EnableTouchEvents() {
    TouchScreen* ts = touchScreen.get();
    // A second call while subscribed does nothing, so one touch isn't handled twice.
    if (!ts || touchEvents.IsSubscribed()) return;
    touchEvents.Subscribe(ts, {[this](Vec3 p) { OnTouchDown(p); }, [this](Vec3 p) { OnTouchUp(p); }, nullptr,
                               [this](Vec3 d, Vec3 p) { OnDrag(d, p); }, [this] { OnCanceledTap(); }});
}

void GameDragIntoBuckets::DisableTouchEvents() {
    touchEvents.Unsubscribe();
}

// Without a camera this counts as a miss; `hit` is to be read only after a true result.
bool GameDragIntoBuckets::RayHit(Vec3 screenPos, RaycastHit& hit) const {
    const Camera* cam = GameCamera();
    return cam && Physics::Raycast(cam->ScreenPointToRay(screenPos), hit);
}

// Before the first round there is no placement to change, and behind the explanation the child
// can't see it: while either popup is up, a touch picks nothing up.
void GameDragIntoBuckets::OnTouchDown(Vec3 touchPos) {
    if (isRoundWon) return;
    // Cleared before the checks that may return early, so a touch that picks nothing up can't go
    // on with an earlier drag.
    draggedSprite = nullptr;
    hasDragged = false;
    if (isShowingInstructionsAtStart || isShowingGameExplanation) return;
    RaycastHit hit;
    if (!RayHit(touchPos, hit)) return;
    KitSprite* s = hit.object ? hit.object->GetComponent<KitSprite>() : nullptr;
    // Also turns away a null sprite and the buckets, so only pictures of the solution can be
    // picked up.
    if (!IsSpriteInSolution(s)) return;
    // Any running feedback ends before the position is read, or a moment of its swing would be
    // saved as the place to return to.
    TapFeedback::Stop(s->GetSceneObject());
    draggedSprite = s;
    lastDragPos = hit.point;
    initialDraggedSpritePos = s->GetSceneObject()->Position();
}

void GameDragIntoBuckets::OnDrag(Vec3, Vec3 newPos) {
    if (isRoundWon) return;
    KitSprite* dragged = draggedSprite.get();
    // The lift is done once per drag, on its first event. The saved start position lacks it, so
    // going back there also undoes it.
    if (dragged && !hasDragged) {
        // Nearer the camera than everything else while it travels.
        SceneObject* o = dragged->GetSceneObject();
        const Vec3 p = o->Position();
        o->SetPosition({p.x, p.y, p.z - 0.5f});
        hasDragged = true;
    }
    // Any drag ends a selection made by tapping, even one that holds no picture.
    DeselectSprite();
    RaycastHit hit;
    // On a miss the picture waits and `lastDragPos` stays, so the next hit makes up the whole
    // distance.
    if (!RayHit(newPos, hit) || !dragged) return;
    SceneObject* o = dragged->GetSceneObject();
    const Vec3 p = o->Position();
    // Moved by the finger's travel and not to the finger itself, so the picture doesn't jump. Held
    // at 2.3 with its centre at 2, it goes to 2.5 when the finger reaches 2.8.
    o->SetPosition({p.x + hit.point.x - lastDragPos.x, p.y + hit.point.y - lastDragPos.y, p.z});
    lastDragPos = hit.point;
}

void GameDragIntoBuckets::OnTouchUp(Vec3) {
    if (isRoundWon) return;
    KitSprite* dragged = draggedSprite.get();
    // A touch without a drag changes no placement here; taps are handled in `OnObjectTapped`.
    if (hasDragged && dragged) {
        // Pictures are looked for before buckets, because a picture lying in a bucket covers it
        // and is to be swapped.
        if (KitSprite* s = GetSpriteUnderDraggedSprite()) {
            // Back to the start before the swap, since `SwapSprites` exchanges the current
            // positions and would otherwise hand the drop point to the other picture.
            dragged->GetSceneObject()->SetPosition(initialDraggedSpritePos);
            SwapSprites(s, dragged);
        } else {
            // Searched before the picture goes back, as the hit test reads its current position.
            // Without a bucket the picture simply returns to where it was taken from.
            KitSprite* b = GetBucketUnderDraggedSprite();
            dragged->GetSceneObject()->SetPosition(initialDraggedSpritePos);
            if (b) {
                AttemptToPutSpriteIntoBucket(dragged, b);
                // Comes after the placing, which stops any feedback on the picture.
                TapFeedback::Pop(dragged->GetSceneObject());
            }
        }
    }
    draggedSprite = nullptr;
    hasDragged = false;
}

// The placement is changed only on a drop, so restoring the position is enough to undo the drag.
void GameDragIntoBuckets::OnCanceledTap() {
    if (isRoundWon) return;
    Log::Info("OnCanceledTap");
    if (KitSprite* dragged = draggedSprite.get()) dragged->GetSceneObject()->SetPosition(initialDraggedSpritePos);
    draggedSprite = nullptr;
    hasDragged = false;
}

// ---- Hit tests --------------------------------------------------------------------------

bool GameDragIntoBuckets::IsSpriteUnderDrag(const KitSprite* sprite, bool checkDraggedSpriteCenter) const {
    const KitSprite* dragged = draggedSprite.get();
    // The held picture would otherwise always find itself below its own centre.
    if (!sprite || sprite == dragged) return false;
    // The sprite's own box at its position, without its object's scale or rotation.
    const Bounds local = sprite->LocalBounds();
    const Vec3 at = sprite->GetSceneObject()->Position();
    const float x0 = std::min(local.center.x - local.extents.x, local.center.x + local.extents.x) + at.x;
    const float x1 = std::max(local.center.x - local.extents.x, local.center.x + local.extents.x) + at.x;
    const float y0 = std::min(local.center.y - local.extents.y, local.center.y + local.extents.y) + at.y;
    const float y1 = std::max(local.center.y - local.extents.y, local.center.y + local.extents.y) + at.y;
    // The tested point is either the finger's last hit or the held picture's centre. The edges of
    // the box count as inside.
    Vec3 point = lastDragPos;
    if (checkDraggedSpriteCenter) {
        if (!dragged) return false;
        point = dragged->GetSceneObject()->Position();
    }
    return point.x >= x0 && point.x <= x1 && point.y >= y0 && point.y <= y1;
}

KitSprite* GameDragIntoBuckets::GetSpriteUnderDraggedSprite() const {
    // All pictures are tried against the held one's centre before any is tried against the finger,
    // so a match at the centre wins whatever the list order.
    for (bool centre : {true, false})
        for (const auto& s : sprites)
            if (IsSpriteUnderDrag(s.get(), centre)) return s.get();
    return nullptr;
}

KitSprite* GameDragIntoBuckets::GetBucketUnderDraggedSprite() const {
    // The same two passes as for pictures, centre first.
    for (bool centre : {true, false})
        for (const auto& b : buckets)
            if (IsSpriteUnderDrag(b.get(), centre)) return b.get();
    return nullptr;
}

bool GameDragIntoBuckets::IsSpriteInSolution(const KitSprite* sprite) const {
    if (!sprite) return false;
    for (const auto& entry : solution)
        if (entry.sprite.get() == sprite) return true;
    return false;
}

// ---- Taps and selection -----------------------------------------------------------------

void GameDragIntoBuckets::OnObjectTapped(SceneObject* obj) {
    KitSprite* s = obj ? obj->GetComponent<KitSprite>() : nullptr;
    if (!s) return;
    // The first tap selects, a second on another picture swaps the two, and a second on the same
    // one just takes the selection back.
    if (std::find(sprites.begin(), sprites.end(), s) != sprites.end()) {
        KitSprite* selected = selectedSprite.get();
        if (!selected) {
            SelectSprite(s);
            return;
        }
        if (s != selected) SwapSprites(s, selected);
        DeselectSprite();
        return;
    }
    if (std::find(buckets.begin(), buckets.end(), s) != buckets.end()) {
        // A tap on a bucket means something only while a picture is selected. If the bucket is
        // taken, its picture changes places with the selected one.
        if (KitSprite* selected = selectedSprite.get()) {
            AttemptToPutSpriteIntoBucket(selected, s);
            DeselectSprite();
        }
    }
}

void GameDragIntoBuckets::MarkSprite(KitSprite* sprite) {
    const KitSprite* tpl = templateSpriteHighlight.get();
    // Without a highlight template the selection still works, only without a ring.
    if (!sprite || !tpl) return;
    SceneObject* o = sprite->GetSceneObject();
    KitSprite* h = Instantiate(tpl, o->Position() + highlightOffset, Vec3{});
    if (!h) return;
    SceneObject* ho = h->GetSceneObject();
    // At the scale the pieces are placed with, as its offset is: a ring of the authored size
    // would stand far out around a piece made smaller for a small screen.
    ho->localScale = tpl->GetSceneObject()->localScale * (highlightScale * fitScale);
    // As a child the ring follows its picture through swaps and new layouts, and `UnmarkSprite`
    // looks for it there.
    ho->SetParent(o, true);
}

void GameDragIntoBuckets::UnmarkSprite(KitSprite* sprite) {
    if (!sprite) return;
    if (SpriteHighlight* h = SpriteHighlight::FindIn(sprite->GetSceneObject())) Destroy(h->GetSceneObject());
}

void GameDragIntoBuckets::SelectSprite(KitSprite* sprite) {
    // The old ring goes first, so that a new selection doesn't leave two pictures ringed.
    UnmarkSprite(selectedSprite.get());
    selectedSprite = sprite;
    MarkSprite(sprite);
}

void GameDragIntoBuckets::DeselectSprite() {
    UnmarkSprite(selectedSprite.get());
    selectedSprite = nullptr;
}

void GameDragIntoBuckets::UnmarkAllSprites() {
    for (const auto& s : sprites) UnmarkSprite(s.get());
}

// ---- Placement --------------------------------------------------------------------------

void GameDragIntoBuckets::StartNewRound() {
    // Old placements go before the new deal; in a round that starts with loose pictures nothing
    // else would remove them.
    RemoveAllSpritesFromBuckets();
    UnmarkAllSprites();
    PlaceSpritesAtRoundStart();
    selectedSprite = nullptr;
    draggedSprite = nullptr;
}

void GameDragIntoBuckets::RemoveAllSpritesFromBuckets() { curPlacement.clear(); }

void GameDragIntoBuckets::PlaceSpritesAtRoundStart() {
    if (putRandomlyIntoBacketAtStart) PutSpritesRandomlyIntoBuckets();
    else PutSpritesOnInitialPos();
}

void GameDragIntoBuckets::PutSpritesOnInitialPos() {
    // Only positions are set. The pictures have no entry in `curPlacement`, which is what marks
    // them as loose.
    for (size_t k = 0; k < sprites.size() && k < initialSpritePos.size(); ++k)
        if (KitSprite* s = sprites[k].get()) s->GetSceneObject()->SetPosition(initialSpritePos[k]);
}

// Deals again while the result happens to be the solution, so the round doesn't start already
// solved. The limit of 100 ends the loop where no other deal exists, as with one picture and its
// one bucket. A repeated deal overwrites the entries of the one before, so `curPlacement` doesn't
// grow.
void GameDragIntoBuckets::PutSpritesRandomlyIntoBuckets() {
    int deals = 0;
    do {
        freeBuckets.assign(buckets.begin(), buckets.end());
        std::erase_if(freeBuckets, [](const Ref<KitSprite>& b) { return !b; });
        for (const auto& s : sprites) {
            // With fewer buckets than pictures the remaining ones stay loose.
            if (freeBuckets.empty()) continue;
            const int k = Random::Range(0, static_cast<int>(freeBuckets.size()));
            KitSprite* b = freeBuckets[static_cast<size_t>(k)].get();
            freeBuckets.erase(freeBuckets.begin() + k);
            PutSpriteIntoEmptyBucket(s.get(), b);
        }
        ++deals;
    } while (IsEachSpriteInCorrectBucket() && deals < 100);
}

// Points into `curPlacement` itself so that the caller can change the entry in place; it must not
// be kept while entries are added. Null means that the picture lies in no bucket.
GameDragIntoBuckets::PlacementInBucket* GameDragIntoBuckets::GetPlacementOfSprite(const KitSprite* sprite) {
    for (auto& p : curPlacement)
        if (p.sprite.get() == sprite) return &p;
    return nullptr;
}

// Doesn't check that the bucket is empty, so callers must. A picture that already has an entry
// reuses it, which frees its former bucket in the same step.
void GameDragIntoBuckets::PutSpriteIntoEmptyBucket(KitSprite* sprite, KitSprite* bucket) {
    if (!sprite || !bucket) return;
    PlacementInBucket* p = GetPlacementOfSprite(sprite);
    if (!p) {
        curPlacement.push_back({});
        p = &curPlacement.back();
    }
    p->sprite = sprite;
    p->bucket = bucket;
    TapFeedback::Stop(sprite->GetSceneObject());
    sprite->GetSceneObject()->SetPosition(bucket->GetSceneObject()->Position() + bucketSlotOffset);
}

KitSprite* GameDragIntoBuckets::GetSpriteInBucket(const KitSprite* bucket) const {
    for (const auto& p : curPlacement)
        if (p.bucket.get() == bucket) return p.sprite.get();
    return nullptr;
}

KitSprite* GameDragIntoBuckets::GetBucketOfSprite(const KitSprite* sprite) const {
    for (const auto& p : curPlacement)
        if (p.sprite.get() == sprite) return p.bucket.get();
    return nullptr;
}

void GameDragIntoBuckets::SwapSprites(KitSprite* s1, KitSprite* s2) {
    if (!s1 || !s2) return;
    // Both entries are looked up before either is written. After the first write, a search for
    // `s2` could find the entry just given to it.
    PlacementInBucket* p1 = GetPlacementOfSprite(s1);
    PlacementInBucket* p2 = GetPlacementOfSprite(s2);
    // The entries keep their buckets and exchange their pictures. If only `s1` lay in a bucket,
    // `s2` takes over that entry, and `s1` is loose at the former place of `s2`.
    if (p1) p1->sprite = s2;
    if (p2) p2->sprite = s1;
    SceneObject* o1 = s1->GetSceneObject();
    SceneObject* o2 = s2->GetSceneObject();
    // From rest: a shake's swing must not travel to the other place.
    TapFeedback::Stop(o1);
    TapFeedback::Stop(o2);
    const Vec3 a = o1->Position();
    o1->SetPosition(o2->Position());
    o2->SetPosition(a);
}

// Putting a picture into the bucket it already lies in ends as a swap with itself and changes
// nothing.
void GameDragIntoBuckets::AttemptToPutSpriteIntoBucket(KitSprite* sprite, KitSprite* bucket) {
    if (KitSprite* o = GetSpriteInBucket(bucket)) SwapSprites(o, sprite);
    else PutSpriteIntoEmptyBucket(sprite, bucket);
}

// Comparing the counts is enough because a picture has at most one entry: placing reuses it and
// swapping only passes it on.
bool GameDragIntoBuckets::AreAllSpritesPlaced() const { return curPlacement.size() == sprites.size(); }

bool GameDragIntoBuckets::IsPlacemenetPresent(const PlacementInBucket& placement) const {
    for (const auto& p : curPlacement)
        if (p.sprite == placement.sprite && p.bucket == placement.bucket) return true;
    return false;
}

// Returns a copy, with both references empty for a picture the solution doesn't name.
GameDragIntoBuckets::PlacementInBucket GameDragIntoBuckets::SolutionOf(const KitSprite* sprite) const {
    for (const auto& entry : solution)
        if (entry.sprite.get() == sprite) return entry;
    return {};
}

bool GameDragIntoBuckets::IsEachSpriteInCorrectBucket() const {
    for (const auto& entry : solution) {
        // An entry without a sprite has nothing to place (reported when the scene loaded).
        if (!entry.sprite) continue;
        // A loose picture has no entry in `curPlacement` and so fails here. Extra buckets don't
        // matter.
        if (!IsPlacemenetPresent(entry)) return false;
    }
    return true;
}

bool GameDragIntoBuckets::AreVictoryConditionsMet() { return IsEachSpriteInCorrectBucket(); }

// ---- GUI --------------------------------------------------------------------------------

void GameDragIntoBuckets::DrawCustomGameGUI() {
    if (isRoundWon) return;
    // The tick the instructions name is there from the start; until every picture has a place
    // it is drawn faint, and a press only points at the pictures still to place.
    const bool ready = AreAllSpritesPlaced();
    // Saved so that what is drawn after the tick isn't faint as well.
    const Color tint = GUI::GetColor();
    if (!ready) GUI::SetColor({tint.r, tint.g, tint.b, tint.a * TICK_NOT_READY_ALPHA});
    const bool pressed = GUIUtils::DrawButton(rectBtnNext, "", CustomStyle::BTN_OK);
    GUI::SetColor(tint);
    if (!pressed) return;
    SetWasClickOnGUI(true);
    Assets* assets = Assets::Instance();
    // An early press is no wrong answer: the loose pictures pop, and the placement isn't judged.
    if (!ready) {
        AudioUtils::PlaySound(Audio(), assets ? assets->audioButtonPress : nullptr);
        for (const auto& s : sprites)
            if (s && !GetBucketOfSprite(s.get())) TapFeedback::Pop(s->GetSceneObject());
        return;
    }
    // The placement is judged on this press; a correct drop doesn't call for it. After a win the
    // lines below, which answer a mistake, must not run.
    if (AreVictoryConditionsMet()) OnRoundWon();
    if (isRoundWon) return;
    AudioUtils::PlaySound(Audio(), assets ? assets->audioWrongTap : nullptr);
    if (assets)
        if (LocalizedRandomVoiceover* voice = assets->voiceWrong.get()) voice->Say(Audio());
    UnmarkAllSprites();
    // Seen as well as heard (with the sound off, the only answer): the pictures in the wrong
    // place shake; those already right stay still.
    for (const auto& p : curPlacement)
        if (KitSprite* s = p.sprite.get(); s && !IsPlacemenetPresent(SolutionOf(s))) TapFeedback::Shake(s->GetSceneObject());
}

// ---- The showing hand -------------------------------------------------------------------

ShownMove GameDragIntoBuckets::MoveToShow() {
    if (isRoundWon) return {};
    // Shows the first unmet entry in solution order. If the target bucket is taken, the drop
    // swaps; where no two pictures share a bucket, the one displaced was in the wrong place, so
    // following the move undoes nothing right.
    for (const auto& entry : solution) {
        KitSprite* sprite = entry.sprite.get();
        KitSprite* bucket = entry.bucket.get();
        if (sprite && bucket && !IsPlacemenetPresent(entry)) return ShownMove::Drag(sprite->GetSceneObject(), bucket->GetSceneObject());
    }
    // Everything is in place, so only the press on the tick remains.
    return ShownMove::Press(rectBtnNext);
}
