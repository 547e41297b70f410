/*
 * Adds a check box to each row of a list box by keeping a state and an enabled flag per item
 * beside the list's own strings. FStates may be shorter than the item list: a row without an entry
 * reads as unchecked and enabled, and the setters grow it on demand. ItemsChanged keeps its
 * entries aligned with the items. Drawing narrows each row by the box strip and paints the box in
 * it, while clicks and Space both go through ToggleClickCheck.
 */
#include "platform/ui/controls/CheckListBox.h"

#include "platform/gfx/FrameDraw.h"

TCheckListBox::TCheckListBox(TComponent* AOwner) : TCustomListBox(AOwner) {}

TCheckBoxState TCheckListBox::State(int Index) const {
    return Index >= 0 && Index < static_cast<int>(FStates.size()) ? FStates[Index].State : cbUnchecked;
}

void TCheckListBox::SetState(int Index, TCheckBoxState Value) {
    if (Index < 0 || Index >= Count()) throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
    // Grows the vector before it is indexed; the added entries start unchecked and enabled.
    FStates.resize(Count());
    if (FStates[Index].State == Value) return;
    FStates[Index].State = Value;
    // No OnClickCheck here: only ToggleClickCheck, the user's path, fires it.
    Invalidate();
}

bool TCheckListBox::ItemEnabled(int Index) const {
    return Index < 0 || Index >= static_cast<int>(FStates.size()) || FStates[Index].Enabled;
}

void TCheckListBox::SetItemEnabled(int Index, bool Value) {
    if (Index < 0 || Index >= Count()) throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
    FStates.resize(Count());
    FStates[Index].Enabled = Value;
    Invalidate();
}

void TCheckListBox::SetFlat(bool Value) {
    FFlat = Value;
    Invalidate();
}

void TCheckListBox::ItemsChanged(TItemsChange Change, int Index) {
    // The states travel with their items.
    switch (Change) {
    case TItemsChange::Inserted:
        // An insertion beyond the stored entries needs no entry, as a missing one already reads as
        // the default. With two entries, inserting at 1 moves the second along, inserting at 2
        // appends, and inserting at 5 is skipped.
        if (Index <= static_cast<int>(FStates.size())) FStates.insert(FStates.begin() + Index, ItemState());
        break;
    case TItemsChange::Deleted:
        if (Index < static_cast<int>(FStates.size())) FStates.erase(FStates.begin() + Index);
        break;
    case TItemsChange::Cleared:
        FStates.clear();
        break;
    case TItemsChange::Changed:
        // A negative index stands for a change of the whole list, so every state returns to the
        // default; a change to one item keeps its state.
        if (Index < 0) FStates.assign(Count(), ItemState());
        break;
    }
    TCustomListBox::ItemsChanged(Change, Index);
}

void TCheckListBox::CreateParams(TCreateParams& Params) {
    TCustomListBox::CreateParams(Params);
    // The boxes are drawn with the items, so the list is always owner-drawn.
    if ((Params.Style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) == 0) Params.Style |= LBS_OWNERDRAWFIXED;
}

void TCheckListBox::CNDrawItem(DRAWITEMSTRUCT& Item) {
    // Reserves the strip for the box; DrawItem finds it again by subtracting the same CheckWidth
    // from the left edge it receives.
    Item.rcItem.Left += CheckWidth();
    TCustomListBox::CNDrawItem(Item);
}

void TCheckListBox::DrawCheck(const TRect& R, TCheckBoxState State, bool Enabled) {
    const int size = 13;
    // Centres the box in the strip: 13 in a strip 15 wide leaves one pixel on each side.
    TRect box = Bounds(R.Left + (R.Width() - size) / 2, R.Top + (R.Height() - size) / 2, size, size);
    // The area beside the box takes the list's colour, never the selection's.
    Canvas()->Brush()->SetColor(FColor);
    Canvas()->FillRect(R);
    UINT flags = DFCS_BUTTONCHECK;
    if (State == cbChecked) flags |= DFCS_CHECKED;
    if (State == cbGrayed) flags |= DFCS_BUTTON3STATE | DFCS_CHECKED;
    if (FFlat) flags |= DFCS_FLAT;
    if (!Enabled) flags |= DFCS_INACTIVE;
    DrawFrameControl(Canvas()->Handle(), &box, DFC_BUTTON, flags);
}

void TCheckListBox::DrawItem(int Index, TRect Rect, TOwnerDrawState State) {
    if (Index < Count()) {
        // DrawCheck changes the brush to the list's colour, so the row's own colour is saved and
        // put back for the text, or a selected row would lose its highlight.
        TColor brush = Canvas()->Brush()->Color();
        DrawCheck(::Rect(Rect.Left - CheckWidth(), Rect.Top, Rect.Left, Rect.Bottom), this->State(Index),
                  Enabled() && ItemEnabled(Index));
        Canvas()->Brush()->SetColor(brush);
    }
    // A list that is not owner-drawn by the program draws its text itself.
    if (Style() == lbStandard && OnDrawItem) {
        // The handler is taken away for the inherited call, which then draws the text itself, and
        // is put back afterwards.
        TDrawItemEvent saved = OnDrawItem;
        OnDrawItem = nullptr;
        TCustomListBox::DrawItem(Index, Rect, State);
        OnDrawItem = saved;
        return;
    }
    TCustomListBox::DrawItem(Index, Rect, State);
}

void TCheckListBox::ClickCheck() {
    if (OnClickCheck) OnClickCheck(this);
}

void TCheckListBox::ToggleClickCheck(int Index) {
    // Space with no focused item passes a negative index and stops here, as does a disabled item.
    if (Index < 0 || Index >= Count() || !ItemEnabled(Index)) return;
    TCheckBoxState next = cbUnchecked;
    switch (State(Index)) {
    case cbUnchecked: next = cbChecked; break;
    case cbChecked: next = FAllowGrayed ? cbGrayed : cbUnchecked; break;
    case cbGrayed: next = cbUnchecked; break;
    }
    // The state is stored before the event, so the handler reads the new one.
    SetState(Index, next);
    ClickCheck();
}

void TCheckListBox::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (Button == mbLeft) {
        int i = ItemAtPos({X, Y}, true);
        // The whole strip counts, not just the drawn box: offsets 0 to 14 from the row's left edge
        // toggle it, 15 does not.
        if (i >= 0 && X - ItemRect(i).Left < CheckWidth()) ToggleClickCheck(i);
    }
    TCustomListBox::MouseDown(Button, Shift, X, Y);
}

void TCheckListBox::KeyPress(char& Key) {
    if (Key == ' ') {
        ToggleClickCheck(ItemIndex());
        // Clears the key so that the inherited handling does not act on the space as well.
        Key = 0;
    }
    TCustomListBox::KeyPress(Key);
}
