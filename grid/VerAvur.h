#pragma once
// The grid control: a table of text cells with fixed rows and columns, per-cell
// properties and objects, tree rows, sorting, filtering and in-place editing, on the
// cell store. This header holds the class; its sources are split by topic:
//   life and size: VerAvur.cpp (construction, life as a window), VerAvurWindow.cpp
//     (messages beyond keys and clicks), VerAvurFocus.cpp, VerAvurDims.cpp,
//     VerAvurStretch.cpp, VerAvurAutoSize.cpp, VerAvurScrollBars.cpp,
//     VerAvurOperations.cpp (change notification, column order, list setters),
//     VerAvurDisplay.cpp (footer and gradients kept in step)
//   cells: VerAvurQueries.cpp (per-cell queries that ask the owner),
//     VerAvurAppearance.cpp (a cell's looks), VerAvurCellValues.cpp (typed cell values),
//     VerAvurCellObjects.cpp, VerAvurRealRows.cpp (access by real row),
//     VerAvurSharedCells.cpp, VerAvurMergeRuns.cpp, VerAvurMarkCells.cpp,
//     VerAvurMarkupControls.cpp, VerAvurCellHint.cpp
//   painting: VerAvurPaint.cpp (the cell's layers, the grid's Paint),
//     VerAvurPaintText.cpp (the text stage), VerAvurCellControls.cpp (the graphic stage),
//     VerAvurGraphicPlace.cpp (where a cell's object and check box sit in the cell)
//   rows and columns: VerAvurRowOps.cpp, VerAvurHidden.cpp, VerAvurNodes.cpp (tree rows),
//     VerAvurGrouping.cpp, VerAvurMoving.cpp, VerAvurSort.cpp, VerAvurFilter.cpp,
//     VerAvurFind.cpp, VerAvurStatistics.cpp
//   selection: VerAvurSelection.cpp, VerAvurSelectionSets.cpp
//   input: VerAvurKeys.cpp, VerAvurMouse.cpp, VerAvurMouseMove.cpp, VerAvurAdvance.cpp
//     (moving on between edited cells)
//   editing: VerAvurEditing.cpp (which editor a cell gets, values written back),
//     VerAvurEditLink.cpp, VerAvurComboItems.cpp; the editors themselves come through
//     VerAvurEditors.h
//   the rest: VerAvurFooterCalc.cpp (footer totals), VerAvurExchange.cpp (the clipboard
//     and drag-and-drop hooks of VerAvurExchange.h), VerAvurSettingsStore.cpp,
//     VerAvurPrintState.cpp
// Classes the grid holds have headers and sources of their own: VerAvurCellGraphic,
// VerAvurFooter, VerAvurHint, VerAvurUnit (what the unit keeps for all grids), and the
// settings objects VerObj*.
#include <array>
#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "grid/BaseGrid.h"
#include "grid/VerAvurCellGraphic.h"
#include "grid/VerAvurEditors.h"
#include "grid/VerAvurPrintState.h"
#include "grid/VerAvurSharedCells.h"
#include "grid/VerAvurEvents.h"
#include "grid/VerAvurExchange.h"
#include "grid/VerAvurFind.h"
#include "grid/VerAvurTypes.h"
#include "grid/VerGridChangeNotifier.h"
#include "grid/VerObjBackGround.h"
#include "grid/VerObjBands.h"
#include "grid/VerObjCellNode.h"
#include "grid/VerObjColumnSize.h"
#include "grid/VerObjControlLook.h"
#include "grid/VerObjDragDropSettings.h"
#include "grid/VerObjFilter.h"
#include "grid/VerObjGrouping.h"
#include "grid/VerObjHTMLSettings.h"
#include "grid/VerObjIntList.h"
#include "grid/VerObjMouseActions.h"
#include "grid/VerObjNavigation.h"
#include "grid/VerObjPrintSettings.h"
#include "grid/VerObjSizeWhileTyping.h"
#include "grid/VerObjSortSettings.h"
#include "grid/VerUtilText.h"

class TArrowWindow;
class TBitmap;
class TCollection;
class TFilePicture;
class TIcon;
class TPicture;
class TControlList;
class TFloatingFooter;
class TFooterPanel;
class TGridItem;
class TGridTransEdit;
class THTMLHintWindow;
class THTMLPictureCache;
class TImageList;
class TPictureContainer;
class TPopupButton;
class TRedIzevozUvuvCheck;
class TRichEdit;
struct TCellPaint;
struct THintInfo;
struct SCROLLINFO;

// The handler a grid puts on its owner form's OnResize. A type of its own, so that a
// grid going away can find itself in the chain of handlers that grids on one form
// build (each keeps the handler it replaced and calls it).
struct TGridResizeHook {
    TRedIzevozUvuv* Grid;
    void operator()(TObject* Sender) const;
};

// The grid's version: bytes 1, 4, 2, 0 from the high one down.
constexpr Integer GridVersionNr = 0x01040200;

class TRedIzevozUvuv : public TBaseGrid, public TRedIzevozUvuvEvents {
public:
    explicit TRedIzevozUvuv(TComponent* AOwner);
    ~TRedIzevozUvuv() override;

    // ---- life cycle ----
    void Loaded() override;
    void Invalidate() override;   // skipped once after SkipNextInvalidate
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;  // IntegralHeight

    // ---- dimensions ----
    int RowCount() const { return GetRowCountEx(); }
    void SetRowCount(int Value) { SetRowCountEx(Value); }
    int ColCount() const { return GetColCountEx(); }
    void SetColCount(int Value) { SetColCountEx(Value); }
    int FixedRows() const { return GetFixedRowsEx(); }
    void SetFixedRows(int Value) { SetFixedRowsEx(Value); }
    int FixedCols() const { return GetFixedColsEx(); }
    void SetFixedCols(int Value) { SetFixedColsEx(Value); }
    int DefaultRowHeight() const { return GetDefRowHeightEx(); }
    void SetDefaultRowHeight(int Value) { SetDefRowHeightEx(Value); }

    int GetRowCountEx() const;
    void SetRowCountEx(int Value);
    int GetColCountEx() const;
    void SetColCountEx(int Value);
    // The platform's count, but 1 for a single fixed row (column) lost while the grid
    // had no normal row and FixedRowAlways (FixedColAlways) is on.
    int GetFixedRowsEx() const;
    void SetFixedRowsEx(int Value);
    int GetFixedColsEx() const;
    void SetFixedColsEx(int Value);
    int GetDefRowHeightEx() const;
    void SetDefRowHeightEx(int Value);
    // Width of column 0; setting it acts only in a form designer.
    int FixedColWidth() const { return GetFixedColWidth(); }
    void SetFixedColWidth(int Value);
    int GetFixedColWidth() const;
    int FixedRowHeight() const { return FFixedRowHeight; }
    void SetFixedRowHeight(int Value);

    bool FixedRowAlways() const { return FFixedRowAlways; }
    void SetFixedRowAlways(bool Value) { FFixedRowAlways = Value; }
    bool FixedColAlways() const { return FFixedColAlways; }
    void SetFixedColAlways(bool Value) { FFixedColAlways = Value; }
    int FixedFooters() const { return FFixedFooters; }
    void SetFixedFooters(int Value);
    int FixedRightCols() const { return FFixedRightCols; }
    void SetFixedRightCols(int Value);
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool Value);
    // Automatic sizing of rows and columns to their content.
    bool AutoSize() const { return FAutoSizeCells; }
    // Set on, sizes every normal column to its content.
    void SetAutoSize(bool Value) override;
    TCursor Cursor() const { return GetCursorEx(); }
    void SetCursor(TCursor Value) { SetCursorEx(Value); }
    TCursor GetCursorEx() const;
    void SetCursorEx(TCursor Value);
    String Version() const { return GetVersion(); }
    void SetVersion(const String& Value);

    // ---- settings objects (owned; set their properties, never replace them) ----
    TFloatingFooter* FloatingFooter() const { return FFloatingFooter; }
    TPrintSettings* PrintSettings() const { return FPrintSettings.get(); }
    THTMLSettings* HTMLSettings() const { return FHTMLSettings.get(); }
    TSortSettings* SortSettings() const { return FSortSettings.get(); }
    TDragDropSettings* DragDropSettings() const { return FDragDropSettings.get(); }
    TControlLook* ControlLook() const { return FControlLook.get(); }
    TNavigation* Navigation() const { return FNavigation.get(); }
    TColumnSize* ColumnSize() const { return FColumnSize.get(); }
    TCellNode* CellNode() const { return FCellNode.get(); }
    TBands* Bands() const { return FBands.get(); }
    TSizeWhileTyping* SizeWhileTyping() const { return FSizeWhileTyping.get(); }
    TMouseActions* MouseActions() const { return FMouseActions.get(); }
    TGrouping* Grouping() const { return FGrouping.get(); }
    TBackGround* BackGround() const { return FBackGround.get(); }
    TFilter* Filter() const { return FFilter.get(); }
    TStringList* ColumnHeaders() const { return FColumnHeaders.get(); }
    void SetColumnHeaders(TStrings* Value);
    TStringList* RowHeaders() const { return FRowHeaders.get(); }
    void SetRowHeaders(TStrings* Value);
    TStringList* LookupItems() const { return FLookupItems.get(); }
    void SetLookupItems(TStrings* Value);
    TFont* FixedFont() const { return FFixedFont.get(); }
    void SetFixedFont(TFont* Value);
    TFont* ActiveCellFont() const { return FActiveCellFont.get(); }
    void SetActiveCellFont(TFont* Value);
    TBitmap* RowIndicator() const { return FRowIndicator.get(); }
    void SetRowIndicator(TBitmap* Value);

    // ---- plain settings ----
    bool IntegralHeight() const { return FIntegralHeight; }
    // Applies the grid's bounds again, so that the height snaps to whole rows.
    void SetIntegralHeight(bool Value);
    bool SizeWithForm() const { return FSizeWithForm; }
    void SetSizeWithForm(bool Value) { FSizeWithForm = Value; }
    bool Flat() const { return FFlat; }
    void SetFlat(bool Value) {
        FFlat = Value;
        if (!ComponentState().contains(csLoading)) Invalidate();
    }
    bool FixedAsButtons() const { return FFixedAsButtons; }
    void SetFixedAsButtons(bool Value) { FFixedAsButtons = Value; }
    bool ActiveCellShow() const { return FActiveCellShow; }
    void SetActiveCellShow(bool Value) {
        FActiveCellShow = Value;
        Invalidate();
    }
    TColor ActiveCellColor() const { return FActiveCellColor; }
    void SetActiveCellColor(TColor Value) {
        FActiveCellColor = Value;
        Invalidate();
    }
    TColor ActiveCellColorTo() const { return FActiveCellColorTo; }
    void SetActiveCellColorTo(TColor Value) {
        FActiveCellColorTo = Value;
        Invalidate();
    }
    TColor SelectionColor() const { return FSelectionColor; }
    void SetSelectionColor(TColor Value) {
        if (FSelectionColor == Value) return;
        FSelectionColor = Value;
        Invalidate();
    }
    TColor SelectionTextColor() const { return FSelectionTextColor; }
    void SetSelectionTextColor(TColor Value) {
        if (FSelectionTextColor == Value) return;
        FSelectionTextColor = Value;
        Invalidate();
    }
    bool SelectionRectangle() const { return FSelectionRectangle; }
    void SetSelectionRectangle(bool Value) {
        if (FSelectionRectangle == Value) return;
        FSelectionRectangle = Value;
        Invalidate();
    }
    bool SelectionResizer() const { return FSelectionResizer; }
    void SetSelectionResizer(bool Value) {
        if (FSelectionResizer == Value) return;
        FSelectionResizer = Value;
        Invalidate();
    }
    bool SelectionRTFKeep() const { return FSelectionRTFKeep; }
    void SetSelectionRTFKeep(bool Value) { FSelectionRTFKeep = Value; }
    bool ShowSelection() const { return FShowSelection; }
    void SetShowSelection(bool Value) {
        if (FShowSelection == Value) return;
        FShowSelection = Value;
        Invalidate();
    }
    bool HideFocusRect() const { return FHideFocusRect; }
    void SetHideFocusRect(bool Value) { FHideFocusRect = Value; }
    TImageList* GridImages() const { return FGridImages; }
    void SetGridImages(TImageList* Value) { FGridImages = Value; }
    TPictureContainer* PictureContainer() const { return FPictureContainer; }
    void SetPictureContainer(TPictureContainer* Value) { FPictureContainer = Value; }
    bool EnableHTML() const { return FEnableHTML; }
    void SetEnableHTML(bool Value) { FEnableHTML = Value; }
    // A column whose cells hold data (text an instrument sent, text read from a file):
    // its text is shown, edited, hinted, printed and exported as the characters it is,
    // never as markup, a formula, rich or wide text, or a link. Columns count as stored
    // (real) columns; every column is an ordinary one until set.
    bool PlainTextColumn(int ACol) const {
        return FPlainText || (ACol >= 0 && size_t(ACol) < FPlainTextCols.size() && FPlainTextCols[size_t(ACol)]);
    }
    void SetPlainTextColumn(int ACol, bool Value);  // repaints
    // Every column of the grid, however many it gets, holds data.
    bool PlainText() const { return FPlainText; }
    void SetPlainText(bool Value);  // repaints
    // The kind of the text T of stored column ACol: TextType's answer, or plain text in
    // a plain-text column.
    TTextType CellTextType(int ACol, const String& T) const {
        return PlainTextColumn(ACol) ? ttText : TextType(T, FEnableHTML);
    }
    // Whether T in stored column ACol shows as a link (URLShow on and T an address).
    bool ShowsAsLink(int ACol, const String& T) const;
    bool EnableBlink() const { return FEnableBlink; }
    void SetEnableBlink(bool Value) { FEnableBlink = Value; }
    bool Hovering() const { return FHovering; }
    void SetHovering(bool Value) { FHovering = Value; }
    bool URLShow() const { return FURLShow; }
    void SetURLShow(bool Value);  // repaints
    bool URLFull() const { return FURLFull; }
    void SetURLFull(bool Value);  // repaints while URLShow
    bool URLEdit() const { return FURLEdit; }
    void SetURLEdit(bool Value) { FURLEdit = Value; }
    TColor URLColor() const { return FURLColor; }
    void SetURLColor(TColor Value);  // repaints while URLShow
    bool AutoNumAlign() const { return FAutoNumAlign; }
    void SetAutoNumAlign(bool Value) { FAutoNumAlign = Value; }
    bool EnhTextSize() const { return FEnhTextSize; }
    void SetEnhTextSize(bool Value) { FEnhTextSize = Value; }
    bool Multilinecells() const { return FMultilinecells; }
    void SetMultilinecells(bool Value) { FMultilinecells = Value; }
    String FloatFormat() const { return FFloatFormat; }
    void SetFloatFormat(const String& Value) { FFloatFormat = Value; }
    bool AutoThemeAdapt() const { return FAutoThemeAdapt; }
    // Setting it on adapts the colours at once and repaints.
    void SetAutoThemeAdapt(bool Value);
    TColor HintColor() const { return FHintColor; }
    void SetHintColor(TColor Value) { FHintColor = Value; }
    bool HintShowCells() const { return FHintShowCells; }
    void SetHintShowCells(bool Value) { FHintShowCells = Value; }
    bool HintShowLargeText() const { return FHintShowLargeText; }
    void SetHintShowLargeText(bool Value) { FHintShowLargeText = Value; }
    bool HintShowSizing() const { return FHintShowSizing; }
    void SetHintShowSizing(bool Value) { FHintShowSizing = Value; }
    bool HTMLHint() const { return FHTMLHint; }
    void SetHTMLHint(bool Value) { FHTMLHint = Value; }
    bool AnchorHint() const { return FAnchorHint; }
    void SetAnchorHint(bool Value) { FAnchorHint = Value; }
    TScrollType ScrollType() const { return FScrollType; }
    void SetScrollType(TScrollType Value);
    TColor ScrollColor() const { return FScrollColor; }
    void SetScrollColor(TColor Value);
    int ScrollWidth() const { return FScrollWidth; }
    void SetScrollWidth(int Value);
    bool ScrollProportional() const { return FScrollProportional; }
    void SetScrollProportional(bool Value);
    bool ScrollSynch() const { return FScrollSynch; }
    void SetScrollSynch(bool Value) { FScrollSynch = Value; }
    TScrollHintType ScrollHints() const { return FScrollHints; }
    void SetScrollHints(TScrollHintType Value) { FScrollHints = Value; }
    bool FilterActive() const { return FFilterActive; }
    bool Lookup() const { return FLookup; }
    void SetLookup(bool Value) { FLookup = Value; }
    bool LookupCaseSensitive() const { return FLookupCaseSensitive; }
    void SetLookupCaseSensitive(bool Value) { FLookupCaseSensitive = Value; }
    bool LookupHistory() const { return FLookupHistory; }
    void SetLookupHistory(bool Value) { FLookupHistory = Value; }
    bool EnableWheel() const { return FEnableWheel; }
    void SetEnableWheel(bool Value) { FEnableWheel = Value; }
    TIntelliPan IntelliPan() const { return FIntelliPan; }
    void SetIntelliPan(TIntelliPan Value) { FIntelliPan = Value; }
    bool IntelliZoom() const { return FIntelliZoom; }
    void SetIntelliZoom(bool Value) { FIntelliZoom = Value; }
    bool EnhRowColMove() const { return FEnhRowColMove; }
    void SetEnhRowColMove(bool Value) { FEnhRowColMove = Value; }
    bool EditWithTags() const { return FEditWithTags; }
    void SetEditWithTags(bool Value) { FEditWithTags = Value; }
    int MaxEditLength() const { return FMaxEditLength; }
    // Also the limit of an inplace editor that exists already.
    void SetMaxEditLength(int Value);
    bool ExcelStyleDecimalSeparator() const { return FExcelStyleDecimalSeparator; }
    void SetExcelStyleDecimalSeparator(bool Value) { FExcelStyleDecimalSeparator = Value; }
    bool OemConvert() const { return FOemConvert; }
    void SetOemConvert(bool Value) { FOemConvert = Value; }
    // CSV files: the field separator (#0: a comma when writing, found from the file's
    // first lines when reading), two double quotes for an empty cell, every cell quoted,
    // and "~" for a line break and "^" for an empty cell.
    char CSVSeparator() const { return FCSVSeparator; }
    void SetCSVSeparator(char Value) { FCSVSeparator = Value; }
    bool CSVQuoteEmpty() const { return FCSVQuoteEmpty; }
    void SetCSVQuoteEmpty(bool Value) { FCSVQuoteEmpty = Value; }
    bool CSVQuoteAll() const { return FCSVQuoteAll; }
    void SetCSVQuoteAll(bool Value) { FCSVQuoteAll = Value; }
    bool CSVTildeCodes() const { return FCSVTildeCodes; }
    void SetCSVTildeCodes(bool Value) { FCSVTildeCodes = Value; }
    TRedIzevozUvuvCheck* CellChecker() const { return FCellChecker; }
    TVAlignment VAlignment() const { return FVAlignment; }
    void SetVAlignment(TVAlignment Value) {
        FVAlignment = Value;
        if (FUpdateCount == 0) Invalidate();
    }
    TGridLook Look() const { return FLook; }
    void SetLook(TGridLook Value);  // repaints and updates the floating footer

    // ---- per-cell queries; each ends by asking the owner's event ----
    virtual void GetCellHint(int ACol, int ARow, String& AHint);
    virtual void GetCellColor(int ACol, int ARow, TGridDrawState AState, TBrush* ABrush, TFont* AFont);
    virtual void GetCellPrintColor(int ACol, int ARow, TGridDrawState AState, TBrush* ABrush, TFont* AFont);
    virtual void GetCellBorder(int ACol, int ARow, TPen* APen, TCellBorders& Borders);
    virtual void GetCellPrintBorder(int ACol, int ARow, TPen* APen, TCellBorders& Borders);
    virtual void GetCellAlign(int ACol, int ARow, TAlignment& HAlign, TVAlignment& VAlign);
    virtual void GetColFormat(int ACol, TSortStyle& AStyle, String& APrefix, String& ASuffix);
    virtual void GetCellEditor(int ACol, int ARow, TEditorType& AEditor);
    virtual void GetCellFixed(int ACol, int ARow, bool& IsFixed);
    virtual void GetCellReadOnly(int ACol, int ARow, bool& CanEdit);
    virtual void GetCellPassword(int ACol, int ARow, bool& IsPassword);
    virtual bool HasCombo(int ACol, int ARow);
    virtual String GetCheckTrue(int ACol, int ARow);
    virtual String GetCheckFalse(int ACol, int ARow);
    virtual bool GetFilter(int ACol);

    // ---- other operations ----
    WideString GetWideCells(int ACol, int ARow);
    void SetWideCells(int ACol, int ARow, const WideString& Value);
    // Records the present column order; every column move moves its entries along, and
    // ResetColumnOrder moves the columns back to it (a list that is no order of the
    // columns is left alone).
    void SetColumnOrder();
    void ResetColumnOrder();
    TIntList* ColumnOrder() const { return FColumnOrder.get(); }
    virtual Integer GetVersionNr();
    virtual String GetVersionString();
    String GetVersion() const;
    const String& CheckTrueText() const { return FCheckTrueText; }
    const String& CheckFalseText() const { return FCheckFalseText; }
    char PasswordChar() const { return FPasswordChar; }

    // ---- typed values and cell properties (VerAvurCellValues.cpp) ----
    // Real columns, cell-store rows. Each read parses the cell text as it is now; a text
    // that is no such value raises EVerAvurError and leaves the cell as it was. An empty
    // text and "-" read 0.
    Integer Ints(int ACol, int ARow);
    void SetInts(int ACol, int ARow, Integer Value);
    // The whole text must be one number: blanks around it, the locale's thousands
    // separators, parentheses or a leading "-" for negative numbers are allowed.
    double Floats(int ACol, int ARow);
    // Written with FloatFormat.
    void SetFloats(int ACol, int ARow, double Value);
    TDateTime Dates(int ACol, int ARow);
    void SetDates(int ACol, int ARow, TDateTime Value);
    TDateTime Times(int ACol, int ARow);
    void SetTimes(int ACol, int ARow, TDateTime Value);
    // As Floats and SetFloats, by real row (GetCellsEx, SetCellsEx).
    double AllFloats(int ACol, int ARow);
    void SetAllFloats(int ACol, int ARow, double Value);
    // The value of the markup control Name in the cell text (empty when there is none);
    // writing changes the cell only when the control exists.
    String CtrlVal(int ACol, int ARow, const String& Name);
    void SetCtrlVal(int ACol, int ARow, const String& Name, const String& Value);
    // The cell text without markup tags; and whether it holds wide text.
    String StrippedCell(int ACol, int ARow);
    bool IsWideCell(int ACol, int ARow);

    // ---- selected rows, columns and cells (VerAvurSelectionSets.cpp) ----
    // One flag per row (the real row with MouseActions.RowSelectPersistent, else the
    // displayed one) and per displayed column; an index outside the rows (hidden ones
    // counted) or the columns raises EVerAvurError. A changed flag repaints its line.
    bool GetRowSelect(int ARow) const;
    void SetRowSelect(int ARow, bool Value);
    bool GetColSelect(int ACol) const;
    void SetColSelect(int ACol, bool Value);
    int GetRowSelectCount() const;
    int GetColSelectCount() const;
    // The cells picked one by one with MouseActions.DisjunctCellSelect.
    bool GetSelectedCells(int ACol, int ARow) const;
    void SetSelectedCells(int ACol, int ARow, bool Value);
    // Set by the mouse handling while a plain range selection is dragged out in disjunct
    // row or column selection.
    bool MouseRangeSelecting() const { return FMouseRangeSelecting; }
    void SetMouseRangeSelecting(bool Value) { FMouseRangeSelecting = Value; }

    // ---- cells by real row, and the indexed sort's row order (VerAvurRealRows.cpp) ----
    // Real columns and real rows (counting hidden ones): a hidden row's text and cell
    // object are read from and written to its record, a shown row's through the store.
    String GetCellsEx(int ACol, int ARow);
    void SetCellsEx(int ACol, int ARow, const String& Value);
    TObject* GetObjectsEx(int ACol, int ARow);
    void SetObjectsEx(int ACol, int ARow, TObject* Obj);
    // Whether real row ARow is hidden, and its record's texts (each with its cell record
    // as the object), or null; read only, as the row's cells are changed through the
    // calls above.
    bool IsHiddenRow(int ARow) const;
    const TStrings* HiddenRow(int ARow) const;
    // Rows through the sort index list: its entry ARow (ARow itself past its end), and
    // the position of ARow in it (its length when absent, ARow when it is empty).
    int SortedRowIndex(int ARow) const;
    int UnSortedRowIndex(int ARow) const;
    // The cell at the unsorted position of ARow while the list has at least ARow entries.
    String UnSortedCell(int ACol, int ARow);
    void SetUnSortedCell(int ACol, int ARow, const String& Value);
    // True: every hint of the application shows in the grid's markup hint window;
    // False: in the platform's own.
    void SetUseHTMLHints(bool Value);

    // The cell's own settings; clNone, empty or 0 mean "the grid's". Writers make the
    // cell's record when it has none and repaint the cell.
    TColor Colors(int ACol, int ARow);
    void SetColors(int ACol, int ARow, TColor Value);
    TColor ColorsTo(int ACol, int ARow);
    void SetColorsTo(int ACol, int ARow, TColor Value);
    TColor FontColors(int ACol, int ARow);
    void SetFontColors(int ACol, int ARow, TColor Value);
    TFontStyles FontStyles(int ACol, int ARow);
    void SetFontStyles(int ACol, int ARow, TFontStyles Value);
    String FontNames(int ACol, int ARow);
    void SetFontNames(int ACol, int ARow, const String& Value);
    int FontSizes(int ACol, int ARow);
    void SetFontSizes(int ACol, int ARow, int Value);
    TAlignment Alignments(int ACol, int ARow);
    void SetAlignments(int ACol, int ARow, TAlignment Value);
    // Reading makes the cell's record; writing does not repaint.
    bool ReadOnly(int ACol, int ARow);
    void SetReadOnly(int ACol, int ARow, bool Value);
    // A control kept on the cell: parented to the grid and sized to the cell less one
    // pixel each way; null takes the cell's control away (the control stays).
    TControl* CellControls(int ACol, int ARow);
    void SetCellControls(int ACol, int ARow, TControl* Value);
    // The text of the current cell: read as stored (no merge redirection), written
    // through the cell store.
    String CurrentCell();
    void SetCurrentCell(const String& Value);
    // Every non-fixed cell of the row, hidden columns too. clNone clears only the brush
    // colour (a record left with nothing else set goes).
    void SetRowColor(int ARow, TColor Color);
    void SetRowFontColor(int ARow, TColor Color);

    // ---- cell appearance and measuring (VerAvurAppearance.cpp) ----
    // Brush, gradient end colour, font and alignments of a cell in display column ACol;
    // AState may gain gdFixed or gdSelected. Print takes the print fonts and the print
    // colour event and never fixed or selection colours; Select lets selection colours
    // apply; Remap maps ACol to the real column. The last argument is not written.
    void GetVisualProperties(int ACol, int ARow, TGridDrawState& AState, bool Print, bool Select, bool Remap,
                             TBrush* ABrush, TColor& AColorTo, TFont* AFont, TAlignment& HA, TVAlignment& VA,
                             bool& WW) override;
    // A descendant's own answer may leave them as they were.
    bool LooksSetFontAndBrush() override { return typeid(*this) == typeid(TRedIzevozUvuv); }
    // The text a cell shows: numbers formatted when OnGetFloatFormat asks for it.
    virtual String GetFormattedCell(int ACol, int ARow);
    // The value of a formula cell; here the cell's text.
    virtual void CalcCell(int ACol, int ARow, String& S);
    // The text the file formats write and read for a cell: the shown text, or for an
    // empty cell with a check box the check box's state as text.
    virtual void SaveCell(int ACol, int ARow, String& S);
    // Whether SaveCell gives every cell holding a text without '<' that very stored text
    // (CellText): a grid of this class with no covered cell and no hook reshaping texts.
    bool SavesStoredText();
    virtual void LoadCell(int ACol, int ARow, const String& S);
    // The horizontal alignment in the low byte, the vertical one in the high byte.
    int GetCellAlignment(int ACol, int ARow);
    // The cell's graphic (or null), the room it takes, whether the cell text shows
    // beside it, and its alignments.
    TCellGraphic* GetGraphicDetails(int ACol, int ARow, int& W, int& H, bool& DisplText, TCellHAlign& HA,
                                    TCellVAlign& VA);
    // The width and height the cell's content needs; WordWrapped breaks the text into the
    // cell's width.
    TPoint GetCellTextSize(int ACol, int ARow, bool WordWrapped);
    // The same measure with the cell's font grown by FontGrowth points (the zoom step of
    // the sizing that follows the zoomed painting).
    TPoint MeasureCellText(int ACol, int ARow, bool WordWrapped, int FontGrowth);
    // The margin between a cell's edge and its text, on each side.
    TPoint XYOffset() const { return FXYOffset; }
    void SetXYOffset(TPoint Value);
    void SetBrioGradFrom(TColor Value);
    void SetBrioGradTo(TColor Value);

    // ---- cell painting (VerAvurPaint.cpp: the content stage, borders, fixed-cell looks,
    // tree lines and the sizing line; VerAvurPaintText.cpp: the text stage, sort marks
    // and rich text; VerAvurCellControls.cpp: the cell objects) ----
    // Draws a cell's content inside its grid lines, in layers: fixed-cell look, drop-down
    // button, text, borders, edges, tree lines, cell object, OnDrawCell,
    // OnCustomCellDraw and the focus rectangle.
    void DrawGridCell(TCanvas* Canvas, int ACol, int ARow, TRect R, TGridDrawState AState) override;
    // The sort mark of real column ACol around (X, Y).
    void DrawSortIndicator(TCanvas* Canvas, int ACol, int X, int Y);
    // The rich text of a cell rendered into ARect of Canvas (printing uses it too).
    void RTFPaint(int ACol, int ARow, TCanvas* Canvas, const TRect& ARect);
    // The dotted line that follows a column border being dragged; drawn twice at the
    // same X it is gone again.
    void DrawSizingLine(int X);
    // One check box in Rect in the given style.
    void DrawCheckGlyph(TCanvas* Canvas, const TRect& Rect, bool Checked, bool Enabled, TControlStyle Style);

    // ---- cell objects (VerAvurCellObjects.cpp) ----
    // Columns are real (storage) columns and rows cell-store rows unless a method says
    // it takes a display column. Every Add or Create replaces the cell's object but
    // AddMarker and SetRotated, which reuse it.
    TCellGraphic* CreateCellGraphic(int ACol, int ARow);
    // The cell's object to read: one a shared record holds is only looked at.
    virtual TCellGraphic* GetCellGraphic(int ACol, int ARow);
    // The cell's object to change: a shared record's is first copied into the cell's own.
    TCellGraphic* CellGraphicToChange(int ACol, int ARow);
    bool FreeCellGraphic(int ACol, int ARow);
    bool RemoveCellGraphic(int ACol, int ARow, TCellType CellType);
    // ctEmpty for a cell without an object and for negative indexes.
    virtual TCellType GetCellType(int ACol, int ARow);
    // These look at the base cell of a merged block.
    bool HasCheckBox(int ACol, int ARow);
    bool HasDataCheckBox(int ACol, int ARow);
    bool HasDataCell(int ACol, int ARow);
    bool HasStaticEdit(int ACol, int ARow);
    bool HasButton(int ACol, int ARow);
    bool HasDataImage(int ACol, int ARow);
    bool IsRadio(int ACol, int ARow);

    // Check boxes: a plain one keeps its state, a data one shows it as the cell text
    // (CheckTrueText / CheckFalseText).
    void AddCheckBox(int ACol, int ARow, bool State, bool Data);
    void RemoveCheckBox(int ACol, int ARow);
    // False, State untouched, for a cell without a check box.
    bool GetCheckBoxState(int ACol, int ARow, bool& State);
    bool SetCheckBoxState(int ACol, int ARow, bool State);
    virtual bool ToggleCheck(int ACol, int ARow, bool CheckReadOnly);
    void ToggleCheckBox(int ACol, int ARow) { ToggleCheck(ACol, ARow, false); }
    void CheckAll(int ACol);
    void UnCheckAll(int ACol);
    bool IsInCheckBox(int ACol, int ARow, int X, int Y);

    // Radio groups: CellIndex is the selected item, -1 for the item equal to the text.
    void AddRadio(int ACol, int ARow, int Direction, int Index, TStrings* Strings);
    TStringList* CreateRadio(int ACol, int ARow, int Direction, int Index);
    bool GetRadioIdx(int ACol, int ARow, int& Index);
    bool SetRadioIdx(int ACol, int ARow, int Index);
    TStrings* GetRadioStrings(int ACol, int ARow);
    void ToggleRadio(int ACol, int ARow, bool CheckReadOnly);
    bool RemoveRadio(int ACol, int ARow);

    // Push buttons.
    void AddButton(int ACol, int ARow, int Width, int Height, const String& Caption, TCellHAlign HAlign,
                   TCellVAlign VAlign);
    void AddBitButton(int ACol, int ARow, int Width, int Height, const String& Caption, TBitmap* Glyph,
                      TCellHAlign HAlign, TCellVAlign VAlign);
    TBitmap* CreateBitButton(int ACol, int ARow, int Width, int Height, const String& Caption, TCellHAlign HAlign,
                             TCellVAlign VAlign);
    // These three take a display column.
    void SetButtonText(int ACol, int ARow, const String& Caption);
    void PushButton(int ACol, int ARow, bool Down);
    TRect ButtonRect(int ACol, int ARow);
    void RemoveButton(int ACol, int ARow);

    // Comments and markers.
    void AddComment(int ACol, int ARow, const String& Text);
    void AddColorComment(int ACol, int ARow, const String& Text, TColor Color);
    // The cell's comment (in the grid's comment colour) and then its background colour,
    // as AddComment and SetColors one after the other, in one step.
    void SetCommentAndColor(int ACol, int ARow, const String& Text, TColor Brush);
    // Columns FirstCol, FirstCol + 1, ... of row ARow take Texts, each with its comment and
    // background, as SetCells and SetCommentAndColor column by column do: a table filled
    // row by row writes each row's cells in runs.
    void SetCellsWithCommentAndColor(int FirstCol, int ARow, std::span<const std::string_view> Texts,
                                     std::span<const std::string_view> Comments, std::span<const TColor> Brushes);
    bool IsComment(int ACol, int ARow, String& Text);
    bool RemoveComment(int ACol, int ARow);
    void AddMarker(int ACol, int ARow, int From, int Length);
    void RemoveMarker(int ACol, int ARow);
    void GetMarker(int ACol, int ARow, int& From, int& Length);

    // Progress bars (the cell's integer value in percent) and pies.
    void AddProgress(int ACol, int ARow, TColor Color, TColor BackColor);
    void AddProgressEx(int ACol, int ARow, TColor Color, TColor TextColor, TColor BackColor, TColor BackTextColor);
    bool RemoveProgress(int ACol, int ARow);
    void AddProgressPie(int ACol, int ARow, TColor Color, int Value);
    void SetProgressPie(int ACol, int ARow, int Value);
    bool RemoveProgressPie(int ACol, int ARow);

    // Pictures, icons and images: Add refers to the caller's object, Create makes one
    // that dies with the cell object.
    void AddBitmap(int ACol, int ARow, TBitmap* ABitmap, bool Transparent, TCellHAlign HAlign, TCellVAlign VAlign);
    TBitmap* CreateBitmap(int ACol, int ARow, bool Transparent, TCellHAlign HAlign, TCellVAlign VAlign);
    void AddPicture(int ACol, int ARow, TPicture* APicture, bool Transparent, TStretchMode StretchMode, int Margin,
                    TCellHAlign HAlign, TCellVAlign VAlign);
    TPicture* CreatePicture(int ACol, int ARow, bool Transparent, TStretchMode StretchMode, int Margin,
                            TCellHAlign HAlign, TCellVAlign VAlign);
    void AddFilePicture(int ACol, int ARow, TFilePicture* APicture, bool Transparent, TStretchMode StretchMode,
                        int Margin, TCellHAlign HAlign, TCellVAlign VAlign);
    TFilePicture* CreateFilePicture(int ACol, int ARow, bool Transparent, TStretchMode StretchMode, int Margin,
                                    TCellHAlign HAlign, TCellVAlign VAlign);
    void AddIcon(int ACol, int ARow, TIcon* AIcon, TCellHAlign HAlign, TCellVAlign VAlign);
    TIcon* CreateIcon(int ACol, int ARow, TCellHAlign HAlign, TCellVAlign VAlign);
    // These need GridImages.
    void AddImageIdx(int ACol, int ARow, int Index, TCellHAlign HAlign, TCellVAlign VAlign);
    void AddDataImage(int ACol, int ARow, int Index, TCellHAlign HAlign, TCellVAlign VAlign);
    void AddMultiImage(int ACol, int ARow, int Direction, TCellHAlign HAlign, TCellVAlign VAlign);
    TBitmap* GetBitmap(int ACol, int ARow);
    TPicture* GetPicture(int ACol, int ARow);
    TFilePicture* GetFilePicture(int ACol, int ARow);
    bool GetImageIdx(int ACol, int ARow, int& Index);
    TIntList* GetCellImages(int ACol, int ARow);
    bool RemoveBitmap(int ACol, int ARow);
    bool RemovePicture(int ACol, int ARow);
    bool RemoveFilePicture(int ACol, int ARow);
    bool RemoveIcon(int ACol, int ARow);
    bool RemoveImageIdx(int ACol, int ARow);
    bool RemoveDataImage(int ACol, int ARow);
    void RemoveMultiImage(int ACol, int ARow);
    void SetImages(TImageList* Value) { FGridImages = Value; }
    // The sort key of an image cell: the image index, the identity of the bitmap or
    // icon object, or -1.
    Int64 GetCellImageIdx(int ACol, int ARow);

    // Rotated text (angle in degrees).
    void AddRotated(int ACol, int ARow, SmallInt Angle, const String& Text);
    void SetRotated(int ACol, int ARow, SmallInt Angle);
    bool IsRotated(int ACol, int ARow, int& Angle);
    bool RemoveRotated(int ACol, int ARow);

    // The room the cell object takes in its cell, on screen and on a printed page.
    virtual TPoint GetCellGraphicSize(int ACol, int ARow);
    virtual TPoint GetPrintGraphicSize(int ACol, int ARow, int Width, int Height, double Factor);

    // ---- the update lock and change notification (VerAvurWindow.cpp, VerAvurOperations.cpp) ----
    // The update lock: BeginUpdate and EndUpdate nest; painting waits for the last end.
    void BeginUpdate();
    void EndUpdate();
    int UpdateCount() const { return FUpdateCount; }
    // Fires OnCellsChanged, then tells every registered notifier.
    virtual void CellsChanged(TRect R);
    void RegisterNotifier(TGridChangeNotifier* N);
    void UnRegisterNotifier(TGridChangeNotifier* N);

    // ---- hidden rows and columns (VerAvurHidden.cpp) ----
    // Hidden rows leave the cell store: RowCount counts the rows shown, a displayed row
    // is a cell-store row, and each hidden row is a record (real index, height, texts
    // with their cell records) in ascending real order. Hidden columns stay in the store
    // (real columns 0..511 can be hidden); ColCount counts the columns shown.
    // RemapCol: displayed -> real column; RemapColInv: real -> displayed column;
    // RemapRow: real -> displayed row; RemapRowInv: displayed -> real row.
    int RemapCol(int ACol) const;
    int RemapColInv(int ACol) const;
    int RemapRow(int ARow) const;
    int RemapRowInv(int ARow) const;
    int RealColIndex(int ACol) const { return RemapCol(ACol); }
    int DisplColIndex(int ACol) override { return RemapColInv(ACol); }
    int RealRowIndex(int ARow) const { return RemapRowInv(ARow); }
    int DisplRowIndex(int ARow) const { return RemapRow(ARow); }
    int RealCol() const { return RemapCol(Col()); }
    int RealRow() const { return RemapRowInv(Row()); }
    int GetRealCol() const { return RealCol(); }
    int GetRealRow() const { return RealRow(); }
    int NumHiddenRows() const;
    int AllRowCount() const { return RowCount() + NumHiddenRows(); }
    int NumHiddenColumns() const { return FNumHiddenColumns; }
    int AllColCount() const { return ColCount() + FNumHiddenColumns; }
    bool IsHiddenColumn(int ACol) const;
    // The raw visibility flag of a real column, read and written without other effect.
    bool VisibleCol(int ACol) const { return ColumnVisible(ACol); }
    void SetVisibleCol(int ACol, bool Value);
    // By real column: the saved width of a hidden column, else its displayed width.
    int AllColWidths(int ACol) const;
    void SetAllColWidths(int ACol, int Value);

    // Real row indexes. Rows already hidden (shown) in a range are left as they are.
    void HideRow(int ARow) { HideRows(ARow, ARow); }
    void HideRows(int FromRow, int ToRow);
    // Hides the displayed rows of List (ascending) in one pass.
    void HideRowList(TIntList* List);
    // Nothing when FromRow is hidden already.
    void HideRowsEx(int FromRow, int ToRow);
    void HideSelectedRows();
    void HideUnSelectedRows();
    void UnHideRow(int ARow) { UnHideRows(ARow, ARow); }
    // Nothing unless FromRow is hidden.
    void UnHideRows(int FromRow, int ToRow);
    void UnHideRowsAll();
    // Brings every hidden row back in one pass.
    void UnHideRowList();
    // Real column indexes; at least one column stays shown.
    void HideColumn(int ACol) { HideColumns(ACol, ACol); }
    void HideColumns(int FromCol, int ToCol);
    void UnHideColumn(int ACol) { UnHideColumns(ACol, ACol); }
    void UnHideColumns(int FromCol, int ToCol);
    void UnHideColumnsAll();

    // Displayed indexes: brings the cell into view, centring it when it was out of view.
    void ScrollInView(int ACol, int ARow);
    // Moves the cursor to a displayed row; OnRowUpdate hears of a row that differs from
    // the one it heard of last (not while updates are suspended).
    void SetRowEx(int ARow);
    int GetRowEx() const { return Row(); }
    // The row OnRowUpdate heard of last (-1: none); editing and sorting update it too.
    int LastReportedRow() const { return FLastReportedRow; }
    void SetLastReportedRow(int Value) { FLastReportedRow = Value; }
    // The range save and export routines cover: with ExportFixedCells everything, else
    // without fixed rows, columns, footers and right columns.
    bool ExportFixedCells() const { return FExportFixedCells; }
    void SetExportFixedCells(bool Value) { FExportFixedCells = Value; }
    int GetSaveStartCol() const;
    int GetSaveStartRow() const;
    int GetSaveEndCol() const;
    int GetSaveEndRow() const;
    int GetSaveColCount() const;
    int GetSaveRowCount() const;
    // What the exports write: hidden columns too (text cell file), the formatted text in
    // place of the stored one, markup tags kept.
    bool ExportHiddenCells() const { return FExportHiddenCells; }
    void SetExportHiddenCells(bool Value) { FExportHiddenCells = Value; }
    bool ExportFormatted() const { return FExportFormatted; }
    void SetExportFormatted(bool Value) { FExportFormatted = Value; }
    bool ExportMarkup() const { return FExportMarkup; }
    void SetExportMarkup(bool Value) { FExportMarkup = Value; }
    // Hooks around exports (start, each row, done) and imports; nothing here.
    virtual void ExportNotification(TGridExportState State, int ARow);
    virtual void ImportNotification(TGridImportState State, int ARow);

    // ---- printing state (VerAvurPrintState.cpp; the print runs are in the editors) ----
    // Width and left offset of display column ACol in the last print layout, in tenths
    // of a millimetre; ACol outside 0..511 raises EVerAvurError.
    int PrintColWidth(int ACol) const;
    int PrintColOffset(int ACol) const;
    // The page a preview draws: FromPage and ToPage both become APage.
    void SetPreviewPage(int APage);
    // A font size in points as a character height in tenths of a millimetre (negative),
    // scaled by the state's font scale; and a height back to points.
    int MapFontHeight(int Size) const;
    int MapFontSize(int Height) const;
    TGridPrintState& PrintState() { return FPrintState; }

    // ---- settings persistence (VerAvurSettingsStore.cpp) ----
    // Column order ("Pos" + i) in the ColumnSize storage; a stored order that is no
    // order of the shown columns is ignored.
    void SaveColPositions();
    void LoadColPositions();
    // Print settings in section Section of the INI file Key.
    void SavePrintSettings(const String& Key, const String& Section);
    void LoadPrintSettings(const String& Key, const String& Section);

    // ---- row and column operations (VerAvurRowOps.cpp) ----
    // Displayed rows, real columns. Rows move whole: hidden columns' cells, cell
    // objects, heights and the hidden-row records' real indexes stay in step.
    virtual void InsertRows(int ARow, int ACount);
    // Appends a row, above the floating footer's row while the footer shows.
    void AddRow();
    // Frees the rows' cell objects and records.
    virtual void RemoveRows(int ARow, int ACount);
    virtual void RemoveRowsInternal(int ARow, int ACount);
    // Takes rows out without freeing their cell records (the caller holds them);
    // AdjustHidden renumbers the hidden-row records behind them.
    void IRemoveRows(int ARow, int ACount, bool AdjustHidden);
    virtual void RemoveRowsEx(int ARow, int ACount);
    // Removes every row whose text in displayed column ACol repeats an earlier row's;
    // Flag: letter case counts.
    void RemoveDuplicates(int ACol, bool Flag);
    void RemoveSelectedRows();
    void RemoveUnSelectedRows();
    virtual void QueryAddRow(bool& CanAdd);
    virtual void QueryInsertRow(int ARow, bool& CanInsert);
    virtual void InsertCols(int ACol, int ACount);
    void AddColumn() { InsertCols(ColCount(), 1); }
    virtual void RemoveCols(int ACol, int ACount);
    void SwapColumns(int ACol1, int ACol2);
    void SwapRows(int ARow1, int ARow2);
    // Joins ACol2's texts to ACol1's with a blank, then removes ACol2.
    void MergeCols(int ACol1, int ACol2);
    // Empty cells and free their objects and records (real columns).
    virtual void ClearRect(int ACol1, int ARow1, int ACol2, int ARow2);
    void ClearRows(int ARow, int ACount);
    // Lets go of the shared records of colours and comments (VerAvurSharedCells.cpp) that
    // no cell holds any longer, as after the rows that held them went: a table cleared
    // after a day of varied cells keeps none of them. With rows hidden, whose cells are
    // kept apart, all are kept.
    void ReleaseUnheldSharedRecords();
    void ClearCols(int ACol, int ACount);
    void ClearNormalRows(int ARow, int ACount);
    void ClearNormalCols(int ACol, int ACount);
    void ClearNormalCells();
    // Empties every cell, hidden columns too, and removes the tree's nodes; the counts stay.
    void Clear();
    void ClearSelection();
    // Removes every tree node, leaving the rows at level 0.
    virtual void RemoveAllNodes();
    // While set, clearing a cell lets go of its record instead of freeing it.
    bool RowMoving() const { return FRowMoving; }
    void SetRowMoving(bool Value) { FRowMoving = Value; }

    // ---- tree rows (VerAvurNodes.cpp) ----
    // A node is a mark in column 0 of its row (contracted or expanded, and a span: the
    // rows of its group counting the node row; 0 runs the group to the next node row);
    // each row's level is how many groups hold it. Contracting hides the group's rows,
    // expanding brings them back; nested nodes keep their state inside a contracted one.
    // None of these raise node events: only the mouse does.
    void AddNode(int ARow, int Span);  // real row
    void RemoveNode(int ARow);         // real row
    // Display rows from here to ExpandNode.
    bool IsNode(int ARow);
    bool IsSummary(int ARow);
    // Contracted; false for a row without a node.
    bool GetNodeState(int ARow);
    // Contracts (true) or expands (false) the node; nothing when the row holds no node or
    // the node is in that state already.
    void SetNodeState(int ARow, bool Contracted);
    // -1 for a row without a node.
    int GetNodeLevel(int ARow);
    int GetNodeSpan(int ARow);
    void SetNodeSpan(int ARow, int Span);
    // Real rows.
    void ExpandNode(int ARow);
    void ContractNode(int ARow);
    void ExpandAll();
    void ContractAll();
    // The nearest node row at or above ARow whose group holds ARow; -1 when none.
    int GetParentRow(int ARow);
    // Real rows: a new row after ARow in its group, the groups above it grown by one; and
    // taking row ARow out of its groups.
    void InsertChildRow(int ARow);
    void RemoveChildRow(int ARow);
    // How a row's tree line goes on: 0 a node row, 1 the last row of its group, 2 a row the
    // group goes on after.
    int GetNodeSpanType(int ARow);
    // Whether X (in column 0) falls in the band of the row's node mark.
    bool InNodeRect(int ARow, int X);
    bool HasNodes() override { return FNodeCount > 0; }
    // The row's level times CellNode.NodeIndent while the grid has nodes.
    int NodeIndent(int ARow) override;
    int NodeCount() const { return FNodeCount; }

    // ---- grouping (VerAvurGrouping.cpp) ----
    // Real column ACol: each run of equal values becomes a header row with a node over
    // its rows (and a summary row after it with Grouping.Summary); the column goes.
    virtual void Group(int ACol);
    // Brings the grouped column and the rows back as they were.
    virtual void UnGroup();
    int GroupColumn() const { return FGroupColumn; }
    // -1 ungroups, a positive column groups by it, anything else does nothing.
    void SetGroupColumn(int ACol);
    // Writes, per group, the sum, average, minimum, maximum or count of real column ACol
    // into the header row (the summary row with Grouping.Summary), with Floats.
    void GroupCalc(int ACol, int Kind);
    void GroupSum(int ACol) { GroupCalc(ACol, 1); }
    void GroupAvg(int ACol) { GroupCalc(ACol, 2); }
    void GroupMin(int ACol) { GroupCalc(ACol, 3); }
    void GroupMax(int ACol) { GroupCalc(ACol, 4); }
    void GroupCount(int ACol) { GroupCalc(ACol, 5); }
    // Real row: marks it as a grouping summary row.
    void AddSummary(int ARow);

    // ---- runs of equal cells and header texts (VerAvurMergeRuns.cpp) ----
    void MergeColumnCells(int ACol, bool MainColumn);
    void MergeRowCells(int ARow, bool MainRow);
    void SplitColumnCells(int ACol);
    void SplitRowCells(int ARow);
    void SplitAllCells();
    void UndoColumnMerge();
    void ApplyColumnMerge();
    TIntList* MergedColumns() const { return FMergedColumns.get(); }
    virtual void UpdateColHeaders();  // a hook for descendants; does nothing here
    void ColHeaderChanged();
    void ClearColumnHeaders();
    void ShowColumnHeaders();
    void RowHeaderChanged();
    void ClearRowHeaders();
    void ShowRowHeaders();

    // ---- the selection (VerAvurSelection.cpp) ----
    void ClearRowSelect();
    void ClearColSelect();
    // Copies the selection rectangle into the row (column) set; All clears the others.
    void SelectToRowSelect(bool All);
    void SelectToColSelect(bool All);
    void SelectRows(int ARow, int ACount);
    void SelectCols(int ACol, int ACount);
    void SelectRange(int FromCol, int ToCol, int FromRow, int ToRow);
    // Moves the selection out of the grid, and back.
    void HideSelection();
    void UnHideSelection();
    bool SelectionHidden() const { return FSelectionHidden; }
    void SetSelectionHidden(bool Value) { FSelectionHidden = Value; }
    bool IsSelected(int ACol, int ARow) override;
    // The selected cells, TAB between cells and CR LF between rows.
    String SelectedText();
    void RepaintRect(TRect R);
    void RepaintRow(int ARow);
    void RepaintCol(int ACol);

    // ---- statistics, numbering, search and automatic sizing (VerAvurStatistics.cpp,
    // VerAvurAutoSize.cpp) ----
    // Displayed rows (real ones when ToRow reaches beyond RowCount), real columns. Texts
    // that are no number are skipped; empty cells add 0 but do not count for averages.
    double ColumnSum(int ACol, int FromRow, int ToRow);
    double ColumnAvg(int ACol, int FromRow, int ToRow);
    double ColumnMin(int ACol, int FromRow, int ToRow);
    double ColumnMax(int ACol, int FromRow, int ToRow);
    double RowSum(int ARow, int FromCol, int ToCol);
    double RowAvg(int ARow, int FromCol, int ToCol);
    double RowMin(int ARow, int FromCol, int ToCol);
    double RowMax(int ARow, int FromCol, int ToCol);
    void AutoNumberCol(int ACol);
    void AutoNumberRow(int ARow);
    // The first cell (row by row) whose text is Text exactly.
    bool IsCell(const String& Text, int& ACol, int& ARow);
    virtual void UpdateAutoColSize(int ACol, int& AWidth);
    void SizeToWidth(int ACol, bool NoShrink);
    void SizeToHeight(int ARow, bool NoShrink);
    void SizeToLines(int ARow, int Lines, int Extra);
    void AutoSizeCol(int ACol) { SizeToWidth(ACol, false); }
    void AutoSizeRow(int ARow) { SizeToHeight(ARow, false); }
    void AutoSizeColumns(bool DoFixed, int Extra);
    void AutoSizeRows(bool DoFixed, int Extra);
    void AutoSizeCells(bool DoFixed, int ExtraWidth, int ExtraHeight);
    void UpdateFooter();
    void UpdateVScrollBar();
    void UpdateHScrollBar();

    // ---- sorting (VerAvurSort.cpp) ----
    // Rows move whole (texts, cell objects, records, heights) unless SortSettings.
    // SingleColumn; columns are real ones. The plain, indexed and group sorts keep
    // painting off, add three scratch rows and show hidden columns while they run, and
    // undo all of that however they end.
    virtual void QSort();
    // Raises EVerAvurError when the sort index list is empty.
    virtual void QSortIndexed();
    virtual void QSortGroup();
    // Back to the row order of the last InitSortXRef.
    virtual void QUnSort();
    void QuickSort(int ACol, int FromRow, int ToRow);
    void QuickSortIndexed(int FromRow, int ToRow);
    void SortByColumn(int ACol);
    bool SortLine(int ACol, int ARow1, int ARow2);
    // Negative when ARow1 sorts before ARow2 in ascending order; Direction only places
    // the blanks of IgnoreBlanks.
    int Compare(int ACol, int ARow1, int ARow2, TSortDirection Direction);
    int CompareLine(int ACol, int ARow1, int ARow2);
    int CompareLineIndexed(int Depth, int ARow1, int ARow2);
    void QuickSortRows(int ACol, int L, int R);
    void QuickSortRowsIndexed(int Depth, int L, int R);
    void QuickSortRowsRef(int L, int R);
    // Sorts rows L..R on column ACol (or on the sort indexes) keeping the rows that
    // vertically merged cells tie together in one piece.
    void SortRows(int ACol, int L, int R);
    void SortRowsIndexed(int L, int R);
    void InitSortXRef();
    virtual void SortSwapRows(int ARow1, int ARow2);
    TIntList* SortCrossRef() const { return FSortCrossRef.get(); }
    // A header click on real column RC: sorts on it, flips the direction or restores the
    // unsorted order as SortSettings say, then fires OnClickSort.
    void HeaderClickSort(int RC, TShiftState Shift);

    // ---- filtering, finding, highlighting, cell checks and fills (VerAvurFilter.cpp,
    // VerAvurFind.cpp, VerAvurMarkCells.cpp) ----
    virtual bool MatchFilter(int ARow);
    void FilterRow(int ARow);
    void ApplyFilter();
    // On hides the rows the filter refuses, off brings every hidden row back.
    void SetFilterActive(bool Value);
    // The first normal row whose text in the sorted column begins with Text (given in
    // upper case), or -1.
    int Search(const String& Text);
    bool MatchCell(int ACol, int ARow, bool Wide);
    // The next matching cell after Start ((-1, -1): from the first), or (-1, -1).
    TPoint Find(TPoint Start, const String& Text, TFindParameters Params);
    TPoint FindWide(TPoint Start, const WideString& Text, TFindParameters Params);
    TPoint FindInternal(TPoint Start, const String& Text, const WideString& WideText, bool Wide,
                        TFindParameters Params);
    TPoint FindFirst(const String& Text, TFindParameters Params);
    TPoint FindNext();
    void MarkCells(const String& Text, const String& Tag, bool DoCase, int Left, int Top, int Right, int Bottom);
    void UnMarkCells(const String& Tag, int Left, int Top, int Right, int Bottom);
    String HilightText(bool DoCase, const String& Text, const String& HiText);
    String MarkText(bool DoCase, const String& Text, const String& HiText);
    String UnHilightText(const String& Text);
    String UnMarkText(const String& Text);
    void HilightInCell(bool DoCase, int ACol, int ARow, const String& HiText);
    void HilightInCol(bool Fixed, bool DoCase, int ACol, const String& HiText);
    void HilightInRow(bool Fixed, bool DoCase, int ARow, const String& HiText);
    void HilightInGrid(bool Fixed, bool DoCase, const String& HiText);
    void UnHilightInCell(int ACol, int ARow);
    void UnHilightInCol(bool Fixed, int ACol);
    void UnHilightInRow(bool Fixed, int ARow);
    void UnHilightInGrid(bool Fixed);
    void MarkInCell(bool DoCase, int ACol, int ARow, const String& HiText);
    void MarkInCol(bool Fixed, bool DoCase, int ACol, const String& HiText);
    void MarkInRow(bool Fixed, bool DoCase, int ARow, const String& HiText);
    void MarkInGrid(bool Fixed, bool DoCase, const String& HiText);
    void UnMarkInCell(int ACol, int ARow);
    void UnMarkInCol(bool Fixed, int ACol);
    void UnMarkInRow(bool Fixed, int ARow);
    void UnMarkInGrid(bool Fixed);
    // The cell checker over cells; True when no cell needed a change.
    bool CheckCells(int Left, int Top, int Right, int Bottom);
    bool CheckCell(int ACol, int ARow);
    bool CheckCol(bool Fixed, int ACol);
    bool CheckRow(bool Fixed, int ARow);
    bool CheckGrid(bool Fixed);
    // Test content for the region (all cells with Fixed, else the normal ones).
    void TextFill(bool Fixed, const String& Text);
    void RandomFill(bool Fixed, int Max);
    void LinearFill(bool Fixed);
    // The checker is referred to, not owned: it is forgotten when it goes away.
    void SetCellChecker(TRedIzevozUvuvCheck* Value);

protected:
    TCellProperties* CopyCellRecord(const TCellProperties& Source, int ACol, int ARow) override;

private:
    // ---- shared cell settings (VerAvurSharedCells.cpp) ----
    // The settings of a cell that has no record or shares one, as a key; false for a cell
    // with a record of its own. The key's comment may lie beside the column: it holds
    // until the column takes another record.
    bool SharedSettingsOf(int ACol, int ARow, TSharedCellView& Key);
    // Repaints a cell whose settings changed, with the display cells it shows in.
    void RepaintCellSettings(int ACol, int ARow);
    // The shared record of Key, made when new; null when the grid shares no more. ACol,
    // the column of the cell that takes it, keeps the column's last two records at hand:
    // a table's cells are set row by row, each column's alike.
    TCellProperties* SharedRecordOf(const TSharedCellView& Key, int ACol = -1) {
        // Mostly the column's latest: checked here, before any call.
        if (ACol >= 0 && static_cast<std::size_t>(ACol) < FSharedByColumn.size())
            for (const TSharedColumnRecent<TSharedCellEntry>& r : FSharedByColumn[static_cast<std::size_t>(ACol)])
                if (r.Holds(Key)) return r.Record;
        return FindSharedRecord(Key, ACol);
    }
    // SharedRecordOf past the column's last two records.
    TCellProperties* FindSharedRecord(const TSharedCellView& Key, int ACol);
    using TSharedCellEntry = std::pair<const TSharedCellKey, TCellProperties*>;
    std::unordered_map<TSharedCellKey, TCellProperties*, TSharedCellHash, TSharedCellEqual> FSharedCells;
    // Per column, the entries of FSharedCells it took last, the latest first (entries stay
    // until ReleaseUnheldSharedRecords, which forgets these first).
    std::vector<std::array<TSharedColumnRecent<TSharedCellEntry>, 2>> FSharedByColumn;

    // The region of the fills, the highlight variants and finding: all cells with Fixed,
    // else the normal ones.
    TRect FillRegion(bool Fixed);
    // Tagging and untagging over a column, a row or the whole region (Fixed as for FillRegion).
    void TagInCol(const String& Tag, bool Fixed, bool DoCase, int ACol, const String& HiText);
    void TagInRow(const String& Tag, bool Fixed, bool DoCase, int ARow, const String& HiText);
    void TagInGrid(const String& Tag, bool Fixed, bool DoCase, const String& HiText);
    void UntagInCol(const String& Tag, bool Fixed, int ACol);
    void UntagInRow(const String& Tag, bool Fixed, int ARow);
    void UntagInGrid(const String& Tag, bool Fixed);
    // Trades the texts and objects of two stored cells.
    void SwapGridCells(int ACol1, int ARow1, int ACol2, int ARow2);
    // Runs Sort with the scratch rows added and the hidden columns shown (Locked: also
    // with painting off, the cursor parked and column 0 kept). The row and column
    // counts, the column-0 texts and the update count come back as they were however the
    // sort ends, a handler raising during it included.
    void RunSort(bool Locked, bool ReportRow, const std::function<void()>& Sort);
    // The release steps that lead to a header click sort.
    void ReleaseSort(int ACol, int ARow, int X, bool Moved, TShiftState Shift);
    void CopyToPivot(int ARow, int Pivot);
    int FSortSign = 0;
    int FSortHiddenShown = 0;
    int FSortTrackedRow = -1;
    int FFilterFixedRows = 0;
    String FFindText;
    WideString FFindWideText;
    TFindParameters FFindParams;
    TPoint FLastFound{-1, -1};
    // Typing outside edit mode finds the row whose sorted-column text starts with what
    // was typed (Navigation.AutoGotoWhenSorted).
    void TypingSearch(char Key);
    String FTypedSearch;

public:

    // ---- window messages, timer, wheel and zoom (VerAvurWindow.cpp, VerAvurFocus.cpp) ----
    // StartUpdate raises the update count without switching redrawing off; ResetUpdate
    // sets it to 0 (ending an outer BeginUpdate without its redraw).
    void StartUpdate() { ++FUpdateCount; }
    void ResetUpdate() { FUpdateCount = 0; }
    bool LockFlag() const { return FUpdateCount != 0; }
    void SetLockFlag(bool Value) { Value ? BeginUpdate() : EndUpdate(); }
    // Widens every column and heightens every row by Delta while the zoom total stays
    // within -10 .. 10; a size that would fall to 0 or below stays. The cells' fonts grow
    // by the total as they are painted and measured for sizing.
    void Zoom(int Delta);
    int ZoomTotal() const { return FZoomTotal; }
    // Grows AFont by Points, keeping it at least one point high.
    static void GrowFont(TFont* AFont, int Points);
    bool BlinkPhase() const { return FBlinkPhase; }
    bool Panning() const { return FPanning; }
    TPoint HintCell() const { return FHintCell; }
    // Set when a popup edit-link editor hands the focus back: the next focus the grid
    // receives is taken without the focus steps, and clears the mark.
    bool PopupExitMark() const { return FPopupExitMark; }
    void SetPopupExitMark(bool Value) { FPopupExitMark = Value; }
    // Builds the hint of the cell under HintInfo's cursor position.
    void ShowHintProc(String& HintStr, bool& CanShow, THintInfo& HintInfo);
    // The window procedure an edit link gives its control: Tab and the arrows reach it.
    void SubclassProc(TWinControl* Control, TMessage& Message);

    // ---- scroll bars, stretching and the footer (VerAvurScrollBars.cpp, VerAvurStretch.cpp,
    // VerAvurFooterCalc.cpp) ----
    void ScreenToCell(TPoint P, int& ACol, int& ARow);
    void StretchRightColumn() { StretchColumn(-1); }
    void UpdateHScroller();
    void UpdateVScroller();
    bool FlatActive() const { return FFlatActive; }
    void FlatInit();
    void FlatDone();
    void FlatUpdate();
    void FlatShowScrollBar(int Bar, bool Show);
    void FlatSetScrollInfo(int Bar, const SCROLLINFO& Info, bool Redraw);
    void FlatSetScrollProp(int Index, int Value, bool Redraw);
    void UpdateType();
    void UpdateColor();
    void UpdateWidth();
    void SetScrollBars(TScrollStyle Value);
    virtual void UpdateColSize(int ACol, int& AWidth);
    // -1: every column.
    void CalcFooter(int ACol) { DoCalcFooter(ACol); }
    virtual void DoCalcFooter(int ACol);
    void FloatFooterUpdate() override;
    // The footer template with each "<#N>" field replaced by the text of column N of the
    // current row; a field that is no number, or has no closing ">", is dropped.
    String HTMLColReplace(const String& Template);
    virtual void SelectionChanged(int ALeft, int ATop, int ARight, int ABottom);

    // ---- row and column moving (VerAvurMoving.cpp) ----
    // Runs the move notifications as a drop of a dragged header does.
    void MoveColumn(int FromIndex, int ToIndex);
    void MoveRow(int FromIndex, int ToIndex);
    void ThemeAdapt();
    void LoadColSizes();
    void SaveColSizes();
    void StretchColumn(int ACol);
    void CellControlsUpdate();

    // Mostly for the editing control: the next Invalidate does nothing.
    bool SkipNextInvalidate() const { return FSkipNextInvalidate; }
    void SetSkipNextInvalidate(bool Value) { FSkipNextInvalidate = Value; }
    bool EditingSuspended() const { return FEditingSuspended; }
    void SetEditingSuspended(bool Value) { FEditingSuspended = Value; }
    bool IsWinXP() const { return FIsWinXP; }
    bool IsComCtl6() const { return FIsComCtl6; }
    UINT WheelMessage() const { return FWheelMessage; }
    int WheelScrollLines() const { return FWheelScrollLines; }
    int KeptFixedRows() const { return FKeptFixedRows; }
    TCursor NormalCursor() const { return FNormalCursor; }
    // Limits of the automatic sizing of rows and columns.
    int MinRowHeight() const { return FMinRowHeight; }
    int MinColWidth() const { return FMinColWidth; }
    TColor BrioGradFrom() const { return FBrioGradFrom; }
    TColor BrioGradTo() const { return FBrioGradTo; }
    UINT_PTR TimerID() const { return FTimerID; }
    bool ColumnVisible(int ACol) const;
    TFooterPanel* FooterPanel() const { return FFooterPanel; }
    TPopupButton* PopupButton() const { return FPopupButton; }
    TGridTransEdit* FixedCellEdit() const { return FFixedCellEdit; }
    TArrowWindow* ArrowWindow(int Dir) const { return FArrows[Dir]; }
    TColor GetArrowColor() const;
    void SetArrowColor(TColor Value);
    TSortIndexList* SortIndexes() const { return FSortIndexes.get(); }
    TControlList* ControlList() const { return FControlList.get(); }
    TCollection* HiddenRowStore() const { return FHiddenRows.get(); }
    THTMLHintWindow* HintWindow() const { return FHintWindow; }
    THTMLPictureCache* PictureCache() const { return FPictureCache.get(); }

    // Footer rows and fixed right columns are fixed; otherwise GetCellFixed asks (fixed
    // rows kept for an emptied grid and the owner) for the merged cell's base.
    bool IsFixed(int ACol, int ARow) override;
    // A freed change notifier leaves the list.
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void DrawGradient(TCanvas* Canvas, TColor FromColor, TColor ToColor, int Steps, TRect R,
                      bool Direction) override;

protected:
    // Paints the cells and, while a cell is edited, frames the edited cell.
    void Paint() override;
    // How far the content stage draws past a cell's edges (see DrawGridCell).
    TCellReach CellPaintReach(int ACol, int ARow, bool Fixed) override;
    // Takes WM_NCPAINT to WMNCPaint; everything else goes on as before.
    void WndProc(TMessage& Message) override;
    void WMTimer(TMessage& Message) override;
    void WMSize(TMessage& Message) override;
    void WMHScroll(TMessage& Message) override;
    void WMVScroll(TMessage& Message) override;
    void WMSetFocus(TMessage& Message) override;
    void WMKillFocus(TMessage& Message) override;
    void DoEnter() override;
    void DoExit() override;
    bool DoMouseWheelDown(TShiftState Shift, TPoint MousePos) override;
    bool DoMouseWheelUp(TShiftState Shift, TPoint MousePos) override;
    void TopLeftChanged() override;
    bool CanScrollInPlace() const override;
    void SizeChanged(int OldColCount, int OldRowCount) override;
    void ColWidthsChanged() override;
    void RowHeightsChanged() override;
    void RowMoved(int FromIndex, int ToIndex) override;
    // The platform's frame, then the grid's own frame of the looks that have one.
    void WMNCPaint(TMessage& Message);
    void NCPaintProc();
    void CreateWnd() override;
    // Keeps the grid's per-column data (order, widths, sort columns, cursor) in step with
    // every column move, then moves the texts.
    void ColumnMoved(int FromIndex, int ToIndex) override;
    void DestroyWnd() override;
    // The handler the grid puts on its owner window's OnResize; it calls the one that
    // was there before.
    void GridResize(TObject* Sender);
    friend struct TGridResizeHook;

private:
    // Painting steps of one cell (TCellPaint carries what they share).
    void DrawCellTextPart(TCellPaint& P);
    void DrawCellGraphicPart(TCellPaint& P);
    void DrawCellBorders(TCellPaint& P);
    void DrawFixedCellEdges(TCellPaint& P);
    void DrawTreeLines(TCellPaint& P);
    void DrawCellBackGround(TCellPaint& P, const TRect& TR);
    void DrawSelectionFrame(TCellPaint& P, const TRect& TR);
    void DrawRadioGlyph(TCellPaint& P, const TRect& Rect, int Count, int Index, TStrings* Strings, bool Disabled,
                        bool Horizontal);
    void DrawNodeMark(TCellPaint& P);
    void DrawProgressBar(TCellPaint& P);
    void DrawCellButton(TCellPaint& P, TRect GR);
    // The graphic stage's steps by object kind; GR is where the object stands.
    void DrawCellBitmap(TCellPaint& P, const TRect& GR);
    void DrawCellCheckBox(TCellPaint& P, const TRect& GR, int TextRoom);
    void DrawRotatedText(TCellPaint& P);
    void DrawImageRow(TCellPaint& P, const TRect& GR);
    void DrawCellComment(TCellPaint& P);
    // The cell reserves room for a sort mark; MarkShown: the mark itself is drawn.
    bool IsSortIndicatorCell(int RC, int ARow, bool& MarkShown);
    // The cell's integer value for painting: a text that is no integer paints as 0.
    int PaintInts(int ACol, int ARow);

    // The record of hidden real row ARow, or null.
    TGridItem* HiddenRowItem(int ARow) const;
    // Its texts and cell records to change, or null.
    TStrings* HiddenRowCells(int ARow) const;
    // Grow the selection flags to the index after checking it.
    void CheckRowSelectIndex(int ARow) const;
    void CheckColSelectIndex(int ACol) const;
    // The flags as they are, without a check: false past the list's end.
    bool RowInSelectSet(int ARow) const;
    bool ColInSelectSet(int ACol) const;
    int SelectedCellIndex(int ACol, int ARow) const;
    // The row UnSortedCell reaches for ARow.
    int UnSortedCellRow(int ARow) const;
    // Window steps: the wheel, panning, the blink and hover ticks, the cell hint.
    bool HandleWheel(TMessage& Message);
    bool HandlePanning(TMessage& Message);
    void PanStep();
    void DrawIntelliFocusPoint();
    void EraseIntelliFocusPoint();
    void BlinkTick();
    void HoverTick();
    void ScrollMessageSteps(TMessage& Message, bool Vertical);
    // The enhanced move: the display while dragging and the drop.
    void ShowMoveDisplay(int X, int Y);
    bool DropEnhancedMove(int X, int Y);
    void HideMoveDisplay();
    void EndPlatformGesture();
    void PaintFooterPanel(TFooterPanel* Panel);
    friend class TFooterPanel;
    // Takes the grid's handler out of its owner form's chain of resize handlers.
    void UnhookOwnerResize();
    bool ColumnOrderIsPermutation() const;
    void FontChangedRepaint(TObject* Sender);
    void HeadersChanged(TObject* Sender);
    void MergedColumnsChanged(TIntList* Sender, int ACol, int ARow);
    // Row plumbing shared by the hide, show and row operations: whole rows are the real
    // columns 0 .. AllColCount - 1 with their slots (records travel, none is freed).
    TGridItem* HiddenItem(int Index) const;
    int HiddenBefore(int ARow) const;  // records with a real index below ARow
    void MoveWholeRow(int FromRow, int ToRow);
    void EmptyWholeRow(int ARow);  // lets go of the records without freeing them
    // Lets go of the cell records of rows FromRow .. ToRow - 1 in every real column, each
    // freed with its graphic unless another cell still holds it: rows that leave the
    // grid, or rows cut off earlier that come back only to be written over.
    void FreeWholeRows(int FromRow, int ToRow);
    // The row count raised by Count for rows the caller fills: the rows that come back
    // from beyond the old count lose what the store kept of them.
    void GrowForFilledRows(int Count);
    void SaveRowTo(TGridItem* Item, int ARow);
    void RestoreRowFrom(TGridItem* Item, int ARow);
    // Shows Count hidden rows whose records start at list position First and whose
    // real indexes follow one another.
    void ShowHiddenRun(int First, int Count);
    // The last row of the run of rows from ARow that vertically merged cells tie together
    // (ARow when none does); Above tells that a block of the run starts above ARow.
    int TiedRowsEnd(int ARow, bool& Above);
    // Sorts rows L..R: with PlainSort while no merged cells tie rows together; otherwise
    // each tied run moves whole, the runs put in the stable order of Order on their first
    // rows (negative: the first row's run goes first); a run reaching over L or R stays.
    void SortTiedRows(int L, int R, const std::function<int(int, int)>& Order,
                      const std::function<void(int, int)>& PlainSort);
    // Frees the records of hidden rows that lie past the shown rows' end (RowCount cut
    // below them): more shown rows before a record than there are rows.
    void DropHiddenRowsPastEnd();
    // The flag of displayed row ARow in the row set (by real row when persistent).
    bool DisplayRowFlag(int ARow) const;
    // The row selection entry of a removed row goes, so the flags below move up.
    void DropRowSelectEntry(int Index);
    void MoveWholeCol(int FromCol, int ToCol);
    // A cell's number for the statistics: false for texts that are no number; Empty
    // tells an empty cell (read as 0).
    bool StatValue(int ACol, int ARow, bool RealRows, double& Value, bool& Empty);
    void MultiImageChanged(TIntList* Sender, int ACol, int ARow);
    // The cell's horizontal alignment as the cell and the owner decide it.
    TAlignment ResolvedAlignment(int ACol, int ARow);

    // Tree rows: the node of display row ARow (or null); the last real row of its group;
    // the column-0 record of real row ARow, shown or hidden (made when Make is set).
    TCellGraphic* NodeAt(int ARow);
    int NodeGroupLast(int ARow);
    TCellProperties* RealRowRecord(int ARow, bool Make);
    void AddRealLevel(int ARow, int Delta);
    // Grouping: the colours and merge of a header or summary row.
    void StyleGroupRow(int ARow, int HeaderCol, bool Header, bool AsRGB);

    // Objects created with the grid, in the order of creation.
    TFooterPanel* FFooterPanel = nullptr;          // owned as a component
    TFloatingFooter* FFloatingFooter = nullptr;
    std::unique_ptr<TPrintSettings> FPrintSettings;
    std::unique_ptr<THTMLSettings> FHTMLSettings;
    std::unique_ptr<TSortSettings> FSortSettings;
    std::unique_ptr<TDragDropSettings> FDragDropSettings;
    std::unique_ptr<TControlLook> FControlLook;
    std::unique_ptr<TNavigation> FNavigation;
    std::unique_ptr<TColumnSize> FColumnSize;
    std::unique_ptr<TCellNode> FCellNode;
    std::unique_ptr<TBands> FBands;
    std::unique_ptr<TSizeWhileTyping> FSizeWhileTyping;
    std::unique_ptr<TMouseActions> FMouseActions;
    std::unique_ptr<TGrouping> FGrouping;
    std::unique_ptr<TStringList> FColumnHeaders;
    std::unique_ptr<THTMLPictureCache> FPictureCache;
    std::unique_ptr<TFont> FFixedFont;
    std::unique_ptr<TFont> FActiveCellFont;
    std::unique_ptr<TStringList> FRowHeaders;
    std::unique_ptr<TStringList> FSortScratch;
    std::unique_ptr<TStringList> FLookupItems;
    std::unique_ptr<TList> FRowSelect;
    std::unique_ptr<TList> FColSelect;
    std::unique_ptr<TSortIndexList> FSortIndexes;
    std::unique_ptr<TIntList> FSortCrossRef;
    std::unique_ptr<TIntList> FSortRef;
    std::unique_ptr<TIntList> FMergedColumns;
    std::unique_ptr<TIntList> FSelectedCells;
    std::unique_ptr<TBitmap> FRowIndicator;
    TRichEdit* FPaintRichEdit = nullptr;            // owned as a component; hidden, renders rich-text cells
    std::unique_ptr<TBackGround> FBackGround;
    THTMLHintWindow* FHintWindow = nullptr;         // owned as a component
    std::unique_ptr<TControlList> FControlList;
    std::unique_ptr<TCollection> FHiddenRows;
    std::unique_ptr<TFilter> FFilter;
    std::unique_ptr<TList> FChangeNotifiers;
    std::unique_ptr<TIntList> FColumnOrder;
    std::array<TArrowWindow*, 4> FArrows{};         // owned as components, not in a designer
    TPopupButton* FPopupButton = nullptr;
    TGridTransEdit* FFixedCellEdit = nullptr;

    // State of its own.
    bool FIsWinXP = false;
    bool FIsComCtl6 = false;
    UINT FWheelMessage = 0;
    int FWheelScrollLines = 0;
    int FKeptFixedRows = 1;
    TCursor FNormalCursor = crDefault;
    bool FEditingSuspended = false;
    bool FSkipNextInvalidate = false;
    String FCheckTrueText, FCheckFalseText;
    char FPasswordChar = '*';
    TNotifyEvent FOldOwnerResize;
    bool FHadOwnerResize = false;
    bool FResizeHooked = false;
    int FOwnerWidth = 0, FOwnerHeight = 0;
    std::array<bool, 512> FVisibleCol{};
    std::array<SmallInt, 512> FHiddenColWidths{};
    int FNumHiddenColumns = 0;
    int FLastReportedRow = -1;
    int FNodeCount = 0;
    int FGroupColumn = -1;
    int FGroupWidth = 0;
    String FGroupHeader;
    bool FExportFixedCells = true;
    bool FExportHiddenCells = false;
    bool FExportFormatted = true;
    bool FExportMarkup = true;
    bool FRowMoving = false;
    bool FSelectionHidden = false;
    TGridRect FSavedSelection{};
    bool FSelectionSaved = false;
    String FGridClassName;
    UINT_PTR FTimerID = 0;
    TGridCoord FTopLeft{};
    int FUpdateCount = 0;
    int FMinRowHeight = 0, FMinColWidth = 0;
    TColor FBrioGradFrom = clWhite;
    TColor FBrioGradTo = clWhite;
    TPoint FXYOffset{2, 2};
    TGridPrintState FPrintState;
    // Window state: zoom, blink phase, panning, the resize memory, the hint cell.
    int FZoomTotal = 0;
    bool FBlinkPhase = false;
    bool FPanning = false;
    TPoint FPanOrigin{};
    TCursor FPanOldCursor = crDefault;
    int FPrevWidth = 0;
    bool FInSizeScrollBars = false;
    TPoint FHintCell{-1, -1};
    bool FFlatActive = false;
    bool FStretchArmed = false;
    bool FScrollHintShown = false;
    bool FGridMoveCall = false;
    bool FPopupExitMark = false;

    bool FFixedRowAlways = false;
    bool FFixedColAlways = false;
    int FFixedFooters = 0;
    int FFixedRightCols = 0;
    int FFixedRowHeight = 21;
    bool FWordWrap = true;
    bool FAutoSizeCells = false;
    bool FIntegralHeight = false;
    bool FSizeWithForm = false;
    bool FFlat = false;
    bool FFixedAsButtons = false;
    bool FActiveCellShow = false;
    TColor FActiveCellColor = clGray;
    TColor FActiveCellColorTo = clNone;
    TColor FSelectionColor = 0xEACAB6;
    TColor FSelectionTextColor = clBlack;
    bool FSelectionRectangle = false;
    bool FSelectionResizer = false;
    bool FSelectionRTFKeep = false;
    bool FShowSelection = true;
    bool FMouseRangeSelecting = false;
    bool FHideFocusRect = false;
    TImageList* FGridImages = nullptr;
    TPictureContainer* FPictureContainer = nullptr;
    bool FEnableHTML = true;
    std::vector<bool> FPlainTextCols;
    bool FPlainText = false;
    bool FEnableBlink = false;
    bool FHovering = false;
    bool FURLShow = false;
    bool FURLFull = false;
    bool FURLEdit = false;
    TColor FURLColor = clBlue;
    bool FAutoNumAlign = false;
    bool FEnhTextSize = false;
    bool FMultilinecells = false;
    String FFloatFormat = "%.2f";
    bool FAutoThemeAdapt = false;
    TColor FHintColor = clInfoBk;
    bool FHintShowCells = false;
    bool FHintShowLargeText = false;
    bool FHintShowSizing = false;
    bool FHTMLHint = false;
    bool FAnchorHint = false;
    TScrollType FScrollType = ssNormal;
    TColor FScrollColor = clNone;
    int FScrollWidth = 0;
    bool FScrollProportional = false;
    bool FScrollSynch = false;
    TScrollHintType FScrollHints = shNone;
    bool FFilterActive = false;
    bool FLookup = false;
    bool FLookupCaseSensitive = false;
    bool FLookupHistory = false;
    bool FEnableWheel = true;
    TIntelliPan FIntelliPan = ipVertical;
    bool FIntelliZoom = true;
    bool FEnhRowColMove = true;
    bool FEditWithTags = false;
    int FMaxEditLength = 0;
    bool FExcelStyleDecimalSeparator = false;
    bool FOemConvert = false;
    char FCSVSeparator = '\0';
    bool FCSVQuoteEmpty = true;
    bool FCSVQuoteAll = false;
    bool FCSVTildeCodes = false;
    TRedIzevozUvuvCheck* FCellChecker = nullptr;
    TVAlignment FVAlignment = vtaTop;
    TGridLook FLook = glXP;

    // ---- editing control and validation (VerAvurEditing.cpp, VerAvurAdvance.cpp) ----
public:
    // Whether the cell (real column) may be edited now: goEditing (or its suspension, or
    // MouseActions.RangeSelectAndEdit), the read-only property and OnCanEditCell, not fixed.
    bool IsEditable(int ACol, int ARow);
    bool IsPassword(int ACol, int ARow);
    void ShowEditControl(int ACol, int ARow);
    void HideEditControl(int ACol, int ARow);
    // Opens the editor of the current cell through the keyboard path (a posted F2).
    void ShowCellEdit();
    void HideCellEdit() { HideEditControl(Col(), Row()); }
    // Stores an edited value: the platform's edit-text step (OnSetEditText), then Cells.
    virtual void UpdateEditingCell(int ACol, int ARow, const String& Value);
    // The current cell gets back the text it had when it became current.
    virtual void RestoreCache();
    void UpdateActiveCells(int OldCol, int OldRow, int NewCol, int NewRow);
    // Moves on from (ACol, ARow) after Enter as Navigation says; one full pass over the
    // normal cells at most, the cursor staying where it was when nothing is editable.
    void AdvanceEdit(int ACol, int ARow, bool Always, bool ShowEditor, bool Forward, bool Repeated);
    virtual void InitValidate(int ACol, int ARow);
    virtual bool ValidateCell(const String& Value);
    virtual bool ValidateCellWide(const WideString& Value);
    virtual void CellsLoaded();
    virtual void UpdateCell(int ACol, int ARow);
    // Operations the editors call.
    void TabEdit(bool Backward);
    int FixedColsVis();
    int NumFixedRightVis();
    void ShowInplaceEdit();
    void HideInplaceEdit();
    void DoneEditing();
    void DoneInplaceEdit(Word Key, TShiftState Shift);
    // Fires OnEllipsClick for the current cell (real column) and answers the text.
    String EllipsClick(const String& Text);
    // Rich-text cells: the cell's rich text into the control's lines (an empty cell
    // clears them), the control's content as rich text into the cell, and as a text.
    void CellToRich(int ACol, int ARow, TRichEdit* RichEdit);
    void RichToCell(int ACol, int ARow, TRichEdit* RichEdit);
    String RichToString(TRichEdit* RichEdit);
    // The grid's hidden rich edit, made on first use: it renders, measures and reads
    // rich-text cells for painting, sizing, printing and the selected text.
    TRichEdit* HiddenRichEdit();
    // The size the hidden rich edit's content asks for when the edit is Width pixels
    // wide without word wrap; false when it cannot say (no window to measure with).
    bool RichRequiredSize(int Width, TPoint& Size);
    // Hooks for descendants; nothing here.
    virtual void EditProgress(const String&, TPoint, int) {}
    virtual void SetCellSelectMode(bool) {}
    // The item a list combo opens on when the cell's text is not among its items (-1: 0).
    void SetComboSelection(int Index) { FComboSelection = Index; }
    int ComboSelection() const { return FComboSelection; }
    // Editing state the editors read.
    TEditorType CurrentEditor() const { return FEditorType; }
    bool EditActive() const { return FEditActive; }
    void SetEditActive(bool Value) { FEditActive = Value; }
    bool ValidationPending() const { return FValidationPending; }
    void SetValidationPending(bool Value) { FValidationPending = Value; }
    const String& CachedCellText() const { return FCachedCell; }
    TWinControl* ActiveEditControl() const { return FActiveEditControl; }
    TGridEditorSet* EditorSet() const { return FEditorSet.get(); }
    TInplaceEdit* PlainEditor() const { return InplaceEditor(); }
    // The platform's key steps of the grid itself, for the editors that hand keys over.
    void GridKeyDown(Word& Key, TShiftState Shift) { KeyDown(Key, Shift); }
    void GridKeyPress(char& Key) { KeyPress(Key); }
    void GridHideEditor() { HideEditor(); }
    int GetEditLimit() override;
    String GetEditText(int ACol, int ARow) override;
    void SetEditText(int ACol, int ARow, const String& Value) override;

protected:
    bool SelectCell(int ACol, int ARow) override;
    bool CanEditShow() override;
    TInplaceEdit* CreateEditor() override;
    void KeyPress(char& Key) override;
    void Click() override;

private:
    void MakeEditors();
    std::unique_ptr<TGridEditorSet> FEditorSet;
    TEditorType FEditorType = edNormal;
    bool FEditActive = false;
    TWinControl* FActiveEditControl = nullptr;
    bool FPlainEditorPending = false;
    String FCachedCell;
    bool FValidationPending = false;
    bool FValidating = false;
    int FValidateCol = 0, FValidateRow = 0;
    String FValidateText;
    WideString FValidateWideText;
    bool FCellChangingSuppressed = false;
    int FAdvanceStartCol = 0, FAdvanceStartRow = 0;
    char FEditStartChar = 0;
    bool FEndingEdit = false;
    int FComboSelection = -1;
    // ---- the combo editor's items and notifications (VerAvurComboItems.cpp) ----
public:
    // The item list combo cells offer (the combo editor's); without editors these do
    // nothing and answer False or 0.
    void ClearComboString();
    void AddComboString(const String& S);
    void AddComboStringObject(const String& S, TObject* AObject);
    bool RemoveComboString(const String& S);
    bool SetComboSelectionString(const String& S);
    int GetComboCount();
    // The grid's date picker editor, or null when it was not made.
    TDateTimePicker* GetDateTimePicker();
    // The combo editor's selection changed: OnComboChange, then OnComboObjectChange.
    void ComboChange();

    // The application's editor for edCustom cells; the grid holds it, the application
    // owns it.
    TEditLink* EditLink() const { return FEditLink; }
    void SetEditLink(TEditLink* Value) { FEditLink = Value; }

private:
    friend class TEditLink;
    HWND EditLinkControlHandle() const;
    TWinControl* ShowEditLink(int ACol, int ARow, const TRect& R, const String& Text);
    void HideEditLink(int Real, int ARow);
    TEditLink* FEditLink = nullptr;
    TStrings* ComboItems() const;
    // Combo selection, close-up and edit-change notifications of the cell editors.
    void ComboNotification(TMessage& Message);
    // ---- keyboard and mouse (VerAvurKeys.cpp, VerAvurMouse.cpp, VerAvurMouseMove.cpp,
    // VerAvurMarkupControls.cpp) ----
public:
    // Row actions of the Insert, Delete and Down keys; insert and delete fire their events.
    void DoAppendRow();
    void DoInsertRow(int ARow);
    void DoDeleteRow(int ARow);
    // The fixed-cell editor over (ACol, ARow), opened when OnCanEditCell grants it.
    void StartFixedEdit(int ACol, int ARow);
    // A press on a radio group at offsets from its cell's top-left (ACol a real column).
    void HandleRadioClick(int ACol, int ARow, int XOffset, int YOffset);
    // Invalidates the union of the rectangle's top-left and bottom-right cells.
    void InvalidateGridRect(const TGridRect& R);
    // The cells picked one by one (MouseActions.DisjunctCellSelect).
    int GetSelectedCellsCount();
    TPoint GetSelectedCell(int Index) const;
    void ClearSelectedCells();
    // Clipboard operations of the clipboard keys and the fill handle, through the
    // exchange hooks (VerAvurExchange.h).
    virtual void CutSelectionToClipboard();
    virtual void CopySelectionToClipboard();
    virtual void PasteSelectionFromClipboard();
    // Whether an OLE drag is armed by a press on the selection.
    bool OleDragArmed() const { return FOleDragArmed; }
    // A press with MouseActions.CaretPositioning asks the editor it opens to put its caret
    // at the press point; the editor forgets the request once it has done so.
    bool CaretClickPending() const { return FCaretClickPending; }
    void SetCaretClickPending(bool Value) { FCaretClickPending = Value; }
    // What the pointer last moved over (TGridCursorState). The list-view look's hot cell
    // ((-1, -1) none), and whether a fixed column's right border is under the pointer.
    TGridCursorState CursorState() const { return FCursorState; }
    TPoint HotCell() const { return FHotCell; }
    bool InFixedColSizeZone() const { return FFixedSizeZone; }
    // A markup BUTTON control held down, and its cell (real column).
    bool MarkupButtonPressed() const { return FMarkupButtonPressed; }
    TPoint MarkupButtonCell() const { return FMarkupButtonCell; }
    // Markup form controls of a cell: entering one (edit, password, mask and combo
    // controls get their editor with the markup-cell controls) and leaving the active one.
    virtual void ControlEnter(const String& Text, const String& CtrlType, const String& CtrlID,
                              const String& CtrlValue, const TRect& R, int ACol, int CellCol, int ARow);
    virtual void ControlExit(TObject* Sender);
    // Enters the cell's next control after ControlID that takes typed input (the first
    // for an empty ID); with none left the grid takes the focus.
    void AdvanceHTMLEdit(int ACol, int ARow, const String& ControlID);
    String ActiveControlType() const { return FActiveControlType; }
    bool ControlEntered() const { return FControlEntered; }
    // Whether (X, Y) lies within 3 pixels of a header cell's side border (goColSizing)
    // or of a fixed-column cell's top or bottom border (goRowSizing).
    bool InSizeZone(int X, int Y);

protected:
    void KeyDown(Word& Key, TShiftState Shift) override;
    void KeyUp(Word& Key, TShiftState Shift) override;
    void WMChar(TMessage& Message) override;
    void WMLButtonDown(TMessage& Message) override;
    void WMLButtonUp(TMessage& Message);
    void WMLButtonDblClk(TMessage& Message);
    void WMRButtonDown(TMessage& Message);
    void WMRButtonUp(TMessage& Message);
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void CalcSizingState(int X, int Y, TGridState& State, int& Index, int& SizingPos, int& SizingOfs,
                         TGridDrawInfo& FixedInfo) override;
    void WMSetCursor(TMessage& Message) override;
    void CMCursorChanged(TMessage& Message);
    void CMMouseLeave(TMessage& Message);
    void CMDialogChar(TMessage& Message);
    // Takes the mouse and cursor messages the grid handles itself; False for the others.
    bool MouseMessage(TMessage& Message);

private:
    // What the markup of a cell has under a point: an anchor, or a form control.
    struct TMarkupHit {
        String Anchor, ControlID, ControlValue, ControlType;
        TRect ControlRect{};
    };
    bool HitMarkup(int ACol, int ARow, int RC, const TRect& R, int X, int Y, TMarkupHit& Hit);
    void PressAnchorOrControl(int ACol, int ARow, int RC, const TRect& R, int X, int Y, bool& Hit);
    void OpenAnchor(int ARow, int ACol, const String& Anchor);
    void FireSelectionChanged(const TGridRect& Before);
    // Key-down steps (VerAvurKeys.cpp).
    bool SkipFixedCells(Word& Key);
    void OperateStaticEdit(Word Key, int RC);
    bool KeyHandledAlone(Word& Key, TShiftState Shift, bool HasFooter, bool RowSelectMode);
    void AppendRowOnDown(bool HasFooter);
    void KeyAfterPlatform(Word Key, TShiftState Shift, int RC, bool HasFooter, bool RowSelectMode);
    bool ClipboardKey(Word Key, TShiftState Shift);
    bool InsertRowKey();
    void SelectAllKey();
    void KeepDisjunctSelections(Word Key, TShiftState Shift);
    bool DeleteRowKey(bool HasFooter);
    TGridRect FLastSelection{};
    bool FLeftDown = false;
    TPoint FPressPoint{};
    TPoint FPressedCell{-1, -1};
    bool FOleDragArmed = false;
    bool FCaretClickPending = false;
    bool FAlreadySelected = false;
    bool FBorderDblClicked = false;
    bool FColumnResized = false;
    bool FLineMoved = false;
    // Pointer steps of the move handling (VerAvurMouseMove.cpp).
    void TrackHotCell(int ACol, int ARow);
    void DragHeaderSelection(int ACol, int ARow, int Y, bool& ScrolledUp);
    void TrackFixedColBorders(int X, int ACol, int ARow);
    bool OnFillHandle(int X, int Y);
    void ChooseCursor(int X, int Y, int ACol, int ARow, bool ScrolledUp);
    void ShowSizingHint(int X, int Y);
    void HideSizingHint();
    void EndFixedColSizing(int X);
    // Press steps (VerAvurMouse.cpp), in the order a press tries them.
    void PressFillHandle(TMessage& Message);
    void NotePress(TPoint P, int ACol, int ARow);
    void PressFixedAsButton(int ACol, int ARow, const TRect& R);
    bool PressNodeRadioOrDrag(int ACol, int ARow, int RC, const TRect& R, int X, int Y);
    bool PressNodeGlyph(int ARow);
    void PressCellButton(int ACol, int ARow, TPoint P);
    void PressDisjunctSelections(int ACol, int ARow, TShiftState Live);
    void PressHeaderSelection(int ACol, int ARow);
    bool PressCheckBox(int ACol, int ARow, int RC, TPoint P, TShiftState Live);
    void PressPlainCell(TMessage& Message, int ACol, int ARow, int RC, const TRect& R, bool Direct);
    void DrawFixedButtonEdge(bool Down);
    bool FPressedInside = false;
    int FPressLeftCol = 0;
    int FMovingIndex = -1;
    TPoint FLastMoveTarget{-1, -1};
    TPoint FPressOffset{};
    TPoint FSizingCell{-1, -1};
    int FSizingCellWidth = 0, FSizingCellHeight = 0;
    TPoint FSizingCellOffset{};  // press point less the sizing cell's right and bottom edges
    bool FFixedPressed = false;
    TRect FPressedRect{};
    bool FSelectionResizing = false;
    TGridRect FDragSource{};
    int FHeaderAnchor = -1;
    TGridCursorState FCursorState = gcNone;
    bool FCursorByGrid = false;
    bool FFixedSizeZone = false;
    int FSizedFixedCol = -1;
    bool FFixedSizing = false;
    int FSizingLineX = 0;
    TPoint FHotCell{-1, -1};
    String FHoveredAnchor;
    bool FSizingHintShown = false;
    bool FMarkupButtonPressed = false;
    TPoint FMarkupButtonCell{-1, -1};
    bool FControlEntered = false;
    TPoint FActiveControlCell{-1, -1};
    String FActiveControlID, FActiveControlType;

    // ---- clipboard and drag and drop (VerAvurExchange.cpp; the work is in the editors) ----
public:
    // Stores one pasted value at store column RemapCol(ACol), repainting the display
    // cell when columns are hidden.
    virtual void PasteInCell(int ACol, int ARow, const String& Value);
    // Hooks after a paste and on a cell's selection; nothing here.
    virtual void PasteNotify(TPoint /*Origin*/, TGridRect /*R*/, TClipOperation /*Operation*/) {}
    virtual void CellSelect(int /*ACol*/, int /*ARow*/) {}
    // A copied text of several lines goes with each CR LF as byte 11, in double quotes.
    bool ClipboardQuotedLines() const { return FClipboardQuotedLines; }
    void SetClipboardQuotedLines(bool Value) { FClipboardQuotedLines = Value; }
    // The top-left cell of the last copied block, and whether the last was a copy (else
    // a cut); whether the paste going on covers the whole grid (else the selection).
    TPoint ClipCopyOrigin() const { return FClipCopyOrigin; }
    void SetClipCopyOrigin(TPoint Value) { FClipCopyOrigin = Value; }
    bool ClipCopied() const { return FClipCopied; }
    void SetClipCopied(bool Value) { FClipCopied = Value; }
    bool ClipPasteAll() const { return FClipPasteAll; }
    void SetClipPasteAll(bool Value) { FClipPasteAll = Value; }
    // The selection when the grid began its last text drag.
    TGridRect& DragSourceRect() { return FDragSource; }
    // The drop target the grid's window is registered with (the registration keeps it
    // alive), and whether the registration succeeded.
    TObject* DropTarget() const { return FDropTarget; }
    void SetDropTarget(TObject* Value) { FDropTarget = Value; }
    bool DropTargetRegistered() const { return FDropTargetRegistered; }
    void SetDropTargetRegistered(bool Value) { FDropTargetRegistered = Value; }
    // The node count after a block of cells was loaded.
    void SetNodeCount(int Value) { FNodeCount = Value; }

private:
    bool FClipboardQuotedLines = false;
    TPoint FClipCopyOrigin{};
    bool FClipCopied = false;
    bool FClipPasteAll = false;
    TObject* FDropTarget = nullptr;
    bool FDropTargetRegistered = false;
};
