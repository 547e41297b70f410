// The topic groups of the parameter tree: building them, and the bookkeeping that keeps
// every row's drawn row number right while groups above it close and open.
#include "app/Main.h"
#include "app/ParameterColumns.h"
#include "platform/gfx/Font.h"
#include "platform/ui/Application.h"
#include "platform/ui/Menus.h"

// Keeps drawn row numbers right as tree groups open, close and hide. ParameterGroupAdd starts a
// group or joins a row to the newest one, storing a pointer to the caller's row field, so that
// field must stay at its address. ToggleParameterGroup moves the rows of later groups through
// these pointers; SetParameterGroupExpanded also sets the tree node, and SetParameterGroupVisible
// builds on that. The grid's expand and contract events go straight to ToggleParameterGroup.
// Toggling reaches only groups below CurrentParameterGroup, so a group can be toggled once another
// follows it.
void TMain_Form::ParameterGroupAdd(bool OpenNew, Integer* RowField) {
    if (OpenNew) {
        // The tree nodes themselves go into the grid once the catalogue has set the
        // grid's row count (BuildCatalogue).
        Integer next = CurrentParameterGroup + 1;
        if (next >= MaxParameterGroups) return;
        CurrentParameterGroup = next;
        ParameterGroup& g = ParameterGroups[next];
        g = ParameterGroup{};
        // FirstRow stays put as the key that grid events are matched against, while NodeRow, being
        // the first member, moves with the shifts.
        g.FirstRow = *RowField;
        g.NodeRow = *RowField;
        g.MemberCount = 1;
        g.Members[0] = &g.NodeRow;
        g.Span = 0;
        g.Open = 1;
        g.Visible = 1;
        return;
    }
    if (CurrentParameterGroup < 0) return;
    ParameterGroup& g = ParameterGroups[CurrentParameterGroup];
    if (g.MemberCount >= MaxGroupMembers) return;
    g.Members[g.MemberCount++] = RowField;
    // A header on row 10 and a last row 14 give a Span of 4. Rows have to join in ascending order,
    // as the latest one sets it.
    g.Span = *RowField - g.FirstRow;
}

Integer TMain_Form::GroupOfOpenFlag(const Byte* OpenFlag) const {
    Integer end = CurrentParameterGroup;
    for (Integer i = 0; i < end; ++i)
        if (&ParameterGroups[i].Open == OpenFlag) return i;
    return end;
}

void TMain_Form::ToggleParameterGroup(bool Close, Integer KeyRow, bool Read) {
    TRedIzevozUvuv* grid = Pars_RedIzevozUvuv;
    if (Close && grid->RowCount() > 1) grid->SetTopRow(1);
    const Integer end = CurrentParameterGroup;
    Integer i = 0;
    while (i < end && ParameterGroups[i].FirstRow != KeyRow) ++i;
    if (i >= end) return;  // no group has its header there
    ParameterGroup& g = ParameterGroups[i];
    if (!g.Visible) {
        // A hidden group cannot be opened: its node goes back to closed.
        FParameterTree.SetNodeState(g.NodeRow, true);
        return;
    }
    // Without this test a repeated close would shift the rows twice. Closing a group with Span 4
    // takes a later row 20 to 16 and opening it returns it to 20; the group's own rows keep their
    // numbers.
    if (g.Open == (Close ? 1 : 0)) {
        g.Open = Close ? 0 : 1;
        const Integer shift = Close ? -g.Span : g.Span;
        for (Integer j = i + 1; j < end; ++j) {
            ParameterGroup& later = ParameterGroups[j];
            for (Integer m = 0; m < later.MemberCount; ++m) *later.Members[m] += shift;
        }
    }
    if (Read && g.Open) {
        for (Integer slot = 0; slot < ParameterSlotCount; ++slot)
            if (ParameterSlots[slot].GroupOpen() == &g.Open) QueueModbusRequest(slot, true, nullptr, 0, nullptr);
    }
    grid->Refresh();
    // Other handlers can run inside this call before the toggle returns.
    Application->ProcessMessages();
}

void TMain_Form::SetParameterGroupExpanded(Integer Index, bool Closed) {
    if (Index < 0 || Index >= CurrentParameterGroup) return;
    TRedIzevozUvuv* grid = Pars_RedIzevozUvuv;
    if (Closed) {
        if (grid->RowCount() > 1) grid->SetTopRow(1);
        grid->Refresh();
    }
    ParameterGroup& g = ParameterGroups[Index];
    FParameterTree.SetNodeState(g.NodeRow, Closed);
    ToggleParameterGroup(Closed, g.FirstRow, false);
}

void TMain_Form::SetParameterGroupVisible(Integer Index, bool Visible) {
    if (Index < 0 || Index >= CurrentParameterGroup) return;
    if (!Visible) {
        // Closed while still visible, because ToggleParameterGroup turns hidden groups away before
        // shifting any rows. Showing sets the flag first for the same reason.
        SetParameterGroupExpanded(Index, true);
        ParameterGroups[Index].Visible = 0;
    } else {
        ParameterGroups[Index].Visible = 1;
        SetParameterGroupExpanded(Index, false);
    }
}

// False means the slot or its group is not found, or the group is hidden; ApplyReply then leaves
// the row's cells alone.
bool TMain_Form::EnsureParameterGroupOpen(Integer Slot) {
    if (Slot < 0 || Slot >= ParameterSlotCount) return false;
    Integer i = GroupOfOpenFlag(ParameterSlots[Slot].GroupOpen());
    if (i >= CurrentParameterGroup) return false;
    const ParameterGroup& g = ParameterGroups[i];
    if (g.Open) return true;
    if (!g.Visible) return false;
    SetParameterGroupExpanded(i, false);
    return true;
}

bool TMain_Form::IsHeaderRow(Integer Row, bool& Hidden) const {
    for (Integer i = 0; i < CurrentParameterGroup; ++i) {
        if (ParameterGroups[i].NodeRow == Row) {
            Hidden = !ParameterGroups[i].Visible;
            return true;
        }
    }
    return false;
}

void TMain_Form::Pars_RedIzevozUvuvGetCellColor(TObject*, int ARow, int ACol, TGridDrawState, TBrush*, TFont* AFont) {
    bool hidden = false;
    if (ACol == NameColumn && IsHeaderRow(ARow, hidden)) {
        AFont->SetStyle(AFont->Style() + TFontStyles{fsBold});
        AFont->SetColor(hidden ? clGrayText : clWindowText);
    }
}

void TMain_Form::Pars_RedIzevozUvuvExpandNode(TObject*, int, int ARowReal) {
    ToggleParameterGroup(false, ARowReal, ReadParsOnExpand_MenuItem->Checked());
}

void TMain_Form::Pars_RedIzevozUvuvContractNode(TObject*, int, int ARowReal) {
    ToggleParameterGroup(true, ARowReal, false);
}
