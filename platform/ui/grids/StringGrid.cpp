// The string grid: a text and an object per cell in sparse slots, whole columns and rows
// as string lists, and the cells following every move and deletion of a line.
#include <algorithm>
#include <typeinfo>
#include <vector>

#include "platform/ui/grids/GridCells.h"
#include "platform/ui/grids/Grids.h"

TStringGrid::TStringGrid(TComponent* AOwner) : TDrawGrid(AOwner), FCells(std::make_unique<TGridCellStore>()) {}

TStringGrid::~TStringGrid() = default;

void TStringGrid::CheckIndex(int ACol, int ARow) {
    if (ACol < 0 || ARow < 0) throw EInvalidGridOperation("Grid index out of range");
}

String TStringGrid::Cells(int ACol, int ARow) const { return FCells->Text(ACol, ARow); }

std::string_view TStringGrid::CellText(int ACol, int ARow) const { return FCells->TextView(ACol, ARow); }

void TStringGrid::SetCells(int ACol, int ARow, const String& Value) {
    KeepCellText(ACol, ARow, Value);
    InvalidateCell(ACol, ARow);
}

void TStringGrid::KeepCellText(int ACol, int ARow, const String& Value) {
    CheckIndex(ACol, ARow);
    FCells->SetText(ACol, ARow, Value);
}

TObject* TStringGrid::Objects(int ACol, int ARow) const { return FCells->Object(ACol, ARow); }

void TStringGrid::SetObjects(int ACol, int ARow, TObject* Value) {
    CheckIndex(ACol, ARow);
    const TCellObjectPut put{ACol, ARow, Value};
    PutCellObjects({&put, 1});
}

void TStringGrid::PutCellObjects(std::span<const TCellObjectPut> Puts) {
    for (const TCellObjectPut& put : Puts) SetSlotObject(put.Col, put.Row, put.Object);
}

void TStringGrid::SetSlotObject(int ACol, int ARow, TObject* Value) {
    CheckIndex(ACol, ARow);
    FCells->SetObject(ACol, ARow, Value);
}

void TStringGrid::SetCellRun(int FirstCol, int ARow, std::span<const std::string_view> Texts,
                             std::span<TObject* const> Objects) {
    CheckIndex(FirstCol, ARow);
    FCells->SetRun(FirstCol, ARow, Texts, Objects);
    // The run's cells lie side by side: their rectangles make one.
    if (!Texts.empty()) InvalidateRect({FirstCol, ARow, FirstCol + static_cast<int>(Texts.size()) - 1, ARow});
}

bool TStringGrid::RowEmptyFrom(int ACol, int ARow) const { return FCells->RowEndsBefore(ACol, ARow); }

TStrings* TStringGrid::Cols(int Index) {
    CheckIndex(Index, 0);
    auto& line = FLines[{true, Index}];
    if (!line) line = std::make_unique<TStringGridStrings>(this, true, Index);
    return line.get();
}

TStrings* TStringGrid::Rows(int Index) {
    CheckIndex(0, Index);
    auto& line = FLines[{false, Index}];
    if (!line) line = std::make_unique<TStringGridStrings>(this, false, Index);
    return line.get();
}

void TStringGrid::ColumnDeleting(int ACol) { FCells->DeleteColumn(ACol); }

void TStringGrid::RowDeleting(int ARow) { FCells->DeleteRow(ARow); }

void TStringGrid::DropCellsFromRow(int ARow, const std::function<void(std::span<TObject* const>)>& Release) {
    FCells->DropRowsFrom(std::max(ARow, 0), Release);
}

void TStringGrid::ForEachCellObject(const std::function<void(TObject*)>& Visit) const { FCells->ForEachObject(Visit); }

void TStringGrid::ColumnMoved(int FromIndex, int ToIndex) {
    FCells->MoveColumn(FromIndex, ToIndex);
    TDrawGrid::ColumnMoved(FromIndex, ToIndex);
    InvalidateGrid();
}

void TStringGrid::RowMoved(int FromIndex, int ToIndex) {
    FCells->MoveRow(FromIndex, ToIndex);
    TDrawGrid::RowMoved(FromIndex, ToIndex);
    InvalidateGrid();
}

void TStringGrid::DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) {
    if (DefaultDrawing()) Canvas()->TextRect(ARect, ARect.Left + 2, ARect.Top + 2, Cells(ACol, ARow));
    TDrawGrid::DrawCell(ACol, ARow, ARect, AState);
}

// The cell's text goes down opaque over the whole cell, first of all. A grid of a class
// derived from this one may draw before it, or not draw it: it keeps the fill first.
bool TStringGrid::DrawCellFillsCell() const { return typeid(*this) == typeid(TStringGrid); }

// With no handler to draw after it, the text is all the cell shows.
bool TStringGrid::DrawCellDrawsTextOnly() const { return typeid(*this) == typeid(TStringGrid) && !OnDrawCell; }

String TStringGrid::GetEditText(int ACol, int ARow) {
    String value = Cells(ACol, ARow);
    if (OnGetEditText) OnGetEditText(this, ACol, ARow, value);
    return value;
}

void TStringGrid::SetEditText(int ACol, int ARow, const String& Value) {
    if (Value != Cells(ACol, ARow)) SetCells(ACol, ARow, Value);
    TDrawGrid::SetEditText(ACol, ARow, Value);
}

// ---------------------------------------------------------------------------------

TStringGridStrings::TStringGridStrings(TStringGrid* Grid, bool IsColumn, int Index)
    : FGrid(Grid), FIsColumn(IsColumn), FIndex(Index) {}

int TStringGridStrings::Count() const { return FIsColumn ? FGrid->RowCount() : FGrid->ColCount(); }

String TStringGridStrings::Get(int Index) const { return FGrid->Cells(Column(Index), RowOf(Index)); }

void TStringGridStrings::Put(int Index, const String& S) {
    if (Index < 0) Error("List index out of bounds (%d)", Index);
    FGrid->SetCells(Column(Index), RowOf(Index), S);
}

TObject* TStringGridStrings::GetObject(int Index) const { return FGrid->Objects(Column(Index), RowOf(Index)); }

void TStringGridStrings::PutObject(int Index, TObject* AObject) {
    if (Index < 0) Error("List index out of bounds (%d)", Index);
    FGrid->SetObjects(Column(Index), RowOf(Index), AObject);
}

// A grid line has a fixed number of slots: Add fills the first empty one.
int TStringGridStrings::Add(const String& S) { return AddObject(S, nullptr); }

int TStringGridStrings::AddObject(const String& S, TObject* AObject) {
    for (int i = 0; i < Count(); ++i) {
        if (Get(i).empty() && !GetObject(i)) {
            Put(i, S);
            PutObject(i, AObject);
            return i;
        }
    }
    Error("List index out of bounds (%d)", Count());
}

// Lines are slots of the grid: inserting puts the text into its slot, deleting empties it.
void TStringGridStrings::Insert(int Index, const String& S) { Put(Index, S); }

void TStringGridStrings::Delete(int Index) {
    Put(Index, String());
    PutObject(Index, nullptr);
}

void TStringGridStrings::Clear() {
    for (int i = 0; i < Count(); ++i) Delete(i);
}

void TStringGridStrings::Assign(TPersistent* Source) {
    auto* src = dynamic_cast<TStrings*>(Source);
    if (!src) {
        TStrings::Assign(Source);
        return;
    }
    if (src == this) return;
    // The source is read whole first, as it may be a line of the grid crossing this one;
    // the objects go in together, so one the line gives up in a cell and takes in another
    // stays held.
    const int n = src->Count();
    const int lines = std::max(n, Count());
    std::vector<String> texts(static_cast<std::size_t>(lines));
    std::vector<TCellObjectPut> puts;
    puts.reserve(texts.size());
    for (int i = 0; i < lines; ++i) {
        if (i < n) texts[static_cast<std::size_t>(i)] = src->Strings(i);
        puts.push_back({Column(i), RowOf(i), i < n ? src->Objects(i) : nullptr});
    }
    for (int i = 0; i < lines; ++i) Put(i, texts[static_cast<std::size_t>(i)]);
    FGrid->PutCellObjects(puts);
}

void TStringGridStrings::CheckLine(int Index) const {
    if (Index < 0 || Index >= Count()) Error("List index out of bounds (%d)", Index);
}

void TStringGridStrings::Exchange(int Index1, int Index2) {
    CheckLine(Index1);
    CheckLine(Index2);
    if (Index1 == Index2) return;
    const String text = Get(Index1);
    TObject* object = GetObject(Index1);
    Put(Index1, Get(Index2));
    FGrid->SetSlotObject(Column(Index1), RowOf(Index1), GetObject(Index2));
    Put(Index2, text);
    FGrid->SetSlotObject(Column(Index2), RowOf(Index2), object);
}

void TStringGridStrings::Move(int CurIndex, int NewIndex) {
    CheckLine(CurIndex);
    CheckLine(NewIndex);
    if (CurIndex == NewIndex) return;
    const String text = Get(CurIndex);
    TObject* object = GetObject(CurIndex);
    PutObject(NewIndex, nullptr);
    FGrid->SetSlotObject(Column(NewIndex), RowOf(NewIndex), object);
    FGrid->SetSlotObject(Column(CurIndex), RowOf(CurIndex), nullptr);
    Put(NewIndex, text);
    Put(CurIndex, String());
}
