// The calibration window's coefficient access: entering the access mode with the
// password the user types, and the instrument's log of its last accesses, which the
// engine hands over as one 42-register reply.
#include <algorithm>

#include "app/Adjustment.h"
#include "app/Main.h"
#include "app/ParameterColumns.h"
#include "app/SharedTexts.h"
#include "controls/ZEVEdit.h"
#include "controls/ZEVListBox.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/Convert.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/StringList.h"
#include "platform/ui/Application.h"
#include "platform/ui/TimerComponent.h"
#include "platform/win/MessageBoxes.h"
#include "platform/win/VirtualKeys.h"

namespace {

// Rows of the access group after its first (the access mode).
constexpr Integer EntryPasswordOffset = 2;
constexpr Integer AccessTimeOffset = 3;
constexpr Integer AccessCountOffset = 4;
constexpr Integer AccessPasswordLength = 6;
constexpr Integer AccessModeOpen = 1;
// The reply: count and index (16 bits each), then 20 times of 32 bits; 84 bytes.
constexpr Integer AccessLogWords = 21;

Cardinal AccessLogNumber(const Byte* At, Integer Bytes) {
    Cardinal value = 0;
    for (Integer i = 0; i < Bytes; ++i) value = value << 8 | At[i];
    return value;
}

}  // namespace

void TAdjustment_Form::SetIntRow(Integer Slot, Integer Value, const String& Cell) {
    TMain_Form* m = Main_Form;
    IntParameter& row = *m->ParameterSlots[Slot].Int;
    m->EnsureParameterGroupOpen(Slot);
    row.Value = Value;
    m->Pars_RedIzevozUvuv->SetCells(ValueColumn, row.Row, Cell);
}

String TAdjustment_Form::EnteredAccessPassword() const {
    const Integer slot = Main_Form->CatalogueRows.CoefficientAccess.Slot + EntryPasswordOffset;
    return Main_Form->Pars_RedIzevozUvuv->Cells(ValueColumn, Main_Form->ParameterSlots[slot].Text->Row);
}

// The instrument decides: the program holds no password of its own.
void TAdjustment_Form::AdjAccessLogEnter_ButtonClick(TObject*) {
    TMain_Form* m = Main_Form;
    const Integer modeSlot = m->CatalogueRows.CoefficientAccess.Slot;
    const Integer passwordSlot = modeSlot + EntryPasswordOffset;
    const Integer timeSlot = modeSlot + AccessTimeOffset;
    const TBusyHold hold = ShowBusy();
    const String password = AdjAccessPassword_ZEVEdit->GetText();
    TextParameter& entry = *m->ParameterSlots[passwordSlot].Text;
    m->EnsureParameterGroupOpen(passwordSlot);
    m->Pars_RedIzevozUvuv->SetCells(ValueColumn, entry.Row, password);
    entry.SetText(password.substr(0, AccessPasswordLength));
    if (!CalibrationRequest(passwordSlot, false)) return;

    const TDateTime now = Now();
    SetIntRow(timeSlot, DateTimeToUnixSeconds(now), DateTimeToStr(now));
    if (!CalibrationRequest(timeSlot, false)) return;

    const IntParameter& mode = *m->ParameterSlots[modeSlot].Int;
    const String open = mode.List != nullptr && mode.List->Count() > AccessModeOpen ? mode.List->Strings(AccessModeOpen)
                                                                                     : IntToStr(AccessModeOpen);
    SetIntRow(modeSlot, AccessModeOpen, open);
    if (!CalibrationRequest(modeSlot, false)) return;
    if (!CalibrationRequest(modeSlot, true)) return;
    EndBusy();
    if (mode.Value != 0)
        Application->MessageBox(" Пароль верен! Доступ к поправочным коэффициентам открыт. ", ApplicationCaption,
                                MB_ICONINFORMATION);
    else
        Application->MessageBox(" Ошибка доступа. Неверный пароль. ", ApplicationCaption, MB_ICONEXCLAMATION);
}

void TAdjustment_Form::AdjAccessPassword_ZEVEditChange(TObject*) {
    const String text = AdjAccessPassword_ZEVEdit->GetText();
    if (static_cast<Integer>(text.size()) > AccessPasswordLength)
        AdjAccessPassword_ZEVEdit->pSetText(text.substr(0, AccessPasswordLength));
}

void TAdjustment_Form::AdjAccessPassword_ZEVEditKeyUp(TObject* Sender, Word& Key, TShiftState) {
    if (Key == VK_RETURN) AdjAccessLogEnter_ButtonClick(Sender);
}

void TAdjustment_Form::AdjAccessLogRefresh_ButtonClick(TObject*) {
    const TBusyHold hold = ShowBusy();
    AccessLogWait = true;
    const bool done = CalibrationRequest(Main_Form->CatalogueRows.CoefficientAccess.Slot + AccessCountOffset, true);
    AccessLogWait = false;  // also when the queue never took the request
    if (!done) return;
    if (AccessCount == 0) {
        EndBusy();
        Application->MessageBox("Устройство не юстировано!", ApplicationCaption, MB_ICONEXCLAMATION);
        return;
    }
    // Newest first: back from the ring position of the last access.
    const Integer shown = std::min(AccessCount, AccessLogSize);
    AdjAccessLog_ZEVListBox->Clear();
    Integer p = AccessIndex;
    for (Integer k = 0; k < shown; ++k, --p) {
        if (p < 0) p += AccessLogSize;
        AdjAccessLog_ZEVListBox->AddLine(
            {IntToStr(AccessCount - k), DateTimeToStr(UnixSecondsToDateTime(AccessTimes[static_cast<size_t>(p)]))});
    }
    EndBusy();
}

// A reply of another length is taken without a log: the earlier values stay. An index
// outside the ring makes the reply unusable.
bool TAdjustment_Form::ParseAccessLogReply(const Byte* Data, Integer Length) {
    if (Length / 4 != AccessLogWords) return true;
    const Integer index = static_cast<Integer>(AccessLogNumber(Data + 2, 2));
    if (index >= AccessLogSize) return false;
    AccessCount = static_cast<Integer>(AccessLogNumber(Data, 2));
    AccessIndex = index;
    for (Integer i = 0; i < AccessLogSize; ++i)
        AccessTimes[static_cast<size_t>(i)] = static_cast<Integer>(AccessLogNumber(Data + 4 + 4 * i, 4));
    return true;
}

// The engine's side: the reply ends the head, which succeeds when the window took the
// reply and fails as a malformed reply otherwise (the log keeps its values).
void TMain_Form::ParseAccessLogReply(std::span<const Byte> Data) {
    const RequestQueueEntry head = RequestQueue[0];
    const bool taken = Adjustment_Form != nullptr &&
                       Adjustment_Form->ParseAccessLogReply(Data.data(), static_cast<Integer>(Data.size()));
    EndAccessLogWait();
    if (!taken && head.Text) *head.Text = BadReplyContentText;
    if (head.Status) *head.Status = taken ? RequestDone : RequestFailed;
    RemoveQueueHead();
    Sender_Timer->SetEnabled(true);
}
