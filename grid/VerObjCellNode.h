/*
 * Holds the settings for drawing tree rows. Setters without a body here go through Change and
 * repaint the grid, while the inline ones only store, so a new colour or glyph set through them
 * shows at the next repaint. The glyph bitmaps belong to this object; the grid is only pointed to.
 */
#pragma once
// How tree rows look: the node glyph style and colours, the indent per level and the
// tree lines. Changing what is drawn repaints the grid.
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Colors.h"

class TControl;

enum TNodeType : int { cnFlat, cn3D, cnGlyph, cnLeaf, cnXP };

class TCellNode : public TPersistent {
public:
    // AGrid: the grid to repaint.
    explicit TCellNode(TControl* AGrid) : FGrid(AGrid) {}

    TColor Color() const { return FColor; }
    void SetColor(TColor Value) { FColor = Value; }
    bool ExpandOne() const { return FExpandOne; }
    void SetExpandOne(bool Value) { FExpandOne = Value; }
    TNodeType NodeType() const { return FNodeType; }
    void SetNodeType(TNodeType Value);
    TColor NodeColor() const { return FNodeColor; }
    void SetNodeColor(TColor Value) { FNodeColor = Value; }
    int NodeIndent() const { return FNodeIndent; }
    void SetNodeIndent(int Value);
    TBitmap* ExpandGlyph() { return &FExpandGlyph; }
    // Assigns into the member bitmap, so a pointer obtained from ExpandGlyph stays valid.
    void SetExpandGlyph(TBitmap* Value) { FExpandGlyph.Assign(Value); }
    TBitmap* ContractGlyph() { return &FContractGlyph; }
    void SetContractGlyph(TBitmap* Value) { FContractGlyph.Assign(Value); }
    bool ShowTree() const { return FShowTree; }
    void SetShowTree(bool Value);
    bool ShowTreeFull() const { return FShowTreeFull; }
    void SetShowTreeFull(bool Value);
    TColor TreeColor() const { return FTreeColor; }
    void SetTreeColor(TColor Value);

private:
    // One body serves the enum, number, flag and colour fields. It is defined in the .cpp file, so
    // inline setters here cannot use it.
    template <typename T>
    void Change(T& Field, T Value);

    // May be null; Change tests it before repainting.
    TControl* FGrid;
    TColor FColor = clSilver;
    bool FExpandOne = false;
    TNodeType FNodeType = cnXP;
    TColor FNodeColor = clBlack;
    int FNodeIndent = 12;
    TBitmap FExpandGlyph, FContractGlyph;
    bool FShowTree = true;
    bool FShowTreeFull = true;
    TColor FTreeColor = clSilver;
};
