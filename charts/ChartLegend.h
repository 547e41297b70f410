#pragma once
// The chart's legend: the framed box beside or above the plot listing the series (symbol
// and title) or the values of one series (symbol, label, value), optionally with check
// boxes; its symbol column, its rows as drawn, its title box, and the positioned shape
// that legend and titles share.
#include <array>
#include <memory>
#include <utility>
#include <vector>

#include "charts/DiaSeries.h"
#include "charts/canvas/DiaShape.h"
#include "platform/rtl/StringList.h"

class TCustomChart;
class TCustomChartLegend;

RTL_EXCEPTION_CLASS(LegendException, Exception)

enum TLegendAlignment : int { laLeft, laRight, laTop, laBottom };
enum TLegendStyle : int { lsAuto, lsSeries, lsValues, lsLastValues, lsSeriesGroups };
enum TLegendSymbolPosition : int { spLeft, spRight };
enum TLegendSymbolSize : int { lcsPercent, lcsPixels };
enum TCheckBoxesStyle : int { cbsCheck, cbsRadio };

// A shape the user may place: writing Left or Top fixes it there.
class TDiaCustomShapePosition : public TDiaCustomShape {
public:
    using TDiaCustomShape::TDiaCustomShape;
    void Assign(TPersistent* Source) override;

    bool CustomPosition() const { return FCustomPosition; }
    void SetCustomPosition(bool Value);
    Integer Left() const { return ShapeBounds.Left; }
    // Moves the box (keeping its size) and sets CustomPosition.
    void SetLeft(Integer Value);
    Integer Top() const { return ShapeBounds.Top; }
    void SetTop(Integer Value);
    bool IsCustomStored() const { return FCustomPosition != FDefaultCustom; }

protected:
    bool FCustomPosition = false;
    bool FDefaultCustom = false;
};

// The legend's gradient: silver to white from right to left.
class TChartLegendGradient : public TDiaGradient {
public:
    explicit TChartLegendGradient(TNotifyEvent ChangeEvent = nullptr);
};

using TLegendSymbolDrawEvent =
    std::function<void(class TLegendSymbol* Sender, TChartSeries* Series, Integer ValueIndex, const TRect& Rect)>;

// The symbol column of the legend.
class TLegendSymbol : public TPersistent {
public:
    explicit TLegendSymbol(TCustomChartLegend* ALegend);
    ~TLegendSymbol() override;
    void Assign(TPersistent* Source) override;
    const TPropList& PublishedProperties() const override;

    bool Continuous() const { return FContinuous; }
    void SetContinuous(bool Value) { Change(FContinuous, Value); }
    bool DefaultPen() const { return FDefaultPen; }
    void SetDefaultPen(bool Value) { Change(FDefaultPen, Value); }
    TDiaGradient* Gradient() const { return FGradient.get(); }
    void SetGradient(TDiaGradient* Value) { FGradient->Assign(Value); }
    TChartPen* Pen() const { return FPen.get(); }
    void SetPen(TChartPen* Value) { FPen->Assign(Value); }
    TLegendSymbolPosition Position() const { return FPosition; }
    void SetPosition(TLegendSymbolPosition Value) { Change(FPosition, Value); }
    TDiaShadow* Shadow() const { return FShadow.get(); }
    void SetShadow(TDiaShadow* Value) { FShadow->Assign(Value); }
    bool Squared() const { return FSquared; }
    void SetSquared(bool Value) { Change(FSquared, Value); }
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value) { Change(FVisible, Value); }
    Integer Width() const { return FWidth; }
    void SetWidth(Integer Value) { Change(FWidth, Value); }
    TLegendSymbolSize WidthUnits() const { return FWidthUnits; }
    void SetWidthUnits(TLegendSymbolSize Value) { Change(FWidthUnits, Value); }

    // The symbol width in pixels for a text TextWidth pixels wide.
    Integer CalcWidth(Integer TextWidth) const;
    // The plain symbol (no series) in Color over Rect.
    void Draw(TColor Color, TRect Rect);

    TLegendSymbolDrawEvent OnDraw;

private:
    template <typename T>
    void Change(T& Field, T Value) {
        if (Field != Value) {
            Field = Value;
            Repaint();
        }
    }
    void Repaint();

    TCustomChartLegend* FLegend;
    bool FContinuous = false;
    bool FDefaultPen = true;
    std::unique_ptr<TDiaGradient> FGradient;
    std::unique_ptr<TChartPen> FPen;
    TLegendSymbolPosition FPosition = spLeft;
    std::unique_ptr<TDiaShadow> FShadow;
    bool FSquared = false;
    bool FVisible = true;
    Integer FWidth = 20;
    TLegendSymbolSize FWidthUnits = lcsPercent;
};

// One row as drawn. Editing its texts freezes the legend's rows (see TLegendItems).
class TLegendItem : public TPersistent {
public:
    explicit TLegendItem(TCustomChartLegend* ALegend) : FLegend(ALegend) {}

    Integer Align = 0;
    Integer Left = 0;
    Integer Top = 0;
    TRect SymbolRect{};
    const String& Text() const { return FText; }
    void SetText(const String& Value);
    const String& Text2() const { return FText2; }
    void SetText2(const String& Value);
    // Stores without freezing the rows (the legend's own bookkeeping).
    void Store(const String& AText, const String& AText2) {
        FText = AText;
        FText2 = AText2;
    }

private:
    TCustomChartLegend* FLegend;
    String FText, FText2;
};

// The rows of the last draw; once Custom, kept and drawn as they are.
class TLegendItems {
public:
    explicit TLegendItems(TCustomChartLegend* ALegend) : FLegend(ALegend) {}
    // Grows the list up to Index and makes the item on first access.
    TLegendItem* Get(Integer Index);
    // Whether Index holds an item already.
    bool Holds(Integer Index) const { return Index >= 0 && Index < Count() && FItems[Index] != nullptr; }
    Integer Count() const { return Integer(FItems.size()); }
    void ClearItems() { FItems.clear(); }
    // ClearItems and a repaint of the legend.
    void Clear();
    bool Custom = false;

private:
    TCustomChartLegend* FLegend;
    std::vector<std::unique_ptr<TLegendItem>> FItems;
};

// The title box at the top of the legend: bold lines, transparent by default.
class TLegendTitle : public TDiaShape {
public:
    explicit TLegendTitle(TCustomDiaPanel* APanel);
    void Assign(TPersistent* Source) override;
    const TPropList& PublishedProperties() const override;

    TStringList* Text() const { return FText.get(); }
    void SetText(TStrings* Lines);
    TAlignment TextAlignment() const { return FTextAlignment; }
    void SetTextAlignment(TAlignment Value);
    // The first line, or "".
    String Caption() const;
    // Clears the lines and adds Value unless it is empty.
    void SetCaption(const String& Value);

    // The widest line plus a "W", with frame and shadow when opaque.
    Integer TotalWidth();
    // Sets the box height from the lines (and frame when opaque).
    void CalcHeight();
    // Places the box inside the legend's rectangle R.
    void CalcShapeBounds(const TRect& R);
    void DrawText();

protected:
    void InitShadow(TDiaShadow* AShadow) override { AShadow->InitValues(clSilver, 2); }

private:
    std::unique_ptr<TStringList> FText;
    TAlignment FTextAlignment = taLeftJustify;
};

class TCustomChartLegend : public TDiaCustomShapePosition {
public:
    explicit TCustomChartLegend(TCustomDiaPanel* APanel);
    ~TCustomChartLegend() override;
    void Assign(TPersistent* Source) override;
    const TPropList& PublishedProperties() const override;

    // ---- properties
    TLegendAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TLegendAlignment Value) { Change(FAlignment, Value); }
    bool CheckBoxes() const { return FCheckBoxes; }
    void SetCheckBoxes(bool Value) { SetBool(FCheckBoxes, Value); }
    TCheckBoxesStyle CheckBoxesStyle() const { return FCheckBoxesStyle; }
    // Radio: only the first active listed series stays active.
    void SetCheckBoxesStyle(TCheckBoxesStyle Value);
    Integer ColorWidth() const { return FSymbol->Width(); }
    void SetColorWidth(Integer Value) { FSymbol->SetWidth(Value); }
    bool CurrentPage() const { return FCurrentPage; }
    void SetCurrentPage(bool Value) { SetBool(FCurrentPage, Value); }
    TChartPen* DividingLines() const { return FDividingLines.get(); }
    void SetDividingLines(TChartPen* Value) { FDividingLines->Assign(Value); }
    Integer FirstValue() const { return FFirstValue; }
    // Raises LegendException for a negative value (and keeps the old one).
    void SetFirstValue(Integer Value);
    bool FontSeriesColor() const { return FFontSeriesColor; }
    void SetFontSeriesColor(bool Value) { SetBool(FFontSeriesColor, Value); }
    Integer HorizMargin() const { return FHorizMargin; }
    void SetHorizMargin(Integer Value) { SetInt(FHorizMargin, Value); }
    bool Inverted() const { return FInverted; }
    void SetInverted(bool Value) { SetBool(FInverted, Value); }
    Integer LeftPercent() const { return FLeftPercent; }
    void SetLeftPercent(Integer Value) { SetInt(FLeftPercent, Value); }
    TLegendStyle LegendStyle() const { return FLegendStyle; }
    void SetLegendStyle(TLegendStyle Value);
    Integer MaxNumRows() const { return FMaxNumRows; }
    void SetMaxNumRows(Integer Value) { SetInt(FMaxNumRows, Value); }
    TDiaUnits PositionUnits() const { return FPositionUnits; }
    void SetPositionUnits(TDiaUnits Value) { Change(FPositionUnits, Value); }
    bool ResizeChart() const { return FResizeChart; }
    void SetResizeChart(bool Value) { SetBool(FResizeChart, Value); }
    TLegendSymbol* Symbol() const { return FSymbol.get(); }
    void SetSymbol(TLegendSymbol* Value) { FSymbol->Assign(Value); }
    TLegendTextStyle TextStyle() const { return FTextStyle; }
    void SetTextStyle(TLegendTextStyle Value) { Change(FTextStyle, Value); }
    TLegendTitle* Title() const { return FTitle.get(); }
    void SetTitle(TLegendTitle* Value) { FTitle->Assign(Value); }
    Integer TopPercent() const { return FTopPercent; }
    void SetTopPercent(Integer Value) { SetInt(FTopPercent, Value); }
    Integer TopPos() const { return FTopPos; }
    void SetTopPos(Integer Value) { SetInt(FTopPos, Value); }
    Integer VertMargin() const { return FVertMargin; }
    void SetVertMargin(Integer Value) { SetInt(FVertMargin, Value); }
    Integer VertSpacing() const { return FVertSpacing; }
    void SetVertSpacing(Integer Value) { SetInt(FVertSpacing, Value); }
    // The series whose values are listed; null: chosen automatically.
    TChartSeries* Series() const { return FSeries; }
    void SetSeries(TChartSeries* Value);
    TLegendItems* Items() const { return FItems.get(); }
    TLegendItem* GetItem(Integer Index) { return FItems->Get(Index); }

    // ---- queries
    bool GetVertical() const { return FAlignment == laLeft || FAlignment == laRight; }
    bool HasCheckBoxes() const { return FCheckBoxes && EffectiveStyle != lsValues; }
    // Visible, with check boxes or an active series.
    bool ShouldDraw() const;
    TRect GetRectLegend() const { return ShapeBounds; }
    TLegendStyle CalcLegendStyle() const;
    TChartSeries* GetLegendSeries() const;
    // The text of row Index in the current style.
    String FormattedLegend(Integer Index);
    // "" for -1, else the series' legend text with line breaks as blanks.
    String FormattedValue(TChartSeries* ASeries, Integer ValueIndex) const;
    Integer CalcItemHeight();
    Integer FirstItemTop() const;

    // ---- drawing and mouse
    void DrawLegend();
    // The row under (X, Y) in the last drawing, or -1.
    Integer Clicked(Integer X, Integer Y) const;
    // Switches the check box of row Index; true when it did.
    bool DoMouseDown(Integer X, Integer Y, Integer Index);

    // ---- state of the last drawing
    TLegendStyle EffectiveStyle = lsAuto;
    Integer ItemCount = 0;
    Integer LastValueShown = -1;
    bool TitleShown = false;
    Integer ColumnCount = 0;
    Integer RowCount = 0;
    Integer SymbolPixels = 0;
    std::array<Integer, 2> TextColumnWidths{0, 0};

    void RepaintLegend() { Repaint(); }
    TCustomChart* Chart() const;

protected:
    TDiaGradient* CreateGradient(TNotifyEvent ChangeEvent) override { return new TChartLegendGradient(ChangeEvent); }

private:
    template <typename T>
    void Change(T& Field, T Value) {
        if (Field != Value) {
            Field = Value;
            Repaint();
        }
    }
    void SetBool(bool& Field, bool Value);
    void SetInt(Integer& Field, Integer Value);
    // Rows the style offers, before FirstValue.
    Integer CalcItemCount() const;
    // The series listed at position Index (active ones only unless with check boxes).
    TChartSeries* ShownSeries(Integer Index) const;
    void PrepareTexts();
    Integer CalcTextWidth();
    Integer TextWidthOf(const String& Text);
    void PrepareSymbolPen();
    void DrawRows(Integer X, Integer CheckX);
    void DrawRow(Integer I, Integer P, Integer X, Integer CheckX);
    void DrawSeriesSymbol(TChartSeries* ASeries, Integer ValueIndex, const TRect& R);
    void ResizeChartRect();

    TLegendAlignment FAlignment = laRight;
    bool FCheckBoxes = false;
    TCheckBoxesStyle FCheckBoxesStyle = cbsCheck;
    bool FCurrentPage = true;
    std::unique_ptr<TChartHiddenPen> FDividingLines;
    Integer FFirstValue = 0;
    bool FFontSeriesColor = false;
    Integer FHorizMargin = 0;
    bool FInverted = false;
    Integer FLeftPercent = 0;
    TLegendStyle FLegendStyle = lsAuto;
    Integer FMaxNumRows = 10;
    TDiaUnits FPositionUnits = muPixels;
    bool FResizeChart = true;
    std::unique_ptr<TLegendSymbol> FSymbol;
    TLegendTextStyle FTextStyle = ltsLeftValue;
    std::unique_ptr<TLegendTitle> FTitle;
    Integer FTopPercent = 0;
    Integer FTopPos = 10;
    Integer FVertMargin = 0;
    Integer FVertSpacing = 0;
    TChartSeries* FSeries = nullptr;
    std::unique_ptr<TLegendItems> FItems;

    // Measured during a drawing and kept for the hit test.
    Integer FItemHeight = 0;
    Integer FBlankWidth = 0;
    Integer FTitleHeight = 0;
    Integer FTextWidth = 0;
    Integer FRowTop = 0;
    // The two text columns of rows FirstValue .. LastValueShown.
    std::vector<std::pair<String, String>> FTexts;
};

// A row text cut at the column separator into its two columns.
std::pair<String, String> SplitLegendColumns(const String& Text);
// Whether text column Column (0 or 1) of a legend row is right-aligned.
bool LegendColumnRightAligned(TLegendStyle Style, TLegendTextStyle Text, Integer Column);

class TChartLegend : public TCustomChartLegend {
public:
    using TCustomChartLegend::TCustomChartLegend;
};
