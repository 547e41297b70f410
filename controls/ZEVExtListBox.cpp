/*
 * Implements an owner-drawn list box whose look is set by many small setters and whose behaviour
 * is steered by one window procedure. Settings that alter window styles or the frame recreate the
 * window, which passes through CreateParams and CreateWnd again; settings that alter only the
 * drawing just invalidate it. Two pieces of state have to follow outside events: the item extents,
 * which follow changes of items and font to set the sideways scroll range, and the last top index,
 * which tells when a transparent list must repaint everything. The bound label, editor and hint
 * window are held as plain pointers, which Notification clears when those components go.
 */
#include "controls/ZEVExtListBox.h"

#include <algorithm>

#include "controls/ZEVBoundLabelPlace.h"
#include "controls/ZEVLabel.h"
#include "controls/base/ZEVClass.h"
#include "controls/base/ZEVUxTheme.h"
#include "controls/base/Zevutils.h"
#include "controls/base/intfZEVBackGround.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Canvas.h"
#include "platform/rtl/Filer.h"
#include "platform/ui/Hints.h"
#include "platform/win/ScrollBars.h"

TZEVCustomListBox::TZEVCustomListBox(TComponent* AOwner)
    : TCustomListBox(AOwner), FFont3D(std::make_unique<TZEV3DCaption>()) {
    // Any change inside the caption settings repaints the list through GetChange. The destructor
    // unhooks this handler, since it captures the list itself.
    FFont3D->OnChange = [this](TObject* Sender) { GetChange(Sender); };
    // This is what ApplyStyleRule gives while its three flags are still false, so the style agrees
    // with the fields from the start.
    SetStyle(lbOwnerDrawFixed);
}

TZEVCustomListBox::~TZEVCustomListBox() {
    // An open editor goes with the list: its handlers must not reach the list meanwhile.
    if (FEditor != nullptr) {
        FEditor->OnExit = nullptr;
        FEditor->OnKeyDown = nullptr;
    }
    delete FHintWindow;
    FHintWindow = nullptr;
    FFont3D->OnChange = nullptr;
    // Called from a destructor, this runs this class's version even if a descendant overrides it;
    // a descendant with handles of its own has to close them in its own destructor.
    FreeXPThemeHandles();
}

HRESULT TZEVCustomListBox::QueryInterface(const TGUID& IID, void** Obj) {
    return ZEVQueryThemesBackground(this, IID, Obj);
}

// True while the list is being read from its description or taken down, when recreating the window
// would be wasted or too late.
bool TZEVCustomListBox::IsBusy() const {
    const TComponentState s = ComponentState();
    return s.contains(csLoading) || s.contains(csReading) || s.contains(csDestroying);
}

void TZEVCustomListBox::GetChange(TObject*) { Invalidate(); }

// ---- visual styles ----

void TZEVCustomListBox::SetCtlXP(bool Value) {
    if (FCtlXP == Value) return;
    FCtlXP = Value;
    DoThemeChanged();
}

// All four conditions must hold: theming on the system, support and use at application level, and
// this list's own CtlXP flag. The frame style, the theme handle and the border drawing all ask
// here, so that they agree.
bool TZEVCustomListBox::UseXP() {
    return XPThemesAvailable && ZEVApplication->GetXPThemesSupported() && ZEVApplication->UseXPThemes() && FCtlXP;
}

void TZEVCustomListBox::CreateXPThemeHandles() {
    // The old value is overwritten without being closed, so FreeXPThemeHandles has to come first;
    // DestroyWnd sees to that when the window is recreated. A null FTheme means the list is drawn
    // without a theme.
    FTheme = HandleAllocated() && UseXP() ? ZEVOpenThemeData(Handle(), u"Edit") : nullptr;
}

void TZEVCustomListBox::FreeXPThemeHandles() {
    if (FTheme != nullptr && XPThemesAvailable && ZEVUxTheme().CloseThemeData != nullptr)
        ZEVUxTheme().CloseThemeData(FTheme);
    // Cleared even when nothing could be closed, so a second call, as from DestroyWnd and then the
    // destructor, finds nothing to do.
    FTheme = nullptr;
}

void TZEVCustomListBox::DoThemeChanged() {
    // Recreating the window, rather than repainting it, is needed because CreateParams picks the
    // border style by UseXP and CreateWnd opens the theme handle. A hidden list skips this.
    if (Showing() && !IsBusy()) RecreateWnd();
}

// ---- settings ----

void TZEVCustomListBox::RecreateUnlessLoading() {
    if (!ComponentState().contains(csLoading)) RecreateWnd();
}

// The one place the drawing style is decided: a virtual list is asked for its items,
// measured items have their own heights, the rest share one.
void TZEVCustomListBox::ApplyStyleRule() {
    // Virtual mode wins over the other two flags: with VirtualMode and ItemAutoHeight both set the
    // style is lbVirtualOwnerDraw, and clearing VirtualMode later brings lbOwnerDrawVariable back,
    // because the flags themselves are kept.
    if (FVirtualMode)
        SetStyle(lbVirtualOwnerDraw);
    else if (FItemAutoHeight || FMeasureItemEvent)
        SetStyle(lbOwnerDrawVariable);
    else
        SetStyle(lbOwnerDrawFixed);
}

void TZEVCustomListBox::SetTransparent(bool Value) {
    if (FTransparent == Value) return;
    FTransparent = Value;
    SetOpaque(!Value);
    RecreateWnd();
}

void TZEVCustomListBox::SetMultiLine(bool Value) {
    if (FMultiLine == Value) return;
    FMultiLine = Value;
    // Wrapping and the treatments of overlong text exclude each other; whichever is set last
    // switches the other off. SetLargeTextOptions does the same from its side.
    if (Value) FLargeTextOptions = lbltNone;
    RecreateWnd();
}

void TZEVCustomListBox::SetLargeTextOptions(TZEVListBoxLargeTextOptions Value) {
    if (FLargeTextOptions == Value) return;
    FLargeTextOptions = Value;
    if (Value != lbltNone) {
        FMultiLine = false;
        // Extents from an earlier mode are dropped here; CreateWnd measures them afresh if the new
        // mode scrolls sideways.
        FLargestExtent = 0;
        FExtents.clear();
    }
    RecreateWnd();
}

void TZEVCustomListBox::SetVerticalScrollBar(bool Value) {
    if (FVerticalScrollBar == Value) return;
    FVerticalScrollBar = Value;
    RecreateWnd();
}

void TZEVCustomListBox::SetFlat(bool Value) {
    if (FFlat == Value) return;
    FFlat = Value;
    RecreateWnd();
}

void TZEVCustomListBox::SetHideFocus(bool Value) {
    if (FHideFocus == Value) return;
    FHideFocus = Value;
    Invalidate();
}

void TZEVCustomListBox::SetHideSelection(bool Value) {
    // A multi-select list always shows its selection.
    if (Value && MultiSelect()) Value = false;
    if (FHideSelection == Value) return;
    FHideSelection = Value;
    Invalidate();
}

void TZEVCustomListBox::SetHorzGridLine(bool Value) {
    if (FHorzGridLine == Value) return;
    FHorzGridLine = Value;
    Invalidate();
}

void TZEVCustomListBox::SetHorzGridColor(TColor Value) {
    if (FHorzGridColor == Value) return;
    FHorzGridColor = Value;
    Invalidate();
}

void TZEVCustomListBox::SetHorzGridStyle(TPenStyle Value) {
    if (FHorzGridStyle == Value) return;
    FHorzGridStyle = Value;
    Invalidate();
}

void TZEVCustomListBox::SetDisabledColor(TColor Value) {
    if (FDisabledColor == Value) return;
    FDisabledColor = Value;
    Invalidate();
}

void TZEVCustomListBox::SetSelectedColor(TColor Value) {
    if (FSelectedColor == Value) return;
    FSelectedColor = Value;
    // While designing, the new value is only stored, without a repaint; the selected font colour
    // and style behave alike.
    if (!ComponentState().contains(csDesigning)) Invalidate();
}

void TZEVCustomListBox::SetSelectedFontColor(TColor Value) {
    if (FSelectedFontColor == Value) return;
    FSelectedFontColor = Value;
    if (!ComponentState().contains(csDesigning)) Invalidate();
}

void TZEVCustomListBox::SetSelectedFontStyle(TFontStyles Value) {
    if (FSelectedFontStyle == Value) return;
    FSelectedFontStyle = Value;
    if (!ComponentState().contains(csDesigning)) Invalidate();
}

void TZEVCustomListBox::SetMargin(Byte Value) {
    if (FMargin == Value) return;
    FMargin = Value;
    Refresh();
}

void TZEVCustomListBox::SetBeveledFocus(bool Value) {
    if (FBeveledFocus == Value) return;
    FBeveledFocus = Value;
    if (!ComponentState().contains(csLoading) && Focused()) Invalidate();
}

void TZEVCustomListBox::SetBevelFocusLightColor(TColor Value) {
    if (FBevelFocusLightColor == Value) return;
    FBevelFocusLightColor = Value;
    // The bevel colours show only in the focus mark, so without focus or without the bevel there
    // is nothing to repaint.
    if (FBeveledFocus && Focused()) Invalidate();
}

void TZEVCustomListBox::SetBevelFocusShadowColor(TColor Value) {
    if (FBevelFocusShadowColor == Value) return;
    FBevelFocusShadowColor = Value;
    if (FBeveledFocus && Focused()) Invalidate();
}

void TZEVCustomListBox::SetVirtualMode(bool Value) {
    if (FVirtualMode == Value) return;
    FVirtualMode = Value;
    ApplyStyleRule();
}

void TZEVCustomListBox::SetItemAutoHeight(bool Value) {
    if (FItemAutoHeight == Value) return;
    FItemAutoHeight = Value;
    ApplyStyleRule();
}

void TZEVCustomListBox::SetMeasureItemEvent(bool Value) {
    if (FMeasureItemEvent == Value) return;
    FMeasureItemEvent = Value;
    ApplyStyleRule();
}

void TZEVCustomListBox::SetEditOptions(TZEVListBoxEditOptions Value) {
    FEditOptions = Value;
    // In the designer, setting the options closes an open editor and drops its text, even if the
    // options are the same as before.
    if (ComponentState().contains(csDesigning)) CancelEditMode();
}

// ---- the window ----

void TZEVCustomListBox::CreateParams(TCreateParams& Params) {
    TCustomListBox::CreateParams(Params);
    // No real top index is ever -20, so the next LB_GETTOPINDEX on a transparent list sees a
    // difference and repaints all of the new window.
    FLastTopIndex = -20;
    // The horizontal bar is decided here alone: the bit is set or cleared whatever the inherited
    // code chose. The vertical bit is only ever removed, never added.
    if (FLargeTextOptions == lbltHorzScrollBar)
        Params.Style |= WS_HSCROLL;
    else
        Params.Style &= ~static_cast<DWORD>(WS_HSCROLL);
    if (!FVerticalScrollBar) Params.Style &= ~static_cast<DWORD>(WS_VSCROLL);
    // The themed frame is one pixel wide: a plain border stands in for the client edge.
    if (UseXP() && NewStyleControls && Ctl3D() && BorderStyle() == bsSingle) {
        Params.ExStyle &= ~static_cast<DWORD>(WS_EX_CLIENTEDGE);
        Params.Style |= WS_BORDER;
    }
}

void TZEVCustomListBox::CreateWnd() {
    // SetHideSelection refuses true for a multi-select list, but MultiSelect may have been turned
    // on after it, so the rule is applied again each time the window is created.
    if (MultiSelect()) FHideSelection = false;
    TCustomListBox::CreateWnd();
    // The order matters: the theme handle and the scroll range both need the window the inherited
    // call has just made. The range belongs to the window, so it has to be sent again to every new
    // one.
    CreateXPThemeHandles();
    if (FLargeTextOptions == lbltHorzScrollBar) MeasureExtents();
    SetHorzExtent();
}

void TZEVCustomListBox::DestroyWnd() {
    TCustomListBox::DestroyWnd();
    FreeXPThemeHandles();
}

void TZEVCustomListBox::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    TCustomListBox::SetBounds(ALeft, ATop, AWidth, AHeight);
    PlaceLabel();
}

void TZEVCustomListBox::Loaded() {
    TCustomListBox::Loaded();
    // PlaceLabel does nothing while the list is loading, so the calls made by setters during
    // reading had no effect; this one puts the label in its place once all settings are known.
    PlaceLabel();
}

// ---- items ----

String TZEVCustomListBox::GetStringValue(int Index) {
    // In the virtual styles the index goes to OnData unchecked, and without a handler the text is
    // empty. In the other styles an index outside Items gives an empty text rather than an error.
    if (Style() == lbVirtual || Style() == lbVirtualOwnerDraw) {
        String s;
        if (OnData) OnData(this, Index, s);
        return s;
    }
    return Index >= 0 && Index < Items()->Count() ? Items()->Strings(Index) : String();
}

int TZEVCustomListBox::GetHorzExtent(int Index) {
    TRect r{0, 0, 0, 0};
    // The text is measured with the list's font and caption settings into an empty rectangle,
    // which grows to fit. A text 120 pixels wide gives an extent of 124.
    ZEVDrawTextCalcExt(Canvas(), GetStringValue(Index), FFont3D.get(), r, Font(), false, false, 0, 64);
    return r.Width() + 4;
}

TRect TZEVCustomListBox::GetEditRect(int Index) {
    // A text typed for no item becomes a new last item: it is edited where that will be.
    return ItemRect(Index < 0 ? Count() : Index);
}

bool TZEVCustomListBox::ItemVisible(int Index) {
    const TRect r = ItemRect(Index);
    // Only the item's top left corner is tested, so an item cut off at the bottom still counts as
    // visible. When the list is scrolled sideways Left is negative, say -30; raising it to 0 keeps
    // such an item from being taken for hidden.
    return PtInRect(ClientRect(), {std::max(r.Left, 0), r.Top});
}

void TZEVCustomListBox::MoveHorz(int Code) { Perform(WM_HSCROLL, static_cast<WPARAM>(Code), 0); }

void TZEVCustomListBox::DeleteSelected() {
    if (MultiSelect()) {
        Items()->BeginUpdate();
        // Going from the last item down keeps the indexes still to be visited valid, since a
        // deletion shifts only the items after it.
        for (int i = Count() - 1; i >= 0; --i)
            if (Selected(i)) Items()->Delete(i);
        Items()->EndUpdate();
        return;
    }
    const int index = ItemIndex();
    if (index < 0) return;
    Items()->Delete(index);
    // The selection stays at the same position, now held by the following item, or moves to the
    // new last one. With 5 items, deleting index 4 leaves 4 and selects index 3; deleting index 1
    // selects index 1 again. An emptied list gets no selection.
    if (Count() > 0) SetItemIndex(index < Count() ? index : Count() - 1);
}

// Messages are kept as ordinary items: each is appended at the end, the code is ignored and an
// empty text adds nothing.
void TZEVCustomListBox::SetErrorMessage(const String& Text, int) {
    if (!Text.empty()) Items()->Add(Text);
}

String TZEVCustomListBox::GetLastErrorMessage() {
    // Returns the last item however it got there, so an item added by other means after a message
    // is returned instead of it.
    return Items()->Count() > 0 ? Items()->Strings(Items()->Count() - 1) : String();
}

void TZEVCustomListBox::DoSelect() {
    if (OnSelect) OnSelect(this);
}

// ---- sideways scrolling of long texts ----

void TZEVCustomListBox::SetHorzExtent() {
    // Does nothing until there is a window; CreateWnd calls it again once there is one.
    if (FLargeTextOptions == lbltHorzScrollBar && !FMultiLine && HandleAllocated())
        Perform(LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(FLargestExtent), 0);
}

void TZEVCustomListBox::UpdateLargestExtent() {
    // The empty case is split off because max_element then returns the end iterator, which must
    // not be dereferenced.
    FLargestExtent = FExtents.empty() ? 0 : *std::max_element(FExtents.begin(), FExtents.end());
}

void TZEVCustomListBox::MeasureExtents() {
    FExtents.clear();
    // A virtual list is not measured, as that would ask OnData for every item; its extents stay
    // empty and the largest is 0.
    if (FLargeTextOptions == lbltHorzScrollBar && !FVirtualMode)
        for (int i = 0; i < Items()->Count(); ++i) FExtents.push_back(GetHorzExtent(i));
    UpdateLargestExtent();
}

// Each item's extent is kept as items come and go, so that the deleted one's is known:
// when the widest goes, the list scrolls back to the left and the range shrinks.
void TZEVCustomListBox::ItemsChanged(TItemsChange Change, int Index) {
    if (FLargeTextOptions != lbltHorzScrollBar || FVirtualMode) {
        TCustomListBox::ItemsChanged(Change, Index);
        return;
    }
    switch (Change) {
    case TItemsChange::Inserted:
        // The inherited handling runs first; the new text is then measured by its index. The
        // position is clamped, so an index past the end appends instead of inserting outside the
        // vector.
        TCustomListBox::ItemsChanged(Change, Index);
        FExtents.insert(FExtents.begin() + std::clamp<int>(Index, 0, static_cast<int>(FExtents.size())),
                        GetHorzExtent(Index));
        break;
    case TItemsChange::Deleted:
        if (Index >= 0 && Index < static_cast<int>(FExtents.size())) {
            // With extents 40, 90 and 60, deleting index 1 meets 90 >= 90 and scrolls back to the
            // left; 40 and 60 remain and the range becomes 60. Deleting index 0 leaves both the
            // scroll position and the range of 90 alone. The comparison has to come before the
            // erase, while the deleted extent is still there.
            if (FExtents[Index] >= FLargestExtent) MoveHorz(SB_LEFT);
            FExtents.erase(FExtents.begin() + Index);
        }
        TCustomListBox::ItemsChanged(Change, Index);
        break;
    case TItemsChange::Cleared:
        FExtents.clear();
        MoveHorz(SB_LEFT);
        TCustomListBox::ItemsChanged(Change, Index);
        break;
    case TItemsChange::Changed:
        TCustomListBox::ItemsChanged(Change, Index);
        if (Index >= 0 && Index < static_cast<int>(FExtents.size()))
            FExtents[Index] = GetHorzExtent(Index);
        else
            MeasureExtents();
        break;
    }
    // FExtents must hold one entry per item. If the two ever drift apart, for instance when items
    // were added without a notice for each, everything is measured again instead of trusting
    // shifted entries.
    if (static_cast<int>(FExtents.size()) != Items()->Count()) MeasureExtents();
    UpdateLargestExtent();
    SetHorzExtent();
}

// ---- background ----

TBitmap* TZEVCustomListBox::BackBitmap() { return ZEVBackBitmap(this); }

bool TZEVCustomListBox::BackBitmapCheck() { return ZEVBackBitmapCheck(this); }

HPALETTE TZEVCustomListBox::BackBitmapPalette() { return ZEVBackBitmapPalette(this); }

bool TZEVCustomListBox::Optimized() { return FTransparent && BackBitmapCheck(); }

TPoint TZEVCustomListBox::BackMapPoint(const TPoint& Point) {
    if (BackBitmap() == nullptr) return Point;
    TPoint p = ZEVBackMapPoint(this, Point);
    // The helper's point does not count the list's own frame, so the border width is added to get
    // from client coordinates to the matching place in the picture. Without it the copied
    // background would sit off by the border.
    if (BorderStyle() != bsNone) {
        const Integer border = ZEVGetCtrlBorderWidth(Ctl3D(), BorderStyle(), UseXP());
        p.X += border;
        p.Y += border;
    }
    return p;
}

bool TZEVCustomListBox::BackDrawArea(TCanvas* Canvas, const TRect& Dest, const TPoint& Src, Integer) {
    TBitmap* back = BackBitmap();
    if (back == nullptr || Canvas == nullptr) return false;
    // Src is a point of the list, not of the picture. If it maps to 12, 40 and Dest is 100 by 16,
    // the area from 12, 40 to 112, 56 is copied, with no stretching. False means there was no
    // picture and nothing was drawn.
    const TPoint at = BackMapPoint(Src);
    Canvas->CopyRect(Dest, back->Canvas(), {at.X, at.Y, at.X + Dest.Width(), at.Y + Dest.Height()});
    return true;
}

void TZEVCustomListBox::RestoreBack(const TRect& R) {
    if (Optimized()) BackDrawArea(Canvas(), R, R.TopLeft(), 0);
}

void TZEVCustomListBox::BackUpdate() {
    // Called when the background has changed; a list still loading or already going down is left
    // unpainted.
    if (!ComponentState().contains(csLoading) && !ComponentState().contains(csDestroying)) Repaint();
}

// ---- bound label ----

void TZEVCustomListBox::SetHasLabel(bool Value) {
    // Having a label is recorded only by the pointer, so asking for the present state again
    // neither makes a second label nor deletes one.
    if (Value == (FEditLabel != nullptr)) return;
    if (Value) {
        FEditLabel = BoundLabel::Create(this);
        PlaceLabel();
    } else {
        TZEVBoundLabel* label = FEditLabel;
        // The field is cleared before the delete, so that anything reached while the label is
        // being destroyed sees a list without a label.
        FEditLabel = nullptr;
        delete label;
    }
}

void TZEVCustomListBox::PlaceLabel() {
    if (FEditLabel == nullptr || ComponentState().contains(csLoading) || ComponentState().contains(csReading))
        return;
    BoundLabel::Place(FEditLabel, this, FLabelPosition, FLabelSpacing, FLabelSync);
}

void TZEVCustomListBox::SetLabelPosition(TLabelPosition Value) {
    FLabelPosition = Value;
    PlaceLabel();
}

void TZEVCustomListBox::SetLabelSpacing(Integer Value) {
    FLabelSpacing = Value;
    PlaceLabel();
}

void TZEVCustomListBox::SetLabelSync(bool Value) {
    if (FLabelSync == Value) return;
    FLabelSync = Value;
    BoundLabel::StopAutoSize(FEditLabel, Value);
    PlaceLabel();
}

void TZEVCustomListBox::SetParent(TWinControl* AParent) {
    TCustomListBox::SetParent(AParent);
    BoundLabel::FollowParent(FEditLabel, AParent);
}

void TZEVCustomListBox::SetName(const String& NewName) {
    // The old name is taken before the inherited call replaces it, because the caption follows the
    // name only while it is empty or still equal to it. Renaming ListBox1 to Names turns the
    // caption ListBox1 into Names, while a caption typed by hand stays.
    const String old = Name();
    TCustomListBox::SetName(NewName);
    if (FEditLabel != nullptr && ComponentState().contains(csDesigning) &&
        (FEditLabel->Caption().empty() || FEditLabel->Caption() == old))
        FEditLabel->SetCaption(NewName);
}

void TZEVCustomListBox::Notification(TComponent* AComponent, TOperation Operation) {
    TCustomListBox::Notification(AComponent, Operation);
    // Whoever frees these components, the list learns of it here and forgets its pointer. A closed
    // editor is taken off the waiting list too, or it would be freed a second time later.
    if (Operation != opRemove) return;
    if (AComponent == static_cast<TComponent*>(FEditLabel)) FEditLabel = nullptr;
    if (AComponent == static_cast<TComponent*>(FEditor)) FEditor = nullptr;
    if (AComponent == static_cast<TComponent*>(FHintWindow)) FHintWindow = nullptr;
    std::erase(FClosedEditors, AComponent);
}

// Older descriptions stored the bound label whole as the list's own data; it is read
// into the label and never written that way again.
void TZEVCustomListBox::DefineProperties(TFiler* Filer) {
    TCustomListBox::DefineProperties(Filer);
    if (FEditLabel != nullptr)
        Filer->DefineProperty("SubLabel", [this](TReader* Reader) { Reader->ReadComponent(FEditLabel); }, nullptr,
                              false);
}

// ---- messages ----

void TZEVCustomListBox::WndProc(TMessage& Message) {
    // A case that ends in break goes on to the inherited handling at the bottom; one that returns
    // has either called it already, where its own work must come after, or has dealt with the
    // message completely.
    switch (Message.Msg) {
    case CN_COMMAND:
        if (Message.WParamHi() == LBN_SELCHANGE) DoSelect();
        break;
    case WM_PAINT: {
        const bool optimized = Optimized();
        // The answer is not used: the query passes through the LB_GETTOPINDEX case below, which
        // invalidates the whole list if it has scrolled since the last time, before the painting
        // starts.
        if (optimized) Perform(LB_GETTOPINDEX, 0, 0);
        TCustomListBox::WndProc(Message);
        // With no items there is no item drawing to copy the background, so the whole client area
        // is filled here.
        if (optimized && Count() == 0) {
            TCanvas* c = Canvas();
            c->Lock();
            RestoreBack(ClientRect());
            c->Unlock();
        }
        if (FFlat) DrawBorder();
        return;
    }
    case WM_ERASEBKGND:
        if (Optimized()) {
            TCanvas* c = Canvas();
            c->Lock();
            // The canvas borrows the device context that comes with the message and must give it
            // back before unlocking, as it belongs to the sender. A result of 1 tells Windows the
            // background is already erased.
            c->SetHandle(reinterpret_cast<HDC>(Message.WParam));
            RestoreBack(ClientRect());
            c->SetHandle(nullptr);
            c->Unlock();
            Message.Result = 1;
            return;
        }
        break;
    case LB_GETTOPINDEX:
        TCustomListBox::WndProc(Message);
        // The background stays still while the items move, so pixels shifted by scrolling would
        // carry the wrong piece of the picture. Each new top index therefore repaints everything;
        // an unchanged one does not, which keeps repeated queries from causing endless repaints.
        if (Optimized() && static_cast<int>(Message.Result) != FLastTopIndex) {
            InvalidateRect(Handle(), nullptr, FALSE);
            FLastTopIndex = static_cast<int>(Message.Result);
        }
        return;
    case WM_NCPAINT:
        TCustomListBox::WndProc(Message);
        if (UseXP() && Ctl3D() && !FFlat) DrawBorder();
        return;
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE:
        TCustomListBox::WndProc(Message);
        if (Message.LParam != 0) return;  // a child's, passed up
        if (Message.Msg == CM_MOUSELEAVE) CancelHint();
        FMouseAbove = Message.Msg == CM_MOUSEENTER;
        // Mouse and focus each bring a redraw of the flat border only when the other is absent: a
        // focused list ignores the mouse here, and the focus case below ignores a change while the
        // mouse is above.
        if (FFlat && !Focused() && !UseXP()) DrawBorder();
        return;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        TCustomListBox::WndProc(Message);
        if (FFlat && !FMouseAbove && !UseXP()) DrawBorder();
        if (Message.Msg == WM_KILLFOCUS && MultiSelect() && FHideSelection) Invalidate();
        return;
    case WM_MOVE:
        TCustomListBox::WndProc(Message);
        if (ComponentState().contains(csDesigning)) {
            // Moving the list puts it over another part of the background though its top index is
            // the same. The impossible value makes the query that follows count as a change and
            // invalidate a transparent list.
            FLastTopIndex = -20;
            Perform(LB_GETTOPINDEX, 0, 0);
        }
        return;
    case WM_SIZE:
        TCustomListBox::WndProc(Message);
        // Resizing closes an open editor and drops its text, except while Enter is storing that
        // text, when closing it would interfere.
        if (!FCommitting) CancelEditMode();
        // Where a text is cut depends on the width, so items already on screen have to be redrawn
        // as well, not just the newly uncovered strip.
        if ((FLargeTextOptions == lbltEndEllipsis || FLargeTextOptions == lbltPathEllipsis) &&
            !ComponentState().contains(csLoading) && HandleAllocated())
            Invalidate();
        // Wrapped text takes more or fewer lines as the width changes, so the item heights are
        // measured again.
        if (FItemAutoHeight && FMultiLine) MeasureListBoxItems();
        return;
    case WM_SETCURSOR:
        ShowLargeTextHint();
        break;
    case CM_ENABLEDCHANGED:
        TCustomListBox::WndProc(Message);
        CancelHint();
        if (FEditLabel != nullptr) FEditLabel->SetEnabled(Enabled());
        // A repaint is needed only if the disabled colour differs from the normal one, and a
        // transparent list does not need it for the colour at all.
        if (FDisabledColor != Color() && !FTransparent) Invalidate();
        return;
    case CM_VISIBLECHANGED:
        TCustomListBox::WndProc(Message);
        if (FEditLabel != nullptr) FEditLabel->SetVisible(Visible());
        return;
    case CM_BIDIMODECHANGED:
        TCustomListBox::WndProc(Message);
        if (FEditLabel != nullptr) FEditLabel->SetBiDiMode(BiDiMode());
        return;
    case CM_FONTCHANGED:
        TCustomListBox::WndProc(Message);
        // All extents depend on the font, so they are measured again after the inherited handling,
        // and the new range is sent to the window.
        if (FLargeTextOptions == lbltHorzScrollBar) {
            MeasureExtents();
            SetHorzExtent();
        }
        return;
    case CM_ZEVBOUNDLABELCHANGE:
        PlaceLabel();
        return;
    case CM_ZEVSCROLLBOXSCROLLEVENT:
        // The picture under a transparent list shifts when the box around it scrolls, though the
        // list itself gets no new content.
        if (Optimized()) Repaint();
        return;
    case CM_ZEVTHEMECHANGED:
        DoThemeChanged();
        return;
    case WM_THEMECHANGED:
        TCustomListBox::WndProc(Message);
        DoThemeChanged();
        return;
    default:
        // By the time this posted message arrives, the editor's own handler has returned, so the
        // editor can be freed.
        if (Message.Msg == ListEditorClosedMessage) {
            FreeClosedEditors();
            return;
        }
        break;
    }
    TCustomListBox::WndProc(Message);
}
