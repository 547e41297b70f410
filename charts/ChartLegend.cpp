// The legend's properties, its symbol column and rows, the positioned shape, and what
// the legend lists: its style, its series, its row texts and row height.
#include <cmath>

#include "charts/Chart.h"
#include "charts/DiaEngine.h"
#include "charts/canvas/Diaconst.h"

// ---- the positioned shape

void TDiaCustomShapePosition::Assign(TPersistent* Source) {
    if (auto* source = dynamic_cast<TDiaCustomShapePosition*>(Source)) {
        FCustomPosition = source->FCustomPosition;
        // Only a custom position is taken over, and this shape keeps its own size: a 100 by 40
        // shape given a source at 10, 20 ends with Right 110 and Bottom 60.
        if (FCustomPosition) {
            const Integer w = ShapeBounds.Right - ShapeBounds.Left, h = ShapeBounds.Bottom - ShapeBounds.Top;
            ShapeBounds.Left = source->Left();
            ShapeBounds.Top = source->Top();
            ShapeBounds.Right = ShapeBounds.Left + w;
            ShapeBounds.Bottom = ShapeBounds.Top + h;
        }
    }
    TDiaCustomShape::Assign(Source);
}

void TDiaCustomShapePosition::SetCustomPosition(bool Value) {
    // With a parent the change goes through its property setter, which receives the field itself;
    // a shape without a parent just stores the value.
    if (FParent != nullptr) FParent->SetBooleanProperty(FCustomPosition, Value);
    else FCustomPosition = Value;
}

// Moves the shape without resizing it, so the width has to be measured before Left changes: with
// edges 10 and 60, a new left of 30 puts the right edge at 80. Setting a side also switches the
// shape to a custom position.
void TDiaCustomShapePosition::SetLeft(Integer Value) {
    const Integer w = ShapeBounds.Right - ShapeBounds.Left;
    SetCustomPosition(true);
    if (FParent != nullptr) FParent->SetIntegerProperty(ShapeBounds.Left, Value);
    else ShapeBounds.Left = Value;
    ShapeBounds.Right = ShapeBounds.Left + w;
}

// Works as SetLeft does, keeping the height instead of the width.
void TDiaCustomShapePosition::SetTop(Integer Value) {
    const Integer h = ShapeBounds.Bottom - ShapeBounds.Top;
    SetCustomPosition(true);
    if (FParent != nullptr) FParent->SetIntegerProperty(ShapeBounds.Top, Value);
    else ShapeBounds.Top = Value;
    ShapeBounds.Bottom = ShapeBounds.Top + h;
}

// ---- gradient and symbol

TChartLegendGradient::TChartLegendGradient(TNotifyEvent ChangeEvent) : TDiaGradient(nullptr) {
    SetDirection(gdRightLeft);
    SetEndColor(clWhite);
    SetStartColor(TColor(0xC0C0C0));
    // Attached last, after the defaults are set, so building the gradient does not notify an owner
    // that may itself be under construction.
    OnChange = std::move(ChangeEvent);
}

TLegendSymbol::TLegendSymbol(TCustomChartLegend* ALegend) : FLegend(ALegend) {
    // The callback captures this symbol. That holds because gradient, pen and shadow are owned by
    // it and do not outlive it.
    auto changed = [this](TObject*) { Repaint(); };
    FGradient = std::make_unique<TDiaGradient>(changed);
    FPen = std::make_unique<TChartPen>(changed);
    FShadow = std::make_unique<TDiaShadow>(changed);
    FShadow->InitValues(FShadow->Color(), 3);
}

TLegendSymbol::~TLegendSymbol() = default;

void TLegendSymbol::Repaint() {
    if (FLegend != nullptr) FLegend->RepaintLegend();
}

void TLegendSymbol::Assign(TPersistent* Source) {
    auto* s = dynamic_cast<TLegendSymbol*>(Source);
    // A source of another type, or null, is left to the base class.
    if (s == nullptr) return TPersistent::Assign(Source);
    FContinuous = s->FContinuous;
    FDefaultPen = s->FDefaultPen;
    // Gradient, pen and shadow are copied by content, so this symbol keeps its own objects;
    // FLegend is not copied either and still points to its own legend.
    FGradient->Assign(s->FGradient.get());
    FPen->Assign(s->FPen.get());
    FPosition = s->FPosition;
    FShadow->Assign(s->FShadow.get());
    FSquared = s->FSquared;
    FVisible = s->FVisible;
    FWidth = s->FWidth;
    FWidthUnits = s->FWidthUnits;
}

// The first rule that applies wins: hidden gives 0, squared follows the row height, then a width
// in pixels, and last a percentage of the text width. A text of 80 with FWidth 20 gives 16.
Integer TLegendSymbol::CalcWidth(Integer TextWidth) const {
    if (!FVisible) return 0;
    if (FSquared) return FLegend->CalcItemHeight() - 5;
    if (FWidthUnits == lcsPixels) return FWidth;
    return Integer(std::lround(TextWidth * FWidth * 0.01));
}

void TLegendSymbol::Draw(TColor Color, TRect Rect) {
    TCustomDiaPanel* panel = FLegend->ParentChart();
    if (panel == nullptr) return;
    TCanvas3D* canvas = panel->Canvas();
    if (FShadow->Visible() && FShadow->Size() != 0) FShadow->Draw(canvas, Rect);
    // With the default pen, the pen that the caller has set on the canvas stays in use.
    if (!FDefaultPen) canvas->AssignVisiblePen(FPen.get());
    if (FGradient->Visible()) {
        FGradient->SetEndColor(Color);
        FGradient->Draw(canvas, Rect);
        canvas->Brush()->SetStyle(bsClear);
    } else {
        canvas->Brush()->SetColor(Color);
    }
    // Without an outline the rectangle is widened by a pixel at the right and bottom to make up
    // for the missing line. If the brush is clear too, there is nothing to draw.
    if (canvas->Pen()->Style() == psClear) {
        if (canvas->Brush()->Style() == bsClear) return;
        ++Rect.Right;
        ++Rect.Bottom;
    }
    canvas->DoRectangle(Rect);
}

// ---- rows

void TLegendItem::SetText(const String& Value) {
    if (FText == Value) return;
    FText = Value;
    // Marks the rows as edited by hand. An equal text returns earlier, so it neither sets this
    // mark nor repaints.
    FLegend->Items()->Custom = true;
    FLegend->RepaintLegend();
}

void TLegendItem::SetText2(const String& Value) {
    if (FText2 == Value) return;
    FText2 = Value;
    FLegend->Items()->Custom = true;
    FLegend->RepaintLegend();
}

TLegendItem* TLegendItems::Get(Integer Index) {
    // The list grows on demand and rows are created when first asked for, so asking for row 4 of
    // an empty list leaves rows 0 to 3 as null entries. Index must not be negative. The list owns
    // the row; its address survives later growth.
    if (Index >= Count()) FItems.resize(Index + 1);
    if (!FItems[Index]) FItems[Index] = std::make_unique<TLegendItem>(FLegend);
    return FItems[Index].get();
}

void TLegendItems::Clear() {
    ClearItems();
    FLegend->RepaintLegend();
}

// ---- the legend

TCustomChartLegend::TCustomChartLegend(TCustomDiaPanel* APanel) : TDiaCustomShapePosition(APanel) {
    FSymbol = std::make_unique<TLegendSymbol>(this);
    // FParent is read when the pen changes, not when the callback is made, so a later change of
    // parent is respected.
    FDividingLines = std::make_unique<TChartHiddenPen>([this](TObject* Sender) {
        if (FParent != nullptr) FParent->CanvasChanged(Sender);
    });
    FTitle = std::make_unique<TLegendTitle>(APanel);
    FItems = std::make_unique<TLegendItems>(this);
}

TCustomChartLegend::~TCustomChartLegend() = default;

// Null when there is no parent or the parent is a panel but not a chart, which is why the callers
// test the result.
TCustomChart* TCustomChartLegend::Chart() const { return dynamic_cast<TCustomChart*>(FParent); }

void TCustomChartLegend::Assign(TPersistent* Source) {
    // FSeries, the rows and EffectiveStyle are not copied here, so the legend keeps its own series
    // and texts. The base class is called in either case and takes over the position and shape.
    if (auto* s = dynamic_cast<TCustomChartLegend*>(Source)) {
        FAlignment = s->FAlignment;
        FCheckBoxes = s->FCheckBoxes;
        FCheckBoxesStyle = s->FCheckBoxesStyle;
        FCurrentPage = s->FCurrentPage;
        FDividingLines->Assign(s->FDividingLines.get());
        FFirstValue = s->FFirstValue;
        FFontSeriesColor = s->FFontSeriesColor;
        FHorizMargin = s->FHorizMargin;
        FInverted = s->FInverted;
        FLeftPercent = s->FLeftPercent;
        FLegendStyle = s->FLegendStyle;
        FMaxNumRows = s->FMaxNumRows;
        FPositionUnits = s->FPositionUnits;
        FResizeChart = s->FResizeChart;
        FSymbol->Assign(s->FSymbol.get());
        FTextStyle = s->FTextStyle;
        FTitle->Assign(s->FTitle.get());
        FTopPos = s->FTopPos;
        FTopPercent = s->FTopPercent;
        FVertMargin = s->FVertMargin;
        FVertSpacing = s->FVertSpacing;
    }
    TDiaCustomShapePosition::Assign(Source);
}

void TCustomChartLegend::SetBool(bool& Field, bool Value) {
    if (FParent != nullptr) FParent->SetBooleanProperty(Field, Value);
    else Field = Value;
}

void TCustomChartLegend::SetInt(Integer& Field, Integer Value) {
    if (FParent != nullptr) FParent->SetIntegerProperty(Field, Value);
    else Field = Value;
}

void TCustomChartLegend::SetFirstValue(Integer Value) {
    // Checked before the field is touched, so a rejected value leaves the legend unchanged.
    if (Value < 0) throw LegendException(DiaMsg_LegendFirstValue);
    SetInt(FFirstValue, Value);
}

void TCustomChartLegend::SetLegendStyle(TLegendStyle Value) {
    if (FLegendStyle == Value) return;
    FLegendStyle = Value;
    // Updated at once, because the row count and row texts go by EffectiveStyle and not by
    // FLegendStyle.
    EffectiveStyle = CalcLegendStyle();
    Repaint();
}

void TCustomChartLegend::SetSeries(TChartSeries* Value) {
    // Only the pointer is stored. Null gives the choice back to GetLegendSeries.
    FSeries = Value;
    Repaint();
}

void TCustomChartLegend::SetCheckBoxesStyle(TCheckBoxesStyle Value) {
    if (FCheckBoxesStyle == Value) return;
    FCheckBoxesStyle = Value;
    // Radio buttons permit one choice, so the first active series listed in the legend stays on
    // and the later ones are turned off. Series kept out of the legend are not touched: with A, B
    // and C active and B not listed, only C goes off.
    if (Value == cbsRadio) {
        if (TCustomChart* chart = Chart()) {
            bool first = true;
            for (Integer t = 0; t < chart->SeriesCount(); ++t) {
                TChartSeries* s = chart->GetSeries(t);
                if (!s->Active() || !s->ShowInLegend()) continue;
                if (first) first = false;
                else s->SetActive(false);
            }
        }
    }
    Repaint();
}

bool TCustomChartLegend::ShouldDraw() const {
    TCustomChart* chart = Chart();
    // Check boxes keep the legend on screen with no active series; otherwise the user could not
    // switch a series on again.
    return Visible() && (HasCheckBoxes() || (chart != nullptr && chart->CountActiveSeries() > 0));
}

TLegendStyle TCustomChartLegend::CalcLegendStyle() const {
    if (FLegendStyle != lsAuto) return FLegendStyle;
    // In the automatic style check boxes force a list of series, since each box belongs to one.
    // Without them, two or more active series are listed by name and a single one by its values.
    if (FCheckBoxes) return lsSeries;
    TCustomChart* chart = Chart();
    return chart != nullptr && chart->CountActiveSeries() >= 2 ? lsSeries : lsValues;
}

TChartSeries* TCustomChartLegend::GetLegendSeries() const {
    // A series set by SetSeries comes first, then the chart's own first choice, then the first
    // active series shown in the legend.
    if (FSeries != nullptr) return FSeries;
    TCustomChart* chart = Chart();
    if (chart == nullptr) return nullptr;
    TChartSeries* first = chart->GetASeries();
    if (first != nullptr && first->ShowInLegend()) return first;
    for (Integer t = 0; t < chart->SeriesCount(); ++t) {
        TChartSeries* s = chart->GetSeries(t);
        if (s->Active() && s->ShowInLegend()) return s;
    }
    // May be null or a series not shown in the legend, so callers have to test for both, as
    // CalcItemCount does.
    return first;
}

TChartSeries* TCustomChartLegend::ShownSeries(Integer Index) const {
    TCustomChart* chart = Chart();
    // Without check boxes only active series count. This must agree with the count in
    // CalcItemCount, or row numbers and series drift apart.
    return chart == nullptr ? nullptr : chart->SeriesLegend(Index, !FCheckBoxes);
}

Integer TCustomChartLegend::CalcItemCount() const {
    TCustomChart* chart = Chart();
    if (chart == nullptr) return 0;
    Integer n = 0;
    switch (EffectiveStyle) {
        case lsSeriesGroups:
            n = chart->SeriesGroups()->Count();
            break;
        case lsValues: {
            TChartSeries* s = GetLegendSeries();
            n = s != nullptr && s->ShowInLegend() ? s->CountLegendItems() : 0;
            break;
        }
        default:
            for (Integer t = 0; t < chart->SeriesCount(); ++t) {
                TChartSeries* s = chart->GetSeries(t);
                if (s->ShowInLegend() && (FCheckBoxes || s->Active())) ++n;
            }
    }
    // FFirstValue rows are skipped at the start: 5 items with FFirstValue 2 leave 3, and with 7
    // the result is 0, not negative.
    return std::max(0, n - FFirstValue);
}

String TCustomChartLegend::FormattedValue(TChartSeries* ASeries, Integer ValueIndex) const {
    if (ValueIndex == -1 || ASeries == nullptr) return "";
    String text = ASeries->LegendString(ValueIndex, FTextStyle);
    // A legend text fills one row, so line breaks in it become spaces.
    for (char& c : text)
        if (c == DiaLineSeparator) c = ' ';
    return text;
}

String TCustomChartLegend::FormattedLegend(Integer Index) {
    TCustomChart* chart = Chart();
    if (chart == nullptr) return "";
    switch (EffectiveStyle) {
        case lsSeries:
            return chart->SeriesTitleLegend(Index, !FCheckBoxes);
        case lsValues:
            return chart->FormattedValueLegend(GetLegendSeries(), Index);
        case lsLastValues: {
            TChartSeries* s = ShownSeries(Index);
            // The last value is the item at count - 1, so a series without items passes -1, which
            // FormattedValue turns into an empty text.
            return s == nullptr ? String() : chart->FormattedValueLegend(s, s->CountLegendItems() - 1);
        }
        case lsSeriesGroups:
            return Index < chart->SeriesGroups()->Count() ? chart->SeriesGroups()->Get(Index)->Name() : String();
        default:
            return "";
    }
}

Integer TCustomChartLegend::CalcItemHeight() {
    if (FParent == nullptr) return 0;
    // Measured with the font now set on the canvas, so the legend's font has to be selected first.
    // A font height of 13 with check boxes becomes 17; a spacing of 2 and a dividing line of 1 in
    // a vertical legend make it 20.
    Integer h = FParent->Canvas()->FontHeight();
    if (HasCheckBoxes()) h = std::max(h, Integer(17));
    h += FVertSpacing;
    if (GetVertical() && FDividingLines->Visible()) h += FDividingLines->Width();
    return h;
}

Integer TCustomChartLegend::FirstItemTop() const {
    Integer top = ShapeBounds.Top;
    // Needs TitleShown and FTitleHeight to be up to date. From a top of 10, a title of 15 puts the
    // first row at 27, and an opaque title with a visible shadow of 3 at 30. The shadow's size is
    // taken as absolute, so one that falls upwards adds room as well.
    if (TitleShown) {
        top += FTitleHeight + 2;
        if (!FTitle->Transparent() && FTitle->Shadow()->Visible()) top += std::abs(FTitle->Shadow()->VertSize());
    }
    return top;
}
