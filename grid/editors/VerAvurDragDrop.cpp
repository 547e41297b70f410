// The grid's drop target, drop source and drag start.
#include "grid/editors/VerAvurDragDrop.h"

#include "grid/VerObjArrowWindow.h"
#include "grid/VerObjPopupButton.h"
#include "grid/editors/VerAvurCSV.h"
#include "grid/editors/VerAvurClipboard.h"
#include "grid/editors/VerAvurOffice.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/StrUtils.h"
#include "platform/win/Input.h"
#include "platform/win/Windows.h"

namespace {

// Handles what is dragged over and dropped on the grid, and runs the drags that start in it. While
// a drag moves, DragMouseMove scrolls, decides whether a drop is allowed and shows the arrows;
// each drop method lets the grid's event handlers have their say and hides arrows again.
// StartGridDrag stays in one call until the drag is over and only then clears or removes the
// dragged cells. When a grid is dropped on itself the two sides meet in DragSourceRect, which
// DropText shifts if it inserts rows above the source.
void DDShowArrow(TRedIzevozUvuv& Grid, TArrowDirection Dir, TPoint At) {
    TArrowWindow* A = Grid.ArrowWindow(Dir);
    if (A == nullptr) return;
    A->SetBounds(At.X, At.Y, A->Width(), A->Height());
    A->SetVisible(true);
}

void DDHideArrows(TRedIzevozUvuv& Grid, std::initializer_list<TArrowDirection> Dirs) {
    for (TArrowDirection D : Dirs)
        if (TArrowWindow* A = Grid.ArrowWindow(D)) A->SetVisible(false);
}

void DDHideCaption(TRedIzevozUvuv& Grid) {
    if (TPopupButton* B = Grid.PopupButton()) B->SetVisible(false);
}

String DDUpperExt(const String& Name) { return UpperCase(ExtractFileExt(Name)); }

}  // namespace

// ---- the target ----

void TGridDropTarget::DragMouseMove(TPoint Pt, bool& Allow, TDropFormats Formats) {
    TRedIzevozUvuv& G = *FGrid;
    int ACol = -1, ARow = -1;
    G.ScreenToCell(Pt, ACol, ARow);
    // A point outside the cells leaves a negative index, which refuses the drop.
    Allow = ACol >= 0 && ARow >= 0;
    const bool Col = Formats.contains(dfCol);
    if (Allow && !Col) {
        // Each move scrolls by one row at most. With one fixed row, row 5 on top and 10 rows
        // visible, the pointer on row 0 scrolls up and the pointer on row 15 scrolls down, the
        // latter only while 6 <= RowCount - 10.
        if (ARow == 0 && G.TopRow() > G.FixedRows()) G.SetTopRow(G.TopRow() - 1);
        else if (ARow == G.TopRow() + G.VisibleRowCount() && G.TopRow() + 1 <= G.RowCount() - G.VisibleRowCount())
            G.SetTopRow(G.TopRow() + 1);
    }
    if (Col) {
        // A column may be dropped only on the header of a normal column.
        Allow = Allow && ARow < G.FixedRows() && ACol >= G.FixedCols();
    } else if (Allow && ARow < G.FixedRows()) {
        // Header rows take no cells, except in a grid that has nothing but its fixed row; there
        // the drop goes to row 1, which does not exist yet.
        Allow = G.RowCount() == 1 && G.FixedRowAlways();
    }
    // The handler comes after the grid's own tests, so its answer is the one that counts.
    if (G.OnOleDragOver) G.OnOleDragOver(&G, ARow, ACol, Allow);
    if (!Allow) {
        DDHideArrows(G, {arrLeft, arrDown, arrUp});
        return;
    }
    if (Col) {
        const TRect R = G.CellRect(ACol, ARow);
        const TPoint Top = G.ClientToScreen(TPoint{R.Left, R.Top});
        DDShowArrow(G, arrDown, TPoint{Top.X, Top.Y - 8});
        DDShowArrow(G, arrUp, G.ClientToScreen(TPoint{R.Left, R.Bottom}));
    } else {
        if (ARow == 0 && G.FixedRowAlways()) ARow = 1;
        const TRect R = G.DragDropSettings()->OleEntireRows() ? G.CellRect(G.FixedCols(), ARow) : G.CellRect(ACol, ARow);
        const TPoint At = G.ClientToScreen(TPoint{R.Left, R.Top});
        DDShowArrow(G, arrLeft, TPoint{At.X - 10, At.Y});
    }
}

void TGridDropTarget::DragMouseLeave() { DDHideArrows(*FGrid, {arrDown, arrUp, arrLeft}); }

void TGridDropTarget::DropText(TPoint Pt, const String& Text) {
    TRedIzevozUvuv& G = *FGrid;
    int ACol = -1, ARow = -1;
    G.ScreenToCell(Pt, ACol, ARow);
    bool Allow = true;
    const TPoint Size = PasteSize(Text);
    const bool RowSelect = G.Options().contains(goRowSelect);
    TDragDropSettings* S = G.DragDropSettings();
    // In row selection the column under the pointer does not matter: the text starts at column 0
    // with OleEntireRows, otherwise at the first normal column.
    if (RowSelect) ACol = S->OleEntireRows() ? 0 : G.FixedCols();
    if (G.OnOleDrop) G.OnOleDrop(&G, ARow, ACol, Text, Allow);
    TGridRect Dropped{-1, -1, -1, -1};
    if (Allow && ACol >= 0 && ARow >= 0) {
        // A reference, not a copy: StartGridDrag reads the same rectangle after the drag to know
        // which rows to remove.
        TGridRect& Source = G.DragSourceRect();
        // Rows inserted above the dragged rows move them down; the dragging grid then
        // removes them where they are now.
        if (ARow <= Source.Top && S->OleRemoveRows() && S->OleInsertRows()) {
            // Two lines without a final line end have Size.Y 1 and insert two rows, so a source in
            // rows 6 to 7 is then found in rows 8 to 9.
            Source.Top += Size.Y + 1;
            Source.Bottom += Size.Y + 1;
        }
        if (ARow == 0 && G.FixedRowAlways() && G.RowCount() == 1) ARow = 1;
        if (S->OleInsertRows()) {
            int T = G.TopRow();
            if (G.TopRow() > G.FixedRows()) ++T;
            G.InsertRows(ARow, Size.Y + 1);
            // A grid that was scrolled keeps its view one row further down after the insertion,
            // and the bound stops the top row from passing the last row.
            if (T > 0) G.SetTopRow(std::min(T, std::max(G.FixedRows(), G.RowCount() - 1)));
        }
        PasteText(G, ACol, ARow, Text);
        // The paste may have begun in a fixed column, but the selection set below starts at a
        // normal one.
        if (ACol < G.FixedCols()) ACol = G.FixedCols();
        Dropped.Left = ACol;
        Dropped.Top = ARow;
        Dropped.Bottom = std::min(ARow + Size.Y, G.RowCount() - 1);
        Dropped.Right = RowSelect ? ACol + Size.X - G.FixedCols() : ACol + Size.X - 1;
        // The right edge is held between the left edge and the last column, so the rectangle
        // cannot turn inside out when the text is wider than the grid.
        Dropped.Right = std::max(ACol, std::min(Dropped.Right, G.ColCount() - 1));
        if (Dropped.Top < G.RowCount()) G.SetSelection(Dropped);
    }
    DDHideArrows(G, {arrLeft, arrDown});
    DDHideCaption(G);
    // Called for a refused drop as well; all four sides are then -1.
    if (G.OnOleDropped) G.OnOleDropped(&G, Dropped);
}

void TGridDropTarget::DropRTF(TPoint Pt, const String& RTF) {
    TRedIzevozUvuv& G = *FGrid;
    int ACol = -1, ARow = -1;
    G.ScreenToCell(Pt, ACol, ARow);
    bool Allow = true;
    if (G.OnOleDrop) G.OnOleDrop(&G, ARow, ACol, RTF, Allow);
    if (Allow && ACol >= 0 && ARow >= 0) G.SetCells(ACol, ARow, RTF);
    DDHideArrows(G, {arrLeft, arrDown});
}

void TGridDropTarget::DropFiles(TPoint Pt, TStrings* Files) {
    TRedIzevozUvuv& G = *FGrid;
    // Only a single file is taken; a drop of several does nothing but hide the arrows.
    if (Files != nullptr && Files->Count() == 1) {
        const String N = Files->Strings(0);
        bool Allow = true;
        if (G.OnOleDropFile) {
            int ACol = -1, ARow = -1;
            G.ScreenToCell(Pt, ACol, ARow);
            G.OnOleDropFile(&G, ARow, ACol, N, Allow);
        }
        // The file's type is its extension alone.
        const String Ext = DDUpperExt(N);
        if (Allow && (Ext == ".CSV" || Ext == ".XLS")) {
            // A second chance to refuse, after OnOleDropFile. The -1 pair stands for no cell, as a
            // file is loaded into the grid as a whole.
            if (G.OnOleDrop) G.OnOleDrop(&G, -1, -1, N, Allow);
            if (Allow) {
                if (Ext == ".CSV") LoadFromCSV(G, N);
                else LoadFromXLS(G, N);
            }
        }
    }
    DDHideArrows(G, {arrLeft, arrDown});
}

void TGridDropTarget::DropCol(TPoint Pt, int Col) {
    TRedIzevozUvuv& G = *FGrid;
    int ACol = -1, ARow = -1;
    G.ScreenToCell(Pt, ACol, ARow);
    if (DropFormats().contains(dfCol)) {
        DDHideArrows(G, {arrDown, arrUp});
        DDHideCaption(G);
    }
    // The drop is only reported: moving the column is left to the handler, and without one nothing
    // moves.
    if (G.OnOleDropCol) G.OnOleDropCol(&G, ARow, ACol, Col);
}

// ---- the source ----

void TGridDropSource::QueryDrag() {
    TPopupButton* B = FGrid->PopupButton();
    if (B == nullptr) return;
    TPoint P{};
    GetCursorPos(&P);
    B->SetLeft(P.X);
    // The button's lower edge sits on the pointer: with the pointer at 300 and a height of 20, its
    // top is at 280.
    B->SetTop(P.Y - B->Height());
}

// ---- registration and drags ----

void SetGridDropTarget(TRedIzevozUvuv& Grid, bool Value) {
    if (Value) {
        auto* Target = new TGridDropTarget(&Grid);
        // Holds a reference for the length of this block, so the target survives until the grid
        // and the system have taken theirs, and is let go if registration fails.
        TInterfaceRef<IDropTarget> Keep(Target);
        Target->SetAcceptText(Grid.DragDropSettings()->OleAcceptText());
        Target->SetAcceptFiles(Grid.DragDropSettings()->OleAcceptFiles());
        // A window can have one registered drop target only, and RegisterDragDrop fails while an
        // older one is still in place.
        if (Grid.DropTargetRegistered()) RevokeDragDrop(Grid.Handle());
        Grid.SetDropTarget(Target);
        Grid.SetDropTargetRegistered(RegisterDragDrop(Grid.Handle(), Target) == S_OK);
        if (!Grid.DropTargetRegistered()) Grid.SetDropTarget(nullptr);
    } else if (Grid.DropTargetRegistered()) {
        RevokeDragDrop(Grid.Handle());
        Grid.SetDropTargetRegistered(false);
        Grid.SetDropTarget(nullptr);
    }
}

void ApplyGridDropSettings(TRedIzevozUvuv& Grid) {
    auto* Target = dynamic_cast<TGridDropTarget*>(Grid.DropTarget());
    // Without a registered target there is nothing to do: SetGridDropTarget reads the same
    // settings when it makes one.
    if (Target == nullptr || !Grid.DropTargetRegistered()) return;
    Target->SetAcceptText(Grid.DragDropSettings()->OleAcceptText());
    Target->SetAcceptFiles(Grid.DragDropSettings()->OleAcceptFiles());
}

void StartGridDrag(TRedIzevozUvuv& Grid, int ACol, int ARow) {
    // Cell texts are read with the remapped column, while the width and the column drag below use
    // the display column.
    const int RC = Grid.RemapCol(ACol);
    TInterfaceRef<TGridDropSource> Source(new TGridDropSource(&Grid));
    if (Grid.OnOleDragStart) Grid.OnOleDragStart(&Grid, ARow, RC);
    TDragDropSettings* S = Grid.DragDropSettings();
    int Effect = DROPEFFECT_NONE;
    if (ARow < Grid.FixedRows() && S->OleColumnDragDrop()) {
        if (TPopupButton* B = Grid.PopupButton()) {
            TPoint P{};
            GetCursorPos(&P);
            B->SetCaption(Grid.Cells(RC, 0));
            B->SetBounds(P.X, P.Y, Grid.ColWidths(ACol), Grid.RowHeights(0));
            if (Grid.Look() == glBrio || Grid.Look() == glXP) {
                B->SetGradFrom(Grid.BrioGradFrom());
                B->SetGradTo(Grid.BrioGradTo());
            } else {
                B->SetGradFrom(clNone);
                B->SetGradTo(clNone);
            }
            B->SetVisible(true);
            B->SetImages(Grid.GridImages());
            // The caption has to stay above the windows of other programs, as the drag may leave
            // this one.
            if (B->HandleAllocated()) SetWindowPos(B->Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        }
        const HRESULT Result = StartColDoDragDrop(Source.get(), ACol, DROPEFFECT_COPY | DROPEFFECT_MOVE, Effect);
        // A cancelled drag raises no stop event, but the caption and the arrows are hidden either
        // way.
        if (Result != DRAGDROP_S_CANCEL && Grid.OnOleDragStop) Grid.OnOleDragStop(&Grid, Effect);
        DDHideCaption(Grid);
        DDHideArrows(Grid, {arrUp, arrDown});
        return;
    }
    // Must be set before the drag starts, because a drop on this same grid changes it while the
    // call below is still running.
    Grid.DragSourceRect() = Grid.Selection();
    const HRESULT Result = StartTextDoDragDrop(Source.get(), Grid.SelectedText(), Grid.Cells(RC, ARow),
                                               DROPEFFECT_COPY | DROPEFFECT_MOVE, Effect);
    if (Result == DRAGDROP_S_CANCEL) return;
    // Only a move touches the source; after a copy the cells stay as they are.
    if (Effect == DROPEFFECT_MOVE) {
        // Read after the drag, so rows that DropText pushed down are removed where they now stand.
        const TGridRect D = Grid.DragSourceRect();
        if (S->OleRemoveRows() && Grid.Options().contains(goRowSelect)) {
            if (Grid.MouseActions()->DisjunctRowSelect()) Grid.RemoveSelectedRows();
            else Grid.RemoveRowsInternal(D.Top, D.Bottom - D.Top + 1);
        } else if (!S->OleCopyAlways()) {
            Grid.ClearRect(D.Left, D.Top, D.Right, D.Bottom);
        }
    }
    if (Grid.OnOleDragStop) Grid.OnOleDragStop(&Grid, Effect);
}
