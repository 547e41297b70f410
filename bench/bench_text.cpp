// How fast a table of text is drawn: 40 rows of 6 cells, each a 12-character mix of
// Latin and Cyrillic, with grid lines, into a 1280 x 800 surface (what the grid and
// the parameter tables do on every repaint). Its floor draws the same pixels the
// plainest way: cached FreeType glyph bitmaps blended straight onto the surface.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "bench/Floors.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/Colors.h"
#include "platform/gfx/FontFaces.h"
#include "platform/gfx/TextOut.h"

namespace {

constexpr int kWidth = 1280, kHeight = 800, kRows = 40, kCols = 6;
constexpr int kRowHeight = kHeight / kRows, kColWidth = kWidth / kCols;

const char* const kCells[] = {"Adres 192.168", "Таймаут 1000", "Канал2 U=5 В", "Port COM1 ок",
                              "Ярен-М t=25.4", "ЗУВ-03 Model", "Ошибка CRC 7", "Baud 9600 бод"};

String CellText(int Row, int Col) {
    String text = kCells[(Row * kCols + Col) % 8];
    text.resize(12);
    return text;
}

TRect CellBox(int Row, int Col) { return Bounds(Col * kColWidth + 2, Row * kRowHeight, kColWidth - 4, kRowHeight - 1); }

// The table drawn as the grid draws it: through a canvas, its brush, pen and font.
void DrawTable(TCanvas& canvas, unsigned flags) {
    canvas.Brush()->SetColor(clWhite);
    canvas.FillRect(Rect(0, 0, kWidth, kHeight));
    canvas.Brush()->SetStyle(bsClear);
    for (int r = 0; r < kRows; ++r) {
        canvas.MoveTo(0, r * kRowHeight + kRowHeight - 1);
        canvas.LineTo(kWidth, r * kRowHeight + kRowHeight - 1);
        for (int c = 0; c < kCols; ++c) {
            if (r == 0) {
                canvas.MoveTo(c * kColWidth + kColWidth - 1, 0);
                canvas.LineTo(c * kColWidth + kColWidth - 1, kHeight);
            }
            TRect cell = CellBox(r, c);
            String text = CellText(r, c);
            DrawText(canvas.Handle(), text.data(), int(text.size()), &cell, flags);
        }
    }
}

void RunTable(benchmark::State& state, unsigned flags) {
    TPixelSurface s(kWidth, kHeight);
    HDC dc = CreateSurfaceDC(&s);
    {
        TCanvas canvas;
        canvas.SetHandle(dc);
        canvas.Pen()->SetColor(clSilver);
        for (auto _ : state) {
            DrawTable(canvas, flags);
            benchmark::DoNotOptimize(s.Pixels.data());
        }
        canvas.SetHandle(nullptr);
    }
    DeleteDC(dc);
    state.SetItemsProcessed(state.iterations() * kRows * kCols);
}

void BM_TextTable(benchmark::State& state) { RunTable(state, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX); }
BENCHMARK(BM_TextTable);

void BM_TextTableWithEllipsis(benchmark::State& state) {
    RunTable(state, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_EXPANDTABS);
}
BENCHMARK(BM_TextTableWithEllipsis);

// ---- the floor ----

// Coverage blended the way the text engine blends it (the floor must write the same pixels).
inline std::uint32_t Blend(std::uint32_t dst, std::uint32_t src, unsigned cov) {
    if (cov >= 255) return src | 0xFF000000u;
    unsigned inv = 255 - cov;
    unsigned r = (((src >> 16) & 0xFF) * cov + ((dst >> 16) & 0xFF) * inv + 127) / 255;
    unsigned g = (((src >> 8) & 0xFF) * cov + ((dst >> 8) & 0xFF) * inv + 127) / 255;
    unsigned b = ((src & 0xFF) * cov + (dst & 0xFF) * inv + 127) / 255;
    return 0xFF000000u | (r << 16) | (g << 8) | b;
}

// The glyphs of the canvas's default font, rendered once by FreeType and kept.
struct TGlyphCache {
    const TFontInstance& Font;
    const TGlyph* Glyphs[256];
    explicit TGlyphCache(const TFontInstance& F) : Font(F) {
        for (int c = 0; c < 256; ++c) Glyphs[c] = &F.CharGlyph(static_cast<Byte>(c));
    }
};

void DrawTableFloor(TPixelSurface& s, const TGlyphCache& cache) {
    std::memset(s.Pixels.data(), 0xFF, s.Pixels.size() * sizeof(std::uint32_t));
    const std::uint32_t silver = 0xFFC0C0C0u;
    for (int r = 0; r < kRows; ++r) {
        std::uint32_t* line = s.Row(r * kRowHeight + kRowHeight - 1);
        std::fill(line, line + kWidth, silver);
    }
    for (int c = 0; c < kCols; ++c)
        for (int y = 0; y < kHeight; ++y) s.Row(y)[c * kColWidth + kColWidth - 1] = silver;
    const TFontInstance& fi = cache.Font;
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c) {
            const TRect cell = CellBox(r, c);
            const String text = CellText(r, c);
            int penX = cell.Left;
            const int baseline = cell.Top + (cell.Height() - fi.Height) / 2 + fi.Ascent;
            for (char ch : text) {
                const TGlyph& g = *cache.Glyphs[static_cast<Byte>(ch)];
                const int left = penX + g.Left, top = baseline - g.Top;
                const int x0 = std::max(left, cell.Left), x1 = std::min(left + g.Width, cell.Right);
                const int y0 = std::max(top, cell.Top), y1 = std::min(top + g.Height, cell.Bottom);
                for (int y = y0; y < y1; ++y) {
                    const Byte* cov = g.Coverage.data() + static_cast<size_t>(y - top) * g.Width - left;
                    std::uint32_t* row = s.Row(y);
                    for (int x = x0; x < x1; ++x)
                        if (unsigned a = cov[x]) row[x] = Blend(row[x], 0, a);
                }
                penX += g.Advance;
            }
        }
}

void BM_TextTableFloor(benchmark::State& state) {
    TPixelSurface s(kWidth, kHeight);
    TFont font;  // the canvas's font
    const TGlyphCache cache(font.Handle()->Instance());
    {
        // The floor is only a floor if it draws what the canvas draws.
        TPixelSurface drawn(kWidth, kHeight);
        HDC dc = CreateSurfaceDC(&drawn);
        TCanvas canvas;
        canvas.SetHandle(dc);
        canvas.Pen()->SetColor(clSilver);
        DrawTable(canvas, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        canvas.SetHandle(nullptr);
        DeleteDC(dc);
        DrawTableFloor(s, cache);
        if (s.Pixels != drawn.Pixels) state.SkipWithError("the floor draws other pixels than the canvas");
    }
    for (auto _ : state) {
        DrawTableFloor(s, cache);
        benchmark::DoNotOptimize(s.Pixels.data());
    }
    state.SetItemsProcessed(state.iterations() * kRows * kCols);
}
BENCHMARK(BM_TextTableFloor);
BENCHMARK_FLOOR("BM_TextTable", "BM_TextTableFloor", 1.3);
BENCHMARK_FLOOR("BM_TextTableWithEllipsis", "BM_TextTableFloor", 1.3);

}  // namespace
