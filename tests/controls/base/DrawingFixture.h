#pragma once
// Drawing tests: white bitmaps to draw on, their pixels as RGB values, and a sheet that
// collects small pictures side by side for one snapshot a person can look at.
#include <functional>
#include <memory>
#include <set>

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/CodecPng.h"
#include "tests/controls/base/LibraryFixture.h"
#include "tests/support/Snapshots.h"

inline std::unique_ptr<TBitmap> WhiteBitmap(int Width, int Height, TColor Color = clWhite) {
    auto b = std::make_unique<TBitmap>();
    b->SetSize(Width, Height);
    b->Canvas()->Brush()->SetColor(Color);
    b->Canvas()->FillRect({0, 0, Width, Height});
    return b;
}

// The pixel as an RGB value (0x00BBGGRR), as the canvas reads it.
inline COLORREF PixelAt(TBitmap& B, int X, int Y) { return static_cast<COLORREF>(B.Canvas()->Pixels(X, Y)); }

// Pictures laid out in a grid of cells, saved as one PNG under the build folder.
class TSnapshotSheet {
public:
    TSnapshotSheet(int Columns, int Rows, int CellWidth, int CellHeight)
        : FSheet(WhiteBitmap(Columns * CellWidth, Rows * CellHeight, clBtnFace)), FColumns(Columns),
          FCellWidth(CellWidth), FCellHeight(CellHeight) {}

    // The canvas and the rectangle of cell Index.
    TCanvas* Canvas() { return FSheet->Canvas(); }
    TRect Cell(int Index) const {
        const int x = (Index % FColumns) * FCellWidth, y = (Index / FColumns) * FCellHeight;
        return {x, y, x + FCellWidth, y + FCellHeight};
    }
    void Save(const std::string& Name) { SaveSurfaceToPNG(FSheet->Surface(), SnapshotPath(Name)); }
    COLORREF Pixel(int X, int Y) { return PixelAt(*FSheet, X, Y); }
    // How many pixels of Area (sheet coordinates) Test accepts, and how many colours Area holds.
    int Count(const TRect& Area, const std::function<bool(COLORREF)>& Test) {
        int n = 0;
        for (int y = Area.Top; y < Area.Bottom; ++y)
            for (int x = Area.Left; x < Area.Right; ++x) n += Test(Pixel(x, y));
        return n;
    }
    int Colours(const TRect& Area) {
        std::set<COLORREF> seen;
        for (int y = Area.Top; y < Area.Bottom; ++y)
            for (int x = Area.Left; x < Area.Right; ++x) seen.insert(Pixel(x, y));
        return static_cast<int>(seen.size());
    }

private:
    std::unique_ptr<TBitmap> FSheet;
    int FColumns, FCellWidth, FCellHeight;
};
