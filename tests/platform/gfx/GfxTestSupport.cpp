/*
 * Builds an uncompressed 24-bit BMP of a surface in memory, then writes it to disk in one call and
 * returns false if opening, writing or closing fails.
 */
#include "GfxTestSupport.h"

#include <cstdio>
#include <vector>

bool WriteBmpSnapshot(const TPixelSurface& S, const std::string& Path) {
    // Rows are padded to a multiple of 4 bytes: a width of 5 needs 15 bytes and takes 16.
    int stride = (S.Width * 3 + 3) & ~3;
    std::uint32_t imageSize = std::uint32_t(stride) * S.Height, fileSize = 54 + imageSize;
    std::vector<unsigned char> out(fileSize, 0);
    auto put16 = [&](size_t at, unsigned v) { out[at] = v & 0xFF; out[at + 1] = (v >> 8) & 0xFF; };
    auto put32 = [&](size_t at, std::uint32_t v) { for (int i = 0; i < 4; ++i) out[at + i] = (v >> (8 * i)) & 0xFF; };
    out[0] = 'B';
    out[1] = 'M';
    put32(2, fileSize);
    put32(10, 54);
    put32(14, 40);
    put32(18, std::uint32_t(S.Width));
    put32(22, std::uint32_t(S.Height));
    put16(26, 1);
    put16(28, 24);
    put32(34, imageSize);
    put32(38, 3780);  // 96 pixels per inch
    put32(42, 3780);
    for (int y = 0; y < S.Height; ++y) {
        size_t row = 54 + size_t(S.Height - 1 - y) * stride;  // bottom-up rows
        for (int x = 0; x < S.Width; ++x) {
            std::uint32_t p = S.At(x, y);
            out[row + 3 * x] = p & 0xFF;
            out[row + 3 * x + 1] = (p >> 8) & 0xFF;
            out[row + 3 * x + 2] = (p >> 16) & 0xFF;
        }
    }
    FILE* f = std::fopen(Path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
    // The close comes first, so the file is closed even after a short write.
    return std::fclose(f) == 0 && ok;
}
