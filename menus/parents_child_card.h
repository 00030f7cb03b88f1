// One child's card on the parents' page, in the shared dialog frame: their picture, big (tapped,
// a grid of every picture to choose another), their name in a box to type into (optional; it is
// only ever shown on this page), their daily play time, and a button that removes the child
// after a question. The last
// child can't be removed: the button is faded and takes no tap.
//
// The controls stand in rows beside the picture, one row per entry of ROWS: a new control for
// each child is one more entry there, its height share in RowWeight and its drawing in DrawRow.
#pragma once

#include <array>
#include <string>

#include "engine/core/math.h"
#include "menus/name_box.h"
#include "menus/time_limit_control.h"

namespace bs {
class AudioSource;
}

class ParentsChildCard {
public:
    enum class Row { Name, TimeLimit, Remove };
    static constexpr std::array<Row, 3> ROWS = {Row::Name, Row::TimeLimit, Row::Remove};

    ParentsChildCard();

    bool IsOpen() const { return childId != 0; }
    int ChildId() const { return childId; }
    void Open(int id);
    // Keeps a name being typed, then closes.
    void Close();
    // Escape: the innermost step first (the name box, the picture grid, the question), then the
    // card. False when the card was not open.
    bool Back();

    void Layout(float unit);
    void Update();
    // The card over the page. True in the pass the child was removed (the page then shows
    // another child).
    bool Draw(bs::AudioSource* audio, float grow);

    bool IsChoosingPicture() const { return choosingPicture; }
    bool IsConfirmingRemove() const { return confirmingRemove; }
    bool IsEditingName() const { return nameBox.IsEditing(); }
    // Where things stand (tests, screenshots): the picture, a row's box, the picture grid's
    // cells, the question's buttons, the close button.
    const bs::Rect& RectPicture() const { return rectPicture; }
    bs::Rect RectRow(Row row) const;
    bs::Rect RectGridCell(int index) const;
    const bs::Rect& RectConfirmYes() const { return rectConfirmYes; }
    const bs::Rect& RectConfirmNo() const { return rectConfirmNo; }
    const bs::Rect& RectClose() const { return rectClose; }
    const bs::Rect& RectNameDone() const { return rectNameDone; }
    const TimeLimitControl& TimeLimit() const { return timeLimit; }

private:
    static float RowWeight(Row row);
    void DrawRow(Row row, const bs::Rect& rect, bs::AudioSource* audio, float grow);
    void DrawPictureGrid(bs::AudioSource* audio);
    // True when the child was removed.
    bool DrawRemoveQuestion(bs::AudioSource* audio, float grow);
    void KeepName();

    int childId = 0;
    bool choosingPicture = false;
    bool confirmingRemove = false;
    NameBox nameBox;
    TimeLimitControl timeLimit;
    bs::Rect rectPicture, rectPictureCaption, rectRows, rectClose, rectNameDone;
    bs::Rect rectGrid, rectConfirmYes, rectConfirmNo, rectQuestion, rectQuestionPicture;
    int gridColumns = 1;
    float gridCell = 0;
    float unit = 1;
};
