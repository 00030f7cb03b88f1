/*
 * Runs a find-the-pairs card game on a grid fitted to the play area. On awake the card count is
 * settled, the grid is measured and the cards are created once; later rounds only clear and redeal
 * the pictures on those same cards. A tap opens a card, and the second one opened is compared with
 * firstOpenedCard: a match stays open and may win the round, a mismatch is turned back by a
 * delayed routine. isAllowedToTapCards is the gate shared by the tap handler, the hint and the
 * routines. A picture index below zero means a card has no picture, and the dealing, tapping and
 * winning code all rely on that.
 */
#include "minigames/game_memory.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "framework/tap_feedback.h"
#include "framework/assets.h"
#include "framework/audio_utils.h"
#include "framework/timer_display.h"

using namespace bs;

BS_REGISTER_COMPONENT(GameMemory);
// The entries marked NonSerialized are run state: the layout values are worked out again from the
// authored settings on awake, and the rest changes during play.
void GameMemory::DescribeFields(TypeBuilder<GameMemory>& t) {
    t.Field("numCards", &GameMemory::numCards);
    t.Field("numColumns", &GameMemory::numColumns);
    t.Field<float>("fieldMaxWidth", &GameMemory::fieldMaxWidth);
    t.Field<float>("fieldMaxHeight", &GameMemory::fieldMaxHeight);
    t.Field("numRows", &GameMemory::numRows).Private().NonSerialized();
    t.Field("cards", &GameMemory::cards).Private().NonSerialized();
    t.Field("firstOpenedCard", &GameMemory::firstOpenedCard).Private().NonSerialized();
    t.Field("horizStep", &GameMemory::horizStep).Private().NonSerialized();
    t.Field("vertStep", &GameMemory::vertStep).Private().NonSerialized();
    t.Field("cardsScale", &GameMemory::cardsScale).Private().NonSerialized();
    // Zero is a meaningful gap here: neighbouring cards then touch. The value is a fraction of the
    // card size, not a distance.
    t.Field("relSpaceBtwCards", &GameMemory::relSpaceBtwCards).Markers(CanBeZero);
    t.Field("topLeftCardPos", &GameMemory::topLeftCardPos).Private().NonSerialized();
    t.Field<Vec3>("tableCenterPos", &GameMemory::tableCenterPos);
    t.Field("showCardsFrontAtStart", &GameMemory::showCardsFrontAtStart);
    t.Field("isAllowedToTapCards", &GameMemory::isAllowedToTapCards).Private().NonSerialized();
    t.Field("audioFlipCard", &GameMemory::audioFlipCard);
    t.Field("audioWrongPair", &GameMemory::audioWrongPair);
    t.Field("templatesPictures", &GameMemory::templatesPictures);
}

// The order matters: the count is capped before the rows and the card list are sized from it, and
// the fit must be done before PlaceCards, which reads the steps, the scale and the top left
// position.
void GameMemory::OnAwake() {
    Game::OnAwake();
    if (numCards % 2 != 0) Log::Error("Num cards must be even for memory game!");
    const int maxCards = 2 * static_cast<int>(templatesPictures.size());
    if (numCards > maxCards) {
        Log::Info("There can only be twice as many cards in Memory game as there are pictures! Number of cards was reduced accordingly");
        numCards = maxCards;
    }
    // A grid without columns is not defined; one column keeps the scene playable.
    const int columnsForRows = std::max(numColumns, 1);
    // Rounds up so that a partly filled last row counts: 10 cards in 4 columns give (10 + 3) / 4 =
    // 3 rows.
    numRows = (numCards + columnsForRows - 1) / columnsForRows;
    cards.assign(static_cast<size_t>(std::max(numCards, 0)), Ref<CardMemory>());
    FitCardsScaleIntoScreen();
    PlaceCards();
}

// Measures a card by creating one from the template and destroying it straight away. Without a
// template it falls back to a 1 by 1 card, so the layout arithmetic still has a size to work with.
Vec3 GameMemory::GetCardBaseSize() {
    Assets* assets = Assets::Instance();
    const CardMemory* tpl = assets ? assets->cardMemory.get() : nullptr;
    if (!tpl) return {1, 1, 0.1f};
    CardMemory* temp = Instantiate(tpl, Vec3{}, Vec3{});
    if (!temp) return {1, 1, 0.1f};
    const Vec3 size = temp->Size();
    Destroy(temp->GetSceneObject());
    return size;
}

void GameMemory::FitCardsScaleIntoScreen() {
    const Vec3 s = GetCardBaseSize();
    const Area area = PlayArea();
    // A tall play area (a portrait window) turns the grid on its side: its rows become columns.
    const int authoredColumns = std::max(numColumns, 1);
    // For example, 12 cards in 6 authored columns make 2 rows; in a play area more than 1.2 times
    // as tall as wide they are laid out as 2 columns and 6 rows. A grid that already has at least
    // as many rows as columns is left as authored.
    const bool turned = area.Height() > area.Width() * 1.2f && numRows < authoredColumns;
    layoutColumns = turned ? std::max(numRows, 1) : authoredColumns;
    layoutRows = (numCards + layoutColumns - 1) / layoutColumns;
    const float c = static_cast<float>(layoutColumns), r = static_cast<float>(layoutRows), g = relSpaceBtwCards;
    // Unscaled grid size, with gaps only between cards: 4 columns with a gap of 0.1 span 4.3 card
    // widths.
    const float w = s.x * (c + (c - 1) * g);
    const float h = s.y * (r + (r - 1) * g);
    // The field's bounds, cut to what the screen shows between the controls.
    const float maxW = std::min(fieldMaxWidth, area.Width()), maxH = std::min(fieldMaxHeight, area.Height());
    float k = 0;
    // The tighter side sets the scale. A 6 by 4 grid in a 12 by 10 field has ratio 1.5 against
    // 1.2, so the width decides: k = 2 and the height becomes 8. With no cards the height is not
    // positive and k stays 0.
    if (w > 0 && h > 0) k = (w / h > maxW / maxH) ? maxW / w : maxH / h;
    cardsScale = k;
    horizStep = s.x * (1 + g) * k;
    // Negative because rows are filled from the top down while y grows upwards.
    vertStep = -s.y * (1 + g) * k;
    const Vec3 centre{(area.left + area.right) / 2, CenterYIn(area, h * k), tableCenterPos.z};
    // This is the centre of the first card, hence the half card added back: a scaled grid 8 wide
    // with cards 2 wide starts 3 left of the middle.
    topLeftCardPos = {centre.x - w * k / 2 + s.x * k / 2, centre.y + h * k / 2 - s.y * k / 2, centre.z + s.z * k};
}

void GameMemory::PlaceCards() {
    int n = 0;
    // Only the card count ends the outer loop; it gets there because layoutColumns is at least 1.
    for (int r = 0; n < numCards; ++r)
        for (int c = 0; c < layoutColumns && n < numCards; ++c) PlaceNewCard(n++, r, c);
}

// Must number the cells row by row as PlaceCards does, or cards would change places on a relayout.
// With 4 columns, card 6 sits in row 1, column 2.
Vec3 GameMemory::CardPosition(int nCard) const {
    const int r = nCard / std::max(layoutColumns, 1), c = nCard % std::max(layoutColumns, 1);
    return {topLeftCardPos.x + static_cast<float>(c) * horizStep, topLeftCardPos.y + static_cast<float>(r) * vertStep, topLeftCardPos.z};
}

// Refits the existing cards without touching their pictures or open state, so the layout can
// change in the middle of a round.
void GameMemory::PlacePieces() {
    FitCardsScaleIntoScreen();
    for (size_t n = 0; n < cards.size(); ++n) {
        CardMemory* card = cards[n].get();
        if (!card) continue;
        SceneObject* o = card->GetSceneObject();
        o->SetPosition(CardPosition(static_cast<int>(n)));
        o->localScale = {cardsScale, cardsScale, cardsScale};
    }
}

void GameMemory::PlaceNewCard(int nCard, int nRow, int nColumn) {
    Assets* assets = Assets::Instance();
    const CardMemory* tpl = assets ? assets->cardMemory.get() : nullptr;
    if (!tpl) return;
    const Vec3 pos{topLeftCardPos.x + static_cast<float>(nColumn) * horizStep,
                   topLeftCardPos.y + static_cast<float>(nRow) * vertStep, topLeftCardPos.z};
    CardMemory* card = Instantiate(tpl, pos, Vec3{});
    if (!card) return;
    card->GetSceneObject()->localScale = {cardsScale, cardsScale, cardsScale};
    cards[static_cast<size_t>(nCard)] = card;
    card->InitWithPictures(templatesPictures);
}

// Clearing has to come before dealing, since a card counts as free only while its picture index is
// below zero. When the cards are shown first, the timer stays reset until they are hidden, so the
// time for looking is not counted.
void GameMemory::StartNewRound() {
    ClearAllCards();
    PlacePairsRandomly();
    if (TimerDisplay* timer = timerDisplay.get()) {
        timer->ShowTimer();
        timer->ResetTimer();
    }
    if (showCardsFrontAtStart) {
        ShowAllCards();
        StartRoutine(HideCardsAndStartRoundAfterDelay());
    } else {
        HideAllCards();
        if (TimerDisplay* timer = timerDisplay.get()) timer->StartTimer();
    }
}

void GameMemory::ClearAllCards() {
    for (auto& c : cards)
        if (CardMemory* card = c.get()) card->SetPictureIndex(-1);
}

const std::vector<int>& GameMemory::GenerateParticipatingSpritesIndices() {
    participatingIndices.clear();
    const int count = static_cast<int>(templatesPictures.size());
    const size_t wanted = static_cast<size_t>(std::max(numCards / 2, 0));
    // Draws again on a repeat, so the indices are distinct. This ends because OnAwake capped the
    // cards at two per picture: 12 cards want 6 indices and there are at least 6 to draw from.
    while (participatingIndices.size() < wanted) {
        const int i = Random::Range(0, count);
        if (std::find(participatingIndices.begin(), participatingIndices.end(), i) == participatingIndices.end())
            participatingIndices.push_back(i);
    }
    return participatingIndices;
}

// Tries random cards until it meets a free one. For the last card of 20 each try has a 1 in 20
// chance, far within the attempt limit; false means no free card was met.
bool GameMemory::PlaceOneCardOfPair(int pictureIndex) {
    for (int attempt = 0; attempt < 10000; ++attempt) {
        CardMemory* card = cards[static_cast<size_t>(Random::Range(0, numCards))].get();
        if (card && card->PictureIndex() < 0) {
            card->SetPictureIndex(pictureIndex);
            return true;
        }
    }
    return false;
}

void GameMemory::PlacePairsRandomly() {
    const std::vector<int>& indices = GenerateParticipatingSpritesIndices();
    // Halving drops the remainder, so an odd count leaves one card without a picture.
    for (int p = 0; p < numCards / 2; ++p) {
        const int picture = indices[static_cast<size_t>(p)];
        if (!PlaceOneCardOfPair(picture)) Log::Error("Couldn't place card 1 of pair " + std::to_string(p));
        if (!PlaceOneCardOfPair(picture)) Log::Error("Couldn't place card 2 of pair " + std::to_string(p));
    }
}

void GameMemory::ShowAllCards() {
    for (auto& c : cards)
        if (CardMemory* card = c.get()) card->SetIsOpen(true);
}

// Also opens the gate for taps, which makes it the point where play begins in both kinds of round
// start.
void GameMemory::HideAllCards() {
    for (auto& c : cards)
        if (CardMemory* card = c.get()) card->SetIsOpen(false);
    isAllowedToTapCards = true;
    AudioUtils::PlaySound(Audio(), audioFlipCard, 1);
}

Routine GameMemory::HideCardsAndStartRoundAfterDelay() {
    co_await WaitForSecondsAndPauseIfNonInteractable(2);
    HideAllCards();
    if (TimerDisplay* timer = timerDisplay.get()) timer->StartTimer();
}

// The tapped object may be a part of a card, so each card is asked whether the object belongs to
// it. Null means the tap hit something else.
CardMemory* GameMemory::GetCardIfObjectIsCard(const SceneObject* obj) const {
    for (const auto& c : cards)
        if (CardMemory* card = c.get(); card && card->isOjbectPartOfCard(obj)) return card;
    return nullptr;
}

void GameMemory::OnObjectTapped(SceneObject* obj) {
    if (!isAllowedToTapCards) return;
    if (CardMemory* card = GetCardIfObjectIsCard(obj)) OnCardTapped(card);
}

void GameMemory::OnCardTapped(CardMemory* card) {
    // Only a faulty set-up (an odd card count) leaves a card without a picture: it takes no part.
    if (card->PictureIndex() < 0) return;
    // Because open cards are turned away here, tapping the first card again cannot pair it with
    // itself.
    if (card->IsOpen()) {
        TapFeedback::Shake(card->GetSceneObject());
        if (Assets* assets = Assets::Instance()) AudioUtils::PlaySound(Audio(), assets->audioWrongTap, 1);
        return;
    }
    card->SetIsOpen(true);
    AudioUtils::PlaySound(Audio(), audioFlipCard, 1);
    if (!firstOpenedCard.get()) firstOpenedCard = card;
    else OnSecondCardOpened(card);
}

void GameMemory::OnSecondCardOpened(CardMemory* card) {
    CardMemory* first = firstOpenedCard.get();
    if (first && card->PictureIndex() == first->PictureIndex()) {
        isAllowedToTapCards = true;
        if (Assets* assets = Assets::Instance()) AudioUtils::PlayRandomSound(Audio(), assets->audioCorrect, 1);
        // The second card was opened before this call, so the check already counts it.
        if (AreVictoryConditionsMet()) OnRoundWon();
    } else {
        TapFeedback::Shake(card->GetSceneObject());
        if (first) TapFeedback::Shake(first->GetSceneObject());
        AudioUtils::PlaySound(Audio(), audioWrongPair, 1);
        StartRoutine(HideCardsAfterDelay(first, card));
    }
    // Cleared after either result so that the next tap starts a new pair. The hiding routine is
    // unaffected, as it holds its own references.
    firstOpenedCard.Reset();
}

Routine GameMemory::HideCardsAfterDelay(Ref<CardMemory> card1, Ref<CardMemory> card2) {
    isAllowedToTapCards = false;
    co_await WaitForSeconds(1);
    // The references are checked again because a card may have gone during the wait.
    if (CardMemory* c = card1.get()) c->SetIsOpen(false);
    if (CardMemory* c = card2.get()) c->SetIsOpen(false);
    AudioUtils::PlaySound(Audio(), audioFlipCard, 1);
    isAllowedToTapCards = true;
}

// Cards without a picture are skipped: taps on them are ignored, so counting them would make the
// round impossible to win.
bool GameMemory::AreAllCardsOpened() const {
    for (const auto& c : cards)
        if (const CardMemory* card = c.get(); card && card->PictureIndex() >= 0 && !card->IsOpen()) return false;
    return true;
}

bool GameMemory::AreVictoryConditionsMet() { return AreAllCardsOpened(); }

void GameMemory::OnRoundWon() {
    if (TimerDisplay* timer = timerDisplay.get()) timer->StopTimer();
    Game::OnRoundWon();
}

// With one card open it points at the partner; the open card itself is skipped by the IsOpen test.
// With none open it points at the first closed card in grid order. An empty move is returned while
// taps are barred or after the win.
ShownMove GameMemory::MoveToShow() {
    if (!isAllowedToTapCards || isRoundWon) return {};
    // Not while the cards turn face down at the start: the hand points at a card at rest.
    for (const auto& c : cards)
        if (c && c->IsFlipping()) return {};
    const CardMemory* first = firstOpenedCard.get();
    for (const auto& c : cards) {
        CardMemory* card = c.get();
        if (!card || card->IsOpen() || card->PictureIndex() < 0) continue;
        if (!first || card->PictureIndex() == first->PictureIndex()) return ShownMove::Tap(card->GetSceneObject());
    }
    return {};
}
