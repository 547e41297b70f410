#pragma once
// A series' marks: framed text boxes beside its points, with their inner margins, the
// positions the user may move, per-point looks, a callout arrow and a colour symbol.
#include <memory>
#include <vector>

#include "charts/DiaEngine.h"
#include "charts/DiaPointer.h"
#include "charts/canvas/DiaShape.h"
#include "platform/rtl/StringList.h"

enum TMarginUnits : int { maPercentFont, maPercentSize, maPixels };

// The inner margins of a mark box, in percent of the font height (100 is two heights),
// in percent of the box, or in pixels.
class TMargins : public TPersistent {
public:
    // Shape (may be null) repaints on change; Left and Right start at DefaultHoriz.
    explicit TMargins(TDiaCustomShapeBrushPen* AShape = nullptr, Integer DefaultHoriz = 10);
    void Assign(TPersistent* Source) override;
    const TPropList& PublishedProperties() const override;

    Integer Left() const { return FLeft; }
    void SetLeft(Integer Value) { Change(FLeft, Value); }
    Integer Top() const { return FTop; }
    void SetTop(Integer Value) { Change(FTop, Value); }
    Integer Right() const { return FRight; }
    void SetRight(Integer Value) { Change(FRight, Value); }
    Integer Bottom() const { return FBottom; }
    void SetBottom(Integer Value) { Change(FBottom, Value); }
    TMarginUnits Units() const { return FUnits; }
    void SetUnits(TMarginUnits Value) { Change(FUnits, Value); }
    // Sets the default and both horizontal margins.
    void SetDefaultHoriz(Integer Value);

    // The margins in pixels for a box of Width x Height in a font FontHeight high.
    void Calculate(Integer Width, Integer Height, Integer FontHeight);
    TRect Size() const { return FSize; }   // last calculated left, top, right, bottom
    Integer HorizSize() const { return FSize.Left + FSize.Right; }
    Integer VertSize() const { return FSize.Top + FSize.Bottom; }

private:
    template <typename T>
    void Change(T& Field, T Value) {
        if (Field != Value) {
            Field = Value;
            if (FShape != nullptr) FShape->Repaint();
        }
    }
    bool LeftStored() const { return FLeft != FDefaultHoriz; }
    bool RightStored() const { return FRight != FDefaultHoriz; }

    TDiaCustomShapeBrushPen* FShape;
    Integer FLeft, FTop = 5, FRight, FBottom = 5;
    TMarginUnits FUnits = maPercentFont;
    Integer FDefaultHoriz;
    TRect FSize{};
};

// Where one mark is: its box, the arrow from the point to the box, a bend of the arrow.
struct TSeriesMarkPosition {
    TPoint ArrowStart{};
    bool ArrowFixed = false;
    TPoint ArrowEnd{};
    bool IsCustom = false;
    Integer BoxHeight = 0;
    TPoint BoxTopLeft{};
    Integer BoxWidth = 0;
    TPoint BendPoint{};
    bool UsesBendPoint = false;

    void Assign(const TSeriesMarkPosition& Source) { *this = Source; }
    TRect Bounds() const { return {BoxTopLeft.X, BoxTopLeft.Y, BoxTopLeft.X + BoxWidth, BoxTopLeft.Y + BoxHeight}; }
};

class TSeriesMarks;

// One position per point index; entries may be empty.
class TSeriesMarksPositions {
public:
    explicit TSeriesMarksPositions(TSeriesMarks* AMarks = nullptr) : FMarks(AMarks) {}
    Integer Count() const { return Integer(FItems.size()); }
    // None when empty or beyond the end.
    TSeriesMarkPosition* Get(Integer Index) const;
    // Stores a copy of Position as the user's own place for mark Index.
    void Put(Integer Index, TSeriesMarkPosition* Position);
    // Mark Index goes back to its computed place.
    void Automatic(Integer Index);
    // The room goes with the entries: a series emptied of a long day holds none of it.
    void Clear() { decltype(FItems)().swap(FItems); }
    bool ExistCustom() const;
    // Pads with empty entries up to Count entries.
    void Pad(Integer ACount);
    // Makes the entry of Index when it is empty.
    TSeriesMarkPosition* Ensure(Integer Index);
    void Delete(Integer Index);
    // The box's bottom centre at (X, Y), the arrow ending there.
    void MoveTo(TSeriesMarkPosition* Position, Integer X, Integer Y);

private:
    TSeriesMarks* FMarks;
    std::vector<std::unique_ptr<TSeriesMarkPosition>> FItems;
};

// The look of one point's mark, overriding the marks', and its own text if given.
class TMarksItem : public TDiaCustomShape {
public:
    TMarksItem(TCustomDiaPanel* AOwner, TSeriesMarks* AMarks);
    ~TMarksItem() override;
    const TPropList& PublishedProperties() const override;
    void Assign(TPersistent* Source) override;

    // Made on first use.
    TStrings* Text();
    void SetText(TStrings* Value) { Text()->Assign(Value); }
    bool HasText() const { return FText != nullptr; }
    // The lines as one text, as streamed.
    String TextLines() const;
    void SetTextLines(const String& Value) { Text()->SetText(Value); }

protected:
    void InitShadow(TDiaShadow* AShadow) override { AShadow->InitValues(0x808080, 3); }

private:
    bool TransparentStored() const { return FTransparent != FDefaultTransparent; }
    TSeriesMarks* FMarks;
    std::unique_ptr<TStringList> FText;
};

class TMarksItems {
public:
    explicit TMarksItems(TSeriesMarks* AMarks) : FMarks(AMarks) {}
    Integer Count() const { return Integer(FItems.size()); }
    // Pads with empty entries and makes the item when missing.
    TMarksItem* Get(Integer Index);
    // The item when there is one.
    TMarksItem* Find(Integer Index) const;
    void Clear();
    void Delete(Integer Index);
    // The items were just read from a stream: a series' Clear while loading keeps them.
    bool Loaded = false;

private:
    TSeriesMarks* FMarks;
    std::vector<std::unique_ptr<TMarksItem>> FItems;
};

// Marks blend from silver to white, right to left.
class TSeriesMarksGradient : public TDiaGradient {
public:
    explicit TSeriesMarksGradient(TNotifyEvent ChangeEvent = nullptr);
};

enum TSeriesMarksStyle : int {
    smsValue, smsPercent, smsLabel, smsLabelPercent, smsLabelValue, smsLegend, smsPercentTotal,
    smsLabelPercentTotal, smsXValue, smsXY, smsSeriesTitle, smsPointIndex, smsPercentRelative
};

class TSeriesMarks : public TDiaCustomShape {
public:
    // Of Series (may be null) on its chart.
    explicit TSeriesMarks(TSeriesHooks* ASeries = nullptr);
    ~TSeriesMarks() override;

    void Assign(TPersistent* Source) override;
    void SetParent(TCustomDiaPanel* Value) override;
    const TPropList& PublishedProperties() const override;

    // ---- properties
    Integer Angle() const { return FAngle; }
    void SetAngle(Integer Value) { ChangeSeries(FAngle, Value); }
    // Made on first use; null frees it.
    TMarksCallout* Callout();
    void SetCallout(TMarksCallout* Value);
    bool HasCallout() const { return FCallout != nullptr; }
    TChartPen* Arrow() { return Callout()->Arrow(); }
    void SetArrowPen(TChartPen* Value) { Callout()->SetArrow(Value); }
    Integer ArrowLength() { return Callout()->Length(); }
    void SetArrowLength(Integer Value) { Callout()->SetLength(Value); }
    TColor BackColor() const { return Color(); }
    void SetBackColor(TColor Value) { SetColor(Value); }
    bool Clip() const { return FClip; }
    void SetClip(bool Value) { ChangeSeries(FClip, Value); }
    Integer DrawEvery() const { return FDrawEvery; }
    // Clamped to 1 or more: marks are drawn and clicked every DrawEvery-th point.
    void SetDrawEvery(Integer Value);
    bool FontSeriesColor() const { return FFontSeriesColor; }
    void SetFontSeriesColor(bool Value) { ChangeSeries(FFontSeriesColor, Value); }
    TMargins* Margins() const { return FMargins.get(); }
    void SetMargins(TMargins* Value) { FMargins->Assign(Value); }
    bool MultiLine() const { return FMultiLine; }
    void SetMultiLine(bool Value) { ChangeSeries(FMultiLine, Value); }
    TSeriesMarksStyle Style() const { return FStyle; }
    void SetStyle(TSeriesMarksStyle Value) { ChangeSeries(FStyle, Value); }
    // Made on first use; null frees it.
    TSeriesMarksSymbol* Symbol();
    void SetSymbol(TSeriesMarksSymbol* Value);
    bool HasSymbol() const { return FSymbol != nullptr; }
    TAlignment TextAlign() const { return FTextAlign; }
    void SetTextAlign(TAlignment Value);
    Integer ZPosition() const { return FZPosition; }
    void SetZPosition(Integer Value) { FZPosition = Value; }
    TSeriesMarksPositions& Positions() { return FPositions; }
    TMarksItems& Items() { return FItems; }
    TSeriesHooks* Series() const { return FSeries; }

    // ---- operations
    // Frees the positions, and the items unless they were just loaded.
    void Clear();
    void ResetPositions();
    TMarksItem* GetItem(Integer Index) { return FItems.Get(Index); }
    // The shape point Index's mark is drawn with.
    TDiaCustomShape* MarkItem(Integer Index);
    // The stored position replaces Position when the user placed the mark; else the
    // stored one follows Position.
    void UsePosition(Integer Index, TSeriesMarkPosition& Position);
    void ApplyArrowLength(TSeriesMarkPosition* Position) { Callout()->ApplyArrowLength(Position); }
    void InternalDraw(Integer Index, TColor Colour, const String& Text, TSeriesMarkPosition& Position);
    void DrawItem(TDiaCustomShape* Shape, TColor Colour, TSeriesMarkPosition& Position, const String& Text);
    void DrawText(const TRect& R, const String& Text);
    // The mark under (X, Y), last drawn first; -1.
    Integer Clicked(Integer X, Integer Y);
    // The width of the widest line of point Index's mark.
    Integer TextWidth(Integer Index);
    // The widest line of Text in the canvas' current font.
    Integer TextWidthOf(const String& Text);
    // Moves Position off the boxes of positions First..ValueIndex-1.
    void AntiOverlap(Integer First, Integer ValueIndex, TSeriesMarkPosition* Position);
    // The 2-D place of a 3-D point, and TopLeft shifted likewise.
    void ConvertTo2D(TPoint Point, TPoint& TopLeft);

protected:
    void DefineProperties(TFiler* Filer) override;
    TDiaGradient* CreateGradient(TNotifyEvent ChangeEvent) override;
    void InitShadow(TDiaShadow* AShadow) override;

private:
    template <typename T>
    void ChangeSeries(T& Field, T Value) {
        if (Field != Value) {
            Field = Value;
            RepaintSeries();
        }
    }
    void RepaintSeries();
    TCanvas3D* ChartCanvas() const;
    void ReadItems(TStream* Stream);
    void WriteItems(TStream* Stream);

    TSeriesHooks* FSeries;
    Integer FAngle = 0;
    std::unique_ptr<TMarksCallout> FCallout;
    bool FClip = false;
    Integer FDrawEvery = 1;
    TMarksItems FItems{this};
    std::unique_ptr<TMargins> FMargins;
    TSeriesMarksStyle FStyle = smsLabel;
    bool FMultiLine = false;
    TSeriesMarksPositions FPositions{this};
    std::unique_ptr<TSeriesMarksSymbol> FSymbol;
    TAlignment FTextAlign = taCenter;
    Integer FZPosition = 0;
    bool FFontSeriesColor = false;
};
