// What the engine asks of the other windows: the polling client, the mode dialog, the
// archive download, the connection window with its scan and the calibration window.
#include "app/Main.h"

#include "app/Adjustment.h"
#include "app/InstrumentModels.h"
#include "app/ModeSelect.h"
#include "app/PortSettings.h"
#include "controls/ZEVEdit.h"
#include "controls/ZEVListBox.h"
#include "platform/ui/Menus.h"
#include "platform/ui/controls/PageControl.h"
#include "platform/ui/TimerComponent.h"

void TMain_Form::ClientPollError(const String& Text) {
    if (ClientPollFailed) ClientPollFailed(Text);
}

void TMain_Form::SetClientPollInterval(Cardinal Ms) {
    if (ClientPollIntervalSet) ClientPollIntervalSet(Ms);
}

void TMain_Form::ClientPollResponse(std::span<const Byte> Data) {
    if (ClientPollReplied) ClientPollReplied(Data);
}

void TMain_Form::CloseConnectionWindow() {
    ConnectionWindowVisible = false;
    if (PortSettings_Form != nullptr) PortSettings_Form->Close();
}

void TMain_Form::AddAddressHistoryEntry() {
    if (PortSettings_Form != nullptr) PortSettings_Form->AddAddressHistoryEntry();
}

void TMain_Form::SetConnectionPassword(const String& Text) {
    if (PortSettings_Form != nullptr) PortSettings_Form->Password_ZEVEdit->pSetText(Text);
}

void TMain_Form::ShowSerialSettingsInConnectionWindow() {
    if (PortSettings_Form != nullptr) PortSettings_Form->ShowSettings();
}

void TMain_Form::AddScanListRow(const std::vector<String>& Columns) {
    if (PortSettings_Form != nullptr) PortSettings_Form->NetList_ZEVListBox->AddLine(Columns);
}

bool TMain_Form::CalibrationAwaitsAccessLog() const { return Adjustment_Form != nullptr && Adjustment_Form->AccessLogWait; }

void TMain_Form::EndAccessLogWait() {
    if (Adjustment_Form != nullptr) Adjustment_Form->AccessLogWait = false;
}

void TMain_Form::EnableDevAdjMenuItem() { DevAdj_MenuItem->SetEnabled(true); }

// The device page's tab belongs to the КВР-01 models only.
void TMain_Form::EnableDeviceCalibrationPage() {
    if (Adjustment_Form == nullptr) return;
    Adjustment_Form->DevAdj_TabSheet->SetEnabled(true);
    Adjustment_Form->DevAdj_TabSheet->SetTabVisible(IsKvrModel(ModelIndex));
}

// No instrument answered the connection window and the user goes on without one: the
// window closes and the model is picked by hand.
void TMain_Form::ChooseModelByHand() {
    CloseConnectionWindow();
    if (ModeSelect_Form != nullptr) ModeSelect_Form->ShowModal();
}

void TMain_Form::ResumeArchiveDownload() {
    ConnectionWindowVisible = false;
    if (PortSettings_Form != nullptr) PortSettings_Form->Hide();
    if (ShowArchiveDownload) ShowArchiveDownload();
}
