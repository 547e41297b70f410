/*
 * Draws a container whose frame is broken by a caption on one of its four sides. A change to the
 * alignment or the 3-D caption goes through GetChange to SetCaptionHeight, which derives the
 * caption's angle and the band height FCaptionHeight. That height is shared: AlignControls keeps
 * the children clear of the band with it, and CaptionGeometry places band and frame. Paint draws
 * the frame first, then erases the piece under the text and writes the caption last.
 */
#include "controls/ZEVGroupBox.h"

#include "controls/base/ZEVUxTheme.h"
#include "controls/base/Zevutils.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/TextLayout.h"
#include "platform/rtl/StrUtils.h"
#include "platform/ui/Hotkeys.h"
#include "platform/win/Windows.h"

namespace {

// The text alignment inside the band, and DrawText's flags for it, by caption position.
constexpr TZEVAlignment GroupTextAlign[12] = {agTopLeft,    agTopCenter,    agTopRight,    agBottomLeft,
                                              agCenterLeft, agTopLeft,      agBottomLeft,  agBottomCenter,
                                              agBottomRight, agTopRight,    agCenterRight, agBottomRight};

// The vertical bits (4 for centre, 8 for bottom) take effect in DrawText only with DT_SINGLELINE,
// which Paint adds. Centre right, for example, is 4 + 2 = 6.
unsigned GroupTextFlags(TZEVAlignment A) {
    switch (A) {
    case agTopLeft: return 0;
    case agTopCenter: return 1;
    case agTopRight: return 2;
    case agCenterLeft: return 4;
    case agCenter: return 5;
    case agCenterRight: return 6;
    case agBottomLeft: return 8;
    case agBottomCenter: return 9;
    case agBottomRight: return 10;
    }
    return 0;
}

constexpr int GroupBoxPart = 4;
constexpr int ThemeTextColor = 3803;

}  // namespace

TZEVCustomGroupBox::TZEVCustomGroupBox(TComponent* AOwner)
    : TZEVCustomParentPanel(AOwner), FCaptionFont(std::make_unique<TFont>()),
      FCaptionFont3D(std::make_unique<TZEV3DCaption>()), FDrawCaption(std::make_unique<TZEVFxCaption>()) {
    SetControlStyle(TControlStyleSet{csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks,
                                     csReplicatable});
    SetParentColor(true);
    FCaptionFont3D->OnChange = [this](TObject* Sender) { GetChange(Sender); };
    FCaptionFont->OnChange = [this](TObject* Sender) { GetChange(Sender); };
    // The frame is painted in the client area, not given to the window as its border.
    Bevel()->SetSupport(false);
    Bevel()->SetMode(bmWindows);
    SetCaptionHeight();
    SetBounds(Left(), Top(), 185, 105);
}

TZEVCustomGroupBox::~TZEVCustomGroupBox() {
    // Members are destroyed after this body and the handlers hold this; once detached, they cannot
    // call GetChange on a half-destroyed control.
    FCaptionFont->OnChange = nullptr;
    FCaptionFont3D->OnChange = nullptr;
}

void TZEVCustomGroupBox::SetShowAccelChar(bool Value) {
    if (FShowAccelChar == Value) return;
    FShowAccelChar = Value;
    TZEVCustomParentPanel::GetChange(this);
}

void TZEVCustomGroupBox::SetAlignment(TZEVGroupCaptionAlign Value) {
    // The value indexes the twelve entries of GroupTextAlign, so anything past the last position
    // is refused.
    if (FAlignment == Value || Value > gcaRightBottom) return;
    FAlignment = Value;
    // Posing as a change of the 3-D caption makes GetChange set the angle for the new side and
    // measure the band again; only then can Realign inset the children by the right amount.
    GetChange(FCaptionFont3D.get());
    Realign();
}

void TZEVCustomGroupBox::SetCaptionOffset(Integer Value) {
    if (FCaptionOffset == Value) return;
    FCaptionOffset = Value;
    TZEVCustomParentPanel::GetChange(this);
}

void TZEVCustomGroupBox::SetCaptionParentFont(bool Value) {
    if (FCaptionParentFont == Value) return;
    FCaptionParentFont = Value;
    // WParam 0 makes WndProc take the control's own Font. Without a parent only the flag is
    // stored.
    if (Parent() != nullptr) Perform(CM_PARENTFONTCHANGED, 0, 0);
}

void TZEVCustomGroupBox::SetCtlXPCaptionColor(bool Value) {
    if (FCtlXPCaptionColor == Value) return;
    FCtlXPCaptionColor = Value;
    Invalidate();
}

void TZEVCustomGroupBox::GetChange(TObject* Sender) {
    if (Sender != nullptr && Sender == FCaptionFont3D.get()) {
        // Assign comes before SetCaptionHeight, because the angle is dictated by the caption's
        // side and must be written over whatever was copied.
        FDrawCaption->Assign(FCaptionFont3D.get());
        SetCaptionHeight();
        if (!IsLoading()) Invalidate();
        return;
    }
    if (Sender != nullptr && Sender == FCaptionFont.get()) FCaptionParentFont = false;
    TZEVCustomParentPanel::GetChange(Sender);
}

void TZEVCustomGroupBox::SetCaptionHeight() {
    FDrawCaption->SetAngle(TopSide() || BottomSide() ? 0 : LeftSide() ? 90 : 270);
    if (FDrawCaption->Angle() != 0) {
        // A turned caption needs a font that turns; bitmap fonts give way to Arial.
        HDC dc = GetDC(nullptr);
        bool trueType = true;
        {
            TCanvas measure;
            measure.SetHandle(dc);
            measure.SetFont(FCaptionFont.get());
            trueType = ZEVIsTrueTypeFontCheck(&measure);
            // The canvas lets go of the DC before it is destroyed, so that ReleaseDC gives back
            // one that nothing else holds.
            measure.SetHandle(nullptr);
        }
        ReleaseDC(nullptr, dc);
        if (!trueType) FCaptionFont->SetName("Arial");
    }
    FCaptionHeight = ZEVGet3DTextHeight(FDrawCaption.get(), FCaptionFont.get());
}

void TZEVCustomGroupBox::CreateParams(TCreateParams& Params) {
    TZEVCustomParentPanel::CreateParams(Params);
    if (WindowsMode()) {
        Params.ExStyle &= ~DWORD(WS_EX_CLIENTEDGE);
        Params.Style &= ~DWORD(WS_BORDER);
    }
}

void TZEVCustomGroupBox::AlignControls(TControl* AControl, TRect& Rect) {
    // The caption's side is cut off before the base class lays out the children: with a band of 16
    // on top, a Rect from 0 to 105 becomes 16 to 105.
    const Integer h = FCaptionHeight;
    if (TopSide()) Rect.Top += h;
    else if (LeftSide()) Rect.Left += h;
    else if (BottomSide()) Rect.Bottom -= h;
    else Rect.Right -= h;
    TZEVCustomParentPanel::AlignControls(AControl, Rect);
}

void TZEVCustomGroupBox::CaptionGeometry(TRect& Band, TRect& Frame) {
    const TRect client = ClientRect();
    const int W = client.Width(), H = client.Height(), h = FCaptionHeight, o = FCaptionOffset;
    // The frame line runs close to the middle of the band. With a 185 by 105 client area, a band
    // height of 16 and an offset of 8, top left gives d = 7, Band {8, 0, 185, 16} and Frame {0, 7,
    // 185, 105}.
    const int d = h / 2 - 1;
    const int position = FAlignment;
    // The offset applies at the end where the text is anchored: lead is where reading starts (the
    // left end, the bottom on the left side, the top on the right side), trail is the opposite
    // end. Centred positions get neither.
    const int lead = (position == 0 || position == 3 || position == 6 || position == 9) ? o : 0;
    const int trail = (position == 2 || position == 5 || position == 8 || position == 11) ? o : 0;
    if (TopSide()) {
        Band = {lead, 0, W - trail, h};
        Frame = {0, d, W, H};
    } else if (LeftSide()) {
        Band = {0, trail, h, H - lead};
        Frame = {d, 0, W, H};
    } else if (BottomSide()) {
        Band = {lead, H - h, W - trail, H};
        Frame = {0, 0, W, H - d};
    } else {
        Band = {W - h, lead + 2, W, H - trail};
        Frame = {0, 0, W - d, H};
    }
}

void TZEVCustomGroupBox::PaintFrame(const TRect& Frame) {
    Bevel()->SetSupport(false);
    TCanvas* c = Canvas();
    if (UseXP() && WindowsMode()) {
        if (ThemeHandle() != nullptr && ZEVUxTheme().DrawThemeBackground != nullptr)
            ZEVUxTheme().DrawThemeBackground(ThemeHandle(), c->Handle(), GroupBoxPart, Enabled() ? 1 : 2, &Frame,
                                             nullptr);
    } else if (WindowsMode()) {
        TRect r = Frame;
        ZEVDrawStdFrame(c, r, lsFrameInset, 0);
    } else {
        Bevel()->PaintBevel(c, Frame, Transparent());
    }
}

void TZEVCustomGroupBox::Paint() {
    if (IsLoading()) return;
    FillControl();
    if (!HandleAllocated()) return;
    TCanvas* c = Canvas();
    const String caption = Caption();
    // A caption of blanks counts as none and the frame takes the whole client area; AlignControls
    // still keeps the band's height free.
    if (Trim(caption).empty()) {
        PaintFrame(ClientRect());
        return;
    }
    TRect band, frame;
    CaptionGeometry(band, frame);
    PaintFrame(frame);
    const TZEVAlignment align = GroupTextAlign[FAlignment];
    const unsigned bidi = DrawTextBiDiModeFlags(0);
    const TRect text = ZEVAlignTextRect(align, caption, FDrawCaption.get(), band, FCaptionFont.get(), false,
                                        FShowAccelChar, bidi);
    TRect erase = text;
    // The gap in the frame starts two pixels before the text, at the end where reading begins.
    if (TopSide() || BottomSide()) erase.Left -= 2;
    else if (LeftSide()) erase.Bottom += 2;
    else erase.Top -= 2;
    // BackDrawArea is tried first when CheckOptimized allows it; if it reports false, the parent's
    // themed background is used where available, and plain Color otherwise.
    if (!(CheckOptimized() && BackDrawArea(c, erase, {0, 0}, 0))) {
        if (UseXP() && XPSupportsTransparency() && ZEVUxTheme().DrawThemeParentBackground != nullptr) {
            ZEVUxTheme().DrawThemeParentBackground(Handle(), c->Handle(), &erase);
        } else {
            c->Brush()->SetStyle(bsSolid);
            c->Brush()->SetColor(Color());
            c->FillRect(erase);
        }
    }
    c->Brush()->SetColor(Color());
    c->SetFont(FCaptionFont.get());
    // This has to follow SetFont, or the caption font's own colour would replace the theme's. If
    // the theme gives no colour, the font's own stays.
    if (UseXP() && FCtlXPCaptionColor && ThemeHandle() != nullptr && ZEVUxTheme().GetThemeColor != nullptr) {
        COLORREF color = 0;
        if (SUCCEEDED(ZEVUxTheme().GetThemeColor(ThemeHandle(), GroupBoxPart, Enabled() ? 1 : 2, ThemeTextColor,
                                                 &color)))
            c->Font()->SetColor(static_cast<TColor>(color));
    }
    unsigned format = GroupTextFlags(align) | DT_SINGLELINE | DT_EXPANDTABS | bidi;
    if (!FShowAccelChar) format |= DT_NOPREFIX;
    ZEVDrawTextExt(c, caption, FDrawCaption.get(), text, format,
                   Enabled() ? TZEVDrawTextStyles{dtEnabled} : TZEVDrawTextStyles{dtDisabled}, nullptr);
    c->SetFont(Font());
}

void TZEVCustomGroupBox::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case CM_DIALOGCHAR:
        if (IsHotkey(static_cast<Word>(Message.WParam), Caption()) && CanFocus()) {
            // The focus goes to the first child in tab order; the message counts as handled even
            // when there is none.
            if (TWinControl* first = FindNextControl(nullptr, true, true, false)) first->SetFocus();
            Message.Result = 1;
            return;
        }
        break;
    case CM_ENABLEDCHANGED:
        TZEVCustomParentPanel::WndProc(Message);
        Invalidate();
        return;
    case CM_PARENTFONTCHANGED:
        TZEVCustomParentPanel::WndProc(Message);
        if (FCaptionParentFont) {
            // A nonzero WParam means that LParam carries the font to take over.
            TFont* font = Message.WParam != 0 ? reinterpret_cast<TFont*>(Message.LParam) : Font();
            if (font != nullptr) FCaptionFont->Assign(font);
            // Assign reports a change of the caption font, and GetChange then clears the flag, so
            // it is set again.
            FCaptionParentFont = true;
        }
        return;
    case CM_TEXTCHANGED:
        TZEVCustomParentPanel::WndProc(Message);
        Invalidate();
        Realign();
        return;
    default: break;
    }
    TZEVCustomParentPanel::WndProc(Message);
}
