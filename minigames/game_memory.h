// Memory: a grid of face-down cards hides pairs of equal pictures. A round starts with every
// card face up for a moment, then they turn; the child turns two at a time, equal pictures stay
// open, different ones turn back after a second. The round is won when every card is open.
#pragma once

#include <vector>

#include "framework/game.h"
#include "minigames/card_memory.h"
#include "minigames/picture.h"
#include "minigames/table_field.h"

class GameMemory : public Game, public TableField {
    BS_COMPONENT(GameMemory, Game)
public:
    GameMemory() : TableField{2.2f, 1.9f} {}
    int numCards = 8;
    int numColumns = 4;
    float relSpaceBtwCards = 0.1f;
    bool showCardsFrontAtStart = true;
    bs::AudioClip* audioFlipCard = nullptr;
    bs::AudioClip* audioWrongPair = nullptr;
    std::vector<bs::Ref<Picture>> templatesPictures;

    void OnObjectTapped(bs::SceneObject* obj) override;
    // A face-down card, or the pair of the card turned first; nothing while cards turn.
    ShownMove MoveToShow() override;

    const std::vector<bs::Ref<CardMemory>>& Cards() const { return cards; }
    int NumRows() const { return numRows; }
    float CardsScale() const { return cardsScale; }
    float HorizStep() const { return horizStep; }
    float VertStep() const { return vertStep; }
    bs::Vec3 TopLeftCardPos() const { return topLeftCardPos; }
    bool IsAllowedToTapCards() const { return isAllowedToTapCards; }
    CardMemory* FirstOpenedCard() const { return firstOpenedCard.get(); }

protected:
    void OnAwake() override;
    void StartNewRound() override;
    bool AreVictoryConditionsMet() override;
    void OnRoundWon() override;
    void PlacePieces() override;

private:
    void FitCardsScaleIntoScreen();
    bs::Vec3 GetCardBaseSize();
    void PlaceCards();
    void PlaceNewCard(int nCard, int nRow, int nColumn);
    void ClearAllCards();
    void PlacePairsRandomly();
    const std::vector<int>& GenerateParticipatingSpritesIndices();
    void ShowAllCards();
    void HideAllCards();
    bs::Routine HideCardsAndStartRoundAfterDelay();
    CardMemory* GetCardIfObjectIsCard(const bs::SceneObject* obj) const;
    void OnCardTapped(CardMemory* card);
    void OnSecondCardOpened(CardMemory* card);
    bs::Routine HideCardsAfterDelay(bs::Ref<CardMemory> card1, bs::Ref<CardMemory> card2);
    bool AreAllCardsOpened() const;
    bool PlaceOneCardOfPair(int pictureIndex);

    int numRows = 0;
    int layoutColumns = 1, layoutRows = 0;  // the grid as placed: turned on a portrait screen
    bs::Vec3 CardPosition(int nCard) const;
    std::vector<bs::Ref<CardMemory>> cards;
    bs::Ref<CardMemory> firstOpenedCard;
    float horizStep = 0, vertStep = 0;
    float cardsScale = 0;
    bs::Vec3 topLeftCardPos;
    bool isAllowedToTapCards = false;
    std::vector<int> participatingIndices;  // reused from round to round
};
