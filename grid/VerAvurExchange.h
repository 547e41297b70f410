#pragma once
// How the grid reaches its clipboard and drag-and-drop code: that code lives in the
// editors library above the grid, which installs these hooks (RegisterGridExchange
// there). Without them the clipboard keys and the fill handle do nothing, a drag on the
// selection selects a range and the grid takes no drops.
#include <functional>

class TRedIzevozUvuv;

// What a paste tells PasteNotify about the block it pasted.
enum TClipOperation : int { coCut, coCopy };

struct TGridExchangeHooks {
    std::function<void(TRedIzevozUvuv* Grid)> CutSelection, CopySelection, PasteSelection;
    // Runs the OLE drag that a press and a move on the cell (ACol display, ARow) began,
    // once OnOleDrag allowed it.
    std::function<void(TRedIzevozUvuv* Grid, int ACol, int ARow)> StartDrag;
    // Registers the grid's window as a drop target (true) or revokes it (false).
    std::function<void(TRedIzevozUvuv* Grid, bool Value)> SetDropTarget;
    // The drop target takes the grid's OleAcceptText and OleAcceptFiles.
    std::function<void(TRedIzevozUvuv* Grid)> ApplyDropSettings;
    // Whether drop targets take rich text and drag sources hand it out (all grids).
    std::function<void(bool Value)> SetRTFAware;
};

void SetGridExchangeHooks(TGridExchangeHooks Hooks);
const TGridExchangeHooks& GridExchangeHooks();
