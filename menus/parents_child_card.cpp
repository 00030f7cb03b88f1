/*
 * Shows the card on which one child's profile is edited: name, picture, time limit and removal.
 * The open child is held only as an id and looked up again in each pass, because a change to the
 * profiles can replace the list's entries. Two flags choose what Draw shows over the dialog: the
 * question about removal, the picture grid or, with neither set, the card's rows. Layout works out
 * the rectangles that drawing and hit testing share, so it has to run before Draw and again when
 * the dialog changes size. Typing arrives through Update, apart from drawing.
 */
#include "menus/parents_child_card.h"

#include <algorithm>

#include "engine/core/asset.h"
#include "engine/imgui/gui.h"
#include "engine/input/input.h"
#include "framework/assets.h"
#include "framework/audio_utils.h"
#include "framework/profiles.h"
#include "gui/gui_utils.h"
#include "gui/popup.h"
#include "localization/language_utils.h"
#include "gui/menu_text.h"

using namespace bs;

namespace {
void PlayClick(AudioSource* audio) {
    Assets* assets = Assets::Instance();
    AudioUtils::PlaySound(audio, assets ? assets->audioButtonPress : nullptr);
}

const Texture* PictureOf(std::string_view key) {
    return AssetRegistry::Get<Texture>(Profiles::PictureTexture(key));
}

// A picture kept square in the middle of its box, a little inside a button's face.
Rect Inset(const Rect& r, float share) {
    // A 100 by 60 box with a share of 0.86 gives a side of 51.6, standing 24.2 in from the left
    // and 4.2 from the top.
    const float side = std::min(r.width, r.height) * share;
    return {r.x + (r.width - side) * 0.5f, r.y + (r.height - side) * 0.5f, side, side};
}
}  // namespace

ParentsChildCard::ParentsChildCard() : nameBox(Profiles::MAX_NAME_CHARACTERS) {}

// An id that no profile has becomes 0, the same value Close leaves. A name still being typed for
// the previous child is dropped, since stopping the box renames nobody.
void ParentsChildCard::Open(int id) {
    childId = Profiles::Find(id) ? id : 0;
    choosingPicture = confirmingRemove = false;
    nameBox.Stop();
}

// Does nothing unless the name is being edited, so any step that leaves the name box can call it
// first. The box keeps its text after Stop, which is why it can still be read for the rename.
void ParentsChildCard::KeepName() {
    if (!nameBox.IsEditing()) return;
    nameBox.Stop();
    Profiles::Rename(childId, Profiles::CleanName(nameBox.Text()));
}

void ParentsChildCard::Close() {
    KeepName();
    childId = 0;
    choosingPicture = confirmingRemove = false;
}

// Takes back one layer per call: the typing first, then the picture grid or the question, and last
// the card itself. True means the press was used up here; false means the card was not open.
bool ParentsChildCard::Back() {
    if (!IsOpen()) return false;
    if (nameBox.IsEditing()) nameBox.Stop();  // the name stays as it was
    else if (choosingPicture) choosingPicture = false;
    else if (confirmingRemove) confirmingRemove = false;
    else Close();
    return true;
}

// Heights relative to each other, not pixels: RectRow divides the room by their sum, so a row of
// weight 2 would get twice the height of the others.
float ParentsChildCard::RowWeight(Row row) {
    switch (row) {
        case Row::Name: return 1;
        case Row::TimeLimit: return 1;
        case Row::Remove: return 1;
    }
    return 1;
}

void ParentsChildCard::Layout(float u) {
    unit = u;
    const Rect d = Popup::RectBg();
    const float s = Popup::Unit();
    rectClose = {d.x, d.y, 40 * u, 40 * u};
    const Rect inner{d.x + d.width * 0.09f, d.y + d.height * 0.15f, d.width * 0.82f, d.height * 0.72f};
    if (d.width >= d.height) {
        // The picture at the left, the rows beside it.
        const float side = std::min(inner.height * 0.8f, inner.width * 0.34f);
        // In an inner area of 400 by 300 the side is min(240, 136) = 136; the gap is 24, so the
        // rows start 160 from the left and are 240 wide.
        rectPicture = {inner.x, inner.y, side, side};
        // The caption just under the picture it names.
        rectPictureCaption = {inner.x - 10 * s, inner.y + side, side + 20 * s, std::min(inner.height - side, side * 0.32f)};
        const float gap = inner.width * 0.06f;
        rectRows = {inner.x + side + gap, inner.y, inner.width - side - gap, inner.height};
    } else {
        // Upright: the picture on top, the rows under it across the width.
        const float side = std::min(inner.width * 0.62f, inner.height * 0.38f);
        // In an inner area of 200 by 400 the side is min(124, 152) = 124 and the caption 36 high;
        // after a gap of 16 the rows start at 176 and get the remaining 224.
        rectPicture = {inner.x + (inner.width - side) * 0.5f, inner.y, side, side};
        rectPictureCaption = {inner.x, inner.y + side, inner.width, inner.height * 0.09f};
        const float top = rectPictureCaption.yMax() + inner.height * 0.04f;
        rectRows = {inner.x, top, inner.width, inner.yMax() - top};
    }

    // The picture grid: as many columns as make the cells largest.
    const int n = static_cast<int>(Profiles::PICTURES.size());
    const Rect gridRoom{d.x + d.width * 0.08f, d.y + d.height * 0.13f, d.width * 0.84f, d.height * 0.78f};
    // Starts from nothing each time, or a large cell from an earlier layout would beat every
    // candidate in a smaller dialog.
    gridCell = 0;
    for (int cols = 1; cols <= n; ++cols) {
        const int rows = (n + cols - 1) / cols;
        const float cell = std::min(gridRoom.width / static_cast<float>(cols), gridRoom.height / static_cast<float>(rows));
        // Ten pictures in 500 by 300 would get cells of 75 with three columns, 100 with four, 100
        // with five and 83 with six. Only a strictly larger cell wins, so the tie stays with four
        // columns.
        if (cell > gridCell) gridCell = cell, gridColumns = cols;
    }
    const int gridRows = (n + gridColumns - 1) / gridColumns;
    const float gw = gridCell * static_cast<float>(gridColumns), gh = gridCell * static_cast<float>(gridRows);
    rectGrid = {gridRoom.x + (gridRoom.width - gw) * 0.5f, gridRoom.y + (gridRoom.height - gh) * 0.5f, gw, gh};

    // The question: the child's picture over the words, then no and yes as on the reset question.
    const float button = 64 * s;
    const float cx = d.x + d.width * 0.5f;
    rectConfirmNo = {cx - button - 24 * s, d.y + d.height - 84 * s, button, button};
    rectConfirmYes = {cx + 24 * s, d.y + d.height - 84 * s, button, button};
    const Rect message = Popup::RectMessage();
    // At most 40% of the height above the buttons, so the words keep room. With a scale of 1 and
    // 150 pixels there, the picture is 60 high, and after its offset of 8 the words get 82.
    const float pictureSide = std::min(72 * s, (rectConfirmNo.y - message.y) * 0.4f);
    rectQuestionPicture = {cx - pictureSide * 0.5f, message.y + 8 * s, pictureSide, pictureSide};
    rectQuestion = {message.x, rectQuestionPicture.yMax(), message.width, rectConfirmNo.y - rectQuestionPicture.yMax()};
}

// Three equal rows in a height of 240 get 80 each. At a popup unit of 1 the control is min(62.4,
// 64) = 62.4 high, and the third one starts at 160 + 8.8 = 168.8.
Rect ParentsChildCard::RectRow(Row row) const {
    float total = 0, before = 0;
    for (Row r : ROWS) {
        // Taken before the row's own weight is added, so it is the sum of the rows above.
        if (r == row) before = total;
        total += RowWeight(r);
    }
    const float share = rectRows.height / std::max(total, 1.0f);
    const float height = RowWeight(row) * share;
    // A gap under each row; a row's control is never taller than a big button.
    const float box = std::min(height * 0.78f, 64 * Popup::Unit());
    return {rectRows.x, rectRows.y + before * share + (height - box) * 0.5f, rectRows.width, box};
}

// Cells fill row by row: with four columns, index 6 is column 2 of row 1. The gap is taken from
// both sides, so a cell of 100 holds a button of 88.
Rect ParentsChildCard::RectGridCell(int index) const {
    const int col = index % gridColumns, row = index / gridColumns;
    const float gap = gridCell * 0.06f;
    return {rectGrid.x + static_cast<float>(col) * gridCell + gap, rectGrid.y + static_cast<float>(row) * gridCell + gap,
            gridCell - 2 * gap, gridCell - 2 * gap};
}

void ParentsChildCard::Update() {
    // On Enter the box has already stopped editing when it returns true, so KeepName would do
    // nothing here and the rename is made directly.
    if (IsOpen() && nameBox.Update()) Profiles::Rename(childId, Profiles::CleanName(nameBox.Text()));
}

// Returns true only in the pass in which the child was really removed; closing the card or finding
// no child gives false.
bool ParentsChildCard::Draw(AudioSource* audio, float grow) {
    const Profiles::Profile* child = Profiles::Find(childId);
    if (!child) {
        Close();
        return false;
    }
    Assets* assets = Assets::Instance();
    GUI::DrawTexture(Popup::RectFullScreen(), assets ? assets->texShadeEven50 : nullptr);
    Popup::DrawDialogBg();
    if (confirmingRemove) return DrawRemoveQuestion(audio, grow);
    if (choosingPicture) {
        DrawPictureGrid(audio);
        return false;
    }
    if (GUIUtils::DrawButton(rectPicture, nullptr, CustomStyle::BTN_1_1)) {
        PlayClick(audio);
        // The grid hides the name box, so the typing has to end before it opens; otherwise the
        // keys would go on changing a name nobody sees.
        KeepName();
        choosingPicture = true;
        // Keeping the name renames the child, which takes in the list anew (another game may
        // even have removed them meanwhile).
        child = Profiles::Find(childId);
        if (!child) {
            Close();
            return false;
        }
    }
    GUI::DrawTexture(Inset(rectPicture, 0.86f), PictureOf(child->picture));
    MenuText::DrawBetweenWords(rectPictureCaption, LanguageUtils::Get("STR_PROFILE_PICTURE"), CustomStyle::LABEL_CENTERED,
                               static_cast<int>(14 * unit), grow);
    for (Row row : ROWS) {
        DrawRow(row, RectRow(row), audio, grow);
        if (!IsOpen()) return false;
    }
    if (GUIUtils::DrawButton(rectClose, nullptr, CustomStyle::BTN_CLOSE)) {
        PlayClick(audio);
        Close();
    }
    return false;
}

void ParentsChildCard::DrawRow(Row row, const Rect& r, AudioSource* audio, float grow) {
    // Looked up for each row, because the tick in the name row may just have renamed the child and
    // replaced the list's entries.
    const Profiles::Profile* child = Profiles::Find(childId);
    switch (row) {
        case Row::Name: {
            // While typing, a tick at the box's end keeps the name (as Enter does).
            const float tick = r.height * 0.8f;
            // In a row 60 high the tick is 48 wide and ends 6 before the right edge. The empty
            // rectangle does two jobs: its width of 0 reserves no room in the box and keeps the
            // tick from being drawn.
            rectNameDone = nameBox.IsEditing() ? Rect{r.xMax() - tick - r.height * 0.1f, r.y + r.height * 0.1f, tick, tick} : Rect{};
            // A tap while already editing is ignored: beginning again would put the stored name
            // over what has been typed.
            if (nameBox.Draw(r, LanguageUtils::Get("STR_PROFILE_NAME_HINT"), grow, rectNameDone.width) && !nameBox.IsEditing()) {
                PlayClick(audio);
                nameBox.Begin(child->name);
            }
            if (rectNameDone.width > 0 && GUIUtils::DrawButton(rectNameDone, nullptr, CustomStyle::BTN_OK)) {
                PlayClick(audio);
                KeepName();
            }
            return;
        }
        case Row::TimeLimit: {
            timeLimit.Layout(r);
            timeLimit.Draw(childId, audio, grow, static_cast<int>(15 * unit));
            return;
        }
        case Row::Remove: {
            // The last child stays: the button is there, faded, and takes nothing.
            const bool removable = Profiles::Count() > 1;
            if (!removable) GUI::SetColor({1, 1, 1, 0.45f});
            // The button comes before the test, since DrawButton also draws it: the other way
            // round the faded button would vanish.
            if (GUIUtils::DrawButton(r, nullptr, CustomStyle::BTN_4_1) && removable) {
                PlayClick(audio);
                // Saved before the question opens, so answering no returns to the card with the
                // typed name kept.
                KeepName();
                confirmingRemove = true;
            }
            const float icon = r.height * 0.62f;
            GUI::DrawTexture({r.x + r.height * 0.22f, r.y + r.height * 0.14f, icon, icon}, AssetRegistry::Get<Texture>("gui/icon_remove"));
            const float textLeft = r.x + r.height * 0.3f + icon;
            MenuText::DrawBetweenWords({textLeft, r.y, r.xMax() - r.height * 0.15f - textLeft, r.height * 0.88f},
                                       LanguageUtils::Get("STR_PROFILE_REMOVE"), CustomStyle::LABEL_CENTERED,
                                       static_cast<int>(15 * unit), grow);
            // The tint stays until it is set again, so it is put back only after the icon and
            // caption have been faded along with the button.
            GUI::SetColor(Color::White());
            return;
        }
    }
}

void ParentsChildCard::DrawPictureGrid(AudioSource* audio) {
    const Profiles::Profile* child = Profiles::Find(childId);
    for (int i = 0; i < static_cast<int>(Profiles::PICTURES.size()); ++i) {
        const std::string_view key = Profiles::PICTURES[static_cast<size_t>(i)];
        const Rect cell = RectGridCell(i);
        const bool current = child && child->picture == key;
        if (GUIUtils::DrawButton(cell, nullptr, current ? CustomStyle::BTN_4_1_SELECTED : CustomStyle::BTN_1_1)) {
            PlayClick(audio);
            // The loop goes on after a choice, so the remaining cells are still drawn in this
            // pass, and the fresh lookup marks them by the new picture.
            Profiles::SetPicture(childId, key);
            choosingPicture = false;
            // A change takes in the list as the file now holds it: the old entry is gone.
            child = Profiles::Find(childId);
        }
        GUI::DrawTexture(Inset(cell, 0.84f), PictureOf(key));
    }
    if (GUIUtils::DrawButton(rectClose, nullptr, CustomStyle::BTN_CLOSE)) {
        PlayClick(audio);
        // Leaves only the grid; the card stays open with the picture as it was.
        choosingPicture = false;
    }
}

// Either answer ends the question. If the removal fails, the child's id is kept and the card is
// back in the next pass.
bool ParentsChildCard::DrawRemoveQuestion(AudioSource* audio, float grow) {
    const Profiles::Profile* child = Profiles::Find(childId);
    GUI::DrawTexture(rectQuestionPicture, child ? PictureOf(child->picture) : nullptr);
    GUIUtils::DrawLabelCentered(rectQuestion, LanguageUtils::Get("STR_PROFILE_REMOVE_CONFIRM"), grow);
    if (GUIUtils::DrawButton(rectConfirmNo, nullptr, CustomStyle::BTN_CLOSE)) {
        PlayClick(audio);
        confirmingRemove = false;
        return false;
    }
    if (GUIUtils::DrawButton(rectConfirmYes, nullptr, CustomStyle::BTN_OK)) {
        PlayClick(audio);
        const bool removed = Profiles::Remove(childId);
        confirmingRemove = false;
        // Clearing the id is enough to close the card: the name was settled before the question
        // opened, and there is no child left to rename.
        if (removed) childId = 0;
        return removed;
    }
    return false;
}
