// The sparse cell slots behind the string grid: texts and objects survive moves and
// deletions of lines, also where they lie beyond any row or column count.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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
// writes holds; so do runs of cells written in one call among them.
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
    // A run of cells in one call, each a text of any length or none and an object or none:
    // at a row's end, or over cells already held.
    auto run = [&](int c, int r, int n) {
        std::vector<String> runTexts;
        std::vector<TObject*> runObjects;
        for (int i = 0; i < n; ++i) {
            const int what = next(3);
            runTexts.push_back(what == 0 ? String() : what == 1 ? "r" + std::to_string(i) : String(20, 'R'));
            runObjects.push_back(next(2) == 0 ? nullptr : &objects[next(3)]);
        }
        const std::vector<std::string_view> views(runTexts.begin(), runTexts.end());
        store.SetRun(c, r, views, runObjects);
        for (int i = 0; i < n; ++i) {
            if (runTexts[i].empty()) texts.erase({c + i, r});
            else texts[{c + i, r}] = runTexts[i];
            if (runObjects[i] == nullptr) held.erase({c + i, r});
            else held[{c + i, r}] = runObjects[i];
        }
    };
    for (int c = 0; c < 40; c += 5) run(c, 8, 5);  // a row filled run by run
    run(3, 8, 0);
    for (int i = 0; i < 4000; ++i) {
        if (next(8) == 0) run(next(45), next(10), next(7));
        else write(next(45), next(10), next(7));
    }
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

// Rows deleted, moved and cut off in any order, with cells written and read in between,
// leave the store holding what a plain list of rows holds after the same steps. Runs of
// deletions at one place (as a group of rows is taken out) come between the others.
TEST(GridCells, RowOperationsInAnyOrderKeepWhatAPlainListOfRowsKeeps) {
    constexpr int Rows = 60, Cols = 6;
    using TModelRow = std::map<int, std::pair<String, TObject*>>;
    std::vector<TModelRow> model(Rows);
    TGridCellStore store;
    TObject objects[2];
    std::uint32_t seed = 777;
    auto next = [&seed](std::uint32_t n) {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<int>((seed >> 8) % n);
    };
    auto modelDelete = [&](int r) {
        model.erase(model.begin() + r);
        model.emplace_back();
    };
    int lastDeleted = 0;
    for (int step = 0; step < 2500; ++step) {
        const int what = next(100), r = next(Rows), c = next(Cols);
        std::string name;
        if (what < 45) {
            const String text = next(4) == 0 ? String() : "r" + std::to_string(step);
            store.SetText(c, r, text);
            if (text.empty()) {
                if (model[r].count(c) && model[r][c].second == nullptr) model[r].erase(c);
                else if (model[r].count(c)) model[r][c].first.clear();
            } else {
                model[r][c].first = text;
            }
            name = "text";
        } else if (what < 55) {
            TObject* o = next(3) == 0 ? nullptr : &objects[next(2)];
            store.SetObject(c, r, o);
            if (o != nullptr) model[r][c].second = o;
            else if (model[r].count(c) && model[r][c].first.empty()) model[r].erase(c);
            else if (model[r].count(c)) model[r][c].second = nullptr;
            name = "object";
        } else if (what < 85) {
            // Mostly where the last deletion was, as a run of rows goes one by one.
            const int at = next(3) == 0 ? r : lastDeleted;
            store.DeleteRow(at);
            modelDelete(at);
            lastDeleted = at;
            name = "delete " + std::to_string(at);
        } else if (what < 96) {
            const int to = next(Rows);
            store.MoveRow(r, to);
            if (r < to) std::rotate(model.begin() + r, model.begin() + r + 1, model.begin() + to + 1);
            else if (r > to) std::rotate(model.begin() + to, model.begin() + r, model.begin() + r + 1);
            name = "move " + std::to_string(r) + " to " + std::to_string(to);
        } else if (what < 98) {
            const int from = Rows - 1 - next(8);
            store.DropRowsFrom(from, {});
            for (int i = from; i < Rows; ++i) model[i].clear();
            name = "drop from " + std::to_string(from);
        } else {
            store.DeleteColumn(c);
            for (auto& row : model) {
                TModelRow shifted;
                for (auto& [col, cell] : row)
                    if (col != c) shifted[col > c ? col - 1 : col] = cell;
                row = std::move(shifted);
            }
            name = "delete column " + std::to_string(c);
        }
        int cells = 0;
        for (int row = 0; row < Rows; ++row)
            for (int col = 0; col < Cols; ++col) {
                const auto it = model[row].find(col);
                const bool held = it != model[row].end();
                cells += held;
                ASSERT_EQ(store.Text(col, row), held ? it->second.first : String())
                    << "step " << step << " (" << name << ") at " << col << "," << row;
                ASSERT_EQ(store.Object(col, row), held ? it->second.second : nullptr)
                    << "step " << step << " (" << name << ") at " << col << "," << row;
            }
        ASSERT_EQ(store.StoredCells(), cells) << "step " << step << " (" << name << ")";
    }
}

// A group of rows taken out of a large table one row at a time -- a read and a write of
// each row before it goes, as the grid clears a row's records -- renumbers the rows below
// once for the group, not once for every row taken out.
TEST(GridCells, DeletingRowsOneByOneRenumbersTheRowsBelowOncePerGroup) {
    constexpr int N = 3000;
    TGridCellStore store;
    for (int r = 0; r < N; ++r)
        for (int c = 0; c < 3; ++c) store.SetText(c, r, std::to_string(c) + "," + std::to_string(r));
    struct Group {
        int At, Count;
    };
    const Group groups[] = {{2000, 400}, {100, 300}, {1500, 200}, {1490, 5}};
    std::vector<int> kept(N);
    for (int r = 0; r < N; ++r) kept[r] = r;
    const std::size_t before = store.RenumberedRows();
    for (const Group& g : groups)
        for (int k = 0; k < g.Count; ++k) {
            EXPECT_EQ(store.Text(0, g.At), "0," + std::to_string(kept[g.At]));
            store.SetText(1, g.At, "");
            store.DeleteRow(g.At);
            kept.erase(kept.begin() + g.At);
        }
    EXPECT_LE(store.RenumberedRows() - before, std::size(groups) * std::size_t{N});
    ASSERT_EQ(store.StoredCells(), 3 * static_cast<int>(kept.size()));
    for (std::size_t r = 0; r < kept.size(); ++r) {
        ASSERT_EQ(store.Text(0, static_cast<int>(r)), "0," + std::to_string(kept[r])) << r;
        ASSERT_EQ(store.Text(2, static_cast<int>(r)), "2," + std::to_string(kept[r])) << r;
    }
    EXPECT_EQ(store.Text(0, static_cast<int>(kept.size())), "");
}

// A run of cells written in one call keeps what the same cells written one by one keep,
// whatever the row held: nothing, cells left of the run, a text or an object only right
// of it, or cells of its own; and cells written after it find their places as well.
TEST(GridCells, ARunInOneCallKeepsWhatItsCellsOneByOneKeep) {
    TObject objects[2];
    struct Case {
        const char* What;
        std::function<void(TGridCellStore&)> Before;  // on row 4; the run is columns 3-6
    };
    const Case cases[] = {
        {"empty row", [](TGridCellStore&) {}},
        {"cells left",
         [&](TGridCellStore& s) {
             s.SetText(0, 4, "left");
             s.SetObject(1, 4, &objects[0]);
         }},
        {"a text right", [](TGridCellStore& s) { s.SetText(9, 4, "right"); }},
        {"an object right", [&](TGridCellStore& s) { s.SetObject(9, 4, &objects[1]); }},
        {"cells of the run",
         [&](TGridCellStore& s) {
             s.SetText(4, 4, "old");
             s.SetObject(5, 4, &objects[1]);
         }},
    };
    const std::string_view texts[] = {"a", "", "a text longer than eight", "d"};
    TObject* const runObjects[] = {&objects[0], &objects[1], nullptr, &objects[0]};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        TGridCellStore run, single;
        c.Before(run);
        c.Before(single);
        run.SetRun(3, 4, texts, runObjects);
        for (int i = 0; i < 4; ++i) {
            single.SetText(3 + i, 4, String(texts[i]));
            single.SetObject(3 + i, 4, runObjects[i]);
        }
        for (TGridCellStore* s : {&run, &single}) {  // cells after the run, between and beyond
            s->SetText(7, 4, "after");
            s->SetObject(8, 4, &objects[1]);
            s->SetText(2, 4, "before");
        }
        for (int col = 0; col < 12; ++col) {
            EXPECT_EQ(run.Text(col, 4), single.Text(col, 4)) << col;
            EXPECT_EQ(run.Object(col, 4), single.Object(col, 4)) << col;
        }
        EXPECT_EQ(run.StoredCells(), single.StoredCells());
    }
}
