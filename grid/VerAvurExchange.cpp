// The grid's ends of the clipboard and drag-and-drop hooks.
#include "grid/VerAvurExchange.h"

#include "grid/VerAvur.h"

namespace {
// One set of hooks serves all grids. It is built on first use, so hooks can be installed during
// static initialisation.
TGridExchangeHooks& ExchangeHooks() {
    static TGridExchangeHooks Hooks;
    return Hooks;
}
}  // namespace

void SetGridExchangeHooks(TGridExchangeHooks Hooks) { ExchangeHooks() = std::move(Hooks); }
const TGridExchangeHooks& GridExchangeHooks() { return ExchangeHooks(); }

void TRedIzevozUvuv::CutSelectionToClipboard() {
    if (GridExchangeHooks().CutSelection) GridExchangeHooks().CutSelection(this);
}

void TRedIzevozUvuv::CopySelectionToClipboard() {
    if (GridExchangeHooks().CopySelection) GridExchangeHooks().CopySelection(this);
}

void TRedIzevozUvuv::PasteSelectionFromClipboard() {
    if (GridExchangeHooks().PasteSelection) GridExchangeHooks().PasteSelection(this);
}

// ACol is a display column. If display column 2 maps to real column 4, the value is stored in 4
// and the cell shown at 2 is repainted.
void TRedIzevozUvuv::PasteInCell(int ACol, int ARow, const String& Value) {
    const int RC = RemapCol(ACol);
    SetCells(RC, ARow, Value);
    if (RC != ACol) InvalidateCell(ACol, ARow);
}

void TDragDropSettings::SetOleDropTarget(bool Value) {
    FOleDropTarget = Value;
    // The value is kept in any case; the window is registered only for a running grid.
    if (FOwner == nullptr || FOwner->ComponentState().contains(csDesigning)) return;
    if (GridExchangeHooks().SetDropTarget) GridExchangeHooks().SetDropTarget(FOwner, Value);
}

void TDragDropSettings::SetOleDropRTF(bool Value) {
    // Not tied to an owner, because this setting covers all grids.
    if (GridExchangeHooks().SetRTFAware) GridExchangeHooks().SetRTFAware(Value);
    FOleDropRTF = Value;
}
