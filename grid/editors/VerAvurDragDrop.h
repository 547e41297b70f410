#pragma once
// The grid in drag and drop: its drop target (text pasted at the cell under the
// pointer, rich text into one cell, a dropped CSV or spreadsheet file loaded, a dropped
// column reported), its drop source, and the drags a press and a move on the selection
// or on a header start.
#include "grid/VerAvur.h"
#include "grid/editors/RuzDD.h"

class TGridDropTarget : public TRUZDropTarget {
public:
    explicit TGridDropTarget(TRedIzevozUvuv* Grid) : FGrid(Grid) {}
    TRedIzevozUvuv* Grid() const { return FGrid; }

    void DropText(TPoint Pt, const String& Text) override;
    void DropCol(TPoint Pt, int Col) override;
    void DropRTF(TPoint Pt, const String& RTF) override;
    void DropFiles(TPoint Pt, TStrings* Files) override;
    void DragMouseMove(TPoint Pt, bool& Allow, TDropFormats Formats) override;
    void DragMouseLeave() override;

private:
    TRedIzevozUvuv* FGrid;
};

class TGridDropSource : public TRUZDropSource {
public:
    explicit TGridDropSource(TRedIzevozUvuv* Grid) : FGrid(Grid) {}
    // The caption button follows the pointer.
    void QueryDrag() override;

private:
    TRedIzevozUvuv* FGrid;
};

// Registers the grid's window (made when it does not exist yet) with a new drop target,
// or revokes the registration.
void SetGridDropTarget(TRedIzevozUvuv& Grid, bool Value);
// The registered target takes the grid's OleAcceptText and OleAcceptFiles.
void ApplyGridDropSettings(TRedIzevozUvuv& Grid);
// Runs the drag begun on the cell (ACol display column, ARow): a header with
// OleColumnDragDrop drags its column, anything else the selected text; a move clears the
// dragged cells (or removes the rows, with OleRemoveRows in row selection).
void StartGridDrag(TRedIzevozUvuv& Grid, int ACol, int ARow);
