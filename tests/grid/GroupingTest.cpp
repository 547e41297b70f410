// Grouping rows by a column: header rows with nodes (and summary rows), the grouped
// column taken out and brought back, and the per-group calculations.
#include <gtest/gtest.h>

#include "grid/VerAvur.h"
#include "platform/rtl/Convert.h"
#include "platform/rtl/FormatSettings.h"
#include "tests/grid/BaseGridFixture.h"

namespace {

using GroupGrid = GridOnForm<TRedIzevozUvuv>;

// One fixed row and four columns; data row k has "d<k>" in column 1, Keys[k] in column
// 2 and Values[k] in column 3.
void FillGroups(TRedIzevozUvuv* G, const std::vector<const char*>& Keys, const std::vector<const char*>& Values) {
    G->SetColCount(4);
    G->SetRowCount(1 + static_cast<int>(Keys.size()));
    G->SetCells(2, 0, "Key");
    for (size_t k = 0; k < Keys.size(); ++k) {
        const int r = 1 + static_cast<int>(k);
        G->SetCells(1, r, "d" + IntToStr(r));
        G->SetCells(2, r, Keys[k]);
        G->SetCells(3, r, Values[k]);
    }
}

// The texts of column ACol from row 1 on, joined by "|".
String Column(TRedIzevozUvuv* G, int ACol) {
    String S;
    for (int r = 1; r < G->RowCount(); ++r) S += (r > 1 ? "|" : "") + G->Cells(ACol, r);
    return S;
}

struct CommaDecimals {
    TSavedFormatSettings Saved;
    CommaDecimals() {
        TFormatSettings F = GetFormatSettings();
        F.DecimalSeparator = ',';
        SetFormatSettings(F);
    }
};

}  // namespace

TEST(Grouping, GroupMakesHeadersWithNodesAndUnGroupRestores) {
    struct Case {
        bool Summary;
        int RowCount;
        const char* Column1;  // after grouping: header values and data rows
        std::vector<int> Summaries;
    };
    for (const Case& C : {Case{false, 6, "A|d1|d2|B|d3", {}}, Case{true, 8, "A|d1|d2||B|d3|", {4, 7}}}) {
        SCOPED_TRACE(C.Summary);
        GroupGrid F;
        TRedIzevozUvuv* G = F.grid;
        FillGroups(G, {"A", "A", "B"}, {"1", "2", "3"});
        G->SetColWidths(2, 77);
        G->Grouping()->SetSummary(C.Summary);
        G->Group(2);
        EXPECT_EQ(G->GroupColumn(), 2);
        EXPECT_EQ(G->ColCount(), 3);
        EXPECT_EQ(G->RowCount(), C.RowCount);
        EXPECT_EQ(Column(G, 1), C.Column1);
        EXPECT_EQ(G->GetNodeSpan(1), 3);
        const int SecondHeader = C.Summary ? 5 : 4;
        EXPECT_EQ(G->GetNodeSpan(SecondHeader), 2);
        for (int r = 1; r < G->RowCount(); ++r) {
            const bool Summary = std::find(C.Summaries.begin(), C.Summaries.end(), r) != C.Summaries.end();
            EXPECT_EQ(G->IsSummary(r), Summary) << r;
            EXPECT_EQ(G->IsNode(r), r == 1 || r == SecondHeader) << r;
        }
        G->ContractNode(1);
        EXPECT_EQ(G->RowCount(), C.RowCount - 2);

        G->UnGroup();
        EXPECT_EQ(G->GroupColumn(), -1);
        EXPECT_FALSE(G->HasNodes());
        EXPECT_EQ(G->RowCount(), 4);
        EXPECT_EQ(G->ColCount(), 4);
        EXPECT_EQ(Column(G, 1), "d1|d2|d3");
        EXPECT_EQ(Column(G, 2), "A|A|B");
        EXPECT_EQ(Column(G, 3), "1|2|3");
        EXPECT_EQ(G->Cells(2, 0), "Key");
        EXPECT_EQ(G->ColWidths(2), 77);
        for (int r = 0; r < G->RowCount(); ++r) EXPECT_EQ(G->NodeIndent(r), 0);
    }
}

TEST(Grouping, GroupColumnSetterAndHeaderColumnBesideColumnOne) {
    GroupGrid F;
    TRedIzevozUvuv* G = F.grid;
    FillGroups(G, {"A", "A", "B"}, {"1", "2", "3"});
    G->SetGroupColumn(0);  // nothing
    EXPECT_EQ(G->GroupColumn(), -1);
    // Grouping by column 1 writes the values into column 2, which then moves to 1.
    G->SetGroupColumn(1);
    EXPECT_EQ(G->RowCount(), 7);
    EXPECT_EQ(Column(G, 1), "d1|A|d2|A|d3|B");
    G->SetGroupColumn(-1);
    EXPECT_EQ(Column(G, 1), "d1|d2|d3");
    EXPECT_EQ(Column(G, 2), "A|A|B");
}

TEST(Grouping, GroupCalculationsWriteThroughFloats) {
    CommaDecimals Locale;
    struct Case {
        void (TRedIzevozUvuv::*Calc)(int);
        const char* Header;
    };
    for (Case C : {Case{&TRedIzevozUvuv::GroupCount, "3,00"}, Case{&TRedIzevozUvuv::GroupAvg, "2,00"},
                   Case{&TRedIzevozUvuv::GroupSum, "4,00"}, Case{&TRedIzevozUvuv::GroupMin, "1,00"},
                   Case{&TRedIzevozUvuv::GroupMax, "3,00"}}) {
        SCOPED_TRACE(C.Header);
        GroupGrid F;
        TRedIzevozUvuv* G = F.grid;
        FillGroups(G, {"A", "A", "A", "B"}, {"1", "x", "3", "5"});
        G->Group(2);
        ASSERT_EQ(G->FloatFormat(), "%.2f");
        // Column 3 has moved to 2.
        (G->*C.Calc)(2);
        EXPECT_EQ(G->Cells(2, 1), C.Header);
    }
}

// With summary rows the results go there, and the column statistics of a grouped grid
// leave the header and summary rows out.
TEST(Grouping, SummaryRowsTakeTheResultsAndStatisticsSkipThem) {
    CommaDecimals Locale;
    GroupGrid F;
    TRedIzevozUvuv* G = F.grid;
    FillGroups(G, {"A", "A", "B"}, {"1", "2", "4"});
    G->Grouping()->SetSummary(true);
    G->Group(2);
    G->GroupSum(2);
    EXPECT_EQ(G->Cells(2, 4), "3,00");
    EXPECT_EQ(G->Cells(2, 7), "4,00");
    EXPECT_EQ(G->Cells(2, 1), "");
    EXPECT_DOUBLE_EQ(G->ColumnSum(2, 1, G->RowCount() - 1), 7);
    G->UnGroup();
    EXPECT_EQ(Column(G, 3), "1|2|4");
}

// Merged and coloured header and summary rows go without a trace when ungrouping.
TEST(Grouping, MergedColouredRowsUngroupCleanly) {
    for (int ACol : {1, 2}) {
        SCOPED_TRACE(ACol);
        GroupGrid F;
        TRedIzevozUvuv* G = F.grid;
        FillGroups(G, {"A", "A", "B"}, {"1", "2", "3"});
        G->SetColors(3, 2, clLime);
        TGrouping* Gr = G->Grouping();
        Gr->SetSummary(true);
        Gr->SetMergeHeader(true);
        Gr->SetMergeSummary(true);
        Gr->SetHeaderColor(clYellow);
        Gr->SetHeaderTextColor(clBlue);
        Gr->SetSummaryColor(clSilver);
        G->Group(ACol);
        // The header values land in column 1 once the grouped column has gone.
        EXPECT_TRUE(G->IsBaseCell(1, 1) && G->IsMergedCell(1, 1));
        EXPECT_EQ(G->Colors(1, 1), ColorToRGB(clYellow));
        G->UnGroup();
        EXPECT_EQ(G->RowCount(), 4);
        EXPECT_EQ(Column(G, 1), "d1|d2|d3");
        EXPECT_EQ(Column(G, 2), "A|A|B");
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) {
                EXPECT_TRUE(G->IsBaseCell(c, r) && !G->IsMergedCell(c, r)) << c << "," << r;
                if (c != 3 || r != 2) {
                    EXPECT_EQ(G->Colors(c, r), clNone) << c << "," << r;
                }
            }
        EXPECT_EQ(G->Colors(3, 2), clLime);  // a data row keeps its own colour
    }
}

TEST(Grouping, AGridWithoutDataRowsGroupsQuietly) {
    GroupGrid F;
    TRedIzevozUvuv* G = F.grid;
    G->SetFixedRowAlways(true);  // the header row stays fixed with no row below it
    FillGroups(G, {}, {});
    ASSERT_EQ(G->FixedRows(), 1);
    EXPECT_NO_THROW(G->Group(2));
    EXPECT_FALSE(G->HasNodes());
    EXPECT_EQ(G->RowCount(), 1);
    EXPECT_NO_THROW(G->GroupCount(1));
    G->UnGroup();
    EXPECT_EQ(G->ColCount(), 4);
    EXPECT_EQ(G->Cells(2, 0), "Key");
}
