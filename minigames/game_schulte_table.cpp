/*
 * Deals a sequence of sprites onto shuffled tiles and has the player tap them in order, with a
 * copy of the next one shown beside the table. sequenceStep ties it together: it selects the
 * sprite to tap and the one to copy, and reaching the end of the sequence wins. OnAwake fits the
 * sequence to the table once, StartNewRound deals it anew, and correct taps advance it through
 * OnCorrectTap. placedSprites records which sprite lies on which tile, so a tap on the tile counts
 * as well as one on the sprite.
 */
#include "minigames/game_schulte_table.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "framework/tap_feedback.h"
#include "framework/assets.h"
#include "framework/audio_utils.h"
#include "framework/timer_display.h"

using namespace bs;

BS_REGISTER_COMPONENT(GameSchulteTable);
void GameSchulteTable::DescribeFields(TypeBuilder<GameSchulteTable>& t) {
    t.Field("spritesCorrectSequence", &GameSchulteTable::spritesCorrectSequence);
    t.Field("sequenceStep", &GameSchulteTable::sequenceStep).Private().NonSerialized();
    t.Field("nextSpriteTipSize", &GameSchulteTable::nextSpriteTipSize).Private().NonSerialized();
    t.Field("nextSpriteTipScale", &GameSchulteTable::nextSpriteTipScale).Private().NonSerialized();
    t.Field("nextSpriteTipPos", &GameSchulteTable::nextSpriteTipPos).Private().NonSerialized();
    t.Field("nextSpriteTip", &GameSchulteTable::nextSpriteTip).Private().NonSerialized();
}

SceneObject* GameSchulteTable::PlacedSprite(int tileIndex) const {
    if (tileIndex < 0 || static_cast<size_t>(tileIndex) >= placedSprites.size()) return nullptr;
    return placedSprites[static_cast<size_t>(tileIndex)].get();
}

void GameSchulteTable::OnAwake() {
    // The base goes first because the steps below work with its tile count and tile size. Cropping
    // before scaling spares work on sprites about to be destroyed.
    GameWithTable::OnAwake();
    EnsureEnoughSprites();
    CropUnneededSprites();
    ScaleSpritesToFitTileSize();
    CreateNextSpriteTip();
}

// A short sequence is only logged: the round is then won after fewer taps and some tiles stay
// bare.
void GameSchulteTable::EnsureEnoughSprites() {
    if (spritesCorrectSequence.size() < static_cast<size_t>(numTiles))
        Log::Error("spritesCorrectSequence contains " + std::to_string(spritesCorrectSequence.size()) +
                   " sprites instead of " + std::to_string(numTiles));
}

void GameSchulteTable::CropUnneededSprites() {
    if (numTiles < 0 || spritesCorrectSequence.size() <= static_cast<size_t>(numTiles)) return;
    // Surplus sprites are destroyed as well as dropped, or they would be left in the scene without
    // a tile. With 9 tiles and 11 sprites, indices 9 and 10 go.
    for (size_t i = static_cast<size_t>(numTiles); i < spritesCorrectSequence.size(); ++i)
        if (SceneObject* o = spritesCorrectSequence[i].get()) Destroy(o);
    spritesCorrectSequence.resize(static_cast<size_t>(numTiles));
}

void GameSchulteTable::ScaleSpritesToFitTileSize() {
    for (auto& s : spritesCorrectSequence) ScaleSpriteToFitSize(s.get(), tileSize);
}

void GameSchulteTable::CreateNextSpriteTip() {
    const float w = TemplateTileWidth();
    // Scales the frame from the template's width to nextSpriteTipSize; a template without width
    // gives 0 instead of a division by zero.
    nextSpriteTipScale = w > 0 ? nextSpriteTipSize / w : 0;
    nextSpriteTipPos = {AsideCenter().x, AsideCenter().y, 0};
    const KitSprite* tpl = templateTileBg.get();
    if (!tpl) return;
    if (KitSprite* frame = Instantiate(tpl, nextSpriteTipPos, Vec3{})) {
        SceneObject* o = frame->GetSceneObject();
        o->localScale = {nextSpriteTipScale, nextSpriteTipScale, nextSpriteTipScale};
        o->SetParent(GetSceneObject(), true);
        nextSpriteTipFrame = o;
    }
}

void GameSchulteTable::PlacePieces() {
    GameWithTable::PlacePieces();
    ScaleSpritesToFitTileSize();
    // Moves each sprite to its tile's new position using the deal kept in placedSprites, so a
    // changed screen does not reshuffle the round. Before the first deal the list is empty.
    for (size_t t = 0; t < placedSprites.size() && t < bgTiles.size(); ++t) {
        SceneObject* sprite = placedSprites[t].get();
        const KitSprite* bg = bgTiles[t].get();
        if (!sprite || !bg) continue;
        const Vec3 p = bg->GetSceneObject()->Position();
        sprite->SetPosition({p.x, p.y, p.z - 0.1f});
    }
    nextSpriteTipPos = {AsideCenter().x, AsideCenter().y, 0};
    if (SceneObject* frame = nextSpriteTipFrame.get()) frame->SetPosition(nextSpriteTipPos);
    if (SceneObject* tip = nextSpriteTip.get()) tip->SetPosition({nextSpriteTipPos.x, nextSpriteTipPos.y, nextSpriteTipPos.z - 0.1f});
}

void GameSchulteTable::StartNewRound() {
    ReshuffleSprites();
    // Must be reset before the tip is shown, which reads it.
    sequenceStep = 0;
    ShowNextSpriteTip();
    if (TimerDisplay* timer = timerDisplay.get()) {
        timer->ShowTimer();
        // The clock is only set back here; the first correct tap starts it.
        timer->ResetTimer();
    }
}

void GameSchulteTable::ReshuffleSprites() {
    placedSprites.assign(static_cast<size_t>(std::max(numTiles, 0)), Ref<SceneObject>());
    freeTiles.clear();
    for (int i = 0; i < numTiles; ++i) freeTiles.push_back(i);
    for (auto& ref : spritesCorrectSequence) {
        if (freeTiles.empty()) break;
        const int k = Random::Range(0, static_cast<int>(freeTiles.size()));
        const int tile = freeTiles[static_cast<size_t>(k)];
        // The tile is taken before the null check, so an empty reference in the sequence leaves
        // its tile bare. bgTiles must have an entry for each of the numTiles tiles.
        freeTiles.erase(freeTiles.begin() + k);
        SceneObject* sprite = ref.get();
        const KitSprite* bg = bgTiles[static_cast<size_t>(tile)].get();
        if (!sprite || !bg) continue;
        const Vec3 p = bg->GetSceneObject()->Position();
        sprite->SetPosition({p.x, p.y, p.z - 0.1f});
        placedSprites[static_cast<size_t>(tile)] = sprite;
    }
}

void GameSchulteTable::ShowNextSpriteTip() {
    // The tip is a separate copy, so the old one is destroyed first or the copies would pile up.
    // Past the end of the sequence no new one is made.
    if (SceneObject* old = nextSpriteTip.get()) Destroy(old);
    nextSpriteTip.Reset();
    if (sequenceStep < 0 || static_cast<size_t>(sequenceStep) >= spritesCorrectSequence.size()) return;
    const SceneObject* s = spritesCorrectSequence[static_cast<size_t>(sequenceStep)].get();
    if (!s) return;
    SceneObject* copy = Instantiate(s, {nextSpriteTipPos.x, nextSpriteTipPos.y, nextSpriteTipPos.z - 0.1f}, Vec3{});
    nextSpriteTip = copy;
    // The original was sized for a tile, so its copy is fitted again to the tip.
    ScaleSpriteToFitSize(copy, nextSpriteTipSize);
}

// Searches the whole tree below the sprite, so a tap on a nested part counts for the sprite.
bool GameSchulteTable::IsTapOnSpriteOrItsChildren(const SceneObject* sprite, const SceneObject* tappedSprite) {
    if (!sprite || !tappedSprite) return false;
    if (sprite == tappedSprite) return true;
    for (const SceneObject* child : sprite->Children())
        if (IsTapOnSpriteOrItsChildren(child, tappedSprite)) return true;
    return false;
}

bool GameSchulteTable::IsTileUnderCurSpriteInSequence(int tileIndex) const {
    if (tileIndex == -1 || static_cast<size_t>(tileIndex) >= placedSprites.size()) return false;
    if (static_cast<size_t>(sequenceStep) >= spritesCorrectSequence.size()) return false;
    const SceneObject* placed = placedSprites[static_cast<size_t>(tileIndex)].get();
    return placed && placed == spritesCorrectSequence[static_cast<size_t>(sequenceStep)].get();
}

void GameSchulteTable::OnObjectTapped(SceneObject* obj) {
    // Once the sequence is finished, taps do nothing and give no wrong sound.
    if (static_cast<size_t>(sequenceStep) >= spritesCorrectSequence.size()) return;
    const SceneObject* s = spritesCorrectSequence[static_cast<size_t>(sequenceStep)].get();
    if (IsTapOnSpriteOrItsChildren(s, obj)) {
        TapFeedback::Pop(const_cast<SceneObject*>(s));
        OnCorrectTap();
        return;
    }
    const KitSprite* sprite = obj ? obj->GetComponent<KitSprite>() : nullptr;
    // A tap on something without a KitSprite is ignored, not punished.
    if (!sprite) return;
    // Stays -1 when the tapped sprite is no tile background, for example another sprite of the
    // sequence; IsTileUnderCurSpriteInSequence then answers false and the tap counts as wrong.
    int tile = -1;
    for (size_t i = 0; i < bgTiles.size(); ++i)
        if (bgTiles[i].get() == sprite) tile = static_cast<int>(i);
    if (IsTileUnderCurSpriteInSequence(tile)) {
        TapFeedback::Pop(const_cast<SceneObject*>(s));
        OnCorrectTap();
        return;
    }
    // A wrong tap does not move sequenceStep or start the clock.
    TapFeedback::Shake(obj);
    if (Assets* assets = Assets::Instance()) AudioUtils::PlaySound(Audio(), assets->audioWrongTap, 1);
}

void GameSchulteTable::OnCorrectTap() {
    if (TimerDisplay* timer = timerDisplay.get()) timer->StartTimerIfNotRunning();
    ++sequenceStep;
    if (static_cast<size_t>(sequenceStep) >= spritesCorrectSequence.size() && AreVictoryConditionsMet()) OnRoundWon();
    // A win stops the clock and skips the usual sound and the new tip, so the last tip stays until
    // the next round replaces it.
    if (isRoundWon) {
        if (TimerDisplay* timer = timerDisplay.get()) timer->StopTimer();
        return;
    }
    if (Assets* assets = Assets::Instance()) AudioUtils::PlayRandomSound(Audio(), assets->audioCorrect, 1);
    ShowNextSpriteTip();
}

bool GameSchulteTable::AreVictoryConditionsMet() {
    return static_cast<size_t>(sequenceStep) >= spritesCorrectSequence.size();
}

// Points at the tile background, not the sprite on it; OnObjectTapped accepts that through its
// tile lookup. When the sequence is finished no tile matches and no move is given.
ShownMove GameSchulteTable::MoveToShow() {
    for (size_t i = 0; i < bgTiles.size(); ++i)
        if (IsTileUnderCurSpriteInSequence(static_cast<int>(i)))
            if (KitSprite* tile = bgTiles[i].get()) return ShownMove::Tap(tile->GetSceneObject());
    return {};
}
