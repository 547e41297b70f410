// The side column of the client window: the view properties, the marks group, the list
// of shown devices and the 3-D view with its scroll bars.
//
// Built on its own: the scroll bars' header and the grid's cannot meet in one unit.
#include "app/client/ZUVClient.h"
#include "app/client/ClientControls.h"
#include "charts/Chart.h"
#include "controls/ZEVCheckBox.h"
#include "controls/ZEVGroupBox.h"
#include "controls/ZEVRadioGroup.h"
#include "controls/ZEVScrollBar.h"
#include "platform/ui/controls/CheckBoxes.h"
#include "platform/ui/controls/CheckListBox.h"
#include "platform/ui/controls/Labels.h"

// Stacks four groups down Side at fixed coordinates, each starting 4 below the one before: 4 + 100
// + 4 = 108, then 224 and 488, so a changed height means moving every group beneath it.
// LegendView_ZEVCheckBox and VisibleWrkLst_CheckListBox are only given a parent and bounds here,
// so both must exist before the call.
void TZUVClient_Form::CreateViewControls(TWinControl* Side) {
    auto* properties = MakeClientControl<TZEVGroupBox>(this, Side, "Properties_ZEVGroupBox");
    properties->SetCaption("Свойства");
    properties->SetBounds(4, 4, 200, 100);
    LegendView_ZEVCheckBox->SetParent(properties);
    LegendView_ZEVCheckBox->SetBounds(8, 18, 184, 20);
    LegendView_ZEVCheckBox->OnChange = [this](TObject* Sender) { LegendView_ZEVCheckBoxChange(Sender); };
    LastPageSet_ZEVCheckBox = MakeClientControl<TZEVCheckBox>(this, properties, "LastPageSet_ZEVCheckBox");
    LastPageSet_ZEVCheckBox->SetCaption("Последние данные");
    LastPageSet_ZEVCheckBox->SetBounds(8, 40, 184, 20);
    // Set before OnChange is attached, so the initial check cannot run the handler while later
    // controls are still missing.
    LastPageSet_ZEVCheckBox->SetChecked(true);
    LastPageSet_ZEVCheckBox->OnChange = [this](TObject* Sender) { LastPageSet_ZEVCheckBoxChange(Sender); };
    RELREGView_ZEVCheckBox = MakeClientControl<TZEVCheckBox>(this, properties, "RELREGView_ZEVCheckBox");
    RELREGView_ZEVCheckBox->SetCaption("Регулирование и уставки");
    RELREGView_ZEVCheckBox->SetBounds(8, 62, 184, 20);
    // Keeps no copy of the setting: the check box holds it, and the handler only has both charts
    // repainted and the column widths worked out again.
    RELREGView_ZEVCheckBox->OnChange = [this](TObject*) {
        RH_Chart->Invalidate();
        TC_Chart->Invalidate();
        UpdateClientColumnWidths();
    };
    ScaleLastPage_ZEVCheckBox = MakeClientControl<TZEVCheckBox>(this, properties, "ScaleLastPage_ZEVCheckBox");
    ScaleLastPage_ZEVCheckBox->SetCaption("Масштаб последней страницы");
    ScaleLastPage_ZEVCheckBox->SetBounds(8, 80, 184, 16);
    ScaleLastPage_ZEVCheckBox->SetVisible(false);
    ScaleLastPage_ZEVCheckBox->OnChange = [this](TObject* Sender) { ScaleLastPage_ZEVCheckBoxChange(Sender); };

    Marks_ZEVRadioGroup = MakeClientControl<TZEVRadioGroup>(this, Side, "Marks_ZEVRadioGroup");
    Marks_ZEVRadioGroup->SetCaption("Маркеры");
    Marks_ZEVRadioGroup->SetBounds(4, 108, 200, 112);
    TStringList marks;
    // The handler receives the chosen entry's position as Index, so the order of these texts
    // matters: 0 is "Нет", 3 the last entry.
    for (const char* item : {"Нет", "Значение", "Время", "Режим нагрева, Состояние датчика"}) marks.Add(item);
    Marks_ZEVRadioGroup->SetItems(&marks);
    Marks_ZEVRadioGroup->SetItemIndex(0);
    Marks_ZEVRadioGroup->OnChange = [this](TObject* Sender, Integer Index) { Marks_ZEVRadioGroupChange(Sender, Index); };

    auto* devices = MakeClientControl<TZEVGroupBox>(this, Side, "Devices_ZEVGroupBox");
    devices->SetCaption("Отображать устр-ва");
    devices->SetBounds(4, 224, 200, 260);
    VisibleWrkLst_CheckListBox->SetParent(devices);
    VisibleWrkLst_CheckListBox->SetBounds(8, 18, 184, 234);

    auto* view3D = MakeClientControl<TZEVGroupBox>(this, Side, "View3D_ZEVGroupBox");
    view3D->SetCaption("Оформление 3D");
    view3D->SetBounds(4, 488, 200, 150);
    Visible3D_CheckBox = MakeClientControl<TCheckBox>(this, view3D, "Visible3D_CheckBox");
    Visible3D_CheckBox->SetCaption("Вкл. режим 3D");
    Visible3D_CheckBox->SetBounds(8, 18, 184, 20);
    Visible3D_CheckBox->OnClick = [this](TObject* Sender) { Visible3D_CheckBoxClick(Sender); };
    // Bar points at the form's own pointer member, which lets one loop both create a scroll bar
    // and store it where the handlers look for it.
    struct ViewBar {
        TZEVScrollBar** Bar;
        const char *Name, *Caption;
        int Max, Position;
        void (TZUVClient_Form::*Handler)(TObject*);
    };
    // These positions stand when ReadClientViewSettings returns early for want of a file. With a
    // file that lacks the keys, the angles come out as 345 again but perspective becomes 15.
    const ViewBar bars[] = {
        {&Rotation3D_ScrollBar, "Rotation3D_ScrollBar", "Поворот", 359, 345, &TZUVClient_Form::Rotation3D_ScrollBarChange},
        {&Elevation3D_ScrollBar, "Elevation3D_ScrollBar", "Наклон", 359, 345,
         &TZUVClient_Form::Elevation3D_ScrollBarChange},
        {&Perspective3D_ScrollBar, "Perspective3D_ScrollBar", "Перспектива", 100, 0,
         &TZUVClient_Form::Perspective3D_ScrollBarChange}};
    int top = 42;
    // Each pass takes 34 units: a 14-high label, a 16-high bar and a gap of 4. The labels start at
    // 42, 76 and 110, and the last bar ends at 140, inside the group's 150.
    for (const ViewBar& b : bars) {
        auto* label = MakeClientControl<TLabel>(this, view3D, (String(b.Name) + "_Label").c_str());
        label->SetCaption(b.Caption);
        label->SetBounds(8, top, 184, 14);
        auto* bar = MakeClientControl<TZEVScrollBar>(this, view3D, b.Name);
        bar->SetKind(skHorizontal);
        bar->SetBounds(8, top + 14, 184, 16);
        // The range goes in before the position, because a bar keeps its value inside its range
        // and 345 could be cut to an earlier maximum.
        bar->SetMin(0);
        bar->SetMax(b.Max);
        bar->SetPosition(b.Position);
        // Copied to a local so that the lambda owns the member pointer; b refers to an array that
        // is gone once this method returns.
        auto handler = b.Handler;
        bar->OnScroll = [this, handler](TObject* Sender, TScrollCode, int&) { (this->*handler)(Sender); };
        *b.Bar = bar;
        top += 34;
    }
}

// Gives both charts the same angle, read from the bar and not from the event. Orthogonal view is
// switched off on every change, whatever Visible3D_CheckBox says.
void TZUVClient_Form::Rotation3D_ScrollBarChange(TObject*) {
    for (TChart* chart : {RH_Chart, TC_Chart}) {
        chart->View3DOptions()->SetOrthogonal(false);
        chart->View3DOptions()->SetRotation(Rotation3D_ScrollBar->Position());
    }
}

void TZUVClient_Form::Elevation3D_ScrollBarChange(TObject*) {
    for (TChart* chart : {RH_Chart, TC_Chart}) {
        chart->View3DOptions()->SetOrthogonal(false);
        chart->View3DOptions()->SetElevation(Elevation3D_ScrollBar->Position());
    }
}

// Follows the same steps as the rotation and elevation handlers, with a value from 0 to 100
// instead of an angle.
void TZUVClient_Form::Perspective3D_ScrollBarChange(TObject*) {
    for (TChart* chart : {RH_Chart, TC_Chart}) {
        chart->View3DOptions()->SetOrthogonal(false);
        chart->View3DOptions()->SetPerspective(Perspective3D_ScrollBar->Position());
    }
}

