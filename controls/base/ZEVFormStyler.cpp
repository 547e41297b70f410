/*
 * Paints the owner form's title bar over the one the system has drawn. WndProc lets the form
 * handle WM_NCPAINT and WM_NCACTIVATE first and may then call PaintTitleBar, which finds the bar,
 * paints a gradient or calls OnPaint, and ends with PaintCaptionText. FActive, taken from
 * WM_NCACTIVATE, picks the colours, and FBusy stops nested painting. Init and RestoreState form a
 * pair: without fsUseFormCaption the first moves the form's text into FCaption and the second puts
 * it back.
 */
#include "controls/base/ZEVFormStyler.h"

#include <algorithm>
#include <cstring>

#include "controls/base/ZEVClass.h"
#include "controls/base/ZEVSysIn.h"
#include "controls/base/ZEVUxTheme.h"
#include "controls/base/Zevutils.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Blit.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/Regions.h"
#include "platform/gfx/TextOut.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/ui/Forms.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/WindowDC.h"
#include "platform/win/Windows.h"

namespace {

// The system paints gradient captions itself: a later 9x system, XP, or an active style.
bool SystemDrawsGradientCaptions() {
    if (!ZEVSIWindowsNT && ZEVSIWindows98) return true;
    if (ZEVSIWindowsXP) return true;
    const auto isAppThemed = ZEVUxTheme().IsAppThemed;
    return XPThemesAvailable && isAppThemed != nullptr && isAppThemed() != FALSE;
}

unsigned StylerAlignmentFlags(TAlignment Value) {
    switch (Value) {
    case taRightJustify: return DT_RIGHT;
    case taCenter: return DT_CENTER;
    default: return DT_LEFT;
    }
}

}  // namespace

TZEVFormStyler::TZEVFormStyler(TComponent* AOwner)
    : TZEVWndProcComponent(AOwner), FFont(std::make_unique<TFont>()), FFont3D(std::make_unique<TZEV3DCaption>()),
      FIconBitmap(std::make_unique<TBitmap>()), FCanvas(std::make_unique<TCanvas>()) {
    if (AOwner != nullptr && AOwner->ComponentState().contains(csDesigning) &&
        ZEVCheckForSameClass(AOwner, ZEVClassOf<TZEVFormStyler>(), false))
        throw ZEVEOneInstError("TZEVFormStyler", 0);
    SetHandleMDI(true);
    FFont->OnChange = [this](TObject* Sender) { GetChange(Sender); };
    FFont3D->OnChange = [this](TObject* Sender) { GetChange(Sender); };
    FSystemGradient = SystemDrawsGradientCaptions();
}

// The handlers capture this, so they are detached first. RestoreWndProc is called here and not
// left to the base destructor, because virtual calls made from here still reach this class's
// overrides and its members still exist.
TZEVFormStyler::~TZEVFormStyler() {
    FFont->OnChange = nullptr;
    FFont3D->OnChange = nullptr;
    RestoreWndProc();
}

// ---- settings ----

void TZEVFormStyler::SetAlignment(TAlignment Value) {
    if (FAlignment == Value) return;
    FAlignment = Value;
    if (FPaintMode != pcNone) PaintTitleBar(false);
}

void TZEVFormStyler::SetCaption(const String& Value) {
    if (FCaption == Value) return;
    FCaption = Value;
    if (FPaintMode != pcNone) PaintTitleBar(false);
}

void TZEVFormStyler::SetColors(TZEVColorCount Value) {
    if (FColors == Value || Value < 2 || Value > 236) return;
    FColors = Value;
    // Only pcControl paints the gradient, so in the other modes the step count changes nothing on
    // screen.
    if (FPaintMode == pcControl) PaintTitleBar(false);
}

void TZEVFormStyler::SetFont(TFont* Value) { FFont->Assign(Value); }

void TZEVFormStyler::SetPaintMode(TZEVPaintMode Value) {
    if (FPaintMode == Value) return;
    FPaintMode = Value;
    if (FPaintMode == pcNone)
        NCPaint();
    else
        PaintTitleBar(true);
}

void TZEVFormStyler::SetOptions(TZEVFormStyleOptions Value) {
    if (FOptions == Value) return;
    FOptions = Value;
    EnabledChanged();
    if (FPaintMode == pcNone)
        NCPaint();
    else
        PaintTitleBar(true);
}

void TZEVFormStyler::GetChange(TObject*) {
    if (FPaintMode != pcNone && !FOptions.contains(fsUseDefaultFont)) PaintTitleBar(false);
}

// ---- hooking ----

void TZEVFormStyler::Init() {
    if (!Enabled()) return;
    TZEVWndProcComponent::Init();
    if (!FOptions.contains(fsUseFormCaption)) {
        if (TCustomForm* form = GetOwnerForm()) {
            // A second Init with no RestoreState in between would store the blank here and lose
            // the real text.
            FCaption = form->Caption();
            form->SetCaption(" ");  // the system then draws no caption text of its own
        }
    }
    if (!ComponentState().contains(csLoading)) PaintTitleBar(true);
}

void TZEVFormStyler::RestoreState() {
    TZEVWndProcComponent::RestoreState();
    FIconBitmap->SetSize(0, 0);
    if (!FOptions.contains(fsUseFormCaption))
        if (TCustomForm* form = GetOwnerForm()) form->SetCaption(FCaption);
    if (!ComponentState().contains(csDestroying)) NCPaint();
}

void TZEVFormStyler::EnabledChanged() {
    if (!ZEVSIWindowsVista) return;
    HWND window = GetOwnerHandle();
    if (window == nullptr) return;
    // The window manager renders the frame while the styler is off or gives way to system
    // gradients. Otherwise its rendering is turned off, since what PaintTitleBar draws into the
    // window DC would not show under it.
    if (!Enabled() || FOptions.contains(fsCheckSystemGradient)) {
        if (ZEVDwmAvailable && !ZEVNCIsRenderingEnabled(window)) ZEVNCEnableRendering(window);
    } else if (ZEVNCIsRenderingEnabled(window)) {
        ZEVNCDisableRendering(window);
    }
}

void TZEVFormStyler::NCPaint() {
    if (ValidOwner()) SendMessage(GetOwnerHandle(), WM_NCACTIVATE, 1, 0);
}

void TZEVFormStyler::ForceNCPaint() {
    if (ValidOwner()) PaintTitleBar(false);
}

// ---- messages ----

void TZEVFormStyler::WndProc(TMessage& Message) {
    if (!Enabled() || FPaintMode == pcNone) {
        TZEVWndProcComponent::WndProc(Message);
        return;
    }
    switch (Message.Msg) {
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
        if (FOptions.contains(fsUseFormCaption)) {
            Message.Result = 0;
            TZEVWndProcComponent::WndProc(Message);
            return;
        }
        // The form's text is one blank, so that the system draws no caption over ours.
        if (Message.Msg == WM_GETTEXT) {
            auto* buffer = reinterpret_cast<char*>(Message.LParam);
            const auto size = static_cast<size_t>(Message.WParam);
            // Without the zero check, size - 1 below would wrap to the largest size_t, and two
            // bytes would be written into a buffer of none.
            if (buffer == nullptr || size == 0) {
                Message.Result = 0;
                return;
            }
            // One byte is kept for the terminator: a size of 10 gives one blank and the result 1,
            // a size of 1 gives just the terminator and the result 0.
            const size_t copied = std::min<size_t>(1, size - 1);
            std::memcpy(buffer, " ", copied);
            buffer[copied] = '\0';
            Message.Result = static_cast<LRESULT>(copied);
            return;
        }
        Message.Result = 1;
        return;
    case WM_NCPAINT:
        // The system paints first, as it would otherwise cover our bar; its fresh icon is then
        // what PaintTitleBar saves.
        TZEVWndProcComponent::WndProc(Message);
        if (FActive || FOptions.contains(fsInactiveGradient)) PaintTitleBar(true);
        Message.Result = 0;
        return;
    case WM_NCACTIVATE:
        // Set before the base call, as handling the message can start a nested WM_NCPAINT that
        // already reads FActive.
        FActive = Message.WParam != 0;
        TZEVWndProcComponent::WndProc(Message);
        if (FActive || FOptions.contains(fsInactiveGradient)) PaintTitleBar(false);
        // For a deactivation, a result of 0 would tell Windows to refuse the change.
        Message.Result = 1;
        return;
    default:
        TZEVWndProcComponent::WndProc(Message);
    }
}

// ---- painting ----

void TZEVFormStyler::PaintTitleBar(bool SaveIcon) {
    if (ComponentState().contains(csDesigning) || !Enabled() || FPaintMode == pcNone) return;
    auto* form = dynamic_cast<TWinControl*>(Owner());
    if (form == nullptr || !form->HandleAllocated()) return;
    HWND window = form->Handle();
    if (!IsWindow(window) || !IsWindowVisible(window)) return;
    if (!NewStyleControls && IsIconic(window)) return;
    // A paint handler that changes a property can come back here; without this check the inner
    // call would clear the handle of the canvas still in use.
    if (FBusy) return;
    if (FSystemGradient && FOptions.contains(fsCheckSystemGradient) && ZEVSIColorDepth() > 8) return;
    if (FOptions.contains(fsUseFormCaption)) FCaption = form->Caption();

    // The word goes both ways: the bits set here are the request, and after the call the bits 4
    // and 8 report a small caption and an icon area.
    DWORD flags = (FPaintMode == pcOwnerDraw && FOptions.contains(fsAdjustRect)) ? 3 : 1;
    if (FormKind() == 1) flags |= 0x20;
    TRect bar, text;
    ZEVNCCalcDrawingArea(window, bar, text, flags);
    FSmallCaption = (flags & 4) != 0;
    // A window whose title bar the window manager draws has no caption inside its
    // rectangle: the client area starts at the top, and nothing may be painted over it.
    TRect bounds;
    GetWindowRect(window, &bounds);
    const TPoint client = form->ClientToScreen({0, 0});
    // The difference is the height above the client area: a window at 100 with its client at 130
    // gives 30, enough for a bar bottom of 30, while a client at 101 gives 1 and nothing is
    // painted.
    if (client.Y - bounds.Top < bar.Bottom) return;

    HDC dc = GetWindowDC(window);
    FCanvas->SetHandle(dc);
    FBusy = true;
    // Runs on each way out, also when a handler throws. The canvas lets go of the DC before it is
    // released, and FBusy is cleared, without which no later call would paint.
    TScopeExit finish([&] {
        FCanvas->SetHandle(nullptr);
        ReleaseDC(window, dc);
        FBusy = false;
    });
    const bool iconArea = (flags & 8) != 0;
    if (FPaintMode == pcControl) {
        // The icon has to be copied before the gradient covers it. The copy spans the part left of
        // the text: bar.Left 4 and text.Left 24 give 20 pixels. With SaveIcon false the earlier
        // copy is used, as the screen may already show our gradient.
        if (iconArea && SaveIcon) {
            FIconBitmap->SetSize(text.Left - bar.Left, bar.Height());
            BitBlt(FIconBitmap->Canvas()->Handle(), 0, 0, FIconBitmap->Width(), FIconBitmap->Height(), dc,
                   bar.Left, bar.Top, SRCCOPY);
        }
        if (FActive || FOptions.contains(fsInactiveGradient)) {
            const TColor start = FActive ? clActiveCaption : clInactiveCaption;
            const TColor end = FActive ? clGradientActiveCaption : clGradientInactiveCaption;
            ZEVGradientPaint(FCanvas.get(), bar, start, end, FColors, gstHorizontal, 0, 0);
            if (NewStyleControls && iconArea && !FIconBitmap->Empty())
                ZEVBmpDraw(FCanvas.get(), {bar.Left, bar.Top, bar.Left + FIconBitmap->Width(),
                                           bar.Top + FIconBitmap->Height()},
                           FIconBitmap.get(), BDF_TRANSPARENT, FIconBitmap->TransparentColor());
        }
    } else if (FPaintMode == pcOwnerDraw && OnPaint) {
        // The clip keeps the handler inside the bar. SelectClipRgn works on a copy, so the region
        // is still ours to delete, and the null region lifts the limit before the text is drawn.
        HRGN clip = CreateRectRgnIndirect(&bar);
        SelectClipRgn(dc, clip);
        OnPaint(this, FCanvas.get(), bar);
        SelectClipRgn(dc, nullptr);
        DeleteObject(clip);
    }
    PaintCaptionText(text);
}

void TZEVFormStyler::PaintCaptionText(const TRect& Text) {
    TCanvas* c = FCanvas.get();
    if (FOptions.contains(fsUseDefaultFont)) {
        c->Font()->Assign(FFont.get());
        c->Font()->SetStyle(c->Font()->Style() + TFontStyles{fsBold});
    } else {
        c->Font()->Assign(FFont.get());
    }
    c->Brush()->SetStyle(bsClear);
    // An active caption keeps the colour of FFont only with fsUseFontColor and without
    // fsUseDefaultFont. A system caption colour that resolves to black is drawn white.
    if (!FActive)
        c->Font()->SetColor(clInactiveCaptionText);
    else if (FOptions.contains(fsUseDefaultFont) || !FOptions.contains(fsUseFontColor))
        c->Font()->SetColor(ColorToRGB(clCaptionText) == 0 ? clWhite : clCaptionText);
    // Font, colour and brush are set by now, so the handler starts with them. Owner drawing
    // without a handler leaves the bar without text.
    if (FOptions.contains(fsDrawCaptionEvent) || FPaintMode == pcOwnerDraw) {
        if (!OnCaptionPaint) return;
        HRGN clip = CreateRectRgnIndirect(&Text);
        SelectClipRgn(c->Handle(), clip);
        OnCaptionPaint(this, c, Text);
        SelectClipRgn(c->Handle(), nullptr);
        DeleteObject(clip);
        return;
    }
    // No gradient was painted in this case, so the system's own inactive caption still stands and
    // must not be drawn twice.
    if (!FActive && FOptions.contains(fsUseFormCaption) && !FOptions.contains(fsInactiveGradient)) return;
    const unsigned format = StylerAlignmentFlags(FAlignment) | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
    TRect r = Text;
    if (FOptions.contains(fsUseDefaultFont))
        DrawText(c->Handle(), FCaption.c_str(), static_cast<int>(FCaption.size()), &r, format);
    else
        ZEVDrawTextExt(c, FCaption, FFont3D.get(), r, format, {dtEnabled, dtClip}, nullptr);
}
