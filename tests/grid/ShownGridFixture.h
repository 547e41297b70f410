// A grid with one fixed row and column on a shown form, focused, every cell holding its
// place as "rRcC": what the tests that drive the grid through the headless driver start
// from.
#pragma once

#include <gtest/gtest.h>

#include "grid/VerAvur.h"
#include "platform/rtl/Convert.h"
#include "platform/ui/Forms.h"
#include "tests/support/HeadlessApp.h"

template <class Grid = TRedIzevozUvuv>
struct ShownGridFixture : ::testing::Test {
    HeadlessApp app;
    TForm* form = nullptr;
    Grid* grid = nullptr;

    void ShowGrid(int Cols, int Rows) {
        form = app.CreateForm<TForm>();
        form->SetBounds(0, 0, 480, 300);
        grid = new Grid(form);
        grid->SetParent(form);
        grid->SetBounds(0, 0, 460, 260);
        grid->SetColCount(Cols);
        grid->SetRowCount(Rows);
        for (int r = 0; r < Rows; ++r)
            for (int c = 0; c < Cols; ++c) grid->SetCells(c, r, "r" + IntToStr(r) + "c" + IntToStr(c));
        form->Show();
        app.RunUntilIdle();
        app.Focus(grid);
    }
};
