// The simple label with a 3-D caption and a link that the shell opens, and the bound
// label that another control keeps beside itself.
#include "controls/ZEVLabel.h"

#include "controls/base/Zevutils.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/TextLayout.h"
#include "platform/rtl/Filer.h"
#include "platform/sys/Shell.h"
#include "platform/ui/Actions.h"
#include "platform/ui/Application.h"
#include "platform/win/Windows.h"

namespace {

// Indexed by Alignment(), so the order must match that enumeration: left, centre, right within the
// rows top, middle, bottom. Entry 5, for example, is right and middle.
constexpr unsigned SimpleLabelAlignFlags[] = {DT_LEFT,   DT_CENTER,           DT_RIGHT,
                                              DT_VCENTER, DT_CENTER | DT_VCENTER, DT_RIGHT | DT_VCENTER,
                                              DT_BOTTOM, DT_CENTER | DT_BOTTOM, DT_RIGHT | DT_BOTTOM};

// An empty string counts as blank too.
bool IsBlank(const String& S) { return S.find_first_not_of(" \t\r\n") == String::npos; }

}  // namespace

TZEVCustomSimpleLabel::TZEVCustomSimpleLabel(TComponent* AOwner)
    : TZEVBaseLabel(AOwner), FFont3D(std::make_unique<TZEV3DCaption>()) {
    FFont3D->OnChange = [this](TObject* Sender) { FontChange(Sender); };
}

TZEVCustomSimpleLabel::~TZEVCustomSimpleLabel() { FFont3D->OnChange = nullptr; }

void TZEVCustomSimpleLabel::SetUnderline(bool On) {
    // The whole set is read and written back so that other styles, such as bold, survive.
    TFontStyles styles = Font()->Style();
    if (On) styles.include(fsUnderline);
    else styles.exclude(fsUnderline);
    Font()->SetStyle(styles);
}

void TZEVCustomSimpleLabel::SetColor(int Index, TColor Value) {
    if (Index == 0) {
        FActiveColor = Value;
    } else if (Index == 1) {
        FInActiveColor = Value;
        // Only a legacy link shows the new colour at once; the others pick it up at the next
        // ResetCounter.
        if (FLegacyJump) Font()->SetColor(Value);
    }
}

void TZEVCustomSimpleLabel::SetJumpUnderLine(bool Value) {
    FJumpUnderline = Value;
    // Older forms underline their links whatever the switch says.
    if (FLegacyJump) SetUnderline(true);
}

void TZEVCustomSimpleLabel::SetJumpMode(TZEVJumpModes Value) {
    if (FJumpMode == Value) return;
    FJumpMode = Value;
    // During loading, jmNone ends here so that the font read from the form is not turned black or
    // stripped of its underline.
    if (IsLoading() && Value == jmNone) return;
    const bool designing = ComponentState().contains(csDesigning);
    if (Value != jmNone) {
        ResetCounter();
        if (!designing) SetCursor(crHandPoint);
    } else {
        if (!designing) SetCursor(crDefault);
        Font()->SetColor(clBlack);
        // The underline is removed only if the link look put it there; one set by hand with the
        // switch off stays.
        if (FJumpUnderline) SetUnderline(false);
    }
}

// Puts the link back to its unvisited look. SetJumpMode calls this even when changing from one
// link mode to another, so the count starts again.
void TZEVCustomSimpleLabel::ResetCounter() {
    FCounter = 0;
    Font()->SetColor(FInActiveColor);
    if (FJumpUnderline) SetUnderline(true);
}

void TZEVCustomSimpleLabel::Execute() {
    if (IsLinkMode()) {
        // Does for callers in code what MouseDown does for the left button, since Click itself
        // neither counts nor recolours. The count rises before the shell is asked, so it includes
        // failed attempts.
        ++FCounter;
        Font()->SetColor(FActiveColor);
    }
    Click();
}

void TZEVCustomSimpleLabel::Click() {
    switch (FJumpMode) {
    case jmInternet: {
        String target = FJump;
        // The caption stands in for a blank target, and only then does an @ bring the mailto:
        // prefix; a target given in FJump is used as it is.
        if (IsBlank(target)) {
            target = Caption();
            if (target.find('@') != String::npos) target = "mailto:" + target;
        }
        HWND window = Application != nullptr ? Application->Handle() : nullptr;
        const auto result = ShellResult(ShellExecute(window, nullptr, target.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
        // ShellExecute reports success with a value above 32; 2, for example, means the file was
        // not found. The mode is set directly and not through SetJumpMode, so font and cursor keep
        // their link look.
        if (result <= 32) {
            // A link the shell cannot open becomes a plain, disabled label.
            FJumpMode = jmNone;
            SetEnabled(false);
        }
        return;
    }
    case jmApplication: {
        // Unlike an internet link, this one gets no mailto: prefix, and a failed start leaves the
        // label enabled.
        const String target = IsBlank(FJump) ? Caption() : FJump;
        HWND window = Application != nullptr ? Application->Handle() : nullptr;
        ShellExecute(window, nullptr, target.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
        return;
    }
    default: TZEVBaseLabel::Click(); return;
    }
}

void TZEVCustomSimpleLabel::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (Button == mbLeft && IsLinkMode()) {
        ++FCounter;
        Font()->SetColor(FActiveColor);
    }
    TZEVBaseLabel::MouseDown(Button, Shift, X, Y);
}

void TZEVCustomSimpleLabel::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    // Only a legacy link returns to its inactive colour on release; others keep the active one
    // until they are reset or leave link mode.
    if (Button == mbLeft && FLegacyJump) Font()->SetColor(FInActiveColor);
    TZEVBaseLabel::MouseUp(Button, Shift, X, Y);
}

void TZEVCustomSimpleLabel::ActionChange(TObject* Sender, bool CheckDefaults) {
    if (FJumpMode == jmCustom) TZEVBaseLabel::ActionChange(Sender, CheckDefaults);
}

void TZEVCustomSimpleLabel::Loaded() {
    TZEVBaseLabel::Loaded();
    // FLegacyJump was filled while the form was read, so the old property can only be turned into
    // a jump mode now.
    if (FLegacyJump) SetJumpMode(jmInternet);
}

void TZEVCustomSimpleLabel::DefineProperties(TFiler* Filer) {
    TZEVBaseLabel::DefineProperties(Filer);
    // With no writer and no data to store, the old property is still read but never saved again.
    Filer->DefineProperty("UseAsJump", [this](TReader* Reader) { FLegacyJump = Reader->ReadBoolean(); }, nullptr,
                          false);
}

void TZEVCustomSimpleLabel::CorrectBounds() {
    if (Align() != alNone || !AutoSize() || IsLoading() || ComponentState().contains(csReading)) return;
    TRect r = ClientRect();
    // The measuring call fits r to the text; only its size is used, so the label's top left corner
    // stays where it is.
    ZEVDrawTextCalcExt(Canvas(), GetLabelText(), FFont3D.get(), r, Font(), MultiLine(), ShowAccelChar(), 0,
                       OptionFlags());
    SetBounds(Left(), Top(), r.Width(), r.Height());
}

void TZEVCustomSimpleLabel::Paint() {
    if (IsLoading()) return;
    if (GetEmpty()) {
        if (ComponentState().contains(csDesigning)) DrawDashedFrame();
        return;
    }
    if (!Transparent()) FillControl();
    TCanvas* c = Canvas();
    TRect text = ClientRect();
    // Kept from before the alignment below, so text that is moved or too tall is still cut at the
    // label's edges.
    const TRect clip = text;
    unsigned flags = DrawTextBiDiModeFlags(0);
    if (!AutoSize()) {
        // DrawText honours middle and bottom alignment only for single lines, so for multi-line
        // text the rectangle itself is moved.
        if (MultiLine() && Alignment() >= agCenterLeft)
            text = ZEVAlignTextRect(Alignment(), GetLabelText(), FFont3D.get(), text, Font(), true, ShowAccelChar(),
                                    flags);
        if (!MultiLine()) flags |= DT_SINGLELINE;
    }
    flags = TextFlags(flags) | SimpleLabelAlignFlags[Alignment()];
    // Word breaking is taken out last because TextFlags may have added it.
    if (!MultiLine()) flags &= ~unsigned(DT_WORDBREAK);
    c->Brush()->SetColor(Color());
    c->SetFont(Font());
    TColor twinkle = clNone;
    // A false answer means this pass draws no text; clNone keeps the font's own colour.
    if (!TwinkleDraws(twinkle)) return;
    if (twinkle != clNone) c->Font()->SetColor(twinkle);
    ZEVDrawTextExt(c, GetLabelText(), FFont3D.get(), text, flags, {Enabled() ? dtEnabled : dtDisabled}, &clip);
}

// ---- TZEVBoundLabel ----

TZEVBoundLabel::TZEVBoundLabel(TComponent* AOwner) : TZEVCustomSimpleLabel(AOwner) {
    SetName("SubLabel");
    SetAlignment(agCenterLeft);
    if (AOwner != nullptr) SetCaption(AOwner->Name());
}

void TZEVBoundLabel::TellOwner() {
    auto* owner = dynamic_cast<TWinControl*>(Owner());
    // The handle is tested first so that telling the owner never creates its window.
    if (owner != nullptr && owner->HandleAllocated()) SendMessage(owner->Handle(), CM_ZEVBOUNDLABELCHANGE, 0, 0);
}

void TZEVBoundLabel::SetWidth(int Value) {
    TControl::SetWidth(Value);
    // With AutoSize on, CorrectBounds does the telling, so the owner is not told from here.
    if (!AutoSize() && !IsLoading() && !ComponentState().contains(csReading)) TellOwner();
}

void TZEVBoundLabel::SetHeight(int Value) {
    TControl::SetHeight(Value);
    if (!AutoSize() && !IsLoading() && !ComponentState().contains(csReading)) TellOwner();
}

void TZEVBoundLabel::CorrectBounds() {
    // The inherited method may return without resizing, for example when AutoSize is off; the
    // owner is told all the same unless the form is still being read.
    TZEVCustomSimpleLabel::CorrectBounds();
    if (!IsLoading() && !ComponentState().contains(csReading)) TellOwner();
}
