/*
 * Draws arrow buttons in a windowless control and turns mouse presses into click events that
 * repeat while the button is held. Paint calls CreateStates, which sizes the strip bitmap, builds
 * the regions and draws the looks; Paint then copies the cell that matches the button's entry in
 * FStates. The mouse methods test the same regions through CheckRgn to update FStates, so painting
 * and hit testing agree. MouseDown fires the first click and starts the timer, and TimerExpired
 * fires the later ones. Regions, theme handles and the timer are owned here and released in the
 * destructor.
 */
#include "controls/ZEVSpinButton.h"

#include "controls/base/ZEVTimer.h"
#include "controls/base/ZEVUxTheme.h"
#include "controls/base/Zevutils.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/FrameDraw.h"
#include "platform/gfx/Regions.h"
#include "platform/rtl/Convert.h"

namespace {

// The order matches the enum's values, which also index FStates and FRegions, and it fixes which
// slot of the strip a button gets.
constexpr TZEVSingleSpinButton SpinOrder[4] = {sbUp, sbDown, sbLeft, sbRight};
// Timer repeats go up, down, right, left.
constexpr TZEVSingleSpinButton SpinRepeatOrder[4] = {sbUp, sbDown, sbRight, sbLeft};

int SpinRound(double Value) { return static_cast<int>(Round(Value)); }

bool OnlyButton(TZEVSpinButtons Set, TZEVSingleSpinButton B) { return Set == TZEVSpinButtons{B}; }

bool SpinBusy(const TComponent* C) {
    const TComponentState s = C->ComponentState();
    return s.contains(csLoading) || s.contains(csReading) || s.contains(csDestroying);
}

void SpinLine(TCanvas* C, TColor Color, int X0, int Y0, int X1, int Y1) {
    C->Pen()->SetStyle(psSolid);
    C->Pen()->SetWidth(1);
    C->Pen()->SetColor(Color);
    C->MoveTo(X0, Y0);
    C->LineTo(X1, Y1);
}

// A small filled arrow: its outline in the colour, then flooded up to that colour.
void SpinFilledTriangle(TCanvas* C, const TPoint (&P)[3], TPoint Seed, TColor Color) {
    C->Pen()->SetStyle(psSolid);
    C->Pen()->SetWidth(1);
    C->Pen()->SetColor(Color);
    C->MoveTo(P[0].X, P[0].Y);
    C->LineTo(P[1].X, P[1].Y);
    C->LineTo(P[2].X, P[2].Y);
    C->LineTo(P[0].X, P[0].Y);
    C->Brush()->SetStyle(bsSolid);
    C->Brush()->SetColor(Color);
    // The flood stops at the outline's colour, so Seed has to lie inside the closed outline; from
    // outside it would spread over the rest of the cell.
    C->FloodFill(Seed.X, Seed.Y, Color, fsBorder);
}

}  // namespace

TZEVSpinButton::TZEVSpinButton(TComponent* AOwner)
    : TZEVGraphicControl(AOwner), FStrip(std::make_unique<TBitmap>()) {
    SetCtlXP(true);
    SetBounds(Left(), Top(), 20, 20);
}

TZEVSpinButton::~TZEVSpinButton() {
    FreeRegions();
    RemoveTimer();
    FreeXPThemeHandles();
}

// ---- settings ----

void TZEVSpinButton::SetBtns(TZEVSpinButtons Value) {
    if (FBtns == Value) return;
    FBtns = Value;
    Invalidate();
}

void TZEVSpinButton::SetSkew(bool Value) {
    if (FSkew == Value) return;
    FSkew = Value;
    if (!ComponentState().contains(csLoading)) Invalidate();
}

void TZEVSpinButton::SetDown(TZEVSpinButtonState Value) {
    if (FDown == Value) return;
    FDown = Value;
    Invalidate();
}

bool TZEVSpinButton::SimpleMode() {
    return FBtns == TZEVSpinButtons{sbUp, sbDown} && (UseXP() || (FExtStyle == seSpinEdit && !FSkew));
}

// Counts the shown buttons that come before this one. With {sbUp, sbLeft}, sbUp gets 0 and sbLeft
// 1. A button outside the set gets a number too (sbDown would get 1), so callers check FBtns or
// the region first.
int TZEVSpinButton::SlotOf(TZEVSingleSpinButton Button) const {
    int slot = 0;
    for (TZEVSingleSpinButton b : SpinOrder) {
        if (b == Button) return slot;
        if (FBtns.contains(b)) ++slot;
    }
    return slot;
}

// ---- themes ----

void TZEVSpinButton::CreateXPThemeHandles() {
    FreeXPThemeHandles();
    if (!UseXP() || Parent() == nullptr) return;
    FScrollTheme = ZEVOpenThemeData(Parent()->Handle(), u"SCROLLBAR");
    FSpinTheme = ZEVOpenThemeData(Parent()->Handle(), u"SPIN");
}

void TZEVSpinButton::FreeXPThemeHandles() {
    const auto& ux = ZEVUxTheme();
    for (HTHEME* h : {&FScrollTheme, &FSpinTheme}) {
        if (*h != nullptr && ux.CloseThemeData != nullptr) ux.CloseThemeData(*h);
        *h = nullptr;
    }
}

void TZEVSpinButton::DoThemeChanged() {
    TZEVGraphicControl::DoThemeChanged();
    FreeXPThemeHandles();
    CreateXPThemeHandles();
    Invalidate();
}

// ---- the strip and the regions ----

void TZEVSpinButton::FreeRegions() {
    for (HRGN& r : FRegions) {
        if (r != nullptr) DeleteObject(r);
        // Null means that the button has no region: Paint skips it, and CheckRgn leaves its state
        // alone while the control is enabled.
        r = nullptr;
    }
}

void TZEVSpinButton::CreateStates() {
    FreeRegions();
    const int w = Width(), h = Height();
    int count = 0;
    for (TZEVSingleSpinButton b : SpinOrder)
        if (FBtns.contains(b)) ++count;
    const bool simple = SimpleMode();
    const bool themed = UseXP();
    // A halved cell can be shorter than its region: a height of 21 gives cells of 10, while the up
    // region takes 11 rows and the down region 10. CopyRect in Paint stretches the cell to the
    // region's box.
    FCellHeight = (simple || (themed && FExtStyle == seSpinEdit)) ? h / 2 : h;
    // Four cells per button lie side by side, so two buttons 20 wide need 160 pixels. The minimum
    // of 1 keeps the bitmap from being empty when the control has no size.
    FStrip->SetSize(std::max(count * 4 * w, 1), std::max(FCellHeight, 1));

    for (TZEVSingleSpinButton b : SpinOrder)
        if (OnlyButton(FBtns, b)) FRegions[b] = CreateRectRgn(0, 0, w, h);
    if (FBtns == TZEVSpinButtons{sbUp, sbDown}) {
        if (!FSkew || themed) {
            const int h2 = h / 2 + h % 2;
            FRegions[sbUp] = CreateRectRgn(0, 0, w, h2);
            FRegions[sbDown] = CreateRectRgn(0, h2, w, h);
        } else {
            // The diagonal runs from bottom left to top right; sbUp gets the triangle above it and
            // sbDown the one below.
            const TPoint up[3] = {{0, h}, {w, 0}, {0, 0}};
            const TPoint down[3] = {{0, h}, {w, h}, {w, 0}};
            FRegions[sbUp] = CreatePolygonRgn(up, 3, ALTERNATE);
            FRegions[sbDown] = CreatePolygonRgn(down, 3, ALTERNATE);
        }
    }

    if (themed || simple) {
        if (themed && FScrollTheme == nullptr && FSpinTheme == nullptr) CreateXPThemeHandles();
        for (TZEVSingleSpinButton b : SpinOrder) {
            if (!FBtns.contains(b)) continue;
            if (themed) DrawThemedCells(SlotOf(b), b, FCellHeight);
            else DrawSimpleCells(SlotOf(b), b, FCellHeight);
        }
        return;
    }
    for (TZEVSingleSpinButton b : SpinOrder)
        if (FBtns.contains(b)) DrawState(b, SlotOf(b));
}

void TZEVSpinButton::DrawThemedCells(int Slot, TZEVSingleSpinButton Button, int CellHeight) {
    const auto& ux = ZEVUxTheme();
    if (ux.DrawThemeBackground == nullptr) return;
    TCanvas* c = FStrip->Canvas();
    // Spin parts: 1 up, 2 down, 3 right, 4 left; the scroll-bar arrow's first state of
    // each direction: up 1, down 5, left 9, right 13.
    static constexpr int SpinPart[4] = {1, 2, 4, 3};
    static constexpr int ArrowFirst[4] = {1, 5, 9, 13};
    // The counter follows TZEVButtonPartState, whose order of normal, hot, pressed and disabled is
    // also the theme's. Spin states start at 1 for each part, so a pressed down button is part 2,
    // state 3; the arrow states are numbered through, so there it is 5 + 2 = 7.
    for (int s = 0; s < 4; ++s) {
        const TRect r{(Slot * 4 + s) * Width(), 0, (Slot * 4 + s + 1) * Width(), CellHeight};
        if (FExtStyle == seSpinEdit)
            ux.DrawThemeBackground(FSpinTheme, c->Handle(), SpinPart[Button], s + 1, &r, nullptr);
        else
            ux.DrawThemeBackground(FScrollTheme, c->Handle(), 1, ArrowFirst[Button] + s, &r, nullptr);
    }
}

void TZEVSpinButton::DrawSimpleCells(int Slot, TZEVSingleSpinButton Button, int CellHeight) {
    TCanvas* c = FStrip->Canvas();
    const int w = Width();
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(Color());
    c->FillRect({Slot * 4 * w, 0, (Slot + 1) * 4 * w, CellHeight});
    for (int s = 0; s < 4; ++s) {
        const int left = (Slot * 4 + s) * w;
        TRect r{left, 0, left + w, CellHeight};
        HDC dc = c->Handle();
        if (s == bpsPressed) {
            // BF_ADJUST shrinks r by the edge just drawn, so the second edge lands inside the
            // first.
            DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
            DrawEdge(dc, &r, BDR_SUNKENINNER, BF_TOPLEFT | BF_ADJUST);
        } else {
            DrawEdge(dc, &r, BDR_RAISEDOUTER, BF_RECT | BF_SOFT | BF_ADJUST);
            DrawEdge(dc, &r, BDR_RAISEDINNER, BF_BOTTOMRIGHT | BF_ADJUST);
        }
        const int x = left + w / 2 - 1 - (Button == sbDown ? 1 : 0);
        const int y = CellHeight / 2 - 2;
        const TColor color = s == bpsHot ? FHotColor : clBlack;
        ZEVDrawTriangle(c, x, y, 3, color, Button == sbDown, s != bpsDisabled);
    }
}

void TZEVSpinButton::DrawArrow(TCanvas* C, TZEVSingleSpinButton Button, TZEVButtonPartState State, int W, int H) {
    const TColor color = State == bpsHot ? FHotColor : State == bpsDisabled ? clGray : clBlack;
    const bool enabled = State != bpsDisabled;
    const bool pressed = State == bpsPressed;
    if (FBtns == TZEVSpinButtons{sbUp, sbDown} && FSkew) {
        if (Button == sbUp) {
            // In a skewed pair the arrows sit near one quarter and three quarters of the cell,
            // each in its own triangle: with W and H of 19, the up arrow is placed at 3, 3 and the
            // down arrow at 12, 12.
            ZEVDrawTriangle(C, SpinRound(W / 4.0 - 2), SpinRound(H / 4.0 - 2), 3, color, false, enabled);
            if (pressed) SpinLine(C, clGray, W - 1, 0, 0, H - 1);
            // The end point lies one step past the last pixel wanted, because LineTo leaves its
            // end pixel out.
            SpinLine(C, pressed ? clWhite : clSilver, W - 1, 0, -1, H);
        } else {
            ZEVDrawTriangle(C, SpinRound(3 * W / 4.0 - 2), SpinRound(3 * H / 4.0 - 2), 3, color, true, enabled);
            SpinLine(C, pressed ? clGray : clWhite, W, -1, -1, H);
            if (pressed) SpinLine(C, clSilver, W, 0, 0, H);
        }
        return;
    }
    switch (Button) {
    case sbUp:
        ZEVDrawTriangle(C, SpinRound(W / 2.0 - 2), SpinRound(H / 2.0 - 2), 3, color, false, enabled);
        break;
    case sbDown:
        ZEVDrawTriangle(C, SpinRound(W / 2.0 - 3), SpinRound(H / 2.0 - 2), 3, color, true, enabled);
        break;
    case sbLeft: {
        // The tip is at a, b. With W and H of 20 it is 8, 9, the other corners are 10, 7 and 10,
        // 11, and the flood starts at 9, 9.
        const int a = SpinRound(W / 2.0 - 2), b = SpinRound(H / 2.0 - 1);
        const TPoint p[3] = {{a, b}, {a + 2, b - 2}, {a + 2, b + 2}};
        SpinFilledTriangle(C, p, {a + 1, b}, color);
        break;
    }
    case sbRight: {
        const int a = SpinRound(W / 2.0), b = SpinRound(H / 2.0 - 1);
        const TPoint p[3] = {{a, b}, {a - 2, b - 2}, {a - 2, b + 2}};
        SpinFilledTriangle(C, p, {a - 1, b}, color);
        break;
    }
    }
}

void TZEVSpinButton::DrawState(TZEVSingleSpinButton Button, int Slot) {
    const int w = Width(), h = Height();
    // Drawing goes through a bitmap of one cell's size, so lines that run past the edge, such as
    // the diagonals in DrawArrow, are cut off and do not reach the neighbouring cells.
    TBitmap cell;
    cell.SetSize(std::max(w, 1), std::max(h, 1));
    TCanvas* c = cell.Canvas();
    for (int s = 0; s < 4; ++s) {
        c->Brush()->SetStyle(bsSolid);
        c->Brush()->SetColor(Color());
        c->FillRect({0, 0, w, h});
        TRect frame{0, 0, FExtStyle == seSpinScrollBar ? w : w - 1, h - 1};
        const int fw = frame.Width(), fh = frame.Height();
        ZEVDrawStdFrame(c, frame, s == bpsPressed ? lsLowered : FFrameStyle, 0);
        DrawArrow(c, Button, static_cast<TZEVButtonPartState>(s), fw, fh);
        FStrip->Canvas()->CopyRect({(Slot * 4 + s) * w, 0, (Slot * 4 + s + 1) * w, h}, c, {0, 0, w, h});
    }
}

// ---- painting ----

void TZEVSpinButton::Paint() {
    if (Parent() == nullptr || !Parent()->Showing() || SpinBusy(Parent()) || SpinBusy(this)) return;
    // The strip is rebuilt at each paint, so setters that only store a value, such as SetHotColor,
    // show their effect at the next one.
    CreateStates();
    TCanvas* c = Canvas();
    const bool simple = SimpleMode();
    const int w = Width();
    for (TZEVSingleSpinButton b : SpinOrder) {
        if (FRegions[b] == nullptr) continue;
        TRect box;
        GetRgnBox(FRegions[b], &box);
        // The state picks the cell within the slot: slot 1, pressed (2) and a width of 20 give (4
        // + 2) * 20 = 120.
        const int cellLeft = (SlotOf(b) * 4 + FStates[b]) * w;
        const TRect cell{cellLeft, 0, cellLeft + w, FCellHeight};
        if (simple) {
            c->CopyRect(box, FStrip->Canvas(), cell);
            continue;
        }
        TBitmap one;
        one.SetSize(std::max(w, 1), std::max(FCellHeight, 1));
        one.Canvas()->CopyRect({0, 0, w, FCellHeight}, FStrip->Canvas(), cell);
        // The region is in the control's coordinates; the clip wants the device's.
        HDC dc = c->Handle();
        TPoint origin;
        GetViewportOrgEx(dc, &origin);
        // A copy is moved to device coordinates, since the stored region must stay in the
        // control's for CheckRgn.
        HRGN clip = CreateRectRgn(0, 0, 0, 0);
        CombineRgn(clip, FRegions[b], nullptr, RGN_COPY);
        OffsetRgn(clip, origin.X, origin.Y);
        // RGN_AND keeps the clipping already in force, and RestoreDC takes this button's clip away
        // before the next one is drawn. Windows copies a region when it is selected as a clip, so
        // the handle can be deleted afterwards.
        const int saved = SaveDC(dc);
        ExtSelectClipRgn(dc, clip, RGN_AND);
        c->CopyRect(box, one.Canvas(), {0, 0, w, FCellHeight});
        RestoreDC(dc, saved);
        DeleteObject(clip);
    }
}

// ---- mouse ----

bool TZEVSpinButton::CheckRgn(TZEVSingleSpinButton Button, TShiftState Shift, int X, int Y) {
    TZEVButtonPartState& state = FStates[Button];
    const TZEVButtonPartState old = state;
    if (!Enabled()) {
        state = bpsDisabled;
    } else if (FRegions[Button] != nullptr) {
        // Only the held left button counts, not where it went down: dragging onto a button makes
        // it bpsPressed, and dragging off makes it bpsNormal.
        if (PtInRegion(FRegions[Button], X, Y)) state = Shift.contains(ssLeft) ? bpsPressed : bpsHot;
        else state = bpsNormal;
    }
    return state != old;
}

void TZEVSpinButton::Fire(TZEVSingleSpinButton Button) {
    const TNotifyEvent* events[4] = {&OnUpClick, &OnDownClick, &OnLeftClick, &OnRightClick};
    if (*events[Button]) (*events[Button])(this);
}

void TZEVSpinButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TZEVGraphicControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft || !Enabled()) return;
    if (FRegions[sbUp] == nullptr && FRegions[sbDown] == nullptr && FRegions[sbLeft] == nullptr &&
        FRegions[sbRight] == nullptr)
        CreateStates();  // a press before the first paint
    // A click needs a change of state, such as hot to pressed; a button that is already bpsPressed
    // does not fire again here.
    for (TZEVSingleSpinButton b : SpinOrder)
        if (CheckRgn(b, Shift, X, Y)) Fire(b);
    if (FTimer == nullptr)
        FTimer = new TZEVTimer(FRepeatingInterval + 200, [this](TObject* S) { TimerExpired(S); }, true,
                               FUseGlobalTimer);
    // TimerExpired shortens the interval, so each press sets the longer first wait again: with
    // 100, the first repeat comes after 300 ms and later ones 100 ms apart.
    FTimer->SetInterval(FRepeatingInterval + 200);
    FTimer->SetEnabled(true);
    Repaint();
}

void TZEVSpinButton::MouseMove(TShiftState Shift, int X, int Y) {
    TZEVGraphicControl::MouseMove(Shift, X, Y);
    for (TZEVSingleSpinButton b : SpinOrder) {
        if (CheckRgn(b, Shift, X, Y)) {
            Repaint();
            return;
        }
    }
}

void TZEVSpinButton::MouseLeave() { MouseMove(TShiftState{}, -1, -1); }

void TZEVSpinButton::TimerExpired(TObject*) {
    FTimer->SetInterval(FRepeatingInterval);
    // Without the mouse capture nothing fires. With it, only buttons still bpsPressed do, so
    // dragging off pauses the repeat and coming back resumes it.
    if (!MouseCapture()) return;
    try {
        for (TZEVSingleSpinButton b : SpinRepeatOrder)
            if (FStates[b] == bpsPressed) Fire(b);
    } catch (...) {
        // A handler that throws would otherwise be called again at the next tick. FTimer is null
        // afterwards, so the next press makes a new timer.
        RemoveTimer();
        throw;
    }
}

void TZEVSpinButton::RemoveTimer() {
    if (FTimer == nullptr) return;
    TZEVTimer* gone = FTimer;
    // The field is cleared before the delete, so it does not point at a dead timer, and a null
    // FTimer makes a second call harmless.
    FTimer = nullptr;
    gone->OnTimer = nullptr;
    gone->SetEnabled(false);
    delete gone;
}

void TZEVSpinButton::WndProc(TMessage& Message) {
    if (Message.Msg == CM_ENABLEDCHANGED) {
        TZEVGraphicControl::WndProc(Message);
        // CheckRgn runs only on mouse events, so the states are set here to show the change while
        // the mouse is still.
        for (TZEVButtonPartState& s : FStates) s = Enabled() ? bpsNormal : bpsDisabled;
        Repaint();
        return;
    }
    TZEVGraphicControl::WndProc(Message);
}
