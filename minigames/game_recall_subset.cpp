/*
 * Runs a recall round as a small state machine over lists of sprite references: the full set, the
 * correct subset and the marks. DetermineSetAndSubset fills the first two; ShowSubset and
 * SwitchToFullSet then each hide one list, shuffle the other into displayedSprites, size a table
 * for it and place it. Taps change the marks only while the full set is on show, and the OK button
 * compares them with the subset. Table sprites are shown and hidden by their enabled flag, while
 * the generated variant also uses the object's active flag for its population.
 */
#include "minigames/game_recall_subset.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "framework/assets.h"
#include "framework/audio_utils.h"
#include "framework/tap_feedback.h"
#include "gui/gui_utils.h"
#include "localization/localized_voiceover.h"
#include "minigames/sprite_highlight.h"
#include "util/engine_utils.h"

using namespace bs;

BS_REGISTER_COMPONENT(GameRecallSubset);
void GameRecallSubset::DescribeFields(TypeBuilder<GameRecallSubset>& t) {
    t.Field("subsetDisplayInstructions", &GameRecallSubset::subsetDisplayInstructions);
    t.Field("fullSetDisplayInstructions", &GameRecallSubset::fullSetDisplayInstructions);
    t.Field("spritesFullSet", &GameRecallSubset::spritesFullSet).Protected().NonSerialized();
    t.Field("spritesCorrectSubset", &GameRecallSubset::spritesCorrectSubset).Protected().NonSerialized();
    t.Field("displayedSprites", &GameRecallSubset::displayedSprites).Private().NonSerialized();
    t.Field("columnsToRowsRatio", &GameRecallSubset::columnsToRowsRatio);
    t.Field("tableColumns", &GameRecallSubset::tableColumns).Private().NonSerialized();
    t.Field("tableRows", &GameRecallSubset::tableRows).Private().NonSerialized();
    t.Field("maxTableHeight", &GameRecallSubset::maxTableHeight);
    t.Field("maxTableWidth", &GameRecallSubset::maxTableWidth);
    t.Field("tableWidth", &GameRecallSubset::tableWidth).Private().NonSerialized();
    t.Field("tableHeight", &GameRecallSubset::tableHeight).Private().NonSerialized();
    t.Field("tileSize", &GameRecallSubset::tileSize).Private().NonSerialized();
    t.Field("templateSpriteHighlight", &GameRecallSubset::templateSpriteHighlight);
    t.Field("markedSprites", &GameRecallSubset::markedSprites).Private().NonSerialized();
}

// Compares addresses, so two sprites that look alike count as different. A null is never
// contained, even if the list holds empty references.
bool GameRecallSubset::Contains(const std::vector<Ref<KitSprite>>& list, const KitSprite* sprite) {
    if (!sprite) return false;
    for (const auto& s : list)
        if (s.get() == sprite) return true;
    return false;
}

// ---- Steps ------------------------------------------------------------------------------

void GameRecallSubset::StartNewRound() {
    DetermineSetAndSubset();
    ShowSubset();
}

void GameRecallSubset::ShowSubset() {
    HideFullSet();
    // Going back costs the child the marks made so far, so they cannot be carried over into the
    // next full table.
    UnmarkAllSprites();
    curStep = Step::SHOWING_SUBSET;
    ShowTableWithRandomlyPlacedSprites(spritesCorrectSubset);
    instructions = subsetDisplayInstructions;
}

void GameRecallSubset::SwitchToFullSet() {
    // Hiding has to come first: the full set holds the subset, and placing the new table enables
    // those sprites again. In the other order the very pictures to be found would be invisible.
    HideCorrectSubset();
    ShowTableWithRandomlyPlacedSprites(spritesFullSet);
    instructions = fullSetDisplayInstructions;
    UnmarkAllSprites();
    curStep = Step::SHOWING_SET;
}

void GameRecallSubset::HideFullSet() {
    for (auto& s : spritesFullSet)
        if (KitSprite* k = s.get()) k->SetEnabled(false);
}

void GameRecallSubset::HideCorrectSubset() {
    for (auto& s : spritesCorrectSubset)
        if (KitSprite* k = s.get()) k->SetEnabled(false);
}

// ---- The table --------------------------------------------------------------------------

void GameRecallSubset::ShowTableWithRandomlyPlacedSprites(const std::vector<Ref<KitSprite>>& list) {
    BuildReschuffledDisplayListFrom(list);
    DetermineDisplayTableSize();
    PutSpritesToTheirPositions();
}

void GameRecallSubset::BuildReschuffledDisplayListFrom(const std::vector<Ref<KitSprite>>& list) {
    // Shuffles a copy, so the order of the set itself is untouched.
    displayedSprites.assign(list.begin(), list.end());
    const int n = static_cast<int>(displayedSprites.size());
    // Two random swaps per sprite, so five sprites get ten. An empty list skips the loop and never
    // asks for a random number from an empty range.
    for (int k = 0; k < 2 * n; ++k) {
        const int i = Random::Range(0, n);
        const int j = Random::Range(0, n);
        if (i != j) std::swap(displayedSprites[static_cast<size_t>(i)], displayedSprites[static_cast<size_t>(j)]);
    }
}

// Picks columns and rows for n sprites, then the largest table of square cells within both limits.
// The placing methods read the resulting sizes and centre, so this must run before them whenever
// the list or the play area changes.
void GameRecallSubset::DetermineDisplayTableSizeFor(int n) {
    const Area area = PlayArea();
    // A tall play area (a portrait window) takes the table turned on its side.
    const bool tall = area.Height() > area.Width() * 1.2f;
    // Small counts use fixed shapes: five sprites give 3 columns by 2 rows with one cell left
    // over, or 2 by 3 in a tall area. A negative count is treated as 0.
    if (n < 6) {
        tableColumns = simpleTableSizes[std::max(n, 0)][0];
        tableRows = simpleTableSizes[std::max(n, 0)][1];
        if (tall) std::swap(tableColumns, tableRows);
    } else {
        // Adds rows until the cells suffice. With a ratio of 2 and nine sprites: 1 row of 2, 2
        // rows of 4 (8 cells, too few), 3 rows of 6, which is taken although half the cells stay
        // empty.
        int r = 0, c = 0;
        // A ratio below 1/r would never give a column; the table then grows one column a row.
        do {
            ++r;
            c = std::max(1, static_cast<int>(static_cast<float>(r) * columnsToRowsRatio));
        } while (r * c < n);
        tableColumns = tall ? r : c;
        tableRows = tall ? c : r;
    }
    // No sprites means no table; leaving here also avoids the division by zero rows below. The
    // centre keeps its last value.
    if (tableColumns == 0 || tableRows == 0) {
        tableWidth = tableHeight = tileSize = 0;
        return;
    }
    const float e = static_cast<float>(tableColumns) / static_cast<float>(tableRows);
    // The authored bounds, cut to what the screen shows between the controls.
    const float maxW = std::min(tall ? maxTableHeight : maxTableWidth, area.Width());
    // In a tall area the authored width and height limits trade places, just as columns and rows
    // did.
    const float maxH = std::min(tall ? maxTableWidth : maxTableHeight, area.Height());
    // Finds the side that runs out first. Limits of 2.4 by 1.6 have a ratio of 1.5; a table of 4
    // by 2 has e = 2, so the width decides: 2.4 wide, 1.2 high, tiles of 0.6. A single cell has e
    // = 1, so the height decides and the table is 1.6 by 1.6.
    if (maxW / maxH < e) {
        tableWidth = maxW;
        tableHeight = maxW / e;
    } else {
        tableHeight = maxH;
        tableWidth = maxH * e;
    }
    tileSize = tableWidth / static_cast<float>(tableColumns);
    // The centre may move only between the points where the table touches the bottom and the top
    // of the area. With an area from -1 to 1 and a height of 1.2 that is -0.4 to 0.4, so the
    // designed 0.2 stays. When the table fills the height, rounding can reverse the two limits,
    // which std::clamp does not allow; then the area's centre is used.
    const float lowest = area.bottom + tableHeight / 2, highest = area.top - tableHeight / 2;
    tableCenter = {area.Center().x, lowest <= highest ? std::clamp(designTableCenter.y, lowest, highest) : area.Center().y,
                   designTableCenter.z};
}

void GameRecallSubset::DetermineDisplayTableSize() { DetermineDisplayTableSizeFor(static_cast<int>(displayedSprites.size())); }

// Lays out the same displayedSprites again without shuffling, so each picture keeps its place in
// the order when the screen changes. Before the first table is shown the list is empty and there
// is nothing to move.
void GameRecallSubset::PlacePieces() {
    if (displayedSprites.empty()) return;
    DetermineDisplayTableSize();
    PutSpritesToTheirPositions();
}

void GameRecallSubset::PutSpritesToTheirPositions() {
    const size_t n = displayedSprites.size();
    size_t k = 0;
    // Fills row by row and stops when the list ends, so the last cells may stay empty. An empty
    // reference still uses up its cell.
    for (int r = 0; r < tableRows; ++r)
        for (int c = 0; c < tableColumns && k < n; ++c, ++k)
            if (KitSprite* s = displayedSprites[k].get()) PutSpriteIntoTable(s, r, c);
}

void GameRecallSubset::PutSpriteIntoTable(KitSprite* sprite, int row, int column) {
    SceneObject* o = sprite->GetSceneObject();
    o->SetPosition(GetTableCellCenter(row, column));
    ScaleSpriteToFitSize(o, tileSize);
    // Undoes the hiding done by HideFullSet or HideCorrectSubset; without it the sprite would be
    // placed but not seen.
    sprite->SetEnabled(true);
}

// Steps half a cell in from the left and top edges; row 0 is the top row. In a table of 4 by 2
// cells, 2.4 wide and 1.2 high around (0, 0.2), the first cell is at x = 0.3 - 1.2 = -0.9 and y =
// 0.2 + 0.6 - 0.3 = 0.5. Columns and rows must not be zero.
Vec3 GameRecallSubset::GetTableCellCenter(int row, int column) const {
    const float cols = static_cast<float>(tableColumns);
    const float rows = static_cast<float>(tableRows);
    return {tableCenter.x + (static_cast<float>(column) + 0.5f) * tableWidth / cols - tableWidth / 2,
            tableCenter.y + tableHeight / 2 - (static_cast<float>(row) + 0.5f) * tableHeight / rows, tableCenter.z};
}

// Makes the longer side 80 percent of reqSize and keeps the proportions, which leaves a gap
// between neighbours. A sprite of 2 by 1 in a tile of 0.6 gets the factor 0.48 / 2 = 0.24. The
// factor comes from the present bounds, so the method can be applied again after tileSize changes.
void GameRecallSubset::ScaleSpriteToFitSize(SceneObject* sprite, float reqSize) {
    if (!sprite) return;
    const Bounds b = EngineUtils::GetBoundsOfObjectWithItsChildren(sprite);
    const float m = std::max(b.Size().x, b.Size().y);
    // A sprite without extent keeps its scale rather than become infinite.
    if (m <= 0) return;
    sprite->localScale = sprite->localScale * (reqSize * 0.8f / m);
}

// ---- Marks ------------------------------------------------------------------------------

void GameRecallSubset::OnObjectTapped(SceneObject* obj) {
    if (curStep != Step::SHOWING_SET) return;
    OnSpriteTapped(obj ? obj->GetComponent<KitSprite>() : nullptr);
}

void GameRecallSubset::OnSpriteTapped(KitSprite* sprite) {
    // Objects outside the full set, such as a highlight, cannot be marked.
    if (sprite && Contains(spritesFullSet, sprite)) ToggleSpriteMarkedState(sprite);
}

void GameRecallSubset::ToggleSpriteMarkedState(KitSprite* sprite) {
    SceneObject* o = sprite->GetSceneObject();
    // A second tap takes the mark back. Since a sprite is added only when it is not yet listed,
    // the marks hold no duplicates, which the comparison with the subset needs.
    if (Contains(markedSprites, sprite)) {
        if (SpriteHighlight* h = SpriteHighlight::FindIn(o)) Destroy(h->GetSceneObject());
        std::erase_if(markedSprites, [sprite](const Ref<KitSprite>& s) { return s.get() == sprite; });
        return;
    }
    // The list alone decides the answer; the highlight is only its picture. A mark therefore
    // counts even when no highlight template is set.
    markedSprites.push_back(sprite);
    if (const KitSprite* tpl = templateSpriteHighlight.get()) {
        const Vec3 at = o->Position();
        if (KitSprite* h = Instantiate(tpl, Vec3{at.x, at.y, at.z + 0.1f}, Vec3{})) {
            // The highlight's longer side becomes 1.2 * 0.8 = 0.96 of a tile against 0.8 for the
            // sprite, so it reaches out beyond it. As a child of the sprite it can be found again
            // when the mark is removed.
            ScaleSpriteToFitSize(h->GetSceneObject(), tileSize * 1.2f);
            h->GetSceneObject()->SetParent(o, true);
        }
    }
}

void GameRecallSubset::UnmarkSprite(KitSprite* sprite) {
    if (sprite)
        if (SpriteHighlight* h = SpriteHighlight::FindIn(sprite->GetSceneObject())) Destroy(h->GetSceneObject());
    std::erase_if(markedSprites, [sprite](const Ref<KitSprite>& s) { return s.get() == sprite; });
}

void GameRecallSubset::UnmarkAllSprites() {
    // Ends because each pass removes at least the front entry: UnmarkSprite erases by address, and
    // an emptied reference is erased here.
    while (!markedSprites.empty()) {
        KitSprite* first = markedSprites.front().get();
        // A marked sprite destroyed meanwhile can only be dropped from the list.
        if (!first) markedSprites.erase(markedSprites.begin());
        else UnmarkSprite(first);
    }
}

bool GameRecallSubset::IsSubsetEqualToMarkedList() const {
    // Equal sizes and no foreign mark together mean equal sets, without looking for missing
    // sprites, as long as neither list names a sprite twice. A mark whose sprite is gone makes the
    // answer wrong, because Contains rejects null.
    if (markedSprites.size() != spritesCorrectSubset.size()) return false;
    for (const auto& m : markedSprites)
        if (!Contains(spritesCorrectSubset, m.get())) return false;
    return true;
}

bool GameRecallSubset::AreVictoryConditionsMet() { return IsSubsetEqualToMarkedList(); }

// A wrong answer is seen as well as heard: the marked pictures that were not shown shake.
void GameRecallSubset::ShakeWrongMarks() {
    // Correct marks stay still. If the answer is wrong only because some pictures are missing,
    // nothing shakes.
    for (const auto& m : markedSprites)
        if (KitSprite* k = m.get(); k && !Contains(spritesCorrectSubset, k)) TapFeedback::Shake(k->GetSceneObject());
}

// ---- GUI --------------------------------------------------------------------------------

void GameRecallSubset::DrawCustomGameGUI() {
    Assets* assets = Assets::Instance();
    AudioClip* press = assets ? assets->audioButtonPress : nullptr;
    switch (curStep) {
        case Step::SHOWING_SUBSET:
            if (GUIUtils::DrawButton(rectBtnNext, "", CustomStyle::BTN_OK)) {
                SetWasClickOnGUI(true);
                AudioUtils::PlaySound(Audio(), press);
                SwitchToFullSet();
            }
            break;
        case Step::SHOWING_SET:
            // The button is not even drawn until something is marked, so an empty answer cannot be
            // given.
            if (!markedSprites.empty() && GUIUtils::DrawButton(rectBtnNext, "", CustomStyle::BTN_OK)) {
                SetWasClickOnGUI(true);
                if (AreVictoryConditionsMet()) OnRoundWon();
                // The step follows isRoundWon, not the comparison itself. After a wrong answer the
                // step and the marks stay as they are, and the child can correct them and press
                // again.
                if (isRoundWon) {
                    curStep = Step::WON;
                } else {
                    AudioUtils::PlaySound(Audio(), assets ? assets->audioWrongTap : nullptr);
                    if (assets)
                        if (LocalizedRandomVoiceover* voice = assets->voiceWrong.get()) voice->Say(Audio());
                    ShakeWrongMarks();
                }
            }
            if (GUIUtils::DrawButton(rectBtnBack, "", CustomStyle::BTN_PREV)) {
                SetWasClickOnGUI(true);
                AudioUtils::PlaySound(Audio(), press);
                ShowSubset();
            }
            break;
        // No buttons after a win; ShowSubset leaves this step when the next round starts.
        case Step::WON:
        case Step::NUM_OF: break;
    }
}

// ---- The generated variant ----------------------------------------------------------------

BS_REGISTER_COMPONENT(GameRecallSubsetGenerated);
void GameRecallSubsetGenerated::DescribeFields(TypeBuilder<GameRecallSubsetGenerated>& t) {
    t.Field("takeCommonSpritesSet", &GameRecallSubsetGenerated::takeCommonSpritesSet);
    // Empty when the shared sprites fill it.
    t.Field("spritesPopulationForRandomPick", &GameRecallSubsetGenerated::spritesPopulationForRandomPick)
        .Markers(CanBeEmpty);
    t.Field("fullSetSize", &GameRecallSubsetGenerated::fullSetSize);
    t.Field("correctSubsetSize", &GameRecallSubsetGenerated::correctSubsetSize);
}

// Fills the population with copies, so hiding, moving and scaling them in play does not touch the
// shared templates. They start disabled and appear when a table places them.
void GameRecallSubsetGenerated::FillPopulationFromCommonSprites() {
    Assets* assets = Assets::Instance();
    if (!assets) return;
    for (const auto& tpl : assets->sprites) {
        const KitSprite* t = tpl.get();
        if (!t) continue;
        if (KitSprite* s = Instantiate(t, Vec3{0, 0, 0}, Vec3{})) {
            s->SetEnabled(false);
            spritesPopulationForRandomPick.push_back(s);
        }
    }
}

void GameRecallSubsetGenerated::DetermineSetAndSubset() {
    UnmarkAllSprites();
    if (takeCommonSpritesSet && spritesPopulationForRandomPick.empty()) FillPopulationFromCommonSprites();
    // Both problems are only logged and the round goes on. With equal sizes the subset is simply
    // the whole set.
    if (correctSubsetSize >= fullSetSize)
        Log::Error("subsetSize must be smaller than setSize. Currently subsetSize=" + std::to_string(correctSubsetSize) +
                   ", setSize=" + std::to_string(fullSetSize));
    if (static_cast<int>(spritesPopulationForRandomPick.size()) < fullSetSize)
        Log::Error("subsetSize=" + std::to_string(correctSubsetSize) +
                   " but spritesPopulationForRandomPick doesn't have enough elemens (only " +
                   std::to_string(spritesPopulationForRandomPick.size()) + ")");

    // The draws below only end if there is enough to draw from: with too small a population or
    // too large a subset the round uses what there is instead of drawing for ever.
    std::vector<KitSprite*> distinct;
    for (const auto& s : spritesPopulationForRandomPick) {
        KitSprite* k = s.get();
        if (k && std::find(distinct.begin(), distinct.end(), k) == distinct.end()) distinct.push_back(k);
    }
    // Nulls and repeats do not count as supply. With fullSetSize 8 and six entries, one of them a
    // repeat, the set shrinks to 5, and a wanted subset of 3 stays 3.
    const int setSize = std::min(fullSetSize, static_cast<int>(distinct.size()));
    const int subsetSize = std::min(correctSubsetSize, setSize);

    // Switches off the whole population, because last round's sprites may not be drawn again and
    // HideFullSet will know only the new set.
    for (const auto& s : spritesPopulationForRandomPick)
        if (KitSprite* k = s.get()) k->GetSceneObject()->SetActive(false);

    spritesFullSet.clear();
    const int populationSize = static_cast<int>(spritesPopulationForRandomPick.size());
    // Draws from the raw population and draws again on a null or a sprite already taken. This ends
    // because setSize is at most the number of distinct sprites. A sprite listed twice is more
    // likely to be picked.
    while (static_cast<int>(spritesFullSet.size()) < setSize) {
        KitSprite* k = spritesPopulationForRandomPick[static_cast<size_t>(Random::Range(0, populationSize))].get();
        if (!k || Contains(spritesFullSet, k)) continue;
        spritesFullSet.push_back(k);
        k->GetSceneObject()->SetActive(true);
    }
    spritesCorrectSubset.clear();
    // Picks only from the full set, so the subset always lies within it. The set holds exactly
    // setSize sprites here, which makes the index valid.
    while (static_cast<int>(spritesCorrectSubset.size()) < subsetSize) {
        KitSprite* k = spritesFullSet[static_cast<size_t>(Random::Range(0, setSize))].get();
        if (!Contains(spritesCorrectSubset, k)) spritesCorrectSubset.push_back(k);
    }
}

// ---- The predefined variant ---------------------------------------------------------------

BS_REGISTER_COMPONENT(GameRecallSubsetPredefined);
void GameRecallSubsetPredefined::DescribeFields(TypeBuilder<GameRecallSubsetPredefined>& t) {
    t.Field("predefinedCorrectSubset", &GameRecallSubsetPredefined::predefinedCorrectSubset);
    t.Field("predefinedDistracting", &GameRecallSubsetPredefined::predefinedDistracting);
}

void GameRecallSubsetPredefined::DetermineSetAndSubset() {
    // Putting the correct sprites first gives nothing away, since the table shows a shuffled copy.
    spritesFullSet.assign(predefinedCorrectSubset.begin(), predefinedCorrectSubset.end());
    spritesFullSet.insert(spritesFullSet.end(), predefinedDistracting.begin(), predefinedDistracting.end());
    spritesCorrectSubset.assign(predefinedCorrectSubset.begin(), predefinedCorrectSubset.end());
    for (const auto& s : spritesCorrectSubset)
        if (KitSprite* k = s.get(); k && Contains(predefinedDistracting, k))
            Log::Error("Sprite " + k->ObjectName() + " must not be both in predefinedCorrectSubset and predefinedDistracting");
    // Compares each pair once and skips nulls; three copies of a sprite make three pairs and so
    // three messages. The lists are not changed.
    auto reportDuplicates = [](const std::vector<Ref<KitSprite>>& list, const char* listName) {
        for (size_t i = 0; i < list.size(); ++i)
            for (size_t j = i + 1; j < list.size(); ++j)
                if (KitSprite* k = list[i].get(); k && list[j].get() == k)
                    Log::Error("Duplicate sprites '" + k->ObjectName() + " (KitSprite)' found in " + listName + "!");
    };
    // The full set begins with the correct subset, so a repeat within the subset is reported under
    // both names.
    reportDuplicates(spritesFullSet, "spritesFullSet");
    reportDuplicates(spritesCorrectSubset, "spritesCorrectSubset");
}

// Works out one move at a time from the current marks: missing pictures first, then wrong marks,
// then OK. With subset A, B and marks A, C the moves are tap B, tap C, press OK. After a win there
// is no move.
ShownMove GameRecallSubset::MoveToShow() {
    if (curStep == Step::SHOWING_SUBSET) return ShownMove::Press(rectBtnNext);
    if (curStep != Step::SHOWING_SET) return {};
    for (const auto& s : spritesCorrectSubset)
        if (KitSprite* k = s.get(); k && !Contains(markedSprites, k)) return ShownMove::Tap(k->GetSceneObject());
    for (const auto& m : markedSprites)
        if (KitSprite* k = m.get(); k && !Contains(spritesCorrectSubset, k)) return ShownMove::Tap(k->GetSceneObject());
    return ShownMove::Press(rectBtnNext);
}
