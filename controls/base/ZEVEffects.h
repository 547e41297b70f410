#pragma once
// What a control may do to its finished background: flip, grey, invert, brighten it and
// blend a fill or a picture of an image list over it. The effects are switched off in
// this system: every effect setter stores the neutral value whatever it is given, and
// Enabled answers false, so controls never post-process; the drawing operations stay
// part of the objects' interface and do what the (neutral) settings say.
#include <memory>

#include "controls/base/ZEVFillObjects.h"

class TBitmap;
class TCanvas;
class TZEVChangeLink;
class TZEVCustomImageList;

using TZEVBrightness = SmallInt;  // -255..255

// The blend source of the effects: a fill, or an image list's picture in its list bitmap.
class TZEVAlphaObject : public TZEVObject {
public:
    TZEVAlphaObject();
    ~TZEVAlphaObject() override;

    void Assign(TPersistent* Source) override;
    String GetSetStr() override;
    const TPropList& PublishedProperties() const override;
    // "Internal": the image list as a global identifier.
    void DefineProperties(TFiler* Filer) override;

    TZEVFillObject* FillObject() const { return FFillObject.get(); }
    void SetFillObject(TZEVFillObject* Value) { FFillObject->Assign(Value); }
    Single Strength() const { return FStrength; }
    void SetStrength(Single Value);
    TZEVCustomImageList* ImageList() const { return FImageList; }
    void SetImageList(TZEVCustomImageList* Value);
    Integer ImageIndex() const { return FImageIndex; }
    void SetImageIndex(Integer Value);
    Integer ListIndex() const { return FListIndex; }
    void SetListIndex(Integer Value);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value);

    // Blends the fill over the whole bitmap by Strength (nothing for sfNone).
    void AlphaBlend(TBitmap* Bitmap);
    // The source rectangle blended and its result rectangle drawn to the canvas.
    void ControlBlend(TBitmap* Source, const TRect& SourceRect, const TRect& ResultRect, TCanvas* Target,
                      const TRect& TargetRect);
    HPALETTE GetPalette() const;
    bool Enabled() const { return false; }

private:
    // The fill's list bitmap from the image list's item, or cleared; then a change.
    void RefreshListBitmap();

    std::unique_ptr<TZEVFillObject> FFillObject;
    Single FStrength = 0.6f;
    TZEVCustomImageList* FImageList = nullptr;
    Integer FImageIndex = 0;
    Integer FListIndex = 0;
    bool FTransparent = false;
    std::unique_ptr<TZEVChangeLink> FChangeLink;
};

class TZEVBitmapEffectObject : public TZEVObject {
public:
    TZEVBitmapEffectObject();
    ~TZEVBitmapEffectObject() override;

    void Assign(TPersistent* Source) override;
    String GetSetStr() override;
    const TPropList& PublishedProperties() const override;
    // A change of a sub-object (the alpha part) makes the buffer invalid.
    void GetChange(TObject* Sender) override;

    TZEVAlphaObject* AlphaBlend() const { return FAlphaBlend.get(); }
    void SetAlphaBlend(TZEVAlphaObject* Value) { FAlphaBlend->Assign(Value); }
    bool FlipVertical() const { return FFlipVertical; }
    void SetFlipVertical(bool Value) { StoreNeutral(FFlipVertical, Value); }
    bool FlipHorizontal() const { return FFlipHorizontal; }
    void SetFlipHorizontal(bool Value) { StoreNeutral(FFlipHorizontal, Value); }
    bool GrayScale() const { return FGrayScale; }
    void SetGrayScale(bool Value) { StoreNeutral(FGrayScale, Value); }
    bool Invert() const { return FInvert; }
    void SetInvert(bool Value) { StoreNeutral(FInvert, Value); }
    bool Buffered() const { return FBuffered; }
    void SetBuffered(bool Value);
    TZEVBrightness Brightness() const { return FBrightness; }
    void SetBrightness(TZEVBrightness Value) { StoreNeutral(FBrightness, Value); }

    // The effects applied to the bitmap in place.
    void Draw(TBitmap* Bitmap);
    void DrawCopy(TBitmap* Source, TBitmap* Target);
    void DrawCopyFromRect(TBitmap* Source, const TRect& R, TBitmap* Target);
    void DrawCopyRect(TBitmap* Source, const TRect& R, TBitmap* Target, const TPoint& P);
    void DrawCutRect(TBitmap* Source, const TRect& R, TBitmap* Target, const TRect& Cut);
    void DrawCutRect2(TBitmap* Source, const TRect& R, TBitmap* Target, const TRect& Cut);
    // Marks the buffer invalid.
    void DestroyBuffer() { FBufferValid = false; }
    bool Enabled() const { return false; }

private:
    // The effects are off: whatever is written, the neutral value (false, 0) is kept, and
    // only a value that was not neutral yet makes a change.
    template <class T>
    void StoreNeutral(T& Field, T) {
        if (Field == T{}) return;
        Field = T{};
        Change();
    }
    void ApplyPixelEffects(TBitmap* Source, const TRect& R, TBitmap* Target, const TPoint& P);

    std::unique_ptr<TZEVAlphaObject> FAlphaBlend;
    bool FFlipVertical = false;
    bool FFlipHorizontal = false;
    bool FGrayScale = false;
    bool FInvert = false;
    bool FBuffered = false;
    TZEVBrightness FBrightness = 0;
    bool FMonochrome = false;
    std::unique_ptr<TBitmap> FBuffer;
    bool FBufferValid = false;
};
