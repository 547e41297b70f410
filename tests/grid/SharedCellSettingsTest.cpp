// Cells coloured and annotated alike share one settings record: what every reader of a
// cell sees stays the cell's own, and changing one cell leaves the others as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "grid/VerAvur.h"
#include "platform/rtl/Convert.h"
#include "platform/ui/grids/GridCells.h"
#include "tests/grid/BaseGridFixture.h"
#include "tests/support/AllocatedBytes.h"

namespace {

using SharedCellsGrid = GridOnForm<TRedIzevozUvuv>;

constexpr TColor Blue = 0xFF8040, Red = 0x0000FF;

// Columns 1-3 of rows 1-5 in blue with a comment per column, as a measurement table
// colours and annotates its cells.
void FillTable(TRedIzevozUvuv& G) {
    for (int r = 1; r <= 5; ++r)
        for (int c = 1; c <= 3; ++c) {
            G.SetCells(c, r, IntToStr(c * 10 + r));
            G.AddComment(c, r, "hint " + IntToStr(c));
            G.SetColors(c, r, Blue);
        }
}

String CommentOf(TRedIzevozUvuv& G, int C, int R) {
    String Text;
    return G.IsComment(C, R, Text) ? Text : String("(none)");
}

}  // namespace

TEST(SharedCellSettings, CellsSetAlikeShareOneRecordAndReadAsTheirOwn) {
    SharedCellsGrid F;
    TRedIzevozUvuv& G = *F.grid;
    FillTable(G);
    EXPECT_EQ(G.CellSettings(2, 1), G.CellSettings(2, 5));
    EXPECT_NE(G.CellSettings(1, 1), G.CellSettings(2, 1));
    for (int r = 1; r <= 5; ++r)
        for (int c = 1; c <= 3; ++c) {
            EXPECT_EQ(G.Colors(c, r), Blue);
            EXPECT_EQ(CommentOf(G, c, r), "hint " + IntToStr(c));
            EXPECT_EQ(G.Cells(c, r), IntToStr(c * 10 + r));
            EXPECT_TRUE(G.HasCellProperties(c, r));
        }
    // A cell's record asked for to change is the cell's own, with the cell's position.
    TCellProperties* Own = G.GetCellProperties(2, 3);
    EXPECT_FALSE(Own->Shared());
    EXPECT_EQ(Own->OwnerCol(), 2);
    EXPECT_EQ(Own->OwnerRow(), 3);
    EXPECT_EQ(Own->BrushColor(), Blue);
    EXPECT_EQ(CommentOf(G, 2, 3), "hint 2");
}

TEST(SharedCellSettings, AColumnOfMixedSettingsGivesEachCellItsOwnPair) {
    SharedCellsGrid F;
    TRedIzevozUvuv& G = *F.grid;
    G.SetRowCount(10);
    const TColor colours[] = {Blue, Red, clYellow};
    String hint = "hint a";
    for (int r = 1; r <= 9; ++r) {
        hint.back() = static_cast<char>('a' + r % 2);  // one buffer, its text changed in place
        G.AddComment(1, r, hint);
        G.SetColors(1, r, colours[r % 3]);
    }
    for (int r = 1; r <= 9; ++r) {
        EXPECT_EQ(G.Colors(1, r), colours[r % 3]) << r;
        EXPECT_EQ(CommentOf(G, 1, r), String("hint ") + static_cast<char>('a' + r % 2)) << r;
    }
    EXPECT_EQ(G.CellSettings(1, 1), G.CellSettings(1, 7));  // the same pair: one record
    EXPECT_NE(G.CellSettings(1, 1), G.CellSettings(1, 4));
}

TEST(SharedCellSettings, ChangingOneCellLeavesTheCellsThatSharedItsSettings) {
    struct Case {
        const char* What;
        std::function<void(TRedIzevozUvuv&)> Change;
        std::function<void(TRedIzevozUvuv&)> Check;  // on the changed cell (2, 3)
    };
    const Case cases[] = {
        {"colour", [](TRedIzevozUvuv& G) { G.SetColors(2, 3, Red); },
         [](TRedIzevozUvuv& G) { EXPECT_EQ(G.Colors(2, 3), Red); }},
        {"font colour", [](TRedIzevozUvuv& G) { G.SetFontColors(2, 3, Red); },
         [](TRedIzevozUvuv& G) { EXPECT_EQ(G.FontColors(2, 3), Red); }},
        {"comment", [](TRedIzevozUvuv& G) { G.AddComment(2, 3, "other"); },
         [](TRedIzevozUvuv& G) { EXPECT_EQ(CommentOf(G, 2, 3), "other"); }},
        {"comment removed", [](TRedIzevozUvuv& G) { EXPECT_TRUE(G.RemoveComment(2, 3)); },
         [](TRedIzevozUvuv& G) {
             EXPECT_EQ(CommentOf(G, 2, 3), "(none)");
             EXPECT_EQ(G.Colors(2, 3), Blue);
             EXPECT_FALSE(G.RemoveComment(2, 3));
         }},
        {"marker", [](TRedIzevozUvuv& G) { G.AddMarker(2, 3, 1, 2); },
         [](TRedIzevozUvuv& G) {
             int From = 0, Length = 0;
             G.GetMarker(2, 3, From, Length);
             EXPECT_EQ(From, 1);
             EXPECT_EQ(Length, 2);
         }},
        {"read-only", [](TRedIzevozUvuv& G) { G.GetCellProperties(2, 3)->SetReadOnly(true); },
         [](TRedIzevozUvuv& G) { EXPECT_TRUE(G.CellSettings(2, 3)->ReadOnly()); }},
        {"record cleared", [](TRedIzevozUvuv& G) { G.ClearPropCell(2, 3); },
         [](TRedIzevozUvuv& G) {
             EXPECT_EQ(G.Colors(2, 3), clNone);
             EXPECT_EQ(CommentOf(G, 2, 3), "(none)");
         }},
        {"row coloured", [](TRedIzevozUvuv& G) { G.SetRowColor(3, Red); },
         [](TRedIzevozUvuv& G) { EXPECT_EQ(G.Colors(2, 3), Red); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        SharedCellsGrid F;
        TRedIzevozUvuv& G = *F.grid;
        FillTable(G);
        c.Change(G);
        c.Check(G);
        for (int r = 1; r <= 5; ++r) {
            if (r == 3) continue;
            EXPECT_EQ(G.Colors(2, r), Blue) << r;
            EXPECT_EQ(G.FontColors(2, r), clNone) << r;
            EXPECT_EQ(CommentOf(G, 2, r), "hint 2") << r;
            int From = -1, Length = -1;
            G.GetMarker(2, r, From, Length);
            EXPECT_EQ(From, 0) << r;
            EXPECT_FALSE(G.CellSettings(2, r)->ReadOnly()) << r;
        }
    }
}

TEST(SharedCellSettings, SharedRecordsSurviveRowsHiddenDeletedAndTheGridGoing) {
    SharedCellsGrid F;
    TRedIzevozUvuv& G = *F.grid;
    FillTable(G);
    G.HideRow(2);
    G.SetObjectsEx(1, 2, &G);  // the hidden row's cell gets an object of its own
    G.UnHideRow(2);
    EXPECT_EQ(G.GetObjectEx(1, 2), &G);
    EXPECT_EQ(G.GetObjectEx(1, 3), nullptr);
    EXPECT_EQ(G.Colors(1, 2), Blue);
    EXPECT_EQ(CommentOf(G, 1, 2), "hint 1");
    G.DeleteRow(4);
    G.ClearPropRow(1);
    EXPECT_EQ(G.Colors(3, 1), clNone);
    EXPECT_EQ(G.Colors(3, 4), Blue);  // the row that was 5
    EXPECT_EQ(CommentOf(G, 3, 4), "hint 3");
    // The grid frees what it holds once, shared or not (the sanitizers watch).
}

// Setting a cell's comment and colour in one step leaves it as AddComment and then
// SetColors do, whatever the cell held before: nothing, settings shared with others, a
// record of its own, or a comment in another colour.
TEST(SharedCellSettings, CommentAndColourInOneStepReadAsTheTwoCalls) {
    struct Case {
        const char* What;
        std::function<void(TRedIzevozUvuv&)> Before;  // on cell (2, 3) of the filled table
    };
    const Case cases[] = {
        {"plain cell", [](TRedIzevozUvuv& G) { G.ClearPropCell(2, 3); }},
        {"shared settings", [](TRedIzevozUvuv&) {}},
        {"own record", [](TRedIzevozUvuv& G) { G.SetFontColors(2, 3, Red); }},
        {"coloured comment", [](TRedIzevozUvuv& G) { G.AddColorComment(2, 3, "old", clYellow); }},
        {"read-only", [](TRedIzevozUvuv& G) { G.GetCellProperties(2, 3)->SetReadOnly(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        SharedCellsGrid One, Two;
        for (TRedIzevozUvuv* G : {One.grid, Two.grid}) {
            FillTable(*G);
            c.Before(*G);
        }
        One.grid->SetCommentAndColor(2, 3, "new hint", Red);
        Two.grid->AddComment(2, 3, "new hint");
        Two.grid->SetColors(2, 3, Red);
        for (int r = 1; r <= 5; ++r)
            for (int col = 1; col <= 3; ++col) {
                TRedIzevozUvuv &A = *One.grid, &B = *Two.grid;
                EXPECT_EQ(A.Colors(col, r), B.Colors(col, r)) << col << "," << r;
                EXPECT_EQ(A.FontColors(col, r), B.FontColors(col, r)) << col << "," << r;
                EXPECT_EQ(CommentOf(A, col, r), CommentOf(B, col, r)) << col << "," << r;
                EXPECT_EQ(A.CellSettings(col, r)->ReadOnly(), B.CellSettings(col, r)->ReadOnly()) << col << "," << r;
                EXPECT_EQ(A.Cells(col, r), B.Cells(col, r)) << col << "," << r;
            }
        EXPECT_EQ(One.grid->Colors(2, 3), Red);
        EXPECT_EQ(CommentOf(*One.grid, 2, 3), "new hint");
    }
    // Cells set alike in one step share one record, as the two calls make them.
    SharedCellsGrid F;
    for (int r = 1; r <= 4; ++r) F.grid->SetCommentAndColor(1, r, "hint", Blue);
    EXPECT_EQ(F.grid->CellSettings(1, 1), F.grid->CellSettings(1, 4));
    EXPECT_TRUE(F.grid->CellSettings(1, 1)->Shared());
}

// The cells a lowered row count cut off are freed on request, own records with their
// comments as well as cells sharing one; the rows still in the grid keep theirs.
TEST(SharedCellSettings, CellsBeyondALoweredRowCountAreFreedOnRequest) {
    SharedCellsGrid F;
    TRedIzevozUvuv& G = *F.grid;
    G.SetRowCount(6);
    FillTable(G);
    G.AddComment(2, 4, "own");
    G.SetFontColors(2, 4, Red);  // a record of the cell's own
    ASSERT_FALSE(G.CellSettings(2, 4)->Shared());
    G.SetRowCount(3);
    G.FreeCellsBeyondRowCount();
    G.SetRowCount(6);
    for (int c = 1; c <= 3; ++c) {
        for (int r = 1; r <= 2; ++r) {
            EXPECT_EQ(G.Cells(c, r), IntToStr(c * 10 + r));
            EXPECT_EQ(CommentOf(G, c, r), "hint " + IntToStr(c));
        }
        for (int r = 3; r <= 5; ++r) {
            EXPECT_EQ(G.Cells(c, r), "") << c << "," << r;
            EXPECT_FALSE(G.HasCellProperties(c, r)) << c << "," << r;
        }
    }
    G.AddComment(1, 5, "hint 1");
    G.SetColors(1, 5, Blue);
    EXPECT_EQ(G.CellSettings(1, 5), G.CellSettings(1, 1));
}

// A column whose cells take a comment and a colour in one call, the settings changing
// from row to row: each cell reads back its own pair, whether the comments differ in
// length, in one byte only (short or long, in place or past the first forty bytes), or
// not at all while the colour does; cells set alike share one record.
TEST(SharedCellSettings, CommentAndColourSetTogetherKeepEachCellsOwnPair) {
    SharedCellsGrid F;
    TRedIzevozUvuv& G = *F.grid;
    const String longer(60, 'x');
    struct Pair {
        String Comment;
        TColor Colour;
    };
    const Pair pairs[] = {
        {"hint a", Blue},        {"hint b", Blue},          {"hint a", Red},
        {"hint", Blue},          {"", Blue},                {longer + "1", Blue},
        {longer + "2", Blue},    {"x" + longer, Blue},      {String(40, 'y'), Blue},
        {String(39, 'y') + "z", Blue},
    };
    constexpr int count = sizeof(pairs) / sizeof(pairs[0]);
    G.SetRowCount(3 * count + 1);
    // Each pair twice running and once more after the others, all through one buffer.
    String comment;
    auto pairOf = [&](int r) -> const Pair& { return pairs[r <= 2 * count ? (r - 1) / 2 : r - 1 - 2 * count]; };
    for (int r = 1; r <= 3 * count; ++r) {
        comment = pairOf(r).Comment;
        G.SetCommentAndColor(1, r, comment, pairOf(r).Colour);
    }
    for (int r = 1; r <= 3 * count; ++r) {
        const Pair& p = pairOf(r);
        EXPECT_EQ(G.Colors(1, r), p.Colour) << r;
        EXPECT_EQ(CommentOf(G, 1, r), p.Comment) << r;
        const int first = 2 * ((r <= 2 * count ? (r - 1) / 2 : r - 1 - 2 * count)) + 1;
        EXPECT_EQ(G.CellSettings(1, r), G.CellSettings(1, first)) << r;
    }
    for (int i = 1; i < count; ++i) EXPECT_NE(G.CellSettings(1, 2 * i + 1), G.CellSettings(1, 2 * i - 1)) << i;
}

// A row's run of cells written in one call, each with a comment and a background, reads
// and shows as the cells written one by one with SetCells and SetCommentAndColor,
// whatever the row held before: nothing, cells left or right of the run (a text, or
// settings only), cells of the run sharing settings or with a record of their own,
// merged cells, or the row being the grid's footer. What shows after the run is what
// the grid drawn whole shows, on screen and after its drawing was held off.
TEST(SharedCellSettings, ARunOfCellsReadsAndShowsAsTheCellsOneByOne) {
    struct Case {
        const char* What;
        std::function<void(TRedIzevozUvuv&)> Before;  // on row 3; the run is columns 2-4
    };
    const Case cases[] = {
        {"empty row", [](TRedIzevozUvuv&) {}},
        {"cells left of the run",
         [](TRedIzevozUvuv& G) {
             G.SetCells(0, 3, "time");
             G.SetCommentAndColor(1, 3, "a", Red);
         }},
        {"a text right of the run", [](TRedIzevozUvuv& G) { G.SetCells(5, 3, "right"); }},
        {"settings right of the run", [](TRedIzevozUvuv& G) { G.SetColors(5, 3, Red); }},
        {"shared settings in the run",
         [](TRedIzevozUvuv& G) {
             G.SetCells(3, 3, "old");
             G.SetCommentAndColor(3, 3, "old", Blue);
         }},
        {"own record in the run", [](TRedIzevozUvuv& G) { G.SetFontColors(4, 3, Red); }},
        {"merged cells", [](TRedIzevozUvuv& G) { G.MergeCells(2, 3, 2, 1); }},
        {"footer row",
         [](TRedIzevozUvuv& G) {
             G.SetRowCount(4);
             G.SetLastRowIsFooter(true);
         }},
    };
    const std::string_view texts[] = {"12.5", "", "Выкл."};
    const std::string_view comments[] = {"a", "b", "a"};
    const TColor brushes[] = {Blue, Red, Blue};
    for (const bool held : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.What) + (held ? ", drawing held off" : ", on screen"));
            SharedCellsGrid One, Two;
            for (SharedCellsGrid* F : {&One, &Two}) {
                c.Before(*F->grid);
                F->app.RunUntilIdle();
                if (held) F->grid->BeginUpdate();
            }
            TRedIzevozUvuv &A = *One.grid, &B = *Two.grid;
            A.SetCellsWithCommentAndColor(2, 3, texts, comments, brushes);
            for (int k = 0; k < 3; ++k) {
                B.SetCells(2 + k, 3, String(texts[k]));
                B.SetCommentAndColor(2 + k, 3, String(comments[k]), brushes[k]);
            }
            for (SharedCellsGrid* F : {&One, &Two}) {
                if (held) F->grid->EndUpdate();
                F->app.RunUntilIdle();
            }
            for (int r = 0; r < A.RowCount(); ++r)
                for (int col = 0; col < A.ColCount(); ++col) {
                    EXPECT_EQ(A.Cells(col, r), B.Cells(col, r)) << col << "," << r;
                    EXPECT_EQ(A.Colors(col, r), B.Colors(col, r)) << col << "," << r;
                    EXPECT_EQ(A.FontColors(col, r), B.FontColors(col, r)) << col << "," << r;
                    EXPECT_EQ(CommentOf(A, col, r), CommentOf(B, col, r)) << col << "," << r;
                    EXPECT_EQ(A.HasCellProperties(col, r), B.HasCellProperties(col, r)) << col << "," << r;
                    if (A.HasCellProperties(col, r) && B.HasCellProperties(col, r)) {
                        EXPECT_EQ(A.CellSettings(col, r)->Shared(), B.CellSettings(col, r)->Shared())
                            << col << "," << r;
                    }
                }
            EXPECT_EQ(A.CellSettings(2, 3) == A.CellSettings(4, 3), B.CellSettings(2, 3) == B.CellSettings(4, 3));
            EXPECT_EQ(A.CellStore().StoredCells(), B.CellStore().StoredCells());
            // What shows after the run is what the grid drawn whole shows.
            const TRect whole{0, 0, A.Width(), A.Height()};
            const std::vector<std::uint32_t> shown = One.app.Pixels(A.Handle(), whole);
            A.Invalidate();
            One.app.RunUntilIdle();
            const std::vector<std::uint32_t> again = One.app.Pixels(A.Handle(), whole);
            int differing = 0;
            for (size_t i = 0; i < shown.size(); ++i) differing += again[i] != shown[i];
            EXPECT_EQ(differing, 0);
        }
    }
    // Cells written in runs row after row share one record per column and pair, as cell by
    // cell; and the run's texts show, drawn.
    SharedCellsGrid F;
    TRedIzevozUvuv& G = *F.grid;
    for (int r = 1; r <= 5; ++r) G.SetCellsWithCommentAndColor(2, r, texts, comments, brushes);
    for (int r = 1; r <= 5; ++r) {
        EXPECT_EQ(G.CellSettings(2, r), G.CellSettings(2, 1)) << r;
        EXPECT_EQ(G.CellSettings(4, r), G.CellSettings(2, 1)) << r;
        EXPECT_EQ(G.CellSettings(3, r), G.CellSettings(3, 1)) << r;
        EXPECT_TRUE(G.CellSettings(3, r)->Shared()) << r;
        EXPECT_EQ(G.Cells(4, r), "Выкл.") << r;
        EXPECT_EQ(CommentOf(G, 3, r), "b") << r;
    }
    F.app.RunUntilIdle();
    const TRect blue = G.CellRect(2, 4), red = G.CellRect(3, 4);
    EXPECT_EQ(PixelToColorRef(F.app.Pixel(G.Handle(), blue.Right - 3, blue.Bottom - 3)), ColorToRGB(Blue));
    EXPECT_EQ(PixelToColorRef(F.app.Pixel(G.Handle(), red.Right - 3, red.Bottom - 3)), ColorToRGB(Red));
}

// A table of varied cells cut back to its first rows keeps the shared records only of the
// cells it still has: those read as before, the others' memory is given back, and a pair
// let go of is made again when a cell takes it. With a row hidden every record stays.
TEST(SharedCellSettings, RecordsNoCellHoldsAreLetGoOfOnRequest) {
    for (const bool hidden : {false, true}) {
        SCOPED_TRACE(hidden ? "a row hidden" : "no row hidden");
        SharedCellsGrid F;
        TRedIzevozUvuv& G = *F.grid;
        G.SetColCount(4);
        G.SetRowCount(401);
        for (int r = 1; r <= 400; ++r)
            for (int c = 1; c <= 3; ++c) G.SetCommentAndColor(c, r, "reading " + IntToStr(c * 1000 + r), TColor(r));
        if (hidden) G.HideRow(2);
        G.SetRowCount(4);
        G.FreeCellsBeyondRowCount();
        const std::size_t before = AllocatedBytes();
        G.ReleaseUnheldSharedRecords();
        const std::size_t after = AllocatedBytes();
        if (hidden) EXPECT_EQ(after, before);
        else EXPECT_GT(before - std::min(before, after), std::size_t(1000) * 64) << "some 1,190 records let go of";
        for (int r = 1; r <= 3; ++r)
            for (int c = 1; c <= 3; ++c) {
                const int row = hidden && r >= 2 ? r + 1 : r;  // the shown rows
                EXPECT_EQ(G.Colors(c, r), TColor(row)) << c << "," << r;
                EXPECT_EQ(CommentOf(G, c, r), "reading " + IntToStr(c * 1000 + row)) << c << "," << r;
            }
        G.SetCommentAndColor(1, 3, "reading 1300", TColor(300));
        EXPECT_EQ(G.Colors(1, 3), TColor(300));
        EXPECT_EQ(CommentOf(G, 1, 3), "reading 1300");
        if (hidden) {
            G.UnHideRowList();
            EXPECT_EQ(G.Colors(2, 2), TColor(2));
            EXPECT_EQ(CommentOf(G, 2, 2), "reading 2002");
        }
    }
}

// Freeing rows passes over a shared record met at the same place in a row before: a cell
// there with a record of its own, between rows that share one, still has it freed, once
// also where CopyRows left two rows holding it (the sanitizers watch).
TEST(SharedCellSettings, OwnRecordsAmongSharedOnesAreFreedWithTheirRows) {
    for (const bool beyondCount : {false, true}) {
        SCOPED_TRACE(beyondCount ? "rows beyond a lowered count" : "the grid going");
        SharedCellsGrid F;
        TRedIzevozUvuv& G = *F.grid;
        G.SetRowCount(8);
        FillTable(G);
        G.SetFontColors(2, 3, Red);  // own records among column 2's and column 1's shared ones
        G.SetFontColors(1, 5, Red);
        G.SetFontColors(3, 1, Red);
        G.CopyRows(6, 3);  // rows 3 and 6 hold the same records
        ASSERT_EQ(G.CellSettings(2, 6), G.CellSettings(2, 3));
        ASSERT_FALSE(G.CellSettings(2, 3)->Shared());
        ASSERT_TRUE(G.CellSettings(2, 4)->Shared());
        if (!beyondCount) continue;
        G.SetRowCount(2);
        G.FreeCellsBeyondRowCount();
        G.SetRowCount(8);
        for (int r = 2; r <= 6; ++r)
            for (int c = 1; c <= 3; ++c) EXPECT_FALSE(G.HasCellProperties(c, r)) << c << "," << r;
        EXPECT_EQ(G.FontColors(3, 1), Red);
        EXPECT_EQ(CommentOf(G, 2, 1), "hint 2");
    }
}
