// The request composer: turns a queued request (or a step of the client's poll) into
// function code, register, count and payload in the transaction record, and starts the
// transport of the connection mode, which frames it for its wire.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "app/Main.h"
#include "app/ParameterColumns.h"
#include "platform/rtl/Convert.h"
#include "platform/rtl/Exceptions.h"

namespace {

// Registers of the calibration window's access-log read.
constexpr Integer AccessLogRegisters = 42;

void PutHighFirst(Byte* at, Cardinal value, int bytes) {
    for (int i = 0; i < bytes; ++i) at[i] = static_cast<Byte>(value >> (8 * (bytes - 1 - i)));
}

void PutLowFirst(Byte* at, Cardinal value, int bytes) {
    for (int i = 0; i < bytes; ++i) at[i] = static_cast<Byte>(value >> (8 * i));
}

Byte ReadFunction(Byte Holding) { return Holding ? 3 : 4; }

// The 16-bit register a divisor row writes: the product as the instrument keeps it, in
// single precision (0.7 with divisor 10 is 7, not 6), cut toward zero.
Cardinal DivisorRegister(Integer Divisor, Single Value) {
    const Single product = static_cast<Single>(Divisor) * Value;
    if (!(std::fabs(product) < 2147483648.0f)) return 0;
    return static_cast<Cardinal>(static_cast<Integer>(std::trunc(product)));
}

}  // namespace

Integer TMain_Form::SlotOfPollStep(Integer Step) const {
    switch (Step) {
    case HumidityStep: return CatalogueRows.Humidity.Slot;
    case TemperatureStep: return CatalogueRows.Temperature.Slot;
    case MeasuredValueStep: return CatalogueRows.MeasuredValue.Slot;
    case DiscreteInputsStep: return CatalogueRows.Heating.Slot;
    case SetPointsStep: return CatalogueRows.Relay1Upper.Slot;
    case CharacteristicStep: {
        // The first humidity point of the characteristic; the internal coefficients
        // have a row of the same name further on.
        for (Integer s = 0; s < ParameterSlotCount; ++s) {
            const FloatParameter* row = ParameterSlots[s].Float.get();
            if (row && row->Name == "Характеристика - Относит.влажность: ист.значение в т.1") return s;
        }
        return -1;
    }
    case SensorTypeStep: return CatalogueRows.SensorType.Slot;
    case RangeStep: return CatalogueRows.RangeLow.Slot;
    default: return -1;
    }
}

void TMain_Form::ShowRequestStatus(const RequestQueueEntry& Entry) {
    if (!Entry.GroupOpen || !*Entry.GroupOpen || CalibrationAwaitsAccessLog()) return;
    // The sending under way out of the retries; a request allowed no retry (a connection's
    // read starts with its attempts used up) is on its last.
    const Integer retries = std::max<Integer>(Retries, 1);
    const Integer attempt = std::clamp<Integer>(Entry.Attempts + 1, 1, retries);
    const String text = String(Entry.Read ? "Чтение... [" : "Запись... [") + IntToStr(attempt) + "/" +
                        IntToStr(Retries) + "]";
    // The cell written marks its own rectangle for painting, which the loop's next pass
    // paints: a reply awaited past a pass shows the request in flight, while a prompt
    // one writes its own status first, and this one is never drawn.
    Pars_RedIzevozUvuv->SetCells(StatusColumn, *Entry.Row, text);
}

// Line settings and slave address of the transaction. While a change of the serial
// settings reads back the instrument under its new settings, the values just written
// into the rows apply.
void TMain_Form::SelectSerialSettings(const RequestQueueEntry* Entry, Byte SlaveAddress, Integer Slot, bool Read) {
    TMBTCPIPArgs& a = MBTCPIPArgs;
    const TCatalogueRows& n = CatalogueRows;
    const bool readBack = Read &&
                          (NetChangeStep == NetChangeSerialReadBack || NetChangeStep == NetChangeAddressReadBack) &&
                          (Slot == n.SerialNumber.Slot || Slot == n.NetAddress.Slot);
    if (readBack && n.BaudRate.Slot >= 0 && n.Parity.Slot >= 0 && n.NetAddress.Slot >= 0) {
        a.BaudIndex = ParameterSlots[n.BaudRate.Slot].Int->Value;
        a.ParityIndex = ParameterSlots[n.Parity.Slot].Int->Value;
        a.SlaveAddr = static_cast<Byte>(ParameterSlots[n.NetAddress.Slot].Int->Value);
        return;
    }
    a.BaudIndex = BoudRate_index;
    a.ParityIndex = Parity_index;
    a.SlaveAddr = Entry ? static_cast<Byte>(NetAddr) : SlaveAddress;
}

void TMain_Form::SendParameterRequest(const RequestQueueEntry* Entry, Byte SlaveAddress, const String& IPText,
                                      const String& DomainText, const String& PortText, Integer PollStep) {
    Integer slot = 0;
    bool read = true;
    if (PollStep >= 0) {
        if (PollStep > LastPollStep) return;
        slot = SlotOfPollStep(PollStep);
        if (slot < 0) return;
    } else if (Entry) {
        slot = Entry->Slot;
        read = Entry->Read;
    } else {
        return;
    }
    TMBTCPIPArgs& a = MBTCPIPArgs;
    // The scan goes with the request before anything may let the message loop run.
    a.Scan = Entry != nullptr ? Entry->Scan : 0;
    if (PollStep < 0) ShowRequestStatus(*Entry);
    // A transaction over TCP runs to its end within this call: the window closed, it is
    // not switched off and on again around it.
    const TConnectionSwitchHold hold;
    EnableScanControls(false);
    EnableConnectionSettings(false);
    SelectSerialSettings(Entry, SlaveAddress, slot, read);

    a.ResolveName = IPText.empty() || IPText == "0.0.0.0";
    a.IPText = IPText;
    a.DomainText = DomainText;
    a.PortText = PortText;
    a.RegCount = 1;
    a.SerNum = SerNum;
    if (!ComposeRegisterRequest(slot, read, PollStep)) return;
    StartTransport();
}

bool TMain_Form::ComposeRegisterRequest(Integer Slot, bool Read, Integer PollStep) {
    TMBTCPIPArgs& a = MBTCPIPArgs;
    const TParameterSlot& p = ParameterSlots[Slot];
    a.FuncCode = 0;  // a write to a read-only row is not composed: the framing refuses it
    a.TxDataLen = 0;
    if (IntParameter* row = p.Int.get()) {
        a.StartReg = static_cast<Cardinal>(row->Register);
        // The steps that read more than the row itself: ten inputs, four set points, the
        // characteristic's eleven values, the range's two.
        if (PollStep == DiscreteInputsStep) a.RegCount = 10;
        else if (PollStep >= 0) a.RegCount = 1;
        else if (CalibrationAwaitsAccessLog()) a.RegCount = AccessLogRegisters;
        else a.RegCount = static_cast<Cardinal>(row->Registers());
        const bool typedValue = !row->List && row->Kind != KindDateTime && row->Kind != KindDiscreteInput &&
                                row->Kind != KindModel && row->Kind != KindFirmware;
        if (Read) {
            a.FuncCode = row->Kind == KindDiscreteInput ? 2 : ReadFunction(row->Holding);
        } else if (row->Holding) {
            if (typedValue) {
                // A value cell that holds no integer is not sent: the request fails
                // with the grid's own text and the queue moves on.
                try {
                    row->Value = Pars_RedIzevozUvuv->Ints(ValueColumn, row->Row);
                } catch (const Exception& E) {
                    TransactionFailed({NoGoodReply, E.Message()});
                    return false;
                }
            }
            if (row->Kind == KindDateTime) {
                a.FuncCode = 16;
                a.TxDataLen = 4;
                PutHighFirst(a.TxData, static_cast<Cardinal>(row->Value), 4);
            } else {
                a.FuncCode = 6;
                a.TxDataLen = 2;
                PutHighFirst(a.TxData, static_cast<Cardinal>(row->Value), 2);
            }
        }
    } else if (FloatParameter* row = p.Float.get()) {
        a.StartReg = static_cast<Cardinal>(row->Register);
        if (PollStep == SetPointsStep) a.RegCount = 8;
        else if (PollStep == CharacteristicStep) a.RegCount = 22;
        else if (PollStep == RangeStep) a.RegCount = 4;
        else if (PollStep >= 0) a.RegCount = 2;
        else a.RegCount = static_cast<Cardinal>(row->Registers());
        if (Read) {
            a.FuncCode = ReadFunction(row->Holding);
        } else if (row->Holding && row->Divisor != 0) {
            a.FuncCode = 6;
            a.TxDataLen = 2;
            PutHighFirst(a.TxData, DivisorRegister(row->Divisor, row->Value), 2);
        } else if (row->Holding) {
            Cardinal bits = 0;
            static_assert(sizeof(bits) == sizeof(row->Value));
            std::memcpy(&bits, &row->Value, sizeof(bits));
            a.FuncCode = 16;
            a.TxDataLen = 4;
            PutHighFirst(a.TxData, bits, 4);
        }
    } else if (IPAddrParameter* row = p.IPAddr.get()) {
        a.StartReg = static_cast<Cardinal>(row->Register);
        a.RegCount = 2;
        if (Read) {
            a.FuncCode = ReadFunction(row->Holding);
        } else if (row->Holding) {
            // Each register carries its first octet in the low byte.
            const Byte* o = row->Octets;
            const Byte data[4] = {o[1], o[0], o[3], o[2]};
            a.FuncCode = 16;
            a.TxDataLen = 4;
            std::memcpy(a.TxData, data, 4);
        }
    } else if (TextParameter* row = p.Text.get()) {
        a.StartReg = static_cast<Cardinal>(row->Register);
        a.RegCount = static_cast<Cardinal>(row->Registers());
        if (Read) {
            a.FuncCode = ReadFunction(row->Holding);
        } else if (row->Holding) {
            // Two characters a register, the first in the low byte.
            const Integer bytes = std::min<Integer>(row->Registers() * 2, ModbusBufferSize - 2);
            for (Integer i = 0; i + 1 < bytes; i += 2) {
                a.TxData[i] = static_cast<Byte>(row->Buffer[static_cast<std::size_t>(i) + 1]);
                a.TxData[i + 1] = static_cast<Byte>(row->Buffer[static_cast<std::size_t>(i)]);
            }
            a.FuncCode = 16;
            a.TxDataLen = static_cast<Byte>(bytes);
        }
    }
    return true;
}

void TMain_Form::SendCustomFunctionRequest(const RequestQueueEntry& Entry) {
    const Integer Code = Entry.CustomCode;
    TMBTCPIPArgs& a = MBTCPIPArgs;
    a.Scan = Entry.Scan;
    a.BaudIndex = BoudRate_index;
    a.ParityIndex = Parity_index;
    a.SlaveAddr = static_cast<Byte>(NetAddr);
    a.IPText = DevIP;
    a.PortText = DevPort;
    a.SerNum = SerNum;
    a.FuncCode = static_cast<Byte>(Code);
    PutLowFirst(a.TxData, SessionId, 2);
    a.TxDataLen = 2;
    if (Code == SetArchiveRange) {
        PutLowFirst(a.TxData + 2, ArchiveRangeBegin, 4);
        PutLowFirst(a.TxData + 6, ArchiveRangeEnd, 4);
        a.TxDataLen = 10;
    } else if (Code == SelectArchiveBlock) {
        PutLowFirst(a.TxData + 2, ArchiveBlockNumber, 2);
        a.TxDataLen = 4;
    }
    StartTransport();
}

bool TMain_Form::FrameRequest(Integer Framing) {
    if (DropWithdrawnRequest(MBTCPIPArgs.Scan)) return false;
    String fault;
    if (BuildModbusFrame(Framing, &fault)) return true;
    TransactionFailed({NoGoodReply, fault});
    return false;
}

void TMain_Form::StartTransport() {
    if (ConnMode == SerialMode) ModbusRTUSend();
    else if (ConnMode == ModbusTCPMode) ModbusTCPSend();
    else if (ConnMode == UDPMode) UDPSearchSend();
}
