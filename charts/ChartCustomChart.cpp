// The chart component: titles, walls and legend it owns, series colours, palettes by
// index, series order, the back colour and what is streamed besides the properties.
#include "charts/Chart.h"
#include <cmath>

#include "charts/DiaEngine.h"
#include "charts/DiaSeries.h"
#include "charts/DiaValueList.h"
#include "platform/rtl/Filer.h"

// The other methods use the titles, walls and legend without a null test, so all six parts must
// exist before any of those methods runs. AllowRepaint stays off until they do.
TCustomChart::TCustomChart(TComponent* AOwner) : TCustomAxisPanel(AOwner) {
    AllowRepaint = false;
    FTitle = std::make_unique<TChartTitle>(this);
    FSubTitle = std::make_unique<TChartTitle>(this);
    FFoot = std::make_unique<TChartFootTitle>(this);
    FSubFoot = std::make_unique<TChartFootTitle>(this);
    FWalls = std::make_unique<TChartWalls>(this);
    FLegend = std::make_unique<TChartLegend>(this);
    AllowRepaint = true;
}

void TCustomChart::NewAtDesignTime() {
    if (!ComponentState().contains(csDesigning)) return;
    FTitle->Text()->Add(ClassName());
    // A chart made by its loading form still gets the class name in its title above; only the hook
    // is held back.
    const bool loading = Owner() != nullptr && Owner()->ComponentState().contains(csLoading);
    if (DiaNewChartHook != nullptr && !loading) DiaNewChartHook(this);
}

TCustomChart::~TCustomChart() {
    FSavedScales.clear();
    // The owned parts are destroyed after this body and before the base class, so the flag is
    // already off when they go.
    AllowRepaint = false;
}

// Each part copies the content of its counterpart, so both charts keep their own objects. The
// palette index goes straight into the field, because SetColorPaletteIndex would also apply the
// palette. The event hooks are not copied here, and a Source that is no chart reaches only the
// base class.
void TCustomChart::Assign(TPersistent* Source) {
    if (auto* s = dynamic_cast<TCustomChart*>(Source)) {
        FColorPaletteIndex = s->FColorPaletteIndex;
        FFoot->Assign(s->FFoot.get());
        FLegend->Assign(s->FLegend.get());
        FScrollMouseButton = s->FScrollMouseButton;
        FSubFoot->Assign(s->FSubFoot.get());
        FSubTitle->Assign(s->FSubTitle.get());
        FTitle->Assign(s->FTitle.get());
        FWalls->Assign(s->FWalls.get());
    }
    TCustomAxisPanel::Assign(Source);
}

void TCustomChart::DrawLegendShape(const TRect& Rect) {
    // A gradient symbol takes its colour from the canvas brush, so the caller must have set the
    // brush before.
    if (FLegend->Symbol()->Gradient()->Visible()) FLegend->Symbol()->Draw(Canvas()->Brush()->Color(), Rect);
    else TCustomAxisPanel::DrawLegendShape(Rect);
}

String TCustomChart::FormattedValueLegend(TChartSeries* Series, Integer ValueIndex) {
    if (Series == nullptr) return "";
    return FLegend->FormattedValue(Series, ValueIndex);
}

String TCustomChart::InternalFormattedLegend(TCustomChartLegend* ALegend, Integer Index) {
    String text = ALegend->FormattedLegend(Index);
    if (OnGetLegendText) OnGetLegendText(this, ALegend->EffectiveStyle, Index, text);
    return text;
}

// Series itself is passed over, so the colour it already has counts as free for it. The back
// wall's colour is taken even while the wall is transparent.
bool TCustomChart::IsFreeSeriesColor(TColor Color, bool CheckBackground, TChartSeries* Series) {
    for (Integer t = 0; t < SeriesCount(); ++t)
        if (GetSeries(t) != Series && GetSeries(t)->SeriesColor() == Color) return false;
    return !(CheckBackground && (Color == this->Color() || Color == BackWall()->Color()));
}

TColor TCustomChart::GetBackColor() {
    return BackWall()->Transparent() ? Color() : BackWall()->Color();
}

void TCustomChart::SetBackColor(TColor Value) {
    BackWall()->SetColor(Value);
    // While loading, or before the chart has a parent, only the colour is set and the brush keeps
    // its style.
    if (Parent() != nullptr && !ComponentState().contains(csLoading)) BackWall()->Brush()->SetStyle(bsSolid);
}

String TCustomChart::AxisTitleOrName(TChartAxis* Axis) const {
    String result = Axis->Title()->Caption();
    if (!result.empty()) return result;
    if (Axis->IsDepthAxis) return Axis == DepthTopAxis() ? "Depth Top" : "Depth Right";
    if (Axis->Horizontal()) return Axis->OtherSide() ? "Top Axis" : "Bottom Axis";
    return Axis->OtherSide() ? "Right Axis" : "Left Axis";
}

TChartSeries* TCustomChart::GetASeries() const {
    for (Integer t = 0; t < SeriesCount(); ++t)
        if (GetSeries(t)->Active()) return GetSeries(t);
    return nullptr;
}

void TCustomChart::SetColorPaletteIndex(Integer Value) {
    // Setting the index the chart already has does nothing, so series colours changed since then
    // stay as they are.
    if (FColorPaletteIndex == Value) return;
    FColorPaletteIndex = Value;
    TColorPalettes::ApplyPalette(this, Value);
}

void TCustomChart::SeriesUp(TChartSeries* Series) {
    const Integer i = SeriesList()->IndexOf(Series);
    // This covers both the first series (0) and a negative index for one not in the list.
    if (i > 0) ExchangeSeries(i, i - 1);
}

void TCustomChart::SeriesDown(TChartSeries* Series) {
    const Integer i = SeriesList()->IndexOf(Series);
    // The lower bound is needed here, since -1 would pass the second test. Of three series, the
    // one at 2 stays, as 2 < 2 fails.
    if (i >= 0 && i < SeriesCount() - 1) ExchangeSeries(i, i + 1);
}

void TCustomChart::RemoveAllSeries() {
    while (SeriesCount() > 0) RemoveSeries(GetSeries(0));
}

void TCustomChart::ClearChart() {
    // A series can be the data source of another, so all links are cut before any series is freed.
    for (Integer t = 0; t < SeriesCount(); ++t) GetSeries(t)->SetDataSource(nullptr);
    FreeAllSeries();
    Tools()->Clear();
    // A new chart supplies the defaults. Being a plain TCustomChart it never runs NewAtDesignTime,
    // so its title gets no class name and the hook is not called.
    TCustomChart fresh(nullptr);
    fresh.SetParent(Parent());
    Assign(&fresh);
    // The parent must let go of the temporary chart before it is destroyed at the end of this
    // method.
    fresh.SetParent(nullptr);
}

void TCustomChart::GetChildren(const std::function<void(TComponent*)>& Proc, TComponent* Root) {
    TCustomAxisPanel::GetChildren(Proc, Root);
    for (Integer t = 0; t < Tools()->Count(); ++t) Proc(Tools()->Get(t));
}

void TCustomChart::FillValueSourceItems(TChartValueList* ValueList, const std::function<void(const String&)>& Proc) {
    auto* series = dynamic_cast<TChartSeries*>(ValueList->Owner());
    if (series == nullptr) return;
    auto* source = dynamic_cast<TChartSeries*>(series->DataSource());
    if (source == nullptr) return;
    for (Integer t = 0; t < source->ValuesList()->Count(); ++t) Proc(source->ValuesList()->Get(t)->Name());
}

void TCustomChart::DefineProperties(TFiler* Filer) {
    TCustomAxisPanel::DefineProperties(Filer);
    // BackColor has a reader but no writer, so it is accepted from a stream and never stored.
    Filer->DefineProperty("BackColor", [this](TReader* Reader) { ReadBackColor(Reader); }, nullptr, false);
    // Without an ancestor only indexes above 0 are stored. With one, any difference is: an
    // ancestor at 3 and a chart at -1 store the -1, while two charts at 3 store nothing.
    bool write = FColorPaletteIndex > 0;
    if (auto* ancestor = dynamic_cast<TCustomChart*>(Filer->Ancestor()))
        write = ancestor->FColorPaletteIndex != FColorPaletteIndex;
    Filer->DefineProperty(
        "ColorPaletteIndex", [this](TReader* Reader) { ReadColorPaletteIndex(Reader); },
        [this](TWriter* Writer) { WriteColorPaletteIndex(Writer); }, write);
}

void TCustomChart::ReadBackColor(TReader* Reader) {
    TColor colour = clBlack;
    // The colour may be stored as a name or as a number; NextValue looks at the kind without
    // consuming it.
    if (Reader->NextValue() == vaIdent) IdentToColor(Reader->ReadIdent(), colour);
    else colour = TColor(Reader->ReadInteger());
    SetBackColor(colour);
}

void TCustomChart::ReadColorPaletteIndex(TReader* Reader) { SetColorPaletteIndex(Integer(Reader->ReadInteger())); }

void TCustomChart::WriteColorPaletteIndex(TWriter* Writer) { Writer->WriteInteger(FColorPaletteIndex); }
