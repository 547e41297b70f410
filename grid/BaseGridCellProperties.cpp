/*
 * Holds the behaviour of one cell's settings record and keeps two counts across all records alive:
 * covered cells, and cells not left-justified. The setters behind those counts compare the state
 * before and after a change and move a count only when the record crosses over. Assign and
 * CopySettings route merge state and alignment through the same setters, and the destructor takes
 * back what the record still adds.
 */
#include "grid/BaseGridCellProperties.h"

#include "grid/BaseGrid.h"

std::atomic<long> TCellProperties::FCoveredRecords{0};
std::atomic<long> TCellProperties::FAlignedRecords{0};

TCellProperties::~TCellProperties() {
    // Without giving its share back, a freed covered record would keep AnyCovered true for good,
    // and BaseCell would look up records it could skip.
    if (Covered()) FCoveredRecords.fetch_sub(1, std::memory_order_relaxed);
    if (FAlignment != taLeftJustify) FAlignedRecords.fetch_sub(1, std::memory_order_relaxed);
    SetGraphicObject(nullptr);
}

void TCellProperties::SetAlignment(TAlignment Value) {
    // Only crossing between left and not left counts: centre to right leaves the count alone, left
    // to right adds one.
    const bool Was = FAlignment != taLeftJustify, Is = Value != taLeftJustify;
    FAlignment = Value;
    if (Is != Was) FAlignedRecords.fetch_add(Was ? -1 : 1, std::memory_order_relaxed);
}

void TCellProperties::SetMergeState(bool IsBase, int SpanX, int SpanY) {
    // Covered() reads all three fields, so it is asked before any is written. A plain cell (true,
    // -1, -1) set field by field to false, 1, 0 becomes covered, and is counted, only at the last
    // step.
    const bool Was = Covered();
    FIsBaseCell = IsBase;
    FCellSpanX = SpanX;
    FCellSpanY = SpanY;
    if (Covered() != Was) FCoveredRecords.fetch_add(Was ? -1 : 1, std::memory_order_relaxed);
}

void TCellProperties::SetGraphicObject(TObject* Value, bool Owned) {
    // The object already held only changes ownership; going on would delete it while the record
    // still points to it.
    if (Value == FGraphicObject) {
        FOwnsGraphicObject = Owned;
        return;
    }
    // The old object is deleted last, when the record no longer points to it.
    TObject* Old = FOwnsGraphicObject ? FGraphicObject : nullptr;
    FGraphicObject = Value;
    FOwnsGraphicObject = Value != nullptr && Owned;
    delete Old;
}

void TCellProperties::Assign(TPersistent* Source) {
    auto* src = dynamic_cast<TCellProperties*>(Source);
    if (src == nullptr) {
        TPersistent::Assign(Source);
        return;
    }
    SetMergeState(src->FIsBaseCell, src->FCellSpanX, src->FCellSpanY);
    FOwnerRow = src->FOwnerRow;
    FOwnerCol = src->FOwnerCol;
    SetAlignment(src->FAlignment);
    FBorderColor = src->FBorderColor;
    FBorderWidth = src->FBorderWidth;
    FBrushColor = src->FBrushColor;
    FBrushStyle = src->FBrushStyle;
    FFontColor = src->FFontColor;
    FFontStyle = src->FFontStyle;
    FFontName = src->FFontName;
    FFontSize = src->FFontSize;
    FReadOnly = src->FReadOnly;
    FEditor = src->FEditor;
    FVAlignment = src->FVAlignment;
    // This setter repaints, and the owner position is already the source's by now, so that cell is
    // the one marked.
    SetWordWrap(src->FWordWrap);
    FNodeLevel = src->FNodeLevel;
    FControl = src->FControl;
}

void TCellProperties::CopySettings(const TCellProperties& Source) {
    FBrushStyle = Source.FBrushStyle;
    FBrushColor = Source.FBrushColor;
    FBrushColorTo = Source.FBrushColorTo;
    FFontSize = Source.FFontSize;
    FFontColor = Source.FFontColor;
    FFontStyle = Source.FFontStyle;
    FBorderWidth = Source.FBorderWidth;
    FBorderColor = Source.FBorderColor;
    SetAlignment(Source.FAlignment);
    FVAlignment = Source.FVAlignment;
    // Written directly, since SetWordWrap would repaint; alignment and merge state keep their
    // setters for the counts.
    FWordWrap = Source.FWordWrap;
    SetMergeState(Source.FIsBaseCell, Source.FCellSpanX, Source.FCellSpanY);
    FCalcType = Source.FCalcType;
    FCalcObject = Source.FCalcObject;
    FCellObject = Source.FCellObject;
    FNodeLevel = Source.FNodeLevel;
    FEditor = Source.FEditor;
    FFontName = Source.FFontName;
    FReadOnly = Source.FReadOnly;
    FControl = Source.FControl;
}

TPoint TCellProperties::GetBaseCell(int ACol, int ARow) const {
    // A covered cell's spans are its distance from the base: cell (5, 3) holding (2, 1) leads to
    // (3, 2).
    if (!FIsBaseCell && FCellSpanX != -1 && FCellSpanY != -1) return {ACol - FCellSpanX, ARow - FCellSpanY};
    return {ACol, ARow};
}

void TCellProperties::RepaintOwnerCell() {
    if (FOwnerGrid != nullptr && !FShared) FOwnerGrid->RepaintCell(FOwnerCol, FOwnerRow);
}

void TCellProperties::SetBrushColor(TColor Value) {
    FBrushColor = Value;
    RepaintOwnerCell();
}

void TCellProperties::SetBrushColorTo(TColor Value) {
    FBrushColorTo = Value;
    RepaintOwnerCell();
}

void TCellProperties::SetVAlignment(TVAlignment Value) {
    FVAlignment = Value;
    RepaintOwnerCell();
}

void TCellProperties::SetWordWrap(bool Value) {
    FWordWrap = Value;
    RepaintOwnerCell();
}
