/*
 * Paces a round in which pictures change one by one and scores taps on the alert button against
 * the picture then showing. One routine drives the sequence: it waits, may redraw the required
 * picture, charges for a match let pass, shows the next picture and lengthens the delay.
 * ShowRandomSprite sets shouldTapNow and clears hasTappedCorrectly; the tap handler, the routine
 * and MoveToShow all judge by these two flags. Pictures are pooled copies that are hidden rather
 * than destroyed, and layout is recomputed from positions saved in OnAwake, so the saving must
 * come before the first PlacePieces.
 */
#include "minigames/game_reaction.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/physics/physics.h"
#include "engine/platform/platform.h"
#include "engine/render/camera.h"
#include "framework/tap_feedback.h"
#include "framework/assets.h"
#include "framework/audio_utils.h"
#include "framework/timer_display.h"
#include "gui/gui_scale.h"
#include "gui/gui_utils.h"
#include "minigames/game_with_table.h"
#include "util/engine_utils.h"

using namespace bs;

BS_REGISTER_COMPONENT(GameReaction);
void GameReaction::DescribeFields(TypeBuilder<GameReaction>& t) {
    t.Field("alertButton", &GameReaction::alertButton);
    t.Field("scoreToWin", &GameReaction::scoreToWin);
    t.Field("delaySecBtwSprites", &GameReaction::delaySecBtwSprites);
    t.Field("curDelaySecBtwSprites", &GameReaction::curDelaySecBtwSprites).Private().NonSerialized();
    t.Field("lastTimeGameSlowedDownTimestamp", &GameReaction::lastTimeGameSlowedDownTimestamp).Private().NonSerialized();
    // At zero the delay between pictures stays constant for the whole round.
    t.Field("increaseDelayBtwSpritesEverySecByMsec", &GameReaction::increaseDelayBtwSpritesEverySecByMsec).Markers(CanBeZero);
    t.Field("maxSpriteDelaySec", &GameReaction::maxSpriteDelaySec);
    t.Field("distractionProbability", &GameReaction::distractionProbability).Markers(CanBeZero);
    t.Field("delaySecBtwReqSpriteSwitch", &GameReaction::delaySecBtwReqSpriteSwitch);
    t.Field("lastTimeReqSpriteSwitched", &GameReaction::lastTimeReqSpriteSwitched).Private().NonSerialized();
    t.Field("hasJustChangedReqSprite", &GameReaction::hasJustChangedReqSprite).Private().NonSerialized();
    t.Field("templateReqSpriteBg", &GameReaction::templateReqSpriteBg);
    t.Field("presentationPos", &GameReaction::presentationPos);
    t.Field("reqSpritePos", &GameReaction::reqSpritePos);
    t.Field("score", &GameReaction::score).Private().NonSerialized();
    t.Field("reqSpriteBg", &GameReaction::reqSpriteBg).Private().NonSerialized();
    t.Field("shouldTapNow", &GameReaction::shouldTapNow).Private().NonSerialized();
    t.Field("hasTappedCorrectly", &GameReaction::hasTappedCorrectly).Private().NonSerialized();
    t.Field("sprites", &GameReaction::sprites).Markers(CanBeEmpty);
}

// Every sprite index in this class, and both pools, refer to positions in this list. The static
// empty vector gives the returned reference something to bind to when Assets has no instance.
const std::vector<Ref<KitSprite>>& GameReaction::SpritesInPlay() const {
    if (!sprites.empty()) return sprites;
    static const std::vector<Ref<KitSprite>> none;
    const Assets* assets = Assets::Instance();
    return assets ? assets->sprites : none;
}

// Uniform spread around a value: 1 with 20 percent gives between 0.8 and 1.2.
float GameReaction::RandomizeValue(float originalValue, float plusMinusPercent) {
    return Random::Range((100 - plusMinusPercent) * originalValue * 0.01f, (100 + plusMinusPercent) * originalValue * 0.01f);
}

// Saves the authored layout before PlacePieces overwrites reqSpritePos and presentationPos. The
// button is measured at its authored scale, so its half sizes can later be multiplied by fitScale.
// The pools get one empty slot per sprite; Shown fills them on demand and refuses any index beyond
// this size.
void GameReaction::OnAwake() {
    Game::OnAwake();
    designReqSpritePos = reqSpritePos;
    designPresentationPos = presentationPos;
    if (SceneObject* b = alertButton.get()) {
        designAlertPos = b->Position();
        designAlertScale = b->localScale;
        const Bounds bounds = EngineUtils::GetBoundsOfObjectWithItsChildren(b);
        designAlertHalfWidth = bounds.extents.x;
        designAlertHalfHeight = bounds.extents.y;
    }
    if (const SceneObject* tpl = templateReqSpriteBg.get()) {
        SceneObject* bg = Instantiate(tpl, Vec3{reqSpritePos.x, reqSpritePos.y, reqSpritePos.z + 0.1f}, Vec3{});
        reqSpriteBg = bg;
    }
    const size_t n = SpritesInPlay().size();
    changingPool.resize(n);
    requiredPool.resize(n);
    PlacePieces();
}

Vec3 GameReaction::FitPos(Vec3 design) const {
    return {fitOffset.x + design.x * fitScale, fitOffset.y + design.y * fitScale, design.z};
}

// Works from the saved design values, never from its own last result, so repeated calls do not
// pile up scaling or offsets. It chooses row or column, then moves the button, the frame and all
// pooled copies to match.
void GameReaction::PlacePieces() {
    rectScore = GUIUtils::MakeRectCentered(-50, 10, 100, 40);
    // The row as authored: the frame (0.8 wide), the picture (1) and the alert button.
    const float left = std::min({designReqSpritePos.x - 0.42f, designPresentationPos.x - 0.5f, designAlertPos.x - designAlertHalfWidth});
    const float right = std::max({designReqSpritePos.x + 0.42f, designPresentationPos.x + 0.5f, designAlertPos.x + designAlertHalfWidth});
    const float bottom = std::min({designReqSpritePos.y - 0.42f, designPresentationPos.y - 0.5f, designAlertPos.y - designAlertHalfHeight});
    const float top = std::max({designReqSpritePos.y + 0.42f, designPresentationPos.y + 0.5f, designAlertPos.y + designAlertHalfHeight});
    Area area = PlayArea();
    // The row only shrinks, never grows: a row 4 wide in an area 3 wide gets 0.75. The small
    // minimum divisors prevent division by zero, and the outer max keeps an area of negative size
    // from giving a negative scale.
    fitScale = std::max(std::min({1.0f, area.Width() / std::max(right - left, 1e-3f), area.Height() / std::max(top - bottom, 1e-3f)}), 0.0f);
    // On a tall play area (an upright window) the row becomes a column, below the score: the
    // picture to look for, the changing picture, the button. Used where it shows them larger.
    const float columnWidth = std::max({0.84f, 1.0f, 2 * designAlertHalfWidth});
    const float columnHeight = 0.84f + 1.0f + 2 * designAlertHalfHeight + 2 * COLUMN_GAP;
    Area below = area;
    // Converts the space kept for the score from GUI units to pixels and then to world units. With
    // an orthographic size of 5, a GUI scale of 2 and a height of 1040 pixels, 52 units become 52
    // * 10 * 2 / 1040 = 1 world unit.
    if (const Camera* cam = GameCamera())
        below.top -= SCORE_ROOM * 2 * cam->orthographicSize * GUIScale::Scale() / static_cast<float>(std::max(Screen::Height(), 1));
    const float columnScale = std::max(std::min({1.0f, below.Width() / columnWidth, below.Height() / columnHeight}), 0.0f);
    // Since columnScale is at most 1, a row that already fits at full size is never turned into a
    // column. The 5 percent margin avoids changing the layout for a negligible gain.
    inColumn = area.Height() > area.Width() * 1.2f && columnScale > fitScale * 1.05f;
    Vec3 alertAt;
    if (inColumn) {
        fitScale = columnScale;
        const float x = below.Center().x;
        // Stacks downwards from the top edge of the centred column. For a button of half height
        // 0.5, the centres lie 0.42, 1.46 and 2.58 units below that edge before scaling, and the
        // column ends at 3.08.
        const float topY = below.Center().y + columnHeight * fitScale / 2;
        reqSpritePos = {x, topY - 0.42f * fitScale, designReqSpritePos.z};
        presentationPos = {x, topY - (0.84f + COLUMN_GAP + 0.5f) * fitScale, designPresentationPos.z};
        alertAt = {x, topY - (0.84f + 1.0f + 2 * COLUMN_GAP + designAlertHalfHeight) * fitScale, designAlertPos.z};
    } else {
        // Centred across; the authored height is kept where the row fits there.
        const float h = (top - bottom) * fitScale;
        const float designMid = (bottom + top) / 2 * fitScale;
        const float lowest = area.bottom + h / 2, highest = area.top - h / 2;
        // std::clamp needs its lower bound not to exceed the upper one, which rounding can break
        // when the row fills the height exactly; the centre is used then. For a row 1 high in an
        // area from -2 to 2, the middle may lie between -1.5 and 1.5, so an authored 0.2 is kept.
        const float y = lowest <= highest ? std::clamp(designMid, lowest, highest) : area.Center().y;
        // Chosen so that FitPos maps the middle of the scaled row to the area's centre across and
        // to y in height.
        fitOffset = {area.Center().x - (left + right) / 2 * fitScale, y - designMid, 0};
        reqSpritePos = FitPos(designReqSpritePos);
        presentationPos = FitPos(designPresentationPos);
        alertAt = FitPos(designAlertPos);
    }
    if (SceneObject* b = alertButton.get()) {
        b->SetPosition(alertAt);
        b->localScale = designAlertScale * fitScale;
    }
    if (SceneObject* bg = reqSpriteBg.get()) {
        bg->SetPosition({reqSpritePos.x, reqSpritePos.y, reqSpritePos.z + 0.1f});
        GameWithTable::ScaleSpriteToFitSize(bg, 0.8f * fitScale);
    }
    // Hidden copies are refitted too, because Shown sets the size only when it creates a copy.
    for (auto& ref : requiredPool)
        if (SceneObject* o = ref.get()) {
            GameWithTable::ScaleSpriteToFitSize(o, 0.5f * fitScale);
            o->SetPosition(reqSpritePos);
        }
    for (auto& ref : changingPool)
        if (SceneObject* o = ref.get()) {
            GameWithTable::ScaleSpriteToFitSize(o, fitScale);
            o->SetPosition(presentationPos);
        }
}

namespace {
// Hiding a pooled copy turns its sprites off rather than the object: switching objects on and
// off walks and collects their trees, which a steady round must not pay for every sprite.
void SetSpritesShown(SceneObject* o, bool shown) {
    for (const auto& c : o->Components())
        if (auto* sprite = dynamic_cast<KitSprite*>(c)) sprite->SetEnabled(shown);
    for (SceneObject* child : o->Children()) SetSpritesShown(child, shown);
}
}  // namespace

// Returns null for index -1, an empty template or a failed copy. The caller passes the pool
// because a match shows the same template in both places at once, which needs two separate copies.
// reqSize is the size before fitScale is applied.
SceneObject* GameReaction::Shown(std::vector<Ref<SceneObject>>& pool, int index, Vec3 position, float reqSize) {
    const auto& templates = SpritesInPlay();
    if (index < 0 || static_cast<size_t>(index) >= templates.size() || static_cast<size_t>(index) >= pool.size()) return nullptr;
    SceneObject* o = pool[static_cast<size_t>(index)].get();
    if (!o) {
        const KitSprite* tpl = templates[static_cast<size_t>(index)].get();
        if (!tpl) return nullptr;
        KitSprite* copy = Instantiate(tpl, position, Vec3{});
        if (!copy) return nullptr;
        o = copy->GetSceneObject();
        // Only the alert button answers taps here; a picture under the finger must not hide it.
        for (auto* box : o->GetComponentsInChildren<BoxCollider>(true)) box->SetEnabled(false);
        GameWithTable::ScaleSpriteToFitSize(o, reqSize * fitScale);
        pool[static_cast<size_t>(index)] = o;
    }
    o->SetPosition(position);
    SetSpritesShown(o, true);
    return o;
}

// The required picture is drawn before the first changing one, which has to be chosen against it.
// lastUsedSpriteTemplate is not reset, so the choice also avoids the last picture of the previous
// round.
void GameReaction::StartNewRound() {
    score = 0;
    spritesShown = 0;
    curDelaySecBtwSprites = delaySecBtwSprites;
    // A negative time makes the next call draw a required picture at once, whatever the interval.
    lastTimeReqSpriteSwitched = -1;
    RandomlySwitchReqSprite();
    ShowRandomSprite();
    // A new round may start from one of Game's own routines: only the sprite chain is replaced.
    StopRoutine(switchRoutine);
    switchRoutine = StartRoutine(SwitchToOtherSpriteAfterDelay());
    if (SceneObject* b = alertButton.get()) b->SetActive(true);
    if (SceneObject* bg = reqSpriteBg.get()) bg->SetActive(true);
    lastTimeGameSlowedDownTimestamp = 0;
    if (TimerDisplay* timer = timerDisplay.get()) {
        timer->ShowTimer();
        timer->StartTimer();
    }
}

// Called on each pass of the routine, but draws only once delaySecBtwReqSpriteSwitch has elapsed,
// so the change falls on the first pass after that time. The draw may pick the same picture again.
void GameReaction::RandomlySwitchReqSprite() {
    const float now = Time::time();
    if (lastTimeReqSpriteSwitched >= 0 && now - lastTimeReqSpriteSwitched < delaySecBtwReqSpriteSwitch) {
        hasJustChangedReqSprite = false;
        return;
    }
    lastTimeReqSpriteSwitched = now;
    const int count = static_cast<int>(SpritesInPlay().size());
    curReqSpriteTemplate = count > 0 ? Random::Range(0, count) : -1;
    // Hiding must come before showing: if the same template is drawn again, both calls act on one
    // pooled copy, and the reverse order would leave it invisible.
    DeleteReqSprite();
    curReqSprite = Shown(requiredPool, curReqSpriteTemplate, reqSpritePos, 0.5f);
    hasJustChangedReqSprite = true;
}

void GameReaction::ShowRandomSprite() {
    DeletePrevSprite();
    const int count = static_cast<int>(SpritesInPlay().size());
    bool required = false;
    // No match directly after the required picture changed, which gives the child one picture's
    // time to notice, and none directly after a match, so at most every second picture is one.
    // Otherwise distractionProbability decides: 0.25 makes about three of four such chances a
    // match.
    if (!hasJustChangedReqSprite && lastUsedSpriteTemplate != curReqSpriteTemplate) {
        if (Random::Value() > distractionProbability) {
            curSpriteTemplate = curReqSpriteTemplate;
            shouldTapNow = true;
            required = true;
        }
    }
    if (!required) {
        // Draws again until the picture is neither the required one nor the one just shown. The
        // limit on tries keeps a very small set of sprites from hanging the game.
        for (int i = 0; i < 1000 && count > 0; ++i) {
            const int t = Random::Range(0, count);
            curSpriteTemplate = t;
            if (t != curReqSpriteTemplate && t != lastUsedSpriteTemplate) {
                shouldTapNow = false;
                break;
            }
        }
    }
    currentSprite = Shown(changingPool, curSpriteTemplate, presentationPos, 1);
    hasTappedCorrectly = false;
    lastUsedSpriteTemplate = curSpriteTemplate;
    ++spritesShown;
}

// Only hides the copy and drops the reference; the object stays in its pool for the next use.
void GameReaction::DeletePrevSprite() {
    if (SceneObject* o = currentSprite.get()) SetSpritesShown(o, false);
    currentSprite.Reset();
}

void GameReaction::DeleteReqSprite() {
    if (SceneObject* o = curReqSprite.get()) SetSpritesShown(o, false);
    curReqSprite.Reset();
}

Routine GameReaction::SwitchToOtherSpriteAfterDelay() {
    // One routine for the whole round, each pass standing for one sprite; the pausing wait of
    // Game is written out here so that a running round allocates nothing.
    for (;;) {
        co_await WaitForSeconds(RandomizeValue(curDelaySecBtwSprites, 20));
        while (!IsInteractable()) co_await WaitForSeconds(1);
        // shouldTapNow still describes the picture on show here, so a missed match is charged even
        // if the required picture has just changed. ShowRandomSprite must stay after the check, as
        // it resets both flags.
        RandomlySwitchReqSprite();
        if (!isRoundWon) {
            // A match let pass: the button it wanted shakes, so a child without sound sees it too.
            if (shouldTapNow && !hasTappedCorrectly) {
                TapFeedback::Shake(alertButton.get());
                OnFail();
            }
            ShowRandomSprite();
        }
        SlowDownGameSpeed();
    }
}

// Lengthens the delay in proportion to elapsed time: at 2 ms per second, 100 seconds add 0.2 s.
// The limit is tested before adding, so the last step may pass it slightly.
void GameReaction::SlowDownGameSpeed() {
    if (curDelaySecBtwSprites >= maxSpriteDelaySec) return;
    const float t = Time::time();
    const float dt = t - lastTimeGameSlowedDownTimestamp;
    // Gaps above twice the longest delay, such as a long pause or the time since zero on a round's
    // first pass, add nothing. The timestamp still moves on, so the next pass measures a normal
    // gap.
    if (dt <= 2 * maxSpriteDelaySec) curDelaySecBtwSprites += dt * increaseDelayBtwSpritesEverySecByMsec * 0.001f;
    lastTimeGameSlowedDownTimestamp = t;
}

// Further taps on a match already scored do nothing, neither gaining nor costing a point, while
// each tap on a wrong picture costs one.
void GameReaction::OnObjectTapped(SceneObject* obj) {
    if (!obj || obj != alertButton.get()) return;
    if (!shouldTapNow) {
        TapFeedback::Shake(obj);
        OnFail();
    } else if (!hasTappedCorrectly) {
        TapFeedback::Pop(obj);
        OnCorrectTap();
    }
}

void GameReaction::OnCorrectTap() {
    hasTappedCorrectly = true;
    ++score;
    // The win is handled before the sound, so that the isRoundWon test below sees its outcome.
    if (AreVictoryConditionsMet()) OnRoundWon();
    if (!isRoundWon)
        if (Assets* assets = Assets::Instance()) AudioUtils::PlayRandomSound(Audio(), assets->audioCorrect, 1);
}

void GameReaction::OnFail() {
    if (Assets* assets = Assets::Instance()) AudioUtils::PlaySound(Audio(), assets->audioWrongTap, 1);
    // The score never drops below zero, so early mistakes leave no debt to work off.
    score = std::max(0, score - 1);
}

bool GameReaction::AreVictoryConditionsMet() { return score >= scoreToWin; }

// The pools survive the win with their copies hidden, ready for the next round. StartNewRound
// shows the button and frame again.
void GameReaction::OnRoundWon() {
    DeletePrevSprite();
    DeleteReqSprite();
    if (SceneObject* b = alertButton.get()) b->SetActive(false);
    if (SceneObject* bg = reqSpriteBg.get()) bg->SetActive(false);
    // Game's own routines (a closing popup) must go on; the sprite chain is what stops here.
    StopRoutine(switchRoutine);
    switchRoutine = {};
    if (TimerDisplay* timer = timerDisplay.get()) timer->StopTimer();
    Game::OnRoundWon();
}

void GameReaction::DrawCustomGameGUI() {
    // Two ints of any value with the slash need at most 24 bytes, so the text fits the 32-byte
    // member buffer, which is reused on each draw.
    std::snprintf(scoreText, sizeof scoreText, "%d/%d", score, scoreToWin);
    GUIUtils::DrawHeader(rectScore, scoreText);
}

// shouldTapNow is not cleared by a correct tap or a win, so both are tested here too.
ShownMove GameReaction::MoveToShow() {
    if (!shouldTapNow || hasTappedCorrectly || isRoundWon) return {};
    return ShownMove::Tap(alertButton.get());
}
