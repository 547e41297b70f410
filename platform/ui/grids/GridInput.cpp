// Keyboard, mouse, wheel and timer input of the grid: cursor movement, range
// selection, sizing and moving of lines, and the window messages that carry them.
#include <algorithm>

#include "platform/ui/grids/Grids.h"
#include "platform/win/Input.h"
#include "platform/win/Painting.h"
#include "platform/ui/Screen.h"
#include "platform/win/Timers.h"
#include "platform/win/VirtualKeys.h"

namespace {

// Timer of the auto-scrolling while a selection or a move is dragged beyond the cells.
constexpr UINT_PTR ScrollTimerId = 1;
// Milliseconds between ticks. Each tick scrolls at most one line in each direction, so a drag held
// beyond the cells passes about 16 lines a second (1000 / 60).
constexpr UINT ScrollTimerInterval = 60;
// Half the width of a sizing zone: the pointer within this distance of a border sizes.
constexpr int SizingZone = 3;

}  // namespace

// A message whose case returns is finished by its handler, which calls the inherited WndProc
// itself where that is wanted. A case that breaks goes on to the inherited call at the end, so a
// new case must choose between the two or the message is handled twice or not at all.
void TCustomGrid::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case WM_CHAR: WMChar(Message); return;
    case WM_KILLFOCUS: WMKillFocus(Message); return;
    case WM_SETFOCUS: WMSetFocus(Message); return;
    case WM_LBUTTONDOWN: WMLButtonDown(Message); return;
    case WM_SETCURSOR: WMSetCursor(Message); return;
    case WM_SIZE: WMSize(Message); return;
    case WM_VSCROLL: WMVScroll(Message); return;
    case WM_HSCROLL: WMHScroll(Message); return;
    case WM_TIMER: WMTimer(Message); return;
    // Inside a dialog the arrows and characters would otherwise serve to move between controls.
    // Tab is claimed only with goTabs, so without it Tab still leaves the grid.
    case WM_GETDLGCODE:
        Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS;
        if (FOptions.contains(goTabs)) Message.Result |= DLGC_WANTTAB;
        return;
    // The drag is dropped without applying its size or move, then the inherited handling runs as
    // well.
    case WM_CANCELMODE:
        EndGesture();
        break;
    case CM_BIDIMODECHANGED:
        // A grid aligned right to left lays its columns out from the right edge.
        ChangeGridOrientation(UseRightToLeftAlignment());
        break;
    case WM_ERASEBKGND:
        // The grid is opaque and never erased; when its paint sets every pixel, the
        // white a reused back buffer would start with is needless too.
        if (PaintCoversClient()) {
            HDC dc = reinterpret_cast<HDC>(Message.WParam);
            if (dc != nullptr) {
                const TRect client = ClientRect();
                // The mapped corners may come out in swapped order when the mapping flips an axis,
                // so min and max below sort them into a proper rectangle.
                const TPoint a = dc->ToSurface(client.TopLeft()), b = dc->ToSurface(client.BottomRight());
                dc->CoverPendingFill({std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y)});
            }
        }
        break;
    default: break;
    }
    TCustomControl::WndProc(Message);
}

void TCustomGrid::WMChar(TMessage& Message) { TCustomControl::WndProc(Message); }

void TCustomGrid::WMLButtonDown(TMessage& Message) { TCustomControl::WndProc(Message); }

// During HideEdit the focus returns here while FInplaceCol and FInplaceRow still name the edited
// cell. UpdateEdit then finds the editor already open on the current cell and does nothing, which
// keeps the closing editor from opening again.
void TCustomGrid::WMSetFocus(TMessage& Message) {
    TCustomControl::WndProc(Message);
    InvalidateCell(FCurrent.X, FCurrent.Y);
    if (FOptions.contains(goRowSelect)) InvalidateRow(FCurrent.Y);
    // The editor comes back with the focus when editing is always on.
    if (FEditorMode && FOptions.contains(goAlwaysShowEditor)) UpdateEdit();
}

// The editor is not closed here, because the grid also loses the focus when UpdateEdit hands it to
// the grid's own editor. Closing is left to DoExit.
void TCustomGrid::WMKillFocus(TMessage& Message) {
    TCustomControl::WndProc(Message);
    InvalidateCell(FCurrent.X, FCurrent.Y);
    if (FOptions.contains(goRowSelect)) InvalidateRow(FCurrent.Y);
}

// HideEditor stores a changed text and turns editor mode off. With goAlwaysShowEditor the edit
// stays open, and its text is not stored at this point.
void TCustomGrid::DoExit() {
    TCustomControl::DoExit();
    if (!FOptions.contains(goAlwaysShowEditor)) HideEditor();
}

// ---------------------------------------------------------------------------------
// Keyboard

void TCustomGrid::MoveBy(int DCol, int DRow, bool Extend) {
    // The inner min stops at the last line and the outer max at the first scrollable one. With 1
    // fixed column and 5 columns, a step right from column 4 gives min(5, 4) = 4, so the cursor
    // stays. The max is applied last, so a fixed line is never the target.
    int c = std::max(FFixedCols, std::min(FCurrent.X + DCol, FColCount - 1));
    int r = std::max(FFixedRows, std::min(FCurrent.Y + DRow, FRowCount - 1));
    MoveCurrent(c, r, !Extend, true);
}

void TCustomGrid::KeyDown(Word& Key, TShiftState Shift) {
    TCustomControl::KeyDown(Key, Shift);
    // The inherited call can set Key to 0 to claim the key, and the grid then leaves it alone.
    if (Key == 0) return;
    const bool ctrl = Shift.contains(ssCtrl);
    const bool extend = Shift.contains(ssShift) && FOptions.contains(goRangeSelect);
    const bool rowSelect = FOptions.contains(goRowSelect);
    // At least one row, so that the page keys still move when the view is too low to count a
    // visible row.
    const int page = std::max(VisibleRowCount(), 1);
    switch (Key) {
    case VK_UP: MoveBy(0, -1, extend); break;
    case VK_DOWN: MoveBy(0, 1, extend); break;
    case VK_LEFT:
        // With whole rows selected, left and right scroll the view by a column and leave the
        // current cell where it is.
        if (rowSelect) SetLeftCol(FTopLeft.X - 1);
        else MoveBy(-1, 0, extend);
        break;
    case VK_RIGHT:
        if (rowSelect) SetLeftCol(FTopLeft.X + 1);
        else MoveBy(1, 0, extend);
        break;
    case VK_PRIOR:
        // The view scrolls first and the cursor follows by the same number of rows, so it keeps
        // its place on screen. With a page of 10, top row 21 and current row 25 become 11 and 15.
        // Near the ends MoveBy limits the cursor.
        MoveTopLeft(FTopLeft.X, FTopLeft.Y - page);
        MoveBy(0, -page, extend);
        break;
    case VK_NEXT:
        MoveTopLeft(FTopLeft.X, FTopLeft.Y + page);
        MoveBy(0, page, extend);
        break;
    case VK_HOME:
        MoveCurrent(FFixedCols, ctrl ? FFixedRows : FCurrent.Y, !extend, true);
        break;
    case VK_END:
        MoveCurrent(FColCount - 1, ctrl ? FRowCount - 1 : FCurrent.Y, !extend, true);
        break;
    case VK_TAB:
        // Tab walks the cells in reading order: from the last column it goes to the first
        // scrollable column of the next row, and Shift+Tab goes the opposite way. At the very
        // first or last cell nothing happens; there is no wrap around the grid.
        if (!FOptions.contains(goTabs) || ctrl) break;
        if (Shift.contains(ssShift)) {
            if (FCurrent.X > FFixedCols) MoveCurrent(FCurrent.X - 1, FCurrent.Y, true, true);
            else if (FCurrent.Y > FFixedRows) MoveCurrent(FColCount - 1, FCurrent.Y - 1, true, true);
        } else {
            if (FCurrent.X < FColCount - 1) MoveCurrent(FCurrent.X + 1, FCurrent.Y, true, true);
            else if (FCurrent.Y < FRowCount - 1) MoveCurrent(FFixedCols, FCurrent.Y + 1, true, true);
        }
        break;
    case VK_F2:
        SetEditorMode(true);
        break;
    default: break;
    }
}

void TCustomGrid::KeyPress(char& Key) {
    TCustomControl::KeyPress(Key);
    // Taken after the inherited call, which may itself open or close the edit. Below, Key is set
    // to 0 only when the grid has used the character, and the test for typed characters goes
    // through Byte because those from 128 up are negative where char is signed.
    const bool editing = FInplaceCol >= 0;
    if (Key == '\r') {
        if (editing) {
            // An editor that stays open is reloaded from the cell, so it shows what the cell made
            // of the text. Otherwise HideEditor ends the edit; it tries to store again, but the
            // text already counts as stored.
            StoreEditText();
            if (FOptions.contains(goAlwaysShowEditor)) InvalidateEditor();
            else HideEditor();
            Key = 0;
        } else if (FOptions.contains(goEditing)) {
            ShowEditor();
            // ShowEditor may decline to open, and FInplaceCol is then still negative; the key is
            // kept for others in that case.
            if (FInplaceCol >= 0) Key = 0;
        }
    } else if (Key == 27) {
        if (editing && !FOptions.contains(goAlwaysShowEditor)) {
            // CancelEdit puts the loaded text back before hiding, so the store that is part of
            // hiding has no change to write.
            CancelEdit();
            Key = 0;
        }
    } else if (!editing && FOptions.contains(goEditing) && static_cast<Byte>(Key) >= 32) {
        // Typing on the grid opens the editor with the typed character.
        ShowEditorChar(Key);
        // ShowEditorChar has posted the character to the editor, so the grid must not let it be
        // processed a second time.
        if (FInplaceCol >= 0) Key = 0;
    }
}

// ---------------------------------------------------------------------------------
// Mouse

void TCustomGrid::CalcSizingState(int X, int Y, TGridState& State, int& Index, int& SizingPos, int& SizingOfs,
                                  TGridDrawInfo& FixedInfo) {
    // FixedInfo is filled on every call, but SizingPos and SizingOfs are set only when a border is
    // hit. With State left at gsNormal, callers must not use them.
    State = gsNormal;
    Index = -1;
    CalcDrawInfo(FixedInfo);
    // Columns are measured from the leading edge, so a right-to-left grid mirrors X: in a width of
    // 200, pixel 0 becomes 199. The positions handed back are mirrored too, and MouseMove and
    // MouseUp convert in the same way.
    if (FRightToLeft) X = GridClientWidth() - 1 - X;
    // The border line of one scrollable line nearest to P, within the zone.
    auto nearest = [](const TGridAxisDrawInfo& A, int P, int& Line, int& Pos) {
        int pos = A.FixedBoundary;
        // The walk starts at the first scrolled-in line and ends once a border's zone would begin
        // past the visible extent. Each pos is the far edge of line i, where its separating line
        // starts.
        for (int i = A.FirstGridCell; i < A.GridCellCount && pos - SizingZone <= A.GridExtent; ++i) {
            pos += A.GetExtent(i);
            if (P >= pos - SizingZone && P <= pos + A.EffectiveLineWidth + SizingZone - 1) {
                Line = i;
                Pos = pos;
                return true;
            }
            pos += A.EffectiveLineWidth;
        }
        return false;
    };
    int line = -1, pos = 0;
    // Columns are sized only from within the fixed rows and rows only from within the fixed
    // columns, so a press on an ordinary cell's border still selects.
    if (FOptions.contains(goColSizing) && Y < FixedInfo.Vert.FixedBoundary && X >= FixedInfo.Horz.FixedBoundary &&
        nearest(FixedInfo.Horz, X, line, pos)) {
        State = gsColSizing;
    } else if (FOptions.contains(goRowSizing) && X < FixedInfo.Horz.FixedBoundary &&
               Y >= FixedInfo.Vert.FixedBoundary && nearest(FixedInfo.Vert, Y, line, pos)) {
        State = gsRowSizing;
    } else {
        return;
    }
    Index = line;
    SizingPos = pos;
    // How far from the border the pointer took hold. MouseMove subtracts it so that the border
    // does not jump: gripped at 102 for a border at 100, a drag to 150 puts it at 148.
    SizingOfs = (State == gsColSizing ? X : Y) - pos;
}

void TCustomGrid::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    // An editor that has the focus keeps it here; whether the edit ends is decided by what the
    // click turns out to do.
    if (Button == mbLeft && CanFocus() && !Focused() && !EditorFocused()) SetFocus();
    if (Button == mbLeft && FGridState == gsNormal) {
        StopScrollTimer();  // a derived grid may have killed the timer itself
        TGridDrawInfo info;
        TGridState state;
        int index = -1, pos = 0, ofs = 0;
        CalcSizingState(X, Y, state, index, pos, ofs, info);
        if (state != gsNormal) {
            // HideEdit stores the text and closes the editor but leaves editor mode on, unlike
            // HideEditor.
            HideEdit(true);
            FGridState = state;
            FSizingIndex = index;
            FSizingPos = pos;
            FSizingOfs = ofs;
            // From now on one inverted line is on screen. Whatever changes FSizingPos or ends the
            // gesture must first draw it again at the old position, or a stray line remains.
            DrawSizingLine(info);
        } else {
            TGridCoord cell = MouseCoord(X, Y);
            if (cell.X >= 0 && cell.Y >= 0) {
                // The corner where fixed rows and fixed columns meet is neither kind of header, so
                // a press there starts nothing.
                bool headerOfCol = cell.Y < FFixedRows && cell.X >= FFixedCols;
                bool headerOfRow = cell.X < FFixedCols && cell.Y >= FFixedRows;
                if (headerOfCol && FOptions.contains(goColMoving)) {
                    HideEdit(true);
                    FGridState = gsColMoving;
                    // FMoveIndex keeps the line taken, FMovePos follows the pointer as the place
                    // to drop it. They start equal, and a release with both still equal moves
                    // nothing.
                    FMoveIndex = FMovePos = cell.X;
                    DrawMoveLine();
                } else if (headerOfRow && FOptions.contains(goRowMoving)) {
                    HideEdit(true);
                    FGridState = gsRowMoving;
                    FMoveIndex = FMovePos = cell.Y;
                    DrawMoveLine();
                } else if (cell.X >= FFixedCols && cell.Y >= FFixedRows) {
                    bool extend = Shift.contains(ssShift) && FOptions.contains(goRangeSelect);
                    // The first press of a double click has already made the cell current. The
                    // second opens the editor only if that succeeded, and starts no selection
                    // drag.
                    if (Shift.contains(ssDouble)) {
                        if (cell.X == FCurrent.X && cell.Y == FCurrent.Y && FOptions.contains(goEditing))
                            ShowEditor();
                    } else {
                        MoveCurrent(cell.X, cell.Y, !extend, true);
                        FGridState = gsSelecting;
                    }
                }
            }
        }
        FLastMouse = {X, Y};
    }
    TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TCustomGrid::MouseMove(TShiftState Shift, int X, int Y) {
    // Kept for WMTimer, which scrolls towards this point while the pointer rests and sends no
    // moves.
    FLastMouse = {X, Y};
    switch (FGridState) {
    case gsSelecting: {
        TGridDrawInfo info;
        CalcDrawInfo(info);
        bool beyond = X < info.Horz.FixedBoundary || Y < info.Vert.FixedBoundary || X >= info.Horz.GridBoundary ||
                      Y >= info.Vert.GridBoundary;
        // Beyond the cells the timer alone extends the selection, at its own pace; back inside,
        // the pointer does so directly.
        if (beyond) {
            StartScrollTimer();
        } else {
            StopScrollTimer();
            TGridCoord cell = CalcCoordFromPoint(X, Y, info);
            if (cell.X >= FFixedCols && cell.Y >= FFixedRows && !(cell == FCurrent))
                MoveCurrent(cell.X, cell.Y, !FOptions.contains(goRangeSelect), true);
        }
        break;
    }
    case gsColSizing:
    case gsRowSizing: {
        TGridDrawInfo info;
        CalcDrawInfo(info);
        DrawSizingLine(info);  // inverted: drawing again removes it
        int p = FGridState == gsColSizing ? (FRightToLeft ? GridClientWidth() - 1 - X : X) : Y;
        FSizingPos = p - FSizingOfs;
        DrawSizingLine(info);
        break;
    }
    case gsColMoving:
    case gsRowMoving: {
        TGridDrawInfo info;
        CalcDrawInfo(info);
        bool colMove = FGridState == gsColMoving;
        int p = colMove ? X : Y;
        const TGridAxisDrawInfo& axis = colMove ? info.Horz : info.Vert;
        if (p < axis.FixedBoundary || p >= axis.GridBoundary) {
            StartScrollTimer();
        } else {
            StopScrollTimer();
            TGridCoord cell = CalcCoordFromPoint(X, Y, info);
            int target = colMove ? cell.X : cell.Y;
            if (target >= (colMove ? FFixedCols : FFixedRows) && target != FMovePos) {
                // The first call removes the line at the old position, the second draws it at the
                // new one, so the assignment must stay between them.
                DrawMoveLine();
                FMovePos = target;
                DrawMoveLine();
            }
        }
        break;
    }
    default: break;
    }
    TCustomControl::MouseMove(Shift, X, Y);
}

void TCustomGrid::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (Button == mbLeft) {
        StopScrollTimer();
        switch (FGridState) {
        case gsSelecting:
            // Takes the selection to the point of release, while the state still says selecting. A
            // release beyond the cells makes this call start the timer again, hence the second
            // stop below.
            MouseMove(Shift, X, Y);
            FGridState = gsNormal;
            StopScrollTimer();
            break;
        case gsColSizing:
        case gsRowSizing: {
            TGridDrawInfo info;
            CalcDrawInfo(info);
            DrawSizingLine(info);
            TGridState state = FGridState;
            // The state returns to normal before the size is applied, so code run by the change
            // finds no gesture under way.
            FGridState = gsNormal;
            // A release past the far edge of the client area leaves the size as it was.
            bool inside = state == gsColSizing ? X <= GridClientWidth() : Y <= GridClientHeight();
            if (inside) {
                TRect r = CellRect(state == gsColSizing ? FSizingIndex : 0, state == gsColSizing ? 0 : FSizingIndex);
                int start = state == gsColSizing ? (FRightToLeft ? GridClientWidth() - r.Right : r.Left) : r.Top;
                // The new size runs from the line's leading edge to the dragged border: from 60 to
                // 148 gives 88. A border dragged back past the start, say to 40, gives 0 and not
                // -20.
                int size = std::max(FSizingPos - start, 0);
                if (state == gsColSizing) SetColWidths(FSizingIndex, size);
                else SetRowHeights(FSizingIndex, size);
            }
            break;
        }
        case gsColMoving:
        case gsRowMoving: {
            DrawMoveLine();
            TGridState state = FGridState;
            FGridState = gsNormal;
            if (FMovePos >= 0 && FMovePos != FMoveIndex) {
                if (state == gsColMoving) MoveColumn(FMoveIndex, FMovePos);
                else MoveRow(FMoveIndex, FMovePos);
            }
            break;
        }
        default: break;
        }
        FSizingIndex = FMoveIndex = FMovePos = -1;
    }
    TCustomControl::MouseUp(Button, Shift, X, Y);
}

// Abandons a drag without resizing or moving anything; a selection stays as far as it got. The
// inverted line is removed first, because drawing it relies on the positions that are cleared at
// the end.
void TCustomGrid::EndGesture() {
    StopScrollTimer();
    if (FGridState == gsColSizing || FGridState == gsRowSizing) {
        TGridDrawInfo info;
        CalcDrawInfo(info);
        DrawSizingLine(info);
    } else if (FGridState == gsColMoving || FGridState == gsRowMoving) {
        DrawMoveLine();
    }
    FGridState = gsNormal;
    FSizingIndex = FMoveIndex = FMovePos = -1;
}

void TCustomGrid::WMSetCursor(TMessage& Message) {
    if (LOWORD(Message.LParam) == HTCLIENT && FGridState == gsNormal) {
        // The message carries no position, so the pointer is asked for and converted to client
        // coordinates.
        TPoint p;
        GetCursorPos(&p);
        p = ScreenToClient(p);
        TGridDrawInfo info;
        TGridState state;
        int index = 0, pos = 0, ofs = 0;
        CalcSizingState(p.X, p.Y, state, index, pos, ofs, info);
        if (state != gsNormal) {
            ::SetCursor(Screen->Cursors(state == gsColSizing ? crHSplit : crVSplit));
            // Tells Windows that the cursor is set, so that it is not replaced by the default one.
            Message.Result = 1;
            return;
        }
    }
    TCustomControl::WndProc(Message);
}

// ---------------------------------------------------------------------------------
// Auto-scrolling and the wheel

void TCustomGrid::StartScrollTimer() {
    // MouseMove calls this for every move beyond the cells. Setting a running timer again would
    // restart its interval, and a steadily moving pointer would then hold off the scrolling.
    if (FScrollTimerOn || !HandleAllocated()) return;
    FScrollTimerOn = true;
    SetTimer(Handle(), ScrollTimerId, ScrollTimerInterval, nullptr);
}

void TCustomGrid::StopScrollTimer() {
    if (!FScrollTimerOn) return;
    FScrollTimerOn = false;
    if (HandleAllocated()) KillTimer(Handle(), ScrollTimerId);
}

// One step of auto-scrolling towards the pointer: a line in each direction in which
// the pointer lies beyond the scrollable cells; a selection follows to the edge.
void TCustomGrid::ScrollTowards(int X, int Y) {
    TGridDrawInfo info;
    CalcDrawInfo(info);
    int dx = 0, dy = 0;
    // A moved row can only go up or down and a moved column only sideways, so the other direction
    // is ignored; a selection may scroll both ways at once.
    if (FGridState != gsRowMoving) {
        if (X < info.Horz.FixedBoundary) dx = -1;
        else if (X >= info.Horz.GridBoundary) dx = 1;
    }
    if (FGridState != gsColMoving) {
        if (Y < info.Vert.FixedBoundary) dy = -1;
        else if (Y >= info.Vert.GridBoundary) dy = 1;
    }
    // The inverted line goes before the scroll, which would otherwise carry its pixels away from
    // where the next drawing expects them.
    if (FGridState == gsColMoving || FGridState == gsRowMoving) DrawMoveLine();
    MoveTopLeft(FTopLeft.X + dx, FTopLeft.Y + dy);
    // The scroll has changed which cells are visible, and the last full cell is needed below.
    CalcDrawInfo(info);
    if (FGridState == gsSelecting) {
        int c = FCurrent.X, r = FCurrent.Y;
        if (dx < 0) c = FTopLeft.X;
        // When not even the first cell fits whole, the last full one can lie before it; the max
        // keeps the target from falling behind the view.
        if (dx > 0) c = std::max(info.Horz.LastFullVisibleCell, FTopLeft.X);
        if (dy < 0) r = FTopLeft.Y;
        if (dy > 0) r = std::max(info.Vert.LastFullVisibleCell, FTopLeft.Y);
        if (c != FCurrent.X || r != FCurrent.Y) MoveCurrent(c, r, !FOptions.contains(goRangeSelect), false);
    } else if (FGridState == gsColMoving || FGridState == gsRowMoving) {
        if (dx < 0) FMovePos = FTopLeft.X;
        if (dx > 0) FMovePos = std::max(info.Horz.LastFullVisibleCell, FTopLeft.X);
        if (dy < 0) FMovePos = FTopLeft.Y;
        if (dy > 0) FMovePos = std::max(info.Vert.LastFullVisibleCell, FTopLeft.Y);
        // Paints what the scroll left invalid at once. A later paint would wipe the inverted line,
        // and the call meant to remove it would draw one instead.
        UpdateWindow(Handle());
        DrawMoveLine();
    }
}

void TCustomGrid::WMTimer(TMessage& Message) {
    if (Message.WParam == ScrollTimerId) {
        // A tick that finds no such drag under way turns the timer off.
        if (FGridState == gsSelecting || FGridState == gsColMoving || FGridState == gsRowMoving)
            ScrollTowards(FLastMouse.X, FLastMouse.Y);
        else
            StopScrollTimer();
        return;
    }
    TCustomControl::WndProc(Message);
}

// The wheel moves the current row, not just the view. It counts as handled even at the last row,
// where nothing moves.
bool TCustomGrid::DoMouseWheelDown(TShiftState Shift, TPoint MousePos) {
    if (TCustomControl::DoMouseWheelDown(Shift, MousePos)) return true;
    if (FCurrent.Y < FRowCount - 1) SetRow(FCurrent.Y + 1);
    return true;
}

bool TCustomGrid::DoMouseWheelUp(TShiftState Shift, TPoint MousePos) {
    if (TCustomControl::DoMouseWheelUp(Shift, MousePos)) return true;
    if (FCurrent.Y > FFixedRows) SetRow(FCurrent.Y - 1);
    return true;
}

// Without a handler every cell may be selected; a handler refuses one by setting canSelect to
// false.
bool TCustomDrawGrid::SelectCell(int ACol, int ARow) {
    bool canSelect = true;
    if (OnSelectCell) OnSelectCell(this, ACol, ARow, canSelect);
    return canSelect;
}

void TCustomDrawGrid::TopLeftChanged() {
    TCustomGrid::TopLeftChanged();
    if (OnTopLeftChanged) OnTopLeftChanged(this);
}

void TCustomDrawGrid::ColumnMoved(int FromIndex, int ToIndex) {
    if (OnColumnMoved) OnColumnMoved(this, FromIndex, ToIndex);
}

void TCustomDrawGrid::RowMoved(int FromIndex, int ToIndex) {
    if (OnRowMoved) OnRowMoved(this, FromIndex, ToIndex);
}

bool TCustomGrid::SelectCell(int, int) { return true; }
