// The client window's view settings in the settings file, section "ZUVClient": read
// when the window is shown, written when it closes.
//
// Built on its own: the scroll bars' header and the grid's cannot meet in one unit.

#include "app/client/ZUVClient.h"
#include "charts/Chart.h"
#include "charts/Series.h"
#include "controls/ZEVCheckBox.h"
#include "controls/ZEVScrollBar.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FileText.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/IniFiles.h"
#include "platform/ui/controls/CheckBoxes.h"

namespace {

const char* const ClientViewSection = "ZUVClient";

}  // namespace

void TZUVClient_Form::ReadClientViewSettings(const String& FileName) {
    ClientViewReadError = 0;
    if (FileName.empty() || !FileExists(FileName)) return;
    TIniFile ini(FileName);
    ClientViewReadError = ini.ReadError();
    LastPageSet_ZEVCheckBox->SetChecked(ini.ReadBool(ClientViewSection, "LastPageSet", true));
    const bool legend = ini.ReadBool(ClientViewSection, "LegendView", true);
    LegendView_ZEVCheckBox->SetChecked(legend);
    RELREGView_ZEVCheckBox->SetChecked(ini.ReadBool(ClientViewSection, "RELREGView", false));
    const bool view3D = ini.ReadBool(ClientViewSection, "Visible3D", false);
    Visible3D_CheckBox->SetChecked(view3D);
    const int rotation = ini.ReadInteger(ClientViewSection, "Rotation3D", 345);
    const int elevation = ini.ReadInteger(ClientViewSection, "Elevation3D", 345);
    const int perspective = ini.ReadInteger(ClientViewSection, "Perspective3D", 15);
    Rotation3D_ScrollBar->SetPosition(rotation);
    Elevation3D_ScrollBar->SetPosition(elevation);
    Perspective3D_ScrollBar->SetPosition(perspective);
    for (TChart* chart : {RH_Chart, TC_Chart}) {
        chart->Legend()->SetVisible(legend);
        chart->SetView3D(view3D);
        chart->View3DOptions()->SetOrthogonal(!view3D);
        // The scroll bars keep their values inside their ranges; the charts take them.
        chart->View3DOptions()->SetRotation(Rotation3D_ScrollBar->Position());
        chart->View3DOptions()->SetElevation(Elevation3D_ScrollBar->Position());
        chart->View3DOptions()->SetPerspective(Perspective3D_ScrollBar->Position());
    }
    for (TClientPollSlot& slot : PollSlots)
        for (TChartSeries* series : {slot.RHSeries, slot.TSeries})
            if (auto* line = dynamic_cast<TCustomSeries*>(series)) line->LinePen()->SetSmallDots(view3D);
}

void TZUVClient_Form::WriteClientViewSettings(const String& FileName) {
    if (FileName.empty()) return;
    // The view settings are a convenience: a file that cannot be made or written keeps
    // the window closing as usual. One that could not be read when the window was shown
    // (or now) is left as it is: the view's defaults stood in for what it holds.
    if (!UnreadSettingsFileRefusal(FileName, ClientViewReadError).empty()) return;
    // The file is replaced once, whole, after every value is set.
    try {
        TMemIniFile ini(FileName);
        ini.WriteBool(ClientViewSection, "LastPageSet", LastPageSet_ZEVCheckBox->Checked());
        ini.WriteBool(ClientViewSection, "LegendView", LegendView_ZEVCheckBox->Checked());
        ini.WriteBool(ClientViewSection, "RELREGView", RELREGView_ZEVCheckBox->Checked());
        ini.WriteBool(ClientViewSection, "Visible3D", Visible3D_CheckBox->Checked());
        ini.WriteInteger(ClientViewSection, "Rotation3D", Rotation3D_ScrollBar->Position());
        ini.WriteInteger(ClientViewSection, "Elevation3D", Elevation3D_ScrollBar->Position());
        ini.WriteInteger(ClientViewSection, "Perspective3D", Perspective3D_ScrollBar->Position());
        ini.UpdateFile();
    } catch (const Exception&) {
    }
}
