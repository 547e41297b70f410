/*
 * A plain store of options for keys, editing and the clipboard, with defaults set in the field
 * declarations. The object holds no pointer to the grid, so it can neither notify nor repaint it.
 * No option changes another, so any combination can be stored, and sorting out how two options
 * work together is left to the code that reads them. To add an option, give it a field with a
 * default, a getter and a setter.
 */
#pragma once
// How the cursor, the editors and the clipboard keys move through the grid. The grid's
// keyboard, editing and clipboard code read these when they act; setting one only stores it.
#include "platform/rtl/Object.h"

// Shared by AdvanceDirection and TabAdvanceDirection, so a value added here becomes possible for
// both settings.
enum TAdvanceDirection : int { adLeftRight, adTopBottom };
// pInsertBefore is zero and also the default, so a zeroed value and an untouched setting agree.
enum TInsertPosition : int { pInsertBefore, pInsertAfter };
// The two values exclude each other: the setting picks either columns or rows, and there is no
// value for neither.
enum THomeEndAction : int { heFirstLastColumn, heFirstLastRow };

// No constructor is needed, since the initialisers on the fields give each option its starting
// value.
class TNavigation : public TPersistent {
public:
    // Inserting and deleting rows are allowed separately, so a grid may permit one without the
    // other. Both start off.
    bool AllowInsertRow() const { return FAllowInsertRow; }
    void SetAllowInsertRow(bool Value) { FAllowInsertRow = Value; }
    bool AllowDeleteRow() const { return FAllowDeleteRow; }
    void SetAllowDeleteRow(bool Value) { FAllowDeleteRow = Value; }
    bool AlwaysEdit() const { return FAlwaysEdit; }
    void SetAlwaysEdit(bool Value) { FAlwaysEdit = Value; }
    // Storing AdvanceOnEnter leaves AdvanceInsert, AdvanceAuto and AdvanceDirection alone; each
    // has to be set for itself.
    bool AdvanceOnEnter() const { return FAdvanceOnEnter; }
    void SetAdvanceOnEnter(bool Value) { FAdvanceOnEnter = Value; }
    bool AdvanceInsert() const { return FAdvanceInsert; }
    void SetAdvanceInsert(bool Value) { FAdvanceInsert = Value; }
    // Kept apart from TabAdvanceDirection, so a change to one direction leaves the other as it
    // was. To have both run top to bottom, set both.
    TAdvanceDirection AdvanceDirection() const { return FAdvanceDirection; }
    void SetAdvanceDirection(TAdvanceDirection Value) { FAdvanceDirection = Value; }
    bool AdvanceAuto() const { return FAdvanceAuto; }
    void SetAdvanceAuto(bool Value) { FAdvanceAuto = Value; }
    bool AutoGotoWhenSorted() const { return FAutoGotoWhenSorted; }
    void SetAutoGotoWhenSorted(bool Value) { FAutoGotoWhenSorted = Value; }
    bool AutoGotoIncremental() const { return FAutoGotoIncremental; }
    void SetAutoGotoIncremental(bool Value) { FAutoGotoIncremental = Value; }
    bool AutoComboDropSize() const { return FAutoComboDropSize; }
    void SetAutoComboDropSize(bool Value) { FAutoComboDropSize = Value; }
    // The clipboard switches are separate values: turning the shortcuts on here does not turn on
    // the smart, RTF or formatted variants, and turning them off clears none of them.
    bool AllowClipboardShortCuts() const { return FAllowClipboardShortCuts; }
    void SetAllowClipboardShortCuts(bool Value) { FAllowClipboardShortCuts = Value; }
    bool AllowCtrlEnter() const { return FAllowCtrlEnter; }
    void SetAllowCtrlEnter(bool Value) { FAllowCtrlEnter = Value; }
    bool AllowSmartClipboard() const { return FAllowSmartClipboard; }
    void SetAllowSmartClipboard(bool Value) { FAllowSmartClipboard = Value; }
    bool AllowRTFClipboard() const { return FAllowRTFClipboard; }
    void SetAllowRTFClipboard(bool Value) { FAllowRTFClipboard = Value; }
    bool AllowFmtClipboard() const { return FAllowFmtClipboard; }
    void SetAllowFmtClipboard(bool Value) { FAllowFmtClipboard = Value; }
    bool AllowClipboardAlways() const { return FAllowClipboardAlways; }
    void SetAllowClipboardAlways(bool Value) { FAllowClipboardAlways = Value; }
    // Growth is set per direction, so rows can be allowed to grow while the number of columns
    // stays fixed.
    bool AllowClipboardRowGrow() const { return FAllowClipboardRowGrow; }
    void SetAllowClipboardRowGrow(bool Value) { FAllowClipboardRowGrow = Value; }
    bool AllowClipboardColGrow() const { return FAllowClipboardColGrow; }
    void SetAllowClipboardColGrow(bool Value) { FAllowClipboardColGrow = Value; }
    bool AppendOnArrowDown() const { return FAppendOnArrowDown; }
    void SetAppendOnArrowDown(bool Value) { FAppendOnArrowDown = Value; }
    bool EditSelectAll() const { return FEditSelectAll; }
    void SetEditSelectAll(bool Value) { FEditSelectAll = Value; }
    TInsertPosition InsertPosition() const { return FInsertPosition; }
    void SetInsertPosition(TInsertPosition Value) { FInsertPosition = Value; }
    bool CursorWalkEditor() const { return FCursorWalkEditor; }
    void SetCursorWalkEditor(bool Value) { FCursorWalkEditor = Value; }
    bool MoveRowOnSort() const { return FMoveRowOnSort; }
    void SetMoveRowOnSort(bool Value) { FMoveRowOnSort = Value; }
    bool ImproveMaskSel() const { return FImproveMaskSel; }
    void SetImproveMaskSel(bool Value) { FImproveMaskSel = Value; }
    bool CopyHTMLTagsToClipboard() const { return FCopyHTMLTagsToClipboard; }
    void SetCopyHTMLTagsToClipboard(bool Value) { FCopyHTMLTagsToClipboard = Value; }
    bool KeepHorizScroll() const { return FKeepHorizScroll; }
    void SetKeepHorizScroll(bool Value) { FKeepHorizScroll = Value; }
    bool LineFeedOnEnter() const { return FLineFeedOnEnter; }
    void SetLineFeedOnEnter(bool Value) { FLineFeedOnEnter = Value; }
    // Holds a choice and not a switch: the default, heFirstLastColumn, is itself an action, so
    // there is no stored value that means off.
    THomeEndAction HomeEndKey() const { return FHomeEndKey; }
    void SetHomeEndKey(THomeEndAction Value) { FHomeEndKey = Value; }
    bool SkipFixedCells() const { return FSkipFixedCells; }
    void SetSkipFixedCells(bool Value) { FSkipFixedCells = Value; }
    bool TabToNextAtEnd() const { return FTabToNextAtEnd; }
    void SetTabToNextAtEnd(bool Value) { FTabToNextAtEnd = Value; }
    TAdvanceDirection TabAdvanceDirection() const { return FTabAdvanceDirection; }
    void SetTabAdvanceDirection(TAdvanceDirection Value) { FTabAdvanceDirection = Value; }

private:
    // Options that add or remove rows start off, so an application has to allow them explicitly.
    bool FAllowInsertRow = false;
    bool FAllowDeleteRow = false;
    bool FAlwaysEdit = false;
    bool FAdvanceOnEnter = false;
    bool FAdvanceInsert = false;
    TAdvanceDirection FAdvanceDirection = adLeftRight;
    bool FAdvanceAuto = false;
    bool FAutoGotoWhenSorted = false;
    bool FAutoGotoIncremental = false;
    bool FAutoComboDropSize = false;
    bool FAllowClipboardShortCuts = false;
    // One of the few switches that start on; to turn it off the application must call
    // SetAllowCtrlEnter(false).
    bool FAllowCtrlEnter = true;
    bool FAllowSmartClipboard = false;
    bool FAllowRTFClipboard = false;
    bool FAllowFmtClipboard = false;
    bool FAllowClipboardAlways = false;
    // Both growth switches start on although the clipboard shortcuts start off, so enabling the
    // shortcuts later finds growth already allowed.
    bool FAllowClipboardRowGrow = true;
    bool FAllowClipboardColGrow = true;
    bool FAppendOnArrowDown = false;
    // Changing a default such as this one alters the behaviour of each grid that never sets the
    // option.
    bool FEditSelectAll = true;
    TInsertPosition FInsertPosition = pInsertBefore;
    bool FCursorWalkEditor = false;
    bool FMoveRowOnSort = false;
    bool FImproveMaskSel = false;
    // On from the start, unlike the RTF and formatted clipboard options, which have to be switched
    // on.
    bool FCopyHTMLTagsToClipboard = true;
    bool FKeepHorizScroll = false;
    bool FLineFeedOnEnter = false;
    THomeEndAction FHomeEndKey = heFirstLastColumn;
    // Starts on, so fixed cells are skipped unless the application says otherwise.
    bool FSkipFixedCells = true;
    bool FTabToNextAtEnd = false;
    // Has the same starting value as FAdvanceDirection but is a field of its own, so the two agree
    // only until one is set.
    TAdvanceDirection FTabAdvanceDirection = adLeftRight;
};
