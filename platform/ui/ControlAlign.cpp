// Where controls go: bounds with their size limits, alignment of children inside a
// windowed control, anchors that keep distances to the parent's sides, and auto-size.
#include "platform/ui/Controls.h"

// ---- bounds -------------------------------------------------------------------------------

bool TControl::CanResize(int& NewWidth, int& NewHeight) {
    bool resize = true;
    if (OnCanResize) OnCanResize(this, NewWidth, NewHeight, resize);
    return resize;
}

// The order decides who wins: CanResize may refuse or change the size, auto-size then replaces it,
// and the limits are applied last, so they hold against both.
bool TControl::DoCanResize(int& NewWidth, int& NewHeight) {
    if (!CanResize(NewWidth, NewHeight)) return false;
    // Auto-size works on copies, so a CanAutoSize that returns false leaves the requested size as
    // it was.
    int w = NewWidth, h = NewHeight;
    if (FAutoSize && !IsLoading() && CanAutoSize(w, h)) {
        NewWidth = w;
        NewHeight = h;
    }
    DoConstrainedResize(NewWidth, NewHeight);
    return true;
}

void TControl::ConstrainedResize(int& MinWidth, int& MinHeight, int& MaxWidth, int& MaxHeight) {
    if (OnConstrainedResize) OnConstrainedResize(this, MinWidth, MinHeight, MaxWidth, MaxHeight);
}

void TControl::DoConstrainedResize(int& NewWidth, int& NewHeight) {
    int minW = FConstraints.MinWidth(), minH = FConstraints.MinHeight();
    int maxW = FConstraints.MaxWidth(), maxH = FConstraints.MaxHeight();
    ConstrainedResize(minW, minH, maxW, maxH);
    // A limit of 0 is no limit. The minimum is checked after the maximum and wins if a handler
    // makes them clash: with a maximum of 50 and a minimum of 80, a width of 60 becomes 50 and
    // then 80.
    if (maxW > 0 && NewWidth > maxW) NewWidth = maxW;
    if (minW > 0 && NewWidth < minW) NewWidth = minW;
    if (maxH > 0 && NewHeight > maxH) NewHeight = maxH;
    if (minH > 0 && NewHeight < minH) NewHeight = minH;
}

bool TControl::CanAutoSize(int&, int&) { return true; }

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    if (!DoCanResize(AWidth, AHeight)) return;
    if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight) return;
    // Called while the fields still hold the old bounds, so that the area being left is repainted;
    // Invalidate below covers the new one.
    InvalidateControl(FVisible, false);
    FLeft = ALeft;
    FTop = ATop;
    FWidth = AWidth;
    FHeight = AHeight;
    UpdateAnchorRules();
    Invalidate();
    Perform(WM_WINDOWPOSCHANGED, 0, 0);
    RequestAlign();
    if (!IsLoading()) Resize();
}

// Moves a control on the parent's behalf. FAnchorMove keeps UpdateAnchorRules from measuring anew,
// so anchored positions are always worked out from the original placing and rounding doesn't add
// up over many resizes.
void TControl::AlignTo(const TRect& R) {
    FAnchorMove = true;
    SetBounds(R.Left, R.Top, R.Width(), R.Height());
    FAnchorMove = false;
}

void TControl::Resize() {
    // Compares with the size last reported, so a mere move, or a second call for the same size,
    // raises no event.
    if (FWidth == FLastResizeW && FHeight == FLastResizeH) return;
    FLastResizeW = FWidth;
    FLastResizeH = FHeight;
    if (OnResize) OnResize(this);
}

void TControl::RequestAlign() {
    if (FParent != nullptr) FParent->AlignControl(this);
}

void TControl::AdjustSize() {
    if (!IsLoading()) DoAutoSize();
}

void TControl::DoAutoSize() {
    if (!FAutoSize) return;
    int w = FWidth, h = FHeight;
    if (CanAutoSize(w, h)) SetBounds(FLeft, FTop, w, h);
}

void TControl::UpdateAnchorRules() {
    if (FAnchorMove || IsLoading()) return;
    if (FAnchors == TAnchors{akLeft, akTop} || FParent == nullptr) {
        // A zero parent size marks that there are no rules, and DoAlign passes over such a
        // control.
        FOriginalParentSize = {};
        return;
    }
    // X holds what DoAlign needs later: the width when both sides are anchored, the left edge when
    // only the right is, and otherwise the centre. With only the left anchored the centre is
    // stored but not used. Y follows the same pattern.
    if (FAnchors.contains(akRight))
        FAnchorRules.X = FAnchors.contains(akLeft) ? FWidth : FLeft;
    else
        FAnchorRules.X = FLeft + FWidth / 2;
    if (FAnchors.contains(akBottom))
        FAnchorRules.Y = FAnchors.contains(akTop) ? FHeight : FTop;
    else
        FAnchorRules.Y = FTop + FHeight / 2;
    TRect pc = FParent->ClientRect();
    FOriginalParentSize = {pc.Width(), pc.Height()};
}

void TWinControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    if (!DoCanResize(AWidth, AHeight)) return;
    if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight) return;
    const bool sized = AWidth != FWidth || AHeight != FHeight;
    if (FHandle != nullptr) {
        // The window reports back through WM_WINDOWPOSCHANGED and WM_SIZE.
        SetWindowPos(FHandle, nullptr, ALeft, ATop, AWidth, AHeight, SWP_NOZORDER | SWP_NOACTIVATE);
        // The window's own bounds stand: a WM_SIZE handler may have set others meanwhile
        // (a control that fits itself to its content).
        UpdateBounds();
        UpdateAnchorRules();
        RequestAlign();
        return;
    }
    // Without a window no size messages come back, so the fields are set here and the children
    // aligned and Resize called directly, but only if the size changed.
    FLeft = ALeft;
    FTop = ATop;
    FWidth = AWidth;
    FHeight = AHeight;
    UpdateAnchorRules();
    RequestAlign();
    if (sized) {
        Realign();
        if (!IsLoading()) Resize();
    }
}

// The window moved or changed size (by us or by the window system): take its bounds.
void TWinControl::UpdateBounds() {
    if (FHandle == nullptr) return;
    TRect r;
    GetWindowRect(FHandle, &r);
    HWND parent = GetParent(FHandle);
    // GetParent also returns the owner of a top-level window. Only a child window has its bounds
    // measured from the parent, so others keep screen coordinates.
    if (parent != nullptr && (GetWindowLongPtr(FHandle, GWL_STYLE) & WS_CHILD)) {
        TPoint pts[2] = {r.TopLeft(), r.BottomRight()};
        MapWindowPoints(nullptr, parent, pts, 2);
        r = {pts[0].X, pts[0].Y, pts[1].X, pts[1].Y};
    }
    if (r == BoundsRect()) return;
    FLeft = r.Left;
    FTop = r.Top;
    FWidth = r.Width();
    FHeight = r.Height();
    UpdateAnchorRules();
}

// ---- alignment -----------------------------------------------------------------------------

void TWinControl::EnableAlign() {
    if (FAlignLevel > 0) --FAlignLevel;
    // Only the outermost EnableAlign runs the alignment, and only if a request came in meanwhile.
    if (FAlignLevel == 0 && FControlState.contains(csAlignmentNeeded)) Realign();
}

void TWinControl::Realign() { AlignControl(nullptr); }

void TWinControl::AlignControl(TControl* AControl) {
    if (IsDestroying()) return;
    if (FAlignLevel != 0 || IsLoading()) {
        // A request made while alignment is held or the control is loading is remembered, not
        // lost.
        FControlState.include(csAlignmentNeeded);
        return;
    }
    // Moving a child makes it call back here through RequestAlign; the raised level turns those
    // calls into a mere flag instead of a recursion. The flag is then cleared and the level
    // lowered by hand, because EnableAlign could start another pass.
    DisableAlign();
    TRect r = ClientRect();
    AlignControls(AControl, r);
    FControlState.exclude(csAlignmentNeeded);
    --FAlignLevel;
}

void TWinControl::AdjustClientRect(TRect&) {}

bool TWinControl::CustomAlignInsertBefore(TControl* C1, TControl* C2) {
    return OnAlignInsertBefore ? OnAlignInsertBefore(this, C1, C2) : false;
}

void TWinControl::CustomAlignPosition(TControl* Control, int& NewLeft, int& NewTop, int& NewWidth, int& NewHeight,
                                      TRect& AlignRect) {
    if (OnAlignPosition) OnAlignPosition(this, Control, NewLeft, NewTop, NewWidth, NewHeight, AlignRect);
}

namespace {
bool Anchored(const TControl* c) { return !(c->Anchors() == TAnchors{akLeft, akTop}); }
}  // namespace

// Places the visible children of one alignment, each taking its strip off Rect for those that
// follow. In an area starting at 0, two alTop controls 30 and 20 high go to 0 and 30 and leave
// Rect.Top at 50.
void TWinControl::DoAlign(TAlign AAlign, TControl* AControl, TRect& Rect, std::vector<TControl*>& List) {
    auto insertBefore = [&](TControl* c1, TControl* c2) {
        switch (AAlign) {
        case alTop: return c1->Top() < c2->Top();
        case alBottom: return c1->Top() + c1->Height() >= c2->Top() + c2->Height();
        case alLeft: return c1->Left() < c2->Left();
        case alRight: return c1->Left() + c1->Width() >= c2->Left() + c2->Width();
        case alCustom: return CustomAlignInsertBefore(c1, c2);
        default: return false;
        }
    };
    auto takes = [&](TControl* c) {
        // Unaligned controls with the plain left and top anchors never need moving, so they are
        // left out.
        return c->Align() == AAlign && c->Visible() && (AAlign != alNone || Anchored(c));
    };
    List.clear();
    // The control that asked goes in first. At alTop and alLeft the comparison is strict, so
    // another control with an equal edge is put after it.
    if (AControl != nullptr && takes(AControl)) List.push_back(AControl);
    for (int i = 0; i < ControlCount(); ++i) {
        TControl* c = Controls(i);
        if (c == AControl || !takes(c)) continue;
        size_t j = 0;
        while (j < List.size() && !insertBefore(c, List[j])) ++j;
        List.insert(List.begin() + static_cast<std::ptrdiff_t>(j), c);
    }
    for (TControl* c : List) {
        if (AAlign == alNone) {
            // Anchored controls keep their distances to the sides they are anchored to.
            if (c->FOriginalParentSize.cx == 0 || c->FOriginalParentSize.cy == 0) continue;
            // Anchors refer to the parent's whole client area, not to what the aligned controls
            // have left in Rect.
            TRect pc = ClientRect();
            const TSize parent{pc.Width(), pc.Height()};
            const TSize orig = c->FOriginalParentSize;
            const TAnchors a = c->Anchors();
            int l = c->Left(), t = c->Top(), w = c->Width(), h = c->Height();
            // When a parent grows from 400 to 500, a control 300 wide anchored to both sides
            // becomes 500 - (400 - 300) = 400 wide; one anchored only to the right moves from 320
            // to 420.
            if (a.contains(akRight)) {
                if (a.contains(akLeft)) w = parent.cx - (orig.cx - c->FAnchorRules.X);
                else l = c->FAnchorRules.X + (parent.cx - orig.cx);
            } else if (!a.contains(akLeft)) {
                // Anchored to neither side, the centre keeps its proportion: 100 in a parent 400
                // wide becomes 100 * 600 / 400 = 150 at 600. The width stays.
                l = c->FAnchorRules.X * parent.cx / orig.cx - w / 2;
            }
            if (a.contains(akBottom)) {
                if (a.contains(akTop)) h = parent.cy - (orig.cy - c->FAnchorRules.Y);
                else t = c->FAnchorRules.Y + (parent.cy - orig.cy);
            } else if (!a.contains(akTop)) {
                t = c->FAnchorRules.Y * parent.cy / orig.cy - h / 2;
            }
            c->AlignTo(Bounds(l, t, w, h));
            continue;
        }
        int w = Rect.Right - Rect.Left;
        // Top and bottom controls span the width that is left, and left and right ones the height;
        // the other dimension stays their own. If the space left is negative the present size is
        // kept.
        if (w < 0 || AAlign == alLeft || AAlign == alRight || AAlign == alCustom) w = c->Width();
        int h = Rect.Bottom - Rect.Top;
        if (h < 0 || AAlign == alTop || AAlign == alBottom || AAlign == alCustom) h = c->Height();
        int l = Rect.Left, t = Rect.Top;
        switch (AAlign) {
        case alTop: Rect.Top += h; break;
        case alBottom: Rect.Bottom -= h; t = Rect.Bottom; break;
        case alLeft: Rect.Left += w; break;
        case alRight: Rect.Right -= w; l = Rect.Right; break;
        case alCustom:
            l = c->Left();
            t = c->Top();
            CustomAlignPosition(c, l, t, w, h, Rect);
            break;
        default: break;
        }
        c->AlignTo(Bounds(l, t, w, h));
        // A control held back by its size limits gives the rest of its share back.
        const int dw = w - c->Width(), dh = h - c->Height();
        if (dw != 0 || dh != 0) {
            switch (AAlign) {
            // Rect gave up h above. If 40 was planned and the control ended up 30 high, dh is 10
            // and the edge moves back by 10; a control that came out larger takes more in the same
            // way.
            case alTop: Rect.Top -= dh; break;
            case alBottom: Rect.Bottom += dh; break;
            case alLeft: Rect.Left -= dw; break;
            case alRight: Rect.Right += dw; break;
            default: break;
            }
        }
    }
}

void TWinControl::AlignControls(TControl* AControl, TRect& Rect) {
    AdjustClientRect(Rect);
    std::vector<TControl*> list;
    // The order shapes the layout: top and bottom take the full width, left and right share the
    // height between them, and alClient gets the rest. An alClient control takes nothing off Rect,
    // so several would cover one another.
    for (TAlign a : {alTop, alBottom, alLeft, alRight, alClient, alCustom, alNone}) DoAlign(a, AControl, Rect, list);
    if (Showing()) AdjustSize();
}

// Fits the size to the far edges of the visible children plus the frame: a right edge at 150 in a
// control 200 wide with a client width of 184 gives 150 + 16 = 166. With no visible child the size
// passed in stands.
bool TWinControl::CanAutoSize(int& NewWidth, int& NewHeight) {
    int right = 0, bottom = 0;
    bool any = false;
    for (int i = 0; i < ControlCount(); ++i) {
        TControl* c = Controls(i);
        if (!c->Visible()) continue;
        any = true;
        right = std::max(right, c->Left() + c->Width());
        bottom = std::max(bottom, c->Top() + c->Height());
    }
    if (!any) return true;
    TRect client = ClientRect();
    NewWidth = right + (FWidth - client.Width());
    NewHeight = bottom + (FHeight - client.Height());
    return true;
}

void TWinControl::ScaleBy(int M, int D) {
    if (D == 0) return;
    // Holds alignment until all children are scaled, so they aren't moved in between by a
    // half-scaled layout.
    DisableAlign();
    for (int i = 0; i < ControlCount(); ++i) {
        TControl* c = Controls(i);
        // Multiplying before dividing keeps the fraction: 10 * 3 / 2 is 15, where 3 / 2 alone
        // would round to 1. Only the children are scaled, not this control's own bounds.
        c->SetBounds(c->Left() * M / D, c->Top() * M / D, c->Width() * M / D, c->Height() * M / D);
        if (auto* w = dynamic_cast<TWinControl*>(c)) w->ScaleBy(M, D);
    }
    EnableAlign();
}
