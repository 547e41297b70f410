/*
 * Keeps the sort options of one grid and a pointer back to it. Most setters just store their
 * value, without repainting or sorting anything. Two go through the grid: SetShow invalidates it,
 * and SetRow asks it for the number of fixed rows. The glyphs are bitmaps owned by the settings,
 * filled by copying.
 */
#pragma once
// How the grid sorts: the sort column and direction, the header row that takes sort
// clicks, the sort indicators and how blanks and formats are treated.
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Colors.h"

class TRedIzevozUvuv;

enum TSortBlankPosition : int { blFirst, blLast };
enum TSortDirection : int { sdAscending, sdDescending };

class TSortSettings : public TPersistent {
public:
    // AOwner may be null; SetShow then repaints nothing and SetRow skips its check.
    explicit TSortSettings(TRedIzevozUvuv* AOwner) : FOwner(AOwner) {}

    bool AutoSortForGrouping() const { return FAutoSortForGrouping; }
    void SetAutoSortForGrouping(bool Value) { FAutoSortForGrouping = Value; }
    bool AutoColumnMerge() const { return FAutoColumnMerge; }
    void SetAutoColumnMerge(bool Value) { FAutoColumnMerge = Value; }
    Integer Column() const { return FColumn; }
    // Only stores the number; the grid is not consulted as it is in SetRow.
    void SetColumn(Integer Value) { FColumn = Value; }
    bool IndexShow() const { return FIndexShow; }
    void SetIndexShow(bool Value) { FIndexShow = Value; }
    TColor IndexColor() const { return FIndexColor; }
    void SetIndexColor(TColor Value) { FIndexColor = Value; }
    bool Full() const { return FFull; }
    void SetFull(bool Value) { FFull = Value; }
    bool SingleColumn() const { return FSingleColumn; }
    void SetSingleColumn(bool Value) { FSingleColumn = Value; }
    bool IgnoreBlanks() const { return FIgnoreBlanks; }
    void SetIgnoreBlanks(bool Value) { FIgnoreBlanks = Value; }
    TSortBlankPosition BlankPos() const { return FBlankPos; }
    void SetBlankPos(TSortBlankPosition Value) { FBlankPos = Value; }
    bool AutoFormat() const { return FAutoFormat; }
    void SetAutoFormat(bool Value) { FAutoFormat = Value; }
    TSortDirection Direction() const { return FDirection; }
    void SetDirection(TSortDirection Value) { FDirection = Value; }
    TSortDirection InitSortDirection() const { return FInitSortDirection; }
    void SetInitSortDirection(TSortDirection Value) { FInitSortDirection = Value; }
    bool FixedCols() const { return FFixedCols; }
    void SetFixedCols(bool Value) { FFixedCols = Value; }
    bool NormalCellsOnly() const { return FNormalCellsOnly; }
    void SetNormalCellsOnly(bool Value) { FNormalCellsOnly = Value; }
    bool UndoSort() const { return FUndoSort; }
    void SetUndoSort(bool Value) { FUndoSort = Value; }

    // The sort indicator and sorting by header clicks; a change repaints the grid.
    bool Show() const { return FShow; }
    // Setting the value it already has returns early, so no repaint is requested.
    void SetShow(bool Value);
    // The fixed row that takes sort clicks; it must be one of the fixed rows.
    Integer Row() const { return FRow; }
    // Throws before storing, so a refused value leaves the old row in place. With two fixed rows,
    // 0 and 1 are accepted and 2 throws. The check runs only here, not when the number of fixed
    // rows changes later.
    void SetRow(Integer Value);

    TBitmap* UpGlyph() { return &FUpGlyph; }
    // Copies the picture; the caller keeps Value. The grid is not invalidated, so a visible change
    // has to be repainted by the caller.
    void SetUpGlyph(TBitmap* Value) { FUpGlyph.Assign(Value); }
    TBitmap* DownGlyph() { return &FDownGlyph; }
    void SetDownGlyph(TBitmap* Value) { FDownGlyph.Assign(Value); }
    TBitmap* IndexUpGlyph() { return &FIndexUpGlyph; }
    void SetIndexUpGlyph(TBitmap* Value) { FIndexUpGlyph.Assign(Value); }
    TBitmap* IndexDownGlyph() { return &FIndexDownGlyph; }
    void SetIndexDownGlyph(TBitmap* Value) { FIndexDownGlyph.Assign(Value); }

private:
    // A plain back pointer that is not owned; the grid must outlive any call that uses it.
    TRedIzevozUvuv* FOwner;
    bool FAutoSortForGrouping = true;
    bool FAutoColumnMerge = false;
    Integer FColumn = 0;
    bool FIndexShow = false;
    TColor FIndexColor = clYellow;
    bool FFull = true;
    bool FSingleColumn = false;
    bool FIgnoreBlanks = false;
    TSortBlankPosition FBlankPos = blFirst;
    bool FAutoFormat = true;
    TSortDirection FDirection = sdAscending;
    // Separate from FDirection: setting either one leaves the other unchanged.
    TSortDirection FInitSortDirection = sdAscending;
    bool FFixedCols = false;
    bool FNormalCellsOnly = false;
    bool FUndoSort = false;
    bool FShow = false;
    Integer FRow = 0;
    TBitmap FUpGlyph, FDownGlyph, FIndexUpGlyph, FIndexDownGlyph;
};
