// The cell store: construction, cell texts with their owner hooks, cell records and
// objects, and the link to the undo/redo list.
#include "grid/BaseGrid.h"

#include <algorithm>
#include <typeinfo>
#include <unordered_set>
#include <vector>

#include "grid/VerUtilText.h"
#include "platform/rtl/CodePages.h"
#include "platform/ui/grids/GridCells.h"

TBaseGrid::TBaseGrid(TComponent* AOwner) : TStringGrid(AOwner) {
    // The grid draws its own lines inside the cells, so the platform's lines take no room
    // and its default drawing stays off.
    TStringGrid::SetGridLineWidth(0);
    TStringGrid::SetDefaultDrawing(false);
    SetOptions(Options() + TGridOptions{goDrawFocusSelected});
}

TBaseGrid::~TBaseGrid() {
    Destroying();
    // Every record goes, each once: also those in cells beyond lowered counts and those
    // two rows share while rows are copied.
    FreeAllRecords();
}

namespace {
// Empties the slots of row ARow and the rows after it (also beyond the counts), reading
// only the cells held, and lets go of the records they held: each is freed once, unless a
// cell before ARow still holds it (rows copied share records).
void FreeRecordsFromRow(TBaseGrid& Grid, int ARow) {
    std::unordered_set<TCellProperties*> records;  // each record freed once
    // The object found at each place of a row that is no record to free (a shared record,
    // or an object of another kind): rows laid out alike hold the same shared record at
    // the same place row after row, and it is passed over without being read again.
    // Nothing is freed before the walk ends, so an address kept here stays the same object.
    std::vector<const TObject*> passed;
    Grid.DropCellsFromRow(ARow, [&](std::span<TObject* const> Objects) {
        if (passed.size() < Objects.size()) passed.resize(Objects.size());
        const TObject** at = passed.data();
        for (TObject* o : Objects) {
            const TObject*& kept = *at++;
            if (o == kept) continue;
            TCellProperties* p = AsCellRecord(o);
            if (p == nullptr || p->Shared())
                kept = o;
            else if (p->DropHolder())
                records.insert(p);
        }
    });
    for (TCellProperties* p : records) delete p;
}
}  // namespace

void TBaseGrid::FreeAllRecords() { FreeRecordsFromRow(*this, 0); }

void TBaseGrid::FreeCellsBeyondRowCount() { FreeRecordsFromRow(*this, RowCount()); }

// ---- cell text ----

String TBaseGrid::GetCellEx(int ACol, int ARow) {
    String value;
    GetCellEx(ACol, ARow, value);
    return value;
}

void TBaseGrid::GetCellEx(int ACol, int ARow, String& value) {
    // A covered cell shows its base cell's text; with no covered cell anywhere, the
    // cell's record need not be looked up to learn that it is not one.
    int bc = ACol, br = ARow;
    if (TCellProperties::AnyCovered()) {
        if (TCellProperties* p = CellRecord(ACol, ARow)) {
            TPoint b = p->GetBaseCell(ACol, ARow);
            bc = b.X;
            br = b.Y;
        }
    }
    value.assign(CellText(bc, br));
    if (br < FDisplayRowLimit) {
        GetDisplText(bc, br, value);
        if (OnGetDisplWideText) {
            WideString w = AnsiToWide(value);
            GetDisplWideText(bc, br, w);
            value = EncodeWideStr(w);
        }
    }
}

void TBaseGrid::SetCellEx(int ACol, int ARow, const String& Value) {
    if (TCellProperties* p = CellRecord(ACol, ARow)) {
        TPoint b = p->GetBaseCell(ACol, ARow);
        TStringGrid::SetCells(b.X, b.Y, Value);
        if (HasParent()) RepaintCell(ACol, ARow);
    } else {
        TStringGrid::SetCells(ACol, ARow, Value);
    }
    if (FLastRowIsFooter && ARow == RowCount() - 1) FloatFooterUpdate();
}

void TBaseGrid::SetGridCell(int ACol, int ARow, const String& Value) { TStringGrid::SetCells(ACol, ARow, Value); }

void TBaseGrid::GetDisplText(int ACol, int ARow, String& Value) {
    if (OnGetDisplText) OnGetDisplText(this, ACol, ARow, Value);
}

void TBaseGrid::GetDisplWideText(int ACol, int ARow, WideString& Value) {
    if (OnGetDisplWideText) OnGetDisplWideText(this, ACol, ARow, Value);
}

// ---- cell records and objects ----

TCellProperties* TBaseGrid::CellRecord(int ACol, int ARow) { return AsCellRecord(GetGridObject(ACol, ARow)); }

TCellProperties* TBaseGrid::GetCellProperties(int ACol, int ARow) {
    TCellProperties* p = CellRecord(ACol, ARow);
    if (p != nullptr && !p->Shared()) return p;
    p = p != nullptr ? CopyCellRecord(*p, ACol, ARow) : new TCellProperties(this, ACol, ARow);
    SetGridObject(ACol, ARow, p);
    return p;
}

TCellProperties* TBaseGrid::CopyCellRecord(const TCellProperties& Source, int ACol, int ARow) {
    auto* p = new TCellProperties(this, ACol, ARow);
    p->CopySettings(Source);
    return p;
}

TCellProperties* TBaseGrid::KeepSharedRecord(std::unique_ptr<TCellProperties> Record) {
    Record->MarkShared(this);
    FSharedRecords.push_back(std::move(Record));
    return FSharedRecords.back().get();
}

void TBaseGrid::ReleaseSharedRecords(const std::function<bool(const TCellProperties*)>& Held) {
    std::erase_if(FSharedRecords, [&](const std::unique_ptr<TCellProperties>& Record) { return !Held(Record.get()); });
}

void TBaseGrid::SetSharedCellRun(int FirstCol, int ARow, std::span<const std::string_view> Texts,
                                 std::span<TCellProperties* const> Records) {
    if (FirstCol < 0 || ARow < 0 || Records.size() > MaxCellRun || !RowEmptyFrom(FirstCol, ARow) ||
        (FLastRowIsFooter && ARow == RowCount() - 1)) {
        for (std::size_t i = 0; i < Texts.size(); ++i)
            SetCellEx(FirstCol + static_cast<int>(i), ARow, String(Texts[i]));
        for (std::size_t i = 0; i < Records.size(); ++i) {
            const int col = FirstCol + static_cast<int>(i);
            FreeCellRecord(CellRecord(col, ARow));
            PutSharedRecord(col, ARow, Records[i]);
        }
        return;
    }
    // Cells holding nothing have no record to lead their text to a base cell or to free.
    TObject* objects[MaxCellRun];
    for (std::size_t i = 0; i < Records.size(); ++i) {
        objects[i] = Records[i];
        if (Records[i] != nullptr) FRecordCols = std::max(FRecordCols, FirstCol + static_cast<int>(i) + 1);
    }
    SetCellRun(FirstCol, ARow, Texts, {objects, Records.size()});
}

void TBaseGrid::SetCellProperties(int ACol, int ARow, TCellProperties* Value) {
    TCellProperties* old = CellRecord(ACol, ARow);
    if (old == Value) return;
    SetGridObject(ACol, ARow, Value);
    FreeCellRecord(old);
}

TObject* TBaseGrid::GetObjectEx(int ACol, int ARow) {
    TCellProperties* p = CellRecord(ACol, ARow);
    return p != nullptr ? p->CellObject() : nullptr;
}

TObject* TBaseGrid::GetGraphicObjectEx(int ACol, int ARow) {
    TCellProperties* p = CellRecord(ACol, ARow);
    return p != nullptr ? p->GraphicObject() : nullptr;
}

void TBaseGrid::SetObjectEx(int ACol, int ARow, TObject* Obj) {
    // An empty cell gets a text for the moment, so that the store keeps a slot for it.
    bool wasEmpty = GetCellEx(ACol, ARow).empty();
    if (wasEmpty) SetCellEx(ACol, ARow, " ");
    GetCellProperties(ACol, ARow)->SetCellObject(Obj);
    if (wasEmpty) SetCellEx(ACol, ARow, "");
}

void TBaseGrid::SetGraphicObjectEx(int ACol, int ARow, TObject* Obj) {
    bool wasEmpty = GetCellEx(ACol, ARow).empty();
    if (wasEmpty) SetCellEx(ACol, ARow, " ");
    GetCellProperties(ACol, ARow)->SetGraphicObject(Obj);
    if (wasEmpty) SetCellEx(ACol, ARow, "");
}

void TBaseGrid::ClearPropCell(int ACol, int ARow) { SetCellProperties(ACol, ARow, nullptr); }

void TBaseGrid::ClearPropRect(int ALeft, int ATop, int ARight, int ABottom) {
    for (int r = ATop; r <= ABottom; ++r)
        for (int c = ALeft; c <= ARight; ++c) ClearPropCell(c, r);
}

void TBaseGrid::ClearPropRow(int ARow) { ClearPropRect(0, ARow, ColCount() - 1, ARow); }

void TBaseGrid::ClearProps() { ClearPropRect(0, 0, ColCount() - 1, RowCount() - 1); }

void TBaseGrid::NilCell(int ACol, int ARow) {
    SetCellEx(ACol, ARow, "");
    SetGridObject(ACol, ARow, nullptr);
}

void TBaseGrid::NilRow(int ARow) {
    for (int c = 0; c < ColCount(); ++c) {
        SetGridObject(c, ARow, nullptr);
        SetCellEx(c, ARow, "");
    }
}

void TBaseGrid::NilCol(int ACol) {
    for (int r = 0; r < RowCount(); ++r) {
        SetGridObject(ACol, r, nullptr);
        SetCellEx(ACol, r, "");
    }
}

void TBaseGrid::CopyRows(int ADest, int ASource) {
    for (int c = 0; c < ColCount(); ++c) {
        SetCellEx(c, ADest, GetCellEx(c, ASource));
        const TCellObjectPut put{c, ADest, GetGridObject(c, ASource)};
        PutCellObjects({&put, 1});
    }
}

void TBaseGrid::CopyCols(int ADest, int ASource) {
    for (int r = 0; r < RowCount(); ++r) {
        SetGridCell(ADest, r, GetGridCell(ASource, r));
        const TCellObjectPut put{ADest, r, GetGridObject(ASource, r)};
        PutCellObjects({&put, 1});
    }
}

void TBaseGrid::PutCellObjects(std::span<const TCellObjectPut> Puts) {
    std::vector<TCellProperties*> putOver;
    for (const TCellObjectPut& put : Puts) {
        TObject* old = GetGridObject(put.Col, put.Row);
        TObject* o = put.Object;
        if (o == old) continue;
        if (TCellProperties* p = AsCellRecord(o)) {
            if (p->OwnerGrid() != this)
                o = CopyCellRecord(*p, put.Col, put.Row);
            else if (!p->Shared())
                p->AddHolder();
        }
        SetGridObject(put.Col, put.Row, o);
        if (TCellProperties* p = AsCellRecord(old)) putOver.push_back(p);
    }
    for (TCellProperties* p : putOver) FreeCellRecord(p);
}

void TBaseGrid::RowDeleting(int ARow) {
    // Every record of the row goes, also those kept in columns beyond a lowered count.
    ClearPropRect(0, ARow, std::max(ColCount(), FRecordCols) - 1, ARow);
    TStringGrid::RowDeleting(ARow);
}

void TBaseGrid::ColumnDeleting(int ACol) {
    ClearPropRect(ACol, 0, ACol, CellStore().RowEnd() - 1);
    TStringGrid::ColumnDeleting(ACol);
}

void TBaseGrid::SetGridObject(int ACol, int ARow, TObject* Obj) {
    if (Obj != nullptr) FRecordCols = std::max(FRecordCols, ACol + 1);
    SetSlotObject(ACol, ARow, Obj);
}

// ---- the undo/redo link ----

void TBaseGrid::SetUndoRedo(TVerAvurUndoRedo* Value) {
    if (FUndoRedo == Value) return;
    if (FUndoRedo != nullptr) {
        FUndoRedo->RemoveFreeNotification(this);
        if (FUndoRedo->Grid() == this) FUndoRedo->SetGrid(nullptr);
    }
    FUndoRedo = Value;
    if (FUndoRedo != nullptr) {
        FUndoRedo->FreeNotification(this);
        FUndoRedo->SetGrid(this);
    }
}

void TBaseGrid::Notification(TComponent* AComponent, TOperation Operation) {
    TStringGrid::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FUndoRedo) FUndoRedo = nullptr;
}

// ---- plain answers of the hooks ----

bool TBaseGrid::IsFixed(int, int) { return false; }
int TBaseGrid::NodeIndent(int) { return 0; }
bool TBaseGrid::HasNodes() { return false; }
void TBaseGrid::FloatFooterUpdate() {}
void TBaseGrid::GetVisualProperties(int, int, TGridDrawState&, bool, bool, bool, TBrush*, TColor&, TFont*,
                                    TAlignment&, TVAlignment&, bool&) {}
int TBaseGrid::DisplColIndex(int ACol) { return ACol; }

// ---- properties ----

void TBaseGrid::SetGridLineWidth(int Value) {
    if (FGridLineWidth == Value) return;
    FGridLineWidth = Value;
    Invalidate();
}

void TBaseGrid::SetGridLineColor(TColor Value) {
    FGridLineColor = Value;
    Invalidate();
}
