/*
 * Keeps the mouse options as independent values that the grid reads when it handles the mouse.
 * Most setters only store, without telling the grid or touching another option. The three disjunct
 * selection modes differ: their setters ask Designing, which looks at the owner's component state,
 * and may clear the two sibling fields. Apart from that question the owner is not used here.
 */
#pragma once
// What the mouse does in the grid: selecting, sizing, editing and check boxes.
#include "platform/rtl/Component.h"

// One value for each way of starting an edit, so a setting names a single trigger and cannot
// combine two. fceNone is zero and the default for both rows and columns.
enum TGridFixedCellEdit : int { fceNone, fceDblClick, fceLeftClick, fceRightClick };

class TMouseActions : public TPersistent {
public:
    // AOwner: the grid.
    explicit TMouseActions(TComponent* AOwner) : FOwner(AOwner) {}

    // AllColumnSize and AllRowSize are separate fields, so setting one leaves the other as it was.
    bool AllColumnSize() const { return FAllColumnSize; }
    void SetAllColumnSize(bool Value) { FAllColumnSize = Value; }
    bool AllRowSize() const { return FAllRowSize; }
    void SetAllRowSize(bool Value) { FAllRowSize = Value; }
    bool AllSelect() const { return FAllSelect; }
    void SetAllSelect(bool Value) { FAllSelect = Value; }
    // ColSelect and RowSelect do not exclude each other here, and they are separate from the
    // disjunct modes further down, whose setters do not change them.
    bool ColSelect() const { return FColSelect; }
    void SetColSelect(bool Value) { FColSelect = Value; }
    bool RowSelect() const { return FRowSelect; }
    void SetRowSelect(bool Value) { FRowSelect = Value; }
    bool CaretPositioning() const { return FCaretPositioning; }
    void SetCaretPositioning(bool Value) { FCaretPositioning = Value; }
    bool CheckAllCheck() const { return FCheckAllCheck; }
    void SetCheckAllCheck(bool Value) { FCheckAllCheck = Value; }
    bool DirectComboDrop() const { return FDirectComboDrop; }
    void SetDirectComboDrop(bool Value) { FDirectComboDrop = Value; }
    bool DirectDateDrop() const { return FDirectDateDrop; }
    void SetDirectDateDrop(bool Value) { FDirectDateDrop = Value; }
    bool DirectEdit() const { return FDirectEdit; }
    void SetDirectEdit(bool Value) { FDirectEdit = Value; }
    // Fixed rows and fixed columns have their own trigger, so one can open on a double click while
    // the other stays at fceNone.
    TGridFixedCellEdit FixedRowsEdit() const { return FFixedRowsEdit; }
    void SetFixedRowsEdit(TGridFixedCellEdit Value) { FFixedRowsEdit = Value; }
    TGridFixedCellEdit FixedColsEdit() const { return FFixedColsEdit; }
    void SetFixedColsEdit(TGridFixedCellEdit Value) { FFixedColsEdit = Value; }
    bool MoveRowOnNodeClick() const { return FMoveRowOnNodeClick; }
    void SetMoveRowOnNodeClick(bool Value) { FMoveRowOnNodeClick = Value; }
    bool NoAutoRangeScroll() const { return FNoAutoRangeScroll; }
    void SetNoAutoRangeScroll(bool Value) { FNoAutoRangeScroll = Value; }
    bool NodeAllExpandContract() const { return FNodeAllExpandContract; }
    void SetNodeAllExpandContract(bool Value) { FNodeAllExpandContract = Value; }
    bool PreciseCheckBoxCheck() const { return FPreciseCheckBoxCheck; }
    void SetPreciseCheckBoxCheck(bool Value) { FPreciseCheckBoxCheck = Value; }
    bool RangeSelectAndEdit() const { return FRangeSelectAndEdit; }
    void SetRangeSelectAndEdit(bool Value) { FRangeSelectAndEdit = Value; }
    bool RowSelectPersistent() const { return FRowSelectPersistent; }
    void SetRowSelectPersistent(bool Value) { FRowSelectPersistent = Value; }
    bool SelectOnRigthClick() const { return FSelectOnRigthClick; }
    void SetSelectOnRigthClick(bool Value) { FSelectOnRigthClick = Value; }
    bool SizeFixedCol() const { return FSizeFixedCol; }
    void SetSizeFixedCol(bool Value) { FSizeFixedCol = Value; }

    // Selection sets of rows, columns or single cells. In a form designer one switched
    // on switches the other two off; at run time the three are independent.
    bool DisjunctRowSelect() const { return FDisjunctRowSelect; }
    // With Value true in a designer, a set column or cell mode is cleared as well, so the order of
    // calls matters there: the mode switched on last is the one that stays.
    void SetDisjunctRowSelect(bool Value);
    bool DisjunctColSelect() const { return FDisjunctColSelect; }
    void SetDisjunctColSelect(bool Value);
    bool DisjunctCellSelect() const { return FDisjunctCellSelect; }
    void SetDisjunctCellSelect(bool Value);

private:
    // Asks the owner at each call and keeps no answer, so the result follows the component state
    // at that moment.
    bool Designing() const;

    // Not owned, and may be null. The owner must outlive this object's use of it, because the
    // disjunct setters read its state whenever a mode is switched on.
    TComponent* FOwner;
    // Every switch starts off, so a new object changes nothing until an option is set.
    bool FAllColumnSize = false;
    bool FAllRowSize = false;
    bool FAllSelect = false;
    bool FColSelect = false;
    bool FRowSelect = false;
    bool FCaretPositioning = false;
    bool FCheckAllCheck = false;
    bool FDirectComboDrop = false;
    bool FDirectDateDrop = false;
    bool FDirectEdit = false;
    // The same default for both: fixed cells are not edited by mouse until a trigger is chosen.
    TGridFixedCellEdit FFixedRowsEdit = fceNone;
    TGridFixedCellEdit FFixedColsEdit = fceNone;
    bool FMoveRowOnNodeClick = false;
    bool FNoAutoRangeScroll = false;
    bool FNodeAllExpandContract = false;
    bool FPreciseCheckBoxCheck = false;
    bool FRangeSelectAndEdit = false;
    bool FRowSelectPersistent = false;
    bool FSelectOnRigthClick = false;
    bool FSizeFixedCol = false;
    // Code that writes these fields directly bypasses the designer rule in the setters; the
    // setters themselves do so on purpose when they clear the other two.
    bool FDisjunctRowSelect = false;
    bool FDisjunctColSelect = false;
    bool FDisjunctCellSelect = false;
};
