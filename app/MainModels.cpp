// The configurator mode: which instrument model the window serves, and so which
// parameter groups, calibration menu items and calibration pages are there.
#include "app/Adjustment.h"
#include "app/InstrumentModels.h"
#include "app/Main.h"
#include "app/ModeSelect.h"
#include "app/ParameterColumns.h"
#include "platform/rtl/StringList.h"
#include "platform/ui/Application.h"
#include "platform/ui/Menus.h"
#include "platform/ui/controls/PageControl.h"
#include "platform/ui/controls/Panels.h"

// Fits the window to one instrument model: title, visible parameter groups, ticked mode item,
// calibration items and pages. SetConfiguratorMode first hides the groups after the serial network
// one and the calibration parts, then shows the chosen model's set, so a former mode's parts do
// not linger. A menu click reaches it through ModeMenuItemClick, a model identifier held in the
// model row through SelectModeFromDeviceModel. The catalogue's groups and the mode menu items must
// exist by then.
void TMain_Form::SetConfiguratorMode(Integer Model) {
    ModelIndex = static_cast<TInstrumentModel>(Model);
    const String caption = "Конфигуратор - " + ModelList->Strings(Model);
    SetCaption(caption);
    Application->SetTitle(caption);

    // With reading on open ticked, groups shown with this flag start closed, so that the user's
    // opening them fetches the values; SetParameterGroupExpanded itself queues no reads.
    const bool readOnOpen = ReadParsOnExpand_MenuItem->Checked();
    const Integer network = CatalogueGroups[GroupSerialNetwork];
    SetParameterGroupExpanded(network, readOnOpen);
    for (Integer g = network + 1; g < CurrentParameterGroup; ++g) SetParameterGroupVisible(g, false);

    DevAdj_MenuItem->SetVisible(false);
    SensAdj_MenuItem->SetVisible(false);
    ZUVAdj_MenuItem->SetVisible(false);
    if (Adjustment_Form != nullptr) {
        Adjustment_Form->DevAdj_TabSheet->SetTabVisible(false);
        Adjustment_Form->SensAdj_TabSheet->SetTabVisible(false);
        Adjustment_Form->ZUVAdj_TabSheet->SetTabVisible(false);
    }
    for (Integer item = 0; item < ModeSelect_MenuItem->Count(); ++item)
        ModeSelect_MenuItem->Items(item)->SetChecked(ModelOfMenuItem(item) == Model);

    // Showing a group opens it; Closed then closes it again.
    auto show = [this](Integer Number, bool Closed) {
        const Integer g = CatalogueGroups[Number];
        SetParameterGroupVisible(g, true);
        if (Closed) SetParameterGroupExpanded(g, true);
    };
    auto kvrSet = [&] {
        show(GroupAnalogInput, readOnOpen);
        if (ServiceMode) show(GroupInternalCoefficients, false);
        show(GroupSensorCoefficients, true);
        SensAdj_MenuItem->SetVisible(true);
        // The item is shown without service mode too; EnableIdleCommands greys it then.
        DevAdj_MenuItem->SetVisible(true);
        if (Adjustment_Form != nullptr) {
            Adjustment_Form->SensAdj_TabSheet->SetTabVisible(true);
            if (ServiceMode) Adjustment_Form->DevAdj_TabSheet->SetTabVisible(true);
        }
    };
    auto zuvSet = [&] {
        show(GroupReadings, readOnOpen);
        show(GroupCoefficients, true);
        show(GroupCoefficientAccess, true);
        if (ServiceMode) show(GroupInternalCoefficients, false);
        ZUVAdj_MenuItem->SetVisible(true);
        if (Adjustment_Form != nullptr) Adjustment_Form->ZUVAdj_TabSheet->SetTabVisible(true);
    };
    auto networkGroups = [&] {
        show(GroupNetworkAndMail, true);
        show(GroupArchive, true);
        show(GroupMailAlerts, true);
    };
    switch (Model) {
    case ModelKvrRS:
        show(GroupAnalogSettings, true);
        kvrSet();
        break;
    case ModelZuvRSRegulator: case ModelJarenRSRegulator:
        show(GroupRegulator, readOnOpen);
        zuvSet();
        break;
    case ModelZuvRS: case ModelJarenRS:
        zuvSet();
        break;
    case ModelKvrE:
        networkGroups();
        show(GroupAnalogSettings, true);
        kvrSet();
        show(GroupRegulator, readOnOpen);
        break;
    case ModelZuvE: case ModelJarenE:
        networkGroups();
        show(GroupRegulator, readOnOpen);
        zuvSet();
        break;
    // For a model without a case, only the network group and those before it are left as they
    // were.
    default:
        break;
    }
    // Comes after the groups are set, because SetPolling offers the start command only if a ticked
    // row lies in an open group.
    SetPolling(false);
    Pars_RedIzevozUvuv->Repaint();
}

void TMain_Form::ModeMenuItemClick(TObject* Sender) {
    Integer item = 0;
    for (Integer model = 0; model < ModelList->Count(); ++model) {
        if (model == UnofferedModel) continue;
        // Here item counts menu places and model counts models, so the two part after
        // UnofferedModel. A click on the ticked item changes nothing.
        TMenuItem* menuItem = ModeSelect_MenuItem->Items(item++);
        if (menuItem == Sender && !menuItem->Checked()) SetConfiguratorMode(model);
    }
}

void TMain_Form::SelectModeFromDeviceModel() {
    const TNamedRow& name = CatalogueRows.ModelName;
    // The row's value is ModelIdentifierBase plus the model number, so ModelIdentifierBase + 3
    // selects model 3.
    const Integer model = ParameterSlots[name.Slot].Int->Value - ModelIdentifierBase;
    SetConfiguratorMode(model);
    if (ModeSelect_Form != nullptr) {
        const Integer entry = MenuItemOfModel(model);
        // An entry beyond the dialog's list leaves its selection as it was.
        if (entry < ModeSelect_Form->ConfMode_RadioGroup->Items()->Count())
            ModeSelect_Form->ConfMode_RadioGroup->SetItemIndex(entry);
    }
    Pars_RedIzevozUvuv->SetCells(StatusColumn, name.Row, "");
    // Queued after the mode change, since its SetPolling(false) empties the queue when polling was
    // on.
    QueueModbusRequest(CatalogueRows.FirmwareVersion.Slot, true, nullptr, 0, nullptr);
    QueueModbusRequest(CatalogueRows.SerialNumber.Slot, true, nullptr, 0, nullptr);
}
