// Form controls in a cell's markup: entering one (the text and combo controls open their
// editor over the control), leaving it (the editor's text becomes the control's VALUE in
// the markup) and walking from one control of a cell to the next. Buttons, check boxes
// and radio buttons act on the press alone (mouse handling).
#include "grid/VerAvur.h"
#include "grid/Zozuzori.h"

void TRedIzevozUvuv::ControlEnter(const String& Text, const String& CtrlType, const String& CtrlID,
                                  const String& CtrlValue, const TRect& R, int ACol, int CellCol, int ARow) {
    if (CtrlType != "EDIT" && CtrlType != "PASSWORD" && CtrlType != "MASK" && CtrlType != "COMBO") return;
    FActiveControlCell = TPoint{CellCol, ARow};
    FActiveControlID = CtrlID;
    FActiveControlType = CtrlType;
    FControlEntered = true;
    // The value as stored, entities decoded, so that leaving writes back what was read.
    String Value = CtrlValue;
    GetControlValue(Text, CtrlID, Value);
    const String Mask = CtrlType == "MASK" ? GetControlProp(Text, CtrlID) : String();
    if (FEditorSet) FEditorSet->OpenMarkupControl(CtrlType, CtrlID, Value, Mask, R, ACol, ARow);
}

void TRedIzevozUvuv::ControlExit(TObject* Sender) {
    (void)Sender;
    const TPoint Cell = FActiveControlCell;
    const String ID = FActiveControlID, Type = FActiveControlType;
    FActiveControlCell = TPoint{-1, -1};
    FActiveControlID.clear();
    FActiveControlType.clear();
    FControlEntered = false;
    String Value;
    const bool InCell = Cell.X >= 0 && Cell.Y >= 0 && Cell.Y < RowCount();
    if (!Type.empty()) {
        if (FEditorSet && FEditorSet->CloseMarkupControl(Type, Value)) {
            if (InCell) {
                String T = Cells(Cell.X, Cell.Y);
                SetControlValue(T, ID, Value);
                SetCells(Cell.X, Cell.Y, T);
            }
        } else if (InCell) {
            // Without an editor the control keeps the value it has.
            GetControlValue(Cells(Cell.X, Cell.Y), ID, Value);
        }
    }
    if (OnControlEditDone) OnControlEditDone(this, Cell.Y, Cell.X, ID, Type, Value);
}

void TRedIzevozUvuv::AdvanceHTMLEdit(int ACol, int ARow, const String& ControlID) {
    const String T = Cells(ACol, ARow);
    String Next = GetNextControlID(T, ControlID);
    if (Next.empty()) {
        if (CanFocus()) SetFocus();
        return;
    }
    TRect R = CellRect(ACol, ARow);
    R.Left += FXYOffset.X + 1;
    R.Top += FXYOffset.Y + 1;
    if (HasCheckBox(ACol, ARow)) R.Left += FControlLook->CheckSize();
    String Anchor, Strip, Focus, Value, Type;
    int XSize = 0, YSize = 0, Links = 0, MouseLink = -1;
    TRect HoverRect{}, ControlRect{};
    HTMLDrawEx(Canvas(), T, R, FGridImages, -1, -1, -1, -1, 1, true, false, false, false, true, false, FWordWrap,
               false, 1.0, FURLColor, clNone, clNone, TColor(0x808080), Anchor, Strip, Focus, XSize, YSize, Links,
               MouseLink, HoverRect, ControlRect, Next, Value, Type, FPictureCache.get(), FPictureContainer,
               HandleAllocated() ? Handle() : nullptr);
    ControlEnter(T, Type, Next, Value, ControlRect, ACol, ACol, ARow);
}
