#pragma once
// Alternating row colours: PrimaryLength rows in PrimaryColor, then SecondaryLength rows
// in SecondaryColor, over and over. Colour and length changes repaint only while the
// bands are active.
#include "platform/gfx/Colors.h"
#include "platform/rtl/Object.h"

class TControl;

class TBands : public TPersistent {
public:
    // AGrid: the grid to repaint.
    explicit TBands(TControl* AGrid) : FGrid(AGrid) {}

    bool Active() const { return FActive; }
    void SetActive(bool Value);               // always repaints
    TColor PrimaryColor() const { return FPrimaryColor; }
    void SetPrimaryColor(TColor Value);
    int PrimaryLength() const { return FPrimaryLength; }
    void SetPrimaryLength(int Value);
    TColor SecondaryColor() const { return FSecondaryColor; }
    void SetSecondaryColor(TColor Value);
    int SecondaryLength() const { return FSecondaryLength; }
    void SetSecondaryLength(int Value);
    bool Print() const { return FPrint; }
    void SetPrint(bool Value) { FPrint = Value; }
    // The rows of one full band cycle.
    int TotalLength() const { return FTotalLength; }

private:
    void RepaintWhenActive();

    TControl* FGrid;
    bool FActive = false;
    TColor FPrimaryColor = clInfoBk;
    int FPrimaryLength = 1;
    TColor FSecondaryColor = clWindow;
    int FSecondaryLength = 1;
    bool FPrint = false;
    int FTotalLength = 2;
};
