#pragma once
// What the grid's two combo editors (the narrow one and the wide one) do alike: which
// keys end the edit, how the edit ends on them, the Enter and Tab characters, the width
// of the dropped list and the wheel stepping through the items.
#include <functional>

#include "platform/ui/Controls.h"

class TRedIzevozUvuv;

namespace GridComboKeys {

// Whether Key ends the edit: Tab, Enter and Escape always; with the list shown (or a
// drop-down list) Left and Right too, otherwise the page keys, End, Up and Down; never
// Alt+Down, which opens the list.
bool Ends(Word Key, TShiftState Shift, bool ListShown);
// Ends the edit on Key once the text is settled: with the list shown the grid takes the
// edit back and moves on Left and Right itself; the grid then ends the edit, and Key is
// used up.
void EndEdit(TRedIzevozUvuv* Grid, Word& Key, TShiftState Shift, bool ListShown);
// Enter fires OnReturnKey (Sender = Combo); neither Enter nor Tab reaches the text.
void FilterKeyPress(TObject* Combo, char& Key, const TNotifyEvent& OnReturnKey);
// The width of the dropped list: Width, or wide enough for the widest of Count items
// (TextWidth of each), with room for the scroll bar when more than DropDownCount.
int DroppedWidth(int Width, int Count, int DropDownCount, const std::function<int(int)>& TextWidth);
// The item a turn of the wheel (Message) selects from Index among Count: a turn towards
// the user the next, away the previous one; -1 past either end.
int WheelItem(const TMessage& Message, int Index, int Count);
// Tells the grid's combo events that Index (Text, Object) was chosen in the current cell.
void ItemChosen(TRedIzevozUvuv* Grid, int Index, const String& Text, TObject* Object);

}  // namespace GridComboKeys
