// The sparse cell slots behind the string grid: texts and objects survive moves and
// deletions of lines, also where they lie beyond any row or column count.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <utility>

#include "platform/ui/grids/GridCells.h"

namespace {

// A 4 x 4 block where each cell's text names it ("c,r") and column 2 carries objects.
struct Block {
    TGridCellStore store;
    TObject objects[4];
    Block() {
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) store.SetText(c, r, std::to_string(c) + "," + std::to_string(r));
        for (int r = 0; r < 4; ++r) store.SetObject(2, r, &objects[r]);
    }
};

}  // namespace

TEST(GridCells, EmptyTextAndNoObjectTakeNoSlot) {
    TGridCellStore store;
    store.SetText(100000, 100000, "far");
    EXPECT_EQ(store.Text(100000, 100000), "far");
    EXPECT_EQ(store.StoredCells(), 1);
    store.SetText(100000, 100000, "");
    store.SetObject(5, 5, nullptr);
    EXPECT_EQ(store.StoredCells(), 0);
    EXPECT_EQ(store.Text(3, 3), "");
    EXPECT_EQ(store.Object(3, 3), nullptr);
}

TEST(GridCells, DeleteRowMovesTheRowsBelowUpWithTheirObjects) {
    Block b;
    b.store.DeleteRow(1);
    EXPECT_EQ(b.store.Text(0, 0), "0,0");
    EXPECT_EQ(b.store.Text(0, 1), "0,2");
    EXPECT_EQ(b.store.Text(3, 2), "3,3");
    EXPECT_EQ(b.store.Text(0, 3), "");
    EXPECT_EQ(b.store.Object(2, 1), &b.objects[2]);
    EXPECT_EQ(b.store.Object(2, 3), nullptr);
}

TEST(GridCells, DeleteColumnMovesTheColumnsRightOfItLeft) {
    Block b;
    b.store.DeleteColumn(0);
    EXPECT_EQ(b.store.Text(0, 1), "1,1");
    EXPECT_EQ(b.store.Object(1, 3), &b.objects[3]);
    EXPECT_EQ(b.store.Text(3, 1), "");
}

struct MoveCase { int from, to; const char* order; };
class GridCellsMove : public ::testing::TestWithParam<MoveCase> {};

// order: the original indexes of lines 0..3 after the move.
TEST_P(GridCellsMove, MovesTheLineAndShiftsTheOnesBetween) {
    const MoveCase& m = GetParam();
    Block cols, rows;
    cols.store.MoveColumn(m.from, m.to);
    rows.store.MoveRow(m.from, m.to);
    for (int i = 0; i < 4; ++i) {
        String was(1, m.order[i]);
        EXPECT_EQ(cols.store.Text(i, 0), was + ",0") << "column " << i;
        EXPECT_EQ(rows.store.Text(0, i), "0," + was) << "row " << i;
    }
    int objectCol = String(m.order).find('2');
    EXPECT_EQ(cols.store.Object(objectCol, 1), &cols.objects[1]);
}

INSTANTIATE_TEST_SUITE_P(Cases, GridCellsMove,
                         ::testing::Values(MoveCase{1, 3, "0231"}, MoveCase{3, 0, "3012"},
                                           MoveCase{2, 2, "0123"}));

// Texts short enough to sit in their slot and longer ones kept apart behave alike,
// through overwrites of one kind by the other, moves and deletions.
TEST(GridCells, TextsOfAnyLengthSurviveOverwritesMovesAndDeletions) {
    const String texts[] = {"a", "12345678", "123456789", String(300, 'x') + "end"};
    auto text = [&](int c, int r) { return texts[(c + r) % 4] + std::to_string(c) + "," + std::to_string(r); };
    TGridCellStore store;
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 6; ++c) store.SetText(c, r, texts[(c + r + 1) % 4]);
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 6; ++c) store.SetText(c, r, text(c, r));
    store.MoveColumn(0, 5);  // columns now 1 2 3 4 5 0
    store.MoveRow(5, 0);     // rows now 5 0 1 2 3 4
    store.DeleteRow(1);      // rows 5 1 2 3 4
    store.DeleteColumn(1);   // columns 1 3 4 5 0
    const int cols[] = {1, 3, 4, 5, 0}, rows[] = {5, 1, 2, 3, 4};
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c) EXPECT_EQ(store.Text(c, r), text(cols[c], rows[r])) << c << "," << r;
    EXPECT_EQ(store.StoredCells(), 25);
    store.SetText(2, 2, "");
    EXPECT_EQ(store.Text(2, 2), "");
    EXPECT_EQ(store.StoredCells(), 24);
}

TEST(GridCells, ACellWithATextAndAnObjectIsOneCellUntilBothGo) {
    TGridCellStore store;
    TObject object;
    store.SetText(3, 7, "text");
    store.SetObject(3, 7, &object);
    store.SetObject(4, 7, &object);
    EXPECT_EQ(store.StoredCells(), 2);
    store.SetText(3, 7, "");
    EXPECT_EQ(store.Object(3, 7), &object);
    store.SetObject(3, 7, nullptr);
    store.SetObject(4, 7, nullptr);
    EXPECT_EQ(store.StoredCells(), 0);
}

// Reading a row's cells one after another is served from the row found last: every
// change that takes a row out or renumbers rows must be seen by the next read.
TEST(GridCells, AReadAfterEachChangeSeesTheChange) {
    Block b;
    EXPECT_EQ(b.store.Text(0, 1), "0,1");
    b.store.DeleteRow(1);
    EXPECT_EQ(b.store.Text(0, 1), "0,2");
    b.store.MoveRow(1, 3);
    EXPECT_EQ(b.store.Text(0, 1), "0,3");
    EXPECT_EQ(b.store.Text(0, 3), "0,2");
    for (int c = 0; c < 4; ++c) b.store.SetText(c, 3, "");
    b.store.SetObject(2, 3, nullptr);
    EXPECT_EQ(b.store.Text(1, 3), "");
    b.store.SetText(1, 3, "again");
    EXPECT_EQ(b.store.Text(1, 3), "again");
    b.store.DeleteColumn(0);
    EXPECT_EQ(b.store.Text(0, 3), "again");
    b.store.Clear();
    EXPECT_EQ(b.store.Text(0, 3), "");
}

// The same cell's object asked for again is answered from the last answer: every change
// that can alter it must be seen by the next read of that very cell.
TEST(GridCells, AnObjectReadAgainAfterEachChangeSeesTheChange) {
    Block b;
    TObject other;
    struct TStep {
        const char* Name;
        std::function<void(TGridCellStore&)> Change;
        TObject* Expected;  // what (2, 1) then holds
    };
    const TStep steps[] = {
        {"replaced", [&](TGridCellStore& s) { s.SetObject(2, 1, &other); }, &other},
        {"taken out", [](TGridCellStore& s) { s.SetObject(2, 1, nullptr); }, nullptr},
        {"put back", [&](TGridCellStore& s) { s.SetObject(2, 1, &b.objects[1]); }, &b.objects[1]},
        {"column moved in", [](TGridCellStore& s) { s.MoveColumn(2, 3); }, nullptr},
        {"column moved back", [](TGridCellStore& s) { s.MoveColumn(3, 2); }, &b.objects[1]},
        {"row moved in", [](TGridCellStore& s) { s.MoveRow(3, 1); }, &b.objects[3]},
        {"row deleted", [](TGridCellStore& s) { s.DeleteRow(1); }, &b.objects[1]},
        {"column deleted", [](TGridCellStore& s) { s.DeleteColumn(1); }, nullptr},
        {"cleared", [](TGridCellStore& s) { s.Clear(); }, nullptr},
    };
    for (const TStep& step : steps) {
        (void)b.store.Object(2, 1);
        step.Change(b.store);
        EXPECT_EQ(b.store.Object(2, 1), step.Expected) << step.Name;
    }
}

// Writes in any order -- along a row, backwards, jumping between rows, emptying cells
// and whole rows in between -- leave the store holding what a plain map of the same
// writes holds.
TEST(GridCells, WritesInAnyOrderKeepWhatAPlainMapKeeps) {
    TGridCellStore store;
    TObject objects[3];
    std::map<std::pair<int, int>, String> texts;
    std::map<std::pair<int, int>, TObject*> held;
    std::uint32_t seed = 12345;
    auto next = [&seed](std::uint32_t n) {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<int>((seed >> 8) % n);
    };
    auto write = [&](int c, int r, int what) {
        if (what < 3) {
            const String text = what == 0 ? String() : what == 1 ? "t" + std::to_string(c) : String(12, 'L') + std::to_string(r);
            store.SetText(c, r, text);
            if (text.empty()) texts.erase({c, r});
            else texts[{c, r}] = text;
        } else {
            TObject* o = what == 3 ? nullptr : &objects[what - 4];
            store.SetObject(c, r, o);
            if (o == nullptr) held.erase({c, r});
            else held[{c, r}] = o;
        }
    };
    for (int r = 0; r < 5; ++r)  // rows filled cell by cell, text and object alike
        for (int c = 0; c < 40; ++c) {
            write(c, r, 1);
            write(c, r, 4);
        }
    for (int c = 39; c >= 0; --c) write(c, 7, 2);  // a row filled backwards
    for (int c = 0; c < 40; ++c) write(c, 2, c % 2 == 0 ? 0 : 3);  // a row thinned out
    for (int c = 0; c < 40; ++c) {  // a row emptied, then written again
        write(c, 3, 0);
        write(c, 3, 3);
    }
    write(5, 3, 2);
    for (int c = 10; c < 30; ++c) write(c, 0, 0);  // a run emptied from its middle on...
    write(20, 0, 1);                               // ...and a cell written back into it
    for (int c = 30; c >= 5; --c) write(c, 1, 3);  // a run emptied backwards...
    write(17, 1, 5);                               // ...with a cell put back in its middle
    write(4, 1, 3);
    for (int i = 0; i < 4000; ++i) write(next(45), next(10), next(7));
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 45; ++c) {
            const auto t = texts.find({c, r});
            const auto o = held.find({c, r});
            ASSERT_EQ(store.Text(c, r), t == texts.end() ? String() : t->second) << c << "," << r;
            ASSERT_EQ(store.Object(c, r), o == held.end() ? nullptr : o->second) << c << "," << r;
        }
    std::set<std::pair<int, int>> cells;
    for (const auto& [at, text] : texts) cells.insert(at);
    for (const auto& [at, object] : held) cells.insert(at);
    EXPECT_EQ(store.StoredCells(), static_cast<int>(cells.size()));
}

// Emptying a row cell by cell -- from its first cell, from its last, or from a column on
// with the cells left of it kept, as a table is freed or cleared -- moves each cell at
// most once: N cells go in steps proportional to N, not to the square of a row's length.
TEST(GridCells, EmptyingARowCellByCellMovesEachCellAtMostOnce) {
    constexpr int N = 3000;
    struct Case {
        const char* What;
        int First, Last, Step;
    };
    const Case cases[] = {{"from the first cell", 0, N - 1, 1},
                          {"from the last cell", N - 1, 0, -1},
                          {"right of a kept column", 1, N - 1, 1}};
    for (const Case& k : cases) {
        TGridCellStore store;
        TObject object;
        for (int c = 0; c < N; ++c) {
            store.SetText(c, 4, "cell " + std::to_string(c));
            store.SetObject(c, 4, &object);
        }
        const std::size_t filled = store.ShiftedCells();
        for (int c = k.First; c != k.Last + k.Step; c += k.Step) {
            store.SetObject(c, 4, nullptr);
            store.SetText(c, 4, "");
            if (c == N / 2) {  // the cells not yet emptied read as they were
                EXPECT_EQ(store.Text(c + k.Step, 4), "cell " + std::to_string(c + k.Step)) << k.What;
                EXPECT_EQ(store.Object(c - k.Step, 4), nullptr) << k.What;
            }
        }
        EXPECT_LE(store.ShiftedCells() - filled, 2u * N) << k.What;
        const bool kept = k.First == 1;
        EXPECT_EQ(store.StoredCells(), kept ? 1 : 0) << k.What;
        EXPECT_EQ(store.Text(0, 4), kept ? "cell 0" : "") << k.What;
        EXPECT_EQ(store.Object(0, 4), kept ? &object : nullptr) << k.What;
    }
}
