/*
 * Holds the grid's callbacks as plain public fields, so that a program assigns a handler directly
 * on the grid. The grid tests a field before calling it, and many handlers answer by changing an
 * argument, such as an allow flag or a text, which the caller then acts on. A cursor move asks the
 * changing events first and reports the row afterwards; a finished edit passes through validation.
 */
#pragma once
// The grid's events, as a base of the grid: each may be unassigned, and an unassigned
// event changes nothing. Their types and argument orders are in VerAvurTypes.h.
#include "grid/VerAvurTypes.h"

struct TRedIzevozUvuvEvents {
    TGetCellColorEvent OnGetCellColor;
    TGetCellColorEvent OnGetCellPrintColor;
    TGetCellBorderEvent OnGetCellBorder;
    TGetCellBorderEvent OnGetCellPrintBorder;
    TGetCellBorderPropEvent OnGetCellBorderProp;
    TGetAlignmentEvent OnGetAlignment;
    TGetFormatEvent OnGetFormat;
    TFloatFormatEvent OnGetFloatFormat;
    TGetCheckEvent OnGetCheckTrue;
    TGetCheckEvent OnGetCheckFalse;
    TGridHintEvent OnGridHint;
    TAnchorHintEvent OnAnchorHint;
    TScrollHintEvent OnScrollHint;
    TIsFixedCellEvent OnIsFixedCell;
    TCanEditCellEvent OnCanEditCell;
    TIsPasswordCellEvent OnIsPasswordCell;
    THasComboBoxEvent OnHasComboBox;
    TGetEditorTypeEvent OnGetEditorType;
    TGetEditorPropEvent OnGetEditorProp;
    TCustomCellDrawEvent OnCustomCellDraw;
    TCustomCellSizeEvent OnCustomCellSize;

    // The handlers for a cursor move get the current index before the wanted one and share one
    // allow flag, so a later handler sees what an earlier one decided.
    TChangingEvent OnRowChanging;
    TChangingEvent OnColChanging;
    // Its arguments put row before column, for the old cell and then the new.
    TCellChangingEvent OnCellChanging;
    // Receives the row last reported, which need not be the row the cursor has just left.
    TRowUpdateEvent OnRowUpdate;
    TSelectionChangedEvent OnSelectionChanged;
    TSelectionResizeEvent OnSelectionResize;
    TClickCellEvent OnClickCell;
    TClickCellEvent OnRightClickCell;
    TClickCellEvent OnDblClickCell;

    TCanAddRowEvent OnCanAddRow;
    TRowEvent OnAutoAddRow;
    TCanRowEvent OnCanInsertRow;
    TRowEvent OnAutoInsertRow;
    TColEvent OnAutoInsertCol;
    TCanRowEvent OnCanDeleteRow;
    TRowEvent OnAutoDeleteRow;

    // Gets the real column and may change the text as well as refuse it. Text changed in a refusal
    // stays in the cell.
    TCellValidateEvent OnCellValidate;
    // Asked in place of OnCellValidate when the cell being left is a wide one.
    TCellValidateWideEvent OnCellValidateWide;
    TNotifyEvent OnEditingDone;
    TEditChangeEvent OnEditChange;
    TCellsChangedEvent OnCellsChanged;
    // The text the handler leaves becomes the result of EllipsClick.
    TEllipsClickEvent OnEllipsClick;
    TNotifyEvent OnRichEditSelectionChange;

    TButtonClickEvent OnButtonClick;
    TCheckBoxClickEvent OnCheckBoxClick;
    TCheckBoxClickEvent OnCheckBoxMouseUp;
    TRadioClickEvent OnRadioClick;
    TRadioClickEvent OnRadioMouseUp;
    TComboChangeEvent OnComboChange;
    TComboObjectChangeEvent OnComboObjectChange;
    TClickCellEvent OnComboCloseUp;
    TSpinClickEvent OnSpinClick;
    TFloatSpinClickEvent OnFloatSpinClick;
    TDateTimeSpinClickEvent OnTimeSpinClick;
    TDateTimeSpinClickEvent OnDateSpinClick;
    TControlEvent OnControlClick;
    TControlEvent OnControlEditDone;
    TControlComboEvent OnControlComboList;
    TAnchorClickEvent OnAnchorClick;
    TAnchorEvent OnAnchorEnter;
    TAnchorEvent OnAnchorExit;

    TNodeAllowEvent OnBeforeExpandNode;
    TNodeAllowEvent OnBeforeContractNode;
    TNodeEvent OnExpandNode;
    TNodeEvent OnContractNode;
    TColEvent OnClickSort;
    TCanSortEvent OnCanSort;
    TCustomCompareEvent OnCustomCompare;
    TRawCompareEvent OnRawCompare;
    // Receives a percentage after each row tested, and the last value once more when filtering
    // ends.
    TProgressEvent OnFilterProgress;

    TCanSizeEvent OnColumnSize;
    TCanSizeEvent OnColumnMove;
    TCanSizeEvent OnRowSize;
    TCanSizeEvent OnRowMove;
    TColEvent OnEndColumnSize;
    TUpdateColumnSizeEvent OnUpdateColumnSize;
    TRowEvent OnEndRowSize;
    // OnResize is the control's own, fired after the platform's resize handling.

    TAllowEvent OnClipboardCopy;
    TAllowEvent OnClipboardCut;
    TAllowEvent OnClipboardPaste;
    TBeforePasteCellEvent OnClipboardBeforePasteCell;
    TBeforePasteWideCellEvent OnClipboardBeforePasteWideCell;
    TProgressEvent OnFileProgress;
    TPrintStartEvent OnPrintStart;
    TPrintPageEvent OnPrintPage;
    TPrintPageDoneEvent OnPrintPageDone;
    TPrintCancelEvent OnPrintCancel;
    TFitToPageEvent OnFitToPage;
    TPrintNewPageEvent OnPrintNewPage;
    TPrintSetSizeEvent OnPrintSetColumnWidth;
    TPrintSetSizeEvent OnPrintSetRowHeight;

    TOleDragStartEvent OnOleDragStart;
    TOleDragEvent OnOleDrag;
    TOleDragStopEvent OnOleDragStop;
    TOleDragOverEvent OnOleDragOver;
    TOleDragEvent OnOleDrop;
    TOleDroppedEvent OnOleDropped;
    TOleDropColEvent OnOleDropCol;
    TOleDropFileEvent OnOleDropFile;
};
