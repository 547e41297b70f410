/*
 * Turns the platform button into one that paints itself: CreateParams asks for owner drawing, the
 * draw request comes back as CN_DRAWITEM, and DrawItem paints face, glyph and caption from the
 * fields. Glyph, layout, text effects and font report changes to GetChange, the image list reports
 * to ReloadFromImageList, and both end in a new paint. WndProc tracks the mouse and the held
 * button, which drive the hot look and the repeat timer. The theme handle lives between CreateWnd
 * and DestroyWnd and is reopened when the style or theme changes.
 */
#include "controls/ZEVButton.h"

#include "controls/base/ZEVClass.h"
#include "controls/base/ZEVCont.h"
#include "controls/base/ZEVCustomContainer.h"
#include "controls/base/ZEVCustomImageList.h"
#include "controls/base/ZEVTimer.h"
#include "controls/base/ZEVUxTheme.h"
#include "controls/base/Zevutils.h"
#include "controls/base/intfZEVBackGround.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/ImageList.h"
#include "platform/rtl/Filer.h"
#include "platform/ui/Actions.h"
#include "platform/ui/Application.h"
#include "platform/ui/Menus.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Windows.h"

namespace {

constexpr UINT BS_OWNERDRAW_STYLE = 0x0B;

// Mouse messages left over when a drop-down menu closes.
constexpr UINT DropDownMouseFirst = 0x0200, DropDownMouseLast = 0x020A;

}  // namespace

TZEVCustomButton::TZEVCustomButton(TComponent* AOwner)
    : TButton(AOwner), FCanvas(std::make_unique<TCanvas>()), FGlyph(std::make_unique<TZEVGlyph>()),
      FLayout(std::make_unique<TZEVButtonLayout>()), FChangeLink(std::make_unique<TZEVChangeLink>()),
      FFontFX(std::make_unique<TZEVFxCaption>()) {
    FGlyph->OnChange = [this](TObject* Sender) { GetChange(Sender); };
    FLayout->OnChange = [this](TObject* Sender) { GetChange(Sender); };
    FFontFX->OnChange = [this](TObject* Sender) { GetChange(Sender); };
    FChangeLink->OnChange = [this](TObject*) { ReloadFromImageList(); };
    TControlStyleSet style = ControlStyle();
    style.include(csReplicatable);
    SetControlStyle(style);
    // Virtual calls made in a constructor stop at this class, so a derived BoundsChange does not
    // hear of this first size.
    SetBounds(Left(), Top(), 75, 25);
}

TZEVCustomButton::~TZEVCustomButton() {
    // The timer goes first, because its callback holds this button and must not tick while the
    // members are being torn down.
    FreeRepeatTimer();
    CloseTheme();
    // The list holds a pointer to the link, so it has to let go before the link is destroyed
    // below.
    if (FImageList != nullptr) FImageList->UnRegisterChanges(FChangeLink.get());
    FGlyph->OnChange = nullptr;
    FLayout->OnChange = nullptr;
    FFontFX->OnChange = nullptr;
    FChangeLink->OnChange = nullptr;
    FChangeLink.reset();
    FFontFX.reset();
    FLayout.reset();
    FGlyph.reset();
    FCanvas.reset();
}

HRESULT TZEVCustomButton::QueryInterface(const TGUID& IID, void** Obj) {
    return ZEVQueryThemesBackground(this, IID, Obj);
}

// ---- visual styles ----

bool TZEVCustomButton::UseXP() {
    return ControlSupportsXP() && ZEVApplication->GetUseXPThemes() && ZEVApplication->GetXPThemesSupported() &&
           FCtlXP;
}

void TZEVCustomButton::SetCtlXP(bool Value) {
    if (FCtlXP == Value) return;
    FCtlXP = Value;
    DoThemeChanged();
}

WideString TZEVCustomButton::GetXPThemedClassName() {
    // The theme class follows FButtonStyle, so an open handle fits only the style it was opened
    // for.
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

void TZEVCustomButton::OpenTheme() {
    // Overwrites FTheme without closing it, so a handle still held must go through CloseTheme
    // first. Without a window or without themes in use the result is null.
    FTheme = HandleAllocated() && UseXP() ? ZEVOpenThemeData(Handle(), GetXPThemedClassName()) : nullptr;
}

void TZEVCustomButton::CloseTheme() {
    if (XPThemesAvailable && FTheme != nullptr && ZEVUxTheme().CloseThemeData != nullptr)
        ZEVUxTheme().CloseThemeData(FTheme);
    // Clearing the field makes a second call harmless: it finds null and closes nothing.
    FTheme = nullptr;
}

void TZEVCustomButton::DoThemeChanged() {
    const TComponentState s = ComponentState();
    if (!Showing() || s.contains(csLoading) || s.contains(csReading)) return;
    Invalidate();
    CloseTheme();
    OpenTheme();
}

bool TZEVCustomButton::IsTransparent() {
    return FButtonStyle == ubsExplorer || FButtonStyle == ubsExplorerColored || FButtonStyle == ubsOfficeTransp ||
           UseXP();
}

// ---- background ----

TBitmap* TZEVCustomButton::BackBitmap() { return ZEVBackBitmap(this); }
bool TZEVCustomButton::BackBitmapCheck() { return ZEVBackBitmapCheck(this); }
TPoint TZEVCustomButton::BackMapPoint(const TPoint& Point) { return ZEVBackMapPoint(this, Point); }
HPALETTE TZEVCustomButton::BackBitmapPalette() { return ZEVBackBitmapPalette(this); }

bool TZEVCustomButton::BackDrawArea(TCanvas* Canvas, const TRect& Dest, const TPoint& Src, Integer) {
    TBitmap* back = BackBitmap();
    if (back == nullptr) return false;
    // Src is a point of this button and is mapped into the background bitmap; the copy is not
    // scaled. For a Dest of 75 by 25 and a mapped point of (10, 40) it takes the area (10, 40) to
    // (85, 65).
    const TPoint p = BackMapPoint(Src);
    Canvas->CopyRect(Dest, back->Canvas(), {p.X, p.Y, p.X + Dest.Width(), p.Y + Dest.Height()});
    return true;
}

// ---- look ----

void TZEVCustomButton::RepaintLook() {
    // A see-through button waits for the next paint message; an opaque one is painted at once.
    if (IsTransparent()) Invalidate();
    else Repaint();
}

void TZEVCustomButton::SetButtonStyle(TZEVUserButtonStyle Value) {
    if (FButtonStyle == Value) return;
    FGlyph->SetStyle(Value == ubsFlatUnColored || Value == ubsNavigator || Value == ubsExplorer ? gsExplorer
                                                                                                 : gsStandard);
    FButtonStyle = Value;
    // The order matters: FButtonStyle is already the new one here, so OpenTheme asks for the new
    // style's class, and the old handle is closed before it is overwritten.
    CloseTheme();
    OpenTheme();
    Invalidate();
}

void TZEVCustomButton::SetButtonStyle(bool ADefault) {
    if (FDefaultLook == ADefault) return;
    // DrawItem turns this into the active look, and DropDown takes the focus only while it is
    // false.
    FDefaultLook = ADefault;
    Refresh();
}

void TZEVCustomButton::SetMultiLine(bool Value) {
    if (FMultiLine == Value) return;
    FMultiLine = Value;
    Invalidate();
}

void TZEVCustomButton::SetUseCaption(bool Value) {
    if (FUseCaption == Value) return;
    FUseCaption = Value;
    Invalidate();
}

void TZEVCustomButton::GetChange(TObject* Sender) {
    if (IsLoading()) return;
    const bool fromFont = Sender == Font();
    const bool fromFx = Sender == FFontFX.get();
    if (fromFont || fromFx) {
        // A font set on the button itself has already left the parent's font (the
        // platform keeps it while the parent's font is being copied in).
        if (fromFx) SetParentFont(false);
        // Turned text needs a TrueType font. If the angle was changed, the font gives way and
        // becomes Arial; if the font was changed, the angle gives way and goes back to 0.
        if (FFontFX->Angle() != 0 && !ZEVIsTrueTypeFont(Font())) {
            if (fromFx) {
                Font()->SetName("Arial");  // the font's change comes back here
                return;
            }
            // With the handler still set, SetAngle would come back as a change of the effects and
            // cut the button off from its parent's font.
            FFontFX->OnChange = nullptr;
            FFontFX->SetAngle(0);
            FFontFX->OnChange = [this](TObject* S) { GetChange(S); };
        }
    }
    Invalidate();
}

// ---- glyph ----

void TZEVCustomButton::SetGlyph(TBitmap* Value) {
    // The list has to go before the new picture is set: dropping it runs ReloadFromImageList,
    // which empties the glyph of a gkCustom button. While loading the list stays, so both can be
    // read in any order.
    if (!IsLoading() && FImageList != nullptr) SetImageList(nullptr);
    FGlyph->SetGlyph(Value);
    Invalidate();
}

void TZEVCustomButton::SetNumGlyphs(TZEVNumGlyphs Value) {
    if (FGlyph->NumGlyphs() == Value) return;
    FGlyph->SetNumGlyphs(Value);
    Invalidate();
}

void TZEVCustomButton::SetGlyphKind(TZEVGlyphKind Value) {
    if (FGlyphKind == Value) return;
    // An empty glyph is the signal for CN_DRAWITEM to fetch the standard picture of the new kind,
    // so the old picture must not stay.
    if (!IsLoading()) FGlyph->SetGlyph(nullptr);
    FGlyphKind = Value;
    if (IsLoading()) return;
    if (FGlyphKind != gkCustom) Invalidate();
    else ReloadFromImageList();
}

void TZEVCustomButton::ReloadFromImageList() {
    if (FGlyphKind != gkCustom) return;
    // An index pair the list does not accept gives an empty glyph instead of leaving the previous
    // picture on the button.
    if (FImageList == nullptr || !FImageList->IsValidItem(FListIndex, FImageIndex)) {
        FGlyph->SetGlyph(nullptr);
    } else {
        TBitmap picture;
        FImageList->GetBitmapItem(FListIndex, FImageIndex, &picture);
        FGlyph->SetGlyph(&picture);
    }
    Invalidate();
}

void TZEVCustomButton::SetImageList(TZEVCustomImageList* Value) {
    ZEVLinkImageList(this, FChangeLink.get(), FImageList, Value);
    ReloadFromImageList();
}

void TZEVCustomButton::SetIndex(Integer Index, Integer Value) {
    // Without a list the reload is left out, since it would empty a glyph that was set directly.
    if (ZEVSetImageListIndex(Index, Value, FImageIndex, FListIndex) && FImageList != nullptr) ReloadFromImageList();
}

void TZEVCustomButton::ActionChange(TObject* Sender, bool CheckDefaults) {
    TButton::ActionChange(Sender, CheckDefaults);
    auto* action = dynamic_cast<TCustomAction*>(Sender);
    if (FGlyphKind != gkCustom || action == nullptr) return;
    TCustomImageList* images = action->ActionList() != nullptr ? action->ActionList()->Images() : nullptr;
    // The index must lie between 0 and Count - 1: with five images 4 is taken, while 5 and -1 are
    // not.
    if (Glyph()->Empty() && images != nullptr && images->Count() > 0 && action->ImageIndex() >= 0 &&
        action->ImageIndex() < images->Count()) {
        TBitmap picture;
        picture.SetSize(images->Width(), images->Height());
        // The ground is filled before the image is drawn, so the parts the image leaves uncovered
        // come out fuchsia.
        picture.Canvas()->Brush()->SetColor(clFuchsia);
        picture.Canvas()->FillRect({0, 0, images->Width(), images->Height()});
        images->Draw(picture.Canvas(), 0, 0, action->ImageIndex());
        FGlyph->SetGlyph(&picture);
    } else if (!action->ComponentState().contains(csLoading)) {
        FGlyph->SetGlyph(nullptr);
    }
}

// ---- drop-down ----

void TZEVCustomButton::SetDropDown(TPopupMenu* Value) {
    if (FDropDownMenu != nullptr) FDropDownMenu->RemoveFreeNotification(this);
    FDropDownMenu = Value;
    // The menu reports its end to Notification, which clears the field; otherwise it would keep
    // pointing at a freed menu.
    if (FDropDownMenu != nullptr) FDropDownMenu->FreeNotification(this);
}

void TZEVCustomButton::Click() {
    if (FDropDownMenu == nullptr || FDroppingDown) {
        TButton::Click();
        return;
    }
    // With a menu the event is called directly and TButton::Click is passed over. The handler may
    // take the menu away, which DropDown checks again before it opens anything.
    if (OnClick) OnClick(this);
    DropDown();
}

void TZEVCustomButton::DropDown() {
    if (FDropDownMenu == nullptr || FDroppingDown) return;
    if (!FDefaultLook && CanFocus()) SetFocus();
    // BM_SETSTATE makes Windows report the button as selected, so DrawItem paints it pressed while
    // the menu is open.
    if (HandleAllocated()) SendMessage(Handle(), BM_SETSTATE, 1, 0);
    Refresh();
    // From here on a nested DropDown returns at once and Click takes the plain route, until
    // closeMenu clears the flag.
    FDroppingDown = true;
    // The clean-up sits in a destructor so that it also runs when OnDropDown or the menu throws;
    // otherwise the button would stay pressed and never drop down again.
    struct TCloseMenu {
        TZEVCustomButton* Button;
        ~TCloseMenu() {
            if (Button->HandleAllocated()) {
                // The click that closed the menu may still be queued for this button. Without
                // removing it the same click could press the button and open the menu again.
                MSG m;
                while (PeekMessage(&m, Button->Handle(), DropDownMouseFirst, DropDownMouseLast, PM_REMOVE)) {
                }
            }
            if (HWND capture = GetCapture()) SendMessage(capture, WM_CANCELMODE, 0, 0);
            Button->FDroppingDown = false;
            Button->FState = zev_button::bsUp;
            if (Button->HandleAllocated()) SendMessage(Button->Handle(), BM_SETSTATE, 0, 0);
        }
    } closeMenu{this};
    // The event comes before the menu is shown, so a handler can still fill or change its items.
    if (OnDropDown) OnDropDown(this);
    // The menu opens at the right edge or under the bottom edge, and the indent shifts it along
    // that edge. A button of 75 by 25 with indent 4 gives the client point (75, 4) or (4, 25).
    const TPoint at = FDropDownRight ? ClientToScreen({Width(), FDropDownIndent})
                                     : ClientToScreen({FDropDownIndent, Height()});
    FDropDownMenu->SetPopupComponent(this);
    FDropDownMenu->Popup(at.X, at.Y);
}

// ---- repeated clicks ----

void TZEVCustomButton::FreeRepeatTimer() {
    if (FRepeatTimer == nullptr) return;
    TZEVTimer* timer = FRepeatTimer;
    // The field is emptied before the timer is deleted, so a nested call finds nothing left to
    // free.
    FRepeatTimer = nullptr;
    timer->OnTimer = nullptr;
    timer->SetEnabled(false);
    delete timer;
}

void TZEVCustomButton::RepeatTick(TObject*) {
    // The timer keeps running while the mouse is off the held button; only the clicks pause, and
    // they go on when it returns.
    if (FMouseOver) DoRepeatedClick();
}

void TZEVCustomButton::DoRepeatedClick() {
    // The timer starts with the delay and changes to the interval at its first click: by default
    // 500, then 100. This is done before Click, because a handler that hides the button frees the
    // timer.
    if (FRepeatTimer != nullptr) FRepeatTimer->SetInterval(FRepeatingInterval);
    Click();
}

void TZEVCustomButton::SetVisible(bool Value) {
    if (!Value) {
        // A hidden button may not get the mouse-leave and button-up messages that would otherwise
        // reset these two.
        FMouseOver = false;
        FreeRepeatTimer();
    }
    TButton::SetVisible(Value);
}

void TZEVCustomButton::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    const TRect old = BoundsRect();
    TButton::SetBounds(ALeft, ATop, AWidth, AHeight);
    if (IsLoading()) return;
    TZEVBoundsChangeStates changed;
    // The old bounds are compared with the requested ones. Going from (10, 10, 75, 25) to (10, 20,
    // 75, 25) reports bcPos alone, and a call that changes nothing reports nothing.
    if (old.Width() != AWidth || old.Height() != AHeight) changed.include(bcSize);
    if (old.Left != ALeft || old.Top != ATop) changed.include(bcPos);
    if (!changed.empty()) BoundsChange(changed);
}

// ---- window ----

void TZEVCustomButton::CreateParams(TCreateParams& Params) {
    TButton::CreateParams(Params);
    // These low bits hold one button type as a number, not separate flags, so the old type is
    // masked out first. That also removes the default push button type, which is why the default
    // look is kept in FDefaultLook.
    Params.Style = (Params.Style & ~DWORD(BS_TYPEMASK)) | BS_OWNERDRAW_STYLE;
}

void TZEVCustomButton::CreateWnd() {
    TButton::CreateWnd();
    OpenTheme();
}

void TZEVCustomButton::DestroyWnd() {
    TButton::DestroyWnd();
    // Closing here keeps the next CreateWnd from overwriting an open handle when the window is
    // recreated.
    CloseTheme();
}

void TZEVCustomButton::Loaded() {
    TButton::Loaded();
    if (ZEVIsCollectionImageList(FImageList) || ZEVIsGlobalIdent(FImageList)) ReloadFromImageList();
}

void TZEVCustomButton::Notification(TComponent* AComponent, TOperation Operation) {
    TButton::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == FDropDownMenu) FDropDownMenu = nullptr;
    // Going through the setter also empties the glyph that came from the list.
    if (AComponent == FImageList) SetImageList(nullptr);
}

void TZEVCustomButton::ReadObsoleteStyle(TReader* Reader) {
    const String ident = Reader->ReadIdent();
    if (ident == "nbsAutoDetect") {
        SetButtonStyle(ubsWin40);
        return;
    }
    // Entry 0 of the old name table was empty, so the names map one style further on.
    static const char* const names[3] = {"", "nbsWin31", "nbsWin40"};
    // The position in the table is itself the style's ordinal: 1 for nbsWin31, 2 for nbsWin40. An
    // unknown name leaves the style as it is.
    for (int i = 1; i < 3; ++i)
        if (ident == names[i]) SetButtonStyle(static_cast<TZEVUserButtonStyle>(i));
}

void TZEVCustomButton::ReadExtStyle(TReader* Reader) {
    TZEVUserButtonStyle style = FButtonStyle;
    bool themed = false;
    ZEVButtonReadExtStyle(Reader, style, themed);
    SetButtonStyle(style);
    // An old description can only switch themes on here; if it does not mention them, CtlXP keeps
    // its value.
    if (themed) SetCtlXP(true);
}

void TZEVCustomButton::DefineProperties(TFiler* Filer) {
    TButton::DefineProperties(Filer);
    Filer->DefineProperty(
        "Internal", [this](TReader* Reader) { SetImageList(ZEVReadGlobalIdent(Reader)); },
        [this](TWriter* Writer) { ZEVWriteGlobalIdent(Writer, FImageList); }, ZEVIsGlobalIdent(FImageList));
    // The two old properties have no writer, so they are read from existing descriptions but never
    // stored again.
    Filer->DefineProperty("Style", [this](TReader* Reader) { ReadObsoleteStyle(Reader); }, nullptr, false);
    Filer->DefineProperty("ExtStyle", [this](TReader* Reader) { ReadExtStyle(Reader); }, nullptr, false);
}

// ---- drawing ----

void TZEVCustomButton::DrawCaptionAndGlyph(TCanvas* Canvas, const TRect& R, unsigned TextFlags) {
    TZEVDrawTextStyles styles{Enabled() ? dtEnabled : dtDisabled, dt3DDisabled};
    // With UseCaption off an empty text is passed, so the glyph is laid out alone while Caption
    // keeps its value.
    FGlyph->DrawButtonGlyphAndText(Canvas, FUseCaption ? Caption() : String(), FFontFX.get(), R, FState, FLayout.get(),
                                   styles, FMultiLine, TextFlags);
}

void TZEVCustomButton::DrawItem(const DRAWITEMSTRUCT& Item) {
    TCanvas* c = FCanvas.get();
    c->Lock();
    c->SetHandle(Item.hDC);
    // The device context is lent only for this message, so the canvas lets go of it and is
    // unlocked on every way out, an exception included.
    struct TUnbind {
        TCanvas* Canvas;
        ~TUnbind() {
            Canvas->SetHandle(nullptr);
            Canvas->Unlock();
        }
    } unbind{c};
    const TRect client = ClientRect();
    TRect r = client;
    // The first match wins: disabled goes before pressed, and pressed before hot. FState outlives
    // the paint, and CM_MOUSEENTER reads it.
    if (!Enabled()) FState = bsDisabledUp;
    else if ((Item.itemState & ODS_SELECTED) != 0) FState = zev_button::bsDown;
    else if (FMouseOver) FState = bsMouseOver;
    else FState = zev_button::bsUp;
    Word flags = BFF_WIN31CORNERS;
    if (FDefaultLook && Enabled()) flags |= BFF_ACTIVE;
    if ((Item.itemState & ODS_FOCUS) != 0) flags |= BFF_FOCUSED;
    if (FMouseOver) flags |= BFF_HOT;
    const bool themed = UseXP();
    if (themed) flags |= BFF_THEMED;
    // WM_ERASEBKGND does nothing for a see-through button, so its whole ground is painted here:
    // the parent's background if there is one, the plain colour if not.
    if (IsTransparent()) {
        if (BackBitmapCheck()) {
            BackDrawArea(c, client, {0, 0}, 0);
        } else {
            c->Brush()->SetStyle(bsSolid);
            c->Brush()->SetColor(Color());
            c->FillRect(client);
        }
    }
    ZEVDrawBtnFaceExt(this, c, FMouseOver, r, FButtonStyle, FState, flags, Color(), FTheme);
    // The combo style shows neither caption nor glyph. Unthemed it gets an arrow drawn over the
    // whole client area; themed nothing is added to the face.
    if (FButtonStyle != ubsCombo) {
        c->SetFont(Font());
        DrawCaptionAndGlyph(c, r, DrawTextBiDiModeFlags(0));
    } else if (!themed) {
        TZEVButtonLayout arrow;
        arrow.SetArrow(true);
        arrow.SetArrowSize(4);
        arrow.SetArrowIndent(-1);
        if (FState == bsMouseOver) arrow.SetArrowColor(clHighlight);
        ZEVDrawTextAndGlyph(c, String(), nullptr, client, nullptr, nullptr, &arrow, false, false, false,
                            TZEVDrawTextStyles{dtEnabled}, 0);
    }
}

void TZEVCustomButton::WndProc(TMessage& Message) {
    const bool designing = ComponentState().contains(csDesigning);
    switch (Message.Msg) {
    case CM_ZEVTHEMECHANGED:
        DoThemeChanged();
        return;
    case WM_THEMECHANGED:
        TButton::WndProc(Message);
        DoThemeChanged();
        return;
    case CM_MOUSEENTER:
        TButton::WndProc(Message);
        if (designing) return;
        // The event fires only if the button was last drawn up, so entering a disabled or pressed
        // one does not raise it.
        if (FState == zev_button::bsUp && OnMouseEnter) OnMouseEnter(this);
        if (!FMouseOver) {
            FMouseOver = true;
            RepaintLook();
        }
        return;
    case CM_MOUSELEAVE:
        TButton::WndProc(Message);
        if (designing) return;
        if (OnMouseExit) OnMouseExit(this);
        if (FMouseOver) {
            FMouseOver = false;
            // Set at once, because a see-through button repaints later, and a quick return of the
            // mouse must find the up state to raise OnMouseEnter.
            FState = zev_button::bsUp;
            RepaintLook();
        }
        if (FHideHint && static_cast<TApplication*>(Application) != nullptr) Application->CancelHint();
        return;
    case CN_DRAWITEM: {
        auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(Message.LParam);
        Message.Result = 1;
        if (item == nullptr) return;
        if (FGlyphKind != gkCustom && Glyph()->Empty()) {
            // The standard picture is fetched now; setting it paints again.
            TBitmap picture;
            ZEVGetGlyphKind(&picture, FGlyphKind);
            // A count left over from a custom strip would cut the standard picture into cells.
            FGlyph->SetNumGlyphs(1);
            FGlyph->SetGlyph(&picture);
            Invalidate();
            return;
        }
        DrawItem(*item);
        return;
    }
    case CN_MEASUREITEM:
        if (auto* m = reinterpret_cast<MEASUREITEMSTRUCT*>(Message.LParam)) {
            m->itemWidth = static_cast<UINT>(Width());
            m->itemHeight = static_cast<UINT>(Height());
        }
        Message.Result = 1;
        return;
    case CM_ENABLEDCHANGED:
        TButton::WndProc(Message);
        Invalidate();
        return;
    case CM_FONTCHANGED:
        // Passing the font as sender selects the font branch of GetChange, which checks whether
        // the angle still fits.
        GetChange(Font());
        return;
    case WM_LBUTTONDBLCLK: {
        // A double click counts as a second press.
        TMessage down = Message;
        down.Msg = WM_LBUTTONDOWN;
        // The call goes through the virtual WndProc, so a derived class also sees the second click
        // as a press and the repeat timer starts as usual.
        WndProc(down);
        Message.Result = down.Result;
        return;
    }
    case WM_LBUTTONDOWN:
        TButton::WndProc(Message);
        // The null check keeps a second press without a release between from replacing a running
        // timer.
        if (FRepeatedClick && FRepeatTimer == nullptr)
            FRepeatTimer = new TZEVTimer(FRepeatingDelay, [this](TObject* S) { RepeatTick(S); }, true,
                                         FUseGlobalTimer);
        return;
    case WM_LBUTTONUP:
        TButton::WndProc(Message);
        if (FRepeatedClick) FreeRepeatTimer();
        return;
    case WM_ERASEBKGND:
        // Answering 1 tells Windows the ground is done. DrawItem paints it, and erasing it first
        // would flicker.
        if (IsTransparent()) {
            Message.Result = 1;
            return;
        }
        break;
    default: break;
    }
    TButton::WndProc(Message);
}
