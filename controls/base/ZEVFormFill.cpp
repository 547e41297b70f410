/*
 * Paints a form's background by stepping into the form's window messages. While enabled, WndProc
 * gives the erase message to PaintClientArea and, on resizing, scrolling or a palette change,
 * invalidates the form and has its controls update. Changes in the linked image list arrive
 * through FChangeLink and end in Invalidate, which leads to the next erase. TZEVBack overrides
 * only the painting step and falls back to the owner-draw path.
 */
#include "controls/base/ZEVFormFill.h"

#include "controls/base/ZEVClass.h"
#include "controls/base/ZEVCont.h"
#include "controls/base/ZEVCustomContainer.h"
#include "controls/base/ZEVCustomImageList.h"
#include "controls/base/ZEVSysIn.h"
#include "controls/base/intfZEVBackGround.h"
#include "platform/gfx/Canvas.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/ui/Forms.h"
#include "platform/win/Painting.h"

TZEVCustomFormFill::TZEVCustomFormFill(TComponent* AOwner)
    : TZEVWndProcComponent(AOwner), FChangeLink(std::make_unique<TZEVChangeLink>()) {
    FChangeLink->OnChange = [this](TObject* Sender) { GetIMLChange(Sender); };
}

TZEVCustomFormFill::~TZEVCustomFormFill() {
    // The list must drop the link before the link is freed with this object.
    if (FImageList != nullptr) FImageList->UnRegisterChanges(FChangeLink.get());
    FChangeLink->OnChange = nullptr;
}

HRESULT TZEVCustomFormFill::QueryInterface(const TGUID& IID, void** Obj) {
    // The cast matters: the interface is a second base class, so its address differs from that of
    // the component. No reference is added, as the counting methods do nothing.
    if (IID == IZEVBackground::IID || IID == IID_IInterface) {
        *Obj = static_cast<IZEVBackground*>(this);
        return S_OK;
    }
    *Obj = nullptr;
    return E_NOINTERFACE;
}

bool TZEVCustomFormFill::IsBusy() const {
    const TComponentState s = ComponentState();
    return s.contains(csLoading) || s.contains(csDestroying);
}

// ---- background users ----

void TZEVCustomFormFill::BackUpdate() {
    if (auto* form = GetOwnerForm()) ZEVBackUpdate(this, form);
}

TControl* TZEVCustomFormFill::BackControl(Integer Index) {
    TCustomForm* form = GetOwnerForm();
    // Index is passed on unchecked; callers stay within 0 and BackControlCount() - 1.
    return form != nullptr ? form->Controls(Index) : nullptr;
}

Integer TZEVCustomFormFill::BackControlCount() {
    TCustomForm* form = GetOwnerForm();
    return form != nullptr ? form->ControlCount() : 0;
}

// ---- the image list link ----

void TZEVCustomFormFill::SetImageList(TZEVCustomImageList* Value) {
    ZEVLinkImageList(this, FChangeLink.get(), FImageList, Value);
    GetIMLChange(nullptr);
}

void TZEVCustomFormFill::SetIndex(Integer Index, Integer Value) {
    // The helper stands first because it also stores the index. Swapped, an index set before any
    // list is linked would be lost.
    if (ZEVSetImageListIndex(Index, Value, FImageIndex, FListIndex) && FImageList != nullptr) GetIMLChange(nullptr);
}

bool TZEVCustomFormFill::IMLEmpty() {
    return ZEVImageListEmpty(FImageList, FListIndex, FImageIndex);
}

bool TZEVCustomFormFill::HasControl() const {
    return FImageList != nullptr && FImageList->Owner() != static_cast<TComponent*>(ZEVContainer);
}

void TZEVCustomFormFill::GetIMLChange(TObject*) { Invalidate(); }

void TZEVCustomFormFill::Notification(TComponent* AComponent, TOperation Operation) {
    TZEVWndProcComponent::Notification(AComponent, Operation);
    // The null test keeps a null AComponent from matching an FImageList that is null itself.
    if (Operation == opRemove && AComponent != nullptr && AComponent == static_cast<TComponent*>(FImageList)) {
        FImageList = nullptr;  // the list being freed has already let go of its links
        GetIMLChange(nullptr);
    }
}

void TZEVCustomFormFill::DefineProperties(TFiler* Filer) {
    TZEVWndProcComponent::DefineProperties(Filer);
    // Reading goes through SetImageList so that the change link is made too. The write condition
    // is the reverse of the Stored test on the published ImageList, so a list is written in one
    // way, not both.
    Filer->DefineProperty(
        "Internal", [this](TReader* Reader) { SetImageList(ZEVReadGlobalIdent(Reader)); },
        [this](TWriter* Writer) { ZEVWriteGlobalIdent(Writer, FImageList); }, ZEVIsGlobalIdent(FImageList));
}

// ---- settings and state ----

void TZEVCustomFormFill::SetPaintMode(TZEVPaintMode Value) {
    if (FPaintMode == Value) return;
    FPaintMode = Value;
    GetChange(this);
}

void TZEVCustomFormFill::GetChange(TObject*) {
    // Setting changes repaint only when enabled and outside the designer; GetIMLChange has no such
    // test.
    if (Enabled() && !ComponentState().contains(csDesigning)) Invalidate();
}

void TZEVCustomFormFill::Init() {
    if (!Enabled()) return;
    TZEVWndProcComponent::Init();
    if (!ComponentState().contains(csLoading)) Invalidate();
}

void TZEVCustomFormFill::RestoreState() {
    TZEVWndProcComponent::RestoreState();
    Invalidate();
}

void TZEVCustomFormFill::InvalidateOwner(bool Erase) {
    if (ComponentState().contains(csDestroying)) return;
    auto* owner = dynamic_cast<TWinControl*>(Owner());
    // Asking for Handle would create the window, so a form without one is left alone.
    if (owner == nullptr || !owner->HandleAllocated()) return;
    InvalidateRect(owner->Handle(), nullptr, Erase ? TRUE : FALSE);
}

void TZEVCustomFormFill::Invalidate() { InvalidateOwner(true); }

void TZEVCustomFormFill::WndProc(TMessage& Message) {
    if (!Enabled()) {
        TZEVWndProcComponent::WndProc(Message);
        return;
    }
    switch (Message.Msg) {
    case WM_SIZE:
    case WM_HSCROLL:
    case WM_VSCROLL:
        InvalidateOwner(false);
        BackUpdate();
        break;
    case WM_ERASEBKGND:
        if (PaintClientArea(reinterpret_cast<HDC>(Message.WParam))) {
            // A result of 1 tells Windows the background is done, and returning here keeps the
            // form's own erase from painting over it. The other messages still go on to the
            // inherited handler.
            Message.Result = 1;
            return;
        }
        break;
    case WM_PALETTECHANGED:
        InvalidateOwner(true);
        BackUpdate();
        break;
    default:
        break;
    }
    TZEVWndProcComponent::WndProc(Message);
}

bool TZEVCustomFormFill::PaintClientArea(HDC DC) {
    // False makes WndProc pass the message on, so the form erases itself as usual.
    if (IsBusy() || FPaintMode != pcOwnerDraw || !OnPaint) return false;
    auto* form = dynamic_cast<TWinControl*>(Owner());
    if (form == nullptr) return false;
    TCanvas canvas;
    canvas.SetHandle(DC);
    {
        // The device context came with the message and is not the canvas's to keep; it is detached
        // even if OnPaint throws.
        TScopeExit releaseCanvas([&] { canvas.SetHandle(nullptr); });
        const TRect client{0, 0, form->ClientWidth(), form->ClientHeight()};
        // Filled first so that OnPaint draws on top. With DefaultFill off the handler has to cover
        // the area itself, since the true below suppresses the normal erase.
        if (FDefaultFill) {
            canvas.Brush()->SetColor(form->Color());
            canvas.Brush()->SetStyle(bsSolid);
            canvas.FillRect(client);
        }
        OnPaint(this, &canvas, client);
    }
    return true;
}

// ---- TZEVBack ----

bool TZEVBack::PaintClientArea(HDC DC) {
    // With pcControl and no picture the inherited method returns false, which leaves the erase to
    // the form.
    if (PaintMode() != pcControl || IMLEmpty()) return TZEVCustomFormFill::PaintClientArea(DC);
    auto* form = dynamic_cast<TWinControl*>(Owner());
    if (form == nullptr) return false;
    const bool fewColours = ZEVApplication->Options().contains(aoAutoRealizePalette) && ZEVSIColorDepth() <= 8;
    TCanvas canvas;
    canvas.SetHandle(DC);
    {
        TScopeExit releaseCanvas([&] { canvas.SetHandle(nullptr); });
        // The two flag words differ only in bit 0x1000. With aoAutoRealizePalette set, a colour
        // depth of 8 gives 0x20 and one of 24 gives 0x1020; without that option it is 0x1020 at
        // any depth.
        ImageList()->ClipDraw(&canvas, {0, 0, form->ClientWidth(), form->ClientHeight()}, fewColours ? 0x20 : 0x1020,
                              0, 0, ListIndex(), ImageIndex());
    }
    return true;
}
