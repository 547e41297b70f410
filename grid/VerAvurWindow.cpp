// The grid's window procedure and its messages beyond keys and clicks: the update lock,
// the wheel and zoom, middle-button panning, the grid timer's blink and hover ticks,
// resizing, scrolling, the controls kept in cells and the owner window's resize.
#include <algorithm>
#include <cmath>

#include "grid/VerAvur.h"
#include "grid/VerAvurEditLink.h"
#include "grid/VerAvurFooter.h"
#include "grid/VerObjControlList.h"
#include "grid/VerUtilText.h"
#include "platform/gfx/Font.h"
#include "platform/ui/Hints.h"
#include "platform/rtl/StrUtils.h"
#include "platform/ui/Application.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Screen.h"
#include "platform/win/Cursors.h"
#include "platform/win/Input.h"
#include "platform/win/Painting.h"
#include "platform/win/ScrollBars.h"
#include "platform/win/Timers.h"
#include "platform/win/Windows.h"
#include "platform/ole/DragDrop.h"

namespace {

constexpr UINT_PTR WindowGridTimer = 111;
constexpr UINT_PTR WindowPanTimer = 999;
constexpr UINT_PTR WindowScrollTimer = 1;
constexpr UINT WindowComponentSize = 0xB029;
constexpr UINT WindowEnChange = 0x0300;

// The cursor shown while panning: no direction, or the way the grid moves.
TCursor PanCursorFor(int dx, int dy) {
    if (dx == 0 && dy == 0) return crSizeAll;
    if (dx == 0) return crSizeNS;
    if (dy == 0) return crSizeWE;
    // Screen y grows downwards, so equal signs such as 1, 1 lie on the diagonal from top left to
    // bottom right, and opposite signs on the other one.
    return dx == dy ? crSizeNWSE : crSizeNESW;
}

}  // namespace

// ---- the update lock ----

void TRedIzevozUvuv::BeginUpdate() {
    if (!Visible()) return;
    ++FUpdateCount;
    if (HandleAllocated()) SendMessage(Handle(), WM_SETREDRAW, FALSE, 0);
}

void TRedIzevozUvuv::EndUpdate() {
    if (!Visible()) return;
    // Calls nest: after two BeginUpdate calls the count is 2, the first EndUpdate leaves 1 and
    // returns, the second reaches 0 and turns drawing on again. The test keeps an extra call from
    // taking the count below zero.
    if (FUpdateCount > 0) --FUpdateCount;
    if (FUpdateCount != 0 || !HandleAllocated()) return;
    // Drawing has to be on again before the invalidation. InvalidateRect reaches only the client
    // area, so the frame is painted by a call of its own.
    SendMessage(Handle(), WM_SETREDRAW, TRUE, 0);
    ::InvalidateRect(Handle(), nullptr, FALSE);
    NCPaintProc();
}

// ---- the window procedure ----

void TRedIzevozUvuv::WndProc(TMessage& Message) {
    // The order matters: the first blocks mostly add side effects and let the message go on, then
    // panning and the wheel see it, then the switch and MouseMessage, and only what is left
    // reaches the base class.
    const UINT Msg = Message.Msg;
    const bool Designing = ComponentState().contains(csDesigning);
    // The system cancels the mouse mode in the middle of a row or column move: cursor, move
    // display, scroll timer and state all go back, or the grid would stay in the moving state with
    // no drag going on.
    if (Msg == WM_CANCELMODE && Screen->Cursor() == crDrag &&
        (FGridState == gsRowMoving || FGridState == gsColMoving) && FEnhRowColMove) {
        Screen->SetCursor(crDefault);
        HideMoveDisplay();
        if (HandleAllocated()) KillTimer(Handle(), WindowScrollTimer);
        FGridState = gsNormal;
    }
    if ((Msg == WM_SIZE || Msg == WindowComponentSize || Msg == WM_LBUTTONUP) && !Designing) {
        UpdateVScroller();
        UpdateHScroller();
    }
    if (Msg == WM_THEMECHANGED && FAutoThemeAdapt) ThemeAdapt();
    if (Msg == WM_COMMAND) {
        HWND From = reinterpret_cast<HWND>(Message.LParam);
        // A notification goes back to the control that sent it. One that came from the grid itself
        // is not sent again, as it would arrive here once more and never end.
        const bool Own = HandleAllocated() && From == Handle();
        if (Message.WParamHi() == WindowEnChange && From != nullptr && !Own) {
            SendMessage(From, WM_COMMAND, Message.WParam, Message.LParam);
            // While this flag is set, a text change ends here and reaches neither
            // ComboNotification nor the base class.
            if (FPlainEditorPending) return;
        } else if (From != nullptr && !Own) {
            SendMessage(From, WM_COMMAND, Message.WParam, Message.LParam);
        }
        ComboNotification(Message);
    }
    // The window handle is still valid during WM_DESTROY, so the drop target and the timer are
    // released here, before the base class sees the message.
    if (Msg == WM_DESTROY && HandleAllocated()) {
        // A window made later is not registered again.
        if (FDropTargetRegistered) {
            RevokeDragDrop(Handle());
            FDropTargetRegistered = false;
        }
        KillTimer(Handle(), WindowGridTimer);
        FTimerID = 0;
    }
    if (HandlePanning(Message)) return;
    if (HandleWheel(Message)) return;

    switch (Msg) {
    case WM_NCPAINT: WMNCPaint(Message); return;
    case WM_PAINT:
        // The window must be marked valid even though nothing is drawn, or Windows would go on
        // sending WM_PAINT.
        if (FUpdateCount > 0) {
            // Nothing is painted while updates are suspended; the end of the update
            // invalidates the whole grid again.
            if (HandleAllocated()) ValidateRect(Handle(), nullptr);
            Message.Result = 0;
            return;
        }
        break;
    // Nothing is erased, so the painting code has to cover the whole client area itself.
    case WM_ERASEBKGND: Message.Result = 0; return;
    case CM_HINTSHOW: {
        auto* Info = reinterpret_cast<THintInfo*>(Message.LParam);
        if (Info != nullptr) {
            bool CanShow = true;
            ShowHintProc(Info->HintStr, CanShow, *Info);
        }
        Message.Result = 0;
        return;
    }
    default: break;
    }
    if (MouseMessage(Message)) return;
    TBaseGrid::WndProc(Message);
}

// ---- the wheel and zoom ----

bool TRedIzevozUvuv::HandleWheel(TMessage& Message) {
    // A zero FWheelMessage turns off both this method and panning. While panning, the wheel is
    // left to the rest of WndProc.
    if (FWheelMessage == 0 || Message.Msg != FWheelMessage || FPanning) return false;
    // The high word is a signed turn: -120 arrives as 0xFF88 and becomes negative only through the
    // cast.
    const bool TowardsUser = static_cast<SmallInt>(Message.WParamHi()) < 0;
    const bool Ctrl = (Message.WParamLo() & MK_CONTROL) != 0 || GetKeyState(VK_CONTROL) < 0;
    if (Ctrl && FIntelliZoom) {
        // Turning towards the user enlarges the cells. The result is false, so the message still
        // goes on through WndProc.
        Zoom(TowardsUser ? FWheelScrollLines : -FWheelScrollLines);
        return false;
    }
    if (!FEnableWheel) return false;
    // With a single row that is always fixed there is no row to move to, so the message is
    // swallowed.
    if (FFixedRowAlways && RowCount() == 1) return true;
    int Target = TowardsUser ? Row() + FWheelScrollLines : Row() - FWheelScrollLines;
    // Footer rows cannot be selected. With 20 rows, 2 footers and steps of 3, going down from row
    // 16 gives 19, which is cut to 17. The lower limit is applied last and wins when there are too
    // few rows; the range test below then drops a target outside the grid.
    Target = std::max(std::min(Target, RowCount() - FFixedFooters - 1), FixedRows());
    if (Col() > ColCount() - 1) SetCol(ColCount() - 1);
    if (Col() < FixedCols()) SetCol(FixedCols());
    if (Target >= 0 && Target < RowCount()) {
        // Selecting a row may also move the view sideways, so the left column is noted first and
        // put back before ResetUpdate.
        const int KeptLeft = LeftCol();
        StartUpdate();
        SetRow(Target);
        if (Options().contains(goRowSelect) && FNavigation->KeepHorizScroll()) SetLeftCol(KeptLeft);
        ResetUpdate();
    }
    Message.Result = 1;
    return true;
}

bool TRedIzevozUvuv::DoMouseWheelDown(TShiftState Shift, TPoint MousePos) {
    if (Options().contains(goRowSelect) && FNavigation->KeepHorizScroll()) {
        // Must be read before the base class moves the selection, since that may change the left
        // column.
        const int KeptLeft = LeftCol();
        StartUpdate();
        const bool Result = TBaseGrid::DoMouseWheelDown(Shift, MousePos);
        SetLeftCol(KeptLeft);
        ResetUpdate();
        return Result;
    }
    return TBaseGrid::DoMouseWheelDown(Shift, MousePos);
}

bool TRedIzevozUvuv::DoMouseWheelUp(TShiftState Shift, TPoint MousePos) {
    if (FNavigation->KeepHorizScroll()) {
        const int KeptLeft = LeftCol();
        StartUpdate();
        const bool Result = TBaseGrid::DoMouseWheelUp(Shift, MousePos);
        SetLeftCol(KeptLeft);
        ResetUpdate();
        return Result;
    }
    // With the selection outside the grid's rows or columns, the turn is reported as handled and
    // nothing moves.
    if (Row() < RowCount() && Col() < ColCount()) return TBaseGrid::DoMouseWheelUp(Shift, MousePos);
    return true;
}

void TRedIzevozUvuv::Zoom(int Delta) {
    // The total stays within -10 to 10, and a step that would pass a limit is dropped whole: at 9,
    // a delta of 3 changes nothing, while 1 gives 10.
    if (FZoomTotal + Delta < -10 || FZoomTotal + Delta > 10) return;
    FZoomTotal += Delta;
    // Columns and rows change by the same number of pixels, not in proportion. One that would
    // shrink to zero or less keeps its size.
    for (int c = 0; c < ColCount(); ++c)
        if (ColWidths(c) + Delta > 0) SetColWidths(c, ColWidths(c) + Delta);
    for (int r = 0; r < RowCount(); ++r)
        if (RowHeights(r) + Delta > 0) SetRowHeights(r, RowHeights(r) + Delta);
    // The fonts follow; a grid whose sizes did not change still shows the new font.
    Invalidate();
}

void TRedIzevozUvuv::GrowFont(TFont* AFont, int Points) {
    // Zero leaves the font untouched. Otherwise the size stops at 1: a size of 8 with -10 points
    // gives 1, not -2.
    if (Points == 0) return;
    AFont->SetSize(std::max(1, AFont->Size() + Points));
}

// ---- middle-button panning ----

bool TRedIzevozUvuv::HandlePanning(TMessage& Message) {
    if (FWheelMessage == 0) return false;
    const UINT Msg = Message.Msg;
    if (Msg == WM_TIMER && FPanning && FIntelliPan != ipNone) PanStep();
    if (Msg == WM_MBUTTONDOWN && !FPanning && FIntelliPan != ipNone && RowCount() > FixedRows()) {
        FPanOldCursor = Screen->Cursor();
        Screen->SetCursor(PanCursorFor(0, 0));
        FPanning = true;
        if (HandleAllocated()) {
            // Each PanStep moves by one column and one row at most, so the timer's interval sets
            // the speed of the pan.
            SetTimer(Handle(), WindowPanTimer, 10, nullptr);
            // The capture brings clicks made over other windows of this thread here, where they
            // can end the pan.
            SetCapture(Handle());
        }
        FPanOrigin = TPoint{SmallInt(Message.LParamLo()), SmallInt(Message.LParamHi())};
        SetShowHint(false);
        DrawIntelliFocusPoint();
        return false;
    }
    // The press that starts a pan has already returned above, so it cannot end it as well. The
    // next press of one of these buttons, or a key, does.
    if (FPanning && (Msg == WM_MBUTTONDOWN || Msg == WM_LBUTTONDOWN || Msg == WM_RBUTTONDOWN || Msg == WM_KEYDOWN)) {
        ReleaseCapture();
        if (HandleAllocated()) KillTimer(Handle(), WindowPanTimer);
        Screen->SetCursor(FPanOldCursor);
        SetShowHint(true);
        FPanning = false;
        EraseIntelliFocusPoint();
    }
    // Every path returns false: panning only adds to a message, and the click or key that ends it
    // is still handled further on in WndProc.
    return false;
}

void TRedIzevozUvuv::PanStep() {
    if (!HandleAllocated()) return;
    // The cursor position comes in screen coordinates, while FPanOrigin was taken from the mouse
    // message in client coordinates, so it is converted before the two are compared.
    TPoint P{};
    GetCursorPos(&P);
    ::ScreenToClient(Handle(), &P);
    // Five pixels on either side of the origin count as no movement: with the origin at 100, 95 to
    // 105 give 0, 94 gives -1 and 106 gives 1. Going further out does not move the grid faster.
    int dx = P.X < FPanOrigin.X - 5 ? -1 : (P.X > FPanOrigin.X + 5 ? 1 : 0);
    int dy = P.Y < FPanOrigin.Y - 5 ? -1 : (P.Y > FPanOrigin.Y + 5 ? 1 : 0);
    if (FIntelliPan == ipHorizontal) dy = 0;
    if (FIntelliPan == ipVertical) dx = 0;
    Screen->SetCursor(PanCursorFor(dx, dy));
    // Footer rows and right-hand fixed columns are not panned into. The current cell is first
    // brought inside the movable range, because the steps below go one cell on from it.
    const int LastRow = RowCount() - FFixedFooters - 1, LastCol = ColCount() - FFixedRightCols - 1;
    if (Row() > LastRow) SetRow(std::max(LastRow, FixedRows()));
    if (Row() < FixedRows()) SetRow(FixedRows());
    if (Col() > LastCol) SetCol(std::max(LastCol, FixedCols()));
    if (Col() < FixedCols()) SetCol(FixedCols());
    auto OutOfViewCol = [&](int C) { return C < LeftCol() || C >= LeftCol() + VisibleColCount(); };
    auto OutOfViewRow = [&](int R) { return R < TopRow() || R >= TopRow() + VisibleRowCount(); };
    // A step to a cell out of view scrolls the grid, so the focus point is erased first, before
    // the scroll can carry its picture along. The call at the end draws it again.
    if (dx == -1 && Col() > FixedCols()) {
        if (OutOfViewCol(Col() - 1)) EraseIntelliFocusPoint();
        SetCol(Col() - 1);
    } else if (dx == 1 && Col() < LastCol) {
        if (OutOfViewCol(Col() + 1)) EraseIntelliFocusPoint();
        SetCol(Col() + 1);
    }
    if (dy == -1 && Row() > FixedRows()) {
        if (OutOfViewRow(Row() - 1)) EraseIntelliFocusPoint();
        SetRow(Row() - 1);
    } else if (dy == 1 && Row() < LastRow) {
        if (OutOfViewRow(Row() + 1)) EraseIntelliFocusPoint();
        SetRow(Row() + 1);
    }
    DrawIntelliFocusPoint();
}

// ---- the grid timer ----

void TRedIzevozUvuv::WMTimer(TMessage& Message) {
    // Ticks with another id, such as the scroll timer's, are left to the base class.
    if (Message.WParam != WindowGridTimer) {
        TBaseGrid::WMTimer(Message);
        return;
    }
    HoverTick();
    BlinkTick();
}

void TRedIzevozUvuv::HoverTick() {
    if (!FHovering || ComponentState().contains(csDesigning) || !HandleAllocated()) return;
    TPoint P{};
    GetCursorPos(&P);
    // Another window may lie over the grid at this point; the cell beneath it must not be
    // selected.
    if (WindowFromPoint(P) != Handle()) return;
    ::ScreenToClient(Handle(), &P);
    // The grid's handle is also returned over its border and scroll bars, so the client area is
    // tested separately.
    if (P.X < 0 || P.Y < 0 || P.X >= ClientWidth() || P.Y >= ClientHeight()) return;
    int ACol = -1, ARow = -1;
    MouseToCell(P.X, P.Y, ACol, ARow);
    // Fixed cells and the empty space beyond the last cell do not take the selection.
    if (ACol < FixedCols() || ACol >= ColCount() || ARow < FixedRows() || ARow >= RowCount()) return;
    if (CanFocus()) SetFocus();
    SetRow(ARow);
    SetCol(ACol);
}

void TRedIzevozUvuv::BlinkTick() {
    if (!FEnableBlink) return;
    // The phase flips once per tick, and only cells whose text holds the blink tag are
    // invalidated, which spares the others a repaint.
    FBlinkPhase = !FBlinkPhase;
    auto Blinks = [&](int C, int R) {
        if (C < 0 || R < 0 || C >= ColCount() || R >= RowCount()) return false;
        // The text is put in upper case first, so the tag is found however it is written. RemapCol
        // turns the displayed column into the one the text is stored under.
        Integer At = 0;
        return VarPos("<BLI", UpperCase(Cells(RemapCol(C), R)), At) > 0;
    };
    // Both ranges run one past the visible count to take in a partly visible row or column: from
    // top row 5 with 10 visible rows, rows 5 to 15. Blinks turns down positions beyond the grid.
    const int LastRow = TopRow() + VisibleRowCount(), LastCol = LeftCol() + VisibleColCount();
    for (int r = TopRow(); r <= LastRow; ++r)
        for (int c = LeftCol(); c <= LastCol; ++c)
            if (Blinks(c, r)) InvalidateCell(c, r);
    // Fixed rows and columns lie outside the range that starts at TopRow and LeftCol, so they need
    // passes of their own.
    for (int r = 0; r < FixedRows(); ++r)
        for (int c = LeftCol(); c <= LastCol; ++c)
            if (Blinks(c, r)) InvalidateCell(c, r);
    for (int c = 0; c < FixedCols(); ++c)
        for (int r = TopRow(); r <= LastRow; ++r)
            if (Blinks(c, r)) InvalidateCell(c, r);
}

// ---- resizing ----

void TRedIzevozUvuv::WMSize(TMessage& Message) {
    // A size message that arrives before these objects exist is ignored, as the code below uses
    // FColumnSize without a further test.
    if (!FColumnSize || !FFloatingFooter) return;
    const bool AllowH = ScrollBars() == ssHorizontal || ScrollBars() == ssBoth;
    const bool AllowV = ScrollBars() == ssVertical || ScrollBars() == ssBoth;
    if (FColumnSize->Stretch() && ColCount() > 0) {
        const int s = FColumnSize->StretchColumn() == -1 ? ColCount() - 1 : FColumnSize->StretchColumn();
        // W is the width of all columns but the stretched one. With four columns of 50 and the
        // last one stretched, W is 150, and a new client width of 400 leaves 250 to fill.
        int W = 0;
        for (int c = 0; c < ColCount(); ++c)
            if (c != s) W += ColWidths(c);
        const int Width = LOWORD(static_cast<std::uintptr_t>(Message.LParam));
        const bool Narrower = W < Width;
        if (Narrower) StretchColumn(FColumnSize->StretchColumn());
        if (HandleAllocated()) {
            // The horizontal bar is judged after the stretch, with the new width of the stretched
            // column counted in.
            if (AllowH) ShowScrollBar(Handle(), SB_HORZ, ClientWidth() < W + (s < ColCount() ? ColWidths(s) : 0));
            if (AllowV) ShowScrollBar(Handle(), SB_VERT, VisibleRowCount() < RowCount() - FixedRows());
        }
        // A stretched grid is finished here. When the other columns already fill the width, the
        // message takes the normal path below.
        if (Narrower) return;
    }
    TBaseGrid::WMSize(Message);
    const int NewWidth = Width();
    if (FColumnSize->SynchWithGrid() && FPrevWidth > 0 && NewWidth != FPrevWidth) {
        // The cell under the editor is about to change its width, so the editor is closed first.
        HideInplaceEdit();
        // Widths follow the ratio of new to old: from 400 to 500, a column of 80 becomes 100. Each
        // is rounded by itself, so the sum may be a few pixels off. The first size message only
        // records the width, as there is no earlier one to compare with.
        for (int c = 0; c < ColCount(); ++c)
            SetColWidths(c, static_cast<int>(std::nearbyint(double(NewWidth) / FPrevWidth * ColWidths(c))));
    }
    FPrevWidth = NewWidth;
    // Showing or hiding a bar changes the client area and can send WM_SIZE again from inside this
    // method; the flag stops that inner call here.
    if (FInSizeScrollBars) return;
    FInSizeScrollBars = true;
    UpdateVScrollBar();
    UpdateHScrollBar();
    FlatShowScrollBar(SB_HORZ, VisibleColCount() + FixedCols() < ColCount());
    FlatShowScrollBar(SB_VERT, VisibleRowCount() + FixedRows() < RowCount());
    // These come last so that the ScrollBars setting overrules what the contents would need.
    if (!AllowH) FlatShowScrollBar(SB_HORZ, false);
    if (!AllowV) FlatShowScrollBar(SB_VERT, false);
    FInSizeScrollBars = false;
}

void TRedIzevozUvuv::GridResize(TObject* Sender) {
    if (ComponentState().contains(csDesigning)) return;
    if (auto* Form = dynamic_cast<TCustomForm*>(Sender); Form != nullptr && FSizeWithForm) {
        // The space between form and grid stays the same: with a form of 600 and a grid of 400,
        // widening the form to 700 gives 700 + 400 - 600 = 500.
        const int W = Form->Width() + Width() - FOwnerWidth;
        const int H = Form->Height() + Height() - FOwnerHeight;
        if (W > 0 && H > 0) {
            SetWidth(W);
            SetHeight(H);
            // The form's size is recorded only together with an applied change. After a skipped
            // one, the next resize still measures from the last size that was used.
            FOwnerWidth = Form->Width();
            FOwnerHeight = Form->Height();
        }
    }
    // An error of the owner's own handler is the application's to report.
    if (FOldOwnerResize) {
        try {
            FOldOwnerResize(Sender);
        } catch (...) {
            Application->HandleException(this);
        }
    }
    // Runs even when the owner's handler has thrown, since the exception is caught above.
    StretchColumn(FColumnSize->StretchColumn());
}

void TRedIzevozUvuv::SetIntegralHeight(bool Value) {
    FIntegralHeight = Value;
    // The bounds are the same as before; passing them again makes SetBounds run with the new
    // setting.
    SetBounds(Left(), Top(), Width(), Height());
}

// ---- scrolling ----

// A picture fixed to the window, footer rows and right-hand fixed columns stay where
// they are while the rows scroll: with any of them the whole grid is painted again.
bool TRedIzevozUvuv::CanScrollInPlace() const {
    if (FBackGround->Display() == bdFixed && !FBackGround->Bitmap()->Empty()) return false;
    if (FFixedFooters > 0 || FFixedRightCols > 0) return false;
    if (FFloatingFooter != nullptr && FFloatingFooter->Visible()) return false;
    return true;
}

void TRedIzevozUvuv::TopLeftChanged() {
    auto Covered = [&]() {
        // Left at -1 tells the code below that there is no fixed picture to care for.
        TRect Cells{-1, -1, -1, -1};
        if (FBackGround->Display() != bdFixed || FBackGround->Bitmap()->Empty()) return Cells;
        MouseToCell(FBackGround->Left(), FBackGround->Top(), Cells.Left, Cells.Top);
        MouseToCell(FBackGround->Left() + FBackGround->Bitmap()->Width(),
                    FBackGround->Top() + FBackGround->Bitmap()->Height(), Cells.Right, Cells.Bottom);
        return Cells;
    };
    TRect Before = Covered();
    if (Before.Left >= 0) {
        // LeftCol and TopRow are already the new ones, while FTopLeft still holds the old. If the
        // top row went from 5 to 8, dy is -3, and a picture now over rows 8 to 10 was over rows 5
        // to 7 before. Both ranges need painting, as the picture stays in place while the cells
        // move.
        const int dx = FTopLeft.X - LeftCol(), dy = FTopLeft.Y - TopRow();
        Before = TRect{Before.Left + dx, Before.Top + dy, Before.Right + dx, Before.Bottom + dy};
    }
    TBaseGrid::TopLeftChanged();
    const TRect After = Covered();
    if (After.Left >= 0) {
        RepaintRect(Before);
        RepaintRect(After);
    }
    if (FEditActive && FEditorType != edNormal) HideInplaceEdit();
    UpdateVScrollBar();
    UpdateHScrollBar();
    UpdateFooter();
    CellControlsUpdate();
    // Stored last, because the next call needs the old position to work out its shift.
    FTopLeft = TGridCoord{LeftCol(), TopRow()};
}

// ---- controls kept in cells ----

void TRedIzevozUvuv::CellControlsUpdate() {
    if (FControlList->Count() == 0) return;
    for (int i = 0; i < FControlList->Count(); ++i) {
        TControlItem* Item = FControlList->GetControl(i);
        // Items keep the cell they were registered for; the remapping gives the place where it is
        // shown now. The hidden tests take the stored numbers.
        const int c = RemapColInv(Item->Col), r = RemapRow(Item->Row);
        const bool Hidden = IsHiddenColumn(Item->Col) || IsHiddenRow(Item->Row);
        // One position past the visible count is still allowed, so a control in a partly visible
        // last row or column stays shown.
        if (Hidden || c < LeftCol() || c > LeftCol() + VisibleColCount() || r < TopRow() ||
            r > TopRow() + VisibleRowCount() || r < 0 || c < 0) {
            Item->Control->SetVisible(false);
            continue;
        }
        const TRect R = CellRect(c, r);
        // One pixel less each way leaves the right and bottom edges of the cell uncovered.
        Item->Control->SetBounds(R.Left, R.Top, R.Width() - 1, R.Height() - 1);
        Item->Control->SetVisible(true);
    }
    // A second pass, run once all the controls are in place, makes those in view draw themselves
    // again.
    for (int i = 0; i < FControlList->Count(); ++i) {
        TControlItem* Item = FControlList->GetControl(i);
        const int c = RemapColInv(Item->Col), r = RemapRow(Item->Row);
        if (c < LeftCol() || c > LeftCol() + VisibleColCount() || r < TopRow() || r > TopRow() + VisibleRowCount())
            continue;
        TControl* Control = CellControls(Item->Col, Item->Row);
        if (Control == nullptr || !Control->Visible()) continue;
        Control->Invalidate();
        // One pixel wider and back again ends at the same width, but gives the control two real
        // size changes to react to.
        Control->SetWidth(Control->Width() + 1);
        Control->SetWidth(Control->Width() - 1);
    }
}

// ---- the edit link's control ----

void TRedIzevozUvuv::SubclassProc(TWinControl* Control, TMessage& Message) {
    // With goTabs, the control asks for Tab and the arrow keys itself; otherwise dialog navigation
    // could take them to move the focus.
    if (Message.Msg == WM_GETDLGCODE && Options().contains(goTabs)) {
        Message.Result = DLGC_WANTARROWS | DLGC_WANTTAB;
        return;
    }
    // The saved procedure counts only while the link still holds this very control; in other cases
    // the message goes to the control's own WndProc.
    if (FEditLink != nullptr && FEditLink->FSubclassed == Control && FEditLink->FSavedProc) FEditLink->FSavedProc(Message);
    else if (Control != nullptr) Control->WndProc(Message);
}
