// Tree rows: node levels, contracting and expanding (nested too), node state without
// events, the mark's band, parents, span-0 groups, contracting everything, removing the
// nodes, clearing a tree grid, and a folded node on screen.
#include <gtest/gtest.h>

#include <functional>

#include "grid/VerAvur.h"
#include "grid/VerObjIntList.h"
#include "platform/rtl/Convert.h"
#include "tests/grid/BaseGridFixture.h"
#include "tests/grid/PaintFixture.h"
#include "tests/support/Snapshots.h"

namespace {

using TreeGrid = GridOnForm<TRedIzevozUvuv>;

// Rows 0..10 below one fixed row, no fixed columns; column 1 holds "r<row>".
void FillTree(TRedIzevozUvuv* G, int Rows = 11) {
    G->SetFixedCols(0);
    G->SetColCount(3);
    G->SetRowCount(Rows);
    for (int r = 0; r < Rows; ++r) G->SetCells(1, r, "r" + IntToStr(r));
}

// The texts of column 1 of the rows shown, joined by blanks.
String Shown(TRedIzevozUvuv* G) {
    String S;
    for (int r = 0; r < G->RowCount(); ++r) S += (r ? " " : "") + G->Cells(1, r);
    return S;
}

int LevelOf(TRedIzevozUvuv* G, int ARow) {
    return G->HasCellProperties(0, ARow) ? G->GetCellProperties(0, ARow)->NodeLevel() : 0;
}

String Levels(TRedIzevozUvuv* G) {
    String S;
    for (int r = 0; r < G->RowCount(); ++r) S += IntToStr(LevelOf(G, r));
    return S;
}

// The node of hidden real row ARow, kept in its record.
TCellGraphic* HiddenNode(TRedIzevozUvuv* G, int ARow) {
    const TStrings* Items = G->HiddenRow(ARow);
    auto* P = Items != nullptr ? dynamic_cast<TCellProperties*>(Items->Objects(0)) : nullptr;
    return P != nullptr ? dynamic_cast<TCellGraphic*>(P->GraphicObject()) : nullptr;
}

const char* const AllRows = "r0 r1 r2 r3 r4 r5 r6 r7 r8 r9 r10";

}  // namespace

TEST(TreeRows, TwoNodesContractAndExpand) {
    TreeGrid F;
    TRedIzevozUvuv* G = F.grid;
    FillTree(G);
    G->AddNode(1, 4);
    G->AddNode(5, 3);
    EXPECT_EQ(Levels(G), "01111111000");
    EXPECT_EQ(G->GetNodeSpan(5), 3);
    EXPECT_EQ(G->GetNodeSpan(6), -1);
    G->ContractNode(1);
    EXPECT_EQ(G->RowCount(), 8);
    EXPECT_EQ(G->AllRowCount(), 11);
    EXPECT_EQ(Shown(G), "r0 r1 r5 r6 r7 r8 r9 r10");
    EXPECT_TRUE(G->GetNodeState(1));
    G->ExpandNode(1);
    EXPECT_EQ(G->RowCount(), 11);
    EXPECT_EQ(Shown(G), AllRows);
    EXPECT_FALSE(G->GetNodeState(1));
}

TEST(TreeRows, NestedNodeReopensWithItsParent) {
    TreeGrid F;
    TRedIzevozUvuv* G = F.grid;
    FillTree(G);
    G->AddNode(1, 6);
    G->AddNode(3, 3);
    EXPECT_EQ(Levels(G), "01122210000");
    EXPECT_EQ(G->NodeIndent(4), 24);
    EXPECT_EQ(G->GetNodeLevel(3), 2);
    EXPECT_EQ(G->GetNodeLevel(4), -1);
    G->ContractNode(3);
    EXPECT_EQ(Shown(G), "r0 r1 r2 r3 r6 r7 r8 r9 r10");
    G->ContractNode(1);
    EXPECT_EQ(Shown(G), "r0 r1 r7 r8 r9 r10");
    ASSERT_NE(HiddenNode(G, 3), nullptr);
    EXPECT_FALSE(HiddenNode(G, 3)->CellBoolean());  // left open inside the folded group
    G->ExpandNode(1);
    EXPECT_EQ(Shown(G), AllRows);
    EXPECT_FALSE(G->GetNodeState(3));
    EXPECT_EQ(Levels(G), "01122210000");
}

TEST(TreeRows, SetNodeStateChangesOnlyWhatDiffersAndRaisesNoEvent) {
    TreeGrid F;
    TRedIzevozUvuv* G = F.grid;
    FillTree(G);
    int Events = 0;
    G->OnBeforeContractNode = [&](TObject*, int, int, bool&) { ++Events; };
    G->OnContractNode = [&](TObject*, int, int) { ++Events; };
    G->OnBeforeExpandNode = [&](TObject*, int, int, bool&) { ++Events; };
    G->OnExpandNode = [&](TObject*, int, int) { ++Events; };
    G->SetCol(0);
    G->AddNode(1, 4);
    EXPECT_EQ(G->Col(), 1);  // column 0 holds the marks

    struct Case {
        int Row;
        bool Contracted;
        int RowCount;
    };
    // Already open, no node, then closing, closing again, opening, opening again.
    for (Case C : {Case{1, false, 11}, Case{6, true, 11}, Case{1, true, 8}, Case{1, true, 8}, Case{1, false, 11},
                   Case{1, false, 11}}) {
        SCOPED_TRACE(C.Row * 10 + C.Contracted);
        G->SetNodeState(C.Row, C.Contracted);
        EXPECT_EQ(G->RowCount(), C.RowCount);
        EXPECT_EQ(G->GetNodeState(C.Row), C.Row == 1 && C.Contracted);
    }
    EXPECT_EQ(Shown(G), AllRows);
    EXPECT_EQ(Events, 0);
}

TEST(TreeRows, MarkBandParentsAndIndents) {
    TreeGrid F;
    TRedIzevozUvuv* G = F.grid;
    FillTree(G);
    G->AddNode(2, 5);
    G->AddNode(3, 2);
    ASSERT_EQ(G->CellNode()->NodeIndent(), 12);
    for (auto [X, Inside] : {std::pair{0, false}, {1, true}, {11, true}, {12, false}}) {
        SCOPED_TRACE(X);
        EXPECT_EQ(G->InNodeRect(2, X), Inside);
    }
    EXPECT_TRUE(G->InNodeRect(3, 13));  // level 2: the next band
    EXPECT_FALSE(G->InNodeRect(4, 5));  // no node
    for (auto [Row, Parent] : {std::pair{1, -1}, {2, 2}, {3, 3}, {4, 3}, {5, 2}, {6, 2}, {7, -1}}) {
        SCOPED_TRACE(Row);
        EXPECT_EQ(G->GetParentRow(Row), Parent);
    }
    EXPECT_EQ(G->NodeIndent(4), 24);
    EXPECT_EQ(G->NodeIndent(5), 12);
    EXPECT_EQ(G->NodeIndent(7), 0);
    // Tree lines: a node, a row its group goes on after, the last row of a group.
    EXPECT_EQ(G->GetNodeSpanType(2), 0);
    EXPECT_EQ(G->GetNodeSpanType(5), 2);
    EXPECT_EQ(G->GetNodeSpanType(6), 1);
}

// Rows after a group whose node column is coloured alike share one record: drawing the
// group's tree lines and indents reads it and leaves it shared.
TEST(TreeRows, TreeLinesReadSharedRecordsWithoutCopies) {
    TreeGrid F;
    TRedIzevozUvuv* G = F.grid;
    FillTree(G);
    G->AddNode(2, 4);
    for (int r = 6; r <= 8; ++r) G->SetColors(0, r, clYellow);
    const TCellProperties* Shared = G->CellSettings(0, 6);
    ASSERT_TRUE(Shared != nullptr && Shared->Shared());
    ASSERT_EQ(G->CellSettings(0, 7), Shared);
    EXPECT_EQ(G->GetNodeSpanType(5), 1);
    EXPECT_EQ(G->GetNodeSpanType(6), 2);
    EXPECT_EQ(G->NodeIndent(7), 0);
    for (int r = 6; r <= 8; ++r) EXPECT_EQ(G->CellSettings(0, r), Shared) << "row " << r;
}

TEST(TreeRows, ContractAllAndExpandAllBringBackEveryRow) {
    TreeGrid F;
    TRedIzevozUvuv* G = F.grid;
    FillTree(G);
    G->AddNode(1, 4);
    G->AddNode(5, 3);
    G->HideRow(9);
    G->ContractAll();
    EXPECT_EQ(Shown(G), "r0 r1 r5 r8 r9 r10");
    EXPECT_TRUE(G->GetNodeState(1) && G->GetNodeState(2));
    G->ExpandAll();
    EXPECT_EQ(Shown(G), AllRows);
    EXPECT_FALSE(G->GetNodeState(1) || G->GetNodeState(5));
}

// With ExpandOne, opening a node closes the other open ones but those that hold it.
TEST(TreeRows, ExpandOneKeepsOneGroupOpen) {
    TreeGrid F;
    TRedIzevozUvuv* G = F.grid;
    FillTree(G);
    G->AddNode(1, 7);  // rows 1..7, holding two groups
    G->AddNode(2, 3);
    G->AddNode(5, 3);
    G->AddNode(8, 3);
    G->CellNode()->SetExpandOne(true);
    G->ContractNode(2);
    G->ContractNode(8);
    EXPECT_EQ(Shown(G), "r0 r1 r2 r5 r6 r7 r8");
    G->ExpandNode(2);
    EXPECT_EQ(Shown(G), "r0 r1 r2 r3 r4 r5 r8");
    EXPECT_TRUE(G->GetNodeState(5));
    EXPECT_FALSE(G->GetNodeState(1));
}

// A node of span 0 holds the rows up to the next node row.
TEST(TreeRows, SpanZeroRunsToTheNextNode) {
    enum Way { Contract, ContractAll, RemoveAll };
    for (Way W : {Contract, ContractAll, RemoveAll}) {
        SCOPED_TRACE(W);
        TreeGrid F;
        TRedIzevozUvuv* G = F.grid;
        FillTree(G);
        G->AddNode(6, 2);
        G->AddNode(2, 0);
        EXPECT_EQ(Levels(G), "00111111000");
        switch (W) {
        case Contract:
            G->ContractNode(2);
            EXPECT_EQ(Shown(G), "r0 r1 r2 r6 r7 r8 r9 r10");
            G->ExpandNode(2);
            EXPECT_EQ(Shown(G), AllRows);
            break;
        case ContractAll:
            G->ContractAll();
            EXPECT_EQ(Shown(G), "r0 r1 r2 r6 r8 r9 r10");
            break;
        case RemoveAll:
            G->ContractNode(2);
            G->RemoveAllNodes();
            EXPECT_EQ(Shown(G), AllRows);
            EXPECT_EQ(Levels(G), "00000000000");
            EXPECT_FALSE(G->HasNodes());
            EXPECT_FALSE(G->IsNode(2) || G->IsNode(6));
            break;
        }
    }
}

TEST(TreeRows, RemovingNodesAndClearingATreeGrid) {
    TreeGrid F;
    TRedIzevozUvuv* G = F.grid;
    FillTree(G);
    G->AddNode(1, 6);
    G->AddNode(3, 3);
    G->ContractNode(3);
    G->RemoveNode(3);  // opens the node first
    EXPECT_EQ(Shown(G), AllRows);
    EXPECT_EQ(Levels(G), "01111110000");
    EXPECT_EQ(G->NodeCount(), 1);

    G->AddNode(8, 2);
    G->AddComment(2, 4, "note");
    G->Clear();
    EXPECT_FALSE(G->HasNodes());
    EXPECT_EQ(G->RowCount(), 11);
    EXPECT_EQ(G->ColCount(), 3);
    for (int r = 0; r < G->RowCount(); ++r)
        for (int c = 0; c < G->ColCount(); ++c) EXPECT_EQ(G->GetCellGraphic(c, r), nullptr) << c << "," << r;
    EXPECT_EQ(G->NodeIndent(2), 0);
}

TEST(TreeRows, ChildRowsGrowAndShrinkTheirGroups) {
    TreeGrid F;
    TRedIzevozUvuv* G = F.grid;
    FillTree(G);
    G->AddNode(1, 6);
    G->AddNode(3, 3);
    G->ContractNode(3);
    G->InsertChildRow(3);  // opens the node and becomes its first child
    EXPECT_EQ(G->GetNodeSpan(3), 4);
    EXPECT_EQ(G->GetNodeSpan(1), 7);
    EXPECT_EQ(Shown(G), "r0 r1 r2 r3  r4 r5 r6 r7 r8 r9 r10");
    EXPECT_EQ(Levels(G), "011222210000");
    G->RemoveChildRow(4);
    EXPECT_EQ(G->GetNodeSpan(3), 3);
    EXPECT_EQ(G->GetNodeSpan(1), 6);
    EXPECT_EQ(Shown(G), AllRows);
}

// Through the headless driver: folding the node moves the row below its group up to the
// node and turns the node's minus into a plus; unfolding undoes both.
TEST(TreeRows, FoldedNodeOnScreen) {
    PaintGrid<> P([](TRedIzevozUvuv* G) {
        G->SetRowCount(7);
        G->SetColWidths(0, 140);
        G->CellNode()->SetNodeType(cnFlat);
        G->CellNode()->SetNodeIndent(12);
        const char* Names[] = {"", "Group", "Inner", "a", "b", "c", "After"};
        for (int r = 1; r < 7; ++r) G->SetCells(0, r, Names[r]);
        G->AddNode(1, 5);
        G->AddNode(2, 3);
        G->SetColors(1, 6, clRed);
    });
    TRedIzevozUvuv* G = P.grid;
    auto RedAt = [&](int ARow) {
        const TRect R = P.Cell(1, ARow);
        return P.At((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2) == P.Paint(clRed);
    };
    // The upright stroke of the level-1 box (8 x 8 at x = 4) in row 1.
    auto Upright = [&]() {
        const TRect R = P.Cell(0, 1);
        const int Top = R.Top + (R.Height() - 8) / 2;
        return P.At(7, Top + 1) == 0 && P.At(7, Top + 5) == 0;
    };
    EXPECT_TRUE(RedAt(6));
    EXPECT_FALSE(Upright());
    ASSERT_TRUE(P.app.SaveToPNG(G, SnapshotPath("grid-tree-unfolded.png")));

    G->SetNodeState(2, true);
    P.Repaint();
    EXPECT_TRUE(RedAt(4));
    ASSERT_TRUE(P.app.SaveToPNG(G, SnapshotPath("grid-tree-inner-folded.png")));

    G->SetNodeState(1, true);
    P.Repaint();
    EXPECT_TRUE(RedAt(2));
    EXPECT_TRUE(Upright());
    ASSERT_TRUE(P.app.SaveToPNG(G, SnapshotPath("grid-tree-folded.png")));

    G->SetNodeState(1, false);
    P.Repaint();
    EXPECT_TRUE(RedAt(6));
    EXPECT_FALSE(RedAt(2));
    EXPECT_FALSE(Upright());
}

TEST(TreeRows, ExpandingAfterTheRowCountChangedKeepsTheRowsInOrder) {
    const struct {
        int rows;
        std::function<void(TRedIzevozUvuv*)> tree;
        int count;
        const char* shown;  // after ExpandAll
    } cases[] = {
        {11, [](TRedIzevozUvuv* G) { G->AddNode(1, 4), G->ContractNode(1); }, 5, "r0 r1 r2 r3 r4 r5 r6 r7"},
        {11, [](TRedIzevozUvuv* G) { G->AddNode(5, 3), G->ContractNode(5); }, 5, "r0 r1 r2 r3 r4"},
        {11,
         [](TRedIzevozUvuv* G) {
             G->AddNode(1, 4), G->AddNode(5, 3);
             G->ContractAll();
         },
         5, "r0 r1 r2 r3 r4 r5 r6 r7 r8 r9"},
        {4, [](TRedIzevozUvuv* G) { G->AddNode(1, 3), G->ContractNode(1); }, 5, "r0 r1 r2 r3 - - -"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        TreeGrid F;
        TRedIzevozUvuv* G = F.grid;
        FillTree(G, c.rows);
        c.tree(G);
        G->SetRowCount(c.count);
        G->ExpandAll();
        String S;
        for (int r = 0; r < G->RowCount(); ++r) {
            const String T = G->Cells(1, r);
            S += (r ? " " : "") + (T.empty() ? String("-") : T);
        }
        EXPECT_EQ(S, c.shown);
        EXPECT_EQ(G->FixedRows(), 1);
    }
}

namespace {

// The outline of a tree of two levels in a wide node column, in red: the line down from
// each group through its rows (ending half way down the last), the stroke across to the
// row (to the cell's edge with ShowTreeFull), and the line of the outer group passing
// the inner group's rows.
TEST(TreeRows, TheOutlineStandsWhereItsRowsAre) {
    for (const bool Full : {true, false}) {
        SCOPED_TRACE(Full);
        PaintGrid<> P([&](TRedIzevozUvuv* G) {
            G->SetRowCount(9);
            G->SetDefaultRowHeight(18);
            G->SetColWidths(0, 60);
            G->CellNode()->SetNodeType(cnFlat);
            G->CellNode()->SetTreeColor(clRed);
            G->CellNode()->SetShowTreeFull(Full);
            G->AddNode(1, 8);
            G->AddNode(3, 4);
        });
        TRedIzevozUvuv* G = P.grid;
        const std::uint32_t Red = P.Paint(clRed);
        const int I = G->CellNode()->NodeIndent();
        for (int r = 2; r < 9; ++r) {
            if (r == 3) continue;  // the inner node's own mark
            SCOPED_TRACE(r);
            const TRect Cell = P.Cell(0, r);
            const int Level = r >= 4 && r <= 6 ? 2 : 1;
            const int X0 = Cell.Left + Level * I - I / 2, MY = Cell.Top + Cell.Height() / 2;
            const bool Last = r == 6 || r == 8;
            for (int y = Cell.Top; y < Cell.Bottom; ++y)
                EXPECT_EQ(P.At(X0, y) == Red, !Last || y <= MY) << "down at y " << y;
            if (Level == 2) {
                for (int y = Cell.Top; y < Cell.Bottom; ++y) EXPECT_EQ(P.At(X0 - I, y), Red) << "outer at y " << y;
            }
            const int End = Full ? Cell.Right - 1 : Cell.Left + Level * I + 4;
            for (int x = X0; x < End; ++x) EXPECT_EQ(P.At(x, MY), Red) << "across at x " << x;
            EXPECT_NE(P.At(End + 1, MY), Red);
            EXPECT_NE(P.At(X0 + 2, MY - 2), Red);
        }
    }
}

}  // namespace
