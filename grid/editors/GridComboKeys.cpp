/*
 * Key, wheel and list-width rules for combo editors in a grid. Ends decides whether a key closes
 * the edit, and EndEdit then hands control back to the grid. The functions keep no state; the
 * caller passes in whether the list is shown.
 */
#include "grid/editors/GridComboKeys.h"

#include "grid/VerAvur.h"
#include "platform/win/VirtualKeys.h"

namespace GridComboKeys {

bool Ends(Word Key, TShiftState Shift, bool ListShown) {
    bool ending = Key == VK_TAB || Key == VK_RETURN || Key == VK_ESCAPE;
    if (ListShown) ending = ending || Key == VK_LEFT || Key == VK_RIGHT;
    else ending = ending || Key == VK_PRIOR || Key == VK_NEXT || Key == VK_END || Key == VK_UP || Key == VK_DOWN;
    // Comes last because it overrides the Down accepted above.
    if (Key == VK_DOWN && Shift.contains(ssAlt)) ending = false;
    return ending;
}

void EndEdit(TRedIzevozUvuv* Grid, Word& Key, TShiftState Shift, bool ListShown) {
    if (ListShown) {
        Grid->HideInplaceEdit();
        if (Key == VK_LEFT || Key == VK_RIGHT) {
            // The grid gets a copy, so the test below still sees the arrow in Key.
            Word k = Key;
            Grid->GridKeyDown(k, Shift);
        }
        if (Key == VK_PRIOR || Key == VK_NEXT || Key == VK_UP || Key == VK_DOWN || Key == VK_LEFT || Key == VK_RIGHT)
            Key = 0;
    } else if (Key == VK_LEFT || Key == VK_RIGHT) {
        Key = 0;
    }
    // Keys cleared above arrive here as 0, while Tab, Enter and Escape keep their codes.
    Grid->DoneInplaceEdit(Key, Shift);
    Key = 0;
}

void FilterKeyPress(TObject* Combo, char& Key, const TNotifyEvent& OnReturnKey) {
    if (Key == '\r' && OnReturnKey) OnReturnKey(Combo);
    if (Key == '\r' || Key == '\t') Key = 0;
}

int DroppedWidth(int Width, int Count, int DropDownCount, const std::function<int(int)>& TextWidth) {
    int w = Width;
    const bool scrolls = Count > DropDownCount;
    for (int i = 0; i < Count; ++i) {
        const int text = TextWidth(i);
        // For Width 100 and a text of 98, a scrolling list becomes 123 wide, one without scrolling
        // 106.
        if (scrolls && text > w - 25) w = text + 25;
        if (!scrolls && text > w - 5) w = text + 8;
    }
    return w;
}

int WheelItem(const TMessage& Message, int Index, int Count) {
    // The cast restores the sign: 0xFF88 becomes -120.
    const int delta = static_cast<SHORT>(HIWORD(Message.WParam));
    const int next = delta < 0 ? Index + 1 : Index - 1;
    return next >= 0 && next < Count && (delta < 0 || Index > 0) ? next : -1;
}

void ItemChosen(TRedIzevozUvuv* Grid, int Index, const String& Text, TObject* Object) {
    // Read once, so both events name the same cell even if the first handler moves the selection.
    const int c = Grid->Col(), r = Grid->Row();
    if (Grid->OnComboChange) Grid->OnComboChange(Grid, c, r, Index, Text);
    if (Grid->OnComboObjectChange) Grid->OnComboObjectChange(Grid, c, r, Index, Text, Object);
}

}  // namespace GridComboKeys
