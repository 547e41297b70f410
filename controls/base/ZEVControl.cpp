/*
 * Turns changes of settings, image lists, effects, bevels and backgrounds into repaints of
 * windowless controls. Image-list changes arrive through a change link at GetIMLChange, which by
 * default leads on to GetChange, while effects and bevels call GetChange directly. GetChange is
 * virtual: the plain control holds back while updating or loading, and the graphic control chooses
 * between a delayed and an immediate repaint. Links and handlers point back at their control, so
 * each destructor detaches them before the members are freed. The component at the end repeats the
 * image-list link without any painting.
 */
#include "controls/base/ZEVControl.h"

#include "controls/base/ZEVClass.h"
#include "controls/base/ZEVCont.h"
#include "controls/base/ZEVCustomImageList.h"
#include "controls/base/intfZEVBackGround.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Canvas.h"
#include "platform/rtl/Filer.h"

namespace {

// Looks only at the component's own state, not at its parents. In these states the settings are
// incomplete or about to go, so a repaint would be wasted.
bool ControlChainBusy(const TComponent* Component) {
    const TComponentState s = Component->ComponentState();
    return s.contains(csLoading) || s.contains(csReading) || s.contains(csDestroying);
}

}  // namespace

// ---- TZEVControl ----

HRESULT TZEVControl::QueryInterface(const TGUID& IID, void** Obj) {
    return ZEVQueryThemesBackground(this, IID, Obj);
}

// The field is set before the call, because UseXP reads it when the control is drawn again.
void TZEVControl::SetCtlXP(bool Value) {
    if (FCtlXP == Value) return;
    FCtlXP = Value;
    DoThemeChanged();
}

// Class support is tested first, so a class without it never reaches the application object.
bool TZEVControl::UseXP() { return ControlSupportsXP() && ZEVApplication->GetUseXPThemes() && FCtlXP; }

void TZEVControl::DoThemeChanged() {
    if (ControlSupportsXP()) Invalidate();
}

TBitmap* TZEVControl::BackBitmap() { return ZEVBackBitmap(this); }

bool TZEVControl::BackBitmapCheck() { return ZEVBackBitmapCheck(this); }

// Without a usable background the point comes back unchanged.
TPoint TZEVControl::BackMapPoint(const TPoint& Point) {
    return BackBitmapCheck() ? ZEVBackMapPoint(this, Point) : Point;
}

// Copies without scaling, since the source takes its size from Dest. If Src maps to (100, 40) and
// Dest is 20 by 10, the area (100, 40) to (120, 50) is copied. The result is true even when there
// is no background and nothing was drawn.
bool TZEVControl::BackDrawArea(TCanvas* Canvas, const TRect& Dest, const TPoint& Src, Integer) {
    TBitmap* back = BackBitmap();
    if (back != nullptr) {
        const TPoint at = BackMapPoint(Src);
        Canvas->CopyRect(Dest, back->Canvas(), {at.X, at.Y, at.X + Dest.Width(), at.Y + Dest.Height()});
    }
    return true;
}

void TZEVControl::EndUpdate(bool DoChange) {
    if (FUpdateCount == 0) return;  // an unbalanced call must not leave the counter negative
    --FUpdateCount;
    // Only the outermost call decides. After two BeginUpdate calls, EndUpdate(true) takes the
    // counter from 2 to 1 and EndUpdate(false) to 0, and no change is raised. The counter must
    // already be 0 here, or GetChange would ignore the call.
    if (FUpdateCount == 0 && DoChange) GetChange(nullptr);
}

// TZEVBaseGraphicControl replaces this with InvalidateControl, which tests for a parent window
// instead of the loading states.
void TZEVControl::GetChange(TObject*) {
    if (IsUpdating() || ControlChainBusy(this)) return;
    Invalidate();
}

void TZEVControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    const TRect old = BoundsRect();
    TGraphicControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    TZEVBoundsChangeStates state;
    // Compares the bounds that resulted, not the arguments, so a move the platform limited or
    // refused is not reported. Going from (0, 0, 30, 30) to (10, 0, 30, 30) reports bcPos alone.
    if (Left() != old.Left || Top() != old.Top) state.include(bcPos);
    if (Width() != old.Width() || Height() != old.Height()) state.include(bcSize);
    if (!state.empty() && !ComponentState().contains(csLoading)) BoundsChange(state);
}

void TZEVControl::BoundsChange(TZEVBoundsChangeStates State) {
    if (OnBoundsChange) OnBoundsChange(this, State);
}

void TZEVControl::MouseEnter() {
    if (Enabled() && OnMouseEnter) OnMouseEnter(this);
}

void TZEVControl::MouseExit() {
    if (Enabled() && OnMouseExit) OnMouseExit(this);
}

void TZEVControl::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE:
        // The platform handles the message first, so the events see its work done. At design time
        // they are not raised.
        TGraphicControl::WndProc(Message);
        if (!ComponentState().contains(csDesigning)) {
            if (Message.Msg == CM_MOUSEENTER)
                MouseEnter();
            else
                MouseExit();
        }
        return;
    case CM_ZEVTHEMECHANGED:
    // Handled completely here and not passed on; derived classes react by overriding
    // DoThemeChanged.
    case WM_THEMECHANGED: DoThemeChanged(); return;
    }
    TGraphicControl::WndProc(Message);
}

void TZEVControl::DrawDashedFrame() {
    TCanvas* c = Canvas();
    c->Pen()->SetColor(clBlack);
    // Windows draws dashed pens only at a width of 1, and the clear brush below keeps the inside
    // of the rectangle untouched.
    c->Pen()->SetWidth(1);
    c->Pen()->SetStyle(psDash);
    c->Pen()->SetMode(pmCopy);
    c->Brush()->SetStyle(bsClear);
    c->Rectangle({0, 0, Width(), Height()});
}

void TZEVControl::FillControl() {
    TCanvas* c = Canvas();
    c->Brush()->SetColor(Color());
    c->Brush()->SetStyle(bsSolid);
    c->Pen()->SetStyle(psClear);
    c->FillRect(ClientRect());
}

// ---- TZEVBaseControl ----

TZEVBaseControl::TZEVBaseControl(TComponent* AOwner)
    : TZEVControl(AOwner), FChangeLink(std::make_unique<TZEVChangeLink>()),
      FBackFX(std::make_unique<TZEVBitmapEffectObject>()) {
    FChangeLink->OnChange = [this](TObject* Sender) { GetIMLChange(Sender); };
    FBackFX->OnChange = [this](TObject* Sender) { GetChange(Sender); };
}

TZEVBaseControl::~TZEVBaseControl() {
    // The list may outlive the control and would otherwise keep a pointer to the freed link. If
    // the list went first, Notification has already set the field to null.
    if (FImageList != nullptr) FImageList->UnRegisterChanges(FChangeLink.get());
    FChangeLink->OnChange = nullptr;
    FBackFX->OnChange = nullptr;
}

void TZEVBaseControl::SetImageList(TZEVCustomImageList* Value) {
    ZEVLinkImageList(this, FChangeLink.get(), FImageList, Value);
    // Raised even when the same list is set again. The null sender marks a change that came from
    // the control and not from a list.
    GetIMLChange(nullptr);
}

void TZEVBaseControl::SetIndex(Integer Index, Integer Value) {
    // Without a list neither index shows anything, so no change is raised.
    if (ZEVSetImageListIndex(Index, Value, FImageIndex, FListIndex) && FImageList != nullptr) GetIMLChange(nullptr);
}

bool TZEVBaseControl::IMLEmpty() {
    return ZEVImageListEmpty(FImageList, FListIndex, FImageIndex);
}

void TZEVBaseControl::GetScreenRect(TRect& R) {
    const TPoint topLeft = ClientToScreen(R.TopLeft());
    const TPoint bottomRight = ClientToScreen(R.BottomRight());
    R = {topLeft, bottomRight};
}

// A hidden control does nothing and keeps its buffer. For a transparent graphic control GetChange
// only invalidates, so the painting comes after the old buffer has been dropped.
void TZEVBaseControl::BackUpdate() {
    if (!Visible()) return;
    if (!ComponentState().contains(csLoading) && CheckOptimized()) GetChange(nullptr);
    FBackFX->DestroyBuffer();
}

// Changes raised while loading may have been ignored, so a linked list is announced once more when
// all properties are in place.
void TZEVBaseControl::Loaded() {
    TZEVControl::Loaded();
    if (ZEVIsCollectionImageList(FImageList) || ZEVIsGlobalIdent(FImageList)) GetIMLChange(nullptr);
}

// The lists of the global container are owned by it, so the owner tells them apart. Those are
// streamed under "Internal" instead of as a reference.
bool TZEVBaseControl::HasControl() const {
    return FImageList != nullptr && FImageList->Owner() != static_cast<TComponent*>(ZEVContainer);
}

void TZEVBaseControl::DefineProperties(TFiler* Filer) {
    TZEVControl::DefineProperties(Filer);
    // The last argument keeps the writer from running for a list without an identifier. On
    // reading, an unknown identifier yields null and so unlinks the list.
    Filer->DefineProperty(
        "Internal", [this](TReader* Reader) { SetImageList(ZEVReadGlobalIdent(Reader)); },
        [this](TWriter* Writer) { ZEVWriteGlobalIdent(Writer, FImageList); }, ZEVIsGlobalIdent(FImageList));
}

void TZEVBaseControl::Notification(TComponent* AComponent, TOperation Operation) {
    TZEVControl::Notification(AComponent, Operation);
    // Compared by address: a list being freed is no longer of its own class here.
    if (Operation != opRemove || AComponent == nullptr) return;
    // The list being freed has already let go of its links; it is only forgotten here.
    if (AComponent == static_cast<TComponent*>(FImageList)) {
        // Cleared before the change is raised, so that the handlers no longer reach the list being
        // freed.
        FImageList = nullptr;
        GetIMLChange(nullptr);
    }
    // The alpha blend holds its own list, which may be the same one, so this test runs whether or
    // not the first matched.
    TZEVCustomImageList* alphaList = FBackFX->AlphaBlend()->ImageList();
    if (!ComponentState().contains(csDestroying) && alphaList != nullptr &&
        AComponent == static_cast<TComponent*>(alphaList))
        FBackFX->AlphaBlend()->SetImageList(nullptr);
}

// ---- TZEVBaseGraphicControl ----

TZEVBaseGraphicControl::TZEVBaseGraphicControl(TComponent* AOwner) : TZEVBaseControl(AOwner) {
    TControlStyleSet style = ControlStyle();
    // Matches FTransparent, which starts as true; the style and the field have to agree.
    style.exclude(csOpaque);
    style.include(csReplicatable);
    SetControlStyle(style);
    SetBounds(Left(), Top(), 30, 30);
}

void TZEVBaseGraphicControl::SetTransparent(bool Value) {
    if (FTransparent == Value) return;
    SetOpaque(!Value);
    // Set before the message is sent, because the message leads to InvalidateControl, which
    // chooses the way of repainting by this field.
    FTransparent = Value;
    Perform(CM_TRANSPARENTCHANGED);
}

void TZEVBaseGraphicControl::DisableTransMode() {
    FTransparent = false;
    TControlStyleSet style = ControlStyle();
    style.include(csOpaque);
    SetControlStyle(style);
}

void TZEVBaseGraphicControl::InvalidateControl() {
    // A windowless control paints on its parent's window. HandleAllocated only asks for the
    // handle, where fetching it could create the window too early.
    if (IsUpdating() || Parent() == nullptr || !Parent()->HandleAllocated()) return;
    if (FTransparent)
        Invalidate();  // the parent paints the area first
    else
        Repaint();  // opaque: painted at once, over the parent's picture
}

// An opaque control covers the background, so a change there does not concern it.
bool TZEVBaseGraphicControl::CheckOptimized() { return FTransparent && ZEVBackBitmapCheck(this); }

void TZEVBaseGraphicControl::Paint() {
    if (ComponentState().contains(csDesigning)) DrawDashedFrame();
}

void TZEVBaseGraphicControl::WndProc(TMessage& Message) {
    if (Message.Msg == CM_TRANSPARENTCHANGED) {
        // The message ends here and is not passed to the base class. A hidden control needs no
        // repaint.
        if (Visible()) InvalidateControl();
        return;
    }
    TZEVBaseControl::WndProc(Message);
}

// ---- TZEVGraphicControl ----

TZEVGraphicControl::TZEVGraphicControl(TComponent* AOwner)
    : TZEVBaseGraphicControl(AOwner), FBevel(std::make_unique<TZEVBevel>()) {
    FBevel->OnChange = [this](TObject* Sender) { GetChange(Sender); };
}

TZEVGraphicControl::~TZEVGraphicControl() { FBevel->OnChange = nullptr; }

void TZEVGraphicControl::SetBevel(TZEVBevel* Value) {
    FBevel->Assign(Value);
    // None of the classes here handles this message; it gives a derived class the chance to react
    // to a new bevel, for instance where its layout depends on BevelExt.
    Perform(CM_ZEVBEVELCHANGED);
}

void TZEVGraphicControl::Paint() {
    if (ComponentState().contains(csLoading)) return;
    // With nothing to show and a bevel that takes up no room, the control would be invisible, so
    // the base class draws its design-time frame. In every other case the bevel is painted.
    if (GetEmpty() && FBevel->Extent() == 0)
        TZEVBaseGraphicControl::Paint();
    else
        FBevel->PaintBevel(Canvas(), ClientRect(), Transparent());
}

// ---- TZEVContainerComponent ----

TZEVContainerComponent::TZEVContainerComponent(TComponent* AOwner)
    : TZEVCustomComponent(AOwner), FChangeLink(std::make_unique<TZEVChangeLink>()) {
    // GetIMLChange does nothing in this class; a derived component overrides it to follow its
    // list.
    FChangeLink->OnChange = [this](TObject* Sender) { GetIMLChange(Sender); };
}

TZEVContainerComponent::~TZEVContainerComponent() {
    // Detached for the same reason as in TZEVBaseControl: the list must not keep a pointer to a
    // link that is about to be freed.
    if (FImageList != nullptr) FImageList->UnRegisterChanges(FChangeLink.get());
    FChangeLink->OnChange = nullptr;
}

void TZEVContainerComponent::SetImageList(TZEVCustomImageList* Value) {
    ZEVLinkImageList(this, FChangeLink.get(), FImageList, Value);
    GetIMLChange(nullptr);
}

void TZEVContainerComponent::SetIndex(Integer Index, Integer Value) {
    if (ZEVSetImageListIndex(Index, Value, FImageIndex, FListIndex) && FImageList != nullptr) GetIMLChange(nullptr);
}

bool TZEVContainerComponent::HasControl() const {
    return FImageList != nullptr && FImageList->Owner() != static_cast<TComponent*>(ZEVContainer);
}

void TZEVContainerComponent::DefineProperties(TFiler* Filer) {
    TZEVCustomComponent::DefineProperties(Filer);
    // As in the visual control, only a global list is written by identifier.
    Filer->DefineProperty(
        "Internal", [this](TReader* Reader) { SetImageList(ZEVReadGlobalIdent(Reader)); },
        [this](TWriter* Writer) { ZEVWriteGlobalIdent(Writer, FImageList); }, ZEVIsGlobalIdent(FImageList));
}

void TZEVContainerComponent::Notification(TComponent* AComponent, TOperation Operation) {
    TZEVCustomComponent::Notification(AComponent, Operation);
    // Compared as plain component addresses, because a list that is being freed can no longer be
    // cast to its own class.
    if (Operation == opRemove && AComponent != nullptr && AComponent == static_cast<TComponent*>(FImageList)) {
        FImageList = nullptr;  // the list being freed has already let go of its links
        GetIMLChange(nullptr);
    }
}
