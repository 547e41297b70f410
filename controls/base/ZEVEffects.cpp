/*
 * Holds the settings for post-processing a control's background and runs the bitmap operations
 * that go with them. TZEVBitmapEffectObject owns a TZEVAlphaObject, which owns a fill, and a
 * change climbs that chain through OnChange callbacks until the effect object drops its buffered
 * result. The setters ignore their argument and store a neutral value, so Assign hands on the fill
 * but resets the other settings. Pixel effects run before the fill is blended over, and because
 * they work largely in place, the copying operations put the pixels into the target first.
 */
#include "controls/base/ZEVEffects.h"

#include <cstdio>

#include "controls/base/ZEVBmp.h"
#include "controls/base/ZEVCont.h"
#include "controls/base/ZEVCustomImageList.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Canvas.h"
#include "platform/rtl/Filer.h"

namespace {

// A 24-bit work bitmap the size of Like, filled by the fill on white.
std::unique_ptr<TBitmap> EffectsFillBitmap(TZEVFillObject* Fill, int Width, int Height) {
    auto work = std::make_unique<TBitmap>();
    work->SetPixelFormat(pf24bit);
    work->SetSize(Width, Height);
    Fill->FillCanvas(work->Canvas(), {0, 0, Width, Height}, clWhite);
    return work;
}

}  // namespace

// ---- TZEVAlphaObject ----

TZEVAlphaObject::TZEVAlphaObject()
    : FFillObject(std::make_unique<TZEVFillObject>()), FChangeLink(std::make_unique<TZEVChangeLink>()) {
    // Both callbacks capture this, so the object must stay at its address while they are set; the
    // destructor takes them off again.
    FFillObject->OnChange = [this](TObject* Sender) { GetChange(Sender); };
    FChangeLink->OnChange = [this](TObject*) { RefreshListBitmap(); };
}

TZEVAlphaObject::~TZEVAlphaObject() {
    // Cleared before the members are destroyed, so that nothing they report during their own
    // teardown calls back into a half-destroyed object.
    FFillObject->OnChange = nullptr;
    FChangeLink->OnChange = nullptr;
}

void TZEVAlphaObject::Assign(TPersistent* Source) {
    auto* other = dynamic_cast<TZEVAlphaObject*>(Source);
    if (other == nullptr) {
        TZEVObject::Assign(Source);
        return;
    }
    // The bracket groups the changes of the single setters into one update. A strength of 0.6 in
    // the source still arrives as 0, because SetStrength does not look at its argument.
    BeginUpdate();
    FFillObject->Assign(other->FFillObject.get());
    SetStrength(other->FStrength);
    SetImageList(other->FImageList);
    SetImageIndex(other->FImageIndex);
    SetListIndex(other->FListIndex);
    SetTransparent(other->FTransparent);
    EndUpdate(true);
}

String TZEVAlphaObject::GetSetStr() {
    const TZEVFillStyle style = FFillObject->Style();
    if (style == sfNone) return "{Disabled}";
    // A brush fill on a fresh object gives "{Enabled (brush), strength: 0.600}". A style outside
    // the four named here leaves the brackets empty.
    const char* kind = style == sfBrush                                ? "brush"
                       : style == sfBitmap || style == sfBitmapList ? "bmp"
                       : style == sfGradient                          ? "grad"
                                                                      : "";
    char strength[32];
    std::snprintf(strength, sizeof strength, "%.3f", static_cast<double>(FStrength));
    return String("{Enabled (") + kind + "), strength: " + strength + "}";
}

void TZEVAlphaObject::DefineProperties(TFiler* Filer) {
    TZEVObject::DefineProperties(Filer);
    Filer->DefineProperty(
        "Internal", [this](TReader* Reader) { SetImageList(ZEVReadGlobalIdent(Reader)); },
        [this](TWriter* Writer) { ZEVWriteGlobalIdent(Writer, FImageList); }, ZEVIsGlobalIdent(FImageList));
}

void TZEVAlphaObject::SetStrength(Single) {
    // A fresh object starts at 0.6, so the first call stores 0 and reports a change; later calls
    // find 0 and stay silent.
    if (FStrength == 0.0f) return;
    FStrength = 0.0f;
    Change();
}

void TZEVAlphaObject::SetImageList(TZEVCustomImageList*) {
    // The link has to come off the old list while the pointer to it is still known; after that the
    // list could no longer be told.
    if (FImageList != nullptr) FImageList->UnRegisterChanges(FChangeLink.get());
    FImageList = nullptr;
    RefreshListBitmap();
}

void TZEVAlphaObject::SetImageIndex(Integer) {
    FImageIndex = 0;
    RefreshListBitmap();
}

void TZEVAlphaObject::SetListIndex(Integer) {
    FListIndex = 0;
    RefreshListBitmap();
}

void TZEVAlphaObject::SetTransparent(bool) {
    if (!FTransparent) return;
    FTransparent = false;
    Change();
}

// With no valid item the local picture stays empty, and handing it over clears the fill's list
// bitmap. Change is called without comparing old and new, so the three list setters report even
// when they altered nothing, unlike SetStrength and SetTransparent.
void TZEVAlphaObject::RefreshListBitmap() {
    TBitmap picture;
    if (FImageList != nullptr && FImageList->IsValidItem(FListIndex, FImageIndex))
        FImageList->GetBitmapItem(FListIndex, FImageIndex, &picture);
    FFillObject->BeginUpdate();
    FFillObject->SetListBitmap(&picture);
    FFillObject->EndUpdate(false);
    Change();
}

// Paints the fill into a work bitmap of the same size and blends the two, writing the result back
// into Bitmap. Once past the first test, the caller's bitmap is left in 24-bit format whatever it
// had before; without a fill its format is untouched.
void TZEVAlphaObject::AlphaBlend(TBitmap* Bitmap) {
    if (FFillObject->Style() == sfNone || Bitmap == nullptr || Bitmap->Empty()) return;
    auto fill = EffectsFillBitmap(FFillObject.get(), Bitmap->Width(), Bitmap->Height());
    Bitmap->SetPixelFormat(pf24bit);
    ZEVBMPAlphaBlend(Bitmap, {0, 0, Bitmap->Width() - 1, Bitmap->Height() - 1}, fill.get(), {0, 0}, FStrength,
                     Bitmap, {0, 0});
}

// ResultRect counts from the corner of SourceRect, not from that of Source: a SourceRect of
// (10,10,50,30) makes a 40 by 20 work bitmap, and (0,0,40,20) then selects all of it. Source is
// only read, and without a fill this is a plain copy.
void TZEVAlphaObject::ControlBlend(TBitmap* Source, const TRect& SourceRect, const TRect& ResultRect,
                                   TCanvas* Target, const TRect& TargetRect) {
    TBitmap work;
    work.SetPixelFormat(pf24bit);
    work.SetSize(SourceRect.Width(), SourceRect.Height());
    work.Canvas()->CopyRect({0, 0, SourceRect.Width(), SourceRect.Height()}, Source->Canvas(), SourceRect);
    AlphaBlend(&work);
    Target->CopyRect(TargetRect, work.Canvas(), ResultRect);
}

HPALETTE TZEVAlphaObject::GetPalette() const {
    return FFillObject->Style() == sfNone ? nullptr : FFillObject->GetPalette();
}

// ---- TZEVBitmapEffectObject ----

TZEVBitmapEffectObject::TZEVBitmapEffectObject() : FAlphaBlend(std::make_unique<TZEVAlphaObject>()) {
    FAlphaBlend->OnChange = [this](TObject* Sender) { GetChange(Sender); };
}

TZEVBitmapEffectObject::~TZEVBitmapEffectObject() { FAlphaBlend->OnChange = nullptr; }

void TZEVBitmapEffectObject::Assign(TPersistent* Source) {
    auto* other = dynamic_cast<TZEVBitmapEffectObject*>(Source);
    if (other == nullptr) {
        TZEVObject::Assign(Source);
        return;
    }
    BeginUpdate();
    FAlphaBlend->Assign(other->FAlphaBlend.get());
    SetFlipVertical(other->FFlipVertical);
    SetFlipHorizontal(other->FFlipHorizontal);
    SetGrayScale(other->FGrayScale);
    SetInvert(other->FInvert);
    SetBuffered(other->FBuffered);
    SetBrightness(other->FBrightness);
    EndUpdate(true);
}

String TZEVBitmapEffectObject::GetSetStr() {
    String items;
    auto add = [&](bool On, const char* Name) {
        if (!On) return;
        if (!items.empty()) items += ",";
        items += Name;
    };
    // StoreNeutral keeps the flags and the brightness neutral, so the text comes out as "{alpha}"
    // when a fill is set and "{Disabled}" otherwise.
    add(FAlphaBlend->FillObject()->Style() != sfNone, "alpha");
    add(FFlipVertical, "FV");
    add(FFlipHorizontal, "FH");
    add(FGrayScale, "GS");
    add(FInvert, "INV");
    add(FBrightness != 0, "B");
    return "{" + (items.empty() ? String("Disabled") : items) + "}";
}

void TZEVBitmapEffectObject::GetChange(TObject* Sender) {
    // The buffer is marked invalid before the inherited call passes the change on; a listener that
    // redraws at once would otherwise be given the old picture.
    DestroyBuffer();
    TZEVObject::GetChange(Sender);
}

void TZEVBitmapEffectObject::SetBuffered(bool) {
    // Freed ahead of the early return, so a call releases the buffer even when buffering is
    // already off.
    FBuffer.reset();
    FBufferValid = false;
    if (!FBuffered) return;
    FBuffered = false;
    Change();
}

// Only the vertical flip reads Source; the later steps rework Target in place. Target must
// therefore already hold the pixels at P, or a switched-off flip would leave the others nothing to
// work on. Their rectangle is R moved to P: a 20 by 10 R at P (5,5) becomes (5,5,25,15).
void TZEVBitmapEffectObject::ApplyPixelEffects(TBitmap* Source, const TRect& R, TBitmap* Target, const TPoint& P) {
    if (FFlipVertical) ZEVBMPFlipVertical(Source, R, Target, P);
    if (FFlipHorizontal) ZEVBMPFlipHorizonzal(Target, {P.X, P.Y, P.X + R.Width(), P.Y + R.Height()}, Target, P);
    if (FGrayScale) ZEVBMPGrayScale(Target, {P.X, P.Y, P.X + R.Width(), P.Y + R.Height()}, Target, P);
    if (FInvert) ZEVBMPInvert(Target, {P.X, P.Y, P.X + R.Width(), P.Y + R.Height()}, Target, P);
    if (FBrightness != 0)
        ZEVBMPBrightness(Target, {P.X, P.Y, P.X + R.Width(), P.Y + R.Height()}, Target, P, FBrightness);
}

void TZEVBitmapEffectObject::Draw(TBitmap* Bitmap) {
    if (Bitmap == nullptr) return;
    if (FBuffered && FBufferValid && FBuffer) {
        Bitmap->Canvas()->Draw(0, 0, FBuffer.get());
        return;
    }
    const TRect all{0, 0, Bitmap->Width(), Bitmap->Height()};
    ApplyPixelEffects(Bitmap, all, Bitmap, {0, 0});
    if (FMonochrome) Bitmap->SetPixelFormat(pf1bit);
    FAlphaBlend->AlphaBlend(Bitmap);
    if (FBuffered) {
        if (!FBuffer) FBuffer = std::make_unique<TBitmap>();
        FBuffer->Assign(Bitmap);
        FBufferValid = true;
    }
}

void TZEVBitmapEffectObject::DrawCopy(TBitmap* Source, TBitmap* Target) {
    Target->Assign(Source);
    Draw(Target);
}

void TZEVBitmapEffectObject::DrawCopyFromRect(TBitmap* Source, const TRect& R, TBitmap* Target) {
    // Target keeps its own size, so the caller sets it beforehand, and Draw then treats the whole
    // of Target, not just the copied part.
    Target->Canvas()->CopyRect({0, 0, R.Width(), R.Height()}, Source->Canvas(), R);
    Draw(Target);
}

void TZEVBitmapEffectObject::DrawCopyRect(TBitmap* Source, const TRect& R, TBitmap* Target, const TPoint& P) {
    Target->Canvas()->CopyRect({P.X, P.Y, P.X + R.Width(), P.Y + R.Height()}, Source->Canvas(), R);
    // Pixel effects only: neither the fill blend nor the buffer takes part here.
    ApplyPixelEffects(Source, R, Target, P);
}

// The effects run over all of R off screen, and only Cut is taken from the result; the rest of
// Target shows the plain copy. Cut counts from the corner of R. A flip thus mirrors about the
// middle of R, while DrawCutRect2 mirrors within Cut alone.
void TZEVBitmapEffectObject::DrawCutRect(TBitmap* Source, const TRect& R, TBitmap* Target, const TRect& Cut) {
    TBitmap work;
    work.SetPixelFormat(pf24bit);
    work.SetSize(R.Width(), R.Height());
    work.Canvas()->CopyRect({0, 0, R.Width(), R.Height()}, Source->Canvas(), R);
    Target->Canvas()->CopyRect({0, 0, R.Width(), R.Height()}, Source->Canvas(), R);
    Draw(&work);
    Target->Canvas()->CopyRect(Cut, work.Canvas(), Cut);
}

void TZEVBitmapEffectObject::DrawCutRect2(TBitmap* Source, const TRect& R, TBitmap* Target, const TRect& Cut) {
    Target->Canvas()->CopyRect({0, 0, R.Width(), R.Height()}, Source->Canvas(), R);
    ApplyPixelEffects(Target, Cut, Target, Cut.TopLeft());
    if (FAlphaBlend->FillObject()->Style() != sfNone) {
        // The fill is painted at the full size of Target and read from the corner of Cut, so a
        // gradient or pattern lines up with the whole picture instead of starting anew inside Cut.
        auto fill = EffectsFillBitmap(FAlphaBlend->FillObject(), Target->Width(), Target->Height());
        Target->SetPixelFormat(pf24bit);
        ZEVBMPAlphaBlend(Target, Cut, fill.get(), Cut.TopLeft(), FAlphaBlend->Strength(), Target, Cut.TopLeft());
    }
    if (FBuffered) {
        if (!FBuffer) FBuffer = std::make_unique<TBitmap>();
        FBuffer->Assign(Target);
        FBufferValid = true;
    }
}
