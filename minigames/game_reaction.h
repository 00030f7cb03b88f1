// Reaction: the framed required sprite stands on the left, and in the middle sprites change one
// after another. The child taps the alert button while the required sprite is shown, and only
// then: a correct tap scores a point, a tap at the wrong moment or a required sprite let pass
// costs one. The round is won at the target score. The required sprite is drawn anew now and
// then, and the rhythm grows calmer the longer the round lasts.
#pragma once

#include <vector>

#include "engine/render/kit_sprite.h"
#include "framework/game.h"

class GameReaction : public Game {
    BS_COMPONENT(GameReaction, Game)
public:
    bs::Ref<bs::SceneObject> alertButton;
    int scoreToWin = 10;
    float delaySecBtwSprites = 1;
    float increaseDelayBtwSpritesEverySecByMsec = 2;
    float maxSpriteDelaySec = 5;
    float distractionProbability = 0.5f;
    float delaySecBtwReqSpriteSwitch = 20;
    bs::Ref<bs::SceneObject> templateReqSpriteBg;
    // The sprites of this scene, so that a difficulty can offer fewer kinds; empty: the shared
    // sprites of Assets.
    std::vector<bs::Ref<bs::KitSprite>> sprites;

    void OnObjectTapped(bs::SceneObject* obj) override;
    // The alert button, while the two pictures match.
    ShownMove MoveToShow() override;

    // Where the changing picture and the required one (in its frame) stand; a scene moves them
    // clear of its corner GUI, which comes closer on screens narrower than 16:10.
    bs::Vec3 presentationPos{0, 0.2f, 0};
    bs::Vec3 reqSpritePos{-1, 0.2f, 0};

    int Score() const { return score; }
    bool ShouldTapNow() const { return shouldTapNow; }
    bool HasTappedCorrectly() const { return hasTappedCorrectly; }
    float CurDelaySecBtwSprites() const { return curDelaySecBtwSprites; }
    // Indices into the sprites in play (-1: none).
    int CurSpriteIndex() const { return curSpriteTemplate; }
    int CurReqSpriteIndex() const { return curReqSpriteTemplate; }
    bs::SceneObject* CurrentSprite() const { return currentSprite.get(); }
    bs::SceneObject* CurReqSprite() const { return curReqSprite.get(); }
    bs::SceneObject* ReqSpriteBg() const { return reqSpriteBg.get(); }
    // How many sprites this round has shown so far, and when the required one was last drawn.
    int SpritesShown() const { return spritesShown; }
    float LastTimeReqSpriteSwitched() const { return lastTimeReqSpriteSwitched; }
    const std::vector<bs::Ref<bs::KitSprite>>& SpritesInPlay() const;

    static float RandomizeValue(float originalValue, float plusMinusPercent);

protected:
    void OnAwake() override;
    void StartNewRound() override;
    void DrawCustomGameGUI() override;
    bool AreVictoryConditionsMet() override;
    void OnRoundWon() override;
    // Fits the row of frame, picture and alert button into the play area.
    void PlacePieces() override;

private:
    // The row as authored, and the scale the row is drawn at to fit the screen.
    bs::Vec3 designReqSpritePos, designPresentationPos, designAlertPos, designAlertScale{1, 1, 1};
    float designAlertHalfWidth = 0, designAlertHalfHeight = 0;
    float fitScale = 1;
    // The upright layout: a column below the score (reference units kept for it at the top).
    bool inColumn = false;
    static constexpr float COLUMN_GAP = 0.12f;
    static constexpr float SCORE_ROOM = 52;
    bs::Vec3 FitPos(bs::Vec3 design) const;
    bs::Vec3 fitOffset;
    void OnCorrectTap();
    void OnFail();
    void ShowRandomSprite();
    void DeletePrevSprite();
    void DeleteReqSprite();
    void RandomlySwitchReqSprite();
    void SlowDownGameSpeed();
    bs::Routine SwitchToOtherSpriteAfterDelay();
    // The shown copy of template `index`, made on first use and kept hidden while unused, so
    // that a running round makes and frees nothing.
    bs::SceneObject* Shown(std::vector<bs::Ref<bs::SceneObject>>& pool, int index, bs::Vec3 position, float reqSize);

    float curDelaySecBtwSprites = 1;
    float lastTimeGameSlowedDownTimestamp = 0;
    float lastTimeReqSpriteSwitched = -1;
    int curReqSpriteTemplate = -1;
    bs::Ref<bs::SceneObject> curReqSprite;
    bool hasJustChangedReqSprite = false;
    int score = 0;
    bs::Ref<bs::SceneObject> currentSprite;
    int curSpriteTemplate = -1;
    int lastUsedSpriteTemplate = -1;
    bs::Ref<bs::SceneObject> reqSpriteBg;
    bs::Rect rectScore;
    bool shouldTapNow = false;
    bool hasTappedCorrectly = false;
    std::vector<bs::Ref<bs::SceneObject>> changingPool, requiredPool;
    char scoreText[32] = {};
    bs::RoutineId switchRoutine;
    int spritesShown = 0;
};
