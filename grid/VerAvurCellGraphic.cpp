/*
 * Sets up and reads the one graphic of a grid cell, where the kind in FCellType decides what the
 * shared index, boolean, angle and slot fields mean. Setters that take or make an object call
 * ReleaseObjects first, while the old kind and FCellCreated still tell who owns the slot contents,
 * and then store the new object and kind. The typed getters test the kind before casting a slot.
 * GetPictureSize builds on two of them and on the stretch mode and margin stored by the picture
 * setters.
 */
#include "grid/VerAvurCellGraphic.h"

#include "grid/VerObjFilePicture.h"
#include "platform/gfx/Picture.h"
#include "platform/rtl/Convert.h"
#include "platform/rtl/StringList.h"

TCellGraphic::~TCellGraphic() { ReleaseObjects(); }

void TCellGraphic::ReleaseObjects() {
    // A list of images is deleted by kind even when FCellCreated is false. A slot that is empty or
    // holds a colour yields null from Object(), so the delete then does nothing.
    if (FCellCreated || FCellType == ctImages) delete FObjectSlot.Object();
    if (FCellCreated) delete FIconSlot.Object();
    // Clearing both slots drops pointers that may just have been deleted, so a second call cannot
    // free them again.
    FObjectSlot.Clear();
    FIconSlot.Clear();
    // Without this reset, an object the caller hands in next would be deleted as if the graphic
    // had made it.
    FCellCreated = false;
}

void TCellGraphic::Assign(TPersistent* Source) {
    auto* Src = dynamic_cast<TCellGraphic*>(Source);
    // A null Source or one of another class fails the cast and is left to the base class.
    if (Src == nullptr) {
        TPersistent::Assign(Source);
        return;
    }
    FCellType = Src->FCellType;
    FCellVAlign = Src->FCellVAlign;
    FCellHAlign = Src->FCellHAlign;
    FCellIndex = Src->FCellIndex;
    FCellTransparent = Src->FCellTransparent;
    FCellCreated = Src->FCellCreated;
    FCellBoolean = Src->FCellBoolean;
    FCellAngle = Src->FCellAngle;
    FCellValue = Src->FCellValue;
    FCellErrFrom = Src->FCellErrFrom;
    FCellErrLen = Src->FCellErrLen;
    FCellText = Src->FCellText;
}

// ---- the objects by kind ----

TBitmap* TCellGraphic::Bitmap() const {
    // A bit button keeps its glyph in the same slot as a plain bitmap, so both kinds pass. An
    // object of another class still gives null through the cast.
    if (FCellType != ctBitmap && FCellType != ctBitButton) return nullptr;
    return dynamic_cast<TBitmap*>(FObjectSlot.Object());
}

TIcon* TCellGraphic::Icon() const {
    return FCellType == ctIcon ? dynamic_cast<TIcon*>(FIconSlot.Object()) : nullptr;
}

TPicture* TCellGraphic::Picture() const {
    return FCellType == ctPicture ? dynamic_cast<TPicture*>(FObjectSlot.Object()) : nullptr;
}

TFilePicture* TCellGraphic::FilePicture() const {
    return FCellType == ctFilePicture ? dynamic_cast<TFilePicture*>(FObjectSlot.Object()) : nullptr;
}

TStrings* TCellGraphic::RadioItems() const {
    return FCellType == ctRadio ? dynamic_cast<TStrings*>(FObjectSlot.Object()) : nullptr;
}

TIntList* TCellGraphic::Images() const {
    return FCellType == ctImages ? dynamic_cast<TIntList*>(FObjectSlot.Object()) : nullptr;
}

// ---- setters by kind ----

void TCellGraphic::SetBitmap(TBitmap* ABitmap, bool Transparent, TCellHAlign HAlign, TCellVAlign VAlign) {
    ReleaseObjects();
    FObjectSlot.SetObject(ABitmap);
    FCellType = ctBitmap;
    FCellTransparent = Transparent;
    FCellHAlign = HAlign;
    FCellVAlign = VAlign;
}

void TCellGraphic::SetButton(int Width, int Height, const String& Caption, TCellHAlign HAlign,
                             TCellVAlign VAlign) {
    FCellType = ctButton;
    // Packs both sizes into one integer, width in the low 16 bits and height above: 80 x 25
    // becomes 80 + 25 * 65536 = 1638480. The mask keeps a negative or oversized width from
    // spilling into the height.
    FCellIndex = Integer((Cardinal(Width) & 0xFFFF) | (Cardinal(Height) << 16));
    FCellText = Caption;
    FCellBoolean = false;
    FCellHAlign = HAlign;
    FCellVAlign = VAlign;
}

void TCellGraphic::SetBitButton(int Width, int Height, const String& Caption, TBitmap* Glyph, TCellHAlign HAlign,
                                TCellVAlign VAlign) {
    ReleaseObjects();
    SetButton(Width, Height, Caption, HAlign, VAlign);
    FObjectSlot.SetObject(Glyph);
    // Must follow SetButton, which sets the kind to ctButton; with that kind Bitmap() would return
    // null for the glyph.
    FCellType = ctBitButton;
}

void TCellGraphic::SetPicture(TPicture* APicture, bool Transparent, TStretchMode StretchMode, int Margin,
                              TCellHAlign HAlign, TCellVAlign VAlign) {
    ReleaseObjects();
    FObjectSlot.SetObject(APicture);
    FCellType = ctPicture;
    FCellTransparent = Transparent;
    // The angle field carries the stretch mode and the index field the margin; GetPictureSize
    // reads both back.
    FCellAngle = StretchMode;
    FCellIndex = Margin;
    FCellHAlign = HAlign;
    FCellVAlign = VAlign;
}

void TCellGraphic::SetFilePicture(TFilePicture* APicture, bool Transparent, TStretchMode StretchMode, int Margin,
                                  TCellHAlign HAlign, TCellVAlign VAlign) {
    ReleaseObjects();
    FObjectSlot.SetObject(APicture);
    FCellType = ctFilePicture;
    FCellTransparent = Transparent;
    FCellAngle = StretchMode;
    FCellIndex = Margin;
    FCellHAlign = HAlign;
    FCellVAlign = VAlign;
}

void TCellGraphic::SetCheckBox(bool State, bool Data, bool Transparent, TCellHAlign HAlign, TCellVAlign VAlign) {
    FCellType = Data ? ctDataCheckBox : ctCheckBox;
    FCellBoolean = State;
    FCellTransparent = Transparent;
    FCellHAlign = HAlign;
    FCellVAlign = VAlign;
}

void TCellGraphic::SetIcon(TIcon* AIcon, TCellHAlign HAlign, TCellVAlign VAlign) {
    ReleaseObjects();
    FIconSlot.SetObject(AIcon);
    FCellType = ctIcon;
    FCellHAlign = HAlign;
    FCellVAlign = VAlign;
}

void TCellGraphic::SetDataImage(int Index, TCellHAlign HAlign, TCellVAlign VAlign) {
    FCellType = ctDataImage;
    FCellIndex = Index;
    FCellHAlign = HAlign;
    FCellVAlign = VAlign;
}

void TCellGraphic::SetMultiImage(int ACol, int ARow, int Direction, TCellHAlign HAlign, TCellVAlign VAlign,
                                 TIntListChangeEvent OnChange) {
    ReleaseObjects();
    auto* List = new TIntList(ACol, ARow);
    List->OnChange = std::move(OnChange);
    FObjectSlot.SetObject(List);
    FCellType = ctImages;
    // Marks the list as the graphic's own; it has to come after ReleaseObjects, which clears the
    // flag.
    FCellCreated = true;
    // Direction 0 stores true, meaning the images lie side by side; any other value stores false.
    FCellBoolean = Direction == 0;
    FCellHAlign = HAlign;
    FCellVAlign = VAlign;
}

void TCellGraphic::SetImageIdx(int Index, TCellHAlign HAlign, TCellVAlign VAlign) {
    FCellType = ctImageList;
    FCellIndex = Index;
    FCellHAlign = HAlign;
    FCellVAlign = VAlign;
}

// Whole turns are added or removed until the angle is in range: -90 becomes 270 and 730 becomes
// 10.
void TCellGraphic::SetAngle(int Angle) {
    while (Angle < 0) Angle += 360;
    while (Angle > 360) Angle -= 360;
    FCellAngle = Angle;
    FCellType = ctRotated;
}

// ---- sizes ----

TPoint TCellGraphic::GetPictureSize(int Width, int Height, TPoint Current) const {
    int PW = 0, PH = 0;
    if (TPicture* P = Picture()) {
        PW = P->Width();
        PH = P->Height();
    } else if (TFilePicture* F = FilePicture()) {
        PW = F->Width();
        PH = F->Height();
    } else {
        return Current;
    }
    // The margin is taken once from each dimension, not once per side: a 110 x 110 area with
    // margin 10 leaves 100 x 100.
    const int W = Width - FCellIndex, H = Height - FCellIndex;
    const bool TooLarge = PW > W || PH > H;
    // Scaled to fit W x H keeping the picture's proportions, each factor at most Limit.
    auto Proportional = [&](double Limit) -> TPoint {
        // A zero or negative picture size gets factor 1, which avoids dividing by zero.
        double RX = PW <= 0 ? 1.0 : double(W) / PW;
        double RY = PH <= 0 ? 1.0 : double(H) / PH;
        if (RX > Limit) RX = Limit;
        if (RY > Limit) RY = Limit;
        // The smaller factor wins so that both sides fit. A 200 x 100 picture in 100 x 100 has
        // factors 0.5 and 1, giving 100 x 50. The limiting side is returned as W or H itself, free
        // of rounding.
        if (RX < RY) return {W, int(Round(PH * RX))};
        return {int(Round(PW * RY)), H};
    };
    switch (FCellAngle) {
    case Stretch:
        return {W, H};
    case Shrink:
        return TooLarge ? TPoint{W, H} : TPoint{PW, PH};
    case StretchWithAspectRatio:
        // The huge limit leaves the factors effectively uncapped, so small pictures grow: 50 x 20
        // in 100 x 100 becomes 100 x 40.
        return Proportional(1e300);
    case ShrinkWithAspectRatio:
        // A picture that already fits keeps its size; otherwise the limit of 1 stops the side with
        // room to spare from raising its factor above full size.
        return TooLarge ? Proportional(1.0) : TPoint{PW, PH};
    default:
        // noStretch and any unlisted mode value give the picture's own size, even when it exceeds
        // the area.
        return {PW, PH};
    }
}
