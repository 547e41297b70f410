// Tree rows: node marks in column 0, a level per row, and contracting and expanding a
// node's group through the grid's hidden rows. Spans count real rows (hidden ones too),
// so a group keeps its extent while nested groups are contracted.
#include <algorithm>

#include "grid/VerAvur.h"
#include "grid/VerObjGridItem.h"
#include "grid/VerObjIntList.h"

// ---- the node store ----

TCellGraphic* TRedIzevozUvuv::NodeAt(int ARow) {
    if (ARow < 0 || ARow >= RowCount()) return nullptr;
    TCellGraphic* G = GetCellGraphic(0, ARow);
    return G != nullptr && G->CellType() == ctNode ? G : nullptr;
}

int TRedIzevozUvuv::NodeGroupLast(int ARow) {
    TCellGraphic* G = NodeAt(ARow);
    const int Real = RemapRowInv(ARow);
    if (G == nullptr) return Real;
    if (G->CellIndex() > 0) return std::min(Real + G->CellIndex() - 1, AllRowCount() - 1);
    // A span of 0 runs to the next node row shown, or to the last row.
    for (int d = ARow + 1; d < RowCount(); ++d)
        if (NodeAt(d) != nullptr) return RemapRowInv(d) - 1;
    return AllRowCount() - 1;
}

TCellProperties* TRedIzevozUvuv::RealRowRecord(int ARow, bool Make) {
    if (ARow < 0 || ARow >= AllRowCount()) return nullptr;
    if (!IsHiddenRow(ARow)) {
        const int D = RemapRow(ARow);
        if (!Make && !HasCellProperties(0, D)) return nullptr;
        return GetCellProperties(0, D);
    }
    TStrings* Items = HiddenRowCells(ARow);
    if (Items == nullptr || Items->Count() == 0) return nullptr;
    auto* P = dynamic_cast<TCellProperties*>(Items->Objects(0));
    if (P != nullptr && P->Shared()) {
        // The row's first cell shares its record: it gets one of its own to change.
        P = CopyCellRecord(*P, 0, ARow);
        Items->SetObjects(0, P);
    }
    if (P == nullptr && Make) {
        P = new TCellProperties(this, 0, ARow);  // the record owns it while the row is hidden
        Items->SetObjects(0, P);
    }
    return P;
}

void TRedIzevozUvuv::AddRealLevel(int ARow, int Delta) {
    TCellProperties* P = RealRowRecord(ARow, Delta > 0);
    if (P != nullptr) P->SetNodeLevel(std::max(P->NodeLevel() + Delta, 0));
}

// ---- adding and removing nodes ----

void TRedIzevozUvuv::AddNode(int ARow, int Span) {
    if (ARow < 0 || ARow >= AllRowCount()) return;
    const int R = RemapRow(ARow);
    TCellGraphic* G = CreateCellGraphic(0, R);
    G->SetCellType(ctNode);
    G->SetCellAngle(R);
    G->SetCellBoolean(false);
    G->SetCellIndex(Span);
    G->SetCellHAlign(haBeforeText);
    G->SetCellVAlign(vaCenter);
    // The rows of the group go one level deeper; a group that runs to the next node row
    // takes its level too, so that its node mark has its band.
    const int Last = NodeGroupLast(R);
    for (int r = ARow; r <= Last; ++r) AddRealLevel(r, 1);
    if (FNodeCount == 0) RepaintCol(0);
    ++FNodeCount;
    if (Col() == 0 && ColCount() > 1) SetCol(1);
}

void TRedIzevozUvuv::RemoveNode(int ARow) {
    if (ARow < 0 || ARow >= AllRowCount() || IsHiddenRow(ARow)) return;
    ExpandNode(ARow);
    const int R = RemapRow(ARow);
    if (NodeAt(R) == nullptr) return;
    const int Last = NodeGroupLast(R);
    for (int r = ARow; r <= Last; ++r) AddRealLevel(r, -1);
    RemoveCellGraphic(0, R, ctNode);
    if (FNodeCount > 0) --FNodeCount;
    RepaintCol(0);
}

void TRedIzevozUvuv::RemoveAllNodes() {
    BeginUpdate();
    for (int r = 0; r < RowCount(); ++r) {
        if (NodeAt(r) == nullptr) continue;
        ExpandNode(RemapRowInv(r));
        const int Last = NodeGroupLast(r);
        for (int q = RemapRowInv(r); q <= Last; ++q)
            if (TCellProperties* P = RealRowRecord(q, false)) P->SetNodeLevel(0);
        RemoveCellGraphic(0, r, ctNode);
        // Nodes nested in the group are met further down and go the same way.
    }
    // Rows hidden by other means keep no node either.
    for (int i = 0; i < NumHiddenRows(); ++i) {
        TStrings* Items = HiddenItem(i)->Items();
        auto* P = Items->Count() > 0 ? dynamic_cast<TCellProperties*>(Items->Objects(0)) : nullptr;
        if (P == nullptr) continue;
        if (P->Shared()) continue;  // a shared record holds no node
        P->SetNodeLevel(0);
        auto* G = dynamic_cast<TCellGraphic*>(P->GraphicObject());
        if (G != nullptr && G->CellType() == ctNode) P->SetGraphicObject(nullptr);
    }
    FNodeCount = 0;
    EndUpdate();
}

// ---- queries ----

bool TRedIzevozUvuv::IsNode(int ARow) { return ARow >= 0 && GetCellType(0, ARow) == ctNode; }

bool TRedIzevozUvuv::IsSummary(int ARow) { return ARow >= 0 && GetCellType(0, ARow) == ctSummary; }

bool TRedIzevozUvuv::GetNodeState(int ARow) {
    TCellGraphic* G = NodeAt(ARow);
    return G != nullptr && G->CellBoolean();
}

void TRedIzevozUvuv::SetNodeState(int ARow, bool Contracted) {
    TCellGraphic* G = NodeAt(ARow);
    if (G == nullptr || G->CellBoolean() == Contracted) return;
    if (Contracted)
        ContractNode(RemapRowInv(ARow));
    else
        ExpandNode(RemapRowInv(ARow));
}

int TRedIzevozUvuv::GetNodeLevel(int ARow) {
    if (NodeAt(ARow) == nullptr) return -1;
    return GetCellProperties(0, ARow)->NodeLevel();
}

int TRedIzevozUvuv::GetNodeSpan(int ARow) {
    TCellGraphic* G = NodeAt(ARow);
    return G != nullptr ? G->CellIndex() : -1;
}

void TRedIzevozUvuv::SetNodeSpan(int ARow, int Span) {
    if (TCellGraphic* G = NodeAt(ARow)) G->SetCellIndex(Span);
}

int TRedIzevozUvuv::GetParentRow(int ARow) {
    if (!HasNodes()) return -1;
    for (int i = std::min(ARow, RowCount() - 1); i >= FixedRows(); --i) {
        if (NodeAt(i) == nullptr) continue;
        if (RemapRowInv(ARow) <= NodeGroupLast(i)) return i;
    }
    return -1;
}

int TRedIzevozUvuv::GetNodeSpanType(int ARow) {
    if (IsNode(ARow)) return 0;
    if (ARow >= RowCount() - FFixedFooters - 1) return 1;
    // Read where the records are, shared or not: asking to draw makes no record.
    const TCellProperties* Next = CellRecord(0, ARow + 1);
    if (Next == nullptr) return 1;
    const TCellProperties* Own = CellRecord(0, ARow);
    return Next->NodeLevel() < (Own != nullptr ? Own->NodeLevel() : 0) ? 1 : 2;
}

bool TRedIzevozUvuv::InNodeRect(int ARow, int X) {
    // Laid out right to left the node marks are drawn mirrored about the client width.
    if (RightToLeftOrientation()) X = ClientWidth() - 1 - X;
    const int L = GetNodeLevel(ARow);
    const int I = FCellNode->NodeIndent();
    return (L - 1) * I < X && X < L * I;
}

int TRedIzevozUvuv::NodeIndent(int ARow) {
    if (!HasNodes() || ARow < 0 || ARow >= RowCount()) return 0;
    const TCellProperties* Own = CellRecord(0, ARow);
    return Own != nullptr ? Own->NodeLevel() * FCellNode->NodeIndent() : 0;
}

// ---- expanding and contracting ----

void TRedIzevozUvuv::ExpandNode(int ARow) {
    if (ARow < 0 || ARow >= AllRowCount() || IsHiddenRow(ARow)) return;
    if (FCellNode->ExpandOne()) {
        // The other open groups close first; the groups that hold this node stay open.
        for (int d = FixedRows(); d < RowCount(); ++d) {
            TCellGraphic* G = NodeAt(d);
            const int Real = RemapRowInv(d);
            if (G == nullptr || G->CellBoolean() || Real == ARow) continue;
            if (Real < ARow && ARow <= NodeGroupLast(d)) continue;
            ContractNode(Real);
        }
    }
    const int R = RemapRow(ARow);
    TCellGraphic* G = NodeAt(R);
    if (G == nullptr || !G->CellBoolean()) return;
    G->SetCellBoolean(false);
    int K = R + 1;
    if (G->CellIndex() <= 0)
        while (K < RowCount() && NodeAt(K) == nullptr) ++K;
    // Every hidden row between the node and the next row shown comes back, with its own
    // nodes as they were left.
    UnHideRows(RemapRowInv(R) + 1, RemapRowInv(K) - 1);
    RepaintRow(R);
    UpdateFooter();
}

void TRedIzevozUvuv::ContractNode(int ARow) {
    if (EditorMode()) HideEditor();
    if (ARow < 0 || ARow >= AllRowCount() || IsHiddenRow(ARow)) return;
    const int R = RemapRow(ARow);
    TCellGraphic* G = NodeAt(R);
    if (G == nullptr || G->CellBoolean()) return;
    G->SetCellBoolean(true);
    const int Last = NodeGroupLast(R);
    // Contracted nodes inside the group are left open: their rows are hidden already and
    // come back with the whole subtree when this node opens again.
    for (int d = R + 1; d < RowCount() && RemapRowInv(d) <= Last; ++d)
        if (TCellGraphic* Inner = NodeAt(d)) Inner->SetCellBoolean(false);
    if (Last > ARow) HideRows(ARow + 1, Last);
    RepaintRow(R);
    UpdateFooter();
}

void TRedIzevozUvuv::ExpandAll() {
    UnHideRowList();
    for (int d = FixedRows(); d < RowCount(); ++d)
        if (TCellGraphic* G = NodeAt(d)) G->SetCellBoolean(false);
    Invalidate();
    UpdateFooter();
}

void TRedIzevozUvuv::ContractAll() {
    BeginUpdate();
    ExpandAll();
    TIntList Rows(0, 0);
    for (int d = FixedRows(); d < RowCount();) {
        TCellGraphic* G = NodeAt(d);
        if (G == nullptr) {
            ++d;
            continue;
        }
        G->SetCellBoolean(true);
        // No row is hidden now, so real and displayed rows agree.
        const int Last = std::min(NodeGroupLast(d), RowCount() - 1);
        for (int r = d + 1; r <= Last; ++r) Rows.Add(r);
        d = std::max(Last + 1, d + 1);
    }
    HideRowList(&Rows);
    EndUpdate();
    CellControlsUpdate();
    UpdateFooter();
}

// ---- child rows ----

void TRedIzevozUvuv::InsertChildRow(int ARow) {
    int D = DisplRowIndex(ARow);
    const int P = GetParentRow(D);
    int Level = 1;
    if (P != -1) {
        SetNodeSpan(P, GetNodeSpan(P) + 1);
        ExpandNode(RemapRowInv(P));
        Level = GetNodeLevel(P);
        // The groups holding the parent grow by the new row too.
        int Match = Level;
        for (int Q = P; Match > 1 && Q != -1 && Q >= FixedRows();) {
            Q = GetParentRow(Q - 1);
            if (Q == -1) break;
            const int QLevel = GetNodeLevel(Q);
            if (QLevel < Match) {
                SetNodeSpan(Q, GetNodeSpan(Q) + 1);
                ExpandNode(RemapRowInv(Q));
                Match = QLevel;
            }
        }
        D = DisplRowIndex(ARow);
    }
    // The new row takes the real index after the next shown row's hidden neighbours;
    // the hidden rows behind it move one down.
    const int NewReal = RemapRowInv(D + 1);
    for (int i = 0; i < NumHiddenRows(); ++i)
        if (HiddenItem(i)->Idx() >= NewReal) HiddenItem(i)->SetIdx(HiddenItem(i)->Idx() + 1);
    InsertRows(D + 1, 1);
    if (P != -1) GetCellProperties(0, D + 1)->SetNodeLevel(Level);
}

void TRedIzevozUvuv::RemoveChildRow(int ARow) {
    const int D = DisplRowIndex(ARow);
    int P = GetParentRow(D);
    if (P != -1) {
        if (GetNodeSpan(P) > 1) SetNodeSpan(P, GetNodeSpan(P) - 1);
        ExpandNode(RemapRowInv(P));
        while (GetNodeLevel(P) > 1) {
            P = GetParentRow(P - 1);
            if (P == -1) break;
            if (GetNodeSpan(P) > 1) SetNodeSpan(P, GetNodeSpan(P) - 1);
            ExpandNode(RemapRowInv(P));
        }
    }
    // Removing renumbers the hidden rows behind the removed one.
    RemoveRowsInternal(DisplRowIndex(ARow), 1);
}
