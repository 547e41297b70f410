/*
 * Tries each format's signature test in turn, the first match deciding the kind, then hands the
 * same bytes to that format's decoder. A metafile is recognised but not decoded here, so it ends
 * in the same error as unknown data.
 */
#include "platform/gfx/CodecDetect.h"

#include "platform/gfx/CodecBmp.h"
#include "platform/gfx/CodecGif.h"
#include "platform/gfx/CodecIco.h"
#include "platform/gfx/CodecJpeg.h"
#include "platform/gfx/CodecPng.h"
#include "platform/gfx/MetafileFormat.h"

TPictureKind DetectPictureKind(const std::uint8_t* Data, std::size_t Size) {
    if (IsBmpData(Data, Size)) return pkBitmap;
    if (IsPngData(Data, Size)) return pkPng;
    if (IsGifData(Data, Size)) return pkGif;
    if (IsJpegData(Data, Size)) return pkJpeg;
    if (IsEmfData(Data, Size)) return pkMetafile;
    if (IsIcoData(Data, Size)) return pkIcon;
    return pkUnknown;
}

TCodecImage DecodePicture(const std::uint8_t* Data, std::size_t Size) {
    switch (DetectPictureKind(Data, Size)) {
    case pkBitmap: return DecodeBmp(Data, Size);
    case pkPng: return DecodePng(Data, Size);
    case pkGif: return DecodeGifFirstFrame(Data, Size);
    case pkJpeg: return DecodeJpeg(Data, Size);
    case pkIcon: {
        TIconFile icon = DecodeIco(Data, Size);
        if (icon.Images.empty()) RaiseInvalidGraphic();
        std::size_t best = 0;
        // The strict comparison keeps the earliest of equally wide images: widths 16, 32, 32
        // select index 1.
        for (std::size_t i = 1; i < icon.Images.size(); ++i)
            if (icon.Images[i].Image.Width() > icon.Images[best].Image.Width()) best = i;
        // A member of a local is not moved implicitly.
        return std::move(icon.Images[best].Image);
    }
    default: RaiseInvalidGraphic();
    }
}
