#pragma once
// A cell-store grid of 6 columns and 8 rows (one fixed row and one fixed column) on a
// shown headless form, for the cell store's tests.
#include "grid/BaseGrid.h"
#include "platform/ui/Forms.h"
#include "tests/support/HeadlessApp.h"

template <class G = TBaseGrid>
struct GridOnForm {
    HeadlessApp app;
    TForm* form = nullptr;
    G* grid = nullptr;

    GridOnForm() {
        form = app.CreateForm<TForm>();
        form->SetBounds(100, 100, 500, 300);
        form->SetClientWidth(420);
        form->SetClientHeight(220);
        grid = new G(form);
        grid->SetParent(form);
        grid->SetBounds(0, 0, 420, 220);
        grid->SetColCount(6);
        grid->SetRowCount(8);
        form->Show();
        app.RunUntilIdle();
    }
};
