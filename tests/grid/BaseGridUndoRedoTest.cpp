// The undo/redo list linked to a grid.
#include "tests/grid/BaseGridFixture.h"

namespace {
// Writes a cell as an edit would, and registers the change.
void Edit(TBaseGrid* g, int c, int r, const String& text) {
    String old = g->GetCellEx(c, r);
    g->SetCellEx(c, r, text);
    g->UndoRedo()->RegisterChange(c, r, old, text);
}
}  // namespace

TEST(BaseGridUndoRedo, KeepsTheNewestChangesAndStepsBothWays) {
    GridOnForm<> f;
    TBaseGrid* g = f.grid;
    auto* ur = new TVerAvurUndoRedo(f.form);
    ur->SetMaxLevel(2);
    g->SetUndoRedo(ur);
    EXPECT_EQ(ur->Grid(), g);

    g->SetCellEx(1, 1, "a0");
    Edit(g, 1, 1, "a1");
    Edit(g, 2, 3, "b1");
    Edit(g, 4, 5, "c1");
    EXPECT_EQ(ur->Items()->Count(), 2);  // the oldest went
    EXPECT_EQ(ur->Level(), 2);

    ur->Undo();
    EXPECT_EQ(g->GetCellEx(4, 5), "");
    EXPECT_EQ((TPoint{g->Col(), g->Row()}), (TPoint{4, 5}));  // the cursor shows the change
    ur->Undo();
    EXPECT_EQ(g->GetCellEx(2, 3), "");
    EXPECT_FALSE(ur->CanUndo());
    EXPECT_TRUE(ur->CanRedo());
    ur->Undo();  // nothing left: the first change is not undone
    EXPECT_EQ(g->GetCellEx(1, 1), "a1");

    ur->Redo();
    EXPECT_EQ(g->GetCellEx(2, 3), "b1");
    EXPECT_EQ((TPoint{g->Col(), g->Row()}), (TPoint{2, 3}));
    EXPECT_TRUE(ur->CanRedo());
    ur->Redo();
    EXPECT_EQ(g->GetCellEx(4, 5), "c1");
    EXPECT_FALSE(ur->CanRedo());

    ur->Reset();
    EXPECT_EQ(ur->Items()->Count(), 0);
}

TEST(BaseGridUndoRedo, GridAndListForgetEachOtherWhenOneGoes) {
    GridOnForm<> f;
    auto* ur = new TVerAvurUndoRedo(f.form);
    f.grid->SetUndoRedo(ur);
    delete ur;
    EXPECT_EQ(f.grid->UndoRedo(), nullptr);

    auto* kept = new TVerAvurUndoRedo(nullptr);
    f.grid->SetUndoRedo(kept);
    kept->RegisterChange(1, 1, "", "x");
    delete f.grid;
    EXPECT_EQ(kept->Grid(), nullptr);
    kept->Undo();  // without a grid nothing happens
    EXPECT_EQ(kept->Level(), 1);
    delete kept;
}
