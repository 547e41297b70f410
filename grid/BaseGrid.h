#pragma once
// TBaseGrid: the cell store under the grid control. On the platform's string grid it
// keeps, per cell, a text and an optional settings record (TCellProperties) in the
// cell's object slot; it merges rectangular blocks of cells into one cell shown through
// its top-left (base) cell; it runs the drawing frame every cell goes through
// (background, grid lines drawn inside the cells, clipping against the fixed area,
// merged blocks drawn once) and hands the content to DrawGridCell; it keeps the cursor
// off the covered cells of merged blocks; and it links an optional undo/redo list.
//
// Columns handed to the cell store are real (storage) columns, rows are rows as shown.
// The grid control derived from this class answers the virtual hooks (fixed cells, tree
// indents, visual properties, cell content, footer); here they have the plain behaviour.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "grid/BaseGridCellProperties.h"
#include "grid/BaseGridUndoRedo.h"
#include "platform/ui/grids/Grids.h"

using TGetDisplTextEvent = std::function<void(TObject* Sender, int ACol, int ARow, String& Value)>;
using TGetDisplWideTextEvent = std::function<void(TObject* Sender, int ACol, int ARow, WideString& Value)>;

class TCellFills;  // a cell's fills and lines painted together (GridLineDraw.h)

class TBaseGrid : public TStringGrid {
public:
    explicit TBaseGrid(TComponent* AOwner);
    ~TBaseGrid() override;

    // ---- cell text ----
    // The text a cell shows: its base cell's text, changed by the owner hooks for rows
    // below DisplayRowLimit.
    String GetCellEx(int ACol, int ARow);
    // The same text written into Value, whose room is kept for the next cell read.
    void GetCellEx(int ACol, int ARow, String& Value);
    // Writes the cell's base cell and repaints the whole block.
    void SetCellEx(int ACol, int ARow, const String& Value);
    String Cells(int ACol, int ARow) { return GetCellEx(ACol, ARow); }
    void SetCells(int ACol, int ARow, const String& Value) { SetCellEx(ACol, ARow, Value); }
    // The text as stored, without redirection, hooks or repaint.
    String GetGridCell(int ACol, int ARow) { return TStringGrid::Cells(ACol, ARow); }
    void SetGridCell(int ACol, int ARow, const String& Value);
    virtual void GetDisplText(int ACol, int ARow, String& Value);
    virtual void GetDisplWideText(int ACol, int ARow, WideString& Value);

    // ---- cell records and objects ----
    bool HasCellProperties(int ACol, int ARow) { return CellRecord(ACol, ARow) != nullptr; }
    // The cell's record to change, made first when the cell has none (and made the
    // cell's own when the cell shares one); callers that only read ask HasCellProperties
    // first, or read CellSettings.
    TCellProperties* GetCellProperties(int ACol, int ARow);
    // The cell's record to read (its own or one it shares), or null when it has none.
    const TCellProperties* CellSettings(int ACol, int ARow) { return CellRecord(ACol, ARow); }
    // Frees the cell's record (if any) and puts Value (owned from now on) in its place:
    // a record no cell holds, new or taken out with NilCell. A record another cell holds
    // is put in through the slots (SetRows, SetObjects of the platform's grid).
    void SetCellProperties(int ACol, int ARow, TCellProperties* Value);
    // The application's object of a cell (kept in its record).
    TObject* GetObjectEx(int ACol, int ARow);
    void SetObjectEx(int ACol, int ARow, TObject* Obj);
    TObject* Objects(int ACol, int ARow) { return GetObjectEx(ACol, ARow); }
    void SetObjects(int ACol, int ARow, TObject* Obj) { SetObjectEx(ACol, ARow, Obj); }
    TObject* GetGraphicObjectEx(int ACol, int ARow);
    void SetGraphicObjectEx(int ACol, int ARow, TObject* Obj);
    // The platform's object slot itself: the record or nothing.
    TObject* GetGridObject(int ACol, int ARow) { return TStringGrid::Objects(ACol, ARow); }
    void SetGridObject(int ACol, int ARow, TObject* Obj);
    void ClearPropCell(int ACol, int ARow);
    void ClearPropRect(int ALeft, int ATop, int ARight, int ABottom);
    void ClearPropRow(int ARow);
    void ClearProps();
    // Empty the text and let go of the record without freeing it (the caller has taken
    // the record over).
    void NilCell(int ACol, int ARow);
    void NilRow(int ARow);
    void NilCol(int ACol);
    // Copies a row's texts and makes ADest's slots refer to ASource's records: the cells
    // of both rows then hold the same records, a change through one row shows through
    // the other, and a record goes when the last cell holding it lets go of it. The
    // records ADest held are let go of. A row or column assigned (SetRows, SetCols) takes
    // the records the same way.
    void CopyRows(int ADest, int ASource);
    // The same for a column, its texts as stored.
    void CopyCols(int ADest, int ASource);
    // Frees the cells the store keeps of rows beyond the row count (their texts, records
    // and what the records own): rows cut off no longer hold their memory. A record a row
    // within the count holds too stays with that row.
    void FreeCellsBeyondRowCount();

    // ---- merged cells ----
    virtual void MergeCells(int ACol, int ARow, int NumCols, int NumRows);
    virtual void SplitCells(int ACol, int ARow);
    TPoint BaseCell(int ACol, int ARow);
    bool IsBaseCell(int ACol, int ARow);
    bool IsBaseCellEx(int ACol, int ARow, int& BaseCol, int& BaseRow);
    bool IsMergedCell(int ACol, int ARow);
    bool IsXMergedCell(int ACol, int ARow);
    bool IsYMergedCell(int ACol, int ARow);
    TPoint CellSpan(int ACol, int ARow);
    TPoint CellExt(int ACol, int ARow);
    TGridRect FullCell(int ACol, int ARow);
    int MinRowSpan(int ARow);
    int MaxRowSpan(int ARow);
    bool RowSpanIdentical(int ARow1, int ARow2);
    bool ColSpanIdentical(int ACol1, int ACol2);

    // ---- geometry and repainting ----
    // The cell's rectangle on screen (the whole block for a merged cell; empty when
    // the cell is out of view).
    TRect CellRect(int ACol, int ARow);
    // The rectangle computed from widths and heights, also for cells out of view.
    TRect GetCellRect(int ACol, int ARow);
    TPoint CellSize(int ACol, int ARow);
    void RepaintCell(int ACol, int ARow);
    int FixedColsWidth();
    int FixedRowsHeight();
    void RepaintFixedMergedCols();
    void RepaintFixedMergedRows();
    // Fixed cells never; otherwise inside the selection, or in the merged block that
    // holds the current cell.
    virtual bool IsSelected(int ACol, int ARow);
    // Moves the cursor from a covered cell to its block's base cell.
    void SelectBaseCell();

    // ---- hooks the grid control answers ----
    virtual bool IsFixed(int ACol, int ARow);
    virtual int NodeIndent(int ARow);
    virtual bool HasNodes();
    // Draws a cell's content inside its grid lines: here its text on one line, centred.
    virtual void DrawGridCell(TCanvas* Canvas, int ACol, int ARow, TRect R, TGridDrawState AState);
    virtual void FloatFooterUpdate();
    virtual void GetVisualProperties(int ACol, int ARow, TGridDrawState& AState, bool Print, bool Select,
                                     bool Remap, TBrush* ABrush, TColor& AColorTo, TFont* AFont, TAlignment& HA,
                                     TVAlignment& VA, bool& WW);
    // Whether GetVisualProperties sets the whole font and the brush colour whatever they
    // were before, so that a cell's drawing need not start them from the grid's own.
    virtual bool LooksSetFontAndBrush() { return false; }
    virtual int DisplColIndex(int ACol);
    // A background from FromColor to ToColor in Steps strips; here a plain fill.
    virtual void DrawGradient(TCanvas* Canvas, TColor FromColor, TColor ToColor, int Steps, TRect R,
                              bool Direction);

    // ---- properties ----
    bool DefaultDrawing() const { return FDefaultDrawing; }  // recorded only; the grid draws itself
    void SetDefaultDrawing(bool Value) { FDefaultDrawing = Value; }
    int GridLineWidth() const { return FGridLineWidth; }
    void SetGridLineWidth(int Value);
    TColor GridLineColor() const { return FGridLineColor; }
    void SetGridLineColor(TColor Value);
    int PaintPass() const { return FPaintPass; }
    bool LastRowIsFooter() const { return FLastRowIsFooter; }
    void SetLastRowIsFooter(bool Value) { FLastRowIsFooter = Value; }
    // The owner hooks of cell reads apply to rows below this one.
    int DisplayRowLimit() const { return FDisplayRowLimit; }
    void SetDisplayRowLimit(int Value) { FDisplayRowLimit = Value; }
    TVerAvurUndoRedo* UndoRedo() const { return FUndoRedo; }
    void SetUndoRedo(TVerAvurUndoRedo* Value);

    TGetDisplTextEvent OnGetDisplText;
    TGetDisplWideTextEvent OnGetDisplWideText;

protected:
    // Every record a caller puts into a slot (through a row's or column's strings, or the
    // platform grid's SetObjects) is held by one more cell: a record of this grid's own is
    // counted, a shared one goes in as it is, another grid's is copied (that grid frees
    // it, and it repaints through that grid). The records put over are let go of after.
    void PutCellObjects(std::span<const TCellObjectPut> Puts) override;
    // Lets go of every record still in a slot, also in cells beyond the counts, freeing
    // each once unless a hidden row's cells hold it too; the slots are emptied.
    void FreeAllRecords();
    // A row the platform deletes lets go of its cell records, also those kept in columns
    // beyond a lowered count; a column, also those of rows kept beyond a lowered count. A
    // line the platform keeps (the last one) keeps them.
    void RowDeleting(int ARow) override;
    void ColumnDeleting(int ACol) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void Paint() override;
    void DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) override;
    bool SelectCell(int ACol, int ARow) override;
    void TopLeftChanged() override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    bool DoMouseWheelDown(TShiftState Shift, TPoint MousePos) override;
    bool DoMouseWheelUp(TShiftState Shift, TPoint MousePos) override;

    // The cell's record, or null when its slot is empty; a shared one is only read.
    TCellProperties* CellRecord(int ACol, int ARow);
    // Keeps Record as one that cells may share (until the grid goes, or no cell holds it
    // any longer and it is let go of) and answers it.
    TCellProperties* KeepSharedRecord(std::unique_ptr<TCellProperties> Record);
    // Lets go of the shared records that Held says no cell holds any longer.
    void ReleaseSharedRecords(const std::function<bool(const TCellProperties*)>& Held);
    // Puts a shared record in a plain cell or one that shares a record (one with a record
    // of its own keeps that record: free it first).
    void PutSharedRecord(int ACol, int ARow, TCellProperties* Record) { SetGridObject(ACol, ARow, Record); }
    // Columns FirstCol, FirstCol + 1, ... of row ARow take Texts and the shared Records,
    // as SetCellEx and PutSharedRecord column by column do; in one step where the row holds
    // nothing from FirstCol on and the run is at most MaxCellRun cells long.
    static constexpr std::size_t MaxCellRun = 64;
    void SetSharedCellRun(int FirstCol, int ARow, std::span<const std::string_view> Texts,
                          std::span<TCellProperties* const> Records);
    // The cell's own copy of a record it may not hold as it is (a shared record, or
    // another grid's), with the objects a descendant hangs on records copied too.
    virtual TCellProperties* CopyCellRecord(const TCellProperties& Source, int ACol, int ARow);

    // ---- cells of a grid laid out right to left ----
    // While such a cell is drawn the canvas is mirrored about the client width, so the
    // cell is drawn as it would stand left to right and every part of it lands mirrored.
    bool CanvasMirrored() const { return FCanvasMirrored; }
    void SetCanvasMirrored(bool Value);
    // A rectangle of the drawing mirrored about the client width: where it shows.
    TRect MirroredRect(const TRect& R);
    // Text keeps its reading order: for the time of one text it is written on the plain
    // canvas into its rectangle mirrored; the mirror comes back when this ends.
    class TPlainTextScope {
    public:
        TPlainTextScope(TBaseGrid* Grid, TRect& R);
        ~TPlainTextScope();
        // Text format flags with the horizontal alignment mirrored as the place is: text
        // that keeps to the left of its rectangle keeps to the right of the mirrored one.
        unsigned Format(unsigned Flags) const;
        // The same for a cell alignment: left and right change places, centred stays.
        TAlignment Alignment(TAlignment HA) const;
        // Whether the text is being written into a mirrored rectangle: text laid out by
        // its own rules (markup) then takes its alignments mirrored too.
        bool Mirrors() const { return FActive; }
        TPlainTextScope(const TPlainTextScope&) = delete;
        TPlainTextScope& operator=(const TPlainTextScope&) = delete;

    private:
        TBaseGrid* FGrid;
        TRect& FRect;
        bool FActive;
    };

    // The looks DrawCell found for the cell it draws, asked with the selection. The grid
    // control's answer says when asking without it (as its content drawing does) would
    // give the same; that drawing of the same cell then takes them instead of asking again.
    struct TCellLooks {
        bool Kept = false;        // the content drawing of Col, Row may take them
        bool SelectFree = false;  // set by the answer: the selection changed nothing
        int Col = -1, Row = -1;
        TGridDrawState State;
        TAlignment HA = taLeftJustify;
        TVAlignment VA = vtaTop;
    };
    TCellLooks FCellLooks;

    // Whether a cell is fixed. While DrawCell draws a cell the answer it got for it is
    // kept: each stage of the drawing asks again, and the answer may come from a
    // handler of the user's.
    bool CellIsFixed(int ACol, int ARow) {
        if (FFixedAnswer.Known && FFixedAnswer.Col == ACol && FFixedAnswer.Row == ARow) return FFixedAnswer.Fixed;
        return IsFixed(ACol, ARow);
    }

private:
    void DrawGridLines(TCanvas* C, TCellFills& Lines, TRect R, int BaseCol, bool Fixed);
    // Pends again, over R, the fill the paint found pending under the grid: for a cell
    // whose background will not set all of its pixels.
    void KeepUnderlay(TCanvas* C, const TRect& R);
    struct TFixedAnswer {
        bool Known = false;
        int Col = -1, Row = -1;
        bool Fixed = false;
    };
    TFixedAnswer FFixedAnswer;
    bool FDefaultDrawing = false;
    int FGridLineWidth = 1;
    TColor FGridLineColor = 0xC0C0C0;
    int FPaintPass = 0;
    // While a paint runs, the pixel of the fill (a buffer's white start) that was pending
    // under the grid when it began: the cells' backgrounds set those pixels in its place.
    std::optional<std::uint32_t> FUnderlay;
    bool FLastRowIsFooter = false;
    int FDisplayRowLimit = 0;
    bool FCanvasMirrored = false;
    // The canvas's mapping before it was mirrored.
    struct TSavedMapping {
        int Mode = 0;
        TPoint WindowOrg, ViewportOrg;
        TSize WindowExt, ViewportExt;
    } FPlainMapping;
    TVerAvurUndoRedo* FUndoRedo = nullptr;
    // One past the largest column that ever held a record: the store keeps cells beyond
    // lowered counts, and their records must still be freed.
    int FRecordCols = 0;
    std::vector<std::unique_ptr<TCellProperties>> FSharedRecords;
};
