#pragma once
// A string grid of 6 columns and 40 rows filling a headless form 200 pixels high, with
// the grid's protected steps opened for the tests and counters on its notifications.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/ui/Forms.h"
#include "platform/ui/grids/Grids.h"
#include "tests/support/HeadlessApp.h"

class TTestGrid : public TStringGrid {
public:
    using TStringGrid::TStringGrid;
    using TCustomGrid::MaxTopLeft;
    // The notification of a column move, as a derived grid calls it.
    void NotifyColumnMoved(int FromIndex, int ToIndex) { ColumnMoved(FromIndex, ToIndex); }
    void ChangeOrientation(bool RightToLeft) { ChangeGridOrientation(RightToLeft); }

    int CreatedEditors() const { return FCreatedEditors; }
    int WidthChanges = 0;
    int HeightChanges = 0;
    std::vector<std::pair<TGridCoord, TGridDrawState>> Drawn;
    std::vector<TRect> DrawnRects;  // the rectangle each of Drawn was drawn in

protected:
    TInplaceEdit* CreateEditor() override {
        ++FCreatedEditors;
        return TStringGrid::CreateEditor();
    }
    void ColWidthsChanged() override {
        ++WidthChanges;
        TStringGrid::ColWidthsChanged();
    }
    void RowHeightsChanged() override {
        ++HeightChanges;
        TStringGrid::RowHeightsChanged();
    }
    void DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) override {
        Drawn.push_back({{ACol, ARow}, AState});
        DrawnRects.push_back(ARect);
        TStringGrid::DrawCell(ACol, ARow, ARect, AState);
    }

private:
    int FCreatedEditors = 0;
};

class GridTest : public ::testing::Test {
protected:
    GridTest() {
        form = app.CreateForm<TForm>();
        form->SetClientWidth(400);
        form->SetClientHeight(200);
        grid = new TTestGrid(form);
        grid->SetParent(form);
        grid->SetAlign(alClient);
        grid->SetColCount(6);
        grid->SetRowCount(40);
        for (int r = 0; r < 40; ++r)
            for (int c = 0; c < 6; ++c) grid->SetCells(c, r, std::to_string(c) + ":" + std::to_string(r));
        form->Show();
        app.RunUntilIdle();
        app.Focus(grid);
    }

    HWND Window() const { return grid->Handle(); }
    // The centre of a cell in the grid's client coordinates.
    TPoint Centre(int ACol, int ARow) const {
        TRect r = grid->CellRect(ACol, ARow);
        return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
    }

    HeadlessApp app;
    TForm* form = nullptr;
    TTestGrid* grid = nullptr;
};
