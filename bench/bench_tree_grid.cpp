// The parameter tree as the configurator shows it: 206 rows of 7 columns (group headers
// as tree nodes, a check box before each polled caption, Read and Write buttons, values
// and status texts) in the main window's 1028 x 773 client area. Measured: a repaint of
// all of it, a repaint after one status cell changed (what each request costs), a
// scroll by one row either way and by a page. Floors: the same cell backgrounds, texts
// and lines drawn straight through the canvas routines.
#include <cstring>
#include <vector>

#include "bench/Floors.h"
#include "grid/VerAvur.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/Colors.h"
#include "platform/rtl/Format.h"
#include "platform/ui/Application.h"
#include "platform/ui/Forms.h"
#include "platform/win/Painting.h"

namespace {

constexpr int kWidth = 1028, kHeight = 773, kRows = 206, kCols = 7, kGroupEvery = 21;
constexpr int kColWidths[kCols] = {20, 380, 180, 180, 80, 80, 200};

struct TBenchApp {
    TApplication App{nullptr};
    TBenchApp() { SetApplicationInstance(&App); }
    ~TBenchApp() { SetApplicationInstance(nullptr); }
};

bool IsHeader(int Row) { return Row >= 1 && (Row - 1) % kGroupEvery == 0; }

String CellText(int Col, int Row) {
    if (Row == 0) {
        const char* heads[kCols] = {"", "Наименование параметра", "Адрес Modbus, Тип регистра", "Значение", "", "",
                                    "Состояние"};
        return heads[Col];
    }
    if (IsHeader(Row)) return Col == 1 ? Format("Группа параметров %d", Row / kGroupEvery + 1) : String();
    switch (Col) {
    case 1: return Format("Параметр прибора номер %d", Row);
    case 2: return Format("%d, Holding Register", 40001 + Row);
    case 3: return Format("%.3f", Row * 1.25);
    case 6: return Format("OK [ Val = 0x%.4X ]", Row * 7);
    default: return String();
    }
}

// The grid in a form, laid out as the configurator lays out its parameters.
struct TTree {
    TBenchApp app;
    TForm* form = app.App.CreateForm<TForm>();
    TRedIzevozUvuv* grid = new TRedIzevozUvuv(form);

    TTree() {
        form->SetClientWidth(kWidth);
        form->SetClientHeight(kHeight);
        grid->SetParent(form);
        grid->SetAlign(alClient);
        grid->SetFixedRows(1);
        grid->SetFixedCols(1);
        grid->SetScrollBars(ssVertical);
        grid->Bands()->SetActive(true);
        grid->CellNode()->SetNodeType(cnFlat);
        grid->SetColCount(kCols);
        grid->SetRowCount(kRows);
        for (int c = 0; c < kCols; ++c) grid->SetColWidths(c, kColWidths[c]);
        for (int r = 0; r < kRows; ++r)
            for (int c = 1; c < kCols; ++c) grid->SetCells(c, r, CellText(c, r));
        for (int r = 1; r < kRows; ++r) {
            if (IsHeader(r)) continue;
            grid->AddButton(4, r, 80, 20, "Прочитать", haBeforeText, vaCenter);
            grid->AddButton(5, r, 80, 20, "Записать", haBeforeText, vaCenter);
            if (r % 3 == 0) grid->AddCheckBox(1, r, r % 2 == 0, false);
        }
        for (int r = 1; r < kRows; r += kGroupEvery) grid->AddNode(r, std::min(kGroupEvery, kRows - r));
        form->Show();
        RedrawWindow(form->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    }
};

void BM_TreeRepaint(benchmark::State& state) {
    TTree t;
    for (auto _ : state) {
        t.grid->Invalidate();
        t.grid->Update();
    }
}
BENCHMARK(BM_TreeRepaint);

// What a request costs on screen: its status cell rewritten and shown at once.
void BM_TreeStatusCell(benchmark::State& state) {
    TTree t;
    const int row = 5;
    int n = 0;
    for (auto _ : state) {
        t.grid->SetCells(6, row, Format("Чтение... [%d/3]", n++ % 3 + 1));
        t.grid->Update();
    }
}
BENCHMARK(BM_TreeStatusCell);

// Scrolls by one row at a time towards the end of the tree (Down) or its start; at the
// end the tree goes back to the other one outside the measurement.
void ScrollRows(benchmark::State& state, bool Down) {
    TTree t;
    const int first = t.grid->FixedRows();
    t.grid->SetTopRow(Down ? first : kRows);
    t.grid->Update();
    for (auto _ : state) {
        const int top = t.grid->TopRow();
        t.grid->SetTopRow(top + (Down ? 1 : -1));
        if (t.grid->TopRow() == top) {
            state.PauseTiming();
            t.grid->SetTopRow(Down ? first : kRows);
            t.grid->Update();
            state.ResumeTiming();
            t.grid->SetTopRow(t.grid->TopRow() + (Down ? 1 : -1));
        }
        t.grid->Update();
    }
}

void BM_TreeScrollRowDown(benchmark::State& state) { ScrollRows(state, true); }
BENCHMARK(BM_TreeScrollRowDown);

void BM_TreeScrollRowUp(benchmark::State& state) { ScrollRows(state, false); }
BENCHMARK(BM_TreeScrollRowUp);

// A page down and a page up in turn: no row stays in view, so each paints all.
void BM_TreeScrollPage(benchmark::State& state) {
    TTree t;
    const int page = t.grid->VisibleRowCount();
    bool down = true;
    for (auto _ : state) {
        t.grid->SetTopRow(t.grid->TopRow() + (down ? page : -page));
        t.grid->Update();
        down = !down;
    }
}
BENCHMARK(BM_TreeScrollPage);

constexpr int kRowHeight = 19;  // 18 pixels and the line

// One cell drawn with the canvas alone: its background, its text, and the line at its
// right; the row's line below it is the caller's.
void DrawPlainCell(TCanvas& C, const TRect& Cell, TColor Background, const String& Text) {
    C.Brush()->SetColor(Background);
    C.FillRect(Cell);
    if (!Text.empty()) C.TextRect(Cell, Cell.Left + 2, Cell.Top + 2, Text);
    C.Brush()->SetColor(clSilver);
    C.FillRect(TRect{Cell.Right, Cell.Top, Cell.Right + 1, Cell.Bottom + 1});
}

// The rectangle of column Col in a row whose top is Y.
TRect PlainCellRect(int Col, int Y) {
    int x = 0;
    for (int c = 0; c < Col; ++c) x += kColWidths[c] + 1;
    return TRect{x, Y, x + kColWidths[Col], Y + kRowHeight - 1};
}

// The rows in view, drawn with the canvas alone: each cell's background, its text, and
// the lines between cells. Y0 is the first row's top; Rows how many rows.
void DrawPlainRows(TCanvas& C, int FirstRow, int Rows, int Y0) {
    int y = Y0;
    for (int r = FirstRow; r < FirstRow + Rows && r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c)
            DrawPlainCell(C, PlainCellRect(c, y), c == 0 || r == 0 ? clBtnFace : clWindow, CellText(c, r));
        const TRect last = PlainCellRect(kCols - 1, y);
        C.FillRect(TRect{0, y + kRowHeight - 1, last.Right + 1, y + kRowHeight});
        y += kRowHeight;
    }
}

// A surface of the grid's size with a canvas on it, in the grid's font: where the plain
// routines draw.
struct PlainCanvas {
    TPixelSurface Surface{kWidth, kHeight};
    HDC Dc = CreateSurfaceDC(&Surface);
    TCanvas Canvas;
    PlainCanvas() {
        Canvas.SetHandle(Dc);
        Canvas.Font()->SetName("Tahoma");
        Canvas.Font()->SetSize(8);
    }
    ~PlainCanvas() {
        Canvas.SetHandle(nullptr);
        DeleteDC(Dc);
    }
};

// Runs the plain drawing of Count rows from First, at Top of a surface of the grid's size,
// once per iteration.
void RunPlainRows(benchmark::State& state, int First, int Count, int Top) {
    PlainCanvas p;
    for (auto _ : state) {
        DrawPlainRows(p.Canvas, First, Count, Top);
        benchmark::DoNotOptimize(p.Surface.Pixels.data());
    }
}

void BM_TreePlainDrawing(benchmark::State& state) { RunPlainRows(state, 0, kHeight / 19 + 1, 0); }
BENCHMARK(BM_TreePlainDrawing);

// One row's worth of the plain drawing: what a scroll by one row has to paint.
void BM_TreePlainRow(benchmark::State& state) { RunPlainRows(state, 7, 1, kHeight - 19); }
BENCHMARK(BM_TreePlainRow);

// The status cell's worth of the plain drawing: the same text made, the cell's
// background, text and lines drawn where the grid has it.
void BM_TreePlainStatusCell(benchmark::State& state) {
    PlainCanvas p;
    const int row = 5;
    const TRect cell = PlainCellRect(6, row * kRowHeight);
    int n = 0;
    for (auto _ : state) {
        DrawPlainCell(p.Canvas, cell, clWindow, Format("Чтение... [%d/3]", n++ % 3 + 1));
        p.Canvas.FillRect(TRect{cell.Left, cell.Bottom, cell.Right + 1, cell.Bottom + 1});
        benchmark::DoNotOptimize(p.Surface.Pixels.data());
    }
}
BENCHMARK(BM_TreePlainStatusCell);

// A scroll by one row done plainly: the rows below the header moved up by a row with
// memmove, then the row that came in drawn by the canvas.
void BM_TreePlainScroll(benchmark::State& state) {
    PlainCanvas p;
    TPixelSurface& s = p.Surface;
    int first = 1;
    for (auto _ : state) {
        for (int y = kRowHeight; y + kRowHeight < kHeight; ++y)
            std::memmove(s.Row(y), s.Row(y + kRowHeight), kWidth * sizeof(std::uint32_t));
        DrawPlainRows(p.Canvas, first, 1, kHeight - kRowHeight);
        first = first % (kRows - 1) + 1;
        benchmark::DoNotOptimize(s.Pixels.data());
    }
}
BENCHMARK(BM_TreePlainScroll);

// The repaint aims at twice the plain drawing of the same texts and lines; a status cell
// at three times the plain drawing of that cell. A scroll by one row, either way, aims at 0.3 ms: it moves
// the pixels and paints one row, which is what the plain scroll does. A page brings no
// row along, so it is a repaint of all and aims at what a repaint costs.
BENCHMARK_FLOOR("BM_TreeRepaint", "BM_TreePlainDrawing", 2);
BENCHMARK_FLOOR("BM_TreeStatusCell", "BM_TreePlainStatusCell", 3);
BENCHMARK_FLOOR_WITHIN("BM_TreeScrollRowDown", "BM_TreePlainScroll", 0.3e-3);
BENCHMARK_FLOOR_WITHIN("BM_TreeScrollRowUp", "BM_TreePlainScroll", 0.3e-3);
BENCHMARK_FLOOR("BM_TreeScrollPage", "BM_TreeRepaint", 1.1);

}  // namespace
