// The replies of the client's poll steps: readings and status bits into the device's
// sample, its set points, correction factors, sensor type and range into its slot and
// its record of the settings block, and the column hints those parameters annotate.
#include <bit>

#include "app/Main.h"
#include "app/SharedTexts.h"
#include "app/client/ZUVClient.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Convert.h"
#include "platform/ui/TimerComponent.h"

namespace {

// Data bytes each step's reply carries, by step: two registers a reading, 10 inputs in two
// bytes, 8 registers of set points, 22 of the characteristic, the sensor type, the range.
constexpr Integer PollStepReplyBytes[LastPollStep + 1] = {4, 4, 4, 2, 16, 44, 2, 8};

Cardinal PollReplyWord(const Byte* Data, Integer Index) {
    const Byte* at = Data + 4 * Index;
    return Cardinal(at[0]) << 24 | Cardinal(at[1]) << 16 | Cardinal(at[2]) << 8 | Cardinal(at[3]);
}

// The instrument's singles are kept bit for bit.
Single PollReplySingle(const Byte* Data, Integer Index) { return std::bit_cast<Single>(PollReplyWord(Data, Index)); }

// K2 and K1 of true = K1 + K2 x measured through two points; equal measured points (an
// instrument never calibrated) give the identity rather than a division by zero.
void TwoPointFactors(Single True1, Single Measured1, Single True2, Single Measured2, Single& K1, Single& K2) {
    const Single span = Measured2 - Measured1;
    if (span == 0) {
        K2 = 1;
        K1 = 0;
        return;
    }
    K2 = (True2 - True1) / span;
    K1 = static_cast<Single>(double(True2) - double(Measured2) * double(K2));
}

String FactorText(Single Value) { return FloatToStrF(Value, ffFixed, 5, 1); }

}  // namespace

void TZUVClient_Form::ClientPollResponse(std::span<const Byte> Data) {
    if (!ClientPolling) return;
    if (PollIndex < 0 || PollIndex >= PollListCount || ClientPollStep > LastPollStep) {
        ZUVWorkListPoll_Timer->SetEnabled(true);
        return;
    }
    const Byte* data = Data.data();
    // A reply of another length than the step asked for would decode bytes of an
    // earlier transaction: it counts as a failed request.
    if (static_cast<Integer>(Data.size()) != PollStepReplyBytes[ClientPollStep]) {
        ClientPollError(BadReplyContentText);
        return;
    }
    TClientPollSlot& slot = *PollList[static_cast<std::size_t>(PollIndex)];
    TZUVDeviceSettings& record = ZUVClientSettings.Device(slot.Address);
    const bool kvr = ZUVClientSettings.ClientMode == KvrFamily;
    switch (ClientPollStep) {
    case HumidityStep: slot.Sample.Humidity = PollReplySingle(data, 0); break;
    case TemperatureStep:
    case MeasuredValueStep: slot.Sample.Temperature = PollReplySingle(data, 0); break;
    case DiscreteInputsStep: {
        // Inputs 38..44: heating, (39), sensor error, humidity regulation and relay,
        // temperature regulation and relay; a КВР instrument tells its sensor error in
        // input 47.
        Cardinal status = data[0] & 0x7F;
        if (kvr) status = (status & ~Cardinal(0x04)) | (data[1] & 0x02) << 1;
        slot.Sample.Status = status;
        if (!slot.ParametersRead) {
            slot.RHRelayMode = record.RHRelayMode = data[0] >> 7;  // input 45
            slot.TRelayMode = record.TRelayMode = data[1] & 0x01;   // input 46
        }
        break;
    }
    case SetPointsStep:
        slot.RHUpper = record.RHUpper = PollReplySingle(data, 0);
        slot.RHLower = record.RHLower = PollReplySingle(data, 1);
        slot.TUpper = record.TUpper = PollReplySingle(data, 2);
        slot.TLower = record.TLower = PollReplySingle(data, 3);
        if (kvr) ++ClientPollStep;  // a КВР instrument has no humidity characteristic
        break;
    case CharacteristicStep: {
        // Registers 68..89: true and measured humidity at points 1 and 2 (words 0, 1, 2
        // and 6), then true and measured temperature at both points (words 7..10).
        Single w[11];
        for (Integer i = 0; i < 11; ++i) w[i] = PollReplySingle(data, i);
        TwoPointFactors(w[0], w[1], w[2], w[6], slot.RH_K1, slot.RH_K2);
        TwoPointFactors(w[7], w[8], w[9], w[10], slot.TC_K1, slot.TC_K2);
        record.RH_K1 = slot.RH_K1;
        record.RH_K2 = slot.RH_K2;
        record.TC_K1 = slot.TC_K1;
        record.TC_K2 = slot.TC_K2;
        if (!kvr) slot.ParametersRead = 1;
        break;
    }
    case SensorTypeStep: slot.SensorType = record.SensorType = static_cast<Word>(data[0] << 8 | data[1]); break;
    case RangeStep:
        slot.RangeLow = record.RangeLow = PollReplySingle(data, 0);
        slot.RangeHigh = record.RangeHigh = PollReplySingle(data, 1);
        slot.ParametersRead = 1;
        break;
    default: break;
    }
    slot.ErrorText.clear();
    ++ClientPollStep;
    ZUVWorkListPoll_Timer->SetEnabled(true);
}

// What a device's parameters add to its column hints: a КВР instrument's sensor type,
// or the correction factors of a transmitter that has any. Each hint takes it once.
void TZUVClient_Form::AnnotateColumnHints(Integer Entry, const TClientPollSlot& Slot) {
    String annotation;
    if (ZUVClientSettings.ClientMode == KvrFamily) {
        const TStringList* types = Main_Form != nullptr ? Main_Form->SensorTypeList.get() : nullptr;
        if (types != nullptr && Slot.SensorType < types->Count()) annotation = types->Strings(Slot.SensorType);
    } else if (Slot.RH_K1 != 0 || Slot.RH_K2 != 0 || Slot.TC_K1 != 0 || Slot.TC_K2 != 0) {
        annotation = " RH_K1=" + FactorText(Slot.RH_K1) + " RH_K2=" + FactorText(Slot.RH_K2) +
                     " TC_K1=" + FactorText(Slot.TC_K1) + " TC_K2=" + FactorText(Slot.TC_K2) + " ";
    }
    if (annotation.empty()) return;
    const std::size_t first = static_cast<std::size_t>(Entry) * ClientColumnsPerDevice;
    for (std::size_t k = first; k < first + ClientColumnsPerDevice && k < ColumnHints.size(); ++k)
        if (ColumnHints[k].find(annotation) == String::npos) ColumnHints[k] += " (" + annotation + ")";
}
