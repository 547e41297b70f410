#pragma once
// A grid with the editors registered, on a shown form, focused, under the Russian number
// formats: 4 columns and 5 rows with one fixed row and column, cell texts "rRcC".
#include <gtest/gtest.h>

#include "grid/VerAvur.h"
#include "grid/editors/VerAvurEditorSet.h"
#include "grid/editors/VerAvurPlainEdit.h"
#include "platform/rtl/Convert.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/ui/Forms.h"
#include "platform/win/VirtualKeys.h"
#include "tests/support/HeadlessApp.h"

struct GridEditFixture : ::testing::Test {
    TSavedFormatSettings saved;
    HeadlessApp app;
    TForm* form = nullptr;
    TRedIzevozUvuv* grid = nullptr;
    TEditorType editor = edNormal;  // what OnGetEditorType answers

    GridEditFixture() { SetFormatSettings(RussianFormatSettings()); }

    void SetUp() override {
        RegisterGridEditors();
        form = app.CreateForm<TForm>();
        form->SetBounds(0, 0, 480, 300);
        grid = new TRedIzevozUvuv(form);
        grid->SetParent(form);
        grid->SetBounds(0, 0, 460, 260);
        grid->SetColCount(4);
        grid->SetRowCount(5);
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 4; ++c) grid->SetCells(c, r, "r" + IntToStr(r) + "c" + IntToStr(c));
        grid->OnGetEditorType = [this](TObject*, int, int, TEditorType& E) { E = editor; };
        form->Show();
        app.RunUntilIdle();
        app.Focus(grid);
    }

    void TearDown() override { SetGridEditorSetFactory(nullptr); }

    void Editing(bool On) {
        TGridOptions o = grid->Options();
        grid->SetOptions(On ? o + TGridOptions{goEditing} : o - TGridOptions{goEditing});
    }
    // Makes (ACol, ARow) current and opens its editor with F2.
    void Open(int ACol, int ARow) {
        grid->MoveColRow(ACol, ARow, true, true);
        app.KeyPress(VK_F2);
        app.RunUntilIdle();
    }
    void Key(Word K) {
        app.KeyPress(K);
        app.RunUntilIdle();
    }
    TInplaceEdit* Plain() { return grid->PlainEditor(); }
    bool PlainShown() { return Plain() && Plain()->Visible(); }
    TGridEditors* Editors() { return GridEditors(grid); }
};
