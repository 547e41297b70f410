#pragma once
// Check list boxes: list boxes with a check box before each item. A click on the box,
// or Space on the focused item, steps its state (unchecked, checked and, when allowed,
// grayed) and fires OnClickCheck. The check boxes are the list's own drawing; the
// rectangle given to OnDrawItem starts after them.
#include "platform/ui/controls/ListBox.h"


class TCheckListBox : public TCustomListBox {
public:
    explicit TCheckListBox(TComponent* AOwner);

    bool Checked(int Index) const { return State(Index) != cbUnchecked; }
    void SetChecked(int Index, bool Value) { SetState(Index, Value ? cbChecked : cbUnchecked); }
    TCheckBoxState State(int Index) const;
    void SetState(int Index, TCheckBoxState Value);
    bool ItemEnabled(int Index) const;
    void SetItemEnabled(int Index, bool Value);
    bool AllowGrayed() const { return FAllowGrayed; }
    void SetAllowGrayed(bool Value) { FAllowGrayed = Value; }
    bool Flat() const { return FFlat; }
    void SetFlat(bool Value);
    // The width taken by the check boxes at the left of each item.
    int CheckWidth() const { return 15; }

    TNotifyEvent OnClickCheck;

protected:
    void CreateParams(TCreateParams& Params) override;
    void CNDrawItem(DRAWITEMSTRUCT& Item) override;
    void DrawItem(int Index, TRect Rect, TOwnerDrawState State) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void KeyPress(char& Key) override;
    void ItemsChanged(TItemsChange Change, int Index) override;
    virtual void ClickCheck();

private:
    struct ItemState {
        TCheckBoxState State = cbUnchecked;
        bool Enabled = true;
    };
    void ToggleClickCheck(int Index);
    void DrawCheck(const TRect& R, TCheckBoxState State, bool Enabled);

    std::vector<ItemState> FStates;
    bool FAllowGrayed = false;
    bool FFlat = true;
};
