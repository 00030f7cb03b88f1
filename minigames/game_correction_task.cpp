/*
 * Fills a table's tiles with random sprites and ends the round once every tile holding the wanted
 * type has been tapped. `sprites`, `needToMarkSprite` and `hasMarkedSprite` run in parallel,
 * indexed by tile, and `numToMark` counts the tiles that are needed but not yet marked. A round is
 * built in a fixed order: clean up, draw the types, settle the wanted one, show its sample, then
 * deal the tiles. Taps are turned into a tile index, and a correct one adds a mark and lowers the
 * count.
 */
#include "minigames/game_correction_task.h"

#include <algorithm>

#include "engine/core/random.h"
#include "framework/tap_feedback.h"
#include "framework/assets.h"
#include "framework/audio_utils.h"
#include "framework/timer_display.h"

using namespace bs;

BS_REGISTER_COMPONENT(GameCorrectionTask);
void GameCorrectionTask::DescribeFields(TypeBuilder<GameCorrectionTask>& t) {
    t.Field("templateSprites", &GameCorrectionTask::templateSprites);
    t.Field("spriteTypesPerRound", &GameCorrectionTask::spriteTypesPerRound);
    // Not needed when the type is drawn each round.
    t.Field("templateSpriteToMark", &GameCorrectionTask::templateSpriteToMark).Markers(CanBeNull);
    t.Field("pickRandomSpriteToMark", &GameCorrectionTask::pickRandomSpriteToMark);
    t.Field("templateSpriteToMarkBg", &GameCorrectionTask::templateSpriteToMarkBg);
    t.Field("spriteToMark", &GameCorrectionTask::spriteToMark).Private().NonSerialized();
    t.Field("spriteToMarkBg", &GameCorrectionTask::spriteToMarkBg).Private().NonSerialized();
    t.Field("participatingSpriteTypes", &GameCorrectionTask::participatingSpriteTypes).Private().NonSerialized();
    t.Field("sprites", &GameCorrectionTask::sprites).Private().NonSerialized();
    t.Field("templateSpriteHighlight", &GameCorrectionTask::templateSpriteHighlight);
    t.Field("numToMark", &GameCorrectionTask::numToMark).Private().NonSerialized();
}

// Null both for an index outside the table and for a tile that got no sprite.
KitSprite* GameCorrectionTask::SpriteOnTile(int tile) const {
    if (tile < 0 || static_cast<size_t>(tile) >= sprites.size()) return nullptr;
    return sprites[static_cast<size_t>(tile)].get();
}

// The order matters: the wanted type is settled after the round's types are drawn, and before the
// tiles are dealt, because dealing compares each tile's type with it.
void GameCorrectionTask::StartNewRound() {
    CleanUp();
    SelectParticipatingSpriteTypes();
    // The random choice overwrites `templateSpriteToMark`, so the rest of the code reads one field
    // in both modes. Choosing among the participating types means that the sample can also turn up
    // in the ordinary deal.
    if (pickRandomSpriteToMark) {
        if (!participatingSpriteTypes.empty())
            templateSpriteToMark = participatingSpriteTypes[static_cast<size_t>(
                Random::Range(0, static_cast<int>(participatingSpriteTypes.size())))];
    } else {
        EnsureParticipatingSpritesHaveSpriteToMark();
    }
    ShowSpriteToMark();
    GenerateRandomSpritesSequence();
    if (TimerDisplay* timer = timerDisplay.get()) {
        timer->ShowTimer();
        timer->StartTimer();
    }
    OnNewRoundStarted();
}

// Besides removing the old sprites, this must bring `numToMark` back to 0: dealing only adds to
// it, and takes 0 to mean that no wanted sprite has been dealt yet.
void GameCorrectionTask::CleanUp() {
    // The marks are children of the sprites and go with them.
    for (auto& s : sprites)
        if (KitSprite* k = s.get()) Destroy(k->GetSceneObject());
    numToMark = 0;
    sprites.clear();
    needToMarkSprite.clear();
    hasMarkedSprite.clear();
}

void GameCorrectionTask::SelectParticipatingSpriteTypes() {
    // Capped at the number of templates, so the loop below never draws from an empty list.
    spriteTypesPerRound = std::min(spriteTypesPerRound, static_cast<int>(templateSprites.size()));
    workingTypes.assign(templateSprites.begin(), templateSprites.end());
    participatingSpriteTypes.clear();
    // Drawing without putting back: each chosen entry leaves `workingTypes`, so no entry is taken
    // twice. With 6 templates and 4 types per round the draws are from 6, 5, 4 and 3 entries.
    for (int i = 0; i < spriteTypesPerRound; ++i) {
        const int k = Random::Range(0, static_cast<int>(workingTypes.size()));
        participatingSpriteTypes.push_back(workingTypes[static_cast<size_t>(k)]);
        workingTypes.erase(workingTypes.begin() + k);
    }
}

// Replaces an entry instead of adding one, so the number of types in the round stays as
// configured. The types were drawn in random order, so giving up the first favours none of them.
void GameCorrectionTask::EnsureParticipatingSpritesHaveSpriteToMark() {
    if (participatingSpriteTypes.empty()) return;
    if (std::find(participatingSpriteTypes.begin(), participatingSpriteTypes.end(), templateSpriteToMark) ==
        participatingSpriteTypes.end())
        participatingSpriteTypes[0] = templateSpriteToMark;
}

// Moves the existing round to the new layout without dealing again. The base class goes first,
// since the tile positions and `tileSize` are read after it.
void GameCorrectionTask::PlacePieces() {
    GameWithTable::PlacePieces();
    for (size_t i = 0; i < sprites.size() && i < bgTiles.size(); ++i) {
        KitSprite* s = sprites[i].get();
        const KitSprite* tile = bgTiles[i].get();
        if (!s || !tile) continue;
        const Vec3 at = tile->GetSceneObject()->Position();
        // A smaller z is nearer the camera: the sprite stands in front of its tile, and further
        // down the frame gets a larger z to stand behind the sample.
        s->GetSceneObject()->SetPosition({at.x, at.y, at.z - 0.1f});
        ScaleSpriteToFitSize(s->GetSceneObject(), tileSize);
    }
    const Vec3 p = AsideCenter();
    if (SceneObject* sample = spriteToMark.get()) {
        sample->SetPosition(p);
        ScaleSpriteToFitSize(sample, tileSize);
    }
    if (SceneObject* frame = spriteToMarkBg.get()) {
        frame->SetPosition({p.x, p.y, p.z + 0.1f});
        ScaleSpriteToFitSize(frame, tileSize * 1.4f);
    }
}

void GameCorrectionTask::ShowSpriteToMark() {
    // Beside the table (above it on a tall screen), never under the corner buttons.
    const Vec3 p = AsideCenter();
    if (SceneObject* old = spriteToMark.get()) Destroy(old);
    // Cleared before the template is looked at, so without a template the reference is null and
    // not left on the destroyed sample.
    spriteToMark = nullptr;
    if (const KitSprite* tpl = templateSpriteToMark.get()) {
        if (KitSprite* sample = Instantiate(tpl, p, Vec3{})) {
            spriteToMark = sample->GetSceneObject();
            ScaleSpriteToFitSize(sample->GetSceneObject(), tileSize);
        }
    }
    if (SceneObject* old = spriteToMarkBg.get()) Destroy(old);
    spriteToMarkBg = nullptr;
    if (const KitSprite* tpl = templateSpriteToMarkBg.get()) {
        if (KitSprite* frame = Instantiate(tpl, Vec3{p.x, p.y, p.z + 0.1f}, Vec3{})) {
            spriteToMarkBg = frame->GetSceneObject();
            // The same 1.4 tiles as in `PlacePieces`; the two must agree, or the frame would
            // change size at the next layout.
            ScaleSpriteToFitSize(frame->GetSceneObject(), tileSize * 1.4f);
        }
    }
}

void GameCorrectionTask::GenerateRandomSpritesSequence() {
    const size_t n = numTiles > 0 ? static_cast<size_t>(numTiles) : 0;
    // All three lists get their full length before any early return, because `InRange` checks only
    // `needToMarkSprite` and its answer is used to index the others.
    sprites.assign(n, Ref<KitSprite>{});
    needToMarkSprite.assign(n, false);
    hasMarkedSprite.assign(n, false);
    if (participatingSpriteTypes.empty()) return;
    for (size_t i = 0; i < n; ++i) {
        Ref<KitSprite> type;
        // Guarantees at least one sprite to find. With 12 tiles, if tiles 0 to 10 hold none of the
        // wanted type, tile 11 is given it outright.
        if (i == n - 1 && numToMark == 0) type = templateSpriteToMark;
        else
            type = participatingSpriteTypes[static_cast<size_t>(
                Random::Range(0, static_cast<int>(participatingSpriteTypes.size())))];
        // Flag and count change together; the round can end only if `numToMark` equals the number
        // of flagged tiles without a mark.
        if (type == templateSpriteToMark) {
            needToMarkSprite[i] = true;
            ++numToMark;
        }
        const KitSprite* tile = i < bgTiles.size() ? bgTiles[i].get() : nullptr;
        const KitSprite* tpl = type.get();
        if (!tile || !tpl) continue;
        const Vec3 at = tile->GetSceneObject()->Position();
        KitSprite* s = Instantiate(tpl, Vec3{at.x, at.y, at.z - 0.1f}, Vec3{});
        if (!s) continue;
        sprites[i] = s;
        ScaleSpriteToFitSize(s->GetSceneObject(), tileSize);
    }
}

// A tap may land on a sprite or on the tile behind it, and both give the same index. Other
// objects, such as the sample beside the table, give -1.
int GameCorrectionTask::GetTileIndexFromTappedObj(const SceneObject* obj) const {
    const KitSprite* k = obj ? obj->GetComponent<KitSprite>() : nullptr;
    if (!k) return -1;
    for (size_t i = 0; i < sprites.size(); ++i)
        if (sprites[i] == k) return static_cast<int>(i);
    for (size_t i = 0; i < bgTiles.size(); ++i)
        if (bgTiles[i] == k) return static_cast<int>(i);
    return -1;
}

void GameCorrectionTask::OnObjectTapped(SceneObject* obj) {
    const int t = GetTileIndexFromTappedObj(obj);
    // The index may come from `bgTiles`, which can be longer than the round's lists, so it is
    // checked against them too.
    if (t < 0 || !InRange(t)) return;
    const auto i = static_cast<size_t>(t);
    Assets* assets = Assets::Instance();
    // A tile already marked fails this test and is answered like a wrong tap, so it can't lower
    // the count twice.
    if (needToMarkSprite[i] && !hasMarkedSprite[i]) {
        hasMarkedSprite[i] = true;
        KitSprite* sprite = sprites[i].get();
        if (sprite) TapFeedback::Pop(sprite->GetSceneObject());
        const KitSprite* tpl = templateSpriteHighlight.get();
        if (sprite && tpl) {
            const Vec3 at = sprite->GetSceneObject()->Position();
            if (KitSprite* mark = Instantiate(tpl, Vec3{at.x, at.y, at.z - 0.1f}, Vec3{})) {
                ScaleSpriteToFitSize(mark->GetSceneObject(), tileSize);
                // As a child of the sprite the mark follows it when the table is laid out again,
                // and is removed with it.
                mark->GetSceneObject()->SetParent(sprite->GetSceneObject(), true);
            }
        }
        --numToMark;
        if (AreVictoryConditionsMet()) OnRoundWon();
        // The winning tap stops the timer and leaves here, so the usual sound for a correct tap is
        // not played on top of the win.
        if (isRoundWon) {
            if (TimerDisplay* timer = timerDisplay.get()) timer->StopTimer();
            return;
        }
        if (assets) AudioUtils::PlayRandomSound(Audio(), assets->audioCorrect);
        return;
    }
    // The wrong sound is played even where the tile has no sprite to shake.
    if (KitSprite* sprite = sprites[i].get()) TapFeedback::Shake(sprite->GetSceneObject());
    AudioUtils::PlaySound(Audio(), assets ? assets->audioWrongTap : nullptr);
}

bool GameCorrectionTask::AreVictoryConditionsMet() { return numToMark == 0; }

ShownMove GameCorrectionTask::MoveToShow() {
    // Goes by tile index, so the lowest unmarked one is shown. The move points at the tile and not
    // at its sprite; `OnObjectTapped` resolves both to the same index. With nothing left to mark
    // the move is empty.
    for (size_t i = 0; i < bgTiles.size(); ++i)
        if (NeedsMark(static_cast<int>(i)) && !HasMark(static_cast<int>(i)))
            if (KitSprite* tile = bgTiles[i].get()) return ShownMove::Tap(tile->GetSceneObject());
    return {};
}
