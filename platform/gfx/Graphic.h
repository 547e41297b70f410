#pragma once
// TGraphic: a picture that can load and save itself and draw itself into a rectangle
// of a canvas. TBitmap, TIcon, TMetafile and the read-only picture formats derive
// from it; TPicture holds any of them.
#include "platform/gfx/Canvas.h"
#include "platform/gfx/CodecImage.h"
#include "platform/rtl/Streams.h"

class TGraphic : public TPersistent {
public:
    TGraphic() = default;

    virtual bool Empty() const = 0;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual void SetWidth(int Value) = 0;
    virtual void SetHeight(int Value) = 0;
    // Whether drawing leaves the picture's transparent parts showing what is under them.
    virtual bool Transparent() const { return FTransparent; }
    virtual void SetTransparent(bool Value);
    bool Modified() const { return FModified; }
    void SetModified(bool Value);
    virtual HPALETTE Palette() { return nullptr; }
    virtual void SetPalette(HPALETTE) {}

    virtual void LoadFromStream(TStream* Stream) = 0;
    virtual void SaveToStream(TStream* Stream) = 0;
    virtual void LoadFromFile(const String& FileName);
    virtual void SaveToFile(const String& FileName);

    // Draws the picture stretched into Rect (what TCanvas::Draw and StretchDraw call).
    virtual void Draw(TCanvas* ACanvas, const TRect& Rect) = 0;

    // Streams the picture as the defined property "Data": the bytes SaveToStream
    // writes, read back with LoadFromStream (Filer.h). An empty picture writes none.
    void DefineProperties(TFiler* Filer) override;

    TNotifyEvent OnChange;

protected:
    virtual void Changed(TObject* Sender);
    bool FTransparent = false;
    bool FModified = false;
};

// The rest of a stream from its position, as bytes.
TBytes ReadRestOfStream(TStream* Stream);

