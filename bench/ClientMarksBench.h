#pragma once
// The polling client's value marks at a full day: 246 transmitters of 17,280 records,
// replayed into the client as an opened file is, in the client window as the program
// makes it (its own size and settings, the chart page in front). Through the client's
// own handlers: the choice of "Значение" in the marks group (the marks shown, each
// series' widest mark measured, both charts repainted with the marks thinned), and a
// repaint of both charts with the marks shown, as every later paint draws them. The floor
// of both is the same repaint of both charts without marks. Aimed at: the choice at most
// two and a half times the floor, the repaint at most twice.
#include <benchmark/benchmark.h>

#include <string>

#include "app/client/ZUVClient.h"
#include "bench/ClientBench.h"
#include "bench/ClientDayArchive.h"
#include "bench/Floors.h"
#include "charts/Chart.h"
#include "charts/Series.h"
#include "controls/ZEVRadioGroup.h"
#include "platform/ui/Application.h"
#include "platform/win/Messages.h"
#include "platform/win/WinTypes.h"

namespace client_marks_bench {

constexpr Integer NoMarks = 0, ValueMarks = 1;

// The client with the day shown, made once.
inline TZUVClient_Form& DayClient(TClientDayValues Values) {
    static TZUVClient_Form* client = [Values] {
        TZUVClient_Form& c = StartedBenchClient();
        c.ClientArchive = ClientScaleArchive(ClientDayRecords, ClientDeviceCount, Values);
        c.ReplayClientArchive(*c.ClientArchive);
        Application->ProcessMessages();
        return &c;
    }();
    return *client;
}

// The user's click on an item of the marks group.
inline void ChooseMarks(TZUVClient_Form& Client, Integer Item) {
    if (Client.Marks_ZEVRadioGroup->ItemIndex() == Item) return;
    TControl* button = Client.Marks_ZEVRadioGroup->Buttons(Item);
    const LPARAM middle = PointToLParam({button->Width() / 2, button->Height() / 2});
    button->Perform(WM_LBUTTONDOWN, MK_LBUTTON, middle);
    button->Perform(WM_LBUTTONUP, 0, middle);
}

// Both charts painted anew, as when the window is uncovered.
inline void RepaintCharts(TZUVClient_Form& Client) {
    Client.RH_Chart->Repaint();
    Client.TC_Chart->Repaint();
    Application->ProcessMessages();
}

// The marks of every shown series drawn on the last paint: what the choice must leave.
inline bool MarksThinned(TZUVClient_Form& Client) {
    for (const TClientPollSlot* slot : Client.PollList)
        for (TChartSeries* series : {slot->RHSeries, slot->TSeries})
            if (!series->Marks()->Visible() || series->Marks()->DrawEvery() < 2) return false;
    return true;
}

// The rows of the day Values, each name ending in Suffix.
inline void RegisterRows(TClientDayValues Values, const std::string& Suffix) {
    const std::string repaint = "BM_ClientChartsRepaint" + Suffix, chosen = "BM_ClientValueMarksChosen" + Suffix,
                      withMarks = "BM_ClientValueMarksRepaint" + Suffix;
    benchmark::RegisterBenchmark(repaint.c_str(), [Values](benchmark::State& state) {
        TZUVClient_Form& client = DayClient(Values);
        ChooseMarks(client, NoMarks);
        for (auto _ : state) RepaintCharts(client);
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(chosen.c_str(), [Values](benchmark::State& state) {
        TZUVClient_Form& client = DayClient(Values);
        for (auto _ : state) {
            state.PauseTiming();
            ChooseMarks(client, NoMarks);
            state.ResumeTiming();
            ChooseMarks(client, ValueMarks);
        }
        if (!MarksThinned(client)) state.SkipWithError("the choice did not show the marks thinned");
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(withMarks.c_str(), [Values](benchmark::State& state) {
        TZUVClient_Form& client = DayClient(Values);
        ChooseMarks(client, ValueMarks);
        for (auto _ : state) RepaintCharts(client);
        if (!MarksThinned(client)) state.SkipWithError("the marks were not drawn");
    })->Unit(benchmark::kMillisecond);
    CompareWithFloor(chosen.c_str(), repaint.c_str(), 2.5);
    CompareWithFloor(withMarks.c_str(), repaint.c_str(), 2.0);
}

}  // namespace client_marks_bench
