/*
 * Gives the grid and its users a shared vocabulary: option and state enumerations, plus one
 * std::function alias per kind of event. Sender comes first in each event, and non-const reference
 * arguments carry the handler's answer back, so the caller sets a starting value and reads it
 * after the call. An event without a handler is an empty function and must be tested before it is
 * called. Aliases are not distinct types: TClickCellEvent takes row then column and
 * TButtonClickEvent column then row, yet both are the same type, so the compiler cannot catch
 * swapped indexes.
 */
#pragma once
// The grid's enumerations and the types of its events. Each event keeps its own
// argument order: several pass the row before the column, as their names say.
#include <functional>

#include "grid/BaseGridTypes.h"
#include "platform/gfx/Colors.h"
#include "platform/ui/grids/Grids.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Geometry.h"
#include "platform/rtl/Types.h"

// The classes declared here appear below only as pointers, so their names are enough and this
// header need not include their definitions. Code that uses members of such an object has to
// include the full class itself. Types passed by value, such as TRect, must come from the included
// headers instead.
class TObject;
// Handed to the custom drawing and measuring events as well as to the page events of printing; the
// first two also carry a Printing flag, so one handler can tell paper from screen.
class TCanvas;
// Reaches TGetCellColorEvent together with a font, both as pointers, so a handler changes the
// objects it is given and returns nothing.
class TBrush;
class TFont;
// TGetCellBorderEvent passes one pen for the whole cell, TGetCellBorderPropEvent a separate pen
// for each of the four sides.
class TPen;
// Passed to TControlComboEvent as a pointer, so a handler can fill the caller's list in place.
class TStringList;
// TGetEditorPropEvent passes it by plain pointer, so a handler can adjust the link's properties
// but cannot put another link in its place.
class TEditLink;

// The error the grid raises for a value a cell cannot give or take.
RTL_EXCEPTION_CLASS(EVerAvurError, Exception)

// How the fixed cells and the scroll bars look.
enum TGridExportState : int { esExportStart, esExportNewRow, esExportDone, esExportSelRow };
// Runs parallel to TGridExportState, value for value: start 0, new row 1, done 2, selected row 3.
// The enumerations are unscoped, so the differing prefixes are what keep the two sets of names
// from clashing.
enum TGridImportState : int { isImportStart, isImportNewRow, isImportDone, isImportSelRow };
// Values count up from glStandard at 0, so a new look belongs at the end if numbers already stored
// or passed as int are to keep their meaning.
enum TGridLook : int { glStandard, glSoft, glClassic, glBrio, glXP, glListView };
// These names share the ss prefix and the enclosing scope with TSortStyle, so neither enumeration
// can take a name the other already uses.
enum TScrollType : int { ssNormal, ssFlat, ssEncarta };
// With vertical at 1 and horizontal at 2, shBoth at 3 equals the two combined bitwise; reordering
// the values would lose that.
enum TScrollHintType : int { shNone, shVertical, shHorizontal, shBoth };
// Unlike in TScrollHintType, the none value comes last, at 3. A zeroed variable of this type
// therefore means ipVertical, not that panning is off.
enum TIntelliPan : int { ipVertical, ipHorizontal, ipBoth, ipNone };

// How the cells of a column compare when sorting.
enum TSortStyle : int {
    // ssAutomatic is 0 and so what a zeroed variable holds; the numbering runs on without gaps to
    // ssUnicode at 16. TGetFormatEvent passes the style by reference along with a prefix and a
    // suffix, so a handler can choose all three for a column. Inserting a style in the middle
    // would shift the numbers of those after it.
    ssAutomatic, ssAlphabetic, ssNumeric, ssDate, ssAlphaNoCase, ssAlphaCase, ssShortDateEU, ssShortDateUS,
    ssCustom, ssFinancial, ssAnsiAlphaCase, ssAnsiAlphaNoCase, ssRaw, ssHTML, ssImages, ssCheckBox, ssUnicode
};

// The sides are elements of the TCellBorders set below, so a cell can have none, one or several at
// once, and TGetCellBorderEvent passes that set by reference for the handler to change. The order
// here is top, left, right, bottom, whereas the pens of TGetCellBorderPropEvent come left, top,
// right, bottom; a side's value therefore cannot serve as the position of its pen.
enum TCellBorder : int { cbTop, cbLeft, cbRight, cbBottom };
using TCellBorders = TSet<TCellBorder>;

// What the pointer last moved over, and so which cursor the grid shows and what a press
// there selects: nothing of the grid's own, a header that selects its column, a fixed
// cell that selects its row, the corner that selects all, or the fill handle of the
// selection. The values are those the grid has always reported (4 is not used).
enum TGridCursorState : int { gcNone = 0, gcColSelect = 1, gcRowSelect = 2, gcAllSelect = 3, gcFillHandle = 5 };

// ---- events: cell queries and painting ----
using TGetCellColorEvent = std::function<void(TObject* Sender, int ARow, int ACol, TGridDrawState AState,
                                              TBrush* ABrush, TFont* AFont)>;
using TGetCellBorderEvent = std::function<void(TObject* Sender, int ARow, int ACol, TPen* APen, TCellBorders& Borders)>;
using TGetCellBorderPropEvent = std::function<void(TObject* Sender, int ARow, int ACol, TPen* LeftPen, TPen* TopPen,
                                                   TPen* RightPen, TPen* BottomPen)>;
using TGetAlignmentEvent = std::function<void(TObject* Sender, int ARow, int ACol, TAlignment& HAlign,
                                              TVAlignment& VAlign)>;
using TGetFormatEvent = std::function<void(TObject* Sender, int ACol, TSortStyle& AStyle, String& aPrefix,
                                           String& aSuffix)>;
using TFloatFormatEvent = std::function<void(TObject* Sender, int ACol, int ARow, bool& IsFloat, String& FloatFormat)>;
using TGetCheckEvent = std::function<void(TObject* Sender, int ACol, int ARow, String& Value)>;
using TGridHintEvent = std::function<void(TObject* Sender, int ARow, int ACol, String& hintstr)>;
using TAnchorHintEvent = std::function<void(TObject* Sender, int ARow, int ACol, String& Anchor)>;
using TScrollHintEvent = std::function<void(TObject* Sender, int ARow, String& hintstr)>;
using TIsFixedCellEvent = std::function<void(TObject* Sender, int ARow, int ACol, bool& IsFixed)>;
using TCanEditCellEvent = std::function<void(TObject* Sender, int ARow, int ACol, bool& CanEdit)>;
using TIsPasswordCellEvent = std::function<void(TObject* Sender, int ARow, int ACol, bool& IsPassword)>;
using THasComboBoxEvent = std::function<void(TObject* Sender, int ACol, int ARow, bool& HasComboBox)>;
using TGetEditorTypeEvent = std::function<void(TObject* Sender, int ACol, int ARow, TEditorType& AEditor)>;
using TGetEditorPropEvent = std::function<void(TObject* Sender, int ACol, int ARow, TEditLink* AEditLink)>;
using TCustomCellDrawEvent = std::function<void(TObject* Sender, TCanvas* Canvas, int ACol, int ARow,
                                                TGridDrawState AState, TRect ARect, bool Printing)>;
using TCustomCellSizeEvent = std::function<void(TObject* Sender, TCanvas* Canvas, int ACol, int ARow, TPoint& ASize,
                                                bool Printing)>;

// ---- cursor, selection and clicks ----
using TChangingEvent = std::function<void(TObject* Sender, int OldValue, int NewValue, bool& Allow)>;
using TCellChangingEvent = std::function<void(TObject* Sender, int OldRow, int OldCol, int NewRow, int NewCol,
                                              bool& Allow)>;
using TRowUpdateEvent = std::function<void(TObject* Sender, int OldRow, int NewRow)>;
using TSelectionChangedEvent = std::function<void(TObject* Sender, int ALeft, int ATop, int ARight, int ABottom)>;
using TSelectionResizeEvent = std::function<void(TObject* Sender, TGridRect OrigSelection, TGridRect NewSelection)>;
using TClickCellEvent = std::function<void(TObject* Sender, int ARow, int ACol)>;

// ---- rows ----
using TCanAddRowEvent = std::function<void(TObject* Sender, bool& CanAdd)>;
using TRowEvent = std::function<void(TObject* Sender, int ARow)>;
using TColEvent = std::function<void(TObject* Sender, int ACol)>;
using TCanRowEvent = std::function<void(TObject* Sender, int ARow, bool& Allow)>;

// ---- editing ----
using TCellValidateEvent = std::function<void(TObject* Sender, int ACol, int ARow, String& Value, bool& Valid)>;
using TCellValidateWideEvent = std::function<void(TObject* Sender, int ACol, int ARow, WideString& Value,
                                                  bool& Valid)>;
using TEditChangeEvent = std::function<void(TObject* Sender, int ACol, int ARow, String Value)>;
using TCellsChangedEvent = std::function<void(TObject* Sender, TRect R)>;
using TEllipsClickEvent = std::function<void(TObject* Sender, int ACol, int ARow, String& S)>;

// ---- cell controls and links ----
using TButtonClickEvent = std::function<void(TObject* Sender, int ACol, int ARow)>;
using TCheckBoxClickEvent = std::function<void(TObject* Sender, int ACol, int ARow, bool State)>;
using TRadioClickEvent = std::function<void(TObject* Sender, int ACol, int ARow, int AIdx)>;
using TComboChangeEvent = std::function<void(TObject* Sender, int ACol, int ARow, int AItemIndex, String ASelection)>;
using TComboObjectChangeEvent = std::function<void(TObject* Sender, int ACol, int ARow, int AItemIndex,
                                                   String ASelection, TObject* AObject)>;
using TSpinClickEvent = std::function<void(TObject* Sender, int ACol, int ARow, int AValue, bool UpDown)>;
using TFloatSpinClickEvent = std::function<void(TObject* Sender, int ACol, int ARow, double AValue, bool UpDown)>;
using TDateTimeSpinClickEvent = std::function<void(TObject* Sender, int ACol, int ARow, TDateTime AValue,
                                                   bool UpDown)>;
using TControlEvent = std::function<void(TObject* Sender, int ARow, int ACol, String CtrlID, String CtrlType,
                                         String CtrlVal)>;
using TControlComboEvent = std::function<void(TObject* Sender, int ARow, int ACol, String CtrlID, String CtrlType,
                                              String CtrlVal, TStringList* Values, bool& Edit, int& DropCount)>;
using TAnchorClickEvent = std::function<void(TObject* Sender, int ARow, int ACol, String Anchor, bool& AutoHandle)>;
using TAnchorEvent = std::function<void(TObject* Sender, int ARow, int ACol, String Anchor)>;

// ---- tree rows, sorting and filtering ----
using TNodeAllowEvent = std::function<void(TObject* Sender, int ARow, int ARowReal, bool& Allow)>;
using TNodeEvent = std::function<void(TObject* Sender, int ARow, int ARowreal)>;
using TCanSortEvent = std::function<void(TObject* Sender, int ACol, bool& DoSort)>;
using TCustomCompareEvent = std::function<void(TObject* Sender, String str1, String str2, int& Res)>;
using TRawCompareEvent = std::function<void(TObject* Sender, int ACol, int Row1, int Row2, int& Res)>;
using TProgressEvent = std::function<void(TObject* Sender, SmallInt progress)>;

// ---- sizing and moving ----
using TCanSizeEvent = std::function<void(TObject* Sender, int AIndex, bool& Allow)>;
using TUpdateColumnSizeEvent = std::function<void(TObject* Sender, int ACol, int& AWidth)>;

// ---- clipboard, files and printing ----
using TAllowEvent = std::function<void(TObject* Sender, bool& Allow)>;
using TBeforePasteCellEvent = std::function<void(TObject* Sender, int ACol, int ARow, String& Value, bool& Allow)>;
using TBeforePasteWideCellEvent = std::function<void(TObject* Sender, int ACol, int ARow, WideString& Value,
                                                     bool& Allow)>;
using TPrintStartEvent = std::function<void(TObject* Sender, int NrOfPages, int& FromPage, int& ToPage)>;
using TPrintPageEvent = std::function<void(TObject* Sender, TCanvas* Canvas, int PageNr, int PageXSize,
                                           int PageYSize)>;
using TPrintPageDoneEvent = std::function<void(TObject* Sender, TCanvas* Canvas, int LastRow, int LastRowOffset,
                                               int LastPage, int PageXSize, int PageYSize)>;
using TPrintCancelEvent = std::function<void(TObject* Sender, int PageNr, bool& Cancel)>;
using TFitToPageEvent = std::function<void(TObject* Sender, double& ScaleFactor, bool& Allow)>;
using TPrintNewPageEvent = std::function<void(TObject* Sender, int ARow, bool& NewPage)>;
using TPrintSetSizeEvent = std::function<void(TObject* Sender, int AIndex, int& Size)>;

// ---- drag and drop between programs ----
using TOleDragStartEvent = std::function<void(TObject* Sender, int ARow, int ACol)>;
using TOleDragEvent = std::function<void(TObject* Sender, int ARow, int ACol, String data, bool& Allow)>;
using TOleDragStopEvent = std::function<void(TObject* Sender, int OLEEffect)>;
using TOleDragOverEvent = std::function<void(TObject* Sender, int ARow, int ACol, bool& Allow)>;
using TOleDroppedEvent = std::function<void(TObject* Sender, TGridRect ARect)>;
using TOleDropColEvent = std::function<void(TObject* Sender, int ARow, int ACol, int DropCol)>;
using TOleDropFileEvent = std::function<void(TObject* Sender, int ARow, int ACol, String FileName, bool& Allow)>;
