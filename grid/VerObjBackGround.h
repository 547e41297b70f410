#pragma once
// A picture behind the cells, tiled or at a fixed place, under the normal cells, the
// fixed ones or all. Every change repaints the grid.
#include "platform/gfx/Bitmap.h"

class TControl;

enum TBackGroundDisplay : int { bdTile, bdFixed };
enum TBackGroundCells : int { bcNormal, bcFixed, bcAll };

class TBackGround : public TPersistent {
public:
    // AGrid: the grid to repaint.
    explicit TBackGround(TControl* AGrid) : FGrid(AGrid) {}

    int Top() const { return FTop; }
    void SetTop(int Value);
    int Left() const { return FLeft; }
    void SetLeft(int Value);
    TBackGroundDisplay Display() const { return FDisplay; }
    void SetDisplay(TBackGroundDisplay Value);
    TBitmap* Bitmap() { return &FBitmap; }
    void SetBitmap(TBitmap* Value);          // copies the picture
    TBackGroundCells Cells() const { return FCells; }
    void SetCells(TBackGroundCells Value);

private:
    void Repaint();

    TControl* FGrid;
    int FTop = 0, FLeft = 0;
    TBackGroundDisplay FDisplay = bdTile;
    TBitmap FBitmap;
    TBackGroundCells FCells = bcNormal;
};
