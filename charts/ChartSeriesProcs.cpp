// Creating, copying, replacing and retyping series as components, and painting a
// series' legend symbol on a canvas that is not its chart's.
#include "charts/ChartSeriesProcs.h"

#include "charts/canvas/DiaTextProcs.h"

#include <typeinfo>

namespace {

// Uses the object's runtime type, so an instance of a descendant does not match its base class. A
// null Class gives false, but Object must not be null.
bool IsOfExactClass(TObject* Object, TPersistentClass Class) {
    return Class != nullptr && ClassNameOf(typeid(*Object)) == Class->ClassName();
}

// The class is known only at run time, so the result is checked after creation. An object of the
// wrong kind is deleted before the exception is thrown, so it does not stay behind with its owner.
// Class itself must not be null.
template <typename T>
T* CreateOfClass(TPersistentClass Class, TComponent* Owner) {
    TPersistent* made = Class->Create(Owner);
    auto* typed = dynamic_cast<T*>(made);
    if (typed == nullptr) {
        delete made;
        throw ChartException("Class " + Class->ClassName() + " cannot be used here");
    }
    return typed;
}

// The series that take Old as data source take New instead.
void MoveDependants(TChartSeries* Old, TChartSeries* New) {
    // Takes the first dependant each time, because RemoveLinkedSeries shortens the list: three
    // dependants need three passes. Without that last call the loop would not end.
    while (Old->LinkedSeries().Count() > 0) {
        auto* dependant = static_cast<TChartSeries*>(Old->LinkedSeries().Get(0));
        TDataSourcesList& sources = dependant->DataSources();
        // A dependant may already use New as a source; the test keeps New from being listed twice.
        if (sources.IndexOf(New) < 0) sources.InheritedAdd(New);
        sources.Remove(Old);
        New->AddLinkedSeries(dependant);
        Old->RemoveLinkedSeries(dependant);
    }
}

// Undoes what PaintSeriesLegend borrowed, also when drawing fails.
struct TBorrowedLegendCanvas {
    // Stays null until something has been borrowed, in which case the destructor does nothing.
    TCanvas3D* Canvas = nullptr;
    TCanvas* Saved = nullptr;
    bool InFrontPlane = false;
    // Undoes the steps in reverse: the front plane is closed while the borrowed canvas is still in
    // place, then the chart's own canvas returns.
    ~TBorrowedLegendCanvas() {
        if (Canvas == nullptr) return;
        if (InFrontPlane) Canvas->FrontPlaneEnd();
        Canvas->SetCanvas(Saved);
    }
};

// The destructor body detaches the series before the Chart member is destroyed, so the series is
// never left attached to a deleted chart. Series is set only if it was attached here.
struct TTemporaryLegendParent {
    TChartSeries* Series = nullptr;
    std::unique_ptr<TChart> Chart;
    ~TTemporaryLegendParent() {
        if (Series != nullptr) Series->SetParentChart(nullptr);
    }
};

}  // namespace

String GetNewSeriesName(TComponent* Owner) { return DiaGetUniqueName(Owner, "Series"); }

// The function belongs to the owner of the series, not to the series itself, and its name is made
// unique among that owner's components.
TDiaFunction* CreateNewDiaFunction(TChartSeries* Series, TDiaFunctionClass FunctionClass) {
    auto* function = CreateOfClass<TDiaFunction>(FunctionClass, Series->Owner());
    function->SetParentSeries(Series);
    function->SetName(DiaGetUniqueName(Series->Owner(), "DiaFunction"));
    return function;
}

TChartSeries* CreateNewSeries(TComponent* Owner, TCustomAxisPanel* Chart, TDiaSeriesClass SeriesClass,
                              TDiaFunctionClass FunctionClass) {
    TComponent* owner = Owner != nullptr ? Owner : Chart;
    // One series owned by the chart is enough to make the chart the owner of the new one too, even
    // if the caller passed another Owner. Without such a series Owner is used, or the chart if
    // Owner is null.
    if (Chart != nullptr)
        for (Integer t = 0; t < Chart->SeriesCount(); ++t)
            if (Chart->GetSeries(t)->Owner() == Chart) {
                owner = Chart;
                break;
            }
    auto* series = CreateOfClass<TChartSeries>(SeriesClass, owner);
    series->SetName(GetNewSeriesName(owner));
    series->SetParentChart(Chart);
    if (FunctionClass != nullptr) CreateNewDiaFunction(series, FunctionClass);
    return series;
}

TChartSeries* CloneChartSeries(TChartSeries* Series) { return CloneChartSeries(Series, Series->Chart()); }

TChartSeries* CloneChartSeries(TChartSeries* Series, TCustomAxisPanel* Chart) {
    return CloneChartSeries(Series, Series->Owner(), Chart);
}

// The classes are found again by name, so both the series and its function must have been
// registered. The copy gets a new function of the same class before Assign runs, so that its
// contents can be copied with the function in place.
TChartSeries* CloneChartSeries(TChartSeries* Series, TComponent* Owner, TCustomAxisPanel* Chart) {
    TDiaFunctionClass functionClass =
        Series->FunctionType() != nullptr ? FindClass(Series->FunctionType()->ClassName()) : nullptr;
    TChartSeries* copy = CreateNewSeries(Owner, Chart, FindClass(Series->ClassName()), functionClass);
    copy->Assign(Series);
    return copy;
}

TDiaCustomTool* CloneChartTool(TDiaCustomTool* Tool, TComponent* Owner) {
    auto* copy = CreateOfClass<TDiaCustomTool>(FindClass(Tool->ClassName()), Owner);
    copy->SetName(DiaGetUniqueName(Owner, "ChartTool"));
    copy->Assign(Tool);
    return copy;
}

// NewSeries takes over the place of OldSeries: contents, events, dependants, tools, position and
// name. OldSeries is deleted and the caller's pointer becomes null. Passing the same series twice
// has to return at once, or the series would delete itself.
void AssignSeries(TChartSeries*& OldSeries, TChartSeries*& NewSeries) {
    if (OldSeries == NewSeries) return;
    NewSeries->Assign(OldSeries);
    NewSeries->AfterDrawValues = OldSeries->AfterDrawValues;
    NewSeries->BeforeDrawValues = OldSeries->BeforeDrawValues;
    NewSeries->OnAfterAdd = OldSeries->OnAfterAdd;
    NewSeries->OnBeforeAdd = OldSeries->OnBeforeAdd;
    NewSeries->OnClearValues = OldSeries->OnClearValues;
    NewSeries->OnClick = OldSeries->OnClick;
    NewSeries->OnDblClick = OldSeries->OnDblClick;
    NewSeries->OnGetMarkText = OldSeries->OnGetMarkText;
    // The name is saved now but given to the new series only after the old one is deleted, since
    // two components of one owner cannot share a name.
    const String name = OldSeries->Name();
    // Dependants and tools must be moved before the delete, or they would be left without their
    // series.
    MoveDependants(OldSeries, NewSeries);
    TCustomAxisPanel* chart = OldSeries->Chart();
    if (chart != nullptr) {
        TChartTools* tools = chart->Tools();
        for (Integer t = 0; t < tools->Count(); ++t)
            if (auto* tool = dynamic_cast<TDiaCustomToolSeries*>(tools->Get(t)); tool != nullptr &&
                                                                                tool->Series() == OldSeries)
                tool->SetSeries(NewSeries);
        // The new series must be in the chart to take the old one's place there.
        if (NewSeries->Chart() != chart) NewSeries->SetParentChart(chart);
        // Swapping positions while both are in the chart gives the new series the old one's place
        // in the drawing order; deleting the old one then leaves the count as it was.
        chart->ExchangeSeries(OldSeries, NewSeries);
    }
    delete OldSeries;
    OldSeries = nullptr;
    NewSeries->SetName(name);
    if (chart != nullptr) chart->BroadcastSeriesEvent(NewSeries, seChangeTitle);
    NewSeries->CheckDataSource();
    // Points of its own: the series now feeding others tells them.
    if (NewSeries->HasOwnData()) NewSeries->RefreshSeries();
}

// A series that already has exactly this class is left alone, while a descendant is still
// converted. AssignSeries sets Series to null through the reference, so it is pointed at the
// replacement afterwards and the caller can go on using it.
void ChangeSeriesType(TChartSeries*& Series, TDiaSeriesClass NewClass) {
    if (IsOfExactClass(Series, NewClass)) return;
    TChartSeries* made = CreateNewSeries(Series->Owner(), Series->Chart(), NewClass);
    if (made == nullptr) return;
    AssignSeries(Series, made);
    Series = made;
}

// Each replacement takes the index of the series it replaces, so the fixed count and a forward
// loop reach each original series once. With three series the indexes stay 0, 1 and 2.
void ChangeAllSeriesType(TCustomAxisPanel* Chart, TDiaSeriesClass NewClass) {
    const Integer count = Chart->SeriesCount();
    for (Integer t = 0; t < count; ++t) {
        TChartSeries* series = Chart->GetSeries(t);
        ChangeSeriesType(series, NewClass);
    }
}

// Declared before the borrowed canvas and so destroyed after it: the chart gets its canvas back
// first, and only then is the series detached and a temporary chart deleted. Swapping the two
// declarations would restore a canvas on a deleted chart.
void PaintSeriesLegend(TChartSeries* Series, TCanvas* Canvas, const TRect& Rect, TCustomChart* Chart) {
    TTemporaryLegendParent parent;
    // The Chart argument counts only for a series that has no parent. If it is null as well, a
    // temporary chart supplies the legend settings and the canvas.
    if (Series->ParentChart() == nullptr) {
        if (Chart == nullptr) {
            parent.Chart = std::make_unique<TChart>(nullptr);
            Chart = parent.Chart.get();
        }
        Series->SetParentChart(Chart);
        parent.Series = Series;
    }
    auto* chart = dynamic_cast<TCustomChart*>(Series->ParentChart());
    if (chart == nullptr) return;
    Canvas->Brush()->SetStyle(bsSolid);
    Canvas->Brush()->SetColor(chart->Legend()->Color());
    // The legend's symbol pen, as the legend takes it for its own rows.
    TLegendSymbol* symbol = chart->Legend()->Symbol();
    // A null pen stands for the default one; the symbol's own pen is passed only when DefaultPen
    // is off.
    chart->LegendPen = symbol->DefaultPen() ? nullptr : symbol->Pen();
    TCanvas3D* canvas = chart->Canvas();
    if (canvas->SupportsFullRotation()) return;
    TBorrowedLegendCanvas borrowed;
    borrowed.Canvas = canvas;
    // The old canvas is saved before SetCanvas replaces it, so the destructor has the right one to
    // put back.
    borrowed.Saved = canvas->Canvas();
    canvas->SetCanvas(Canvas);
    canvas->FrontPlaneBegin();
    // Set only after FrontPlaneBegin has returned. If that call throws, the destructor restores
    // the canvas without ending a plane that was never begun.
    borrowed.InFrontPlane = true;
    Series->DrawLegend(-1, Rect);
}
