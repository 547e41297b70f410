// The calibration window's transmitter page: the raw sensor readings, the two-point
// humidity and temperature characteristics (the user's, or in service mode the
// instrument's internal one) and their reset.
#include "app/Adjustment.h"
#include "app/Main.h"
#include "app/SharedTexts.h"
#include "grid/editors/VivIdov.h"
#include "platform/ui/Application.h"
#include "platform/win/MessageBoxes.h"

namespace {

// Rows of the coefficients group after its first: the raw humidity and temperature,
// then the true and the measured value of each point in turn.
constexpr Integer RawHumidityOffset = 3;
constexpr Integer RawTemperatureOffset = 4;
constexpr Integer SHTPointsOffset = 5;
// The internal characteristic follows the cold-junction shift and the 14 converter rows.
constexpr Integer SHTInternalPointsOffset = 15;
// Points: humidity 1 and 2, temperature 1 and 2; a reset puts these values in both rows.
enum TSHTPoint : Integer { HumidityPoint1, HumidityPoint2, TemperaturePoint1, TemperaturePoint2, SHTPointCount };
constexpr Single SHTResetValues[SHTPointCount] = {0.0f, 100.0f, 0.0f, 100.0f};

}  // namespace

Integer TAdjustment_Form::SHTTrueSlot(Integer Point) const {
    const TCatalogueRows& n = Main_Form->CatalogueRows;
    if (Main_Form->ServiceMode) return n.InternalCoefficients.Slot + SHTInternalPointsOffset + 2 * Point;
    return n.Coefficients.Slot + SHTPointsOffset + 2 * Point;
}

Integer TAdjustment_Form::SHTMeasuredSlot(Integer Point) const { return SHTTrueSlot(Point) + 1; }

void TAdjustment_Form::ReadSHTSensor(Integer RawSlot, TVivIdovEdit* Target) {
    const TBusyHold hold = ShowBusy();
    if (!CalibrationRequest(RawSlot, true)) return;
    Target->SetFloatValue(Main_Form->ParameterSlots[RawSlot].Float->Value);
    EndBusy();
}

void TAdjustment_Form::SHTRHRead_ButtonClick(TObject*) {
    ReadSHTSensor(Main_Form->CatalogueRows.Coefficients.Slot + RawHumidityOffset, SHTRH_VivIdovEdit);
}

void TAdjustment_Form::SHTTCRead_ButtonClick(TObject*) {
    ReadSHTSensor(Main_Form->CatalogueRows.Coefficients.Slot + RawTemperatureOffset, SHTTC_VivIdovEdit);
}

bool TAdjustment_Form::WriteSHTPoint(Integer MeasuredSlot, Integer TrueSlot, Integer RawSlot, Single TrueValue,
                                     const String& Success) {
    const TBusyHold hold = ShowBusy();
    if (!CalibrationRequest(RawSlot, true)) return false;
    if (!WriteFloatRow(MeasuredSlot, Main_Form->ParameterSlots[RawSlot].Float->Value)) return false;
    if (!WriteFloatRow(TrueSlot, TrueValue)) return false;
    ShowResult(Success);
    return true;
}

void TAdjustment_Form::WriteSHTPointOf(Integer Point, TVivIdovEdit* TrueValue, const String& Success) {
    const bool humidity = Point == HumidityPoint1 || Point == HumidityPoint2;
    const Integer raw = Main_Form->CatalogueRows.Coefficients.Slot + (humidity ? RawHumidityOffset : RawTemperatureOffset);
    WriteSHTPoint(SHTMeasuredSlot(Point), SHTTrueSlot(Point), raw, static_cast<Single>(TrueValue->GetFloatValue()),
                  Success);
}

void TAdjustment_Form::SHTRHP1_ButtonClick(TObject*) {
    WriteSHTPointOf(HumidityPoint1, SHTRH_VivIdovEdit, "Значение в точке 1 успешно прописано");
}

void TAdjustment_Form::SHTRHP2_ButtonClick(TObject*) {
    WriteSHTPointOf(HumidityPoint2, SHTRH_VivIdovEdit, "Значение в точке 2 успешно прописано");
}

void TAdjustment_Form::SHTTCP1_ButtonClick(TObject*) {
    WriteSHTPointOf(TemperaturePoint1, SHTTC_VivIdovEdit, "Значение в точке 1 успешно прописано");
}

void TAdjustment_Form::SHTTCP2_ButtonClick(TObject*) {
    WriteSHTPointOf(TemperaturePoint2, SHTTC_VivIdovEdit, "Значение в точке 2 успешно прописано");
}

bool TAdjustment_Form::WriteCoefficientPair(Integer TrueSlot, Integer MeasuredSlot, Single Value) {
    const TBusyHold hold = ShowBusy();
    if (!WriteFloatRow(MeasuredSlot, Value)) return false;
    if (!WriteFloatRow(TrueSlot, Value)) return false;
    EndBusy();
    return true;
}

// No question is asked: the points go back to the identity characteristic.
void TAdjustment_Form::ResetAdjCoefs_ButtonClick(TObject*) {
    for (Integer point = HumidityPoint1; point < SHTPointCount; ++point)
        if (!WriteCoefficientPair(SHTTrueSlot(point), SHTMeasuredSlot(point), SHTResetValues[point])) return;
    const char* text = Main_Form->ServiceMode ? " Поправочные коэффициенты (сервисный режим) успешно сброшены. "
                                              : " Поправочные коэффициенты успешно сброшены. ";
    Application->MessageBox(text, ApplicationCaption, MB_ICONINFORMATION);
}
