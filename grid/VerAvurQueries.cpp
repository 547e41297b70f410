// What the grid needs to know about one cell: each query does the grid's own part and
// then lets the owner's event change the answer.
#include "grid/VerAvur.h"

#include "platform/rtl/Convert.h"

void TRedIzevozUvuv::GetCellHint(int ACol, int ARow, String& AHint) {
    if (OnGridHint) OnGridHint(this, ARow, ACol, AHint);
}

// Three sources apply in turn and the later one wins: the active header look, the cell's own
// properties, then the event.
void TRedIzevozUvuv::GetCellColor(int ACol, int ARow, TGridDrawState AState, TBrush* ABrush, TFont* AFont) {
    if (FActiveCellShow) {
        // The header cells of the current row and column stand out.
        int D = RemapColInv(ACol);
        // Col() counts displayed columns, so the real column is mapped back before comparing.
        if ((ARow == Row() && D == 0 && GetFixedColsEx() > 0) || (D == Col() && ARow == 0 && GetFixedRowsEx() > 0)) {
            AFont->Assign(FActiveCellFont.get());
            ABrush->SetColor(FActiveCellColor);
        }
    }
    if (const TCellProperties* P = CellSettings(ACol, ARow)) {
        // clNone, an empty style or name and size 0 mean "not set" and leave what is there. An
        // empty style therefore cannot take bold away again.
        if (P->BrushColor() != clNone) ABrush->SetColor(P->BrushColor());
        if (P->FontColor() != clNone) AFont->SetColor(P->FontColor());
        if (!P->FontStyle().empty()) AFont->SetStyle(P->FontStyle());
        if (P->FontSize() != 0) AFont->SetSize(P->FontSize());
        if (!P->FontName().empty()) AFont->SetName(P->FontName());
    }
    if (OnGetCellColor) OnGetCellColor(this, ARow, ACol, AState, ABrush, AFont);
}

void TRedIzevozUvuv::GetCellPrintColor(int ACol, int ARow, TGridDrawState AState, TBrush* ABrush, TFont* AFont) {
    if (OnGetCellPrintColor) OnGetCellPrintColor(this, ARow, ACol, AState, ABrush, AFont);
}

void TRedIzevozUvuv::GetCellBorder(int ACol, int ARow, TPen* APen, TCellBorders& Borders) {
    if (OnGetCellBorder) OnGetCellBorder(this, ARow, ACol, APen, Borders);
}

void TRedIzevozUvuv::GetCellPrintBorder(int ACol, int ARow, TPen* APen, TCellBorders& Borders) {
    if (OnGetCellPrintBorder) OnGetCellPrintBorder(this, ARow, ACol, APen, Borders);
}

void TRedIzevozUvuv::GetCellAlign(int ACol, int ARow, TAlignment& HAlign, TVAlignment& VAlign) {
    if (OnGetAlignment) OnGetAlignment(this, ARow, ACol, HAlign, VAlign);
}

void TRedIzevozUvuv::GetColFormat(int ACol, TSortStyle& AStyle, String& APrefix, String& ASuffix) {
    if (OnGetFormat) OnGetFormat(this, ACol, AStyle, APrefix, ASuffix);
}

void TRedIzevozUvuv::GetCellEditor(int ACol, int ARow, TEditorType& AEditor) {
    // This event takes the column before the row, unlike those for colour, border and alignment;
    // handlers must keep the two apart.
    if (OnGetEditorType) OnGetEditorType(this, ACol, ARow, AEditor);
}

void TRedIzevozUvuv::GetCellFixed(int ACol, int ARow, bool& IsFixed) {
    // A cell the caller already calls fixed is left so, and neither the grid's rules nor the event
    // are asked.
    if (!IsFixed) {
        // While an emptied grid keeps its fixed rows (columns), they still count as fixed.
        IsFixed = (FFixedRowAlways && ARow <= FKeptFixedRows && GetRowCountEx() == FKeptFixedRows) ||
                  (FFixedColAlways && ACol == 0 && GetColCountEx() == 1) || ACol < GetFixedColsEx() ||
                  ARow < GetFixedRowsEx();
    }
    // The event is asked about cells not yet fixed, so it can add fixed cells but cannot free one.
    if (!IsFixed && OnIsFixedCell) OnIsFixedCell(this, ARow, ACol, IsFixed);
}

void TRedIzevozUvuv::GetCellReadOnly(int ACol, int ARow, bool& CanEdit) {
    // Both the properties and the event are asked about the base cell, not the one passed in.
    TPoint Base = BaseCell(ACol, ARow);
    if (const TCellProperties* P = CellSettings(Base.X, Base.Y); P != nullptr && CanEdit) {
        // The properties can just take editing away, as they are looked at while CanEdit is still
        // true. The event comes last and may decide either way.
        CanEdit = !P->ReadOnly();
        if (!Options().contains(goEditing) && !FEditingSuspended && !FMouseActions->RangeSelectAndEdit())
            CanEdit = false;
    }
    if (OnCanEditCell) OnCanEditCell(this, Base.Y, Base.X, CanEdit);
}

void TRedIzevozUvuv::GetCellPassword(int ACol, int ARow, bool& IsPassword) {
    if (OnIsPasswordCell) OnIsPasswordCell(this, ARow, ACol, IsPassword);
}

bool TRedIzevozUvuv::HasCombo(int ACol, int ARow) {
    // Without a handler a cell has no combo box.
    bool Result = false;
    if (OnHasComboBox) OnHasComboBox(this, ACol, ARow, Result);
    return Result;
}

String TRedIzevozUvuv::GetCheckTrue(int ACol, int ARow) {
    // The event works on a copy, so its change holds for this answer and the grid's own text
    // stays.
    String Result = FCheckTrueText;
    if (OnGetCheckTrue) OnGetCheckTrue(this, ACol, ARow, Result);
    return Result;
}

String TRedIzevozUvuv::GetCheckFalse(int ACol, int ARow) {
    String Result = FCheckFalseText;
    if (OnGetCheckFalse) OnGetCheckFalse(this, ACol, ARow, Result);
    return Result;
}

bool TRedIzevozUvuv::GetFilter(int) { return false; }

bool TRedIzevozUvuv::IsFixed(int ACol, int ARow) {
    // ACol is a displayed column here, and is turned into a real one before the base cell is
    // looked up.
    const TPoint B = BaseCell(RemapCol(ACol), ARow);
    // Footer rows and right-hand fixed columns are settled before GetCellFixed, so its event is
    // not asked about them. With 20 rows and 2 footers, rows 18 and 19 are fixed.
    if (B.Y >= RowCount() - FFixedFooters) return true;
    if (B.X >= AllColCount() - FFixedRightCols) return true;
    bool Result = false;
    GetCellFixed(B.X, B.Y, Result);
    return Result;
}

// ---- version ----

Integer TRedIzevozUvuv::GetVersionNr() { return GridVersionNr; }

String TRedIzevozUvuv::GetVersion() const {
    // The number holds four parts of eight bits, highest first: 0x02080304 would read 2.8.3.4.
    auto Byte = [](int Shift) { return IntToStr((GridVersionNr >> Shift) & 0xFF); };
    return Byte(24) + "." + Byte(16) + "." + Byte(8) + "." + Byte(0);
}

String TRedIzevozUvuv::GetVersionString() { return GetVersion() + " Jan, 2006"; }

// The value is dropped, so the version stays what GridVersionNr says.
void TRedIzevozUvuv::SetVersion(const String&) {}
