// The inplace editor: opened by F2, Enter or typing, loaded from the cell, stored once on
// Enter, cancelled by Escape, and kept over its cell while the grid scrolls.
#include "tests/platform/ui/grids/GridFixture.h"

#include "platform/ui/grids/InplaceEdit.h"
#include "platform/win/VirtualKeys.h"

namespace {

struct EditGrid : GridTest {
    EditGrid() {
        grid->SetOptions(grid->Options() + TGridOptions{goEditing});
        grid->OnGetEditText = [this](TObject*, int c, int r, String& value) {
            asked.push_back({c, r});
            value = "<" + value + ">";
        };
        grid->OnSetEditText = [this](TObject*, int c, int r, const String& value) {
            stored.push_back({{c, r}, value});
        };
        grid->SetCol(2);
        grid->SetRow(3);
    }
    TInplaceEdit* Editor() const { return grid->InplaceEditor(); }
    bool EditorShown() const { return Editor() && Editor()->Visible(); }

    std::vector<TGridCoord> asked;
    std::vector<std::pair<TGridCoord, String>> stored;
};

}  // namespace

TEST_F(EditGrid, F2OpensTheEditorOverTheCellWithTheEditText) {
    app.KeyPress(VK_F2);
    ASSERT_TRUE(EditorShown());
    EXPECT_TRUE(grid->EditorMode());
    EXPECT_EQ(Editor()->BoundsRect(), grid->CellRect(2, 3));
    EXPECT_EQ(Editor()->Text(), "<2:3>");
    EXPECT_EQ(asked, (std::vector<TGridCoord>{{2, 3}}));
    EXPECT_TRUE(Editor()->Focused());
}

TEST_F(EditGrid, TypingAndEnterStoreTheTextOnce) {
    app.KeyPress(VK_RETURN);  // Enter opens it too
    ASSERT_TRUE(EditorShown());
    app.TypeText("abc");
    app.KeyPress(VK_RETURN);
    EXPECT_FALSE(EditorShown());
    EXPECT_TRUE(grid->Focused());
    EXPECT_EQ(grid->Cells(2, 3), "abc");
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].first, (TGridCoord{2, 3}));
    EXPECT_EQ(stored[0].second, "abc");
}

TEST_F(EditGrid, TypingOnTheGridStartsAnEditWithThatCharacter) {
    app.TypeText("x");
    ASSERT_TRUE(EditorShown());
    EXPECT_EQ(Editor()->Text(), "x");
    app.KeyPress(VK_DOWN);  // moving on stores the edit and closes the editor
    EXPECT_EQ(grid->Cells(2, 3), "x");
    EXPECT_EQ(grid->Row(), 4);
    EXPECT_FALSE(EditorShown());
}

TEST_F(EditGrid, EscapeLeavesTheCellAsItWas) {
    app.KeyPress(VK_F2);
    app.TypeText("zzz");
    app.KeyPress(VK_ESCAPE);
    EXPECT_FALSE(EditorShown());
    EXPECT_EQ(grid->Cells(2, 3), "2:3");
    EXPECT_TRUE(stored.empty());
}

// The changed text of an edit open on a line that is deleted is stored in its own cell
// before the line goes: the line that moves up (left) into its place keeps its text.
TEST_F(EditGrid, ALineDeletedUnderAnOpenEditTakesTheEditWithIt) {
    app.TypeText("abc");
    ASSERT_TRUE(EditorShown());
    grid->DeleteRow(3);
    EXPECT_EQ(grid->Cells(2, 3), "2:4");

    app.TypeText("xyz");
    ASSERT_TRUE(EditorShown());
    grid->DeleteColumn(2);
    EXPECT_EQ(grid->Cells(2, 3), "3:4");

    using Stored = std::vector<std::pair<TGridCoord, String>>;
    EXPECT_EQ(stored, (Stored{{{2, 3}, "abc"}, {{2, 3}, "xyz"}}));
}

TEST_F(EditGrid, TheEditorFollowsItsCellWhenTheGridScrolls) {
    grid->SetRow(5);
    app.KeyPress(VK_F2);
    grid->SetTopRow(3);
    ASSERT_TRUE(EditorShown());
    EXPECT_EQ(Editor()->BoundsRect(), grid->CellRect(2, 5));
    grid->SetTopRow(10);  // out of view: hidden, still editing
    EXPECT_FALSE(EditorShown());
    grid->SetTopRow(5);
    ASSERT_TRUE(EditorShown());
    EXPECT_EQ(Editor()->BoundsRect(), grid->CellRect(2, 5));
    EXPECT_EQ(grid->CreatedEditors(), 1);  // asked once
}

TEST_F(EditGrid, NoEditorWithoutEditingOrInRowSelectMode) {
    for (TGridOptions options : {TGridOptions{goRangeSelect}, TGridOptions{goEditing, goRowSelect}}) {
        grid->SetOptions(options);
        app.KeyPress(VK_F2);
        EXPECT_FALSE(EditorShown());
    }
}

TEST_F(EditGrid, WithAlwaysShowEditorTheEditorMovesWithTheCursor) {
    grid->SetOptions(grid->Options() + TGridOptions{goAlwaysShowEditor});
    ASSERT_TRUE(EditorShown());
    EXPECT_EQ(Editor()->Text(), "<2:3>");
    app.TypeText("q");
    app.KeyPress(VK_DOWN);
    EXPECT_EQ(grid->Cells(2, 3), "q");
    ASSERT_TRUE(EditorShown());
    EXPECT_EQ(Editor()->BoundsRect(), grid->CellRect(2, 4));
    EXPECT_EQ(Editor()->Text(), "<2:4>");
    app.KeyPress(VK_RIGHT);  // the loaded text is selected: Right only ends the selection
    EXPECT_EQ(grid->Col(), 2);
    app.KeyPress(VK_RIGHT);  // at the end of the text the cursor moves on
    EXPECT_EQ(grid->Col(), 3);
    EXPECT_EQ(stored.size(), 1u);  // nothing typed in (2, 4): nothing stored
}

TEST_F(EditGrid, ADoubleClickOpensTheEditorOnTheCell) {
    app.DoubleClick(Window(), Centre(4, 6));
    ASSERT_TRUE(EditorShown());
    EXPECT_EQ(Editor()->BoundsRect(), grid->CellRect(4, 6));
    EXPECT_EQ(Editor()->Text(), "<4:6>");
}
