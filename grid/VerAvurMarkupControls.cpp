// Form controls in a cell's markup: which control is in use (entered by a press on it,
// left before another one is entered). Buttons, check boxes and radio buttons act on
// the press alone; the text and combo controls get their editors with the markup-cell
// controls and take over entering and leaving them.
#include "grid/VerAvur.h"
#include "grid/Zozuzori.h"

void TRedIzevozUvuv::ControlEnter(const String& Text, const String& CtrlType, const String& CtrlID,
                                  const String& CtrlValue, const TRect& R, int ACol, int CellCol, int ARow) {
    (void)Text;
    (void)CtrlValue;
    (void)R;
    (void)ACol;
    if (CtrlType != "EDIT" && CtrlType != "PASSWORD" && CtrlType != "MASK" && CtrlType != "COMBO") return;
    FActiveControlCell = TPoint{CellCol, ARow};
    FActiveControlID = CtrlID;
    FActiveControlType = CtrlType;
    FControlEntered = true;
}

void TRedIzevozUvuv::ControlExit(TObject* Sender) {
    (void)Sender;
    String Value;
    if (!FActiveControlType.empty() && FActiveControlCell.X >= 0 && FActiveControlCell.Y < RowCount())
        GetControlValue(Cells(FActiveControlCell.X, FActiveControlCell.Y), FActiveControlID, Value);
    const TPoint Cell = FActiveControlCell;
    const String ID = FActiveControlID, Type = FActiveControlType;
    FActiveControlCell = TPoint{-1, -1};
    FActiveControlID.clear();
    FActiveControlType.clear();
    FControlEntered = false;
    if (OnControlEditDone) OnControlEditDone(this, Cell.Y, Cell.X, ID, Type, Value);
}
