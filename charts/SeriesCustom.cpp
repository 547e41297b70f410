// The line, point and area series: construction, copying, settings, the shadow and
// outline passes, legend symbols, marks and the sub-gallery entries.
#include "charts/ChartLegend.h"
#include "charts/DiaAxisPanel.h"
#include "charts/Series.h"
#include "charts/canvas/Diaconst.h"
#include "platform/rtl/ScopeExit.h"

#include <typeinfo>

// ---- TCustomLineSeries

void TCustomLineSeries::Assign(TPersistent* Source) {
    // A source of another class leaves the null treatment unchanged; the base call gets the source
    // either way.
    if (auto* s = dynamic_cast<TCustomLineSeries*>(Source)) FTreatNulls = s->FTreatNulls;
    TChartSeries::Assign(Source);
}

void TCustomLineSeries::SetTreatNulls(TTreatNullsStyle Value) { Change(FTreatNulls, Value); }

// ---- TCustomSeries: construction and copying

TCustomSeries::TCustomSeries(TComponent* AOwner) : TCustomLineSeries(AOwner) {
    // Shared by the pens, shadow, brush and gradient below, so that a change in one of them
    // reaches CanvasChanged of this series.
    auto changed = [this](TObject* Sender) { CanvasChanged(Sender); };
    FClickableLine = true;
    FColorEachLine = true;
    FPointer = std::make_unique<TSeriesPointer>(this);
    FAreaLinesPen = std::make_unique<TChartPen>(changed);
    FOutLine = std::make_unique<TChartHiddenPen>(changed);
    FShadow = std::make_unique<TDiaShadow>(changed);
    FAreaChartBrush = std::make_unique<TChartBrush>(changed);
    FAreaChartBrush->SetColor(clDefault);
    FGradient = std::make_unique<TDiaGradient>(changed);
    // clDefault means that no area colour is chosen, and GetAreaBrushColor then returns the colour
    // it was given.
    FAreaColor = clDefault;
    FDark3D = true;
}

TCustomSeries::~TCustomSeries() {
    FGradient.reset();
    FAreaChartBrush.reset();
    FAreaLinesPen.reset();
    FShadow.reset();
    FOutLine.reset();
    FPointer.reset();
}

void TCustomSeries::Assign(TPersistent* Source) {
    if (auto* s = dynamic_cast<TCustomSeries*>(Source)) {
        FClickableLine = s->FClickableLine;
        // Each owned object copies the settings of its counterpart and is not replaced, so it
        // keeps the change callback that leads to this series.
        FAreaChartBrush->Assign(s->FAreaChartBrush.get());
        FAreaColor = s->FAreaColor;
        FAreaLinesPen->Assign(s->FAreaLinesPen.get());
        FColorEachLine = s->FColorEachLine;
        FDark3D = s->FDark3D;
        // This and FConnectPoints come over from any custom series, even one of another kind. The
        // line, point and area classes therefore set them again after calling this method.
        FDrawArea = s->FDrawArea;
        FConnectPoints = s->FConnectPoints;
        FInvertedStairs = s->FInvertedStairs;
        FLineHeight = s->FLineHeight;
        FPointer->Assign(s->FPointer.get());
        // Written directly, so copying does not restack the other series of the chart as
        // SetStacked would.
        FStacked = s->FStacked;
        FStairs = s->FStairs;
        FOutLine->Assign(s->FOutLine.get());
        FShadow->Assign(s->FShadow.get());
        FTransparency = s->FTransparency;
        FGradient->Assign(s->FGradient.get());
    }
    TCustomLineSeries::Assign(Source);
}

void TCustomSeries::SetParentChart(TCustomDiaPanel* Value) {
    TCustomLineSeries::SetParentChart(Value);
    // The pointer holds its own link to the chart, which has to follow the series;
    // DiaPointerDrawLegend finds its canvas through it.
    FPointer->SetParent(Value);
}

void TCustomSeries::Removed() {
    TCustomLineSeries::Removed();
    // Cuts the pointer's link as well, after which DiaPointerDrawLegend returns without drawing.
    FPointer->SetParent(nullptr);
}

void TCustomSeries::SetTransparency(TDiaTransparency Value) { Change(FTransparency, Value); }

void TCustomSeries::SetStacked(TCustomSeriesStack Value) {
    if (FStacked == Value) return;
    FStacked = Value;
    // Stacking is shared by the series of a kind. The others get the field directly, which avoids
    // a walk and a repaint for each; the single Repaint below serves them all. Without a chart
    // only this series changes.
    if (TCustomAxisPanel* chart = Chart())
        for (Integer t = 0; t < chart->SeriesCount(); ++t) {
            auto* other = dynamic_cast<TCustomSeries*>(chart->GetSeries(t));
            if (other != nullptr && IsOfClassOrAncestor(other)) other->FStacked = Value;
        }
    Repaint();
}

// The test runs upwards only: a THorizLineSeries accepts a TLineSeries, while a TLineSeries
// refuses a THorizLineSeries. Setting the stacking on the horizontal one thus reaches plain line
// series, but not the other way round.
bool TCustomSeries::IsOfClassOrAncestor(TCustomSeries* Other) const {
    const std::type_info& theirs = typeid(*Other);
    if (theirs == typeid(*this) || theirs == typeid(TCustomSeries)) return true;
    if (theirs == typeid(TLineSeries)) return dynamic_cast<const TLineSeries*>(this) != nullptr;
    if (theirs == typeid(TAreaSeries)) return dynamic_cast<const TAreaSeries*>(this) != nullptr;
    return false;
}

TColor TCustomSeries::GetAreaBrushColor(TColor C) const {
    // Colouring by point wins over a chosen area colour, so C, the colour handed in, is kept in
    // that case too.
    return ColorEachPoint() || FAreaColor == clDefault ? C : FAreaColor;
}

TSeriesPointerStyle TCustomSeries::DoGetPointerStyle(Integer ValueIndex) {
    return OnGetPointerStyle ? OnGetPointerStyle(this, ValueIndex) : FPointer->Style();
}

void TCustomSeries::DrawPointer(Integer X, Integer Y, TColor Color, Integer ValueIndex) {
    TCanvas3D* canvas = FParentChart->Canvas();
    FPointer->PrepareCanvas(canvas, Color);
    const TSeriesPointerStyle style = DoGetPointerStyle(ValueIndex);
    // The handler has just run and may have changed the pointer's pen or brush, so the canvas is
    // prepared once more from the new settings.
    if (OnGetPointerStyle) FPointer->PrepareCanvas(canvas, Color);
    FPointer->Draw(X, Y, Color, style);
}

void TCustomSeries::InitDrawValue(Integer ValueIndex) {
    // The first value has no predecessor, so the Prev fields keep what they held. For a later
    // index they are computed afresh, which lets drawing begin in the middle of the values.
    if (ValueIndex <= 0) return;
    PrevX = CalcXPos(ValueIndex - 1);
    PrevY = CalcYPos(ValueIndex - 1);
    PrevOrigin = GetOriginPos(ValueIndex - 1);
    PrevColor = ValueColor(ValueIndex - 1);
}

void TCustomSeries::LinePrepareCanvas(TCanvas3D* Canvas, TColor Colour) {
    if (Canvas->Monochrome()) Colour = clWhite;
    // In 3-D the colour fills the faces through the brush and the pen keeps its own colour. In 2-D
    // there is no face to fill, so the brush is cleared and the pen carries the colour.
    if (FParentChart->View3D()) {
        if (Brush()->HasGraphic()) {
            Canvas->AssignBrush(Brush(), Colour);
        } else {
            Canvas->Brush()->SetStyle(LineBrush());
            Canvas->Brush()->SetColor(Colour);
        }
        Canvas->AssignVisiblePen(LinePen());
    } else {
        Canvas->Brush()->SetStyle(bsClear);
        Canvas->AssignVisiblePenColor(LinePen(), Colour);
    }
}

// ---- all values: shadow, outline, then the series itself

void TCustomSeries::SwapSeriesColor(TColor Colour) {
    // An automatic colour stays automatic; a stored one is stored back.
    if (IsColorStored()) SetSeriesColor(Colour);
    else ChangeInternalColor(Colour);
}

// Draws up to three layers from back to front: the shadow, the outline and the series itself. The
// first two reuse DrawOwnValues with the series' colour, pen or axes changed for a while, and each
// puts its changes back before the next layer begins.
void TCustomSeries::DrawAllValues() {
    TCustomAxisPanel* chart = Chart();
    if (chart == nullptr) {
        TChartSeries::DrawAllValues();
        return;
    }
    const bool oldRepaint = chart->AllowRepaint;
    // The passes below change colours and pens of a live series, and the notices this sends must
    // not ask for another repaint from inside the drawing.
    chart->AllowRepaint = false;
    {
        TScopeExit restoreRepaint([&] { chart->AllowRepaint = oldRepaint; });
        // Read before any swap, so that the restore takes the same way back: a stored colour is
        // stored again, an automatic one goes back without becoming stored.
        const bool stored = IsColorStored();
        const TColor saved = SeriesColor();
        auto restoreColour = [&] {
            if (stored) SetSeriesColor(saved);
            else ChangeInternalColor(saved);
        };
        if (FShadow->Visible() && FShadow->Size() != 0) {
            const bool pointerVisible = FPointer->Visible();
            SwapSeriesColor(FShadow->Color());
            FPointer->SetVisible(false);
            TChartAxis* h = GetHorizAxis();
            TChartAxis* v = GetVertAxis();
            // Moves both ends of each axis by the shadow's offset, so that positions computed from
            // the axes move with them. With a horizontal size of 4, an axis from 50 to 250 runs
            // from 54 to 254 and the copy lands 4 pixels to the right.
            auto shift = [&](Integer Sign) {
                if (h != nullptr) {
                    h->StartPos += Sign * FShadow->HorizSize();
                    h->EndPos += Sign * FShadow->HorizSize();
                }
                if (v != nullptr) {
                    v->StartPos += Sign * FShadow->VertSize();
                    v->EndPos += Sign * FShadow->VertSize();
                }
            };
            shift(1);
            // Undoes the shift, the hidden pointer and the colour even if drawing throws;
            // otherwise the axes would stay displaced for everything drawn later.
            TScopeExit unshift([&] {
                shift(-1);
                FPointer->SetVisible(pointerVisible);
                restoreColour();
            });
            DrawOwnValues();
        }
        if (FOutLine->Visible()) {
            // Copies of both pens are taken before either is touched, as the pass below works
            // through the series' own pen.
            TChartPen savedLine;
            savedLine.Assign(LinePen());
            TChartPen savedOutline;
            savedOutline.Assign(FOutLine.get());
            SwapSeriesColor(FOutLine->Color());
            SetPen(FOutLine.get());
            // The outline has to show on both sides of the line: an outline of 1 and a line of 3
            // make 5, and the 3 pixels drawn on top later leave 1 on each side.
            LinePen()->SetWidth(2 * savedOutline.Width() + savedLine.Width());
            auto restore = [&] {
                SetPen(&savedLine);
                FOutLine->Assign(&savedOutline);
                // The series keeps its own colour in 2-D too: the line pen's colour is not the series'.
                restoreColour();
            };
            // Declared after the saved pens and therefore run before they are destroyed. It also
            // runs while AllowRepaint is still off, as that guard belongs to the enclosing block.
            TScopeExit restoreOnExit([&] { restore(); });
            DrawOwnValues();
        }
    }
    // Runs once the guards have put colour, pen and repainting back, so the series lies on top in
    // its own look.
    DrawOwnValues();
}

// ---- legend symbols

void DiaPointerDrawLegend(TSeriesPointer* Pointer, TColor Color, const TRect& Rect, bool DrawPen,
                          TSeriesPointerStyle Style) {
    TCustomDiaPanel* chart = Pointer->ParentChart();
    if (chart == nullptr) return;
    TCanvas3D* canvas = chart->Canvas();
    Pointer->PrepareCanvas(canvas, Color);
    if (auto* axisChart = dynamic_cast<TCustomAxisPanel*>(chart); axisChart != nullptr && axisChart->LegendPen) {
        canvas->AssignVisiblePen(axisChart->LegendPen);
        // A legend pen replaces the caller's choice as well as the pointer's pen, and so decides
        // the size limits below.
        DrawPen = axisChart->LegendPen->Visible();
    }
    // With a pen the symbol is held to a third of the rectangle, which leaves the line visible on
    // both sides. A 30 by 12 rectangle allows 10 by 4 with a pen and 16 by 7 without; a smaller
    // pointer keeps its own size.
    const Integer w = DrawPen ? (Rect.Right - Rect.Left) / 3 : (Rect.Right - Rect.Left) / 2 + 1;
    const Integer h = DrawPen ? (Rect.Bottom - Rect.Top) / 3 : (Rect.Bottom - Rect.Top) / 2 + 1;
    Pointer->DrawPointer(canvas, false, (Rect.Left + Rect.Right) / 2, (Rect.Top + Rect.Bottom) / 2,
                         std::min(Pointer->HorizSize(), w), std::min(Pointer->VertSize(), h), Color, Style);
}

void TCustomSeries::DrawLegendShape(Integer ValueIndex, const TRect& Rect) {
    TCustomAxisPanel* chart = Chart();
    if (chart == nullptr) return;
    // An index of -1 stands for the series as a whole, which has no item colour of its own.
    TColor colour = ValueIndex == -1 ? SeriesColor() : LegendItemColor(ValueIndex);
    TCanvas3D* canvas = chart->Canvas();
    auto lineSymbol = [&](bool In3D) {
        // With a legend pen set, the canvas is left as it is, so that the line's own pen does not
        // replace it.
        if (chart->LegendPen == nullptr) LinePrepareCanvas(canvas, colour);
        if (In3D) canvas->DoRectangle(Rect);
        else canvas->DoHorizLine(Rect.Left, Rect.Right, (Rect.Top + Rect.Bottom) / 2);
    };
    if (FPointer->Visible()) {
        // The line goes first and flat, even in a 3-D chart, so that the pointer lies over it.
        if (FConnectPoints) lineSymbol(false);
        TSeriesPointerStyle style = FPointer->Style();
        // The handler is asked only for a real value. It may recolour the pointer for that value,
        // so the colour is read again after the call.
        if (OnGetPointerStyle && ValueIndex != -1) {
            style = OnGetPointerStyle(this, ValueIndex);
            colour = FPointer->GetColor();
        }
        DiaPointerDrawLegend(FPointer.get(), colour, Rect, LinePen()->Visible(), style);
    } else if (!FConnectPoints || FDrawArea) {
        TChartSeries::DrawLegendShape(ValueIndex, Rect);
    } else {
        lineSymbol(chart->View3D());
    }
}

// ---- marks

void TCustomSeries::DrawMark(Integer ValueIndex, const String& Text, TSeriesMarkPosition* Position) {
    Marks()->SetZPosition(StartZ());
    // The arrow length is applied here only when YMandatory holds. THorizLineSeries and
    // THorizAreaSeries shift the position sideways themselves before they call this method.
    if (YMandatory()) Marks()->ApplyArrowLength(Position);
    TCustomLineSeries::DrawMark(ValueIndex, Text, Position);
}

void THorizLineSeries::DrawMark(Integer ValueIndex, const String& Text, TSeriesMarkPosition* Position) {
    const Integer d = Marks()->Callout()->Distance();
    Integer o = Marks()->Callout()->Length() + d;
    const bool left = Position->ArrowStart.X < GetOriginPos(ValueIndex);
    // The box goes to the side of the origin on which the value lies. With a length of 8, a
    // distance of 2 and a box 40 wide, o is 10 on the right and -50 on the left; adding half the
    // width moves the box by 30 or by -30.
    if (left) o = -o - Position->BoxWidth;
    Position->BoxTopLeft.X += o + Position->BoxWidth / 2;
    Position->BoxTopLeft.Y += Position->BoxHeight / 2;
    Position->ArrowEnd.X += o;
    Position->ArrowStart.X += left ? -d : d;
    TCustomSeries::DrawMark(ValueIndex, Text, Position);
}

void THorizAreaSeries::DrawMark(Integer ValueIndex, const String& Text, TSeriesMarkPosition* Position) {
    const Integer d = Marks()->Callout()->Distance();
    const Integer l = Marks()->Callout()->Length();
    // The box is centred on the arrow's end, and the arrow's start is brought to the same height
    // below, so the arrow runs level. With a length of 8 and a distance of 2, the end moves by 10
    // and the start by 2.
    Position->BoxTopLeft.Y = Position->ArrowEnd.Y - Position->BoxHeight / 2;
    Position->BoxTopLeft.X += l + d + Position->BoxWidth / 2;
    Position->ArrowEnd.X += l + d;
    Position->ArrowStart.Y = Position->ArrowEnd.Y;
    Position->ArrowStart.X += d;
    TCustomSeries::DrawMark(ValueIndex, Text, Position);
}

// ---- TLineSeries

TLineSeries::TLineSeries(TComponent* AOwner) : TCustomSeries(AOwner) {
    FConnectPoints = true;
    SetAllowSinglePoint(false);
    Pointer()->Hide();
    SetDrawBetweenPoints(true);
}

void TLineSeries::Assign(TPersistent* Source) {
    TCustomSeries::Assign(Source);
    // The base has copied the source's pointer, which a point series shows, so it is hidden unless
    // the source is a line series too. Null is tested first because typeid on a null pointer's
    // target throws.
    if (Source == nullptr || (typeid(*Source) != typeid(*this) && dynamic_cast<TLineSeries*>(Source) == nullptr))
        Pointer()->Hide();
    FDrawArea = false;
    FConnectPoints = true;
}

void TLineSeries::PrepareLegendCanvas(Integer, TColor&, TBrushStyle&) {
    TCanvas3D* canvas = FParentChart->Canvas();
    canvas->AssignVisiblePen(LinePen());
    canvas->Brush()->SetStyle(LineBrush());
}

void TLineSeries::CreateSubGallery(const std::function<void(const String& Caption)>& AddSubChart) {
    TCustomSeries::CreateSubGallery(AddSubChart);
    // The order of the captions is the numbering in SetSubGallery: DiaMsg_Stairs is case 1 and
    // DiaMsg_Outline case 8. A caption added or moved here needs the same change there.
    for (const String* caption : {&DiaMsg_Stairs, &DiaMsg_Points, &DiaMsg_Height, &DiaMsg_Hollow, &DiaMsg_Colors,
                                  &DiaMsg_Marks, &DiaMsg_NoBorder, &DiaMsg_Outline})
        AddSubChart(*caption);
}

void TLineSeries::SetSubGallery(Integer Index) {
    switch (Index) {
    case 1: SetStairs(true); break;
    case 2: Pointer()->Show(); break;
    case 3: SetLineHeight(5); break;
    case 4: SetLineBrush(bsClear); break;
    case 5: SetColorEachPoint(true); break;
    case 6: Marks()->SetVisible(true); break;
    case 7: LinePen()->SetVisible(false); break;
    case 8: OutLine()->SetVisible(true); break;
    default: break;
    }
}

THorizLineSeries::THorizLineSeries(TComponent* AOwner) : TLineSeries(AOwner) {
    SetHorizontal();
    SetCalcVisiblePoints(false);
    // In a horizontal series the points follow one another along Y, so the Y values are the sorted
    // ones and the X values keep the order they were added in.
    XValues()->SetOrder(loNone);
    YValues()->SetOrder(loAscending);
}

// ---- TPointSeries

TPointSeries::TPointSeries(TComponent* AOwner) : TCustomSeries(AOwner) {
    SetFixed();
    Marks()->Callout()->SetLength(0);
}

// What makes a series a point series. The constructor and Assign both call it, since copying from
// a line or area series brings in that kind's flags and perhaps a hidden pointer.
void TPointSeries::SetFixed() {
    Pointer()->Show();
    FDrawArea = false;
    FConnectPoints = false;
    SetClickableLine(false);
}

void TPointSeries::Assign(TPersistent* Source) {
    TCustomSeries::Assign(Source);
    SetFixed();
}

void TPointSeries::SetColorEachPoint(bool Value) {
    TCustomSeries::SetColorEachPoint(Value);
    // A fixed pointer colour would stand in the way of the colours of the single points, so it
    // goes back to the default.
    if (Value) Pointer()->SetColor(clDefault);
}

void TPointSeries::CreateSubGallery(const std::function<void(const String& Caption)>& AddSubChart) {
    TCustomSeries::CreateSubGallery(AddSubChart);
    for (const String* caption : {&DiaMsg_Colors, &DiaMsg_Marks, &DiaMsg_Hollow, &DiaMsg_NoBorder, &DiaMsg_Gradient})
        AddSubChart(*caption);
    // These captions take the numbers 6 to 13, and SetSubGallery tests CanDoExtra as well before
    // it accepts them.
    if (!CanDoExtra()) return;
    for (const String* caption : {&DiaMsg_Point2D, &DiaMsg_Triangle, &DiaMsg_Star, &DiaMsg_Circle, &DiaMsg_DownTri,
                                  &DiaMsg_Cross, &DiaMsg_Diamond, &DiaMsg_Hexagon})
        AddSubChart(*caption);
}

void TPointSeries::SetSubGallery(Integer Index) {
    TSeriesPointer* p = Pointer();
    switch (Index) {
    case 1: SetColorEachPoint(true); break;
    case 2: Marks()->SetVisible(true); break;
    case 3: p->Brush()->SetStyle(bsClear); break;
    case 4: p->Pen()->SetVisible(false); break;
    case 5: p->Gradient()->SetVisible(true); break;
    default:
        if (!CanDoExtra()) break;
        switch (Index) {
        case 6: p->SetDraw3D(false); break;
        case 7: p->SetStyle(psTriangle); break;
        case 8: p->SetStyle(psStar); break;
        case 9:
            p->SetStyle(psCircle);
            p->SetSize(8);
            break;
        case 10: p->SetStyle(psDownTriangle); break;
        case 11: p->SetStyle(psCross); break;
        case 12: p->SetStyle(psDiamond); break;
        case 13: p->SetStyle(psHexagon); break;
        default: break;
        }
    }
}

void TPointSeries::PrepareForGallery(bool IsEnabled) {
    TCustomSeries::PrepareForGallery(IsEnabled);
    TCustomAxisPanel* chart = Chart();
    if (chart == nullptr) return;
    // A gallery chart 50 pixels wide gets size 6, one of 49 gets 4.
    Pointer()->SetSize(chart->Width() > 49 ? 6 : 4);
    // The second series takes triangles, to stand apart from the first.
    if (chart->SeriesCount() >= 2 && chart->GetSeries(1) == this) Pointer()->SetStyle(psTriangle);
}

// ---- TAreaSeries

TAreaSeries::TAreaSeries(TComponent* AOwner) : TCustomSeries(AOwner) {
    FDrawArea = true;
    SetAllowSinglePoint(false);
    Pointer()->Hide();
    SetDrawBetweenPoints(true);
}

void TAreaSeries::Assign(TPersistent* Source) {
    TCustomSeries::Assign(Source);
    FDrawArea = true;
    FConnectPoints = true;
    auto* s = dynamic_cast<TAreaSeries*>(Source);
    // Only another area series has an origin and a stack group to copy. From any other source
    // these stay as they are, and the pointer that came with the copy is hidden.
    if (s != nullptr) {
        FYOrigin = s->FYOrigin;
        FStackGroup = s->FStackGroup;
        FUseYOrigin = s->FUseYOrigin;
    } else {
        Pointer()->Hide();
    }
}

// Has no field of its own but reads the stacking; a style other than the two named here reads as
// maNone.
TMultiArea TAreaSeries::MultiArea() const {
    switch (Stacked()) {
    case cssStack: return maStacked;
    case cssStack100: return maStacked100;
    default: return maNone;
    }
}

void TAreaSeries::SetMultiArea(TMultiArea Value) {
    // As every other stacking style reads as maNone, setting maNone leaves such a style in place.
    // A real change goes through SetStacked and so reaches the related series in the chart.
    if (Value == MultiArea()) return;
    SetStacked(Value == maStacked ? cssStack : Value == maStacked100 ? cssStack100 : cssNone);
}

void TAreaSeries::PrepareLegendCanvas(Integer, TColor& BackColor, TBrushStyle& BrushStyle) {
    TCanvas3D* canvas = FParentChart->Canvas();
    // The canvas brush colour is read before anything is changed and serves as the fallback when
    // no area colour applies.
    BackColor = GetAreaBrushColor(canvas->Brush()->Color());
    canvas->AssignVisiblePen(AreaLinesPen());
    BrushStyle = AreaBrush();
}

void TAreaSeries::DrawLegendShape(Integer ValueIndex, const TRect& Rect) {
    TCustomAxisPanel* chart = Chart();
    if (chart == nullptr) return;
    TCanvas3D* canvas = chart->Canvas();
    // A visible gradient is the whole symbol; brush, pointer and line are then not drawn.
    if (Gradient()->Visible()) {
        Gradient()->Draw(canvas, Rect);
        return;
    }
    if (AreaChartBrush()->HasGraphic()) {
        TColor colour = AreaChartBrush()->Color();
        if (colour == clDefault) colour = LegendItemColor(ValueIndex);
        TColor back = GetAreaBrushColor(canvas->Brush()->Color());
        // Pattern and background in one colour would make the pattern vanish, so the background
        // turns white.
        if (back == colour) back = clWhite;
        chart->SetBrushCanvas(colour, AreaChartBrush(), back);
    }
    TCustomSeries::DrawLegendShape(ValueIndex, Rect);
}

void TAreaSeries::CreateSubGallery(const std::function<void(const String& Caption)>& AddSubChart) {
    TCustomSeries::CreateSubGallery(AddSubChart);
    for (const String* caption : {&DiaMsg_Stairs, &DiaMsg_Marks, &DiaMsg_Colors, &DiaMsg_Hollow, &DiaMsg_NoLines,
                                  &DiaMsg_Stack, &DiaMsg_Stack100, &DiaMsg_Points, &DiaMsg_Gradient})
        AddSubChart(*caption);
}

void TAreaSeries::SetSubGallery(Integer Index) {
    switch (Index) {
    case 1: SetStairs(true); break;
    case 2: Marks()->SetVisible(true); break;
    case 3: SetColorEachPoint(true); break;
    case 4: SetAreaBrush(bsClear); break;
    case 5: AreaLinesPen()->SetVisible(false); break;
    case 6: SetMultiArea(maStacked); break;
    case 7: SetMultiArea(maStacked100); break;
    case 8: Pointer()->Show(); break;
    case 9: Gradient()->SetVisible(true); break;
    default: break;
    }
}

void TAreaSeries::SetGalleryFormat() {
    Gradient()->SetVisible(true);
    TCustomAxisPanel* chart = Chart();
    // The series colour is set before the gradient reads it as its start colour. Without a chart
    // there is no palette to ask: the series keeps its colour and the end colour stays as it was.
    if (chart != nullptr) SetSeriesColor(chart->GetDefaultColor(clDiaGallery2));
    Gradient()->SetStartColor(SeriesColor());
    if (chart != nullptr) Gradient()->SetEndColor(chart->GetDefaultColor(clDiaGallery1));
}

void TAreaSeries::PrepareForGallery(bool IsEnabled) {
    TCustomSeries::PrepareForGallery(IsEnabled);
    SetGalleryFormat();
}

void TAreaSeries::GalleryChanged3D(bool Value) {
    TCustomSeries::GalleryChanged3D(Value);
    // Applied again after the base call, so that the gallery colours hold whatever the base has
    // changed.
    SetGalleryFormat();
}

THorizAreaSeries::THorizAreaSeries(TComponent* AOwner) : TAreaSeries(AOwner) {
    SetHorizontal();
    XValues()->SetOrder(loNone);
    YValues()->SetOrder(loAscending);
    // The gradient is turned as well, to run along the value direction of a horizontal area.
    Gradient()->SetDirection(gdRightLeft);
}
