#include "platform/gfx/CodecIco.h"

#include "platform/gfx/CodecBmp.h"
#include "platform/gfx/CodecPng.h"

namespace {

constexpr std::size_t EntryBytes = 16;

// The pixels the images of one file claim together. Entries may share their bytes, so
// each image's own check does not bound the file: before an image is decoded, its size
// from its header joins what the images before it claimed, against the whole file. An
// icon's image is held twice once loaded (the file's image, kept for saving it, and the
// icon that is drawn), so each counts twice.
struct TIcoClaim {
    std::size_t FileBytes;
    std::int64_t Pixels = 0;
    // Width and Height come from the header as they stand, up to 32 bits each: their
    // product is compared by division with the room left, so it is formed only once it
    // fits in 64 bits.
    void Add(std::int64_t Width, std::int64_t Height) {
        if (Width <= 0 || Height <= 0) return;   // the image's own reader refuses it
        const std::int64_t room = PictureClaimLimit(FileBytes, AnyCodingPixelsPerByte) - Pixels;
        if (Width > room / 2 / Height) RaiseInvalidGraphic();
        Pixels += 2 * Width * Height;
    }
};

std::uint32_t BigEndian32(const std::uint8_t* p) {
    return (static_cast<std::uint32_t>(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
}

TIconImage ReadEntryImage(const std::uint8_t* Data, std::size_t Size, TIcoClaim& Claim) {
    TIconImage icon;
    if (IsPngData(Data, Size)) {
        // The size in the header chunk, which comes first.
        if (Size >= 24) Claim.Add(BigEndian32(Data + 16), BigEndian32(Data + 20));
        icon.Image = DecodePng(Data, Size);
    } else {
        TByteReader R(Data, Size);
        TDibHeader H = ReadDibHeader(R, 2);   // the height counts the mask rows too
        if (H.Compression != BI_RGB && H.Compression != BI_BITFIELDS) R.Fail();
        Claim.Add(H.Width, H.Height);
        icon.Image = ReadDibPixels(R, H);
        const int w = H.Width, h = H.Height;
        icon.Mask.assign(static_cast<std::size_t>(w) * h, 0);
        // Some icons with an alpha channel leave the mask out; then alpha decides.
        const std::size_t maskRow = DibRowBytes(w, 1);
        if (R.Remaining() >= maskRow * h) {
            for (int s = 0; s < h; ++s) {
                const std::uint8_t* row = R.Take(maskRow);
                const int y = H.TopDown ? s : h - 1 - s;
                for (int x = 0; x < w; ++x)
                    icon.Mask[static_cast<std::size_t>(y) * w + x] = (row[x / 8] >> (7 - x % 8)) & 1;
            }
        } else if (!icon.Image.HasAlpha) {
            R.Fail();
        }
    }
    TCodecImage& img = icon.Image;
    if (img.HasAlpha) {
        icon.Mask.assign(img.Pixels.Pixels.size(), 0);
        for (std::size_t i = 0; i < icon.Mask.size(); ++i) icon.Mask[i] = (img.Pixels.Pixels[i] >> 24) == 0;
    } else {
        for (std::size_t i = 0; i < icon.Mask.size(); ++i)
            if (icon.Mask[i]) img.Pixels.Pixels[i] &= 0x00FFFFFFu;
        img.HasAlpha = true;
    }
    return icon;
}

} // namespace

bool IsIcoData(const std::uint8_t* Data, std::size_t Size) {
    return Size >= 6 && Data[0] == 0 && Data[1] == 0 && (Data[2] == 1 || Data[2] == 2) && Data[3] == 0 &&
           (Data[4] | Data[5]) != 0;
}

std::vector<std::uint8_t> IconMaskOf(const TIconImage& Image) {
    if (Image.Mask.size() == Image.Image.Pixels.Pixels.size()) return Image.Mask;
    std::vector<std::uint8_t> mask(Image.Image.Pixels.Pixels.size());
    for (std::size_t i = 0; i < mask.size(); ++i) mask[i] = (Image.Image.Pixels.Pixels[i] >> 24) == 0;
    return mask;
}

TIconFile DecodeIco(const std::uint8_t* Data, std::size_t Size) {
    TByteReader R(Data, Size);
    if (!IsIcoData(Data, Size)) R.Fail();
    R.U16();
    TIconFile file;
    file.IsCursor = R.U16() == 2;
    const int count = R.U16();
    TIcoClaim claim{Size};
    for (int i = 0; i < count; ++i) {
        R.Seek(6 + i * EntryBytes);
        R.Skip(4);   // width, height, colours, reserved: the image's own header is the authority
        const int planesOrX = R.U16();
        const int bitsOrY = R.U16();
        const std::uint32_t bytes = R.U32();
        const std::uint32_t offset = R.U32();
        if (offset > Size || bytes > Size - offset || bytes == 0) R.Fail();
        TIconImage icon = ReadEntryImage(Data + offset, bytes, claim);
        if (file.IsCursor) {
            icon.HotSpotX = planesOrX;
            icon.HotSpotY = bitsOrY;
        }
        file.Images.push_back(std::move(icon));
    }
    return file;
}

TBytes EncodeIco(const TIconFile& Icon) {
    TBytes out;
    TByteWriter W(out);
    W.U16(0);
    W.U16(Icon.IsCursor ? 2 : 1);
    W.U16(static_cast<std::uint16_t>(Icon.Images.size()));
    const std::size_t dirAt = W.Pos();
    W.Zeros(EntryBytes * Icon.Images.size());

    for (std::size_t i = 0; i < Icon.Images.size(); ++i) {
        const TIconImage& icon = Icon.Images[i];
        TCodecImage img = icon.Image;
        const int w = img.Width(), h = img.Height();
        if (w <= 0 || h <= 0 || w > 256 || h > 256) RaiseInvalidGraphic();
        const auto mask = IconMaskOf(icon);
        // The colour bits of masked pixels are black, so the screen shows through.
        for (std::size_t p = 0; p < mask.size(); ++p)
            if (mask[p]) img.Pixels.Pixels[p] &= img.BitsPerPixel == 32 ? 0x00FFFFFFu : 0xFF000000u;
        if (img.BitsPerPixel == 15 || img.BitsPerPixel == 16) img.BitsPerPixel = 24;

        const std::size_t start = W.Pos();
        const std::size_t maskRow = DibRowBytes(w, 1);
        const std::uint32_t imageBytes = static_cast<std::uint32_t>((DibRowBytes(w, img.BitsPerPixel) + maskRow) * h);
        WriteDibHeader(W, img, 2 * h, imageBytes);
        WriteDibPixels(W, img, false);
        std::vector<std::uint8_t> row(maskRow);
        for (int y = h - 1; y >= 0; --y) {
            std::fill(row.begin(), row.end(), 0);
            for (int x = 0; x < w; ++x)
                if (mask[static_cast<std::size_t>(y) * w + x]) row[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
            W.Bytes(row.data(), row.size());
        }
        const std::size_t palette = DibPalette(img).size();

        std::size_t e = dirAt + i * EntryBytes;
        out[e] = static_cast<std::uint8_t>(w == 256 ? 0 : w);
        out[e + 1] = static_cast<std::uint8_t>(h == 256 ? 0 : h);
        out[e + 2] = static_cast<std::uint8_t>(palette >= 256 ? 0 : palette);
        out[e + 3] = 0;
        const int planesOrX = Icon.IsCursor ? icon.HotSpotX : 1;
        const int bitsOrY = Icon.IsCursor ? icon.HotSpotY : img.BitsPerPixel;
        out[e + 4] = static_cast<std::uint8_t>(planesOrX);
        out[e + 5] = static_cast<std::uint8_t>(planesOrX >> 8);
        out[e + 6] = static_cast<std::uint8_t>(bitsOrY);
        out[e + 7] = static_cast<std::uint8_t>(bitsOrY >> 8);
        W.PatchU32(e + 8, static_cast<std::uint32_t>(W.Pos() - start));
        W.PatchU32(e + 12, static_cast<std::uint32_t>(start));
    }
    return out;
}
