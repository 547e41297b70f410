// The pie series' data side: construction and copying, its companions (slice lists, the
// other slice, leader-line options), grouping small values, slice angles, the legend rows
// of grouped and not grouped points, the sub-gallery and registration.
#include <cmath>

#include "charts/Chart.h"
#include "charts/SeriesPie.h"
#include "charts/canvas/DiaCanvasProcs.h"
#include "charts/canvas/Diaconst.h"
#include "platform/rtl/SysUtils.h"

// ---- TSliceValueList

Integer TSliceValueList::Get(Integer Index) const {
    return Index >= 0 && Index < Count() ? FItems[size_t(Index)] : 0;
}

// Growth comes before the comparison, so storing 0 past the end lengthens the list without a
// repaint. Put(3, 30) on an empty list leaves 0, 0, 0, 30. A negative index is ignored.
void TSliceValueList::Put(Integer Index, Integer Value) {
    if (Index < 0) return;
    if (Index >= Count()) FItems.resize(size_t(Index) + 1, 0);
    if (FItems[size_t(Index)] == Value) return;
    FItems[size_t(Index)] = Value;
    if (FOwner != nullptr) FOwner->Repaint();
}

// Later entries move down one place, in step with the points. The list may be shorter than the
// series, so an index past its end is normal and does nothing.
void TSliceValueList::Delete(Integer Index) {
    if (Index >= 0 && Index < Count()) FItems.erase(FItems.begin() + Index);
}

// Both entries must exist or nothing is swapped, which is why SwapValueIndex pads the list first.
void TSliceValueList::Exchange(Integer A, Integer B) {
    if (A < 0 || B < 0 || A >= Count() || B >= Count()) return;
    std::swap(FItems[size_t(A)], FItems[size_t(B)]);
}

// Never shortens the list, and does not repaint, since the added zeros read the same as missing
// entries in Get.
void TSliceValueList::Pad(Integer ACount) {
    if (Count() < ACount) FItems.resize(size_t(ACount), 0);
}

// ---- TPieOtherSlice

TPieOtherSlice::~TPieOtherSlice() { FLegend.reset(); }

void TPieOtherSlice::Repaint() {
    if (FOwner != nullptr) FOwner->Repaint();
}

// FOwner is not copied, so the slice stays with its own pie. A source of another kind, or null,
// goes to the base class.
void TPieOtherSlice::Assign(TPersistent* Source) {
    auto* s = dynamic_cast<TPieOtherSlice*>(Source);
    if (s == nullptr) {
        TPersistent::Assign(Source);
        return;
    }
    FColor = s->FColor;
    // Reads the source's field rather than calling Legend(), which would make a legend in the
    // source just by asking. If the source has none, this slice's legend is freed.
    SetLegend(s->FLegend.get());
    FStyle = s->FStyle;
    FText = s->FText;
    FValue = s->FValue;
}

void TPieOtherSlice::SetColor(TColor Value) {
    if (FColor == Value) return;
    FColor = Value;
    Repaint();
}

// Calling this creates the legend, so code that just wants to look must ask HasLegend() first. The
// chart may still be null here; SetParentChart and DrawOtherSliceLegend hand it over later.
TChartLegend* TPieOtherSlice::Legend() {
    if (FLegend == nullptr) {
        FLegend = std::make_unique<TChartLegend>(FOwner != nullptr ? FOwner->ParentChart() : nullptr);
        FLegend->SetVisible(false);
        FLegend->SetSeries(FOwner);
    }
    return FLegend.get();
}

void TPieOtherSlice::SetLegend(TChartLegend* Value) {
    // Passing the slice its own legend copies nothing and just repaints.
    if (Value == nullptr) FLegend.reset();
    else if (Value != FLegend.get()) Legend()->Assign(Value);
    Repaint();
}

void TPieOtherSlice::SetStyle(TPieOtherStyle Value) {
    if (FStyle == Value) return;
    FStyle = Value;
    Repaint();
}

void TPieOtherSlice::SetText(const String& Value) {
    if (FText == Value) return;
    FText = Value;
    Repaint();
}

void TPieOtherSlice::SetValue(double Value) {
    if (FValue == Value) return;
    FValue = Value;
    Repaint();
}

// ---- TPieMarks

void TPieMarks::Assign(TPersistent* Source) {
    if (auto* s = dynamic_cast<TPieMarks*>(Source)) {
        FLegSize = s->FLegSize;
        FVertCenter = s->FVertCenter;
        return;
    }
    TPersistent::Assign(Source);
}

void TPieMarks::SetLegSize(Integer Value) {
    if (FLegSize == Value) return;
    FLegSize = Value;
    if (FOwner != nullptr) FOwner->Repaint();
}

void TPieMarks::SetVertCenter(bool Value) {
    if (FVertCenter == Value) return;
    FVertCenter = Value;
    if (FOwner != nullptr) FOwner->Repaint();
}

// ---- TPieSeries: construction and copying

TPieSeries::TPieSeries(TComponent* AOwner) : TCircledSeries(AOwner) {
    FAngleSize = 360;
    FAutoMarkPosition = true;
    FOtherSlice = std::make_unique<TPieOtherSlice>(this);
    XValues()->SetName("");
    YValues()->SetName(DiaMsg_ValuesPie);
    Marks()->SetVisible(true);
    Marks()->Callout()->SetLength(8);
    FDark3D = true;
    SetColorEachPoint(true);
    FUseNotMandatory = false;
    Gradient()->SetStartColor(clWhite);
    Gradient()->SetDirection(gdRadial);
    FMultiPie = mpAutomatic;
    FPieMarks = std::make_unique<TPieMarks>(this);
}

// Both helpers keep a raw pointer back to this pie, so they are freed in the body, while the pie's
// other members still exist.
TPieSeries::~TPieSeries() {
    FPieMarks.reset();
    FOtherSlice.reset();
}

// The helper objects are copied by content, so the two pies never share an other slice or mark
// settings. A source that is not a pie skips both pie blocks and gets just the base copy.
void TPieSeries::Assign(TPersistent* Source) {
    if (auto* s = dynamic_cast<TPieSeries*>(Source)) {
        FAngleSize = s->FAngleSize;
        FAutoMarkPosition = s->FAutoMarkPosition;
        FDark3D = s->FDark3D;
        FDarkPen = s->FDarkPen;
        FExplodeBiggest = s->FExplodeBiggest;
        FMultiPie = s->FMultiPie;
        FUsePatterns = s->FUsePatterns;
        FOtherSlice->Assign(s->FOtherSlice.get());
        FPieMarks->Assign(s->FPieMarks.get());
    }
    TCircledSeries::Assign(Source);
    // After the base: copying the points clears the slice lists.
    if (auto* s = dynamic_cast<TPieSeries*>(Source)) {
        FExplodedSlice.Assign(s->FExplodedSlice);
        FSliceHeights.Assign(s->FSliceHeights);
    }
    // Comes last so that the base copy cannot leave the pie with one colour for all its slices.
    SetColorEachPoint(true);
}

void TPieSeries::SetParentChart(TCustomDiaPanel* Value) {
    TCircledSeries::SetParentChart(Value);
    // HasLegend() is tested first because Legend() would otherwise make a legend for a pie that
    // never asked for one.
    if (FOtherSlice->HasLegend() && Value != nullptr) FOtherSlice->Legend()->SetParent(Value);
}

// ---- settings

void TPieSeries::SetAngleSize(Integer Value) {
    if (FAngleSize == Value) return;
    FAngleSize = Value;
    // CheckAngles notices a changed number of points but not a changed sweep, so the old angles
    // must be dropped here.
    FAngles.clear();
    Repaint();
}

void TPieSeries::SetExplodeBiggest(Integer Value) {
    Change(FExplodeBiggest, Value);
    CalcExplodeBiggest();
}

void TPieSeries::SetGradientBright(Integer Value) {
    Change(FGradientBright, Value);
    // SetGradientColor leaves the start colour alone when the brightness is 0. Without this reset
    // the gradient would keep the start colour worked out for the last slice drawn.
    if (Value == 0) Gradient()->SetStartColor(clWhite);
}

// When the chart shows pages of points, just the visible page is searched and the first of equal
// values wins: with 30, 70, 70 the second point is taken. Otherwise the whole list is searched.
void TPieSeries::CalcExplodeBiggest() {
    if (FExplodeBiggest <= 0 || Count() == 0) return;
    Integer biggest = -1;
    TCustomAxisPanel* chart = Chart();
    if (chart != nullptr && chart->GetPointsPerPage() > 0 && FirstValueIndex() >= 0) {
        for (Integer t = FirstValueIndex(); t <= LastValueIndex(); ++t)
            if (biggest == -1 || PieValues()->Value(t) > PieValues()->Value(biggest)) biggest = t;
    } else {
        biggest = PieValues()->Locate(PieValues()->MaxValue());
    }
    // DrawAllValues comes through here while drawing. Put repaints only when the stored value
    // changes, so a repeated call with the same result does not ask for another repaint.
    if (biggest >= 0) FExplodedSlice.Put(biggest, FExplodeBiggest);
}

// ---- points

void TPieSeries::Clear() {
    TCircledSeries::Clear();
    FAngles.clear();
}

void TPieSeries::ClearLists() {
    TCircledSeries::ClearLists();
    FExplodedSlice.Clear();
    FSliceHeights.Clear();
}

// The slice lists are indexed by point, so their entries must go with the point, or later slices
// would take over a neighbour's distance. Explode distances 0, 30, 0 become 30, 0 when point 0 is
// deleted.
void TPieSeries::Delete(Integer ValueIndex) {
    TCircledSeries::Delete(ValueIndex);
    FExplodedSlice.Delete(ValueIndex);
    FSliceHeights.Delete(ValueIndex);
    FAngles.clear();
}

void TPieSeries::SwapValueIndex(Integer A, Integer B) {
    TCircledSeries::SwapValueIndex(A, B);
    for (TSliceValueList* list : {&FExplodedSlice, &FSliceHeights}) {
        // An empty list stands for zeros throughout, so there is nothing to swap. It must also
        // stay empty: DrawAllValues treats a pie with any entry in FSliceHeights as exploded.
        if (list->Count() == 0) continue;
        list->Pad(Count());
        list->Exchange(A, B);
    }
    FAngles.clear();
}

void TPieSeries::CheckOrder() {
    XValues()->SetOrder(loAscending);
    Repaint();
}

void TPieSeries::WriteData(TStream* Stream) {
    // The other slice is a by-product of drawing, not data, so it is taken out before the points
    // are written. DoBeforeDrawChart adds it again when the chart is next drawn.
    RemoveOtherSlice();
    TCircledSeries::WriteData(Stream);
}

// The exact comparison works because DoBeforeDrawChart stores this very constant. The other slice
// itself carries OtherSliceX, so it answers false here and is drawn and listed like an ordinary
// slice.
bool TPieSeries::BelongsToOtherSlice(Integer ValueIndex) {
    return ValueIndex >= 0 && ValueIndex < Count() && XValues()->Value(ValueIndex) == GroupedX;
}

void TPieSeries::RemoveOtherSlice() {
    for (Integer t = 0; t < Count(); ++t)
        if (XValues()->Value(t) == OtherSliceX) {
            // The qualified call bypasses this class's Delete, so the slice lists keep their
            // entries. An explode distance given to the other slice is still there when the slice
            // is added again at the same index.
            TChartSeries::Delete(t);
            FAngles.clear();
            return;
        }
}

// ---- grouping small values

void TPieSeries::DoBeforeDrawChart() {
    TCircledSeries::DoBeforeDrawChart();
    // A copy, not the pointer, because the position belongs to a point that is about to be
    // removed. It lets a mark placed by hand survive the rebuilding of the other slice.
    TSeriesMarkPosition kept;
    bool keep = false;
    for (Integer t = 0; t < Count(); ++t)
        if (XValues()->Value(t) == OtherSliceX) {
            if (TSeriesMarkPosition* p = Marks()->Positions().Get(t); p != nullptr && p->IsCustom) {
                kept = *p;
                keep = true;
            }
            break;
        }
    if (PieValues()->Order() != loNone) PieValues()->Sort();
    // Must happen before the total is taken, or the previous sum would be counted along with the
    // points it stands for. The slice is found by its X value, so the sort above may have moved
    // it.
    RemoveOtherSlice();
    FAngles.clear();
    // Overwriting the X values also wipes the GroupedX marks of the last drawing, so points are
    // judged afresh against the current style and limit.
    XValues()->FillSequence();
    if (FOtherSlice->Style() == poNone) return;
    double total = 0;
    for (Integer t = 0; t < Count(); ++t) total += std::fabs(PieValues()->Value(t));
    // With no points, or nothing but zeros, there is no percentage to work out and the division
    // below would be by zero.
    if (total <= 0) return;
    double grouped = 0;
    bool any = false;
    for (Integer t = 0; t < Count(); ++t) {
        const double v = std::fabs(PieValues()->Value(t));
        // With 50, 30, 15, 3, 2 and a limit of 5 percent, the total is 100, so 3 and 2 are grouped
        // and the other slice becomes 5. The test is strict: a point at exactly 5 percent keeps
        // its own slice.
        const double measure = FOtherSlice->Style() == poBelowPercent ? v * 100 / total : v;
        if (measure < FOtherSlice->Value()) {
            XValues()->SetValue(t, GroupedX);
            grouped += v;
            any = true;
        }
    }
    if (!any) return;
    const String text = FOtherSlice->Text().empty() ? DiaMsg_PieOther : FOtherSlice->Text();
    // Added quietly: the chart is already drawing.
    BeginUpdate();
    const Integer added = AddXY(OtherSliceX, grouped, text, FOtherSlice->Color());
    EndUpdate();
    // The grouped points are still in the list, so adding their sum counts them twice. Taking it
    // off brings the example's total from 105 back to 100.
    PieValues()->ReduceTotalABS(grouped);
    // Uses the index AddXY returned, since the slice need not come back at its former place.
    if (keep) Marks()->Positions().Put(added, &kept);
}

Integer TPieSeries::GroupedCount() {
    Integer n = 0;
    for (Integer t = 0; t < Count(); ++t)
        if (BelongsToOtherSlice(t)) ++n;
    return n;
}

// With points 3 and 4 of six grouped, Index 1 gives 4 among the grouped points, and Index 3 gives
// 5 among the rest (0, 1, 2, 5).
Integer TPieSeries::NthPoint(Integer Index, bool Grouped) {
    Integer n = 0;
    for (Integer t = 0; t < Count(); ++t) {
        if (BelongsToOtherSlice(t) != Grouped) continue;
        if (n == Index) return t;
        ++n;
    }
    return -1;
}

// ---- slice angles

void TPieSeries::CheckAngles() {
    // A value that changes while the count stays the same goes unnoticed here, so code that
    // affects the angles must clear FAngles itself.
    if (FAngles.empty() || Integer(FAngles.size()) != Count()) CalcAngles();
}

const TPieAngle& TPieSeries::Angles(Integer ValueIndex) {
    CheckAngles();
    // Stands in for an index out of range. A reference into FAngles, by contrast, holds only until
    // the angles are next cleared or recalculated.
    static const TPieAngle none;
    return ValueIndex >= 0 && ValueIndex < Integer(FAngles.size()) ? FAngles[size_t(ValueIndex)] : none;
}

void TPieSeries::CalcAngles() {
    // Points outside the visible range keep these zero angles, which CalcClickedPie takes as
    // having no slice to hit.
    FAngles.assign(size_t(Count()), TPieAngle{});
    const Integer first = FirstValueIndex(), last = LastValueIndex();
    double total = 0;
    if (FOtherSlice->Style() != poNone || first < 0) {
        // The points that make up the pie: the grouped ones and the rest, not their sum twice.
        for (Integer t = 0; t < Count(); ++t)
            if (XValues()->Value(t) != OtherSliceX) total += std::fabs(PieValues()->Value(t));
    } else {
        // Without grouping just the visible points count, so one page of points fills the whole
        // pie.
        for (Integer t = first; t <= last; ++t) total += std::fabs(PieValues()->Value(t));
    }
    if (first < 0) return;
    const double whole = FAngleSize * Pi / 180;
    double sum = 0, previous = 0;
    for (Integer t = first; t <= last && t < Count(); ++t) {
        TPieAngle& a = FAngles[size_t(t)];
        a.StartAngle = t == first ? 0 : previous;
        // When all values are zero the first slice takes the whole sweep; the following ones start
        // and end at its far edge and have no width.
        if (total == 0) {
            a.EndAngle = whole;
        } else {
            // Grouped points do not advance the sum, so they get zero width. Values 50, 30, 15, 3,
            // 2 with 3 and 2 grouped, followed by the other slice of 5, end at 180, 288, 342, 342,
            // 342 and 360 degrees.
            if (!BelongsToOtherSlice(t)) sum += std::fabs(PieValues()->Value(t));
            // Reaching the total gives exactly the whole sweep, so rounding leaves no gap after
            // the last slice.
            a.EndAngle = sum >= total ? whole : sum * whole / total;
        }
        a.EndAngle = std::min(a.EndAngle, a.StartAngle + whole);
        a.MidAngle = (a.StartAngle + a.EndAngle) / 2;
        previous = a.EndAngle;
    }
}

// ---- axes, positions and the visible range

double TPieSeries::MaxXValue() { return GetHorizAxis() != nullptr ? GetHorizAxis()->Maximum() : 0; }
double TPieSeries::MinXValue() { return GetHorizAxis() != nullptr ? GetHorizAxis()->Minimum() : 0; }
double TPieSeries::MaxYValue() { return GetVertAxis() != nullptr ? GetVertAxis()->Maximum() : 0; }
double TPieSeries::MinYValue() { return GetVertAxis() != nullptr ? GetVertAxis()->Minimum() : 0; }

Integer TPieSeries::CalcXPos(Integer ValueIndex) {
    // The marker value 2147483647 is no real position, and scaling it to pixels could leave the
    // Integer range.
    if (XValues()->Value(ValueIndex) == OtherSliceX) return 0;
    return TCircledSeries::CalcXPos(ValueIndex);
}

void TPieSeries::CalcFirstLastVisibleIndex() {
    // Grouping works on all points, so paging is ignored while it is on. An empty series gives -1
    // for both ends.
    if (FOtherSlice->Style() != poNone) {
        FFirstVisibleIndex = Count() > 0 ? 0 : -1;
        FLastVisibleIndex = Count() - 1;
        return;
    }
    Integer first = -1, last = -1;
    CalcFirstLastPage(first, last);
    if (first == -1) {
        TCircledSeries::CalcFirstLastVisibleIndex();
        return;
    }
    FFirstVisibleIndex = first;
    FLastVisibleIndex = last;
}

void TPieSeries::CalcZOrder() {
    // Pies do not take a depth slot of their own: they all stand in the front one.
    TCustomAxisPanel* chart = Chart();
    if (chart == nullptr) return;
    SetActualZOrder(0);
    // Raises a depth count that is still below 0 and leaves a higher one, set by other series, as
    // it is.
    chart->MaxZOrder = std::max(chart->MaxZOrder, 0);
}

bool TPieSeries::CalcSelectionPos(Integer ValueIndex, Integer& X, Integer& Y) {
    // Before the first drawing there are no angles, so the base class decides. Otherwise the point
    // lies on the rim at the middle of the slice, moved out by its explode distance.
    if (ValueIndex < 0 || ValueIndex >= Count() || !HasAngles()) return TCircledSeries::CalcSelectionPos(ValueIndex, X, Y);
    Integer rx = RadiusX, ry = RadiusY;
    CalcExplodedRadius(ValueIndex, rx, ry);
    AngleToPos(Angles(ValueIndex).MidAngle, rx, ry, X, Y);
    return true;
}

// ---- legend

Integer TPieSeries::CountLegendItems() {
    // FCurrentLegend is set just while DrawOtherSliceLegend runs; at other times the caller is
    // taken to be the main legend. Five points with two grouped, plus the other slice, give 4 rows
    // in the main legend and 2 in the other one.
    const bool otherLegend = FCurrentLegend != nullptr && FOtherSlice->HasLegend() &&
                             FCurrentLegend == FOtherSlice->Legend();
    const Integer grouped = GroupedCount();
    return otherLegend ? grouped : Count() - grouped;
}

Integer TPieSeries::LegendToValueIndex(Integer LegendIndex) {
    const bool otherLegend = FCurrentLegend != nullptr && FOtherSlice->HasLegend() &&
                             FCurrentLegend == FOtherSlice->Legend();
    const Integer index = NthPoint(LegendIndex, otherLegend);
    // A row with no matching point keeps its own number as the index, so the caller never gets -1
    // from this lookup.
    return index == -1 ? LegendIndex : index;
}

void TPieSeries::PrepareLegendCanvas(Integer ValueIndex, TColor& BackColor, TBrushStyle& BrushStyle) {
    TCircledSeries::PrepareLegendCanvas(ValueIndex, BackColor, BrushStyle);
    PreparePiePen(ValueIndex);
    BrushStyle = SliceBrushStyle(ValueIndex);
}

void TPieSeries::DrawLegendShape(Integer ValueIndex, const TRect& Rect) {
    TCircledSeries::DrawLegendShape(ValueIndex, Rect);
    TCustomAxisPanel* chart = Chart();
    if (chart == nullptr || !Gradient()->Visible() || ValueIndex < 0) return;
    const TColor colour = chart->Monochrome() ? clBlack : ValueColor(ValueIndex);
    if (colour == clNone) return;
    SetGradientColor(colour);
    TCanvas3D* canvas = chart->Canvas();
    Gradient()->Draw(canvas, Rect);
    // The gradient covers the outline the base class drew, so the border is drawn again with a
    // clear brush that leaves the fill visible.
    canvas->Brush()->SetStyle(bsClear);
    PreparePiePen(ValueIndex);
    canvas->Rectangle(Rect.Left, Rect.Top, Rect.Right, Rect.Bottom);
}

// ---- 3-D view

void TPieSeries::InitCustom3DOptions() {
    TView3DOptions* view = FParentChart->View3DOptions();
    view->SetOrthogonal(false);
    view->SetRotation(360);
    view->SetElevation(315);
    view->SetPerspective(0);
    view->SetTilt(0);
}

void TPieSeries::DisableRotation() {
    if (FParentChart == nullptr) return;
    TView3DOptions* view = FParentChart->View3DOptions();
    view->SetOrthogonal(false);
    view->SetRotation(0);
    view->SetElevation(305);
}

// ---- gallery

void TPieSeries::CreateSubGallery(const std::function<void(const String& Caption)>& AddSubChart) {
    TCircledSeries::CreateSubGallery(AddSubChart);
    // The order here is the numbering SetSubGallery relies on: patterns are case 1 and the dark
    // pen is case 7. A caption added or moved here needs the same change there.
    for (const String* caption : {&DiaMsg_Patterns, &DiaMsg_Exploded, &DiaMsg_Shadow, &DiaMsg_Marks, &DiaMsg_SemiPie,
                                  &DiaMsg_NoBorder, &DiaMsg_DarkPen})
        AddSubChart(*caption);
}

void TPieSeries::SetSubGallery(Integer Index) {
    switch (Index) {
    case 1:
        SetUsePatterns(true);
        // PrepareForGallery turns the gradient on, which would compete with the hatch patterns.
        Gradient()->SetVisible(false);
        break;
    case 2: SetExplodeBiggest(30); break;
    case 3:
        Shadow()->SetHorizSize(10);
        Shadow()->SetVertSize(10);
        break;
    case 4:
        Marks()->SetVisible(true);
        Clear();
        Add(30, "A");
        Add(70, "B");
        break;
    case 5: SetAngleSize(180); break;
    case 6: PiePen()->SetVisible(false); break;
    case 7: SetDarkPen(32); break;
    default: break;
    }
}

void TPieSeries::AddSampleValues(Integer NumValues, bool) {
    static const String* const labels[] = {&DiaMsg_PieSample1, &DiaMsg_PieSample2, &DiaMsg_PieSample3,
                                           &DiaMsg_PieSample4, &DiaMsg_PieSample5, &DiaMsg_PieSample6,
                                           &DiaMsg_PieSample7, &DiaMsg_PieSample8};
    // Values run from 1 to 1000; the added 1 avoids zero, which would give a slice no width.
    // Labels repeat after the eighth point.
    for (Integer t = 0; t < NumValues; ++t) Add(Random(1000) + 1, *labels[t % 8]);
}

void TPieSeries::PrepareForGallery(bool IsEnabled) {
    TCircledSeries::PrepareForGallery(IsEnabled);
    FillSampleValues(8);
    if (TCustomAxisPanel* chart = Chart()) chart->Set3DPercent(75);
    Marks()->Callout()->SetLength(0);
    Marks()->SetDrawEvery(1);
    Gradient()->SetVisible(true);
    DisableRotation();
    SetColorEachPoint(IsEnabled);
}

void TPieSeries::GalleryChanged3D(bool Value) {
    TCircledSeries::GalleryChanged3D(Value);
    DisableRotation();
    // The circle is forced round in 2-D or without a chart; in 3-D the pie may be an ellipse.
    SetCircled(FParentChart == nullptr || !FParentChart->View3D());
}

// ---- registration

void RegisterDiaPieSeries() {
    RegisterDiaSeries(ClassOf<TPieSeries>(), &DiaMsg_GalleryPie, &DiaMsg_GalleryStandard, 1);
}
