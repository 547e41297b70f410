// The named pictures of a container, the cache of pictures loaded for addresses, and
// the control that shows one picture.
#include "grid/PictureContainer.h"

#include <algorithm>

#include "platform/gfx/Canvas.h"
#include "platform/rtl/StrUtils.h"
#include "platform/win/WindowDC.h"

// ---- named pictures ----

TPictureItem::TPictureItem(TCollection* Collection) : TCollectionItem(Collection) {}

void TPictureItem::Assign(TPersistent* Source) {
    if (auto* Other = dynamic_cast<TPictureItem*>(Source)) {
        FName = Other->FName;
        FTag = Other->FTag;
        // Goes through this item's own picture object rather than taking over the pointer, so each
        // item keeps a picture of its own.
        FPicture->Assign(Other->FPicture.get());
        return;
    }
    TCollectionItem::Assign(Source);
}

TPictureCollection::TPictureCollection(TPictureContainer* AOwner)
    : TCollection(TCollection::ItemClassOf<TPictureItem>()), FOwner(AOwner) {}

TPersistent* TPictureCollection::GetOwner() const { return FOwner; }

// Steps every picture even after one has changed: stopping at the first would hold up the
// animations behind it.
bool TPictureCollection::Animate() {
    bool Changed = false;
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->Picture()->Step()) Changed = true;
    return Changed;
}

TPictureContainer::TPictureContainer(TComponent* AOwner)
    : TComponent(AOwner), FItems(std::make_unique<TPictureCollection>(this)) {}

// Names are compared in upper case, so "Logo" finds "LOGO"; of several items with one name the
// first wins.
THTMLPicture* TPictureContainer::FindPicture(const String& Name) const {
    const String Wanted = UpperCase(Name);
    for (int i = 0; i < FItems->Count(); ++i)
        if (UpperCase(FItems->Items(i)->Name()) == Wanted) return FItems->Items(i)->Picture();
    return nullptr;
}

// ---- pictures of addresses ----

THTMLPicture* THTMLPictureCache::AddPicture() {
    // The cache keeps this pointer and ClearPictures deletes it, so the caller may fill the
    // picture but must not free it.
    auto* Picture = new THTMLPicture;
    Add(Picture);
    return Picture;
}

// Unlike names, addresses must match exactly, letter case included.
THTMLPicture* THTMLPictureCache::FindPicture(const String& URL) const {
    for (int i = 0; i < Count(); ++i)
        if (THTMLPicture* P = Items(i); P != nullptr && P->URL() == URL) return P;
    return nullptr;
}

void THTMLPictureCache::ClearPictures() {
    for (int i = 0; i < Count(); ++i) {
        delete Items(i);
        // The slot stays in the list as null, so the count is unchanged and the other loops pass
        // over it instead of reaching a deleted picture.
        SetItems(i, nullptr);
    }
}

bool THTMLPictureCache::Animate() {
    bool Changed = false;
    for (int i = 0; i < Count(); ++i)
        if (THTMLPicture* P = Items(i); P != nullptr && P->Step()) Changed = true;
    return Changed;
}

// ---- the picture control ----

THTMLImage::THTMLImage(TComponent* AOwner) : TGraphicControl(AOwner) {
    SetBounds(Left(), Top(), 100, 100);
    FHTMLPicture->OnChange = [this](TObject*) { Invalidate(); };
    // The download events are passed on with the control as sender. Its handler is looked up when
    // the event fires, so it may be assigned after construction.
    FHTMLPicture->OnDownLoadError = [this](TObject*, String Err) {
        if (OnDownLoadError) OnDownLoadError(this, Err);
    };
    FHTMLPicture->OnDownLoadComplete = [this](TObject*) {
        if (OnDownLoadComplete) OnDownLoadComplete(this);
    };
    // Cancel travels by reference, so the handler's answer gets back to the picture; without a
    // handler it keeps its value.
    FHTMLPicture->OnDownLoadCancel = [this](TObject*, bool& Cancel) {
        if (OnDownLoadCancel) OnDownLoadCancel(this, Cancel);
    };
    FHTMLPicture->OnDownLoadProgress = [this](TObject*, Cardinal Size, Cardinal Total) {
        if (OnDownLoadProgress) OnDownLoadProgress(this, Size, Total);
    };
}

void THTMLImage::Loaded() {
    TGraphicControl::Loaded();
    // The control draws on its parent's window; before that has one, on the screen.
    const bool OwnDevice = Parent() != nullptr && Parent()->HandleAllocated();
    HDC DC = OwnDevice ? Canvas()->Handle() : GetDC(nullptr);
    FHTMLPicture->SetPixelsPerInch(GetDeviceCaps(DC, LOGPIXELSX), GetDeviceCaps(DC, LOGPIXELSY));
    if (!OwnDevice) ReleaseDC(nullptr, DC);
}

void THTMLImage::SetPicturePosition(TPicturePosition Value) {
    FPicturePosition = Value;
    Invalidate();
}

void THTMLImage::Paint() {
    if (FHTMLPicture->Empty()) return;
    TCanvas* C = Canvas();
    const int W = Width(), H = Height();
    const int PW = FHTMLPicture->GetWidth(), PH = FHTMLPicture->GetHeight();
    // The free room on each axis, held at 0 for a larger picture: 160 wide in a control 100 wide
    // gives 0, not -60, so its left edge stays in view.
    const int Right = std::max(0, W - PW), Bottom = std::max(0, H - PH);
    auto At = [&](int X, int Y) { C->Draw(X, Y, FHTMLPicture.get()); };
    switch (FPicturePosition) {
    case bpTopLeft:
        At(0, 0);
        break;
    case bpTopRight:
        At(Right, 0);
        break;
    case bpBottomLeft:
        At(0, Bottom);
        break;
    case bpBottomRight:
        At(Right, Bottom);
        break;
    case bpCenter:
        // In a 100 by 100 control a 40 by 20 picture leaves 60 and 80, so it is drawn at (30, 40).
        At(Right / 2, Bottom / 2);
        break;
    case bpTiled:
        // A step of zero would keep the loops below from ever ending.
        if (PW == 0 || PH == 0) break;
        for (int Y = 0; Y < H; Y += PH)
            for (int X = 0; X < W; X += PW) At(X, Y);
        break;
    case bpStretched: {
        const bool Stretch = FHTMLPicture->Stretch();
        FHTMLPicture->SetStretch(true);
        C->StretchDraw(TRect{0, 0, W, H}, FHTMLPicture.get());
        // Puts the picture's own setting back, so that stretching here does not outlast this
        // paint.
        FHTMLPicture->SetStretch(Stretch);
        break;
    }
    }
}
