/*
 * Adds a fill object and a caption with effects to the buffered panel. Changes to the fill, the
 * caption, the bevel or the picture all arrive in GetChange, which uses the sender to decide what
 * to rebuild and whom to tell. CreateBack renders the fill, or a copy of the parent's background
 * when transparent, into FBack. Paint then lays down that buffer, the bevel and the caption, in
 * that order. Nothing is built while loading, so Loaded has to make up for it.
 */
#include "controls/base/ZEVCustomImageList.h"
#include "controls/base/ZEVCustomPanel.h"
#include "controls/base/ZEVFaceController.h"
#include "controls/base/Zevutils.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/TextLayout.h"

TZEVCustomPanelFill::TZEVCustomPanelFill(TComponent* AOwner)
    : TZEVCustomParentPanel(AOwner), FCaptionFx(std::make_unique<TZEVFxCaption>()),
      FFillObject(std::make_unique<TZEVFillObject>()) {
    FCaptionFx->OnChange = [this](TObject* Sender) { GetChange(Sender); };
    FFillObject->OnChange = [this](TObject* Sender) { GetChange(Sender); };
    TControlStyleSet style = ControlStyle();
    style.include(csSetCaption);
    SetControlStyle(style);
}

// Both objects call back into this panel, so they are detached before anything is destroyed.
TZEVCustomPanelFill::~TZEVCustomPanelFill() {
    FCaptionFx->OnChange = nullptr;
    FFillObject->OnChange = nullptr;
}

void TZEVCustomPanelFill::SetAlignment(TZEVAlignment Value) {
    if (FAlignment == Value) return;
    FAlignment = Value;
    // The font serves as a neutral sender: it matches none of the special cases in GetChange, so
    // the buffer is remade and the panel repainted without a background update.
    GetChange(Font());
}

void TZEVCustomPanelFill::SetTransparentBorder(bool Value) {
    if (FTransparentBorder == Value) return;
    FTransparentBorder = Value;
    Invalidate();
}

// A fill object supplied by the base class wins over the panel's own, so drawing code should ask
// here and not use FFillObject directly.
TZEVFillObject* TZEVCustomPanelFill::GetFillObject() {
    TZEVFillObject* fill = TZEVCustomParentPanel::GetFillObject();
    return fill != nullptr ? fill : FFillObject.get();
}

TZEV3DCaption* TZEVCustomPanelFill::GetFont3D() {
    TZEV3DCaption* caption = TZEVCustomParentPanel::GetFont3D();
    return caption != nullptr ? caption : FCaptionFx.get();
}

void TZEVCustomPanelFill::CreateBack(bool Force) {
    if (ComponentState().contains(csLoading) || ComponentState().contains(csDestroying)) return;
    TZEVFillObject* fill = GetFillObject();
    // A transparent panel needs a buffer only if it has an effect to hand on; an opaque one needs
    // it as soon as its fill draws something.
    const bool wanted = Transparent() ? GetBackFX()->Enabled() && PassBackFX() : !fill->GetEmpty();
    if (!wanted) {
        FBack.reset();
        return;
    }
    if (FBack == nullptr) FBack = std::make_unique<TBitmap>();
    // A 100 by 50 buffer is kept for a client area of 80 by 40 but remade for 120 by 40. A
    // gradient skips this test because its colours are spread over the full size.
    if (!Force && fill->Style() != sfGradient) {
        // A resize: the buffer grows but never shrinks; a gradient is drawn at every size.
        const TRect client = ClientRect();
        if (client.Right <= FBack->Width() && client.Bottom <= FBack->Height()) return;
    }
    FBack->SetSize(Width(), Height());
    if (Transparent()) {
        // The buffer must be gone before the copy. BackDrawArea asks the virtual BackBitmap and
        // BackMapPoint, and with FBack set they would answer with this panel's own buffer instead
        // of the parent's background.
        FBack.reset();
        if (TZEVCustomPanel::BackBitmap() == nullptr) return;  // no background: no buffer
        TBitmap copy;
        copy.SetSize(Width() + 1, Height() + 1);
        TZEVCustomPanel::BackDrawArea(copy.Canvas(), ClientRect(), {0, 0}, 0);
        FBack = std::make_unique<TBitmap>();
        FBack->Assign(&copy);
    } else {
        fill->FillCanvas(FBack->Canvas(), {0, 0, FBack->Width(), FBack->Height()}, Color());
    }
    // The format is set before the effect is drawn, so the effect works on 24-bit pixels whichever
    // branch filled the buffer.
    FBack->SetPixelFormat(pf24bit);
    GetBackFX()->Draw(FBack.get());
}

// Ignored during an update. A caption change is handled even when the control is busy; the
// remaining senders are not.
void TZEVCustomPanelFill::GetChange(TObject* Sender) {
    if (IsUpdating()) return;
    if (Sender == FCaptionFx.get()) {
        // A rotated caption needs a TrueType face. Without a window yet the font is
        // measured on the screen.
        bool trueType = true;
        if (HandleAllocated()) {
            Canvas()->SetFont(Font());
            trueType = ZEVIsTrueTypeFontCheck(Canvas());
        } else {
            trueType = ZEVIsTrueTypeFont(Font());
        }
        if (FCaptionFx->Angle() != 0 && !trueType) Font()->SetName("Arial");
        BackUpdate();
        return;
    }
    if (IsBusy()) return;
    CreateBack(true);
    if (Sender == Bevel()) {
        // Performed synchronously, so the window has been handled by the bevel panel's WndProc
        // before the children are told that the background they copy has changed.
        Perform(CM_ZEVBEVELCHANGED);
        NotifyControls(CM_COLORCHANGED);
        return;
    }
    Invalidate();
    // Only the fill and the background effect alter what others copy from this panel, so just
    // these two go on to a background update.
    if (Sender == FFillObject.get() || Sender == GetBackFX()) BackUpdate();
}

// The list picture is copied into the fill object and then reported as a fill change, which
// remakes the buffer. With no picture the bitmap is emptied, so that an old one does not stay
// visible.
void TZEVCustomPanelFill::GetIMLChange(TObject*) {
    if (IMLEmpty())
        FFillObject->ListBitmap()->SetSize(0, 0);
    else
        ImageList()->GetBitmapItem(ListIndex(), ImageIndex(), FFillObject->ListBitmap());
    GetChange(FFillObject.get());
}

bool TZEVCustomPanelFill::GetEmpty() {
    return TZEVCustomParentPanel::GetEmpty() && Caption().empty() && FFillObject->GetEmpty();
}

void TZEVCustomPanelFill::Loaded() {
    TZEVCustomParentPanel::Loaded();
    // The base class has built the buffer by now; this passes the effect on, which could not
    // happen while loading.
    if (PassBackFX()) DoForwardBackFX();
}

void TZEVCustomPanelFill::Resize() {
    TZEVCustomParentPanel::Resize();
    // A gradient was drawn anew at the new size: what children copied of it is stale.
    if (GetFillObject()->Style() == sfGradient) NotifyControls(CM_COLORCHANGED);
}

void TZEVCustomPanelFill::Paint() {
    if (ComponentState().contains(csLoading) || !Showing()) return;
    FillControl();
    if (GetEmpty()) {
        if (ComponentState().contains(csDesigning)) DrawDashedFrame();
        return;
    }
    TRect r = ClientRect();
    const bool faceBevel = FaceController() != nullptr && FaceController()->GetBevel(this) != nullptr;
    // PaintBevel returns the area left inside the bevel, and the caption is placed in it. In the
    // flat, unfocused look no bevel is drawn and the caption gets the whole client area.
    if (!Flat() || FocusedLook() || faceBevel) r = GetBevel()->PaintBevel(Canvas(), ClientRect(), FTransparentBorder);
    DrawCaption(r, FAlignment);
}

void TZEVCustomPanelFill::DrawCaption(const TRect& R, TZEVAlignment Alignment) {
    // Indexed by the alignment value, so the order must match the enumeration: left, centre,
    // right, first for the top row, then the middle, then the bottom. Entry 0 stands for left and
    // top, which have no flag bits of their own.
    static const unsigned alignFlags[] = {0,
                                          DT_CENTER,
                                          DT_RIGHT,
                                          DT_VCENTER,
                                          DT_CENTER | DT_VCENTER,
                                          DT_RIGHT | DT_VCENTER,
                                          DT_BOTTOM,
                                          DT_CENTER | DT_BOTTOM,
                                          DT_RIGHT | DT_BOTTOM};
    TCanvas* c = Canvas();
    c->Brush()->SetColor(Color());
    // A clear brush keeps the text from painting a box over the fill behind it.
    c->Brush()->SetStyle(bsClear);
    c->SetFont(GetFont());
    const unsigned flags = UseRightToLeftReading() ? DT_RTLREADING : 0;
    TRect r = R;
    auto* fx = dynamic_cast<TZEVFxCaption*>(GetFont3D());
    // Rotated text covers a different box than straight text, so its rectangle is worked out
    // first. The cast gives null for a caption type without an angle, and the plain rectangle is
    // used.
    if (fx != nullptr && fx->Angle() != 0 && Alignment != agTopLeft)
        r = ZEVAlignTextRect(Alignment, Caption(), GetFont3D(), r, Font(), false, false, flags);
    TZEVDrawTextStyles styles{Enabled() ? dtEnabled : dtDisabled, dtClip};
    // DT_VCENTER and DT_BOTTOM work only together with DT_SINGLELINE, so the vertical alignments
    // depend on it. DT_NOPREFIX shows an ampersand as it is.
    ZEVDrawTextExt(c, Caption(), GetFont3D(), r,
                   flags | alignFlags[Alignment] | DT_EXPANDTABS | DT_SINGLELINE | DT_NOPREFIX, styles, nullptr);
}

void TZEVCustomPanelFill::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case CM_ENABLEDCHANGED:
    case CM_TEXTCHANGED:
        TZEVCustomParentPanel::WndProc(Message);
        // A null sender matches no special case: the buffer is remade and the panel repainted.
        GetChange(nullptr);
        return;
    case CM_FONTCHANGED:
        TZEVCustomParentPanel::WndProc(Message);
        SetParentFont(false);
        // Posing as a caption change repeats the TrueType check, since the new font may not be
        // able to rotate.
        GetChange(FCaptionFx.get());
        return;
    default:
        TZEVCustomParentPanel::WndProc(Message);
    }
}
