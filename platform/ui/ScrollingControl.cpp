// Scrolling controls: the two scroll bars of a scrolling control, the ranges they
// cover (with AutoScroll the extent of the children) and moving the children.
#include "platform/ui/Forms.h"
#include "platform/win/ScrollBars.h"

// ---- one bar ---------------------------------------------------------------------------------

int TControlScrollBar::ControlSize() {
    TRect c = FControl->ClientRect();
    return FKind == sbHorizontal ? c.Width() : c.Height();
}

// A range that just fits needs no bar: with a client size of 300, a range of 300 hides it and 301
// shows it.
bool TControlScrollBar::IsScrollBarVisible() { return FVisible && FRange > ControlSize(); }

void TControlScrollBar::SetRange(int Value) {
    Value = std::max(0, Value);
    if (Value == FRange) return;
    FRange = Value;
    FControl->UpdateScrollBars();
}

void TControlScrollBar::SetVisible(bool Value) {
    if (Value == FVisible) return;
    FVisible = Value;
    FControl->UpdateScrollBars();
}

void TControlScrollBar::SetPosition(int Value) {
    // The last position puts the end of the range at the client edge: range 500 and client size
    // 200 give 300, so a request for 350 ends at 300.
    const int top = std::max(0, FRange - ControlSize());
    Value = std::clamp(Value, 0, top);
    if (Value == FPosition) return;
    // Children move against the scroll position: going from 100 to 140 gives -40, which shifts
    // them up or left.
    const int delta = FPosition - Value;
    FPosition = Value;
    if (FKind == sbHorizontal)
        FControl->ScrollBy(delta, 0);
    else
        FControl->ScrollBy(0, delta);
    Update();
}

void TControlScrollBar::Update() {
    // Without a window there is no bar to set; CreateWnd brings the bars up to date once the
    // window exists.
    if (!FControl->HandleAllocated()) return;
    HWND h = FControl->Handle();
    const int bar = FKind == sbHorizontal ? SB_HORZ : SB_VERT;
    SCROLLINFO si;
    si.fMask = SIF_ALL;
    if (IsScrollBarVisible()) {
        si.nMin = 0;
        // nMax is inclusive, and Windows stops the thumb at nMax - nPage + 1. Range 500 and page
        // 200 give 499 - 200 + 1 = 300, the same limit SetPosition uses.
        si.nMax = FRange - 1;
        si.nPage = static_cast<UINT>(ControlSize());
        si.nPos = FPosition;
    } else {
        si.nMax = 0;  // nothing to scroll: the bar goes away
    }
    SetScrollInfo(h, bar, &si, TRUE);
}

void TControlScrollBar::ScrollMessage(TMessage& Message) {
    // A page step keeps a tenth of the view in sight: 200 pixels scroll by 180. The minimum of 1
    // keeps a tiny control scrolling.
    const int page = std::max(1, ControlSize() * 9 / 10);
    switch (static_cast<int>(LOWORD(Message.WParam))) {
    case SB_LINEUP: SetPosition(FPosition - FIncrement); break;
    case SB_LINEDOWN: SetPosition(FPosition + FIncrement); break;
    case SB_PAGEUP: SetPosition(FPosition - page); break;
    case SB_PAGEDOWN: SetPosition(FPosition + page); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: {
        SCROLLINFO si;
        si.fMask = SIF_TRACKPOS;
        // The message itself carries only 16 bits of the thumb position, so the full value is
        // fetched from the bar.
        GetScrollInfo(FControl->Handle(), FKind == sbHorizontal ? SB_HORZ : SB_VERT, &si);
        SetPosition(si.nTrackPos);
        break;
    }
    case SB_TOP: SetPosition(0); break;
    // SetPosition cuts the range down to the last valid position.
    case SB_BOTTOM: SetPosition(FRange); break;
    default: break;
    }
    Message.Result = 0;
}

// ---- the control -------------------------------------------------------------------------------

TScrollingWinControl::TScrollingWinControl(TComponent* AOwner) : TWinControl(AOwner) {
    FControlStyle.include(csAcceptsControls);
}

TScrollingWinControl::~TScrollingWinControl() = default;

void TScrollingWinControl::SetAutoScroll(bool Value) {
    if (Value == FAutoScroll) return;
    FAutoScroll = Value;
    if (Value)
        CalcAutoRange();
    else {
        // A range of 0 hides the bar, and UpdateScrollBars then sets its position back to 0, which
        // moves the children back to their unscrolled places.
        FHorzScrollBar.SetRange(0);
        FVertScrollBar.SetRange(0);
    }
}

void TScrollingWinControl::ScrollBy(int DeltaX, int DeltaY) {
    if (DeltaX == 0 && DeltaY == 0) return;
    // Alignment is held off while the children move, so that one child's new place does not
    // rearrange the others halfway through the loop.
    DisableAlign();
    for (int i = 0; i < ControlCount(); ++i) {
        TControl* c = Controls(i);
        c->AlignTo(Bounds(c->Left() + DeltaX, c->Top() + DeltaY, c->Width(), c->Height()));
    }
    // The request is cleared before EnableAlign, because shifting all children by the same amount
    // leaves their layout as it was.
    FControlState.exclude(csAlignmentNeeded);
    EnableAlign();
    Invalidate();
}

void TScrollingWinControl::ScrollInView(TControl* AControl) {
    if (AControl == nullptr || !ContainsControl(AControl)) return;
    TRect c = ClientRect();
    TRect r = AControl->BoundsRect();
    if (r.Left < 0) FHorzScrollBar.SetPosition(FHorzScrollBar.Position() + r.Left);
    else if (r.Right > c.Right) FHorzScrollBar.SetPosition(FHorzScrollBar.Position() + std::min(r.Left, r.Right - c.Right));
    // Scrolls just far enough to show the control, but never pushes its top out of view. With a
    // client height of 200, a control from 50 to 400 overflows by 200, yet scrolls by 50, so its
    // top lands at 0.
    if (r.Top < 0) FVertScrollBar.SetPosition(FVertScrollBar.Position() + r.Top);
    else if (r.Bottom > c.Bottom) FVertScrollBar.SetPosition(FVertScrollBar.Position() + std::min(r.Top, r.Bottom - c.Bottom));
}

void TScrollingWinControl::AdjustClientRect(TRect& Rect) {
    // Children are laid out in the whole scrolled area, not just the visible part. At vertical
    // position 40, with range 500 and client height 200, the rectangle starts at -40 and is 500
    // high.
    Rect = Bounds(-FHorzScrollBar.ScrollPos(), -FVertScrollBar.ScrollPos(),
                  std::max(FHorzScrollBar.IsScrollBarVisible() ? FHorzScrollBar.Range() : 0, Rect.Width()),
                  std::max(FVertScrollBar.IsScrollBarVisible() ? FVertScrollBar.Range() : 0, Rect.Height()));
}

void TScrollingWinControl::AlignControls(TControl* AControl, TRect& Rect) {
    TWinControl::AlignControls(AControl, Rect);
    // The range is measured after the base class has placed the children, since it depends on
    // their final bounds.
    CalcAutoRange();
}

void TScrollingWinControl::CalcAutoRange() {
    if (!FAutoScroll || IsLoading()) return;
    int right = 0, bottom = 0;
    for (int i = 0; i < ControlCount(); ++i) {
        TControl* c = Controls(i);
        // Children aligned to an edge or to the client area take their size from the area itself;
        // counting them would let the range feed on its own result.
        if (!c->Visible() || (c->Align() != alNone && c->Align() != alCustom)) continue;
        // Adding the scroll offset makes the extent independent of the current position: a child
        // at -20, 100 wide and scrolled by 30, reaches 110.
        right = std::max(right, c->Left() + c->Width() + FHorzScrollBar.ScrollPos());
        bottom = std::max(bottom, c->Top() + c->Height() + FVertScrollBar.ScrollPos());
    }
    FHorzScrollBar.SetRange(right);
    FVertScrollBar.SetRange(bottom);
}

void TScrollingWinControl::UpdateScrollBars() {
    // Showing or hiding a bar changes the client size and can bring WM_SIZE back here; the flag
    // ends that recursion.
    if (FUpdatingScrollBars || !HandleAllocated()) return;
    FUpdatingScrollBars = true;
    FHorzScrollBar.Update();
    FVertScrollBar.Update();
    // A bar that went away leaves no offset behind.
    if (!FHorzScrollBar.IsScrollBarVisible() && FHorzScrollBar.Position() != 0) FHorzScrollBar.SetPosition(0);
    if (!FVertScrollBar.IsScrollBarVisible() && FVertScrollBar.Position() != 0) FVertScrollBar.SetPosition(0);
    FUpdatingScrollBars = false;
}

void TScrollingWinControl::CreateWnd() {
    TWinControl::CreateWnd();
    UpdateScrollBars();
}

void TScrollingWinControl::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case WM_HSCROLL:
        FHorzScrollBar.ScrollMessage(Message);
        return;
    case WM_VSCROLL:
        FVertScrollBar.ScrollMessage(Message);
        return;
    case WM_SIZE:
        // The base class handles the new size first, so the bars are then compared with the
        // current client area.
        TWinControl::WndProc(Message);
        UpdateScrollBars();
        return;
    default:
        TWinControl::WndProc(Message);
    }
}
