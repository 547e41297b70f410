// The grid's pointer movement: the hot fixed cell of the list-view look, row and column
// selection by dragging over headers, the right borders of fixed columns, the fill handle,
// the start of an OLE drag, the cursor the grid shows (its own select cursors, the link
// cursor over anchors, the platform's split cursor over a fixed column's border) with
// the anchor enter and exit events, and the live width or height hint while sizing.
#include <algorithm>

#include "grid/VerAvur.h"
#include "grid/VerAvurHint.h"
#include "grid/VerAvurUnit.h"
#include "grid/VerUtilText.h"
#include "grid/Zozuzori.h"
#include "platform/rtl/Convert.h"
#include "platform/ui/ControlCursors.h"
#include "platform/ui/Screen.h"
#include "platform/win/Windows.h"

namespace {

bool InFixedPart(const TRedIzevozUvuv* G, TPoint C) {
    return C.X >= 0 && C.Y >= 0 && C.X < G->ColCount() && C.Y < G->RowCount() &&
           (C.X < G->FixedCols() || C.Y < G->FixedRows());
}

// The program's cursor resource each of the grid's own cursor states shows.
int CursorResource(TGridCursorState State) {
    switch (State) {
    case gcColSelect: return 8011;
    case gcRowSelect: return 8010;
    default: return 8012;  // select all and the fill handle
    }
}

}  // namespace

// ---- movement ----

void TRedIzevozUvuv::MouseMove(TShiftState Shift, int X, int Y) {
    // Dragging selects a range: no editor opens while it goes on.
    if (FLeftDown && FMouseActions->RangeSelectAndEdit() && Options().contains(goEditing))
        SetOptions(Options() - TGridOptions{goEditing});
    const TGridRect Before = Selection();
    int ACol = -1, ARow = -1;
    MouseToCell(X, Y, ACol, ARow);
    const bool Valid = ACol >= 0 && ARow >= 0;
    const bool Designing = ComponentState().contains(csDesigning);

    if (FLook == glListView) TrackHotCell(ACol, ARow);
    bool ScrolledUp = false;
    DragHeaderSelection(ACol, ARow, Y, ScrolledUp);
    TrackFixedColBorders(X, ACol, ARow);
    if (FFixedSizing) {
        DrawSizingLine(FSizingLineX);  // the inverting line takes itself away
        FSizingLineX = X;
        DrawSizingLine(X);
    }
    const bool OnHandle = OnFillHandle(X, Y);

    if (FOleDragArmed && Valid && (std::abs(X - FPressPoint.X) > 3 || std::abs(Y - FPressPoint.Y) > 3) &&
        FDragDropSettings->OleDropSource() && FGridState != gsColSizing && !OnHandle) {
        FOleDragArmed = false;
        bool Allow = true;
        const int RC = RemapCol(ACol);
        String Data = Cells(RC, ARow);
        if (OnOleDrag) OnOleDrag(this, ARow, RC, Data, Allow);
        if (Allow && GridExchangeHooks().StartDrag) {
            GridExchangeHooks().StartDrag(this, ACol, ARow);
        } else if (FGridState == gsNormal) {
            FGridState = gsSelecting;  // refused: the gesture selects a range
        }
    }
    if (!Designing) {
        if (FGridState == gsColSizing || FGridState == gsRowSizing) FColumnResized = FGridState == gsColSizing;
        ChooseCursor(X, Y, ACol, ARow, ScrolledUp);
    }
    if (FGridState == gsSelecting && SelectionRectangle() && !(Selection() == FLastSelection)) {
        InvalidateGridRect(Selection());
        FLastSelection = Selection();
    }
    ShowMoveDisplay(X, Y);
    TBaseGrid::MouseMove(Shift, X, Y);
    if (FNavigation->KeepHorizScroll() && FPressedInside && FGridState != gsColMoving) SetLeftCol(FPressLeftCol);
    if (Designing || FHintShowSizing) ShowSizingHint(X, Y);
    if (FEnhRowColMove && HandleAllocated()) Update();
    FireSelectionChanged(Before);
}

void TRedIzevozUvuv::TrackHotCell(int ACol, int ARow) {
    const TPoint Now{ACol, ARow};
    if (Now == FHotCell) return;
    if (InFixedPart(this, FHotCell)) InvalidateCell(FHotCell.X, FHotCell.Y);
    FHotCell = Now;
    if (InFixedPart(this, FHotCell)) InvalidateCell(FHotCell.X, FHotCell.Y);
}

// Extends a row or column selection that a press on a header started, scrolling rows
// when the pointer reaches the top or bottom edge.
void TRedIzevozUvuv::DragHeaderSelection(int ACol, int ARow, int Y, bool& ScrolledUp) {
    if (FHeaderAnchor < 0) return;
    if (FMouseActions->RowSelect() && FCursorState == gcRowSelect) {
        if (ARow >= FixedRows() && ARow <= RowCount() - FixedFooters())
            SetSelection(TGridRect{FixedCols(), FHeaderAnchor, ColCount() - 1, std::max(FixedRows(), ARow)});
        if (Y > Height() - 4) SetTopRow(std::min(TopRow() + 1, std::max(FixedRows(), RowCount() - VisibleRowCount())));
        if (FixedRows() > 0 && RowCount() > 0 && Y < RowHeights(0) && TopRow() > FixedRows()) {
            SetTopRow(TopRow() - 1);
            ScrolledUp = true;
        }
    }
    // A pointer past the last column leaves the selection as it is.
    if (FMouseActions->ColSelect() && FCursorState == gcColSelect && ACol >= 0)
        SetSelection(TGridRect{FHeaderAnchor, FixedRows(), std::max(FixedCols(), ACol), RowCount() - 1});
}

void TRedIzevozUvuv::TrackFixedColBorders(int X, int ACol, int ARow) {
    FFixedSizeZone = false;
    if (ACol < 0 || ARow < 0 || ComponentState().contains(csDesigning)) return;
    int Before = 0;
    for (int i = 0; i < FixedCols(); ++i) {
        const int Border = Before + ColWidths(i);
        if (std::abs(Border - X) < 3) {
            FSizedFixedCol = i;
            FFixedSizeZone = FMouseActions->SizeFixedCol();
        }
        Before += ColWidths(i) + 1;
    }
}

// The fill handle: a small square at the bottom-right corner of the selection.
bool TRedIzevozUvuv::OnFillHandle(int X, int Y) {
    if (!FSelectionResizer || !FSelectionRectangle) return false;
    const TGridRect S = Selection();
    if (S.Right < 0 || S.Bottom < 0 || S.Right >= ColCount() || S.Bottom >= RowCount()) return false;
    const TRect R = CellRect(S.Right, S.Bottom);
    return X >= R.Right - 4 && X < R.Right && Y >= R.Bottom - 4 && Y < R.Bottom;
}

bool TRedIzevozUvuv::InSizeZone(int X, int Y) {
    int ACol = -1, ARow = -1;
    MouseToCell(X, Y, ACol, ARow);
    if (ACol < 0 || ARow < 0) return false;
    const TPoint B = BaseCell(ACol, ARow);
    const TRect R = CellRect(B.X, B.Y);
    bool In = false;
    if (ARow <= FixedRows() && Options().contains(goColSizing))
        In = std::abs(X - R.Left) < 4 || std::abs(X - R.Right) < 4;
    if (ACol <= FixedCols() && Options().contains(goRowSizing))
        In = std::abs(Y - R.Top) < 4 || std::abs(Y - R.Bottom) < 4;
    return In;
}

// The cursor state for the next WM_SETCURSOR, the link cursor over anchors and URLs,
// and the grid's normal cursor everywhere else.
void TRedIzevozUvuv::ChooseCursor(int X, int Y, int ACol, int ARow, bool ScrolledUp) {
    const bool Valid = ACol >= 0 && ARow >= 0;
    FCursorState = OnFillHandle(X, Y) ? gcFillHandle : gcNone;
    bool GridChosen = false;
    if (Valid) {
        const bool InRows = ARow < FixedRows(), InCols = ACol < FixedCols();
        if (InRows && InCols && FMouseActions->AllSelect()) FCursorState = gcAllSelect;
        else if (InRows && !InCols && FMouseActions->ColSelect() && !InSizeZone(X, Y)) FCursorState = gcColSelect;
        else if (InCols && (!InRows || ScrolledUp) && FMouseActions->RowSelect() && !InSizeZone(X, Y) &&
                 !InNodeRect(ARow, X))
            FCursorState = gcRowSelect;
        GridChosen = FCursorState != gcNone && FCursorState != gcFillHandle;
    }
    // The grid changes its own cursor property; a change by anybody else ends the
    // select cursors (CMCursorChanged).
    auto GridSetsCursor = [this](TCursor C) {
        if (TControl::Cursor() == C) return;
        FCursorByGrid = true;
        TControl::SetCursor(C);
        FCursorByGrid = false;
    };
    String Anchor;
    if (Valid) {
        const int RC = RemapCol(ACol);
        const String T = Cells(RC, ARow);
        if (CellTextType(RC, T) == ttHTML) {
            TMarkupHit Hit;
            if (HitMarkup(ACol, ARow, RC, CellRect(ACol, ARow), X, Y, Hit) && Hit.ControlID.empty())
                Anchor = Hit.Anchor;
        } else if (ShowsAsLink(RC, T)) {
            GridSetsCursor(LinkCursor);
            GridChosen = true;
        }
    }
    // Leaving an anchor for anything else (another cell included) ends the hover.
    if (!FHoveredAnchor.empty() && Anchor != FHoveredAnchor) {
        const String Left = FHoveredAnchor;
        FHoveredAnchor.clear();
        if (OnAnchorExit) OnAnchorExit(this, ARow, ACol, Left);
    }
    if (!Anchor.empty()) {
        GridSetsCursor(LinkCursor);
        GridChosen = true;
        if (Anchor != FHoveredAnchor) {
            FHoveredAnchor = Anchor;
            if (OnAnchorEnter) OnAnchorEnter(this, ARow, ACol, Anchor);
        }
    }
    if (!GridChosen) GridSetsCursor(FNormalCursor);
}

// ---- cursor messages ----

void TRedIzevozUvuv::WMSetCursor(TMessage& Message) {
    if (FCursorState != gcNone && FGridState != gsColSizing && FGridState != gsRowSizing) {
        ::SetCursor(GridCursor(CursorResource(FCursorState)));
        Message.Result = 1;
    } else {
        TBaseGrid::WMSetCursor(Message);
    }
    if (FFixedSizeZone) {
        ::SetCursor(Screen->Cursors(crHSplit));
        Message.Result = 1;
    }
}

void TRedIzevozUvuv::CMCursorChanged(TMessage& Message) {
    TBaseGrid::WndProc(Message);
    if (!FCursorByGrid) FCursorState = gcNone;
    FCursorByGrid = false;
}

void TRedIzevozUvuv::CMMouseLeave(TMessage& Message) {
    TBaseGrid::WndProc(Message);
    if (FLook == glListView && InFixedPart(this, FHotCell)) InvalidateCell(FHotCell.X, FHotCell.Y);
}

// ---- fixed-column sizing and the sizing hint ----

void TRedIzevozUvuv::EndFixedColSizing(int X) {
    FFixedSizeZone = false;
    FFixedSizing = false;
    DrawSizingLine(FSizingLineX);
    const int I = FSizedFixedCol;
    if (I < 0 || I >= ColCount()) return;
    int W = X;
    for (int j = 0; j < I; ++j) W -= ColWidths(j);
    W = std::max(W, 0);
    SetColWidths(I, W);
    if (OnEndColumnSize) OnEndColumnSize(this, I);
    if (OnUpdateColumnSize) {
        OnUpdateColumnSize(this, I, W);
        if (ColWidths(I) != W) SetColWidths(I, std::max(W, 0));
    }
}

void TRedIzevozUvuv::ShowSizingHint(int X, int Y) {
    if (FHintWindow == nullptr || !HandleAllocated()) return;
    String Text;
    TPoint At;
    if (FFixedSizing) {
        Text = "cw=<b>" + IntToStr(FSizingLineX) + "</b>";
        At = CellRect(0, 0).TopLeft();
    } else if (FGridState == gsColSizing || FGridState == gsRowSizing) {
        const bool Cols = FGridState == gsColSizing;
        TPoint C = FSizingCell;
        if (Cols && C.X < 0) C = TPoint{ColCount() - 1, 0};
        if (!Cols && C.Y < 0) C = TPoint{0, RowCount() - 1};
        C.X = std::max(C.X, 0);
        C.Y = std::max(C.Y, 0);
        const TRect R = CellRect(C.X, C.Y);
        Text = Cols ? "cw=<b>" + IntToStr(X - R.Left - FSizingCellOffset.X) + "</b>"
                    : "rh=<b>" + IntToStr(Y - R.Top - FSizingCellOffset.Y) + "</b>";
        At = R.TopLeft();
    } else {
        return;
    }
    FHintWindow->SetColor(FHintColor);
    TRect HR = FHintWindow->CalcHintRect(200, Text, nullptr);
    const TPoint S = ClientToScreen(At);
    OffsetRect(&HR, S.X, S.Y);
    FHintWindow->ActivateHint(HR, Text);
    FSizingHintShown = true;
}

void TRedIzevozUvuv::HideSizingHint() {
    if (!FSizingHintShown) return;
    FSizingHintShown = false;
    if (FHintWindow != nullptr) FHintWindow->ReleaseHandle();
}
