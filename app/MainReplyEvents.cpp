// What some replies set going: the model read of a connection, a fault of the
// measuring circuit while polling, and service mode.
#include "app/InstrumentModels.h"
#include "app/Main.h"
#include "app/ParameterColumns.h"
#include "app/SharedTexts.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/StringList.h"
#include "platform/ui/Application.h"
#include "platform/ui/TimerComponent.h"
#include "platform/win/Input.h"
#include "platform/win/MessageBoxes.h"
#include "platform/win/VirtualKeys.h"

namespace {

constexpr int EventButtonWidth = 80;
constexpr int EventButtonHeight = 20;
// An instrument reports 256 plus its model's index; the third model is never offered.
constexpr Cardinal FirstModelCode = ModelIdentifierBase;
constexpr Cardinal HiddenModelCode = ModelIdentifierBase + UnofferedModel;

}  // namespace

bool TMain_Form::CheckDeviceModel(IntParameter& Row, Cardinal Raw) {
    const Cardinal models = static_cast<Cardinal>(ModelList->Count());
    const bool known = Raw >= FirstModelCode && Raw < FirstModelCode + models && Raw != HiddenModelCode;
    if (!known) {
        if (!NetScanActive && ConnectionWindowVisible) {
            Application->MessageBox("Устройство не опознано!", ApplicationCaption, MB_ICONEXCLAMATION);
            // An Enter still held closed the box: its release comes to the connection
            // window and must not connect again, as after the "no connection" question.
            NoConnDeclined = (GetKeyState(VK_RETURN) & 0x8000) != 0;
        } else {
            Pars_RedIzevozUvuv->SetCells(ValueColumn, Row.Row, "???");
        }
        return true;
    }
    const String name = ModelList->Strings(static_cast<Integer>(Raw - FirstModelCode));
    Pars_RedIzevozUvuv->SetCells(ValueColumn, Row.Row, name);
    if (NetScanActive || !ConnectionWindowVisible) return true;

    // The connection window's connect read: the connection stands.
    Sender_Timer->SetEnabled(true);
    RequestQueueCount = 0;
    if (!ConnForArcDownload) {
        ConnClosedByDecision = true;
        CloseConnectionWindow();
        const String text = "Связь с устройством " + name + " успешно установлена.";
        Application->MessageBox(text.c_str(), ApplicationCaption, MB_ICONEXCLAMATION);
        SelectModeFromDeviceModel();
    } else {
        ConnForArcDownload = false;
        ResumeArchiveDownload();
    }
    if (ConnMode == ModbusTCPMode) AddAddressHistoryEntry();
    return false;
}

// The line goes into the poll log first; Yes to the question stops the poll.
void TMain_Form::ReportCircuitError(IntParameter& Row, Integer Code) {
    const String error = Row.List->Strings(Code);
    PollLogLines->Add(DateTimeToStr(Now()) + " : " + Pars_RedIzevozUvuv->Cells(NameColumn, Row.Row) + " " + error);
    WritePollLog();
    const String question =
        "\n\rОбнаружена ошибка измерительной цепи:\n\r       " + error + "\n\r\n\r           Остановить опрос?";
    if (Application->MessageBox(question.c_str(), "Ошибка измерительной цепи КВР1", MB_YESNO | MB_ICONEXCLAMATION) ==
        IDYES)
        SetPolling(false);
}

void TMain_Form::EnterServiceMode() {
    const TCatalogueRows& n = CatalogueRows;
    SetParameterGroupExpanded(CatalogueGroups[GroupDeviceInfo], false);
    for (Integer slot : {n.SerialNumber.Slot, n.ServiceMode.Slot}) {
        IntParameter& row = *ParameterSlots[slot].Int;
        row.ReadOnly = 0;
        if (!Pars_RedIzevozUvuv->HasButton(WriteColumn, row.Row))
            Pars_RedIzevozUvuv->AddButton(WriteColumn, row.Row, EventButtonWidth, EventButtonHeight, "Записать",
                                          haBeforeText, vaCenter);
    }
    SetParameterGroupVisible(CatalogueGroups[GroupInternalCoefficients], true);
    EnableDevAdjMenuItem();
    EnableDeviceCalibrationPage();
    ServiceMode = true;
    Pars_RedIzevozUvuv->Repaint();
    Application->MessageBox("Активирован сервисный режим программы.", ApplicationCaption, MB_ICONEXCLAMATION);
}
