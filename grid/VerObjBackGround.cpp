/*
 * Stores each picture setting and asks the grid to repaint straight away, even when the value is
 * the same as before; without a grid it only stores.
 */
#include "grid/VerObjBackGround.h"

#include "platform/ui/Controls.h"

void TBackGround::SetTop(int Value) { FTop = Value; Repaint(); }
void TBackGround::SetLeft(int Value) { FLeft = Value; Repaint(); }
void TBackGround::SetDisplay(TBackGroundDisplay Value) { FDisplay = Value; Repaint(); }
void TBackGround::SetBitmap(TBitmap* Value) { FBitmap.Assign(Value); Repaint(); }
void TBackGround::SetCells(TBackGroundCells Value) { FCells = Value; Repaint(); }

void TBackGround::Repaint() {
    if (FGrid != nullptr) FGrid->Invalidate();
}
