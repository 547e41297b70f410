// The base label (blinking, accelerator, smoothing) and the label with a bevel, text
// effects and rotation.
#include "controls/ZEVLabel.h"

#include "controls/ZEVSimplePanel.h"
#include "controls/base/ZEVSysIn.h"
#include "controls/base/ZEVTimer.h"
#include "controls/base/Zevutils.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/TextLayout.h"
#include "platform/ui/Controls.h"

namespace {

// The DrawText flags of each alignment (a multi-line text aligns only horizontally).
constexpr unsigned LabelAlignFlags[] = {DT_LEFT,   DT_CENTER,           DT_RIGHT,
                                        DT_VCENTER, DT_CENTER | DT_VCENTER, DT_RIGHT | DT_VCENTER,
                                        DT_BOTTOM, DT_CENTER | DT_BOTTOM, DT_RIGHT | DT_BOTTOM};

bool LabelBusy(const TComponent* C) {
    // Properties arrive one at a time while the label is being read, so CorrectBounds leaves the
    // size alone until Loaded measures at the end.
    const TComponentState s = C->ComponentState();
    return s.contains(csLoading) || s.contains(csReading);
}

}  // namespace

// ---- TZEVBaseLabel ----

TZEVBaseLabel::TZEVBaseLabel(TComponent* AOwner) : TZEVBaseGraphicControl(AOwner) {}

TZEVBaseLabel::~TZEVBaseLabel() { FreeTwinkleTimer(); }

bool TZEVBaseLabel::GetBool(int Index) const {
    switch (Index) {
    case 0: return FAutoSize;
    case 1: return FMultiLine;
    case 2: return FShowAccelChar;
    case 3: return FTwinkle;
    default: return false;
    }
}

void TZEVBaseLabel::SetBool(int Index, bool Value) {
    switch (Index) {
    case 0:
        if (FAutoSize == Value) return;
        FAutoSize = Value;
        CorrectBounds();
        return;
    case 1:
        if (FMultiLine == Value) return;
        FMultiLine = Value;
        GetChange(nullptr);
        return;
    case 2:
        if (FShowAccelChar == Value) return;
        FShowAccelChar = Value;
        Invalidate();
        return;
    case 3:
        if (FTwinkle == Value) return;
        FTwinkle = Value;
        // The old timer goes first, so there is at most one. The new one takes UseGlobalTimer as
        // it stands now; a later change of it waits until Twinkle is switched on again.
        FreeTwinkleTimer();
        if (Value && !ComponentState().contains(csDesigning)) {
            FTwinkleTimer = new TZEVTimer(static_cast<Word>(FTwinkleVisible),
                                          [this](TObject* S) { TwinkleTimer(S); }, Enabled(), FUseGlobalTimer);
        } else {
            // Switching off during the hidden phase would otherwise leave the caption invisible.
            FTwinkleShown = true;
            Invalidate();
        }
        return;
    default: return;
    }
}

Integer TZEVBaseLabel::GetInteger(int Index) const {
    return Index == 0 ? FTwinkleVisible : Index == 1 ? FTwinkleInVisible : 0;
}

// The timer takes either value through a cast to Word, so the usable range is 0 to 65535.
void TZEVBaseLabel::SetInteger(int Index, Integer Value) {
    if (Index == 0) FTwinkleVisible = Value;
    else if (Index == 1) FTwinkleInVisible = Value;
}

void TZEVBaseLabel::FreeTwinkleTimer() {
    if (FTwinkleTimer == nullptr) return;
    TZEVTimer* t = FTwinkleTimer;
    // The field is cleared before the timer is taken apart, so a tick arriving meanwhile ends at
    // the null test in TwinkleTimer.
    FTwinkleTimer = nullptr;
    t->OnTimer = nullptr;
    t->SetEnabled(false);
    delete t;
}

void TZEVBaseLabel::TwinkleTimer(TObject*) {
    if (FTwinkleTimer == nullptr) return;
    FTwinkleShown = !FTwinkleShown;
    // The interval is that of the phase just begun: with 700 visible and 300 invisible, the tick
    // that hides the caption sets 300 and the next one sets 700. The phases go on while the label
    // is not Visible, only without repainting.
    FTwinkleTimer->SetInterval(static_cast<Word>(FTwinkleShown ? FTwinkleVisible : FTwinkleInVisible));
    if (Visible()) Invalidate();
}

bool TZEVBaseLabel::TwinkleDraws(TColor& Colour) const {
    Colour = clNone;
    // In the hidden phase TwinkleColor decides: with clNone the result is false and nothing is
    // drawn, with clRed the caption is drawn in red.
    if (FTwinkleShown) return true;
    Colour = FTwinkleColor;
    return FTwinkleColor != clNone;
}

void TZEVBaseLabel::SetAlignment(TZEVAlignment Value) {
    if (FAlignment == Value) return;
    FAlignment = Value;
    GetChange(nullptr);
}

void TZEVBaseLabel::SetOptions(TZEVLabelOptions Value) {
    if (FOptions == Value) return;
    FOptions = Value;
    GetChange(nullptr);
}

void TZEVBaseLabel::SetAntialised(bool Value) {
    if (FFontSmoothing == Value) return;
    FFontSmoothing = Value;
    CheckAntiAliasedState();
}

void TZEVBaseLabel::SetControl(TWinControl* Value) {
    // A focus control is asked to announce its destruction, so that Notification can clear the
    // pointer; the previous one is released from that first.
    if (FFocusControl != nullptr) FFocusControl->RemoveFreeNotification(this);
    FFocusControl = Value;
    if (Value != nullptr) Value->FreeNotification(this);
}

bool TZEVBaseLabel::CheckAntiAliasedState() {
    const bool smoothed = Font()->Quality() == fqAntialiased;
    // Setting the quality changes the font and so brings CM_FONTCHANGED, whose handler calls this
    // method again; that second call finds both equal and stops here.
    if (smoothed == FFontSmoothing) return false;
    Font()->SetQuality(FFontSmoothing ? fqAntialiased : fqDefault);
    return true;
}

bool TZEVBaseLabel::SystemFontSmoothingState() { return ZEVSIFontSmoothing(); }

void TZEVBaseLabel::SetErrorMessage(const String& Text, Integer) { SetCaption(Text); }

void TZEVBaseLabel::GetChange(TObject*) {
    CorrectBounds();
    Invalidate();
}

// An opaque label counts as non-empty even without text, since its background still has to be
// painted.
bool TZEVBaseLabel::GetEmpty() { return Transparent() && GetLabelText().empty(); }

void TZEVBaseLabel::FontChange(TObject* Sender) {
    if (IsLoading()) return;
    if (Sender == Font()) SetParentFont(false);
    if (!ComponentState().contains(csReading)) Canvas()->SetFont(Font());
    GetChange(Sender);
}

void TZEVBaseLabel::Loaded() {
    TZEVBaseGraphicControl::Loaded();
    // FontChange does nothing while loading, so the canvas gets its font here, before
    // CorrectBounds measures.
    Canvas()->SetFont(Font());
    CorrectBounds();
}

void TZEVBaseLabel::Notification(TComponent* AComponent, TOperation Operation) {
    TZEVBaseGraphicControl::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent != nullptr && AComponent == static_cast<TComponent*>(FFocusControl))
        FFocusControl = nullptr;
}

unsigned TZEVBaseLabel::OptionFlags() const {
    unsigned flags = DrawTextBiDiModeFlags(0);
    if (FOptions.contains(loPathEllipsis)) flags |= DT_PATH_ELLIPSIS;
    if (FOptions.contains(loEndEllipsis)) flags |= DT_END_ELLIPSIS;
    if (FOptions.contains(loEditControl)) flags |= DT_EDITCONTROL;
    return flags;
}

unsigned TZEVBaseLabel::TextFlags(unsigned Flags) const {
    // DT_WORDBREAK is added in every case; TZEVCustomLabel::Paint takes it out again for a single
    // line.
    Flags |= LabelAlignFlags[FAlignment] | DT_WORDBREAK | DT_EXPANDTABS;
    if (FOptions.contains(loPathEllipsis)) Flags |= DT_PATH_ELLIPSIS;
    if (FOptions.contains(loEndEllipsis)) Flags |= DT_END_ELLIPSIS;
    if (FOptions.contains(loEditControl)) Flags |= DT_EDITCONTROL;
    if (!FShowAccelChar) Flags |= DT_NOPREFIX;
    return Flags;
}

void TZEVBaseLabel::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case CM_DIALOGCHAR:
        // The accelerator is taken only if the focus can move; otherwise the message goes on to
        // the base class.
        if (FShowAccelChar && FFocusControl != nullptr && Enabled() &&
            IsAccel(static_cast<Word>(Message.WParam), Caption()) && FFocusControl->CanFocus()) {
            FFocusControl->SetFocus();
            Message.Result = 1;
            return;
        }
        break;
    case CM_FONTCHANGED:
        // The quality is settled before the caption is measured, so the size fits the font that is
        // drawn.
        CheckAntiAliasedState();
        TZEVBaseGraphicControl::WndProc(Message);
        FontChange(Font());
        return;
    case CM_TEXTCHANGED:
        TZEVBaseGraphicControl::WndProc(Message);
        CorrectBounds();
        Invalidate();
        return;
    case CM_ENABLEDCHANGED:
        TZEVBaseGraphicControl::WndProc(Message);
        if (FTwinkleTimer != nullptr) FTwinkleTimer->SetEnabled(Enabled());
        Invalidate();
        return;
    default: break;
    }
    TZEVBaseGraphicControl::WndProc(Message);
}

// ---- TZEVCustomLabel ----

TZEVCustomLabel::TZEVCustomLabel(TComponent* AOwner)
    : TZEVBaseLabel(AOwner), FBevel(std::make_unique<TZEVBevel>()), FFontFX(std::make_unique<TZEVFxCaption>()) {
    FBevel->OnChange = [this](TObject* Sender) { GetChange(Sender); };
    // Effects go to FontChange, not GetChange, because a new angle has to be checked against the
    // font.
    FFontFX->OnChange = [this](TObject* Sender) { FontChange(Sender); };
}

TZEVCustomLabel::~TZEVCustomLabel() {
    // The handlers hold this, and the two objects are destroyed only after this body.
    FBevel->OnChange = nullptr;
    FFontFX->OnChange = nullptr;
}

TZEVLabel::TZEVLabel(TComponent* AOwner) : TZEVCustomLabel(AOwner) {
    SetColor(clWindow);
    SetParentColor(true);  // the parent's colour wins once there is a parent
}

void TZEVCustomLabel::GetChange(TObject* Sender) { TZEVBaseLabel::GetChange(Sender); }

bool TZEVCustomLabel::GetEmpty() { return TZEVBaseLabel::GetEmpty() && FBevel->Extent() == 0; }

void TZEVCustomLabel::FontChange(TObject* Sender) {
    if (IsLoading()) return;
    if (Sender == Font()) SetParentFont(false);
    Canvas()->SetFont(Font());
    // When a bitmap font meets a rotated caption, the later change wins: a new font resets the
    // angle, a new angle replaces the font.
    if (FFontFX->Angle() != 0 && !ZEVIsTrueTypeFont(Font())) {
        if (Sender == Font()) {
            // A bitmap font cannot turn: the caption straightens.
            FFontFX->OnChange = nullptr;
            // With the handler detached, the reset does not call FontChange again.
            FFontFX->SetAngle(0);
            FFontFX->OnChange = [this](TObject* S) { FontChange(S); };
        } else if (Sender == FFontFX.get()) {
            Font()->SetName("Arial");  // the font's change comes back through CM_FONTCHANGED
            return;
        }
    }
    GetChange(Sender);
}

void TZEVCustomLabel::CorrectBounds() {
    if (Align() != alNone || !AutoSize() || LabelBusy(this)) return;
    TRect r = ClientRect();
    ZEVDrawTextCalcExt(Canvas(), GetLabelText(), FFontFX.get(), r, Font(), MultiLine(), ShowAccelChar(),
                       FBevel->Extent(), OptionFlags());
    int width = r.Width();
    // Paint shifts the text right by the same gap, so a text 80 wide with a gap of 4 needs 84.
    if (auto* bar = dynamic_cast<TZEVCustomStatusBar*>(Parent())) width += bar->GetControlGap();
    SetBounds(Left(), Top(), width, r.Height());
}

void TZEVCustomLabel::WndProc(TMessage& Message) {
    TZEVBaseLabel::WndProc(Message);
    if (Message.Msg == CM_FONTCHANGED) FontChange(Font());
}

void TZEVCustomLabel::Paint() {
    if (FPainting || IsLoading()) return;
    if (GetEmpty()) {
        TZEVBaseGraphicControl::Paint();
        return;
    }
    // A repaint triggered from within the drawing returns at once. The done object clears the flag
    // on each way out, including the early return in the hidden phase.
    FPainting = true;
    struct TDone {
        bool& Flag;
        ~TDone() { Flag = false; }
    } done{FPainting};
    if (!Transparent()) FillControl();
    TCanvas* c = Canvas();
    TRect text = ClientRect();
    if (auto* bar = dynamic_cast<TZEVCustomStatusBar*>(Parent())) text.Left += bar->GetControlGap();
    TZEVDrawTextStyles style{Enabled() ? dtEnabled : dtDisabled};
    TRect clip = text;
    if (FBevel->Extent() > 0) {
        text = FBevel->PaintBevel(c, text, Transparent());
        // The clip region is taken in the parent's window, where the label is drawn.
        clip = {text.Left + Left(), text.Top + Top(), text.Right + Left(), text.Bottom + Top()};
        // A label at 10, 20 with an inner rectangle {2, 2, 78, 18} clips to {12, 22, 88, 38}.
        style.include(dtClip);
    }
    unsigned flags = DrawTextBiDiModeFlags(0);
    const bool rotated = FFontFX->Angle() != 0;
    // A label of fixed size can be larger than its text. DrawText ignores vertical alignment for
    // text of several lines, so for that, and for turned text, ZEVAlignTextRect moves the
    // rectangle itself.
    if (!AutoSize()) {
        if (rotated) {
            if (Alignment() != agTopLeft)
                text = ZEVAlignTextRect(Alignment(), GetLabelText(), FFontFX.get(), text, Font(), MultiLine(),
                                        ShowAccelChar(), flags);
        } else if (MultiLine() && Alignment() >= agCenterLeft) {
            text = ZEVAlignTextRect(Alignment(), GetLabelText(), FFontFX.get(), text, Font(), MultiLine(),
                                    ShowAccelChar(), flags);
        }
        // DT_VCENTER and DT_BOTTOM work only with DT_SINGLELINE.
        if (rotated || !MultiLine()) flags |= DT_SINGLELINE;
    }
    flags = TextFlags(flags);
    if (!MultiLine()) flags &= ~unsigned(DT_WORDBREAK);
    c->Brush()->SetColor(Color());
    c->SetFont(Font());
    TColor twinkle = clNone;
    // The background and bevel are already painted, so the hidden phase leaves out only the
    // caption.
    if (!TwinkleDraws(twinkle)) return;
    // This follows SetFont, which would bring back the label's own colour.
    if (twinkle != clNone) c->Font()->SetColor(twinkle);
    ZEVDrawTextExt(c, GetLabelText(), FFontFX.get(), text, flags, style, &clip);
}
