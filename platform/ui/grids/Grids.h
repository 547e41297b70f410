#pragma once
// The grid controls: TCustomGrid (layout, painting loop, cursor and selection, keys,
// mouse gestures, scroll bars, the inplace editor), TCustomDrawGrid and TDrawGrid (the
// events) and TStringGrid (a text and an object per cell). The editor shown over the
// current cell, TInplaceEdit, has a header of its own (InplaceEdit.h).
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/StringList.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Forms.h"

RTL_EXCEPTION_CLASS(EInvalidGridOperation, Exception)

class TCustomGrid;
class TGridCellStore;
class TInplaceEdit;


struct TGridCoord {
    int X = 0;
    int Y = 0;
    constexpr bool operator==(const TGridCoord&) const = default;
};

// A block of cells from (Left, Top) to (Right, Bottom), both corners included.
struct TGridRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    constexpr TGridCoord TopLeft() const { return {Left, Top}; }
    constexpr TGridCoord BottomRight() const { return {Right, Bottom}; }
    constexpr bool Contains(int ACol, int ARow) const {
        return ACol >= Left && ACol <= Right && ARow >= Top && ARow <= Bottom;
    }
    constexpr bool operator==(const TGridRect&) const = default;
};

// Where the line at Index lands when the line at FromIndex moves to ToIndex: the moved
// line goes to ToIndex and the lines between shift one place towards FromIndex. Every
// index that follows a moved line (cursor, anchor, stored cells) uses this one rule.
int MovedLineIndex(int Index, int FromIndex, int ToIndex);

enum TGridOption : int {
    goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect, goDrawFocusSelected,
    goRowSizing, goColSizing, goRowMoving, goColMoving, goEditing, goTabs, goRowSelect,
    goAlwaysShowEditor, goThumbTracking
};
using TGridOptions = TSet<TGridOption>;

enum TGridDrawStateItem : int { gdSelected, gdFocused, gdFixed };
using TGridDrawState = TSet<TGridDrawStateItem>;

enum TGridState : int { gsNormal, gsSelecting, gsRowSizing, gsColSizing, gsRowMoving, gsColMoving };

// Where the cells of one direction lie in the client area, for the current scroll
// position: every cell takes its size plus EffectiveLineWidth pixels of grid line.
struct TGridAxisDrawInfo {
    int EffectiveLineWidth = 0;
    int FixedBoundary = 0;        // end of the fixed cells, lines included
    int GridBoundary = 0;         // end of the last cell shown, cut at the client edge
    int GridExtent = 0;           // client width or height
    int LastFullVisibleCell = 0;  // last scrollable cell shown whole (line included)
    int FullVisBoundary = 0;      // end of that cell
    int FixedCellCount = 0;
    int FirstGridCell = 0;        // LeftCol or TopRow
    int GridCellCount = 0;        // ColCount or RowCount
    const std::vector<int>* Sizes = nullptr;
    int GetExtent(int Index) const { return (*Sizes)[static_cast<size_t>(Index)]; }
};

struct TGridDrawInfo {
    TGridAxisDrawInfo Horz;
    TGridAxisDrawInfo Vert;
};

using TSelectCellEvent = std::function<void(TObject* Sender, int ACol, int ARow, bool& CanSelect)>;
using TDrawCellEvent =
    std::function<void(TObject* Sender, int ACol, int ARow, const TRect& Rect, TGridDrawState State)>;
using TGetEditEvent = std::function<void(TObject* Sender, int ACol, int ARow, String& Value)>;
using TSetEditEvent = std::function<void(TObject* Sender, int ACol, int ARow, const String& Value)>;
using TMovedEvent = std::function<void(TObject* Sender, int FromIndex, int ToIndex)>;

// The grid base. Its choices, on which every derived grid builds:
//
// Layout. Each column takes its width followed by GridLineWidth pixels of grid line
// (each row likewise with its height); the line belongs to the cell before it, so
// MouseToCell answers that cell for a point on its line. The fixed columns start at
// x = 0; the scrollable ones follow from LeftCol on. A cell is shown when any pixel of it
// lies in the client area; VisibleColCount and VisibleRowCount count only the whole
// scrollable cells (line included) from LeftCol and TopRow, so a partly shown last row or
// column does not count. TopRow runs from FixedRows up to the smallest row that still
// shows the last row whole (LeftCol likewise). CellRect of a cell out of view is
// (0, 0, 0, 0); a partly shown cell's rectangle is cut at the client edge. Cells written
// beyond RowCount or ColCount stay stored (TStringGrid) and show once the counts grow.
//
// Painting. Paint walks the fixed corner, the fixed rows, the fixed columns and then the
// scrollable cells, row by row from the left, and calls DrawCell once for every cell
// shown, the partly shown last row and column included. With DefaultDrawing the cell is
// filled before DrawCell (FixedColor; clHighlight for a selected cell unless it is the
// focused one without goDrawFocusSelected or goRowSelect; Color otherwise), a fixed cell
// gets a raised edge after it and the focused cell a focus rectangle. Grid lines come
// after the cells, silver between scrollable cells and black in the fixed area, as the
// goVertLine/goHorzLine/goFixedVertLine/goFixedHorzLine options ask; the area right of
// the last column and below the last row is filled with Color. Draw states: gdFixed for a
// fixed cell, gdSelected for a scrollable cell inside Selection, gdFocused for the current
// cell while the grid or its editor holds the focus.
//
// Cursor. Every move goes through MoveCurrent: indexes outside the grid raise "Grid index
// out of range"; SelectCell may refuse, and then nothing changes; an open edit is stored
// (SetEditText, only when its text changed) and closed; the anchor follows unless the
// selection is extended; the new cell is scrolled into view with the least scrolling.
// Selection spans anchor and current cell (all scrollable columns with goRowSelect);
// setting it moves both without SelectCell and without scrolling. Each change of LeftCol
// or TopRow calls TopLeftChanged once.
//
// Keys. Arrows move one cell within the scrollable cells (with goRowSelect Left and Right
// scroll instead); PageUp/PageDown move the cursor and TopRow by VisibleRowCount; Home/End
// go to the first/last scrollable column, with Ctrl to the first/last scrollable cell;
// Tab/Shift+Tab move across with goTabs, wrapping to the next or previous row and
// stopping at the first and last cell; with goRangeSelect, Shift with any of these
// extends the selection from the kept anchor. F2 and Enter open the editor (goEditing);
// Enter in the editor stores its text through SetEditText and closes it, Escape closes it
// with the cell unchanged. Keys are left as they came, so a derived grid can see them.
//
// Mouse. A press in a scrollable cell takes the focus, moves the cursor there (Shift with
// goRangeSelect extends) and starts gsSelecting with the mouse captured: dragging extends
// the selection (goRangeSelect) or moves the cursor; while the pointer is beyond the
// scrollable cells, scroll timer 1 (every 60 ms) scrolls one line towards it. A double
// click on a scrollable cell opens the editor. Sizing zones: within 3 pixels either side
// of a scrollable column's right border line inside the fixed rows (goColSizing), or of a
// scrollable row's bottom line inside the fixed columns (goRowSizing); the pointer shows
// the split cursor there, a press starts gsColSizing or gsRowSizing with an inverted
// line following the pointer, and the release sets the size (never below 0) unless it
// happens beyond the client area. Sizing wins over moving. A press on a fixed-row cell of
// a scrollable column with goColMoving starts gsColMoving at once (a fixed-column cell of
// a scrollable row with goRowMoving: gsRowMoving); the target follows the pointer over the
// scrollable cells (scrolling with timer 1 at the edges) and the release moves the line
// there (MoveColumn/MoveRow: data, size and cursor travel, then ColumnMoved/RowMoved).
//
// Wheel: OnMouseWheelDown/Up first; unhandled, Row moves by one.
//
// Scroll bars. ScrollBars allows the bars; a bar shows only while there is something to
// scroll. Both run 0..127 over the scrollable positions (position =
// MulDiv(TopRow - FixedRows, 127, MaxTopRow - FixedRows)), page 0. Arrows scroll one line,
// the bar's page area by VisibleRowCount/VisibleColCount; the thumb scrolls on release,
// and while dragged with goThumbTracking.
//
// Editor. CreateEditor is asked once, the first time an editor is needed. ShowEditor
// (F2, Enter, a double click, or typing on the grid, which also types the character into
// the editor) turns editor mode on and shows the editor when CanEditShow allows; it lies
// over CellRect(Col, Row) with the text of GetEditText selected, follows scrolling and
// sizing, and hides while its cell is out of view. Enter stores a changed text through
// SetEditText and closes it (with goAlwaysShowEditor it stays and reloads); Escape closes
// it with the cell unchanged; HideEditor stores a changed text and closes it. Moving the
// cursor stores the edit and ends editor mode, unless goAlwaysShowEditor keeps it, and
// then the editor reopens on every cell the cursor reaches while the grid has the focus.
// Leaving the grid (DoExit) ends the edit unless goAlwaysShowEditor keeps it.
//
// Lines. MoveColumn/MoveRow carry the line's size, the cursor and (TStringGrid) its cells,
// then call ColumnMoved/RowMoved; DeleteColumn/DeleteRow take the line's size and cells
// away without a move notification, telling ColumnDeleting/RowDeleting of a line that goes.
class TCustomGrid : public TCustomControl {
public:
    explicit TCustomGrid(TComponent* AOwner);
    ~TCustomGrid() override;

    int ColCount() const { return FColCount; }
    void SetColCount(int Value);
    int RowCount() const { return FRowCount; }
    void SetRowCount(int Value);
    int FixedCols() const { return FFixedCols; }
    void SetFixedCols(int Value);
    int FixedRows() const { return FFixedRows; }
    void SetFixedRows(int Value);
    int DefaultColWidth() const { return FDefaultColWidth; }
    void SetDefaultColWidth(int Value);
    int DefaultRowHeight() const { return FDefaultRowHeight; }
    void SetDefaultRowHeight(int Value);
    int ColWidths(int Index) const;
    void SetColWidths(int Index, int Value);
    int RowHeights(int Index) const;
    void SetRowHeights(int Index, int Value);
    int GridLineWidth() const { return FGridLineWidth; }
    void SetGridLineWidth(int Value);
    bool DefaultDrawing() const { return FDefaultDrawing; }
    void SetDefaultDrawing(bool Value);
    TGridOptions Options() const { return FOptions; }
    void SetOptions(TGridOptions Value);
    TScrollStyle ScrollBars() const { return FScrollBars; }
    void SetScrollBars(TScrollStyle Value);
    TColor FixedColor() const { return FFixedColor; }
    void SetFixedColor(TColor Value);
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle Value);

    int Col() const { return FCurrent.X; }
    void SetCol(int Value);
    int Row() const { return FCurrent.Y; }
    void SetRow(int Value);
    int LeftCol() const { return FTopLeft.X; }
    void SetLeftCol(int Value);
    int TopRow() const { return FTopLeft.Y; }
    void SetTopRow(int Value);
    int VisibleColCount() const;
    int VisibleRowCount() const;
    TGridRect Selection() const;
    void SetSelection(const TGridRect& Value);
    bool EditorMode() const { return FEditorMode; }
    void SetEditorMode(bool Value);
    TInplaceEdit* InplaceEditor() const { return FInplaceEdit; }
    TGridState GridState() const { return FGridState; }
    bool RightToLeftOrientation() const { return FRightToLeft; }

    // Moves the cursor (see the class comment); MoveAnchor false extends the selection.
    void MoveColRow(int ACol, int ARow, bool MoveAnchor, bool Show);
    TRect CellRect(int ACol, int ARow) const;
    void MouseToCell(int X, int Y, int& ACol, int& ARow) const;
    TGridCoord MouseCoord(int X, int Y) const;
    void InvalidateCell(int ACol, int ARow);
    void InvalidateCol(int ACol);
    void InvalidateRow(int ARow);
    void InvalidateGrid();
    void InvalidateEditor();

    // The line at FromIndex goes to ToIndex with its size and data; the cursor stays
    // on the moved line when it was there. Ends in ColumnMoved/RowMoved.
    void MoveColumn(int FromIndex, int ToIndex);
    void MoveRow(int FromIndex, int ToIndex);
    // The line goes with its size and data; the lines after it move up (left). The last
    // line stays, back at the default size, with its data; one out of range raises.
    virtual void DeleteColumn(int ACol);
    virtual void DeleteRow(int ARow);

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void Paint() override;
    void WndProc(TMessage& Message) override;

    // Painting of one cell: ARect is the cell without its grid line.
    virtual void DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) = 0;
    // Whether DrawCell, with the default drawing, sets every pixel of the cell in the
    // brush's colour before anything else: then the cell needs no fill of its own first.
    virtual bool DrawCellFillsCell() const { return false; }
    // Whether DrawCell, with the default drawing, draws the cell's text alone, inside the
    // cell, and leaves the canvas's font and brush as they were: then the backgrounds of
    // a row's cells may be filled first, together, and the texts drawn over them.
    virtual bool DrawCellDrawsTextOnly() const { return false; }
    // Asked before the cursor moves to the cell; false keeps it where it is.
    virtual bool SelectCell(int ACol, int ARow);
    virtual void TopLeftChanged();
    // Whether a scroll by a few rows may move the pixels of the rows that stay in view
    // instead of painting them again: a grid that draws nothing that stays put while
    // the rows move, and whose picture of a row does not depend on what lay there
    // before, says so; by default every scroll paints the whole grid.
    virtual bool CanScrollInPlace() const { return false; }
    // How far a cell may draw past its edges (tree lines into the next row): a paint of
    // part of the grid draws the cells whose reach touches it. PaintReach is the most
    // any cell reaches; CellPaintReach says how far the given cell reaches on each side,
    // as the cell is drawn left to right (never more than PaintReach). A grid that does
    // not know what its cells draw keeps the most on every side; one that does gives
    // less and draws fewer cells around a changed one.
    static constexpr int PaintReach = 8;
    struct TCellReach {
        int Left = PaintReach, Top = PaintReach, Right = PaintReach, Bottom = PaintReach;
    };
    virtual TCellReach CellPaintReach(int ACol, int ARow, bool Fixed);
    virtual void SizeChanged(int OldColCount, int OldRowCount);
    virtual void ColWidthsChanged();
    virtual void RowHeightsChanged();
    virtual void ColumnMoved(int FromIndex, int ToIndex);
    virtual void RowMoved(int FromIndex, int ToIndex);
    // DeleteColumn/DeleteRow tell here of a line that goes, once the open edit is stored
    // and before the line's size and the cursor move: the line's cells are still there to
    // be let go of. The last line and a line out of range never come here.
    virtual void ColumnDeleting(int ACol);
    virtual void RowDeleting(int ARow);

    virtual TInplaceEdit* CreateEditor();
    virtual bool CanEditShow();
    virtual String GetEditText(int ACol, int ARow);
    virtual void SetEditText(int ACol, int ARow, const String& Value);
    virtual int GetEditLimit();
    virtual String GetEditMask(int ACol, int ARow);
    virtual void ShowEditor();
    // Shows the editor and types Ch into it (the typing that opened the edit).
    virtual void ShowEditorChar(char Ch);
    virtual void HideEditor();

    void KeyDown(Word& Key, TShiftState Shift) override;
    void KeyPress(char& Key) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    bool DoMouseWheelDown(TShiftState Shift, TPoint MousePos) override;
    bool DoMouseWheelUp(TShiftState Shift, TPoint MousePos) override;
    void DoExit() override;
    virtual void CalcSizingState(int X, int Y, TGridState& State, int& Index, int& SizingPos, int& SizingOfs,
                                 TGridDrawInfo& FixedInfo);
    virtual void ChangeGridOrientation(bool RightToLeftOrientation);

    // Message handlers; a derived grid's handler calls these last.
    virtual void WMChar(TMessage& Message);
    virtual void WMKillFocus(TMessage& Message);
    virtual void WMSetFocus(TMessage& Message);
    virtual void WMLButtonDown(TMessage& Message);
    virtual void WMSetCursor(TMessage& Message);
    virtual void WMSize(TMessage& Message);
    virtual void WMVScroll(TMessage& Message);
    virtual void WMHScroll(TMessage& Message);
    virtual void WMTimer(TMessage& Message);

    void CalcDrawInfo(TGridDrawInfo& DrawInfo) const;
    int GridClientWidth() const { return const_cast<TCustomGrid*>(this)->ClientWidth(); }
    int GridClientHeight() const { return const_cast<TCustomGrid*>(this)->ClientHeight(); }
    // The same without scrolling: every cell from the first scrollable one on.
    void CalcFixedInfo(TGridDrawInfo& DrawInfo) const;
    TGridCoord CalcCoordFromPoint(int X, int Y, const TGridDrawInfo& DrawInfo) const;
    // Scrolls as little as needed to show the cell whole (as far as it fits).
    void ScrollInView(int ACol, int ARow);
    TGridCoord MaxTopLeft() const;
    void InvalidateRect(const TGridRect& ARect);

    TGridState FGridState = gsNormal;

private:
    friend class TInplaceEdit;
    void MoveCurrent(int ACol, int ARow, bool MoveAnchor, bool Show);
    bool ScrollRowsInPlace(TGridCoord Old, TRect& Edge);
    void MoveTopLeft(int ALeft, int ATop);
    void ClampInView(TGridCoord Coord);
    void SelectionMoved(const TGridRect& OldSel, TGridCoord OldCurrent);
    TRect BoxRect(int ALeft, int ATop, int ARight, int ABottom) const;
    void CalcAxis(TGridAxisDrawInfo& Axis, const std::vector<int>& Sizes, int Fixed, int First, int Count,
                  int Extent) const;
    void ResizeSizes(std::vector<int>& Sizes, int Count, int Default);
    void ClampPositions();
    void ClampPositions(TGridCoord TopLeft);

    // What every block of cells of one paint shares: the canvas, the part being painted,
    // the selection and focus, worked out once for the paint.
    struct TCellsPass;
    void DrawCells(const TCellsPass& Pass, int ACol0, int ACol1, int ARow0, int ARow1, int X0, int Y0, bool Fixed);
    void DrawLines(const TGridDrawInfo& Info);
    // Whether Paint sets every pixel of the client area by itself.
    bool PaintCoversClient() const;

    void MoveBy(int DCol, int DRow, bool Extend);
    void UpdateScrollRange();
    void UpdateScrollPos();
    void ScrollMessage(TMessage& Message, bool Vertical);
    void StartScrollTimer();
    void StopScrollTimer();
    void ScrollTowards(int X, int Y);
    void DrawSizingLine(const TGridDrawInfo& Info);
    void DrawMoveLine();
    void EndGesture();

    void UpdateEdit();
    void UpdateEditorPos();
    void HideEdit(bool Store);
    void StoreEditText();
    bool EditorFocused();
    bool EditorShown() const;
    // Ends the open edit with the cell unchanged.
    void CancelEdit();

    int FColCount = 5;
    int FRowCount = 5;
    int FFixedCols = 1;
    int FFixedRows = 1;
    int FDefaultColWidth = 64;
    int FDefaultRowHeight = 24;
    int FGridLineWidth = 1;
    bool FDefaultDrawing = true;
    TGridOptions FOptions{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect};
    TScrollStyle FScrollBars = ssBoth;
    TColor FFixedColor = clBtnFace;
    TBorderStyle FBorderStyle = bsSingle;
    std::vector<int> FColWidths;
    std::vector<int> FRowHeights;
    // Counts the changes of FColWidths and FRowHeights: every change bumps it.
    unsigned FSizesVersion = 0;
    void SizesChanged() { ++FSizesVersion; }
    // The axes as CalcDrawInfo last worked them out and what from: paints, cell
    // rectangles and hit tests between two changes of the layout find them ready.
    struct TAxisMemo {
        TGridAxisDrawInfo Axis;
        unsigned SizesVersion = 0;
        bool Known = false;
    };
    mutable TAxisMemo FHorzMemo, FVertMemo;
    void CalcAxisMemo(TAxisMemo& Memo, TGridAxisDrawInfo& Axis, const std::vector<int>& Sizes, int Fixed,
                      int First, int Count, int Extent) const;

    TGridCoord FCurrent{1, 1};
    TGridCoord FAnchor{1, 1};
    TGridCoord FTopLeft{1, 1};
    bool FEditorMode = false;
    bool FRightToLeft = false;
    TInplaceEdit* FInplaceEdit = nullptr;
    int FInplaceCol = -1, FInplaceRow = -1;

    // Gesture state: the line being sized or moved, the sizing line's position and the
    // press offset from the border, the move target, the scroll timer.
    int FSizingIndex = -1;
    int FSizingPos = 0;
    int FSizingOfs = 0;
    int FMoveIndex = -1;
    int FMovePos = -1;
    bool FMoveLineShown = false;
    bool FScrollTimerOn = false;
    TPoint FLastMouse;
    bool FVertBarShown = false;
    bool FHorzBarShown = false;
    bool FUpdatingScrollBars = false;
};

// The grid with its events: drawing, selecting, scrolling, moving and editing hooks.
class TCustomDrawGrid : public TCustomGrid {
public:
    explicit TCustomDrawGrid(TComponent* AOwner) : TCustomGrid(AOwner) {}

    using TCustomGrid::CellRect;
    using TCustomGrid::MouseToCell;

    TDrawCellEvent OnDrawCell;
    TSelectCellEvent OnSelectCell;
    TNotifyEvent OnTopLeftChanged;
    TMovedEvent OnColumnMoved;
    TMovedEvent OnRowMoved;
    TGetEditEvent OnGetEditText;
    TSetEditEvent OnSetEditText;
    TGetEditEvent OnGetEditMask;

protected:
    void DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) override;
    TCellReach CellPaintReach(int ACol, int ARow, bool Fixed) override;
    bool SelectCell(int ACol, int ARow) override;
    void TopLeftChanged() override;
    void ColumnMoved(int FromIndex, int ToIndex) override;
    void RowMoved(int FromIndex, int ToIndex) override;
    String GetEditText(int ACol, int ARow) override;
    void SetEditText(int ACol, int ARow, const String& Value) override;
    String GetEditMask(int ACol, int ARow) override;
};

class TDrawGrid : public TCustomDrawGrid {
public:
    explicit TDrawGrid(TComponent* AOwner) : TCustomDrawGrid(AOwner) {}
};

class TStringGrid;

// One column or row of a string grid as a string list: its lines are the grid's cells
// (text and object), Count the grid's row or column count. Every object it puts into a
// cell goes in as SetObjects puts it. Assign copies texts and objects line by line, the
// objects in one step (TStringGrid::PutCellObjects), and empties the cells beyond the
// source's lines.
class TStringGridStrings : public TStrings {
public:
    TStringGridStrings(TStringGrid* Grid, bool IsColumn, int Index);

    int Count() const override;
    int Add(const String& S) override;
    int AddObject(const String& S, TObject* AObject) override;
    void Insert(int Index, const String& S) override;
    void Delete(int Index) override;
    void Clear() override;
    void Assign(TPersistent* Source) override;
    // Two cells of the line trade texts and objects: each object moves on, held by as many
    // cells as before.
    void Exchange(int Index1, int Index2) override;
    // The cell at NewIndex takes the text and object of the one at CurIndex, which is left
    // empty; the object it held is let go of, as one put over it is.
    void Move(int CurIndex, int NewIndex) override;

protected:
    String Get(int Index) const override;
    void Put(int Index, const String& S) override;
    TObject* GetObject(int Index) const override;
    void PutObject(int Index, TObject* AObject) override;

private:
    void CheckLine(int Index) const;
    int Column(int Index) const { return FIsColumn ? FIndex : Index; }
    int RowOf(int Index) const { return FIsColumn ? Index : FIndex; }
    TStringGrid* FGrid;
    bool FIsColumn;
    int FIndex;
};

// An object a caller puts into a cell of a string grid.
struct TCellObjectPut {
    int Col;
    int Row;
    TObject* Object;
};

// A grid of texts with an object per cell (objects are not owned).
class TStringGrid : public TDrawGrid {
public:
    explicit TStringGrid(TComponent* AOwner);
    ~TStringGrid() override;

    String Cells(int ACol, int ARow) const;
    // The cell's text without a copy: valid until a cell of the grid next changes.
    std::string_view CellText(int ACol, int ARow) const;
    void SetCells(int ACol, int ARow, const String& Value);
    // The cell's text kept without marking the cell for painting: for a caller that knows
    // the cell shows what it showed (a number kept with more digits than are shown).
    void KeepCellText(int ACol, int ARow, const String& Value);
    TObject* Objects(int ACol, int ARow) const;
    // The cell takes Value through PutCellObjects.
    void SetObjects(int ACol, int ARow, TObject* Value);
    bool RowEmptyFrom(int ACol, int ARow) const;
    TStrings* Cols(int Index);
    void SetCols(int Index, TStrings* Value) { Cols(Index)->Assign(Value); }
    TStrings* Rows(int Index);
    void SetRows(int Index, TStrings* Value) { Rows(Index)->Assign(Value); }

    // The cells kept of row ARow and every row after it (also beyond the row count) go:
    // texts and objects; Release is handed the objects first, a row's at a time.
    void DropCellsFromRow(int ARow, const std::function<void(std::span<TObject* const>)>& Release = nullptr);
    // Each object the cells hold, also beyond the row and column counts.
    void ForEachCellObject(const std::function<void(TObject*)>& Visit) const;
    // The cells' slots as they are kept (for tests and diagnostics).
    const TGridCellStore& CellStore() const { return *FCells; }

protected:
    // Every object a caller puts into cells comes here, the cells of one step together (a
    // row's or a column's Assign puts the whole line): here each slot takes its object. A
    // grid that keeps objects of its own in the slots (and frees them) counts here the
    // cells holding each, taking every object put before letting go of any put over.
    virtual void PutCellObjects(std::span<const TCellObjectPut> Puts);
    // The slot of the cell takes Value as it is, telling nothing: for a grid moving its own
    // objects between slots.
    void SetSlotObject(int ACol, int ARow, TObject* Value);
    // Columns FirstCol, FirstCol + 1, ... of row ARow take Texts, and their slots Objects
    // as SetSlotObject puts them; in one step where the row holds nothing from FirstCol on
    // (RowEmptyFrom).
    void SetCellRun(int FirstCol, int ARow, std::span<const std::string_view> Texts, std::span<TObject* const> Objects);

    void DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) override;
    bool DrawCellFillsCell() const override;
    bool DrawCellDrawsTextOnly() const override;
    void ColumnMoved(int FromIndex, int ToIndex) override;
    void RowMoved(int FromIndex, int ToIndex) override;
    // A deleted line's texts and objects go with it; the lines after it move up (left).
    void ColumnDeleting(int ACol) override;
    void RowDeleting(int ARow) override;
    String GetEditText(int ACol, int ARow) override;
    void SetEditText(int ACol, int ARow, const String& Value) override;

private:
    friend class TStringGridStrings;
    static void CheckIndex(int ACol, int ARow);
    std::unique_ptr<TGridCellStore> FCells;
    std::map<std::pair<bool, int>, std::unique_ptr<TStringGridStrings>> FLines;
};
