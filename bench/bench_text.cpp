// How fast a table of text is drawn: 40 rows of 6 cells, each a 12-character mix of
// Latin and Cyrillic, with grid lines, into a 1280 x 800 surface (what the grid and
// the parameter tables do on every repaint), next to a plain loop filling the same
// pixels as the floor any drawing is measured against.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>

#include "platform/gfx/Canvas.h"
#include "platform/gfx/Colors.h"
#include "platform/gfx/TextOut.h"

namespace {

constexpr int kWidth = 1280, kHeight = 800, kRows = 40, kCols = 6;
constexpr int kRowHeight = kHeight / kRows, kColWidth = kWidth / kCols;

const char* const kCells[] = {"Adres 192.168", "Таймаут 1000", "Канал2 U=5 В", "Port COM1 ок",
                              "Ярен-М t=25.4", "ЗУВ-03 Model", "Ошибка CRC 7", "Baud 9600 бод"};

void FillRect(TPixelSurface& s, int l, int t, int r, int b, std::uint32_t px) {
    for (int y = t; y < b; ++y) std::fill(s.Row(y) + l, s.Row(y) + r, px);
}

void BM_FillSurface(benchmark::State& state) {
    TPixelSurface s(kWidth, kHeight);
    for (auto _ : state) {
        FillRect(s, 0, 0, kWidth, kHeight, 0xFFFFFFFFu);
        benchmark::DoNotOptimize(s.Pixels.data());
    }
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_FillSurface);

// The table drawn as the grid draws it: through a canvas, its brush, pen and font.
void DrawTable(benchmark::State& state, unsigned flags) {
    TPixelSurface s(kWidth, kHeight);
    HDC dc = CreateSurfaceDC(&s);
    {
        TCanvas canvas;
        canvas.SetHandle(dc);
        canvas.Pen()->SetColor(clSilver);
        for (auto _ : state) {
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
                    TRect cell = Bounds(c * kColWidth + 2, r * kRowHeight, kColWidth - 4, kRowHeight - 1);
                    String text = kCells[(r * kCols + c) % 8];
                    text.resize(12);
                    DrawText(canvas.Handle(), text.data(), int(text.size()), &cell, flags);
                }
            }
            benchmark::DoNotOptimize(s.Pixels.data());
        }
        canvas.SetHandle(nullptr);
    }
    DeleteDC(dc);
    state.SetItemsProcessed(state.iterations() * kRows * kCols);
}

void BM_TextTable(benchmark::State& state) { DrawTable(state, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX); }
BENCHMARK(BM_TextTable);

void BM_TextTableWithEllipsis(benchmark::State& state) {
    DrawTable(state, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_EXPANDTABS);
}
BENCHMARK(BM_TextTableWithEllipsis);

}  // namespace
