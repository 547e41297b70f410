// The calibration window's requests: each read or write of a catalogue row waited for,
// the wait box while they run, the measurement of the input with a given sensor type,
// and the error box of a failed request.
#include <exception>

#include "app/Adjustment.h"
#include "app/Main.h"
#include "app/ParameterColumns.h"
#include "app/SharedTexts.h"
#include "app/WaitMsg.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "platform/ui/controls/Buttons.h"
#include "platform/ui/controls/Labels.h"
#include "platform/win/MessageBoxes.h"

namespace {

// Around queuing a request the window waits this many 10 ms steps, serving the loop.
constexpr int AdjWaitSteps = 50;
constexpr DWORD AdjWaitStepMs = 10;
// The instrument settles on a new sensor type this long; the loop is not served.
constexpr DWORD SensorSettleMs = 5000;

void AdjustmentPause() {
    for (int i = 0; i < AdjWaitSteps; ++i) {
        Sleep(AdjWaitStepMs);
        Application->ProcessMessages();
    }
}

}  // namespace

bool TAdjustment_Form::CalibrationRequest(Integer Slot, bool Read) {
    Screen->SetCursor(crHourGlass);
    AdjustmentPause();
    AdjStatus = RequestPending;
    if (!Main_Form->QueueModbusRequest(Slot, Read, &AdjStatus, 0, &AdjErrorText)) {
        // Never waited for: a request the queue did not take has not succeeded.
        AdjStatus = RequestFailed;
        AdjErrorText = NotQueuedText;
    } else {
        AdjustmentPause();
        while (AdjStatus == RequestPending && !Application->Terminated()) Application->HandleMessage();
    }
    Screen->SetCursor(crDefault);
    if (AdjStatus == RequestPending || AdjStatus == RequestFailed) {
        ShowAdjustmentError(AdjErrorText);
        return false;
    }
    return true;
}

void TAdjustment_Form::ShowAdjustmentError(const String& Text) {
    EndBusy();
    const String message = DeviceErrorPrefix + Text;
    Application->MessageBox(message.c_str(), "Ошибка", MB_ICONERROR);
}

TAdjustment_Form::TBusyHold::TBusyHold(TAdjustment_Form& Form) : FForm(Form), FErrors(std::uncaught_exceptions()) {}

TAdjustment_Form::TBusyHold::~TBusyHold() {
    const bool error = std::uncaught_exceptions() > FErrors;
    if (!FForm.Busy || (FForm.ResultWaits && !error)) return;
    try {
        FForm.EndBusy();
    } catch (...) {
        Application->HandleException(&FForm);
    }
}

TAdjustment_Form::TBusyHold TAdjustment_Form::ShowBusy() {
    Busy = true;
    SetEnabled(false);
    // Until the hold exists, an error on the way (the box shown, the messages handled)
    // gives the window back here.
    TScopeExit giveBack([this] { EndBusy(); });
    if (WaitMsg_Form != nullptr) {
        WaitMsg_Form->Msg_Label->SetCaption(PleaseWaitText);
        WaitMsg_Form->Msg_Label->SetWidth(WaitMsg_Form->Width());
        WaitMsg_Form->Ok_Button->SetVisible(false);
        WaitMsg_Form->Show();
    }
    Application->ProcessMessages();
    giveBack.Dismiss();
    return TBusyHold(*this);
}

// The user closes the box with its OK button, which enables this window again. The
// button has the keyboard as the result shows, as a message box's default button has:
// Return or Space press it, though the window under the box stays disabled.
void TAdjustment_Form::ShowResult(const String& Text) {
    if (WaitMsg_Form == nullptr) {
        EndBusy();
        return;
    }
    WaitMsg_Form->Msg_Label->SetCaption(Text);
    WaitMsg_Form->Msg_Label->SetWidth(WaitMsg_Form->Width());
    TButton* ok = WaitMsg_Form->Ok_Button;
    ok->SetVisible(true);
    if (ok->CanFocus()) ok->SetFocus();
    ResultWaits = true;
}

void TAdjustment_Form::EndBusy() {
    Busy = false;
    ResultWaits = false;
    SetEnabled(true);
    if (WaitMsg_Form != nullptr) WaitMsg_Form->Hide();
}

// Between the requests of a procedure, and while its result waits for OK, the queue is
// empty: the window stays disabled all the same, so that the user can neither start
// another procedure inside this one nor close the window under its wait box.
void TAdjustment_Form::SetEngineIdle(bool Idle) {
    if (!Idle) SetEnabled(false);
    else if (!Busy) SetEnabled(true);
}

void TAdjustment_Form::RefuseResult(const String& Text) {
    EndBusy();
    Application->MessageBox(Text.c_str(), ApplicationCaption, MB_ICONEXCLAMATION);
}

bool TAdjustment_Form::WriteFloatRow(Integer Slot, Single Value) {
    TMain_Form* m = Main_Form;
    FloatParameter& row = *m->ParameterSlots[Slot].Float;
    m->EnsureParameterGroupOpen(Slot);
    row.Value = Value;
    m->Pars_RedIzevozUvuv->SetFloats(ValueColumn, row.Row, row.Value);
    return CalibrationRequest(Slot, false);
}

void TAdjustment_Form::SetSensorTypeRow(Integer Type) {
    TMain_Form* m = Main_Form;
    const Integer slot = m->CatalogueRows.SensorType.Slot;
    IntParameter& row = *m->ParameterSlots[slot].Int;
    m->EnsureParameterGroupOpen(slot);
    row.Value = Type;
    if (row.List != nullptr && Type >= 0 && Type < row.List->Count())
        m->Pars_RedIzevozUvuv->SetCells(ValueColumn, row.Row, row.List->Strings(Type));
}

bool TAdjustment_Form::MeasureADCPoint(Single* Measured, Single* Service, Integer SensorType) {
    TMain_Form* m = Main_Form;
    const TCatalogueRows& n = m->CatalogueRows;
    if (!CalibrationRequest(n.ServiceMode.Slot, false)) return false;
    if (!CalibrationRequest(n.SensorType.Slot, true)) return false;
    const Integer remembered = m->ParameterSlots[n.SensorType.Slot].Int->Value;
    SetSensorTypeRow(SensorType);
    if (!CalibrationRequest(n.SensorType.Slot, false)) return false;
    Sleep(SensorSettleMs);
    if (!CalibrationRequest(n.MeasuredValue.Slot, true)) return false;
    if (!CalibrationRequest(n.ServiceInput.Slot, true)) return false;
    SetSensorTypeRow(remembered);
    if (!CalibrationRequest(n.SensorType.Slot, false)) return false;
    if (Measured != nullptr) *Measured = m->LastMeasuredValue;
    if (Service != nullptr) *Service = m->LastServiceInputValue;
    return true;
}
