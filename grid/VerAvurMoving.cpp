// Moving rows and columns: the owner's veto while a header is dragged, the enhanced move
// (a caption button following the pointer, arrows at the drop position, scrolling at the
// edges, the move performed at the release), and the move notifications that keep the
// grid's own per-column and per-row data in step with every move.
#include <algorithm>

#include "grid/VerAvur.h"
#include "grid/VerAvurFooter.h"
#include "grid/VerObjGridItem.h"
#include "grid/VerObjArrowWindow.h"
#include "grid/VerObjPopupButton.h"
#include "platform/ui/Screen.h"
#include "platform/win/Timers.h"
#include "platform/win/Windows.h"

namespace {

constexpr UINT_PTR MovingScrollTimer = 1;

// One entry of a per-line table travels from From to To, the entries between shifting
// one place towards From.
template <class Table>
void MoveEntry(Table& T, int From, int To) {
    if (From < 0 || To < 0 || From >= int(T.size()) || To >= int(T.size()) || From == To) return;
    if (From < To) std::rotate(T.begin() + From, T.begin() + From + 1, T.begin() + To + 1);
    else std::rotate(T.begin() + To, T.begin() + From, T.begin() + From + 1);
}

}  // namespace

// ---- moves by the owner ----

void TRedIzevozUvuv::MoveColumn(int FromIndex, int ToIndex) {
    if (FromIndex < 0 || ToIndex < 0 || FromIndex >= ColCount() || ToIndex >= ColCount() || FromIndex == ToIndex)
        return;
    if (FEnhRowColMove) {
        // The platform's move carries the width and the cursor, then notifies.
        TBaseGrid::MoveColumn(FromIndex, ToIndex);
        return;
    }
    FGridMoveCall = true;
    ColumnMoved(FromIndex, ToIndex);
    FGridMoveCall = false;
    Invalidate();
}

void TRedIzevozUvuv::MoveRow(int FromIndex, int ToIndex) {
    if (FromIndex < 0 || ToIndex < 0 || FromIndex >= RowCount() || ToIndex >= RowCount() || FromIndex == ToIndex)
        return;
    // Nothing moves onto the row a floating footer holds.
    if (FFloatingFooter->Visible() && FFloatingFooter->FooterStyle() == fsFixedLastRow && ToIndex == RowCount() - 1)
        return;
    if (FEnhRowColMove) {
        TBaseGrid::MoveRow(FromIndex, ToIndex);
        return;
    }
    FGridMoveCall = true;
    RowMoved(FromIndex, ToIndex);
    FGridMoveCall = false;
    Invalidate();
}

// ---- notifications ----

void TRedIzevozUvuv::ColumnMoved(int FromIndex, int ToIndex) {
    const int rf = RemapCol(FromIndex), rt = RemapCol(ToIndex);
    if (FColumnOrder->Count() > std::max(FromIndex, ToIndex)) {
        Integer Moved = FColumnOrder->GetInteger(FromIndex);
        FColumnOrder->Delete(FromIndex);
        FColumnOrder->Insert(ToIndex, Moved);
    }
    if (FEnhRowColMove && FNumHiddenColumns > 0) {
        MoveEntry(FVisibleCol, rf, rt);
        MoveEntry(FHiddenColWidths, rf, rt);
    }
    FLineMoved = true;
    const int StoreFrom = FNumHiddenColumns == 0 ? FromIndex : rf, StoreTo = FNumHiddenColumns == 0 ? ToIndex : rt;
    TBaseGrid::ColumnMoved(StoreFrom, StoreTo);
    // The texts kept for hidden rows are by store column: they move as the store's did,
    // so a row shown again has its texts under the same headers as every other row.
    for (int i = 0; i < FHiddenRows->Count(); ++i) {
        TStrings* Kept = HiddenItem(i)->Items();
        if (StoreFrom < Kept->Count() && StoreTo < Kept->Count()) Kept->Move(StoreFrom, StoreTo);
    }
    SortSettings()->SetColumn(MovedLineIndex(SortSettings()->Column(), rf, rt));
    for (int i = 0; i < FSortIndexes->Count(); ++i)
        FSortIndexes->SetSortColumns(i, MovedLineIndex(FSortIndexes->GetSortColumns(i), rf, rt));
    // The platform's own move has put the cursor on the moved column already.
    if (FGridMoveCall) {
        const int NewCol = MovedLineIndex(Col(), FromIndex, ToIndex);
        if (NewCol != Col() && NewCol >= FixedCols()) SetCol(NewCol);
    }
}

void TRedIzevozUvuv::RowMoved(int FromIndex, int ToIndex) {
    if (FFloatingFooter->Visible() && FFloatingFooter->FooterStyle() == fsFixedLastRow && ToIndex == RowCount() - 1)
        return;
    TBaseGrid::RowMoved(FromIndex, ToIndex);
    if (FEnhRowColMove) FLineMoved = true;
}

// ---- the enhanced move ----

void TRedIzevozUvuv::EndPlatformGesture() {
    TMessage Cancel;
    Cancel.Msg = WM_CANCELMODE;
    TBaseGrid::WndProc(Cancel);
    FGridState = gsNormal;
}

void TRedIzevozUvuv::ShowMoveDisplay(int X, int Y) {
    if (ComponentState().contains(csDesigning)) return;
    const bool Cols = FGridState == gsColMoving, Rows = FGridState == gsRowMoving;
    if (!Cols && !Rows) return;
    bool Allow = true;
    if (Cols && OnColumnMove) OnColumnMove(this, FMovingIndex, Allow);
    if (Rows && OnRowMove) OnRowMove(this, FMovingIndex, Allow);
    if (!Allow) {
        EndPlatformGesture();
        return;
    }
    if (!FEnhRowColMove || FFixedSizing || FPopupButton == nullptr || (X == FPressPoint.X && Y == FPressPoint.Y))
        return;
    if (Cols && FMovingIndex >= FixedCols()) {
        FPopupButton->SetCaption(Cells(RemapCol(FMovingIndex), 0));
        FPopupButton->SetWidth(ColWidths(FMovingIndex));
        FPopupButton->SetHeight(RowHeights(0));
    } else if (Rows && FMovingIndex >= FixedRows()) {
        FPopupButton->SetCaption(Cells(RemapCol(0), FMovingIndex));
        FPopupButton->SetWidth(ColWidths(0));
        FPopupButton->SetHeight(RowHeights(FMovingIndex));
    }
    FPopupButton->Invalidate();
    const TPoint At = ClientToScreen(TPoint{X - FPressOffset.X, Y - FPressOffset.Y});
    FPopupButton->SetBounds(At.X, At.Y, FPopupButton->Width(), FPopupButton->Height());

    auto PlaceArrow = [&](int Dir, TPoint P, bool Show) {
        TArrowWindow* A = FArrows[size_t(Dir)];
        if (A == nullptr) return;
        A->SetBounds(P.X, P.Y, A->Width(), A->Height());
        A->SetVisible(Show);
    };
    const TPoint T = FLastMoveTarget;
    if (Cols && T.X >= FixedCols() && T.X < ColCount()) {
        const TRect Cell = CellRect(T.X, 0);
        const TPoint TL = ClientToScreen(Cell.TopLeft()), BR = ClientToScreen(Cell.BottomRight());
        const int X0 = T.X < FMovingIndex ? TL.X - 5 : TL.X + ColWidths(T.X) - 5;
        const bool Show = T.X >= LeftCol() && T.X <= LeftCol() + VisibleColCount();
        PlaceArrow(0, TPoint{X0, BR.Y}, Show);
        PlaceArrow(1, TPoint{X0, TL.Y - 8}, Show);
    } else if (Rows && T.Y >= FixedRows() && T.Y < RowCount() &&
               !(T.Y == RowCount() - 1 && FFloatingFooter->Visible() &&
                 FFloatingFooter->FooterStyle() == fsFixedLastRow)) {
        const TRect Cell = CellRect(0, T.Y);
        const TPoint TL = ClientToScreen(Cell.TopLeft()), BR = ClientToScreen(Cell.BottomRight());
        const int Y0 = T.Y < FMovingIndex ? TL.Y - 5 : TL.Y + RowHeights(T.Y) - 5;
        const bool Show = T.Y >= TopRow() && T.Y <= TopRow() + VisibleRowCount();
        PlaceArrow(2, TPoint{TL.X - 10, Y0}, Show);
        PlaceArrow(3, TPoint{BR.X, Y0}, Show);
    }
    int TC = -1, TR = -1;
    MouseToCell(X, Y, TC, TR);
    FLastMoveTarget = TPoint{TC, TR};

    if (Cols && VisibleColCount() + FixedCols() < ColCount()) {
        int FixedW = 0;
        for (int c = 0; c < FixedCols(); ++c) FixedW += ColWidths(c);
        if (X < FixedW && LeftCol() > FixedCols()) SetLeftCol(LeftCol() - 1), Repaint();
        if (X > Width() && LeftCol() + VisibleColCount() < ColCount()) SetLeftCol(LeftCol() + 1), Repaint();
    }
    if (Rows && VisibleRowCount() + FixedRows() < RowCount()) {
        int FixedH = 0;
        for (int r = 0; r < FixedRows(); ++r) FixedH += RowHeights(r);
        if (Y < FixedH && TopRow() > FixedRows()) SetTopRow(TopRow() - 1), Repaint();
        if (Y > Height() && TopRow() + VisibleRowCount() < RowCount()) SetTopRow(TopRow() + 1), Repaint();
    }
    if (!FPopupButton->Visible()) {
        if (FLook == glBrio) {
            SetBrioGradFrom(TColor(0xC0C0C0));
            SetBrioGradTo(TColor(0xFFFFFF));
            FPopupButton->SetGradFrom(FBrioGradFrom);
            FPopupButton->SetGradTo(FBrioGradTo);
        } else if (FLook == glXP) {
            FPopupButton->SetGradFrom(FBrioGradFrom);
            FPopupButton->SetGradTo(FBrioGradTo);
        } else {
            FPopupButton->SetGradFrom(clNone);
            FPopupButton->SetGradTo(clNone);
        }
        FPopupButton->SetImages(FGridImages);
        FPopupButton->SetVisible(true);
        if (Parent() != nullptr && Parent()->HandleAllocated()) ::SetFocus(Parent()->Handle());
    }
    if (!FPopupButton->Enabled()) FPopupButton->SetEnabled(true);
    Screen->SetCursor(crDrag);
}

void TRedIzevozUvuv::HideMoveDisplay() {
    if (FPopupButton != nullptr) {
        FPopupButton->SetEnabled(false);
        FPopupButton->SetVisible(false);
    }
    for (TArrowWindow* Arrow : FArrows)
        if (Arrow != nullptr) Arrow->SetVisible(false);
}

// The release of an enhanced move: performs it and takes the display down. False when
// no enhanced move was under way.
bool TRedIzevozUvuv::DropEnhancedMove(int X, int Y) {
    const bool Cols = FGridState == gsColMoving, Rows = FGridState == gsRowMoving;
    if (Screen->Cursor() != crDrag || !(Cols || Rows) || !FEnhRowColMove) return false;
    Screen->SetCursor(crDefault);
    HideMoveDisplay();
    int ACol = -1, ARow = -1;
    MouseToCell(X, Y, ACol, ARow);
    // The platform's gesture ends first, so that its release moves nothing.
    EndPlatformGesture();
    if (Cols && FMovingIndex >= 0 && ACol >= FixedCols() && ACol != FMovingIndex) MoveColumn(FMovingIndex, ACol);
    if (Rows && FMovingIndex >= 0 && ARow >= FixedRows() && ARow != FMovingIndex) MoveRow(FMovingIndex, ARow);
    if (HandleAllocated()) KillTimer(Handle(), MovingScrollTimer);
    FLineMoved = true;
    return true;
}
