#pragma once
// TCellProperties: the settings record of one grid cell (colours, font, alignment,
// editor, read-only flag, tree level, merge state and the objects placed in the cell).
// A cell without a record has every setting at its default. The grid owns the records;
// freeing a record frees the cell's graphic object with it and nothing else it points to.
#include <atomic>
#include <typeinfo>

#include "grid/BaseGridTypes.h"
#include "platform/gfx/Brushes.h"
#include "platform/gfx/Colors.h"
#include "platform/gfx/Font.h"
#include "platform/rtl/Geometry.h"
#include "platform/rtl/Object.h"

class TBaseGrid;
class TControl;

class TCellProperties : public TPersistent {
public:
    TCellProperties(TBaseGrid* AOwner, int ACol, int ARow) : FOwnerGrid(AOwner), FOwnerCol(ACol), FOwnerRow(ARow) {}
    ~TCellProperties() override;

    // Whether any record alive, in any grid, marks a covered cell of a merged block. Merge
    // state lives in the records alone, so the count follows every way a merge is made,
    // moved, copied, loaded, undone or cleared; while it is zero a cell's text is read
    // without looking its record up to learn whether the cell is covered.
    static bool AnyCovered() { return FCoveredRecords.load(std::memory_order_relaxed) != 0; }
    // Whether any record alive, in any grid, aligns its cell other than left-justified.
    static bool AnyAligned() { return FAlignedRecords.load(std::memory_order_relaxed) != 0; }

    // A record that many cells with the same settings point to (a background colour and a
    // comment, say). The grid keeps it and never changes it: whoever asks for a cell's
    // record to change it gets a copy of the cell's own (TBaseGrid::GetCellProperties).
    // Its owner grid is the one keeping it; it has no owner cell and repaints nothing.
    bool Shared() const { return FShared; }
    void MarkShared(TBaseGrid* Keeper) {
        FShared = true;
        FOwnerGrid = Keeper;
    }
    // A record of a cell's own that more cells hold: rows or columns copied or assigned
    // refer to one record (TBaseGrid::CopyRows, TBaseGrid::PutCellObjects), so a change
    // made through one cell shows through all. Each further cell adds a holder; a cell
    // letting go of the record drops one.
    void AddHolder() { ++FMoreHolders; }
    // True when the cell letting go was the last to hold the record, which is then to go.
    bool DropHolder() {
        if (FMoreHolders == 0) return true;
        --FMoreHolders;
        return false;
    }
    // Takes every setting of Source but the owner grid and cell, the objects and the paint
    // stamp, repainting nothing.
    void CopySettings(const TCellProperties& Source);

    // Copies the settings a cell passes on (merge state, owner position, alignments,
    // border, brush colour and style, font, read-only, editor, word wrap, node level and
    // control); the gradient end colour, the objects, the paint stamp and the footer
    // calculation stay this record's own.
    void Assign(TPersistent* Source) override;

    // The base cell of (ACol, ARow) as this record's merge state tells it: the cell
    // itself unless the record marks a covered cell.
    TPoint GetBaseCell(int ACol, int ARow) const;

    TBaseGrid* OwnerGrid() const { return FOwnerGrid; }
    int OwnerCol() const { return FOwnerCol; }
    void SetOwnerCol(int Value) { FOwnerCol = Value; }
    int OwnerRow() const { return FOwnerRow; }
    void SetOwnerRow(int Value) { FOwnerRow = Value; }

    // The application's object for the cell; not owned.
    TObject* CellObject() const { return FCellObject; }
    void SetCellObject(TObject* Value) { FCellObject = Value; }
    // The cell's graphic (check box, button, picture...). The record owns it unless it was
    // handed in with Owned false: replacing it or freeing the record frees it.
    TObject* GraphicObject() const { return FGraphicObject; }
    void SetGraphicObject(TObject* Value, bool Owned = true);

    TBrushStyle BrushStyle() const { return FBrushStyle; }
    void SetBrushStyle(TBrushStyle Value) { FBrushStyle = Value; }
    TColor BrushColor() const { return FBrushColor; }
    void SetBrushColor(TColor Value);    // repaints the cell
    TColor BrushColorTo() const { return FBrushColorTo; }
    void SetBrushColorTo(TColor Value);  // repaints the cell

    int FontSize() const { return FFontSize; }  // 0: the grid's
    void SetFontSize(int Value) { FFontSize = Value; }
    TColor FontColor() const { return FFontColor; }
    void SetFontColor(TColor Value) { FFontColor = Value; }
    TFontStyles FontStyle() const { return FFontStyle; }
    void SetFontStyle(TFontStyles Value) { FFontStyle = Value; }
    const String& FontName() const { return FFontName; }  // empty: the grid's
    void SetFontName(const String& Value) { FFontName = Value; }

    // Merge state: a base cell of a W x H block holds spans (W - 1, H - 1); a covered
    // cell holds its distance from the base cell and IsBaseCell false; a plain cell
    // holds -1, -1.
    int CellSpanX() const { return FCellSpanX; }
    void SetCellSpanX(int Value) { SetMergeState(FIsBaseCell, Value, FCellSpanY); }
    int CellSpanY() const { return FCellSpanY; }
    void SetCellSpanY(int Value) { SetMergeState(FIsBaseCell, FCellSpanX, Value); }
    bool IsBaseCell() const { return FIsBaseCell; }
    void SetIsBaseCell(bool Value) { SetMergeState(Value, FCellSpanX, FCellSpanY); }
    // A covered cell: one whose text and settings are its base cell's.
    bool Covered() const { return !FIsBaseCell && FCellSpanX != -1 && FCellSpanY != -1; }
    // The paint pass in which the merged block of this base cell was last drawn.
    int PaintStamp() const { return FPaintStamp; }
    void SetPaintStamp(int Value) { FPaintStamp = Value; }

    int BorderWidth() const { return FBorderWidth; }
    void SetBorderWidth(int Value) { FBorderWidth = Value; }
    TColor BorderColor() const { return FBorderColor; }
    void SetBorderColor(TColor Value) { FBorderColor = Value; }

    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    TVAlignment VAlignment() const { return FVAlignment; }
    void SetVAlignment(TVAlignment Value);  // repaints the cell
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool Value);           // repaints the cell

    // Footer calculation kind, and an object kept for it without behaviour.
    Byte CalcType() const { return FCalcType; }
    void SetCalcType(Byte Value) { FCalcType = Value; }
    TObject* CalcObject() const { return FCalcObject; }
    void SetCalcObject(TObject* Value) { FCalcObject = Value; }

    int NodeLevel() const { return FNodeLevel; }
    void SetNodeLevel(int Value) { FNodeLevel = Value; }
    TEditorType Editor() const { return FEditor; }
    void SetEditor(TEditorType Value) { FEditor = Value; }
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value) { FReadOnly = Value; }
    // A control placed in the cell; not owned.
    TControl* Control() const { return FControl; }
    void SetControl(TControl* Value) { FControl = Value; }

private:
    void RepaintOwnerCell();
    // Every change of the merge state comes here, keeping the count of covered records.
    void SetMergeState(bool IsBase, int SpanX, int SpanY);

    static std::atomic<long> FCoveredRecords;
    static std::atomic<long> FAlignedRecords;

    // Field order as the record is laid out; the binary cell format writes the
    // published ones in this order: IsBaseCell, CellSpanX, CellSpanY, OwnerCol, OwnerRow,
    // Alignment, BorderColor, BorderWidth, BrushColor, BrushColorTo, BrushStyle,
    // CellObject, FontColor, FontName, FontSize, FontStyle, Editor, ReadOnly, VAlignment,
    // WordWrap, NodeLevel, Control.
    TBaseGrid* FOwnerGrid;
    int FOwnerCol;
    int FOwnerRow;
    TObject* FCellObject = nullptr;
    TObject* FGraphicObject = nullptr;
    bool FOwnsGraphicObject = false;
    TBrushStyle FBrushStyle = bsSolid;
    TColor FBrushColor = clNone;
    TColor FBrushColorTo = clNone;
    int FFontSize = 0;
    TColor FFontColor = clNone;
    TFontStyles FFontStyle;
    int FCellSpanY = -1;
    int FCellSpanX = -1;
    int FBorderWidth = 0;
    TColor FBorderColor = 0;
    TAlignment FAlignment = taLeftJustify;
    TVAlignment FVAlignment = vtaTop;
    // -1 rather than the first pass number 0, so a block met first through a covered
    // cell is drawn in the very first paint too.
    int FPaintStamp = -1;
    bool FWordWrap = false;
    bool FIsBaseCell = true;
    Byte FCalcType = 0;
    TObject* FCalcObject = nullptr;
    int FNodeLevel = 0;
    TEditorType FEditor = edNormal;
    String FFontName;
    bool FReadOnly = false;
    TControl* FControl = nullptr;
    bool FShared = false;
    int FMoreHolders = 0;  // the cells holding the record besides one
};

// The cell record an object of a cell's slot is, or null.
inline TCellProperties* AsCellRecord(TObject* Object) {
    if (Object == nullptr) return nullptr;
    // Every cell read comes here: the record's own class is told without a cast search.
    if (typeid(*Object) == typeid(TCellProperties)) return static_cast<TCellProperties*>(Object);
    return dynamic_cast<TCellProperties*>(Object);
}

// Lets go of a record taken out of a cell: frees it, unless it is one the grid shares
// among cells or another cell still holds it.
inline void FreeCellRecord(TCellProperties* Record) {
    if (Record != nullptr && !Record->Shared() && Record->DropHolder()) delete Record;
}
