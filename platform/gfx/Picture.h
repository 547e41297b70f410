#pragma once
// TPicture: holds any graphic and loads each file or stream into the class its content
// calls for (BMP: TBitmap, ICO/CUR: TIcon, EMF: TMetafile, PNG, GIF, JPEG: the image
// classes below). Unknown content raises "Invalid graphic format".
//
// TPngImage, TGIFImage and TJPEGImage keep the bytes they were loaded from (saving
// writes them back unchanged; a PNG image can also be made from a bitmap) and draw
// their decoded pixels, blending by alpha. A GIF image shows one frame at a time.
#include <memory>

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/CodecDetect.h"
#include "platform/gfx/CodecGif.h"
#include "platform/gfx/Graphic.h"
#include "platform/gfx/Icon.h"

class TEncodedImage : public TGraphic {
public:
    void Assign(TPersistent* Source) override;
    bool Empty() const override { return FPixels.Pixels.empty(); }
    int Width() const override { return FPixels.Width; }
    int Height() const override { return FPixels.Height; }
    void SetWidth(int) override;
    void SetHeight(int) override;

    void LoadFromStream(TStream* Stream) override;
    void SaveToStream(TStream* Stream) override;
    void Draw(TCanvas* ACanvas, const TRect& Rect) override;

    const TPixelSurface& Pixels() const { return FPixels; }
    const TBytes& Data() const { return FData; }

protected:
    // Decodes FData into FPixels (raises the format's error).
    virtual void Decode() = 0;
    TBytes FData;
    TPixelSurface FPixels;
};

class TPngImage : public TEncodedImage {
public:
    void Assign(TPersistent* Source) override;   // also takes a TBitmap
protected:
    void Decode() override;
};

class TJPEGImage : public TEncodedImage {
protected:
    void Decode() override;
};

class TGIFImage : public TEncodedImage {
public:
    int FrameCount() const { return static_cast<int>(FFrames.Frames.size()); }
    int Frame() const { return FFrame; }
    void SetFrame(int Index);                // 0-based; shows that frame's whole screen
    int FrameDelay(int Index) const;         // hundredths of a second
    const TGifImage& Frames() const { return FFrames; }
protected:
    void Decode() override;
private:
    TGifImage FFrames;
    int FFrame = 0;
};

class TMetafile;

class TPicture : public TPersistent {
public:
    TPicture();
    ~TPicture() override;

    TGraphic* Graphic() const { return FGraphic.get(); }
    // Keeps a copy of Value (of the same class); null empties the picture.
    void SetGraphic(TGraphic* Value);
    // The picture as a bitmap (an empty one replaces another kind of graphic), icon or metafile.
    TBitmap* Bitmap();
    TIcon* Icon();
    TMetafile* Metafile();

    int Width() const { return FGraphic ? FGraphic->Width() : 0; }
    int Height() const { return FGraphic ? FGraphic->Height() : 0; }

    // A regular file of a picture's size (ReadPictureFile), read once.
    void LoadFromFile(const String& FileName);
    void SaveToFile(const String& FileName);
    void LoadFromStream(TStream* Stream);
    void SaveToStream(TStream* Stream);

    void Assign(TPersistent* Source) override;
    // Streams the graphic as the defined property "Data": its class name as a short
    // text, then its bytes; reading makes the graphic the bytes call for.
    void DefineProperties(TFiler* Filer) override;

    TNotifyEvent OnChange;

private:
    void LoadFromBytes(const TBytes& Data);
    void Take(std::unique_ptr<TGraphic> Graphic);
    void Changed();
    std::unique_ptr<TGraphic> FGraphic;
};

// A new, empty graphic of the class that the content of Data calls for.
std::unique_ptr<TGraphic> GraphicForContent(const std::uint8_t* Data, std::size_t Size);
