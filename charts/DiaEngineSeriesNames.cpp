// Naming series for editors and lists, the user's error box, and the list of source classes.
#include <typeinfo>

#include "charts/DiaAxisPanel.h"
#include "charts/canvas/Diaconst.h"
#include "platform/rtl/Convert.h"
#include "platform/win/MessageBoxes.h"

String SeriesNameOrIndex(TChartSeries* Series) {
    if (!Series->Name().empty()) return Series->Name();
    // Numbers count from one: the third series, at index 2, gets the DiaMsg_Series text followed
    // by 3.
    if (TCustomAxisPanel* chart = Series->Chart())
        return String(DiaMsg_Series) + IntToStr(chart->SeriesList()->IndexOf(Series) + 1);
    return "";
}

String SeriesTitleOrName(TChartSeries* Series) {
    String title = Series->Title();
    if (title.empty()) return SeriesNameOrIndex(Series);
    // The column separator splits legend texts into columns, so one left in a title would divide
    // it.
    for (char& c : title)
        if (c == DiaColumnSeparator) c = ' ';
    return title;
}

// Entries are appended without clearing Strings, and skipped series leave no gap, so a position
// there may differ from the one in SeriesList; the attached object identifies the series.
void FillSeriesItems(TStrings* Strings, const TCustomSeriesList& SeriesList, bool UseTitles) {
    for (Integer t = 0; t < SeriesList.Count(); ++t) {
        auto* series = dynamic_cast<TChartSeries*>(SeriesList.Get(t));
        if (series == nullptr) continue;
        if (!series->ShowInEditor() && !series->ComponentState().contains(csDesigning)) continue;
        Strings->AddObject(UseTitles ? SeriesTitleOrName(series) : series->Name(), series);
    }
}

void ShowMessageUser(const String& Text) { MessageBox(nullptr, Text.c_str(), "", MB_OK | MB_ICONERROR | MB_TASKMODAL); }

std::vector<TPersistentClass>& DiaSources() {
    // Made on the first call, so it can be filled even during static initialisation.
    static std::vector<TPersistentClass> sources;
    return sources;
}
