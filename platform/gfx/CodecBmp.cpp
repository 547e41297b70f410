/*
 * Converts between in-memory pictures and device-independent bitmaps, either packed or behind a
 * 14-byte file header. Reading takes two steps on one TByteReader: ReadDibHeader validates the
 * header and leaves the reader past the colour table, then ReadDibPixels takes the rows from that
 * position, so the order is fixed; DecodeBmp may move the reader in between. Writing goes the same
 * way through WriteDibHeader and WriteDibPixels, which each ask DibPalette for the colours, so the
 * stored table and the stored indices agree. Decoded pixels are 32-bit values with alpha in the
 * top byte, then red, green and blue, top row first whatever the stored order.
 */
#include "platform/gfx/CodecBmp.h"

#include <algorithm>
#include <bit>
#include <map>
#include <unordered_map>

namespace {

// Bit fields with a fourth mask for alpha. ReadDibHeader turns it into BI_BITFIELDS once the masks
// are read, so later code tests a single value.
constexpr std::uint32_t BI_ALPHABITFIELDS = 6;
constexpr std::size_t FileHeaderBytes = 14;
constexpr std::size_t InfoHeaderBytes = 40;

// A channel of a bit-field pixel scaled to 8 bits by repeating its bits, so that 5-bit
// 31 becomes 255 and writing back with a shift gives the same 5 bits.
std::uint32_t Channel(std::uint32_t Value, std::uint32_t Mask) {
    // An absent channel reads as 0; without this test the shift below would be 32, which is
    // undefined for a 32-bit value.
    if (Mask == 0) return 0;
    int shift = std::countr_zero(Mask);
    std::uint32_t v = (Value & Mask) >> shift;
    // The width runs from the lowest to the highest set bit of the mask: 0x07E0 gives a shift of 5
    // and 6 bits. Channels wider than 8 bits keep their top 8.
    int bits = std::bit_width(Mask >> shift);
    if (bits >= 8) return v >> (bits - 8);
    std::uint32_t r = 0;
    int filled = 0;
    // For the 5-bit value 22, two rounds give 22 * 32 + 22 = 726 with 10 bits filled, and dropping
    // the 2 surplus bits leaves 181. A 1-bit channel repeats eight times, so 1 becomes 255.
    while (filled < 8) {
        r = (r << bits) | v;
        filled += bits;
    }
    return (r >> (filled - 8)) & 0xFF;
}

std::vector<std::uint32_t> PaletteOfDepth(int Bits, const TPixelSurface& Pixels) {
    if (Bits == 1) return {0x000000, 0xFFFFFF};
    if (Bits == 4)
        return {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
                0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
    // 8 bits: the picture's own colours when they fit, else 3-3-2 levels of red, green, blue.
    std::vector<std::uint32_t> used;
    for (std::uint32_t p : Pixels.Pixels) {
        std::uint32_t c = p & 0xFFFFFF;
        if (std::find(used.begin(), used.end(), c) == used.end()) {
            // This is the 257th distinct colour, so the collected ones are dropped for a fixed
            // palette whose index bits are rrrgggbb. Entry 174 (101 011 10) has red 5 * 255 / 7 =
            // 182, green 3 * 255 / 7 = 109 and blue 2 * 255 / 3 = 170.
            if (used.size() == 256) {
                used.clear();
                for (int i = 0; i < 256; ++i) {
                    std::uint32_t r = ((i >> 5) & 7) * 255 / 7, g = ((i >> 2) & 7) * 255 / 7, b = (i & 3) * 255 / 3;
                    used.push_back((r << 16) | (g << 8) | b);
                }
                return used;
            }
            used.push_back(c);
        }
    }
    // Sorting makes the palette depend on which colours occur, not on where they first appear in
    // the picture.
    std::sort(used.begin(), used.end());
    return used;
}

// Maps colours to the nearest palette entry, remembering answers.
class TNearestColor {
public:
    explicit TNearestColor(const std::vector<std::uint32_t>& Palette) : FPalette(Palette) {}
    std::uint8_t operator()(std::uint32_t Color) {
        // Alpha plays no part in the match, so pixels that differ only in alpha share one cache
        // entry.
        Color &= 0xFFFFFF;
        auto it = FCache.find(Color);
        if (it != FCache.end()) return it->second;
        int best = 0;
        long bestDist = -1;
        // Compares squared distances in red, green and blue; on a tie the lowest index wins
        // because only a smaller distance replaces the best. Against black and white, 0x808080 is
        // 3 * 128 * 128 = 49152 from black and 3 * 127 * 127 = 48387 from white, so it becomes
        // white.
        for (std::size_t i = 0; i < FPalette.size(); ++i) {
            long dr = long((Color >> 16) & 0xFF) - long((FPalette[i] >> 16) & 0xFF);
            long dg = long((Color >> 8) & 0xFF) - long((FPalette[i] >> 8) & 0xFF);
            long db = long(Color & 0xFF) - long(FPalette[i] & 0xFF);
            long d = dr * dr + dg * dg + db * db;
            if (bestDist < 0 || d < bestDist) {
                best = static_cast<int>(i);
                bestDist = d;
            }
        }
        FCache[Color] = static_cast<std::uint8_t>(best);
        return static_cast<std::uint8_t>(best);
    }

private:
    // Held by reference: the palette must outlive this object and stay unchanged, or the cached
    // answers no longer fit it.
    const std::vector<std::uint32_t>& FPalette;
    std::unordered_map<std::uint32_t, std::uint8_t> FCache;
};

// A 15-bit pixel (5-5-5) occupies a full 16-bit word, and the header's bit count says 16 for it.
int StoredBits(int Bits) { return Bits == 15 ? 16 : Bits; }

// Depths the format writer has no case for, such as 0, are written as 24 bits, which carries no
// alpha.
int WrittenDepth(int Bits) {
    switch (Bits) {
    case 1: case 4: case 8: case 15: case 16: case 24: case 32: return Bits;
    default: return 24;
    }
}

// Run-length coded rows (RLE8, or RLE4 with two pixels a byte), bottom-up. Pixels the
// codes skip keep index 0; codes that point outside the picture are clipped.
void ReadRlePixels(TByteReader& R, const TDibHeader& H, std::vector<std::uint8_t>& Indices) {
    const bool four = H.Compression == BI_RLE4;
    int x = 0, y = 0;   // y counts rows from the bottom
    // Stores one index and steps right. The row is flipped here because y counts from the bottom,
    // while Indices starts with the top row.
    auto put = [&](std::uint8_t index) {
        if (x >= 0 && x < H.Width && y < H.Height)
            Indices[static_cast<std::size_t>(H.Height - 1 - y) * H.Width + x] = index;
        x = std::min(x + 1, H.Width);   // beyond the right edge every pixel is clipped

    };
    for (;;) {
        if (R.Remaining() < 2) {
            if (y >= H.Height) return;   // every row arrived; only the end mark is missing
            R.Fail();
        }
        int count = R.U8();
        int value = R.U8();
        if (count > 0) {
            // In RLE4 the two nibbles of the value alternate, high one first: count 5 with value
            // 0x3A gives 3, A, 3, A, 3.
            for (int i = 0; i < count; ++i)
                put(four ? static_cast<std::uint8_t>(i % 2 == 0 ? value >> 4 : value & 0x0F)
                         : static_cast<std::uint8_t>(value));
            continue;
        }
        switch (value) {
        // Rows end only at this code or a move, never by reaching the right edge. Stopping y at
        // Height keeps it from growing on surplus codes and lets the test for a missing end mark
        // work.
        case 0:   // end of line
            x = 0;
            y = std::min(y + 1, H.Height);
            break;
        case 1:   // end of bitmap
            return;
        case 2:   // move right and up
            // The two offsets follow in this order, right then up, so the reads must stay in
            // separate statements.
            x = std::min(x + R.U8(), H.Width);
            y = std::min(y + R.U8(), H.Height);
            break;
        default: {   // a literal run of `value` pixels, padded to a word
            // Five RLE4 pixels take 3 bytes, and the odd byte count is followed by one padding
            // byte. Leaving the padding unread would put every later code one byte out of step.
            int bytes = four ? (value + 1) / 2 : value;
            const std::uint8_t* p = R.Take(static_cast<std::size_t>(bytes));
            for (int i = 0; i < value; ++i)
                put(four ? static_cast<std::uint8_t>(i % 2 == 0 ? p[i / 2] >> 4 : p[i / 2] & 0x0F) : p[i]);
            if (bytes % 2) R.Skip(1);
        }
        }
    }
}

} // namespace

std::size_t DibRowBytes(int Width, int Bits) {
    // Rows are padded to whole 32-bit units: 10 pixels of 4 bits are 40 bits, (40 + 31) / 32 = 2
    // units, so 8 bytes.
    return ((static_cast<std::size_t>(Width) * StoredBits(Bits) + 31) / 32) * 4;
}

TDibHeader ReadDibHeader(TByteReader& R, int RowsInHeader) {
    TDibHeader H;
    const std::size_t start = R.Pos();
    const std::uint32_t size = R.U32();
    std::int64_t height = 0;
    std::uint32_t colorsUsed = 0;
    // The 12-byte header has unsigned 16-bit sizes, so it cannot describe a top-down picture, and
    // its colour table has three bytes per entry instead of four.
    bool core = size == 12;
    if (core) {
        H.Width = R.U16();
        height = R.U16();
        R.U16();   // planes
        H.BitsPerPixel = R.U16();
    } else if (size >= InfoHeaderBytes && size <= 124) {
        H.Width = R.I32();
        height = R.I32();
        R.U16();   // planes
        H.BitsPerPixel = R.U16();
        H.Compression = R.U32();
        R.Skip(12);   // image size, resolution
        colorsUsed = R.U32();
        R.U32();      // important colours
        // Longer headers hold the masks within themselves, and the seek then passes over whatever
        // else they contain. With the plain 40-byte header the masks come after it and are read
        // below, before the colour table.
        if (size >= 52) for (int i = 0; i < 3; ++i) H.Masks[i] = R.U32();
        if (size >= 56) H.Masks[3] = R.U32();
        R.Seek(start + size);
        if (size == InfoHeaderBytes && (H.Compression == BI_BITFIELDS || H.Compression == BI_ALPHABITFIELDS)) {
            for (int i = 0; i < 3; ++i) H.Masks[i] = R.U32();
            if (H.Compression == BI_ALPHABITFIELDS) H.Masks[3] = R.U32();
        }
    } else {
        R.Fail();
    }
    if (H.Compression == BI_ALPHABITFIELDS) H.Compression = BI_BITFIELDS;

    const int bits = H.BitsPerPixel;
    const bool knownBits = bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
    // Each run-length form belongs to one depth, and bit fields need 16 or 32 bits; other pairs
    // are rejected, since ReadDibPixels relies on the match.
    bool compressionFits = H.Compression == BI_RGB || (H.Compression == BI_RLE8 && bits == 8) ||
                           (H.Compression == BI_RLE4 && bits == 4) ||
                           (H.Compression == BI_BITFIELDS && (bits == 16 || bits == 32));
    if (!knownBits || !compressionFits) R.Fail();
    H.TopDown = height < 0;
    if (H.TopDown && (H.Compression == BI_RLE4 || H.Compression == BI_RLE8)) R.Fail();
    // The 64-bit height lets even the most negative 32-bit value be negated without overflow. For
    // an icon, a stored height of 64 divided by 2 gives 32 rows.
    height = (height < 0 ? -height : height) / RowsInHeader;
    // The size limit waits for the pixels (ReadDibPixels): a header whose rows the file
    // does not hold is a damaged file, whatever its size.
    if (H.Width <= 0 || height <= 0 || height > INT32_MAX) R.Fail();
    H.Height = static_cast<int>(height);

    if (bits <= 8) {
        // Zero means a full table, such as 16 entries for 4 bits. A count above what the depth can
        // index is accepted up to 256 and read whole, so that the reader ends up past the table.
        std::uint32_t count = colorsUsed ? colorsUsed : (1u << bits);
        if (count > 256) R.Fail();
        for (std::uint32_t i = 0; i < count; ++i) {
            // Entries are stored blue, green, red and packed as 0xRRGGBB; the fourth byte, where
            // there is one, is ignored.
            const std::uint8_t* q = R.Take(core ? 3 : 4);
            H.Palette.push_back((q[2] << 16) | (q[1] << 8) | q[0]);
        }
    } else if (colorsUsed) {
        if (colorsUsed > 256) R.Fail();
        R.Skip(colorsUsed * 4u);   // an optional colour table of true-colour bitmaps
    }
    // Plain pixels get their standard layout as masks, overriding any read from a longer header,
    // so that ReadDibPixels can treat them like bit fields. The fourth byte of 32-bit pixels
    // counts as alpha for now; the pixel loop finds out whether it holds any.
    if (H.Compression == BI_RGB) {
        if (bits == 16) { H.Masks[0] = 0x7C00; H.Masks[1] = 0x03E0; H.Masks[2] = 0x001F; H.Masks[3] = 0; }
        if (bits == 32) { H.Masks[0] = 0xFF0000; H.Masks[1] = 0xFF00; H.Masks[2] = 0xFF; H.Masks[3] = 0xFF000000u; }
    }
    return H;
}

// H must keep what ReadDibHeader ensures, above all a positive Height, because the first check
// divides by it. Dividing the remaining bytes, rather than multiplying row size by height, keeps
// that check from overflowing. The checks come before the pixels are allocated, so a small file
// claiming a huge picture is rejected first.
TCodecImage ReadDibPixels(TByteReader& R, const TDibHeader& H) {
    // Uncompressed rows must all be there before the picture is made.
    if (H.Compression != BI_RLE4 && H.Compression != BI_RLE8 &&
        DibRowBytes(H.Width, H.BitsPerPixel) > R.Remaining() / static_cast<std::size_t>(H.Height))
        R.Fail();
    CheckImageSize(H.Width, H.Height, SInvalidBitmap);
    // Run-length rows have no fixed length, so the row check above cannot cover them; the pixel
    // count is weighed against the remaining bytes instead.
    if (H.Compression == BI_RLE4 || H.Compression == BI_RLE8)
        CheckPictureClaim(std::int64_t{H.Width} * H.Height, R.Remaining(), RlePixelsPerByte, SInvalidBitmap);
    SpendPictureBudget(std::int64_t{H.Width} * H.Height, SInvalidBitmap);
    TCodecImage Image;
    Image.Pixels.Resize(H.Width, H.Height, 0xFF000000u);
    Image.TopDown = H.TopDown;
    Image.BitsPerPixel = H.BitsPerPixel;
    // Reporting 5-5-5 as 15 makes the encoder write that layout again; other 16-bit layouts stay
    // 16 and are written as 5-6-5.
    if (H.BitsPerPixel == 16 && H.Masks[0] == 0x7C00 && H.Masks[1] == 0x03E0 && H.Masks[2] == 0x001F)
        Image.BitsPerPixel = 15;
    const std::size_t count = static_cast<std::size_t>(H.Width) * H.Height;

    if (H.BitsPerPixel <= 8) {
        Image.Palette = H.Palette;
        Image.Indices.assign(count, 0);
        if (H.Compression == BI_RLE4 || H.Compression == BI_RLE8) {
            ReadRlePixels(R, H, Image.Indices);
        } else {
            const std::size_t rowBytes = DibRowBytes(H.Width, H.BitsPerPixel);
            if (rowBytes * H.Height > R.Remaining()) R.Fail();
            const int bits = H.BitsPerPixel;
            for (int s = 0; s < H.Height; ++s) {
                const std::uint8_t* row = R.Take(rowBytes);
                const int y = H.TopDown ? s : H.Height - 1 - s;
                std::uint8_t* out = Image.Indices.data() + static_cast<std::size_t>(y) * H.Width;
                for (int x = 0; x < H.Width; ++x) {
                    // The leftmost pixel sits in the highest bits of a byte. With 4 bits and x =
                    // 3, bit is 12, so byte 1 is shifted by 8 - 4 - 4 = 0 and its low nibble is
                    // taken.
                    int bit = x * bits;
                    out[x] = static_cast<std::uint8_t>((row[bit / 8] >> (8 - bits - bit % 8)) & ((1 << bits) - 1));
                }
            }
        }
        for (std::size_t i = 0; i < count; ++i) {
            // An index past the end of a short palette shows as opaque black instead of reading
            // beyond the table; Indices itself keeps the stored value.
            std::uint8_t index = Image.Indices[i];
            Image.Pixels.Pixels[i] = 0xFF000000u | (index < H.Palette.size() ? H.Palette[index] : 0);
        }
        return Image;
    }

    const std::size_t rowBytes = DibRowBytes(H.Width, H.BitsPerPixel);
    if (rowBytes * H.Height > R.Remaining()) R.Fail();
    bool anyAlpha = false;
    for (int s = 0; s < H.Height; ++s) {
        const std::uint8_t* row = R.Take(rowBytes);
        std::uint32_t* out = Image.Pixels.Row(H.TopDown ? s : H.Height - 1 - s);
        for (int x = 0; x < H.Width; ++x) {
            std::uint32_t v;
            if (H.BitsPerPixel == 24) {
                const std::uint8_t* p = row + x * 3;
                out[x] = 0xFF000000u | (p[2] << 16) | (p[1] << 8) | p[0];
                continue;
            }
            if (H.BitsPerPixel == 16) {
                v = row[x * 2] | (row[x * 2 + 1] << 8);
            } else {
                const std::uint8_t* p = row + x * 4;
                v = p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
            }
            // Without an alpha mask this is 0 for each pixel, so anyAlpha stays false and the last
            // loop makes the picture opaque.
            std::uint32_t a = Channel(v, H.Masks[3]);
            anyAlpha = anyAlpha || a != 0;
            out[x] = (a << 24) | (Channel(v, H.Masks[0]) << 16) | (Channel(v, H.Masks[1]) << 8) | Channel(v, H.Masks[2]);
        }
    }
    // A fourth byte that is zero everywhere is padding, not transparency.
    Image.HasAlpha = anyAlpha && H.Masks[3] != 0;
    if (!Image.HasAlpha)
        for (auto& p : Image.Pixels.Pixels) p |= 0xFF000000u;
    return Image;
}

bool IsBmpData(const std::uint8_t* Data, std::size_t Size) {
    return Size >= 2 && Data[0] == 'B' && Data[1] == 'M';
}

TCodecImage DecodeDib(const std::uint8_t* Data, std::size_t Size) {
    // A packed bitmap has no offset to its pixels, so they are read straight after the colour
    // table.
    TByteReader R(Data, Size, SInvalidBitmap);
    TDibHeader H = ReadDibHeader(R);
    return ReadDibPixels(R, H);
}

TCodecImage DecodeBmp(const std::uint8_t* Data, std::size_t Size) {
    TByteReader R(Data, Size, SInvalidBitmap);
    if (!IsBmpData(Data, Size)) R.Fail();
    // Passes the signature (2 bytes), file size (4) and reserved fields (4); the stored file size
    // is not checked.
    R.Skip(10);
    const std::uint32_t offBits = R.U32();
    TDibHeader H = ReadDibHeader(R);
    // The pixels start where the file header says, when that is a sensible place;
    // some writers leave it zero, and then they follow the colour table.
    if (offBits >= R.Pos() && offBits < Size) R.Seek(offBits);
    return ReadDibPixels(R, H);
}

// The result depends on Image alone, so separate calls for the header, the rows and the file
// offset agree as long as Image is unchanged between them. A palette too long for the depth, such
// as 20 colours at 4 bits, is replaced by a default one; depths above 8 bits have none.
std::vector<std::uint32_t> DibPalette(const TCodecImage& Image) {
    const int bits = WrittenDepth(Image.BitsPerPixel);
    if (bits > 8) return {};
    if (!Image.Palette.empty() && Image.Palette.size() <= (1u << bits)) return Image.Palette;
    return PaletteOfDepth(bits, Image.Pixels);
}

void WriteDibHeader(TByteWriter& W, const TCodecImage& Image, std::int32_t HeightField, std::uint32_t ImageBytes) {
    const int bits = WrittenDepth(Image.BitsPerPixel);
    const auto palette = DibPalette(Image);
    W.U32(InfoHeaderBytes);
    W.I32(Image.Width());
    W.I32(HeightField);
    W.U16(1);
    W.U16(static_cast<std::uint16_t>(StoredBits(bits)));
    // 15 bits needs no masks because 5-5-5 is the standard meaning of plain 16-bit pixels; 5-6-5
    // has to be spelled out.
    W.U32(bits == 16 ? BI_BITFIELDS : BI_RGB);
    W.U32(ImageBytes);
    W.I32(3780);   // 96 pixels per inch, in pixels per metre
    W.I32(3780);
    W.U32(static_cast<std::uint32_t>(palette.size()));
    W.U32(0);
    if (bits == 16) {   // 5-6-5
        W.U32(0xF800);
        W.U32(0x07E0);
        W.U32(0x001F);
    }
    for (std::uint32_t c : palette) W.U32(c & 0xFFFFFF);
}

void WriteDibPixels(TByteWriter& W, const TCodecImage& Image, bool TopDown) {
    const int bits = WrittenDepth(Image.BitsPerPixel);
    const int w = Image.Width(), h = Image.Height();
    const std::size_t rowBytes = DibRowBytes(w, bits);
    const auto palette = DibPalette(Image);
    // Stored indices mean something only with the palette they were made for, and only when there
    // is one per pixel. Using them keeps the choice between entries of equal colour, which a
    // nearest-colour search would lose.
    const bool ownIndices = bits <= 8 && palette == Image.Palette &&
                            Image.Indices.size() == static_cast<std::size_t>(w) * h;
    TNearestColor nearest(palette);
    std::vector<std::uint8_t> row(rowBytes);
    for (int s = 0; s < h; ++s) {
        const int y = TopDown ? s : h - 1 - s;
        const std::uint32_t* in = Image.Pixels.Row(y);
        // The buffer is reused for each row, and packed indices are combined into it with OR, so
        // old bits would mix with new ones. Clearing also zeroes the padding at the end.
        std::fill(row.begin(), row.end(), 0);
        for (int x = 0; x < w; ++x) {
            const std::uint32_t p = in[x];
            const std::uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            switch (bits) {
            case 1: case 4: case 8: {
                std::uint8_t index = ownIndices ? Image.Indices[static_cast<std::size_t>(y) * w + x] : nearest(p);
                // Cuts an index too large for the depth, so its upper bits cannot spill into the
                // neighbouring pixel: 0x12 at 4 bits becomes 2.
                index &= static_cast<std::uint8_t>((1 << bits) - 1);
                int bit = x * bits;
                row[bit / 8] |= static_cast<std::uint8_t>(index << (8 - bits - bit % 8));
                break;
            }
            case 15: case 16: {
                // The low bits of each channel are dropped. 0xFF8040 becomes 0xFC08 in 5-6-5 and
                // 0x7E08 in 5-5-5, stored low byte first.
                std::uint32_t v = bits == 15 ? ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3)
                                             : ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3);
                row[x * 2] = v & 0xFF;
                row[x * 2 + 1] = static_cast<std::uint8_t>(v >> 8);
                break;
            }
            case 24:
                row[x * 3] = static_cast<std::uint8_t>(b);
                row[x * 3 + 1] = static_cast<std::uint8_t>(g);
                row[x * 3 + 2] = static_cast<std::uint8_t>(r);
                break;
            default:
                row[x * 4] = static_cast<std::uint8_t>(b);
                row[x * 4 + 1] = static_cast<std::uint8_t>(g);
                row[x * 4 + 2] = static_cast<std::uint8_t>(r);
                row[x * 4 + 3] = static_cast<std::uint8_t>(p >> 24);
            }
        }
        W.Bytes(row.data(), row.size());
    }
}

TBytes EncodeDib(const TCodecImage& Image) {
    TBytes out;
    TByteWriter W(out);
    const std::uint32_t imageBytes = static_cast<std::uint32_t>(
        DibRowBytes(Image.Width(), WrittenDepth(Image.BitsPerPixel)) * Image.Height());
    // A negative height marks rows stored from the top down, so this sign and the flag given to
    // WriteDibPixels must agree or the picture is read upside down.
    WriteDibHeader(W, Image, Image.TopDown ? -Image.Height() : Image.Height(), imageBytes);
    WriteDibPixels(W, Image, Image.TopDown);
    return out;
}

TBytes EncodeBmp(const TCodecImage& Image) {
    TBytes dib = EncodeDib(Image);
    const auto palette = DibPalette(Image);
    const bool masks = WrittenDepth(Image.BitsPerPixel) == 16;
    // Must equal the bytes written ahead of the rows, including the 12 bytes of masks at 16 bits.
    // With 16 colours at 4 bits it is 14 + 40 + 64 = 118; at 16 bits, 14 + 40 + 12 = 66.
    const std::uint32_t offBits =
        static_cast<std::uint32_t>(FileHeaderBytes + InfoHeaderBytes + (masks ? 12 : 0) + palette.size() * 4);
    TBytes out;
    TByteWriter W(out);
    W.U8('B');
    W.U8('M');
    W.U32(static_cast<std::uint32_t>(FileHeaderBytes + dib.size()));
    W.U32(0);
    W.U32(offBits);
    W.Bytes(dib.data(), dib.size());
    return out;
}
