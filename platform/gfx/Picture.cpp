/*
 * Holds pictures of several formats behind one owner, choosing the graphic class from the bytes
 * rather than from a file name or stored class name. The encoded formats keep two things in step:
 * the original bytes, which saving writes back, and the decoded pixels, which drawing and the size
 * use. Files, streams and the "Data" property lead to LoadFromBytes, which builds and fills a new
 * graphic before Take makes it the current one. Take also hooks the graphic's change event, so
 * later edits to it reach the picture's own OnChange.
 */
#include "platform/gfx/Picture.h"

#include "platform/gfx/Blit.h"
#include "platform/gfx/CodecJpeg.h"
#include "platform/gfx/CodecPng.h"
#include "platform/gfx/Metafile.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/Files.h"

#include <typeinfo>

// ---- the encoded picture formats ----

void TEncodedImage::Assign(TPersistent* Source) {
    if (!Source) {
        FData.clear();
        FPixels = TPixelSurface();
        Changed(this);
        return;
    }
    // The exact class must match: the cast alone would let a JPEG's bytes into a PNG object, whose
    // Decode could not read them.
    if (auto* other = dynamic_cast<TEncodedImage*>(Source); other && typeid(*other) == typeid(*this)) {
        FData = other->FData;
        FPixels = other->FPixels;
        Changed(this);
        return;
    }
    TGraphic::Assign(Source);
}

// The size is the decoded picture's; setting it changes nothing.
void TEncodedImage::SetWidth(int) {}
void TEncodedImage::SetHeight(int) {}

void TEncodedImage::LoadFromStream(TStream* Stream) {
    TBytes data = ReadRestOfStream(Stream);
    // After the swap, data holds the old bytes, ready for the catch block to put back.
    std::swap(FData, data);
    try {
        Decode();
    } catch (...) {
        std::swap(FData, data);   // a damaged file leaves the picture as it was
        throw;
    }
    Changed(this);
}

void TEncodedImage::SaveToStream(TStream* Stream) {
    if (!FData.empty()) Stream->WriteBuffer(FData.data(), static_cast<Int64>(FData.size()));
}

void TEncodedImage::Draw(TCanvas* ACanvas, const TRect& Rect) {
    // Emptiness is judged by the decoded pixels, not by FData.
    if (Empty()) return;
    BlendStraightAlpha(ACanvas->Handle(), Rect, FPixels);
}

void TPngImage::Decode() { FPixels = DecodePng(FData.data(), FData.size()).Pixels; }

void TPngImage::Assign(TPersistent* Source) {
    if (auto* bitmap = dynamic_cast<TBitmap*>(Source)) {
        TCodecImage image = bitmap->Image();
        // The bitmap's alpha is not used: the PNG is encoded without it, and the loop below makes
        // the kept pixels opaque, so 0x00123456 becomes 0xFF123456. Otherwise Draw, which blends
        // by alpha, could show them as transparent.
        image.HasAlpha = false;
        FData = EncodePng(image);
        FPixels = image.Pixels;
        for (auto& p : FPixels.Pixels) p |= 0xFF000000u;
        Changed(this);
        return;
    }
    TEncodedImage::Assign(Source);
}

void TJPEGImage::Decode() { FPixels = DecodeJpeg(FData.data(), FData.size()).Pixels; }

void TGIFImage::Decode() {
    // Decoding into a local first means an error leaves the old frames, index and pixels
    // untouched, matching the bytes that LoadFromStream restores.
    TGifImage frames = DecodeGif(FData.data(), FData.size());
    FFrames = std::move(frames);
    FFrame = 0;
    FPixels = FFrames.Frames.front().Image;
}

void TGIFImage::SetFrame(int Index) {
    // An index out of range, or the frame already shown, is ignored without a change event.
    if (Index < 0 || Index >= FrameCount() || Index == FFrame) return;
    FFrame = Index;
    FPixels = FFrames.Frames[Index].Image;
    Changed(this);
}

int TGIFImage::FrameDelay(int Index) const {
    return Index >= 0 && Index < FrameCount() ? FFrames.Frames[Index].Delay : 0;
}

// ---- TPicture ----

std::unique_ptr<TGraphic> GraphicForContent(const std::uint8_t* Data, std::size_t Size) {
    switch (DetectPictureKind(Data, Size)) {
    case pkBitmap: return std::make_unique<TBitmap>();
    case pkIcon: return std::make_unique<TIcon>();
    case pkMetafile: return std::make_unique<TMetafile>();
    case pkPng: return std::make_unique<TPngImage>();
    case pkGif: return std::make_unique<TGIFImage>();
    case pkJpeg: return std::make_unique<TJPEGImage>();
    default: RaiseInvalidGraphic();
    }
}

TPicture::TPicture() = default;
TPicture::~TPicture() = default;

void TPicture::Changed() {
    if (OnChange) OnChange(this);
}

void TPicture::Take(std::unique_ptr<TGraphic> Graphic) {
    // This destroys the previous graphic, so pointers obtained earlier from Graphic() or Bitmap()
    // are no longer valid.
    FGraphic = std::move(Graphic);
    if (FGraphic) FGraphic->OnChange = [this](TObject*) { Changed(); };
    Changed();
}

void TPicture::SetGraphic(TGraphic* Value) {
    if (!Value) {
        Take(nullptr);
        return;
    }
    // The copy is finished before Take releases the old graphic, so Value may be this picture's
    // own graphic, and an exception leaves the picture unchanged.
    std::unique_ptr<TGraphic> copy;
    if (dynamic_cast<TBitmap*>(Value)) copy = std::make_unique<TBitmap>();
    else if (dynamic_cast<TIcon*>(Value)) copy = std::make_unique<TIcon>();
    else if (dynamic_cast<TMetafile*>(Value)) copy = std::make_unique<TMetafile>();
    else if (dynamic_cast<TPngImage*>(Value)) copy = std::make_unique<TPngImage>();
    else if (dynamic_cast<TGIFImage*>(Value)) copy = std::make_unique<TGIFImage>();
    else if (dynamic_cast<TJPEGImage*>(Value)) copy = std::make_unique<TJPEGImage>();
    else throw EInvalidGraphic("Invalid graphic format");
    if (auto* gif = dynamic_cast<TGIFImage*>(Value)) {
        // The frames come with the bytes.
        TMemoryStream stream;
        gif->SaveToStream(&stream);
        // Writing left the position at the end; loading reads from the current position onwards.
        stream.SetPosition(0);
        copy->LoadFromStream(&stream);
    } else {
        copy->Assign(Value);
    }
    Take(std::move(copy));
}

TBitmap* TPicture::Bitmap() {
    // A graphic of another kind is dropped, not converted, and OnChange fires even though the
    // caller only asked for the bitmap.
    if (!dynamic_cast<TBitmap*>(FGraphic.get())) Take(std::make_unique<TBitmap>());
    return static_cast<TBitmap*>(FGraphic.get());
}

TIcon* TPicture::Icon() {
    if (!dynamic_cast<TIcon*>(FGraphic.get())) Take(std::make_unique<TIcon>());
    return static_cast<TIcon*>(FGraphic.get());
}

TMetafile* TPicture::Metafile() {
    if (!dynamic_cast<TMetafile*>(FGraphic.get())) Take(std::make_unique<TMetafile>());
    return static_cast<TMetafile*>(FGraphic.get());
}

void TPicture::LoadFromStream(TStream* Stream) { LoadFromBytes(ReadRestOfStream(Stream)); }

void TPicture::LoadFromBytes(const TBytes& Data) {
    // Unknown content raises here, before the current graphic is touched.
    std::unique_ptr<TGraphic> graphic = GraphicForContent(Data.data(), Data.size());
    TBytesReadStream stream(Data.data(), static_cast<Int64>(Data.size()));
    graphic->LoadFromStream(&stream);
    Take(std::move(graphic));
}

void TPicture::DefineProperties(TFiler* Filer) {
    Filer->DefineBinaryProperty(
        "Data",
        [this](TStream* Stream) {
            // One length byte comes first: for 9, the next 9 bytes are skipped and the image
            // starts 10 bytes in. Nothing after the name means an empty picture.
            Byte n = 0;
            Stream->ReadBuffer(&n, 1);
            Stream->Seek(n, soCurrent);  // the class name: the bytes say which graphic they are
            if (Stream->Position() >= Stream->Size()) {
                SetGraphic(nullptr);
                return;
            }
            LoadFromStream(Stream);
        },
        [this](TStream* Stream) {
            const String name = FGraphic->ClassName();
            const Byte n = static_cast<Byte>(name.size());
            Stream->WriteBuffer(&n, 1);
            Stream->WriteBuffer(name.data(), n);
            FGraphic->SaveToStream(Stream);
        },
        FGraphic != nullptr && !FGraphic->Empty());
}

void TPicture::LoadFromFile(const String& FileName) { LoadFromBytes(ReadPictureFile(FileName)); }

void TPicture::SaveToStream(TStream* Stream) {
    if (FGraphic) FGraphic->SaveToStream(Stream);
}

void TPicture::SaveToFile(const String& FileName) {
    // Without a graphic, no file is written.
    if (FGraphic) FGraphic->SaveToFile(FileName);
}

void TPicture::Assign(TPersistent* Source) {
    if (!Source) {
        SetGraphic(nullptr);
        return;
    }
    if (auto* other = dynamic_cast<TPicture*>(Source)) {
        SetGraphic(other->Graphic());
        return;
    }
    if (auto* graphic = dynamic_cast<TGraphic*>(Source)) {
        SetGraphic(graphic);
        return;
    }
    TPersistent::Assign(Source);
}
