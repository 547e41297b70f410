// The reply application's decoding: a read's data becomes the row's value and the text
// of its value cell, and answers of ticked poll rows become poll log lines.
#include <bit>

#include "app/Main.h"
#include "app/ParameterColumns.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/Convert.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/StringList.h"

namespace {

const char* const OutOfListText = " Ошибка: Значение выходит за пределы списка";
const char* const PollLogFileName = "DATA_LOG.TXT";

// The data byte at Index; a byte the reply does not hold reads 0.
Byte DataByte(std::span<const Byte> Data, Integer Index) {
    return static_cast<std::size_t>(Index) < Data.size() ? Data[static_cast<std::size_t>(Index)] : 0;
}

// A firmware version: one hexadecimal digit, a second one and two more (0x1203 is 1.2.03).
String FirmwareText(Cardinal Raw) {
    return IntToHex(Raw >> 12 & 0xF, 1) + "." + IntToHex(Raw >> 8 & 0xF, 1) + "." + IntToHex(Raw & 0xFF, 2);
}

// Writes a value cell only when its text changes, and paints it again only when what it
// shows changes: a polled value that holds steady is not painted again with every reply,
// nor is a float row's reading (kept with ten decimals) that moves within the few
// decimals its display format shows.
void ShowValueText(TRedIzevozUvuv* Grid, Integer Row, const String& Text) {
    if (Grid->CellText(ValueColumn, Row) == Text) return;
    if (Grid->IsMergedCell(ValueColumn, Row) || Grid->LastRowIsFooter()) {
        Grid->SetCells(ValueColumn, Row, Text);
        return;
    }
    const String shown = Grid->GetFormattedCell(ValueColumn, Row);
    Grid->KeepCellText(ValueColumn, Row, Text);
    if (Grid->GetFormattedCell(ValueColumn, Row) != shown) Grid->InvalidateCell(ValueColumn, Row);
}

}  // namespace

// Two characters a register, its low byte first.
void TMain_Form::DecodeTextReply(TextParameter& Row, std::span<const Byte> Data, String& Status) {
    const Integer length = static_cast<Integer>(Row.Buffer.size());
    const Integer count = static_cast<Integer>(Data.size());
    for (Integer i = 0; 2 * i < count && 2 * i < length; ++i) {
        Row.Buffer[2 * i] = static_cast<char>(DataByte(Data, 2 * i + 1));
        if (2 * i + 1 < length) Row.Buffer[2 * i + 1] = static_cast<char>(DataByte(Data, 2 * i));
    }
    const String text = Row.Text();
    ShowValueText(Pars_RedIzevozUvuv, Row.Row, text);
    Status += Row.Password ? String(" [ ********** ]") : " [ " + text + " ]";
}

// The first register holds the first two octets, its low byte first; the second the
// other two.
void TMain_Form::DecodeIPAddrReply(IPAddrParameter& Row, std::span<const Byte> Data) {
    const Integer order[4] = {1, 0, 3, 2};
    for (Integer i = 0; i < 4 && i < static_cast<Integer>(Data.size()); ++i) Row.Octets[i] = DataByte(Data, order[i]);
    ShowValueText(Pars_RedIzevozUvuv, Row.Row, Row.Text());
}

bool TMain_Form::DecodeIntReply(Integer Slot, IntParameter& Row, Cardinal Raw, String& Status) {
    TRedIzevozUvuv* grid = Pars_RedIzevozUvuv;
    const TCatalogueRows& n = CatalogueRows;
    // A discrete input is the first of the eight inputs read.
    const Cardinal value = Row.Kind == KindDiscreteInput ? (Raw & 1) : Raw;
    Row.Value = static_cast<Integer>(value);
    if (Row.List) {
        const Integer count = Row.List->Count();
        if (value < static_cast<Cardinal>(count)) {
            const String item = Row.List->Strings(static_cast<Integer>(value));
            ShowValueText(grid, Row.Row, item);
            if (Slot == n.LastResponseCode.Slot) grid->AddComment(ValueColumn, Row.Row, item);
            if (Slot == n.ErrorRegister.Slot && PollingActive && value > 1)
                ReportCircuitError(Row, static_cast<Integer>(value));
            if (Slot == n.ServiceMode.Slot && value != 0 && !ServiceMode) EnterServiceMode();
        } else {
            Row.Value = Row.Default;
            if (Row.Default >= 0 && Row.Default < count)
                ShowValueText(grid, Row.Row, Row.List->Strings(Row.Default));
            Status += OutOfListText;
        }
        return true;
    }
    switch (Row.Kind) {
    case KindDateTime:
        ShowValueText(grid, Row.Row, DateTimeToStr(UnixSecondsToDateTime(static_cast<Integer>(Raw))));
        break;
    case KindModel: return CheckDeviceModel(Row, Raw);
    case KindFirmware: ShowValueText(grid, Row.Row, FirmwareText(Raw)); break;
    case KindNetAddress:
        if (NetChangeStep == NetChangeAddressReadBack) CompleteNetworkChange();
        ShowValueText(grid, Row.Row, IntToStr(Row.Value));
        break;
    case KindBaudRate:
    case KindParity: break;  // these rows always have their lists
    default: ShowValueText(grid, Row.Row, IntToStr(Row.Value)); break;
    }
    return true;
}

// A divisor row holds a signed register divided by the divisor; the others a single.
void TMain_Form::DecodeFloatReply(Integer Slot, FloatParameter& Row, Cardinal Raw) {
    if (Row.Divisor != 0) {
        Row.Value = static_cast<Single>(static_cast<SmallInt>(Raw & 0xFFFF)) / static_cast<Single>(Row.Divisor);
    } else {
        Row.Value = std::bit_cast<Single>(static_cast<std::uint32_t>(Raw));
    }
    ShowValueText(Pars_RedIzevozUvuv, Row.Row, Format(Pars_RedIzevozUvuv->FloatFormat(), static_cast<double>(Row.Value)));
    if (Slot == CatalogueRows.MeasuredValue.Slot) LastMeasuredValue = Row.Value;
    if (Slot == CatalogueRows.ServiceInput.Slot) LastServiceInputValue = Row.Value;
}

// While the poll runs, each ticked poll row of the answered parameter adds a line: the
// time, the row's name and its value as shown.
void TMain_Form::AddPollLogLines(Integer Slot) {
    // Without logging no line is kept (WritePollLog): none is made.
    if (!PollingActive || !Log) return;
    TRedIzevozUvuv* grid = Pars_RedIzevozUvuv;
    bool added = false;
    for (Integer i = 0; i < PollListCount; ++i) {
        const TPollEntry& entry = PollList[i];
        bool ticked = false;
        if (entry.Slot != Slot || !grid->GetCheckBoxState(NameColumn, entry.Row, ticked) || !ticked) continue;
        added = true;
        PollLogLines->Add(DateTimeToStr(Now()) + " | " + grid->Cells(NameColumn, entry.Row) + " : " +
                          grid->Cells(ValueColumn, entry.Row));
    }
    if (added) WritePollLog();
}

// With logging on the lines go to the log file; with it off they are not kept, so that
// a long poll without logging neither grows the list nor floods a later log.
void TMain_Form::WritePollLog() {
    if (Log) AppendProtocolLog(PollLogFileName);
    else PollLogLines->Clear();
}
