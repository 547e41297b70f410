// The client's measurement table: one row per record, 12 columns per polled device, each
// cell in the device's colour with the column's hint as its comment. The row routine
// also adds the record's points to the device's two chart series, so table and charts
// are filled together, by the poll cycle and by the replay of an archive.
#include <algorithm>
#include <cmath>
#include <vector>

#include "app/Main.h"
#include "app/WaitProgress.h"
#include "app/client/ZUVClient.h"
#include "charts/DiaSeries.h"
#include "controls/ZEVCheckBox.h"
#include "grid/VerAvur.h"
#include "platform/rtl/Convert.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/sys/MemoryStatus.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "platform/ui/controls/Buttons.h"
#include "platform/ui/controls/Labels.h"

namespace {

constexpr Integer ClientTableRows = 30;      // rows the table shows before it grows
constexpr Integer ClientRowHeight = 50;
constexpr Integer ClientColumnWidth = 50;
constexpr Cardinal DarkenedColourMask = 0xC0C0C0;
constexpr TColor NoCellColour = TColor(0x1FFFFFFF);
const char* const ClientLinkErrorText = "Ошибка связи";
const char* const FreedRowsText = "Удалено строк";
constexpr Integer FreedRowsBlock = 1024;     // rows a clear lets go of between two counts
const char* const ReplayProgressText = "Показано записей";

// Status bits of a sample.
constexpr Cardinal HeatingBit = 1 << 0, SensorErrorBit = 1 << 2, RHRegulationBit = 1 << 3, RHRelayBit = 1 << 4,
                   TRegulationBit = 1 << 5, TRelayBit = 1 << 6, LinkErrorBit = 1 << 7;

// An entry of one of the configurator's two-entry lists ("Выкл."/"Вкл.", "Нет"/"Да").
// The text as the list keeps it: valid while the list stays as it is.
std::string_view TwoStateText(const TStringList* List, bool On, const char* Off, const char* OnText) {
    if (List != nullptr && List->Count() >= 2) return List->StringRef(On ? 1 : 0);
    return On ? OnText : Off;
}
std::string_view OffOnText(bool On) {
    return TwoStateText(Main_Form ? Main_Form->OffOnList.get() : nullptr, On, "Выкл.", "Вкл.");
}
std::string_view NoYesText(bool On) {
    return TwoStateText(Main_Form ? Main_Form->NoYesList.get() : nullptr, On, "Нет", "Да");
}

std::string_view CatalogueName(TNamedRow TCatalogueRows::*Row, const char* Fallback) {
    const std::string_view name =
        Main_Form ? ClientCatalogueRowNameView(Main_Form->CatalogueRows.*Row) : std::string_view();
    return name.empty() ? std::string_view(Fallback) : name;
}

String FixedText(Single Value) { return ClientFixedText(Value); }

// A point out of its regulated band is darker.
bool OutOfBand(Cardinal Status, Cardinal RegulationBit, Byte RelayMode, Single Value, Single Upper, Single Lower) {
    if ((Status & RegulationBit) == 0) return false;
    return RelayMode == 1 ? Value > Upper : Value < Lower;
}

}  // namespace

void TZUVClient_Form::ClientAddMeasurement(Integer Entry, const TClientSample& Sample, TDateTime Time,
                                           const String& Text) {
    if (Entry < 0 || Entry >= PollListCount) return;
    AddMeasurementPoints(Entry, Sample, Time, Text);
    AddMeasurementCells(Entry, Sample, Time, Text);
}

void TZUVClient_Form::AddMeasurementPoints(Integer Entry, const TClientSample& Sample, TDateTime Time,
                                           const String& Text) {
    const TClientPollSlot& slot = *PollList[static_cast<std::size_t>(Entry)];
    const Cardinal status = Sample.Status;
    const TColor colour = static_cast<TColor>(slot.Colour);

    const bool heating = status & HeatingBit, sensorError = status & SensorErrorBit;
    const String& label =
        !Text.empty() ? Text
                      : PointLabels[std::size_t(heating) * 2 + std::size_t(sensorError)].Label(
                            CatalogueName(&TCatalogueRows::Heating, "Режим нагрева"), OffOnText(heating),
                            CatalogueName(&TCatalogueRows::SensorError, "Ошибка датчика"), NoYesText(sensorError));

    const bool tDark = OutOfBand(status, TRegulationBit, slot.TRelayMode, Sample.Temperature, slot.TUpper, slot.TLower);
    const TColor tColour = tDark ? static_cast<TColor>(slot.Colour & DarkenedColourMask) : colour;
    slot.TSeries->AddXY(Time, Sample.Temperature, label, tColour);
    const bool rhDark = OutOfBand(status, RHRegulationBit, slot.RHRelayMode, Sample.Humidity, slot.RHUpper, slot.RHLower);
    const TColor rhColour = rhDark ? static_cast<TColor>(slot.Colour & DarkenedColourMask) : colour;
    slot.RHSeries->AddXY(Time, Sample.Humidity, label, rhColour);
}

void TZUVClient_Form::AddMeasurementCells(Integer Entry, const TClientSample& Sample, TDateTime Time,
                                          const String& Text) {
    const TClientPollSlot& slot = *PollList[static_cast<std::size_t>(Entry)];
    const Cardinal status = Sample.Status;
    const TColor colour = static_cast<TColor>(slot.Colour);
    const bool tDark = OutOfBand(status, TRegulationBit, slot.TRelayMode, Sample.Temperature, slot.TUpper, slot.TLower);
    const bool rhDark = OutOfBand(status, RHRegulationBit, slot.RHRelayMode, Sample.Humidity, slot.RHUpper, slot.RHLower);

    const TZUVClientSettings& block = ZUVClientSettings;
    if (Entry == 0) RecordFilterState = block.TableFilterDevsLogic;
    if (block.TableFilterOn == 1 && slot.Shown != nullptr && *slot.Shown != 0) {
        const bool temperature = block.ClientMode == KvrFamily || block.TableFilterParSel == 0;
        const double value = temperature ? Sample.Temperature : Sample.Humidity;
        const bool passes = block.TableFilterLogic == 0
                                ? block.TableFilterDownBound <= value && value <= block.TableFilterUpBound
                                : value >= block.TableFilterUpBound || value <= block.TableFilterDownBound;
        if (passes && block.TableFilterDevsLogic == 0) RecordFilterState = 1;
        if (!passes && block.TableFilterDevsLogic == 1) RecordFilterState = 0;
    }

    TRedIzevozUvuv& grid = *ZUVPoll_RedIzevozUvuv;
    const Integer row = NextClientRow;
    const Integer first = ClientColumnsPerDevice * Entry + 1;
    // The cells' texts, each where it is kept: the numbers measured here, the rest in the
    // catalogue's lists, the set points' texts and the constants.
    std::string_view cells[ClientColumnsPerDevice];
    String humidity, temperature;
    if (Text.empty()) {
        const bool regulated = (status & (RHRegulationBit | TRegulationBit)) != 0;
        const std::string_view none = "----";
        if (SetPointTexts.size() <= static_cast<std::size_t>(Entry))
            SetPointTexts.resize(static_cast<std::size_t>(Entry) + 1);
        std::array<TClientFixedTextMemo, 4>& setPoints = SetPointTexts[static_cast<std::size_t>(Entry)];
        humidity = FixedText(Sample.Humidity);
        cells[RHValueColumn] = humidity;
        cells[RHRegulationColumn] = OffOnText(status & RHRegulationBit);
        cells[RHRelayColumn] = regulated ? OffOnText(status & RHRelayBit) : none;
        cells[RHUpperColumn] = regulated ? setPoints[0].Text(slot.RHUpper) : none;
        cells[RHLowerColumn] = regulated ? setPoints[1].Text(slot.RHLower) : none;
        temperature = FixedText(Sample.Temperature);
        cells[TValueColumn] = temperature;
        cells[TRegulationColumn] = OffOnText(status & TRegulationBit);
        cells[TRelayColumn] = regulated ? OffOnText(status & TRelayBit) : none;
        cells[TUpperColumn] = regulated ? setPoints[2].Text(slot.TUpper) : none;
        cells[TLowerColumn] = regulated ? setPoints[3].Text(slot.TLower) : none;
        cells[HeatingColumn] = OffOnText(status & HeatingBit);
        cells[SensorErrorColumn] = NoYesText(status & SensorErrorBit);
    } else {
        std::fill(std::begin(cells), std::end(cells), std::string_view(ClientLinkErrorText));
    }
    if (row != TimeCellRow || Time != TimeCellTime) {
        grid.SetCells(0, row, FormatDateTime(ShortDateFormat + " " + LongTimeFormat, Time));
        TimeCellRow = row;
        TimeCellTime = Time;
    }
    std::string_view hints[ClientColumnsPerDevice];
    TColor backgrounds[ClientColumnsPerDevice];
    for (Integer k = 0; k < ClientColumnsPerDevice; ++k) {
        const std::size_t hint = static_cast<std::size_t>(first - 1 + k);
        if (hint < ColumnHints.size()) hints[k] = ColumnHints[hint];
        backgrounds[k] = colour;
        if ((k == RHRelayColumn && rhDark) || (k == TRelayColumn && tDark))
            backgrounds[k] = static_cast<TColor>(slot.Colour & DarkenedColourMask);
    }
    // The cell store keeps one record for the cells of a column alike in hint and colour.
    grid.SetCellsWithCommentAndColor(first, row, cells, hints, backgrounds);

    if (Entry != PollListCount - 1) return;
    if (block.TableFilterOn == 1 && RecordFilterState == 0) {
        // The record is filtered out: its row takes the next record.
        for (Integer col = 0; col < grid.ColCount(); ++col) grid.SetCells(col, row, "");
        TimeCellRow = 0;
        return;
    }
    ++NextClientRow;
    if (NextClientRow >= ClientTableRows) grid.SetRowCount(NextClientRow);
    grid.SetRowHeights(row, ClientRowHeight);
}

void TZUVClient_Form::ResetClientTable(TWaitProgress* Wait) {
    for (TClientPollSlot& slot : PollSlots) {
        if (slot.RHSeries != nullptr) slot.RHSeries->Clear();
        if (slot.TSeries != nullptr) slot.TSeries->Clear();
    }
    TRedIzevozUvuv& grid = *ZUVPoll_RedIzevozUvuv;
    // The rows of an earlier, longer table would otherwise stay in memory, and show again
    // as the table grows. A clear lets them go a block at a time from the last, and hands
    // each block's memory back to the system at once: handing back a day's memory in one
    // go takes seconds, in which the box would count nothing.
    const Integer rows = grid.RowCount();
    if (Wait != nullptr && rows > ClientTableRows) Wait->Restart(FreedRowsText, rows - ClientTableRows);
    for (Integer left = rows; left > ClientTableRows;) {
        left = std::max(ClientTableRows, left - FreedRowsBlock);
        grid.SetRowCount(left);
        grid.FreeCellsBeyondRowCount();
        if (Wait == nullptr) continue;
        ReleaseFreedMemory();
        Wait->Step(rows - left);
    }
    // The rows under the first go with their cells, as a table that never held any has
    // none: emptied cell by cell, each cell would keep a record of its colour. They keep
    // their heights.
    std::vector<Integer> heights;
    for (Integer row = 2; row < std::min(grid.RowCount(), ClientTableRows); ++row) heights.push_back(grid.RowHeights(row));
    grid.SetRowCount(2);
    grid.FreeCellsBeyondRowCount();
    grid.SetRowCount(ClientTableRows);
    for (std::size_t i = 0; i < heights.size(); ++i) grid.SetRowHeights(Integer(i) + 2, heights[i]);
    NextClientRow = 1;
    TimeCellRow = 0;
    RecordFilterState = ZUVClientSettings.TableFilterDevsLogic;
    // The first row, which the table cannot do without, lets go of its texts, colours and
    // comments with their records, and shows as the rows below it; the colours and
    // comments the rows shared go with them.
    grid.ClearRows(1, 1);
    grid.ReleaseUnheldSharedRecords();
    grid.SetTopRow(1);
    grid.SetLeftCol(1);
}

void TZUVClient_Form::ReplayClientArchive(const TClientArchive& Archive) {
    // The table draws once, when the whole archive is in: its cells are not marked for
    // repainting one by one.
    TRedIzevozUvuv& grid = *ZUVPoll_RedIzevozUvuv;
    grid.BeginUpdate();
    TScopeExit updateEnd([&] { grid.EndUpdate(); });
    ResetClientTable();
    Screen->SetCursor(crHourGlass);
    const std::size_t records = std::min(static_cast<std::size_t>(std::max(Archive.RecordCount, 0)), Archive.Records.size());
    TWaitProgress wait(ReplayProgressText, static_cast<Int64>(records));
    Application->ProcessMessages();
    SetEnabled(false);

    // A file's device count matches its poll list; one that does not is shown as far as both go.
    const Integer devices = std::min(Archive.DeviceCount, PollListCount);
    for (Integer j = 0; j < devices; ++j) {
        const TClientPollSlot& slot = *PollList[static_cast<std::size_t>(j)];
        AnnotateColumnHints(j, slot);
        // The series take room for the whole archive at once, not step by step, and for a
        // quarter as many points again, as a series grows: the polls that follow the
        // archive go on after it without every series moving its points at the first one.
        for (TChartSeries* series : {slot.RHSeries, slot.TSeries})
            if (series != nullptr) series->ReservePoints(static_cast<Integer>(records + records / 4));
    }
    // A block of records at a time, each device's points onto its series one after
    // another and then the block's rows into the table: a series' lists take a run of
    // points while they are at hand, not one point between every other series' points.
    constexpr std::size_t BlockRecords = 256;
    const String linkError = ClientLinkErrorText, none;
    auto textOf = [&](const TClientSample& Sample) -> const String& {
        return Sample.Status & LinkErrorBit ? linkError : none;
    };
    for (std::size_t from = 0; from < records; from += BlockRecords) {
        const std::size_t to = std::min(records, from + BlockRecords);
        for (Integer j = 0; j < devices; ++j)
            for (std::size_t r = from; r < to; ++r) {
                const TClientArchiveRecord& record = Archive.Records[r];
                if (static_cast<std::size_t>(j) >= record.Samples.size()) continue;
                const TClientSample& sample = record.Samples[static_cast<std::size_t>(j)];
                AddMeasurementPoints(j, sample, record.Time, textOf(sample));
            }
        for (std::size_t r = from; r < to; ++r) {
            wait.Step(static_cast<Int64>(r));
            const TClientArchiveRecord& record = Archive.Records[r];
            const Integer samples = std::min(devices, static_cast<Integer>(record.Samples.size()));
            for (Integer j = 0; j < samples; ++j) {
                const TClientSample& sample = record.Samples[static_cast<std::size_t>(j)];
                AddMeasurementCells(j, sample, record.Time, textOf(sample));
            }
        }
    }

    wait.Step(static_cast<Int64>(records));
    SetEnabled(true);
    Screen->SetCursor(crDefault);
    ScrollClientTableToLast();
    // The range edits show the range the charts now show, not what they showed before.
    ShowPolledTimeRange();
}

void TZUVClient_Form::UpdateClientStatistics() {
    const std::size_t count = ClientArchive == nullptr ? 0
                              : std::min(static_cast<std::size_t>(std::max(ClientArchive->RecordCount, 0)),
                                         ClientArchive->Records.size());
    if (count < 1) {
        MeasCount_Label->SetCaption("0");
        MeasTime_Label->SetCaption("0");
        return;
    }
    const TClientArchive& archive = *ClientArchive;
    // A running poll or download counts its pending record, whose time is still to come.
    MeasCount_Label->SetCaption(IntToStr(static_cast<Integer>(count)));
    // The period runs from the first record to the one before the last (to the only one
    // when there is one): while polling or downloading, the last measurement. A record
    // not yet given its time (0, the pending one) neither begins nor ends a period.
    const std::size_t last = count >= 2 ? count - 2 : 0;
    const TDateTime begin = archive.Records.front().Time, end = archive.Records[last].Time;
    const TDateTime period = begin == 0 || end == 0 ? 0 : end - begin;
    // Times come checked from files; whatever else they hold (a clock set back among
    // them, say), the labels show no period they cannot cover and never raise.
    if (!(period >= 0 && period < 1e7)) {
        MeasTime_Label->SetCaption("0");
        return;
    }
    const double days = std::trunc(period);
    MeasTime_Label->SetCaption(IntToStr(static_cast<Integer>(days)) + " суток  " +
                               FormatDateTime(LongTimeFormat, period - days));
}

void TZUVClient_Form::UpdateClientColumnWidths() {
    const bool kvr = ZUVClientSettings.ClientMode == KvrFamily;
    const bool regulation = RELREGView_ZEVCheckBox != nullptr && RELREGView_ZEVCheckBox->Checked();
    TRedIzevozUvuv& grid = *ZUVPoll_RedIzevozUvuv;
    for (Integer i = 0; i < PollListCount; ++i) {
        const TClientPollSlot& slot = *PollList[static_cast<std::size_t>(i)];
        const bool shown = slot.Shown != nullptr && *slot.Shown != 0;
        for (Integer k = 0; k < ClientColumnsPerDevice; ++k) {
            bool wide = true;
            if (k >= RHRegulationColumn && k <= RHLowerColumn) wide = regulation && !kvr;
            else if (k >= TRegulationColumn && k <= TLowerColumn) wide = regulation;
            else if (k == RHValueColumn || k == HeatingColumn) wide = !kvr;
            grid.SetColWidths(ClientColumnsPerDevice * i + 1 + k, shown && wide ? ClientColumnWidth : 0);
        }
    }
}

void TZUVClient_Form::ScrollClientTableToLast() {
    TRedIzevozUvuv& grid = *ZUVPoll_RedIzevozUvuv;
    const Integer visible = grid.VisibleRowCount();
    if (visible >= NextClientRow) return;
    grid.SetTopRow(std::max(1, NextClientRow - visible));
    grid.SelectRows(NextClientRow - 1, 1);
}

// Keeps the view on filled rows: a table with room to spare starts at its first row, and
// scrolling stops where the last row comes into view.
void TZUVClient_Form::ZUVPoll_RedIzevozUvuvTopLeftChanged(TObject*) {
    TRedIzevozUvuv& grid = *ZUVPoll_RedIzevozUvuv;
    const Integer visible = grid.VisibleRowCount();
    const Integer limit = std::max(1, grid.RowCount() - visible);
    if (visible > NextClientRow - 1) {
        if (grid.TopRow() != 1) grid.SetTopRow(1);
    } else if (grid.TopRow() > limit) {
        grid.SetTopRow(limit);
    }
}

void TZUVClient_Form::ZUVPoll_RedIzevozUvuvGetCellColor(TObject*, int ARow, int ACol, TGridDrawState, TBrush*,
                                                        TFont* AFont) {
    if (ARow < 1 || ACol < 1 || ACol > ClientColumnsPerDevice * PollListCount) return;
    const TColor background = ZUVPoll_RedIzevozUvuv->Colors(ACol, ARow);
    if (background == NoCellColour || static_cast<Cardinal>(background) > 0xFFFFFF) return;
    AFont->SetColor(static_cast<TColor>(0xFFFFFF - static_cast<Cardinal>(background)));
}

// The header of a device column: its hint, turned to read upward and broken into lines
// that fit the header's height, the first at the left.
void TZUVClient_Form::ZUVPoll_RedIzevozUvuvDrawCell(TObject*, int ACol, int ARow, const TRect& Rect, TGridDrawState) {
    if (ARow != 0 || ACol < 1 || static_cast<std::size_t>(ACol - 1) >= ColumnHints.size()) return;
    if (Rect.Right <= Rect.Left) return;
    TCanvas* canvas = ZUVPoll_RedIzevozUvuv->Canvas();
    TFont* font = canvas->Font();
    font->SetName("Courier New");
    font->SetHeight(14);
    font->SetColor(clWindowText);
    font->SetOrientation(0);
    canvas->Brush()->SetStyle(bsClear);
    const std::size_t index = static_cast<std::size_t>(ACol - 1);
    const String& text = ColumnHints[index];
    const Integer room = (Rect.Bottom - Rect.Top) - 10;
    if (FHeaderLines.size() <= index) FHeaderLines.resize(ColumnHints.size());
    THeaderLines& laid = FHeaderLines[index];
    if (laid.Room != room || laid.Text != text || laid.FontName != font->Name() || laid.FontHeight != font->Height() ||
        laid.Style != font->Style().bits() || laid.Charset != font->Charset() || laid.Pitch != font->Pitch() ||
        laid.Quality != font->Quality() || laid.PixelsPerInch != font->PixelsPerInch()) {
        laid.Text = text;
        laid.Room = room;
        laid.FontName = font->Name();
        laid.FontHeight = font->Height();
        laid.Style = font->Style().bits();
        laid.Charset = font->Charset();
        laid.Pitch = font->Pitch();
        laid.Quality = font->Quality();
        laid.PixelsPerInch = font->PixelsPerInch();
        laid.LineHeight = canvas->TextHeight("Wg");
        laid.Lines.clear();
        for (std::size_t at = 0; at < text.size();) {
            std::size_t n = 1;
            while (at + n < text.size() && canvas->TextWidth(text.substr(at, n)) <= room) ++n;
            laid.Lines.push_back(text.substr(at, n));
            at += n;
        }
    }
    font->SetOrientation(900);
    const TRect clip = Rect;
    for (std::size_t i = 0; i < laid.Lines.size(); ++i) {
        const Integer x = Rect.Left + 2 + static_cast<Integer>(i) * laid.LineHeight;
        if (x >= Rect.Right) break;
        canvas->TextRect(clip, x, Rect.Bottom - 4, laid.Lines[i]);
    }
    font->SetOrientation(0);
}

void TZUVClient_Form::HookClientTableEvents() {
    TRedIzevozUvuv* grid = ZUVPoll_RedIzevozUvuv;
    grid->SetFloatFormat("%.2f");
    grid->SetDefaultDrawing(false);
    // Every cell is data: measurements, and the names of the devices (from the settings
    // or an archive file) that the header row holds while the table is exported.
    grid->SetPlainText(true);
    grid->OnGetCellColor = [this](TObject* S, int R, int C, TGridDrawState St, TBrush* B, TFont* F) {
        ZUVPoll_RedIzevozUvuvGetCellColor(S, R, C, St, B, F);
    };
    grid->OnDrawCell = [this](TObject* S, int C, int R, const TRect& Rect, TGridDrawState St) {
        ZUVPoll_RedIzevozUvuvDrawCell(S, C, R, Rect, St);
    };
    grid->OnTopLeftChanged = [this](TObject* S) { ZUVPoll_RedIzevozUvuvTopLeftChanged(S); };
}
