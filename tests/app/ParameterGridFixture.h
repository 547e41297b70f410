#pragma once
// The main window shown under the Russian formats, after a settings file with a
// loopback instrument address, with the user's hand on its parameter grid: the formats
// and the file come before the main window fixture w, which reads them as it is made.
#include <optional>

#include "platform/rtl/FormatSettings.h"
#include "tests/app/ConfiguratorFixture.h"

struct ParameterGridWindow {
    TSavedFormatSettings saved;
    bool russian = (SetFormatSettings(RussianFormatSettings()), true);
    SettingsFile settings{SettingsText()};
    MainWindow w;
    TMain_Form* form = w.form;
    TRedIzevozUvuv* grid = w.grid;

    ParameterGridWindow() {
        form->SetBounds(0, 0, 1200, 720);
        form->Show();
        w.app.RunUntilIdle();
    }

    Integer Row(const String& Caption, int Nth = 0) const { return w.RowOf(Caption, Nth); }
    Integer Slot(const String& Caption, int Nth = 0) const { return w.SlotOf(Caption, Nth); }
    TParameterSlot& Param(const String& Caption, int Nth = 0) { return form->ParameterSlots[Slot(Caption, Nth)]; }

    // Scrolls the row into view and answers the middle of the cell's button.
    TPoint ButtonPoint(int Col, Integer Row) {
        grid->ScrollInView(Col, Row);
        w.app.RunUntilIdle();
        return Centre(grid->ButtonRect(Col, Row));
    }
    // A press on the row's button, released At (the button's middle when not given).
    void PressButton(int Col, Integer Row, std::optional<TPoint> At = std::nullopt) {
        const TPoint p = ButtonPoint(Col, Row);
        w.app.Advance(1000);  // no double click with an earlier press
        w.app.MouseDown(grid->Handle(), p);
        w.app.MouseUp(grid->Handle(), At ? *At : p);
        w.app.RunUntilIdle();
    }
    void Write(Integer Row) { PressButton(5, Row); }
    void Read(Integer Row) { PressButton(4, Row); }
    bool CanEdit(Integer Row, int Col) {
        bool can = true;
        form->Pars_RedIzevozUvuvCanEditCell(grid, Row, Col, can);
        return can;
    }
    // The queued requests as (slot, read) pairs.
    std::vector<std::pair<Integer, bool>> Queue() const {
        std::vector<std::pair<Integer, bool>> out;
        for (Integer i = 0; i < form->RequestQueueCount; ++i)
            out.emplace_back(form->RequestQueue[i].Slot, form->RequestQueue[i].Read);
        return out;
    }
};
