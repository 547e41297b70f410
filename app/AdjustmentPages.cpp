// The calibration window's device and sensors pages: what each button does, the
// sensor coefficient reset, the page handling and the spin edits' rounding.
#include <cmath>

#include "app/Adjustment.h"
#include "app/Main.h"
#include "controls/ZEVEdit.h"
#include "grid/editors/VivIdov.h"
#include "platform/rtl/Convert.h"
#include "platform/rtl/StringList.h"
#include "platform/ui/Application.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/Labels.h"
#include "platform/ui/controls/PageControl.h"
#include "platform/win/Input.h"
#include "platform/win/MessageBoxes.h"

namespace {

// Limits of a sensor's shift and slope.
constexpr Single ShiftLimit = 32.0f;
// A slope may be negative as well: it is compared with this limit in both directions.
constexpr Single SlopeLimit = 3.2f;
// The current-loop sensor whose slope is counted from 4 mA.
constexpr Integer CurrentLoopType = 14;
constexpr Single CurrentLoopZero = 4.0f;
// Sensor types the device characteristics are measured with.
constexpr Integer ResistanceType = 0;
constexpr Integer MillivoltType = 15;
constexpr Integer VoltType = 16;
// Slots of the internal coefficients after the cold-junction shift: true value, then
// measured value of each point.
enum TInternalPoint : Integer {
    // Each point takes two slots, so the offsets go up by two: ADCx8Point2 has its true value in
    // slot 13 and its measured value in slot 14 after the group's first. Offset 0 is the shift
    // that WriteAnalog1Shift_ButtonClick writes.
    RefResPoint1 = 1, RefResPoint2 = 3, ADCx1Point1 = 5, ADCx1Point2 = 7, ADCx1Point3 = 9, ADCx8Point1 = 11,
    ADCx8Point2 = 13
};
const char* const ShiftOutOfRange =
    "Величина сдвига выходит за пределы допутимого значения.\n\r   Проверьте правильность замыкания входа.";
const char* const SlopeOutOfRange =
    "Величина наклона выходит за пределы допутимого значения.\n\r   Проверьте правильность подачи сигнала на вход.";
const char* const BadInputSignal =
    "               Неверный входной сигнал.\n\r   Проверьте правильность подачи сигнала на вход.";
constexpr double RoundingScale = 100000.0;  // 5 decimals

}  // namespace

// Types count from 1 and each takes two slots, shift then slope: type 1 gives offsets 0 and 1,
// type 14 gives 26 and 27. Type 0 would land two slots before the group, so
// SensorType_ComboBoxChange turns it into 1.
Integer TAdjustment_Form::ShiftSlot(Integer Type) const {
    return Main_Form->CatalogueRows.SensorCoefficients.Slot + 2 * (Type - 1);
}

Integer TAdjustment_Form::SlopeSlot(Integer Type) const { return ShiftSlot(Type) + 1; }

// ---- device page ----

void TAdjustment_Form::WriteAnalog1Shift_ButtonClick(TObject*) {
    TMain_Form* m = Main_Form;
    const Integer shiftSlot = m->CatalogueRows.InternalCoefficients.Slot;
    const Single trueValue = static_cast<Single>(Analog1_VivIdovEdit->GetFloatValue());
    // A failed request has already called EndBusy, so the hold has nothing to do on the early
    // returns. After ShowResult it leaves the window disabled, because the result still waits for
    // OK.
    const TBusyHold hold = ShowBusy();
    if (!CalibrationRequest(shiftSlot, true)) return;
    const Single oldShift = m->ParameterSlots[shiftSlot].Float->Value;
    if (!CalibrationRequest(m->CatalogueRows.DeviceTemperature.Slot, true)) return;
    const Single measured = m->ParameterSlots[m->CatalogueRows.DeviceTemperature.Slot].Float->Value;
    // The reading is taken to include the old shift, so that is added back: true 25, measured 24.2
    // and old shift 0.5 give 1.3.
    if (!WriteFloatRow(shiftSlot, trueValue - measured + oldShift)) return;
    ShowResult("Значение температуры успешно прописано");
}

// Takes one point of a characteristic: the input is measured with SensorType, then the measured
// and the true value go out in two requests. If the second fails, the instrument holds the new
// measured value beside the old true one until the point is written again.
void TAdjustment_Form::WriteCharacteristicPoint(Integer SensorType, TVivIdovEdit* TrueValue, Integer TrueSlot,
                                                Integer MeasuredSlot, const String& Success) {
    const TBusyHold hold = ShowBusy();
    Single measured = 0, service = 0;
    if (!MeasureADCPoint(&measured, &service, SensorType)) return;
    // The characteristic stores the service input as its measured value; the other reading is not
    // used here.
    if (!WriteFloatRow(MeasuredSlot, service)) return;
    if (!WriteFloatRow(TrueSlot, static_cast<Single>(TrueValue->GetFloatValue()))) return;
    ShowResult(Success);
}

namespace {

// The true-value slot of an internal point; its measured value follows.
Integer InternalPointSlot(Integer Point) { return Main_Form->CatalogueRows.InternalCoefficients.Slot + Point; }

}  // namespace

void TAdjustment_Form::WriteRefResP1_ButtonClick(TObject*) {
    const Integer s = InternalPointSlot(RefResPoint1);
    WriteCharacteristicPoint(ResistanceType, RES_VivIdovEdit, s, s + 1, "Значение в точке 1 успешно прописано");
}

void TAdjustment_Form::WriteRefResP2_ButtonClick(TObject*) {
    const Integer s = InternalPointSlot(RefResPoint2);
    WriteCharacteristicPoint(ResistanceType, RES_VivIdovEdit, s, s + 1, "Значение в точке 2 успешно прописано");
}

void TAdjustment_Form::WriteADCx8P1_ButtonClick(TObject*) {
    const Integer s = InternalPointSlot(ADCx8Point1);
    WriteCharacteristicPoint(MillivoltType, ADCx8_VivIdovEdit, s, s + 1, "Значение в точке 1 успешно прописано");
}

void TAdjustment_Form::WriteADCx8P2_ButtonClick(TObject*) {
    const Integer s = InternalPointSlot(ADCx8Point2);
    WriteCharacteristicPoint(MillivoltType, ADCx8_VivIdovEdit, s, s + 1, "Значение в точке 2 успешно прописано");
}

void TAdjustment_Form::WriteADCx1P1_ButtonClick(TObject*) {
    const Integer s = InternalPointSlot(ADCx1Point1);
    WriteCharacteristicPoint(VoltType, ADCx1_VivIdovEdit, s, s + 1, "Значение в точке 1 успешно прописано");
}

void TAdjustment_Form::WriteADCx1P2_ButtonClick(TObject*) {
    const Integer s = InternalPointSlot(ADCx1Point2);
    WriteCharacteristicPoint(VoltType, ADCx1_VivIdovEdit, s, s + 1, "Значение в точке 2 успешно прописано");
}

void TAdjustment_Form::WriteADCx1P3_ButtonClick(TObject*) {
    const Integer s = InternalPointSlot(ADCx1Point3);
    WriteCharacteristicPoint(VoltType, ADCx1_VivIdovEdit, s, s + 1, "Значение в точке 3 успешно прописано");
}

// ---- sensors page ----

void TAdjustment_Form::ReadSignal(TVivIdovEdit* Target) {
    const TBusyHold hold = ShowBusy();
    Single measured = 0, service = 0;
    // On failure the error has been shown and the edit keeps its old value.
    if (MeasureADCPoint(&measured, &service, SelectedSensorType)) Target->SetFloatValue(measured);
    EndBusy();
}

void TAdjustment_Form::ReadSignal1_ButtonClick(TObject*) { ReadSignal(Signal1_VivIdovEdit); }
void TAdjustment_Form::ReadSignal2_ButtonClick(TObject*) { ReadSignal(Signal2_VivIdovEdit); }

void TAdjustment_Form::WriteSignalShift_ButtonClick(TObject*) {
    const Integer type = SelectedSensorType;
    const Integer shiftSlot = ShiftSlot(type);
    const TBusyHold hold = ShowBusy();
    if (!CalibrationRequest(shiftSlot, true)) return;
    const Single oldShift = Main_Form->ParameterSlots[shiftSlot].Float->Value;
    Single measured = 0, service = 0;
    if (!MeasureADCPoint(&measured, &service, type)) return;
    const Single shift = static_cast<Single>(Signal1_VivIdovEdit->GetFloatValue()) - measured + oldShift;
    // Exactly 32 or -32 still passes. A refusal comes before the write, so the instrument keeps
    // its old shift.
    if (shift < -ShiftLimit || shift > ShiftLimit) {
        RefuseResult(ShiftOutOfRange);
        return;
    }
    if (!WriteFloatRow(shiftSlot, shift)) return;
    ShowResult("Значение сдвига успешно прописано");
}

void TAdjustment_Form::WriteSignalSlope_ButtonClick(TObject*) {
    const Integer type = SelectedSensorType;
    const Integer slopeSlot = SlopeSlot(type);
    const TBusyHold hold = ShowBusy();
    // With the slope at 1 the reading is unscaled, so the ratio below is the whole slope and not a
    // factor on the old one. A failure or refusal after this write leaves the slope at 1, not at
    // its former value.
    if (!WriteFloatRow(slopeSlot, 1.0f)) return;
    Single measured = 0, service = 0;
    if (!MeasureADCPoint(&measured, &service, type)) return;
    if (measured == 0) {
        RefuseResult(BadInputSignal);
        return;
    }
    const Single trueValue = static_cast<Single>(Signal2_VivIdovEdit->GetFloatValue());
    Single slope = 0;
    // The current loop works from the service input plus the stored shift, not from the measured
    // value. A true value of 20, a service input of 19.5 and a shift of 0.1 give (20 - 4) / (19.5
    // + 0.1 - 4), about 1.026.
    if (type == CurrentLoopType) {
        const Integer shiftSlot = ShiftSlot(type);
        if (!CalibrationRequest(shiftSlot, true)) return;
        const Single shift = Main_Form->ParameterSlots[shiftSlot].Float->Value;
        const Single span = service + shift - CurrentLoopZero;
        // No span at all is no usable signal, like a measured 0.
        if (span == 0) {
            RefuseResult(BadInputSignal);
            return;
        }
        slope = (trueValue - CurrentLoopZero) / span;
    } else {
        slope = trueValue / measured;
    }
    // A slope of 0 comes from a true value at the scale's zero (0, or 4 for the current loop) and
    // would cancel the signal.
    if (slope < -SlopeLimit || slope > SlopeLimit || slope == 0) {
        RefuseResult(SlopeOutOfRange);
        return;
    }
    if (!WriteFloatRow(slopeSlot, slope)) return;
    ShowResult("Значение наклона успешно прописано");
}

// Runs when the sensors page opens or another sensor is chosen. After a Yes it writes shift 0 and
// slope 1, which leave a reading unchanged; after a No the instrument keeps its coefficients.
void TAdjustment_Form::ResetSensorCoefficients() {
    TMain_Form* m = Main_Form;
    m->SetParameterGroupExpanded(m->CatalogueGroups[GroupSensorCoefficients], false);
    const Integer type = SelectedSensorType;
    const String name = type >= 0 && type < m->SensorTypeList->Count() ? m->SensorTypeList->Strings(type) : String();
    const String question = String("Чтобы верно выполнить\r\n") + "Изменение поправочных коэффициентов\r\n" +
                            "необходимо сбросить текущие\r\n" + "Поправочные коэффициенты\r\n" +
                            "Сбросить для датчика\r\n" + "\"" + name + "\"?";
    if (Application->MessageBox(question.c_str(), "Предупреждение", MB_YESNO | MB_ICONEXCLAMATION) == IDNO) return;
    const TBusyHold hold = ShowBusy();
    if (!WriteFloatRow(ShiftSlot(type), 0.0f)) return;
    if (!WriteFloatRow(SlopeSlot(type), 1.0f)) return;
    EndBusy();
}

void TAdjustment_Form::SensorType_ComboBoxChange(TObject*) {
    Integer index = SensorType_ComboBox->ItemIndex();
    if (index <= 0 || index >= SensorType_ComboBox->Items()->Count()) {
        index = 1;
        SensorType_ComboBox->SetItemIndex(index);
    }
    // Set before the reset, which takes both the sensor's name and its slots from this field.
    SelectedSensorType = index;
    ResetSensorCoefficients();
}

// ---- pages ----

void TAdjustment_Form::Adjustment_PageControlChange(TObject*) {
    if (Main_Form == nullptr) return;
    if (Adjustment_PageControl->ActivePage() == DevAdj_TabSheet && !Main_Form->ServiceMode)
        Adjustment_PageControl->SetActivePage(SensAdj_TabSheet);
    // The active page is asked for again, so a user turned back from the device page gets the same
    // question as one who chose this page.
    if (Adjustment_PageControl->ActivePage() == SensAdj_TabSheet) ResetSensorCoefficients();
    AdjustmentPageSetup();
}

void TAdjustment_Form::FormShow(TObject*) {
    if (Main_Form == nullptr) return;  // shown without the main window: no grid to prepare
    // The device page is for service mode only, however the window was asked to open.
    if (Adjustment_PageControl->ActivePage() == DevAdj_TabSheet && !Main_Form->ServiceMode)
        Adjustment_PageControl->SetActivePage(SensAdj_TabSheet);
    AdjustmentPageSetup();
    if (Adjustment_PageControl->ActivePage() == SensAdj_TabSheet) ResetSensorCoefficients();
}

// Prepares the main window's parameter groups for the active page. Main_Form is used unchecked, so
// both callers test it for null first.
void TAdjustment_Form::AdjustmentPageSetup() {
    TMain_Form* m = Main_Form;
    const TTabSheet* page = Adjustment_PageControl->ActivePage();
    if (page == DevAdj_TabSheet) {
        m->SetParameterGroupVisible(m->CatalogueGroups[GroupInternalCoefficients], true);
        m->SetParameterGroupExpanded(m->CatalogueGroups[GroupAnalogSettings], false);
    } else if (page == SensAdj_TabSheet) {
        m->SetParameterGroupExpanded(m->CatalogueGroups[GroupAnalogSettings], false);
        m->SetParameterGroupExpanded(m->CatalogueGroups[GroupSensorCoefficients], false);
    } else if (page == ZUVAdj_TabSheet) {
        // In service mode the transmitter page's points lie in the internal group (see
        // SHTTrueSlot), so that group has to be visible.
        if (m->ServiceMode) m->SetParameterGroupVisible(m->CatalogueGroups[GroupInternalCoefficients], true);
        SHTInt_Label->SetVisible(m->ServiceMode);
        m->SetParameterGroupExpanded(m->CatalogueGroups[GroupCoefficients], false);
        m->SetParameterGroupExpanded(m->CatalogueGroups[GroupCoefficientAccess], false);
        // The password entered last.
        AdjAccessPassword_ZEVEdit->SetText(EnteredAccessPassword());
    }
    m->Pars_RedIzevozUvuv->Repaint();
}

void TAdjustment_Form::FormClose(TObject*, TCloseAction&) {
    TMain_Form* m = Main_Form;
    if (m == nullptr) return;
    if (!m->ServiceMode) m->SetParameterGroupVisible(m->CatalogueGroups[GroupInternalCoefficients], false);
}

// ---- spin edits ----

void TAdjustment_Form::VivIdovEditChange(TObject* Sender) {
    auto* edit = dynamic_cast<TVivIdovEdit*>(Sender);
    if (edit != nullptr && RoundingOn) {
        const double value = edit->GetFloatValue();
        // Rounds by way of a whole number: 1.2345678 becomes 123456.78, then 123457, then 1.23457.
        const double rounded = static_cast<double>(Round(value * RoundingScale)) / RoundingScale;
        if (rounded != value) edit->SetFloatValue(rounded);
    }
    // A key release suspends rounding for one change only.
    RoundingOn = true;
}

void TAdjustment_Form::VivIdovEditKeyUp(TObject* Sender, Word& Key, TShiftState) {
    // The next change is left unrounded, so the text being typed is not rewritten under the caret.
    RoundingOn = false;
    auto* edit = dynamic_cast<TVivIdovEdit*>(Sender);
    if (edit == nullptr || Main_Form == nullptr) return;
    const char separator = Main_Form->DecimalSeparatorChar;
    const bool separatorKey = (Key == VK_OEM_COMMA && separator == ',') || (Key == VK_OEM_PERIOD && separator == '.');
    if (!separatorKey) return;
    // The added 0.1 makes the text show a separator and one digit: 12 becomes 12.1, and the
    // Backspace below takes the 1 away again.
    edit->SetFloatValue(static_cast<double>(Round(edit->GetFloatValue())) + 0.1);
    // The edit is left with the whole number, the separator and the caret behind them.
    for (Word key : {Word{VK_END}, Word{VK_BACK}}) {
        // The keys go into the system's input queue, so they are handled after this method
        // returns, by the control that has the focus then. End comes first so that Backspace
        // deletes the last digit.
        keybd_event(static_cast<Byte>(key), 0, 0, 0);
        keybd_event(static_cast<Byte>(key), 0, KEYEVENTF_KEYUP, 0);
    }
}
