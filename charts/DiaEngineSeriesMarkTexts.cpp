// The series' mark and legend texts, drawing its marks and legend symbols, and the gallery.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "charts/DiaAxisPanel.h"
#include "charts/canvas/DiaDateTimeSteps.h"
#include "charts/canvas/Diaconst.h"
#include "charts/canvas/Diahtml.h"
#include "platform/rtl/Convert.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"

namespace {

String ReplaceSeparator(String Text, char From, char To) {
    for (char& c : Text)
        if (c == From) c = To;
    return Text;
}

// The widths of the marks of values, by the value's bits: open addressing in a table
// kept at most half full, small enough to stay in the cache for the few hundred values a
// series' points take, as each point's value is looked up.
class TWidthsByValue {
public:
    // The width kept for Value, -1 until one is set through the reference.
    Integer& Find(double Value) {
        std::uint64_t key;
        std::memcpy(&key, &Value, sizeof key);
        for (std::size_t at = Slot(key);; at = (at + 1) & (FSlots.size() - 1)) {
            TSlot& slot = FSlots[at];
            if (slot.Used && slot.Key == key) return slot.Width;
            if (slot.Used) continue;
            if (2 * (FUsed + 1) > FSlots.size()) {
                Grow();
                return Find(Value);
            }
            slot = {key, -1, true};
            ++FUsed;
            return slot.Width;
        }
    }

private:
    struct TSlot {
        std::uint64_t Key = 0;
        Integer Width = -1;
        bool Used = false;
    };
    // The top bits of the key times the golden ratio: every bit of the key moves them.
    std::size_t Slot(std::uint64_t Key) const { return std::size_t((Key * 0x9E3779B97F4A7C15ull) >> FShift); }
    void Grow() {
        std::vector<TSlot> old(FSlots.size() * 2);
        old.swap(FSlots);
        --FShift;
        FUsed = 0;
        for (const TSlot& slot : old) {
            if (!slot.Used) continue;
            double value;
            std::memcpy(&value, &slot.Key, sizeof value);
            Find(value) = slot.Width;
        }
    }

    std::vector<TSlot> FSlots = std::vector<TSlot>(256);
    int FShift = 64 - 8;  // 2 to the power of 64 - FShift slots
    std::size_t FUsed = 0;
};

} // namespace

// ---- mark texts

String TChartSeries::MarkPercent(Integer ValueIndex, bool AddTotal) {
    const double total = FMandatory->TotalABS();
    const double percent = total == 0 ? 100 : std::abs(GetMarkValue(ValueIndex)) * 100 / total;
    String text = FormatFloat(FPercentFormat, percent);
    if (AddTotal) {
        const String format = FMarks->MultiLine() ? DiaMsg_DefaultPercentOf2 : DiaMsg_DefaultPercentOf;
        text = Format(format, text.c_str(), FormatFloat(FValueFormat, total).c_str());
    }
    return text;
}

String TChartSeries::MarkXText(Integer ValueIndex) {
    const double x = FNotMandatory->Value(ValueIndex);
    return FGetHorizAxis != nullptr ? FGetHorizAxis->LabelValue(x) : FormatFloat(FValueFormat, x);
}

String TChartSeries::GetMarkText(Integer ValueIndex) {
    String text;
    TMarksItem* item = FMarks->Items().Find(ValueIndex);
    if (item != nullptr && item->HasText() && item->Text()->Count() > 0) {
        for (Integer t = 0; t < item->Text()->Count(); ++t) {
            if (t > 0) text += "\r\n";
            text += item->Text()->Strings(t);
        }
    } else {
        const String s = FMarks->MultiLine() ? String(1, DiaLineSeparator) : String(" ");
        auto value = [&] { return FormatFloat(FValueFormat, GetMarkValue(ValueIndex)); };
        auto label = [&] {
            String own = XLabel(ValueIndex);
            return own.empty() ? value() : own;
        };
        switch (FMarks->Style()) {
        case smsValue: text = value(); break;
        case smsPercent: text = MarkPercent(ValueIndex); break;
        case smsLabel: text = label(); break;
        case smsLabelPercent: text = label() + s + MarkPercent(ValueIndex); break;
        case smsLabelValue: text = label() + s + value(); break;
        case smsLegend:
            if (TCustomAxisPanel* chart = Chart()) text = chart->FormattedValueLegend(this, ValueIndex);
            if (!FMarks->MultiLine()) text = ReplaceSeparator(text, DiaColumnSeparator, ' ');
            break;
        case smsPercentTotal: text = MarkPercent(ValueIndex, true); break;
        case smsLabelPercentTotal: text = label() + s + MarkPercent(ValueIndex, true); break;
        case smsXValue: text = MarkXText(ValueIndex); break;
        case smsXY: text = MarkXText(ValueIndex) + s + value(); break;
        case smsSeriesTitle: text = SeriesTitleOrName(this); break;
        case smsPointIndex: text = IntToStr(ValueIndex); break;
        case smsPercentRelative: {
            const double first = GetMarkValue(0);
            const double percent = ValueIndex == 0 || first == 0 ? 100 : GetMarkValue(ValueIndex) * 100 / first;
            text = FormatFloat(FPercentFormat, percent);
            break;
        }
        }
    }
    if (OnGetMarkText) OnGetMarkText(this, ValueIndex, text);
    return text;
}

// ---- legend texts

String TChartSeries::LegendString(Integer LegendIndex, TLegendTextStyle Style) {
    const Integer index = LegendToValueIndex(LegendIndex);
    const String label = XLabel(index);
    const double value = GetMarkValue(index);
    const String valueText = FMandatory->DateTime()
                                 ? FormatDateTime(DateTimeDefaultFormat(value), TDateTime(value))
                                 : FormatFloat(FValueFormat, value);
    const double total = FMandatory->TotalABS();
    const String percentText = FormatFloat(FPercentFormat, total == 0 ? 100 : value * 100 / total);
    const double x = FXValues->Value(index);
    const String xText = FGetHorizAxis != nullptr ? FGetHorizAxis->LabelValue(x) : FormatFloat(FValueFormat, x);
    const String k(1, DiaColumnSeparator);
    switch (Style) {
    case ltsPlain: return label;
    case ltsLeftValue: return label.empty() ? valueText : valueText + k + label;
    case ltsRightValue: return label.empty() ? valueText : label + k + valueText;
    case ltsLeftPercent: return label.empty() ? percentText : percentText + k + label;
    case ltsRightPercent: return label.empty() ? percentText : label + k + percentText;
    case ltsXValue: return xText;
    case ltsValue: return valueText;
    case ltsPercent: return percentText;
    case ltsXAndValue: return xText + k + valueText;
    case ltsXAndPercent: return xText + k + percentText;
    }
    return label;
}

// ---- marks

void TChartSeries::CalculateMarkPosition(TDiaCustomShape* Shape, const String& Text, Integer X, Integer Y,
                                         TSeriesMarkPosition& Position) {
    TCustomAxisPanel* chart = Chart();
    TCanvas3D* canvas = chart->Canvas();
    canvas->AssignFont(Shape->Font());
    TView3DOptions* view = chart->View3DOptions();
    if (chart->View3D() && !canvas->Supports3DText() && view->ZoomText() && view->Zoom() != 100) {
        const Integer size = Shape->Font()->Size();
        canvas->Font()->SetSize(std::max(1, Integer(std::nearbyint(size * view->Zoom() / 100.0))));
    }
    const Integer fontHeight = canvas->FontHeight();
    Integer width = 0, height = 0;
    if (Shape->TextFormat() == ttfHtml) {
        const TSize extent = HtmlTextExtent(canvas, Text);
        width = extent.cx;
        height = extent.cy;
    } else {
        Integer lines = 0;
        width = chart->MultiLineTextWidth(Text, lines);
        height = lines * fontHeight;
    }
    FMarks->Margins()->Calculate(width, height, fontHeight);
    width += FMarks->Margins()->HorizSize();
    height += FMarks->Margins()->VertSize();
    if (FMarks->HasSymbol() && FMarks->Symbol()->ShouldDraw()) width += fontHeight - 4;
    const Integer grow = Shape->Frame()->Visible() ? Shape->Frame()->Width() - 1 : 1;
    width += grow;
    height += grow;
    Position.BoxWidth = width;
    Position.BoxHeight = height;
    if (FMarks->HasSymbol()) FMarks->Symbol()->ShapeBounds = TRect{0, 0, fontHeight, fontHeight};
    FMarks->Positions().MoveTo(&Position, X, Y);
}

void TChartSeries::DrawMark(Integer ValueIndex, const String& Text, TSeriesMarkPosition* Position) {
    FMarks->InternalDraw(ValueIndex, GetValueColor(ValueIndex), Text, *Position);
}

void TChartSeries::DrawMarks() {
    if (FFirstVisibleIndex < 0) return;
    TSeriesMarkPosition scratch;
    const Int64 every = std::max(1, FMarks->DrawEvery());
    // Marks go on the points whose index is a multiple of DrawEvery, counted from the
    // series' first point, not from the first one in view.
    for (Int64 t = (FFirstVisibleIndex + every - 1) / every * every; t <= FLastVisibleIndex; t += every) {
        const Integer index = Integer(t);
        if (IsNull(index)) continue;
        const String text = GetMarkText(index);
        if (text.empty()) continue;
        TDiaCustomShape* item = FMarks->Items().Find(index);
        if (item == nullptr) item = FMarks.get();
        if (!item->Visible()) continue;
        CalculateMarkPosition(item, text, CalcXPos(index), CalcYPos(index), scratch);
        DrawMark(index, text, &scratch);
    }
}

Integer TChartSeries::MaxMarkWidth() {
    Integer widest = 0;
    // With the marks hidden only points with a mark item of their own can count.
    const Integer count = FMarks->Visible() ? Count() : std::min(Count(), FMarks->Items().Count());
    if (const Integer byLayout = MaxValueMarkWidthByLayout(count); byLayout >= 0) return byLayout;
    // Points share few texts: each text is measured once. A text made of the value alone
    // (or of the label) is not even made again for a value (label) already seen.
    std::unordered_map<String, Integer> measured;
    TWidthsByValue byValue;
    std::unordered_map<String, Integer> byLabel;
    const bool plainTexts = !OnGetMarkText;
    auto widthOf = [&](const String& Text) {
        auto found = measured.find(Text);
        if (found == measured.end()) found = measured.emplace(Text, FMarks->TextWidthOf(Text)).first;
        return found->second;
    };
    for (Integer t = 0; t < count; ++t) {
        TMarksItem* own = FMarks->Items().Find(t);
        TDiaCustomShape* item = own != nullptr ? static_cast<TDiaCustomShape*>(own) : FMarks.get();
        if (!item->Visible()) continue;
        const bool plain = plainTexts && (own == nullptr || !own->HasText() || own->Text()->Count() == 0);
        Integer width;
        if (plain && FMarks->Style() == smsValue) {
            Integer& known = byValue.Find(GetMarkValue(t));
            if (known < 0) known = widthOf(GetMarkText(t));
            width = known;
        } else if (plain && FMarks->Style() == smsLabel && !XLabel(t).empty()) {
            const String label = XLabel(t);
            auto found = byLabel.find(label);
            if (found == byLabel.end()) found = byLabel.emplace(label, widthOf(GetMarkText(t))).first;
            width = found->second;
        } else {
            width = widthOf(GetMarkText(t));
        }
        widest = std::max(widest, width);
    }
    return widest;
}

// The canvas measures a text by the advances of its glyphs, in its own units. Where the
// ten digits measure alike one by one, the value texts of one layout (one section of the
// format, a minus or none, as many digits before and after the separator) are taken as
// wide as each other, so one text of each layout is made and measured, whatever the
// values. The digits are compared as measured: under a mapping whose unit spans several
// pixels, advances that differ by less than a unit measure alike, and the texts of one
// layout may differ by what the rounding hid. Most values need
// not even their layout: the texts of a value's bracket (its sign and size) are no wider
// than the widest of a few examples, and once a mark that wide is found, the values of
// that bracket cannot pass it.
Integer TChartSeries::MaxValueMarkWidthByLayout(Integer Count) {
    if (OnGetMarkText || FMarks->Style() != smsValue || !FMarks->Visible() || FMarks->Items().Count() > 0) return -1;
    const Integer digitWidth = FMarks->TextWidthOf("0");
    for (char digit = '1'; digit <= '9'; ++digit)
        if (FMarks->TextWidthOf(String(1, digit)) != digitWidth) return -1;
    const TFloatPicture picture(FValueFormat);
    struct TKnownWidth {
        Int64 Key;
        Integer Width;
    };
    std::vector<TKnownWidth> layouts, brackets;
    auto find = [](std::vector<TKnownWidth>& Known, Int64 Key) {
        return std::find_if(Known.begin(), Known.end(), [Key](const TKnownWidth& K) { return K.Key == Key; });
    };
    auto widthOf = [&](Double Value) {
        const Int64 layout = picture.Layout(Value);
        if (layout < 0) return FMarks->TextWidthOf(picture.Format(Value));
        auto known = find(layouts, layout);
        if (known == layouts.end()) known = layouts.insert(known, {layout, FMarks->TextWidthOf(picture.Format(Value))});
        return known->Width;
    };
    auto boundOf = [&](Int64 Bracket) {
        auto known = find(brackets, Bracket);
        if (known != brackets.end()) return known->Width;
        Integer bound = 0;
        for (Double example : picture.BracketExamples(Bracket)) bound = std::max(bound, widthOf(example));
        brackets.push_back({Bracket, bound});
        return bound;
    };
    // The widths of values already met: many series repeat a few hundred values.
    TWidthsByValue byValue;
    Integer widest = 0, bound = 0;
    Int64 lastBracket = -1;
    for (Integer t = 0; t < Count; ++t) {
        const Double value = GetMarkValue(t);
        const Int64 bracket = picture.Bracket(value);
        if (bracket >= 0) {
            if (bracket != lastBracket) bound = boundOf(bracket);
            lastBracket = bracket;
            if (bound <= widest) continue;
        }
        Integer& known = byValue.Find(value);
        if (known < 0) known = widthOf(value);
        widest = std::max(widest, known);
    }
    return widest;
}

// ---- legend symbols

void TChartSeries::DrawLegendShape(Integer, const TRect& Rect) {
    if (TCustomAxisPanel* chart = Chart()) chart->DrawLegendShape(Rect);
}

void TChartSeries::DrawLegend(Integer ValueIndex, const TRect& Rect) {
    TCustomAxisPanel* chart = Chart();
    if (chart == nullptr || (ValueIndex == -1 && FColorEachPoint)) return;
    const bool oldRepaint = chart->AllowRepaint;
    chart->AllowRepaint = false;
    TCanvas3D* canvas = chart->Canvas();
    const TColor colour = ValueIndex == -1 ? SeriesColor() : LegendItemColor(ValueIndex);
    canvas->Brush()->SetColor(colour);
    if (colour != clNone) {
        TColor back = chart->LegendColor;
        TBrushStyle style = Brush()->Style();
        canvas->AssignVisiblePen(Pen());
        PrepareLegendCanvas(ValueIndex, back, style);
        if (chart->LegendPen != nullptr) canvas->AssignVisiblePen(chart->LegendPen);
        if (back == clDefault) back = chart->LegendColor == clDefault ? chart->Color() : chart->LegendColor;
        const TBrushStyle oldStyle = Brush()->Style();
        const bool restyle = oldStyle != style && !Brush()->HasGraphic();
        if (restyle) Brush()->SetStyle(style);
        chart->SetBrushCanvas(colour, Brush(), back);
        DrawLegendShape(ValueIndex, Rect);
        if (restyle) Brush()->SetStyle(oldStyle);
    }
    chart->AllowRepaint = oldRepaint;
}

// ---- gallery

void TChartSeries::PrepareForGallery(bool IsEnabled) {
    FillSampleValues(4);
    FMarks->SetVisible(false);
    FMarks->Font()->SetSize(7);
    FMarks->SetArrowLength(4);
    FMarks->SetDrawEvery(2);
    FColorEachPoint = true;
    TCustomAxisPanel* chart = Chart();
    if (!IsEnabled) SetSeriesColor(TColor(0xC0C0C0));
    else if (chart != nullptr)
        SetSeriesColor(chart->GetDefaultColor(chart->SeriesCount() > 0 && chart->GetSeries(0) == this ? clDiaGallery1
                                                                                                         : clDiaGallery2));
}

void TChartSeries::CreateSubGallery(const std::function<void(const String& Caption)>& AddSubChart) {
    if (AddSubChart) AddSubChart(DiaMsg_Normal);
}
