// Operations the grid's construction, dimensions and queries call that belong to other
// topics of the grid (updates, headers, hidden rows, footer and scroll bars, column
// sizes, cell controls). Each has its plain behaviour here until its topic fills it in.
#include "grid/VerAvur.h"

#include "grid/VerAvurFooter.h"
#include "grid/VerObjArrowWindow.h"
#include "grid/VerObjControlList.h"
#include "grid/VerUtilDraw.h"
#include "grid/VerUtilText.h"

// Calls nest: each BeginUpdate needs its own EndUpdate, and the repaint waits for the outermost
// one.
void TRedIzevozUvuv::BeginUpdate() { ++FUpdateCount; }

void TRedIzevozUvuv::EndUpdate() {
    // An EndUpdate without a matching BeginUpdate is ignored, so the count cannot fall below zero.
    if (FUpdateCount == 0) return;
    if (--FUpdateCount == 0) Invalidate();
}

void TRedIzevozUvuv::CellsChanged(TRect R) {
    if (OnCellsChanged) OnCellsChanged(this, R);
}

void TRedIzevozUvuv::Clear() {
    ClearProps();
    // The base grid's counts are used, so the loop covers the columns and rows as the base grid
    // has them.
    for (int r = 0; r < TBaseGrid::RowCount(); ++r)
        for (int c = 0; c < TBaseGrid::ColCount(); ++c) SetGridCell(c, r, "");
}

void TRedIzevozUvuv::SetRowEx(int ARow) {
    // The old row has to be read before SetRow changes it. The event then gets it with the row
    // asked for.
    int OldRow = Row();
    SetRow(ARow);
    if (OnRowUpdate) OnRowUpdate(this, OldRow, ARow);
}

void TRedIzevozUvuv::MoveColumn(int FromIndex, int ToIndex) {
    if (FromIndex == ToIndex) return;
    TBaseGrid::MoveColumn(FromIndex, ToIndex);
    // The recorded column order follows the move.
    if (FColumnOrder->Count() > std::max(FromIndex, ToIndex)) {
        // The record changes just when it reaches both positions. Moving 1 to 3 in 0, 1, 2, 3
        // takes out the 1, leaving 0, 2, 3, and puts it back at position 3: 0, 2, 3, 1.
        Integer Moved = FColumnOrder->GetInteger(FromIndex);
        FColumnOrder->Delete(FromIndex);
        FColumnOrder->Insert(ToIndex, Moved);
    }
}

void TRedIzevozUvuv::SetColumnOrder() {
    FColumnOrder->Clear();
    for (int i = 0; i < GetColCountEx(); ++i) FColumnOrder->Add(i);
}

void TRedIzevozUvuv::ResetColumnOrder() {
    bool Moved = true;
    // MoveColumn updates the record as it goes, so passes repeat until one finds nothing to move.
    // From 1, 2, 0 the first pass moves position 2 to 0, giving 0, 1, 2, and the second ends the
    // loop. This relies on FColumnOrder holding each column once.
    while (Moved) {
        Moved = false;
        for (int i = 0; i < GetColCountEx() && i < FColumnOrder->Count(); ++i) {
            int Recorded = FColumnOrder->GetInteger(i);
            if (Recorded < i) {
                MoveColumn(i, Recorded);
                Moved = true;
            }
        }
    }
}

void TRedIzevozUvuv::UnHideSelection() {}

void TRedIzevozUvuv::UpdateColHeaders() {
    if (TBaseGrid::RowCount() == 0) return;
    // The shorter of the header list and the grid sets the end: spare headers are ignored, and
    // columns without one keep their text.
    for (int i = 0; i < FColumnHeaders->Count() && i < TBaseGrid::ColCount(); ++i)
        SetCellEx(i, 0, FColumnHeaders->Strings(i));
}

void TRedIzevozUvuv::UpdateRowHeaders() {
    for (int i = 0; i < FRowHeaders->Count() && i < TBaseGrid::RowCount(); ++i)
        SetCellEx(0, i, FRowHeaders->Strings(i));
}

void TRedIzevozUvuv::UpdateFooter() {
    if (FFooterPanel != nullptr && FFloatingFooter->Visible()) FFooterPanel->Invalidate();
}

void TRedIzevozUvuv::DrawGradient(TCanvas* Canvas, TColor FromColor, TColor ToColor, int Steps, TRect R,
                                  bool Direction) {
    ::DrawGradient(Canvas, FromColor, ToColor, Steps, R, Direction);
}

void TRedIzevozUvuv::UpdateVScrollBar() {}
void TRedIzevozUvuv::UpdateHScrollBar() {}
void TRedIzevozUvuv::ThemeAdapt() {}
void TRedIzevozUvuv::LoadColSizes() {}
void TRedIzevozUvuv::SaveColSizes() {}
void TRedIzevozUvuv::CellControlsUpdate() {}

void TRedIzevozUvuv::StretchColumn(int ACol) {
    int Count = TBaseGrid::ColCount();
    // A column out of range stands for the last one.
    if (ACol < 0 || ACol >= Count) ACol = Count - 1;
    int Others = 0;
    for (int c = 0; c < Count; ++c)
        if (c != ACol) Others += ColWidths(c);
    int Rest = ClientWidth() - Others;
    // The column gets what the others leave: with a client width of 500 and 320 taken, it becomes
    // 180. If nothing is left, its width stays.
    if (Rest > 0) SetColWidths(ACol, Rest);
}

// Wide text is kept encoded in the ordinary cell text, so SetWideCells must encode what is decoded
// here.
WideString TRedIzevozUvuv::GetWideCells(int ACol, int ARow) { return DecodeWideStr(GetCellEx(ACol, ARow)); }

void TRedIzevozUvuv::SetWideCells(int ACol, int ARow, const WideString& Value) {
    SetGridCell(ACol, ARow, EncodeWideStr(Value));
}

// The first arrow speaks for all of them, since SetArrowColor gives every existing arrow the same
// colour; lime is the answer while there is none.
TColor TRedIzevozUvuv::GetArrowColor() const { return FArrows[0] != nullptr ? FArrows[0]->Color() : clLime; }

void TRedIzevozUvuv::SetArrowColor(TColor Value) {
    for (TArrowWindow* Arrow : FArrows)
        if (Arrow != nullptr) Arrow->SetColor(Value);
}

// These setters copy the contents into the grid's own objects, so the caller keeps the one it
// passed.
void TRedIzevozUvuv::SetColumnHeaders(TStrings* Value) { FColumnHeaders->Assign(Value); }
void TRedIzevozUvuv::SetRowHeaders(TStrings* Value) { FRowHeaders->Assign(Value); }
void TRedIzevozUvuv::SetLookupItems(TStrings* Value) { FLookupItems->Assign(Value); }
void TRedIzevozUvuv::SetFixedFont(TFont* Value) { FFixedFont->Assign(Value); }
void TRedIzevozUvuv::SetActiveCellFont(TFont* Value) { FActiveCellFont->Assign(Value); }
void TRedIzevozUvuv::SetRowIndicator(TBitmap* Value) { FRowIndicator->Assign(Value); }
