// The chart panel: construction, properties, the drawing cycle, frame and bevels,
// listeners, mouse and window messages, copying.
#include "charts/canvas/DiaProcs.h"
#include "charts/canvas/DiaProcsUnit.h"

#include "platform/rtl/Filer.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/ui/Forms.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/Windows.h"

// Runs a window control that redraws itself from its properties. Property setters store a value
// and call Invalidate, which marks the canvas buffer stale and asks the window to repaint; Paint
// then shows the buffer again or runs Draw. Draw fixes ChartBounds, derives ChartRect, size and
// centre from them, calls InternalDraw and shows the result, so InternalDraw can rely on those
// fields. Off-screen drawing takes the same path through NonBufferDraw and therefore shares these
// fields and the one canvas with the window. AllowRepaint switches all Invalidate requests off,
// and mouse input goes to the inherited handlers before the listeners.
bool DiaClipWhenPrinting = true;
bool DiaClipWhenMetafiling = true;
bool DiaEraseBack = false;
bool PrintDiaPanel = false;

namespace {

// The panel's frame: hidden, with flat ends, which is also what it streams against.
class TPanelBorderPen : public TChartHiddenPen {
public:
    explicit TPanelBorderPen(TNotifyEvent ChangeEvent) : TChartHiddenPen(std::move(ChangeEvent)) {
        SetEndStyle(esFlat);
        FDefaultEndStyle = esFlat;
    }
};

}  // namespace

TCustomPanelNoCaption::TCustomPanelNoCaption(TComponent* AOwner) : TCustomPanel(AOwner) {
    SetControlStyle(ControlStyle().exclude(csSetCaption));
}

// ---- listeners

Integer TDiaEventListeners::IndexOf(IDiaEventListener* Listener) const {
    // Listeners are matched by pointer identity, not by content.
    for (std::size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i].get() == Listener) return static_cast<Integer>(i);
    return -1;
}

Integer TDiaEventListeners::Add(IDiaEventListener* Listener) {
    const Integer at = IndexOf(Listener);
    // A listener added twice keeps its single entry and single reference, so one Remove is enough
    // to take it off.
    if (at >= 0) return at;
    FItems.emplace_back(Listener);
    return Count() - 1;
}

Integer TDiaEventListeners::Remove(IDiaEventListener* Listener) {
    const Integer at = IndexOf(Listener);
    // Erasing moves later listeners down by one, so indexes returned earlier by Add or IndexOf may
    // no longer fit.
    if (at >= 0) FItems.erase(FItems.begin() + at);
    return at;
}

// ---- construction

TCustomDiaPanel::TCustomDiaPanel(TComponent* AOwner) : TCustomPanelNoCaption(AOwner) {
    StartDiaProcsUnit();
    FListeners = std::make_unique<TDiaEventListeners>();
    SetWidth(400);
    SetHeight(250);
    DepthPerSeries = true;
    FControlCanvas = TCustomControl::Canvas();
    FView3D = true;
    FView3DOptions = new TView3DOptions(this);
    FCanvas = new TDiaCanvas3D();
    FCanvas->SetCanvas(FControlCanvas);
    FMargins = {3, 4, 3, 4};
    FPrintProportional = true;
    PrintResolution = 0;
    FPrintMargins = {15, 15, 15, 15};
    SavedCursor = Cursor();
    FPanning = new TZoomPanning();
    // One notifier serves both the shadow and the frame pen; it goes through the virtual
    // CanvasChanged, so a derived panel can react to their changes as well.
    const TNotifyEvent changed = [this](TObject* Sender) { CanvasChanged(Sender); };
    FShadow = new TDiaShadow(changed);
    FBorder = new TPanelBorderPen(changed);
    // This clears the global switch, so creating one panel in the designer turns background
    // erasing off for every panel in the process.
    if (DiaEraseBack && ComponentState().contains(csDesigning)) DiaEraseBack = false;
    AllowRepaint = true;
}

TCustomDiaPanel::~TCustomDiaPanel() {
    delete FCanvas;
    // Invalidate and Resize test this pointer, so it must be null before the remaining parts and
    // the base class are torn down, as they may still report changes.
    FCanvas = nullptr;
    delete FBorder;
    delete FShadow;
    delete FView3DOptions;
    delete FPanning;
    FListeners.reset();
}

// The panel takes ownership of NewCanvas and deletes the old canvas, so pointers obtained earlier
// from Canvas() become invalid.
void TCustomDiaPanel::SetInternalCanvas(TCanvas3D* NewCanvas) {
    if (NewCanvas == nullptr) return;
    NewCanvas->SetCanvas(FControlCanvas);
    if (FCanvas != nullptr) {
        const bool old = AllowRepaint;
        // With repainting off, changes reported while the settings are copied cannot trigger a
        // redraw halfway through the exchange. The previous value is put back rather than true,
        // since the caller may have switched repainting off itself.
        AllowRepaint = false;
        NewCanvas->Assign(FCanvas);
        AllowRepaint = old;
        delete FCanvas;
    }
    FCanvas = NewCanvas;
    if (AllowRepaint) Repaint();
}

void TCustomDiaPanel::Loaded() {
    TCustomPanelNoCaption::Loaded();
    // The constructor saved the cursor before the streamed properties were read, so it is taken
    // again here; WndProc restores this one when the mouse leaves.
    SavedCursor = Cursor();
    // SetBorderRound does not shape the window while loading, so the region is applied here, once
    // the final size is known.
    if (FBorderRound > 0) SetControlRounded();
}

// ---- properties

void TCustomDiaPanel::SetBooleanProperty(bool& Variable, bool Value) {
    if (Variable != Value) {
        Variable = Value;
        Invalidate();
    }
}

void TCustomDiaPanel::SetIntegerProperty(Integer& Variable, Integer Value) {
    if (Variable != Value) {
        Variable = Value;
        Invalidate();
    }
}

void TCustomDiaPanel::SetColorProperty(TColor& Variable, TColor Value) {
    if (Variable != Value) {
        Variable = Value;
        Invalidate();
    }
}

void TCustomDiaPanel::SetDoubleProperty(double& Variable, double Value) {
    // The comparison is exact, with no tolerance. A NaN never equals itself, so storing one
    // repaints each time.
    if (Variable != Value) {
        Variable = Value;
        Invalidate();
    }
}

void TCustomDiaPanel::SetStringProperty(String& Variable, const String& Value) {
    if (Variable != Value) {
        Variable = Value;
        Invalidate();
    }
}

void TCustomDiaPanel::SetView3D(bool Value) {
    if (FView3D == Value) return;
    SetBooleanProperty(FView3D, Value);
    // The event lives on the stack, so listeners must not keep the pointer after DiaEvent returns.
    // They are told after the new value is stored and can read it from View3D().
    TDiaView3DEvent event;
    BroadcastDiaEvent(&event);
}

Integer TCustomDiaPanel::GetMargin(Integer Index) const {
    switch (Index) {
    case 0: return FMargins.Left;
    case 1: return FMargins.Top;
    case 2: return FMargins.Right;
    // Any index other than 0, 1 or 2 means the bottom margin, here and in SetMargin.
    default: return FMargins.Bottom;
    }
}

void TCustomDiaPanel::SetMargin(Integer Index, Integer Value) {
    switch (Index) {
    case 0: SetIntegerProperty(FMargins.Left, Value); break;
    case 1: SetIntegerProperty(FMargins.Top, Value); break;
    case 2: SetIntegerProperty(FMargins.Right, Value); break;
    default: SetIntegerProperty(FMargins.Bottom, Value); break;
    }
}

void TCustomDiaPanel::SetMarginUnits(TDiaUnits Value) {
    if (FMarginUnits != Value) {
        FMarginUnits = Value;
        Invalidate();
    }
}

void TCustomDiaPanel::SetBorderRound(Integer Value) {
    if (FBorderRound == Value) return;
    FBorderRound = Value;
    // While loading, the size and parent may not be final; Loaded applies the rounding instead.
    if (!IsLoading()) SetControlRounded();
    Invalidate();
}

void TCustomDiaPanel::SetMonochrome(bool Value) {
    if (FCanvas->Monochrome() != Value) {
        FCanvas->SetMonochrome(Value);
        Invalidate();
    }
}

void TCustomDiaPanel::SetBufferedDisplay(bool Value) { FCanvas->SetUseBuffer(Value); }

// The border style has no field of its own: it is read from and written to the visibility of the
// frame pen.
TBorderStyle TCustomDiaPanel::GetBorderStyle() const { return FBorder->Visible() ? bsSingle : bsNone; }

void TCustomDiaPanel::SetTheBorderStyle(TBorderStyle Value) { FBorder->SetVisible(Value == bsSingle); }

TRect TCustomDiaPanel::GetPrintMargins() const {
    return {FPrintMargins.Left, FPrintMargins.Top, FPrintMargins.Right, FPrintMargins.Bottom};
}

void TCustomDiaPanel::SetPrintMargins(const TRect& Value) {
    FPrintMargins = {Value.Left, Value.Top, Value.Right, Value.Bottom};
}

void TCustomDiaPanel::SetBrushCanvas(TColor AColor, TChartBrush* ABrush, TColor ABackColor) {
    // A pattern in its own back colour could not be seen: red on red becomes black on red, and
    // black on black becomes white on black. A solid brush keeps its colour.
    if (ABrush->Style() != bsSolid && AColor == ABackColor) AColor = ABackColor == clBlack ? clWhite : clBlack;
    FCanvas->AssignBrush(ABrush, AColor, ABackColor);
}

TPoint TCustomDiaPanel::GetCursorPos() {
    TPoint p;
    ::GetCursorPos(&p);
    return ScreenToClient(p);
}

TRect TCustomDiaPanel::GetRectangle() {
    if (Parent() != nullptr) return ClientRect();
    // Without a parent there may be no window to ask for a client rectangle, so the control's own
    // size is used.
    return {0, 0, Width(), Height()};
}

bool TCustomDiaPanel::IsScreenHighColor() {
    if (FCanvas->SupportsFullRotation()) return true;
    HDC dc = FCanvas->Handle();
    // Colour depth is bits per pixel times planes: 24 x 1 passes, 8 x 1 does not. The limit of 15
    // lets 15-bit and 16-bit modes count as high colour.
    return GetDeviceCaps(dc, BITSPIXEL) * GetDeviceCaps(dc, PLANES) >= 15;
}

double ScreenRatio(TCanvas* ACanvas) {
    const int vertical = GetDeviceCaps(ACanvas->Handle(), VERTSIZE);
    // Guards the division; callers must be ready for a ratio of 0. A device of 320 by 200 mm gives
    // 1.6.
    if (vertical == 0) return 0;
    return static_cast<double>(GetDeviceCaps(ACanvas->Handle(), HORZSIZE)) / vertical;
}

// Plain screen drawing may clip. When printing and metafiling are both on, either global switch is
// enough to allow it, and a canvas with full rotation refuses in every case.
bool TCustomDiaPanel::CanClip() {
    if (FCanvas->SupportsFullRotation()) return false;
    if (!Printing && !FCanvas->Metafiling) return true;
    if (Printing && DiaClipWhenPrinting) return true;
    return FCanvas->Metafiling && DiaClipWhenMetafiling;
}

// ---- the drawing cycle

TColor TCustomDiaPanel::GetBackColor() { return Color(); }

void TCustomDiaPanel::InternalDraw(const TRect&) {}

void TCustomDiaPanel::CanvasChanged(TObject*) { Invalidate(); }

void TCustomDiaPanel::Invalidate() {
    // A request made while AllowRepaint is false is dropped, not postponed; whoever turned it off
    // has to repaint afterwards.
    if (!AllowRepaint) return;
    // The canvas is made after the inherited parts and let go before them.
    if (FCanvas != nullptr) FCanvas->Invalidate();
    TCustomPanelNoCaption::Invalidate();
}

void TCustomDiaPanel::CalcChartRect() {
    if (CustomChartRect) return;
    const Integer w = ChartBounds.Width(), h = ChartBounds.Height();
    // The frame is the sum of border width, each bevel present and the visible frame pen, and it
    // is taken off all four sides.
    Integer frame = BorderWidth();
    if (BevelInner() != bvNone) frame += BevelWidth();
    if (BevelOuter() != bvNone) frame += BevelWidth();
    if (FBorder->Visible()) frame += FBorder->Width();
    TDiaMargins m = FMargins;
    // Percent margins refer to the drawing's bounds, not to the control, so they scale with the
    // target. For bounds of 400 x 250 and margins 3, 4, 3, 4 this gives 12, 10, 12, 10; with a
    // frame of 1 the chart rectangle is (13, 11, 387, 239). Integer division drops fractions.
    if (FMarginUnits == muPercent) m = {m.Left * w / 100, m.Top * h / 100, m.Right * w / 100, m.Bottom * h / 100};
    ChartRect = {ChartBounds.Left + frame + m.Left, ChartBounds.Top + frame + m.Top,
                 ChartBounds.Right - frame - m.Right, ChartBounds.Bottom - frame - m.Bottom};
    if (FShadow->Visible()) {
        const Integer hs = FShadow->HorizSize(), vs = FShadow->VertSize();
        // Room for the shadow is twice its size, taken from the side its sign selects: a size of 3
        // lowers Right by 6, a size of -3 raises Left by 6.
        if (hs > 0) ChartRect.Right -= 2 * hs;
        else ChartRect.Left += 2 * -hs;
        if (vs > 0) ChartRect.Bottom -= 2 * vs;
        else ChartRect.Top += 2 * -vs;
    }
}

void TCustomDiaPanel::ReCalcWidthHeight() {
    // Large margins can push the sides past each other, so a computed rectangle is repaired before
    // use; a rectangle set by the user is taken as it is.
    if (!CustomChartRect) {
        if (ChartRect.Left < ChartBounds.Left) ChartRect.Left = ChartBounds.Left;
        if (ChartRect.Top < ChartBounds.Top) ChartRect.Top = ChartBounds.Top;
        // Crossed sides give a width of 1: Left 60 and Right 40 become 60 and 61. Equal sides take
        // the control's full width instead. Heights follow the same rule.
        if (ChartRect.Right < ChartRect.Left) ChartRect.Right = ChartRect.Left + 1;
        else if (ChartRect.Right == ChartRect.Left) ChartRect.Right = ChartRect.Left + Width();
        if (ChartRect.Bottom < ChartRect.Top) ChartRect.Bottom = ChartRect.Top + 1;
        else if (ChartRect.Bottom == ChartRect.Top) ChartRect.Bottom = ChartRect.Top + Height();
    }
    ChartWidth = ChartRect.Right - ChartRect.Left;
    ChartHeight = ChartRect.Bottom - ChartRect.Top;
    RectCenter(ChartRect, ChartXCenter, ChartYCenter);
}

void TCustomDiaPanel::Draw(TCanvas* UserCanvas, const TRect& UserRect) {
    // InitWindow comes first because the bounds it returns, not UserRect itself, are what the
    // following steps measure from.
    ChartBounds = FCanvas->InitWindow(UserCanvas, FView3DOptions, Color(), FView3D, UserRect);
    CalcChartRect();
    ReCalcWidthHeight();
    InternalDraw(ChartBounds);
    FCanvas->ShowImage(UserCanvas, FControlCanvas, UserRect);
}

void TCustomDiaPanel::Draw() { Draw(FControlCanvas, ClientRect()); }

void TCustomDiaPanel::Paint() {
    // Printing uses the same canvas and chart rectangles, so a window paint arriving meanwhile
    // must not run the cycle.
    if (Printing) return;
    // A full drawing is needed only when the canvas could not show its stored picture again.
    if (!FCanvas->ReDrawBitmap()) Draw();
}

void TCustomDiaPanel::NonBufferDraw(TCanvas* ACanvas, const TRect& R) {
    const bool oldBuffered = BufferedDisplay();
    auto* gdi = dynamic_cast<TDiaCanvas3D*>(FCanvas);
    // KeepBitmap is set before buffering goes off and cleared after it is back on, so it covers
    // both switches. Other kinds of canvas leave gdi null and skip this.
    if (gdi != nullptr) gdi->KeepBitmap = true;
    SetBufferedDisplay(false);
    // The scope exit restores the buffering mode even when Draw throws.
    TScopeExit restore([&] {
        SetBufferedDisplay(oldBuffered);
        if (gdi != nullptr) {
            gdi->KeepBitmap = false;
            // Draw left ChartBounds and ChartRect describing R; the repaint computes them again
            // for the window.
            Invalidate();
        }
    });
    Draw(ACanvas, R);
}

void TCustomDiaPanel::DrawToMetaCanvas(TCanvas* ACanvas, const TRect& R) {
    // CanClip reads this flag, so it must be on for the whole drawing, and it is cleared on an
    // exception too.
    FCanvas->Metafiling = true;
    TScopeExit restoreMetafiling([&] { FCanvas->Metafiling = false; });
    NonBufferDraw(ACanvas, R);
}

// ---- frame and bevels

void DrawBevel(TCanvas3D* ACanvas, TBevelCut Bevel, TRect& R, Integer RoundSize, Integer Width) {
    if (Bevel == bvNone) return;
    const TColor highlight = clBtnHighlight, shadow = clBtnShadow;
    if (RoundSize <= 0) {
        // A raised bevel is light at top left and dark at bottom right, a lowered one the reverse;
        // any other style gets the highlight on both.
        const TColor topLeft = Bevel == bvLowered ? shadow : highlight;
        const TColor bottomRight = Bevel == bvRaised ? shadow : highlight;
        ACanvas->Frame3D(R, topLeft, bottomRight, Width);
        return;
    }
    // A rounded bevel is a single outline in one colour; Width only sets how far R then shrinks.
    // With Width 2, (0, 0, 100, 100) ends as (3, 3, 97, 97).
    ACanvas->Pen()->SetColor(Bevel == bvLowered ? shadow : highlight);
    R = {R.Left + 1, R.Top + 1, R.Right - 1, R.Bottom - 1};
    ACanvas->RoundRect(R, RoundSize, RoundSize);
    R = {R.Left + Width, R.Top + Width, R.Right - Width, R.Bottom - Width};
}

// Rect is a copy that shrinks after each ring, so the order of frame, outer bevel, border and
// inner bevel decides their nesting from outside in.
void TCustomDiaPanel::DrawPanelBevels(TRect Rect) {
    FCanvas->FrontPlaneBegin();
    // A clear brush keeps the outlines below from filling over the background already painted.
    FCanvas->Brush()->SetStyle(bsClear);
    if (FBorder->Visible()) {
        Integer a;
        if (FBorder->SmallDots()) {
            a = 1;
        } else {
            a = FBorder->Width() - 1;
            if (a > 0) {
                const Integer b = a / 2, c = b + a % 2;
                // A wide pen is centred on its outline, so the outline moves inwards by about half
                // the width to stay within the panel. For width 5, a is 4 and b and c are 2; the
                // square branch then raises a to 3, and the total inset is 2 + 3 = 5, the full pen
                // width.
                Rect = {Rect.Left + c, Rect.Top + c, Rect.Right - b, Rect.Bottom - b};
                a = b;
            }
        }
        FCanvas->AssignVisiblePen(FBorder);
        if (FBorderRound > 0) {
            --Rect.Right;
            --Rect.Bottom;
            FCanvas->RoundRect(Rect, FBorderRound, FBorderRound);
        } else {
            FCanvas->Rectangle(Rect);
            if (!FBorder->SmallDots()) ++a;
        }
        Rect = {Rect.Left + a, Rect.Top + a, Rect.Right - a, Rect.Bottom - a};
    }
    if (!Printing || PrintDiaPanel) {
        // The pen may still carry the frame's style and width, so it is reset before the bevels
        // use it.
        FCanvas->Pen()->SetStyle(psSolid);
        FCanvas->Pen()->SetWidth(1);
        FCanvas->Pen()->SetMode(pmCopy);
        DrawBevel(FCanvas, BevelOuter(), Rect, FBorderRound, BevelWidth());
        // The same colour on both sides makes a flat band, which sets the inner bevel off from the
        // outer one.
        if (BorderWidth() != 0) FCanvas->Frame3D(Rect, Color(), Color(), BorderWidth());
        DrawBevel(FCanvas, BevelInner(), Rect, FBorderRound, BevelWidth());
    }
    FCanvas->FrontPlaneEnd();
}

// ---- rounded window

void TCustomDiaPanel::SetControlRounded() {
    // SetWindowRgn sends window position messages that can lead back here through Resize;
    // FRounding stops that recursion. Without a parent there is no window to shape.
    if (Parent() == nullptr || FRounding) return;
    FRounding = true;
    HRGN region = FBorderRound > 0 ? CreateRoundRectRgn(0, 0, Width(), Height(), FBorderRound, FBorderRound)
                                   : nullptr;
    // A null region makes the window rectangular again. Once the call succeeds Windows owns the
    // region, so it must not be deleted or reused here.
    SetWindowRgn(Handle(), region, TRUE);
    FRounding = false;
}

void TCustomDiaPanel::Resize() {
    // The buffer holds the picture at the old size: the next paint draws anew.
    if (FCanvas != nullptr) FCanvas->Invalidate();
    TCustomPanelNoCaption::Resize();
    if (!IsLoading() && FBorderRound > 0) SetControlRounded();
}

// ---- events

TDiaEvent* TCustomDiaPanel::BroadcastDiaEvent(TDiaEvent* Event) {
    // No listener is called during destruction, when the panel is only partly alive.
    if (IsDestroying()) return Event;
    Event->Sender = this;
    const bool isMouse = dynamic_cast<TDiaMouseEvent*>(Event) != nullptr;
    for (Integer i = 0; i < FListeners->Count(); ++i) {
        FListeners->Get(i)->DiaEvent(Event);
        // A listener stops a mouse event from reaching the later ones by setting CancelMouse. The
        // test follows the call, so the first listener hears the event whatever the flag was
        // before; other kinds of event ignore it.
        if (isMouse && CancelMouse) break;
    }
    return Event;
}

void TCustomDiaPanel::BroadcastMouseEvent(TDiaMouseEventKind Kind, TMouseButton Button, TShiftState Shift, Integer X,
                                          Integer Y) {
    if (FListeners->Count() == 0) return;
    TDiaMouseEvent event;
    event.Event = Kind;
    event.Button = Button;
    event.Shift = Shift;
    event.X = X;
    event.Y = Y;
    BroadcastDiaEvent(&event);
}

void TCustomDiaPanel::RemoveListener(IDiaEventListener* Listener) { FListeners->Remove(Listener); }

void TCustomDiaPanel::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    // Cleared before the inherited handler, so that a cancel set for an earlier event does not
    // carry over into this one.
    CancelMouse = false;
    TCustomPanelNoCaption::MouseDown(Button, Shift, X, Y);
    BroadcastMouseEvent(meDown, Button, Shift, X, Y);
}

void TCustomDiaPanel::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TCustomPanelNoCaption::MouseUp(Button, Shift, X, Y);
    BroadcastMouseEvent(meUp, Button, Shift, X, Y);
}

void TCustomDiaPanel::MouseMove(TShiftState Shift, int X, int Y) {
    CancelMouse = false;
    TCustomPanelNoCaption::MouseMove(Shift, X, Y);
    if (FListeners->Count() > 0 && !ComponentState().contains(csDesigning))
        BroadcastMouseEvent(meMove, mbLeft, Shift, X, Y);
}

void TCustomDiaPanel::DblClick() {
    CancelMouse = false;
    TCustomPanelNoCaption::DblClick();
    // Abort raises the silent exception, so whatever the caller of DblClick would do next is
    // skipped.
    if (CancelMouse) Abort();
}

// ---- messages

void TCustomDiaPanel::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case CM_MOUSELEAVE:
        SetCursor(SavedCursor);
        // A panning drag ends when the mouse leaves; the message still goes on to the inherited
        // handler below.
        FPanning->Active = false;
        break;
    case CM_SYSCOLORCHANGE:
        TCustomPanelNoCaption::WndProc(Message);
        Invalidate();
        return;
    case WM_ERASEBKGND:
        if (DiaEraseBack) DefaultHandler(Message);
        // A result of 1 tells Windows the background is dealt with, which avoids flicker before
        // the panel paints over it.
        Message.Result = 1;
        return;
    case WM_GETDLGCODE:
        TCustomPanelNoCaption::WndProc(Message);
        // The inherited handler sets the result first; the flag is then added so that arrow keys
        // reach the panel instead of moving the focus.
        Message.Result |= DLGC_WANTARROWS;
        return;
    }
    TCustomPanelNoCaption::WndProc(Message);
}

void TCustomDiaPanel::CreateParams(TCreateParams& Params) {
    TCustomPanelNoCaption::CreateParams(Params);
    // A panel without a colour lets what lies beneath it show, so Windows is asked to paint it
    // after the siblings below.
    if (Color() == clNone) Params.ExStyle |= WS_EX_TRANSPARENT;
}

// ---- copying and streaming

void TCustomDiaPanel::Assign(TPersistent* Source) {
    auto* panel = dynamic_cast<TCustomDiaPanel*>(Source);
    if (panel == nullptr) {
        TCustomPanelNoCaption::Assign(Source);
        return;
    }
    // Owned objects are copied through their own Assign, so the two panels never share a pen,
    // shadow or view. Plain fields are written directly, without a repaint for each.
    FBorder->Assign(panel->FBorder);
    FBorderRound = panel->FBorderRound;
    SetBufferedDisplay(panel->BufferedDisplay());
    FPrintMargins = panel->FPrintMargins;
    FPrintProportional = panel->FPrintProportional;
    PrintResolution = panel->PrintResolution;
    FMargins = panel->FMargins;
    FMarginUnits = panel->FMarginUnits;
    SetMonochrome(panel->Monochrome());
    FShadow->Assign(panel->FShadow);
    FView3D = panel->FView3D;
    FView3DOptions->Assign(panel->FView3DOptions);
    SetColor(panel->Color());
}

void TCustomDiaPanel::AssignTo(TPersistent* Dest) {
    if (auto* graphic = dynamic_cast<TGraphic*>(Dest)) {
        // The bitmap belongs to this function and is freed on return, also when the assignment
        // throws. TPicture needs its own branch because it holds a graphic rather than being one.
        std::unique_ptr<TBitmap> bitmap(DiaCreateBitmap());
        graphic->Assign(bitmap.get());
    } else if (auto* picture = dynamic_cast<TPicture*>(Dest)) {
        std::unique_ptr<TBitmap> bitmap(DiaCreateBitmap());
        picture->Assign(bitmap.get());
    } else {
        TCustomPanelNoCaption::AssignTo(Dest);
    }
}

void TCustomDiaPanel::ReadBorderStyle(TReader* Reader) { FBorder->SetVisible(Reader->ReadIdent() == "bsSingle"); }

void TCustomDiaPanel::DefineProperties(TFiler* Filer) {
    TCustomPanelNoCaption::DefineProperties(Filer);
    // With no writer and a false flag, BorderStyle is read from a stream but not written; the
    // value ends up as the visibility of the frame pen.
    Filer->DefineProperty("BorderStyle", [this](TReader* Reader) { ReadBorderStyle(Reader); }, nullptr, false);
}
