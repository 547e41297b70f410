// The speed button: face styles, visual-style faces, the split drop-down part and the
// standard glyph kinds over the windowless button engine.
#include "controls/ZEVSpeedButton.h"

#include "controls/base/ZEVButtonFace.h"
#include "controls/base/ZEVClass.h"
#include "controls/base/ZEVUxTheme.h"
#include "controls/base/Zevutils.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Canvas.h"
#include "platform/rtl/Filer.h"
#include "platform/win/Input.h"

TZEVCustomSpeedButton::TZEVCustomSpeedButton(TComponent* AOwner) : TZEVBaseGraphicButton(AOwner) {
    SetCtlXPField(true);
    SetControlStyle(TControlStyleSet{csCaptureMouse, csOpaque, csDoubleClicks, csReplicatable});
    SetAllowMouseOver(true);
    SetAllowTransparency(false);
    SetBounds(Left(), Top(), 23, 22);
}

TZEVCustomSpeedButton::~TZEVCustomSpeedButton() { CloseTheme(); }

// ---- visual styles ----

bool TZEVCustomSpeedButton::UsingXP() {
    // Four conditions must hold together: the control's support, the application's setting, the
    // system's support and this button's own CtlXP.
    return ControlSupportsXP() && ZEVApplication->GetUseXPThemes() && ZEVApplication->GetXPThemesSupported() &&
           CtlXP();
}

WideString TZEVCustomSpeedButton::GetXPThemedClassName() {
    switch (FButtonStyle) {
    case ubsWin31:
    case ubsWin40:
    case ubsBold:
    case ubsIntegrated:
    case ubsWin40Ext: return u"BUTTON";
    case ubsCombo: return u"COMBOBOX";
    default: return u"TOOLBAR";
    }
}

// Reopening starts with CloseTheme, so a repeated call leaks no handle. A windowless button has no
// window of its own, so the theme is opened on the parent's; without a parent or its window handle
// FTheme stays null, and Paint tries again.
void TZEVCustomSpeedButton::OpenTheme() {
    CloseTheme();
    if (UsingXP() && Parent() != nullptr && Parent()->HandleAllocated())
        FTheme = ZEVOpenThemeData(Parent()->Handle(), GetXPThemedClassName());
}

void TZEVCustomSpeedButton::CloseTheme() {
    if (FTheme != nullptr && XPThemesAvailable && ZEVUxTheme().CloseThemeData != nullptr)
        ZEVUxTheme().CloseThemeData(FTheme);
    // Null marks the handle as gone: a second CloseTheme does nothing, and Paint knows to reopen.
    FTheme = nullptr;
}

void TZEVCustomSpeedButton::DoThemeChanged() {
    TZEVBaseGraphicButton::DoThemeChanged();
    OpenTheme();
    Invalidate();
}

void TZEVCustomSpeedButton::SetParent(TWinControl* AParent) {
    TZEVBaseGraphicButton::SetParent(AParent);
    // The old handle was opened on the former parent's window, so a new parent needs a new one.
    OpenTheme();
}

bool TZEVCustomSpeedButton::IsCustom() { return FGlyphKind == gkCustom && IMLEmpty(); }

bool TZEVCustomSpeedButton::IsHotOptionsetMode() {
    return State() == bsOptionSet && (FButtonStyle == ubsOffice || FButtonStyle == ubsOfficeTransp || UsingXP());
}

bool TZEVCustomSpeedButton::IsHotState() { return GlyphObject()->Style() == gsExplorer || UsingXP(); }

bool TZEVCustomSpeedButton::RepaintOnMouse() {
    // These tests are ranges over TZEVUserButtonStyle, so the order of that enum matters: moving
    // or inserting a style changes which buttons answer true.
    return (FButtonStyle >= ubsBoldFlat && FButtonStyle <= ubsExplorerColored) ||
           (FButtonStyle >= ubsOffice && FButtonStyle <= ubsWin40Ext) || UsingXP();
}

void TZEVCustomSpeedButton::SetButtonStyle(TZEVUserButtonStyle Value) {
    if (FButtonStyle == Value) return;
    const TZEVUserButtonStyle old = FButtonStyle;
    FButtonStyle = Value;
    CloseTheme();
    OpenTheme();
    GlyphObject()->SetStyle(Value == ubsFlatUnColored || Value == ubsNavigator || Value == ubsExplorer ? gsExplorer
                                                                                                        : gsStandard);
    auto seeThrough = [](TZEVUserButtonStyle S) {
        return S == ubsExplorer || S == ubsExplorerColored || S == ubsOfficeTransp;
    };
    // A see-through style or a themed button turns transparency on. It is turned off only on
    // leaving a see-through style, so an unthemed switch between two solid styles keeps the
    // present setting.
    if (seeThrough(Value) || UsingXP()) SetTransparent(true);
    else if (seeThrough(old)) SetTransparent(false);
    GetChange(nullptr);
}

// ---- glyph kinds and image lists ----

void TZEVCustomSpeedButton::SetGlyphKind(TZEVGlyphKind Value) {
    if (FGlyphKind == Value) return;
    // The old picture has to go, because RequestDefaultGlyph fills only an empty glyph. While
    // loading, just the kind is stored, so a glyph already read is not wiped.
    if (!IsLoading()) GlyphObject()->SetGlyph(nullptr);
    FGlyphKind = Value;
    if (IsLoading()) return;
    if (FGlyphKind == gkCustom) GetIMLChange(nullptr);
    else Invalidate();
}

// Paint calls this, so a standard picture is made at the first paint that needs it. Once set, the
// glyph is no longer empty and later paints return at the top.
void TZEVCustomSpeedButton::RequestDefaultGlyph() {
    if (FGlyphKind == gkCustom || !Glyph()->Empty()) return;
    TBitmap picture;
    ZEVGetGlyphKind(&picture, FGlyphKind);
    GlyphObject()->SetNumGlyphs(1);
    GlyphObject()->SetGlyph(&picture);
}

void TZEVCustomSpeedButton::GetIMLChange(TObject* Sender) {
    if (FGlyphKind == gkCustom) TZEVBaseGraphicButton::GetIMLChange(Sender);
}

void TZEVCustomSpeedButton::ReadExtStyle(TReader* Reader) {
    TZEVUserButtonStyle style = FButtonStyle;
    bool themed = false;
    ZEVButtonReadExtStyle(Reader, style, themed);
    SetButtonStyle(style);
    if (themed) SetCtlXP(true);
}

void TZEVCustomSpeedButton::DefineProperties(TFiler* Filer) {
    TZEVBaseGraphicButton::DefineProperties(Filer);
    // There is a reader but no writer, so a stored Style entry is understood on loading and not
    // written back.
    Filer->DefineProperty("Style", [this](TReader* Reader) { ReadExtStyle(Reader); }, nullptr, false);
}

// ---- painting ----

void TZEVCustomSpeedButton::PaintSplitFaces(TCanvas* C, const TRect& Main, const TRect& Split, Word Flags, bool Hot) {
    const bool tool = ZEVIsXPToolButton(FButtonStyle);
    TZEVButtonState mainState = State();
    if (mainState == bsDropDownOpen) mainState = tool ? bsMouseOver : zev_button::bsUp;
    TRect m = Main;
    ZEVDrawBtnFaceExt(Parent(), C, State() == bsMouseOver || Hot, m, FButtonStyle, mainState, Flags | BFF_SPLIT,
                      Color(), FTheme);
    TZEVButtonState splitState = State();
    if (splitState == zev_button::bsDown) splitState = tool ? bsMouseOver : zev_button::bsUp;
    TRect s = Split;
    ZEVDrawBtnFaceExt(Parent(), C, State() == bsMouseOver, s, FButtonStyle, splitState,
                      Flags | BFF_SPLIT | BFF_SPLITDROPDOWN, Color(), FTheme);
}

void TZEVCustomSpeedButton::Paint() {
    const TComponentState cs = ComponentState();
    if (cs.contains(csLoading) || !Visible()) return;
    RequestDefaultGlyph();
    TCanvas* c = Canvas();
    const TZEVButtonState state = State();
    const Integer b = ZEVGetButtonBevel(FButtonStyle, state);
    TRect r = ClientRect();
    if (Transparent()) {
        if (BackBitmapCheck()) BackDrawArea(c, r, {0, 0}, 0);
    } else {
        c->Brush()->SetStyle(bsSolid);
        c->Brush()->SetColor(Color());
        c->FillRect(r);
    }
    TRect split = r;
    TRect main = r;
    if (IsSplit()) {
        split.Left = split.Right - DropDownComboWidth();
        // With a bevel above 1 the halves overlap by one pixel. For a client width of 60 and a
        // drop-down width of 12, split starts at 48 and main ends at 49; with a thinner bevel main
        // ends at 48.
        main.Right = split.Left + (b > 1 ? 1 : 0);
    }
    Word flags = BFF_WIN31CORNERS | BFF_EDGEDOWN;
    if (state == bsMouseOver) flags |= BFF_HOT;
    const bool themed = UsingXP();
    if (themed) {
        // SetParent may have run before the parent had a window, so a missing theme is opened
        // here.
        if (FTheme == nullptr) OpenTheme();
        flags |= BFF_THEMED;
    }
    const bool tool = ZEVIsXPToolButton(FButtonStyle);
    auto triangle = [&] {
        if (FButtonStyle == ubsCombo || (tool && themed)) return;
        ZEVDrawTriangle(c, split.Left + (DropDownComboWidth() - 3) / 2, (Height() - 3) / 2, 3, clBlack, true,
                        Enabled());
    };
    if (cs.contains(csDesigning) && FDesignFrame) {
        TRect m = main;
        ZEVDrawBtnFaceExt(Parent(), c, true, m, FButtonStyle, bsMouseOver, flags, Color(), FTheme);
        if (IsSplit()) {
            TRect s = split;
            ZEVDrawBtnFaceExt(Parent(), c, true, s, FButtonStyle, bsMouseOver, flags | BFF_SPLIT | BFF_SPLITDROPDOWN,
                              Color(), FTheme);
            triangle();
        }
    } else if (IsSplit()) {
        PaintSplitFaces(c, main, split, flags, IsHotState() && state == bsMouseOver);
        triangle();
    } else {
        bool hot = state == bsMouseOver;
        if (IsHotOptionsetMode() && Parent() != nullptr) {
            // A button in bsOptionSet keeps that state under the mouse, so the state cannot tell
            // whether it is hot; the cursor position is looked up instead.
            TPoint p;
            GetCursorPos(&p);
            hot = Parent()->ControlAtPos(Parent()->ScreenToClient(p), false) == this;
        }
        TRect m = main;
        ZEVDrawBtnFaceExt(Parent(), c, hot, m, FButtonStyle, state, flags, Color(), FTheme);
    }
    InflateRect(&main, -b, -b);
    // A pressed face moves its content one pixel right and down. An open drop-down does so only on
    // an unsplit button, since the main half of a split one is not drawn pressed.
    if (state == bsOptionSet || state == zev_button::bsDown || (state == bsDropDownOpen && !IsSplit()))
        OffsetRect(&main, 1, 1);
    // A combo-style button shows no caption or glyph: painting ends here, with just an arrow added
    // when unthemed.
    if (FButtonStyle == ubsCombo) {
        if (themed) return;
        TZEVButtonLayout arrow;
        arrow.SetArrow(true);
        arrow.SetArrowSize(4);
        arrow.SetArrowIndent(-1);
        ZEVDrawTextAndGlyph(c, String(), nullptr, main, nullptr, nullptr, &arrow, false, false, false,
                            TZEVDrawTextStyles{dtEnabled}, 0);
        return;
    }
    DrawGlyphAndText(c, main);
}
