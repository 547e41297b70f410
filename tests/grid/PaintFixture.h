#pragma once
// A 4 x 4 grid control (one fixed row, one fixed column, columns 104 pixels wide) on a
// shown headless form, white cells on silver fixed cells in the standard look, for the
// cell painting tests; and helpers that read what was painted.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "grid/VerAvur.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Colors.h"
#include "platform/sys/Modules.h"
#include "platform/ui/Forms.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/PaintedGlyphs.h"

template <class G = TRedIzevozUvuv>
struct PaintGrid {
    HeadlessApp app;
    TForm* form = nullptr;
    G* grid = nullptr;

    // Prepare runs after the grid is made and before it is first shown.
    explicit PaintGrid(const std::function<void(G*)>& Prepare = {}) {
        form = app.CreateForm<TForm>();
        form->SetBounds(50, 50, 520, 260);
        form->SetClientWidth(480);
        form->SetClientHeight(200);
        grid = new G(form);
        grid->SetParent(form);
        grid->SetBounds(0, 0, 480, 200);
        grid->SetColCount(4);
        grid->SetRowCount(4);
        grid->SetDefaultColWidth(104);
        grid->SetDefaultRowHeight(24);
        grid->SetColor(clWhite);
        grid->SetFixedColor(clSilver);
        grid->SetLook(glStandard);
        grid->SetOptions(grid->Options() + TGridOptions{goEditing});
        if (Prepare) Prepare(grid);
        form->Show();
        app.RunUntilIdle();
    }
    void Repaint() {
        grid->Invalidate();
        app.RunUntilIdle();
    }
    std::uint32_t At(int X, int Y) { return app.Pixel(grid->Handle(), X, Y) & 0xFFFFFF; }
    // The pixels of R row by row, as At gives them.
    std::vector<std::uint32_t> Area(const TRect& R) {
        std::vector<std::uint32_t> out = app.Pixels(grid->Handle(), R);
        for (std::uint32_t& p : out) p &= 0xFFFFFF;
        return out;
    }
    TRect Cell(int ACol, int ARow) { return grid->CellRect(ACol, ARow); }
    // How many pixels of R are For.
    int Count(const TRect& R, const std::function<bool(std::uint32_t)>& For) {
        int N = 0;
        for (std::uint32_t P : Area(R)) N += For(P) ? 1 : 0;
        return N;
    }
    // Where a bitmap resource stands painted inside R; (-1, -1) when nowhere.
    TPoint FindGlyph(const char* Name, const TRect& R) { return FindPaintedGlyph(app, grid->Handle(), Name, R); }
    static std::uint32_t Paint(TColor C) { return ColorRefToPixel(ColorToRGB(C)) & 0xFFFFFF; }
};

inline bool IsDarkInk(std::uint32_t Pixel) {
    const int R = (Pixel >> 16) & 0xFF, G = (Pixel >> 8) & 0xFF, B = Pixel & 0xFF;
    return R + G + B < 3 * 128;
}

// The box round the dark ink a painting fixture shows inside R; empty when there is none.
template <class TFixture>
TRect InkBox(TFixture& F, const TRect& R) {
    TRect Box{R.Right, R.Bottom, R.Left, R.Top};
    const std::vector<std::uint32_t> Shown = F.Area(R);
    std::size_t I = 0;
    for (int Y = R.Top; Y < R.Bottom; ++Y)
        for (int X = R.Left; X < R.Right; ++X)
            if (IsDarkInk(Shown[I++]))
                Box = {std::min(Box.Left, X), std::min(Box.Top, Y), std::max(Box.Right, X + 1),
                       std::max(Box.Bottom, Y + 1)};
    return Box.Left < Box.Right ? Box : TRect{};
}
