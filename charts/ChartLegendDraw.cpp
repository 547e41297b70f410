// Drawing the legend: layout of the box beside or above the plot, its rows of symbols,
// texts and check boxes, the room it takes from the chart; and which row a click hits
// and what a click on a check box switches.
#include <cmath>

#include "charts/Chart.h"
#include "charts/DiaEngine.h"
#include "charts/canvas/Diahtml.h"
#include "charts/canvas/DiaProcsUnit.h"
#include "platform/gfx/TextFlags.h"

// DrawLegend settles the style, measures the row texts, derives rows and columns from the space in
// ChartRect, sizes the box, draws the rows and then takes the used room from the chart. The stages
// share member state: FTexts holds split texts counted from FFirstValue, and LastValueShown,
// FTextWidth and SymbolPixels must be settled before the rows are drawn. DrawRow also records each
// row's position and texts in FItems, or reads them back from there once the rows are custom.
// Clicked repeats the row and column arithmetic on the fields the last drawing left behind, so its
// answers belong to that drawing. DoMouseDown takes a row index of that kind and switches a series
// or a group.
std::pair<String, String> SplitLegendColumns(const String& Text) {
    const auto at = Text.find(DiaColumnSeparator);
    if (at == String::npos) return {Text, ""};
    String second = Text.substr(at + 1);
    // Text from a second separator on is dropped. With "|" standing for the separator, "A|B|C"
    // gives A and B.
    const auto next = second.find(DiaColumnSeparator);
    if (next != String::npos) second.erase(next);
    return {Text.substr(0, at), second};
}

// Values line up on their right edge, names on their left. With ltsLeftValue column 0 is
// right-aligned and column 1 is not; ltsRightValue is the reverse, and ltsXAndValue aligns both to
// the right. Styles not listed here stay left-aligned.
bool LegendColumnRightAligned(TLegendStyle Style, TLegendTextStyle Text, Integer Column) {
    if (Style == lsSeries) return false;
    if (Column == 0)
        return Text == ltsLeftValue || Text == ltsLeftPercent || Text == ltsXValue || Text == ltsValue ||
               Text == ltsPercent || Text == ltsXAndValue || Text == ltsXAndPercent;
    return Text == ltsRightValue || Text == ltsRightPercent || Text == ltsXAndValue || Text == ltsXAndPercent;
}

// Measures in the canvas's current font, so the legend font must be assigned first. The HTML case
// mirrors the choice DrawRow makes between HtmlTextOut and TextOut, which keeps measured and drawn
// widths in step.
Integer TCustomChartLegend::TextWidthOf(const String& Text) {
    TCanvas3D* canvas = FParent->Canvas();
    if (TextFormat() == ttfHtml) return HtmlTextExtent(canvas, Text).cx;
    return canvas->TextWidth(Text);
}

// Needs FFirstValue and LastValueShown to be set already. Entry 0 belongs to row FFirstValue, so
// readers index with i - FFirstValue; if LastValueShown is below FFirstValue the list stays empty.
void TCustomChartLegend::PrepareTexts() {
    FTexts.clear();
    TCustomChart* chart = Chart();
    for (Integer i = FFirstValue; i <= LastValueShown; ++i)
        FTexts.push_back(SplitLegendColumns(chart->InternalFormattedLegend(this, i)));
}

// Takes the widest text of each column, then adds a blank less one pixel for each column that has
// text. Widths 40 and 25 with a blank of 4 give 43 + 28 = 71; an empty second column adds nothing.
// PrepareTexts and FBlankWidth must come first.
Integer TCustomChartLegend::CalcTextWidth() {
    TextColumnWidths = {0, 0};
    for (Integer i = FFirstValue; i <= LastValueShown; ++i) {
        const auto& row = FTexts[i - FFirstValue];
        // Holds is asked before Get because Get would create a missing item. A custom row without
        // an item falls back on the prepared text.
        const bool custom = FItems->Custom && FItems->Holds(i);
        const String& a = custom ? FItems->Get(i)->Text() : row.first;
        const String& b = custom ? FItems->Get(i)->Text2() : row.second;
        TextColumnWidths[0] = std::max(TextColumnWidths[0], TextWidthOf(a));
        TextColumnWidths[1] = std::max(TextColumnWidths[1], TextWidthOf(b));
    }
    Integer width = 0;
    for (Integer w : TextColumnWidths)
        if (w > 0) width += w + FBlankWidth - 1;
    return width;
}

void TCustomChartLegend::PrepareSymbolPen() {
    Chart()->LegendPen = FSymbol->DefaultPen() ? nullptr : FSymbol->Pen();
}

// If no row fits, neither box nor title is drawn and ChartRect keeps its size, but the shift of a
// custom position is still undone and the canvas entity closed.
void TCustomChartLegend::DrawLegend() {
    TCustomChart* chart = Chart();
    if (chart == nullptr) return;
    TCanvas3D* canvas = chart->Canvas();
    canvas->BeginEntity("Legend");
    EffectiveStyle = CalcLegendStyle();
    Integer F = Frame()->Visible() ? Frame()->Width() : 0;
    // A bevel replaces the frame's width in the layout; the two are not added.
    if (Bevel() != bvNone) F = BevelWidth();

    const TRect bounds = chart->ChartBounds;
    TPoint shift{0, 0};
    // A custom box is held relative to the chart's bounds. It is shifted to canvas coordinates
    // here and back at the end, so repeated drawings do not make it drift.
    if (CustomPosition()) {
        // Percentages are applied again at each drawing, so the box follows the chart's size: 25
        // percent of a chart 400 wide puts Left at 100. Only the corner moves here; width and
        // height are worked out further down.
        if (FPositionUnits == muPercent) {
            const Integer w = ShapeBounds.Right - ShapeBounds.Left, h = ShapeBounds.Bottom - ShapeBounds.Top;
            ShapeBounds.Left = Integer(std::lround(FLeftPercent * chart->Width() * 0.01));
            ShapeBounds.Top = Integer(std::lround(FTopPercent * chart->Height() * 0.01));
            ShapeBounds.Right = ShapeBounds.Left + w;
            ShapeBounds.Bottom = ShapeBounds.Top + h;
        }
        shift = {bounds.Left, bounds.Top};
        OffsetRect(&ShapeBounds, shift.X, shift.Y);
    }

    const Integer perPage = chart->GetPointsPerPage();
    // On a paged chart the stored first value is overwritten: a values legend follows the current
    // page, and the other styles start at 0. With FCurrentPage off, a values legend keeps the
    // FFirstValue that was set.
    if (perPage > 0) {
        if (EffectiveStyle == lsValues) {
            if (FCurrentPage) FFirstValue = chart->Pages()->FirstValueIndex();
        } else {
            FFirstValue = 0;
        }
    }
    ItemCount = CalcItemCount();
    if (perPage > 0 && EffectiveStyle == lsValues && FCurrentPage) ItemCount = std::min(ItemCount, perPage);

    chart->LegendColor = Color();
    canvas->AssignFont(Font());
    FBlankWidth = canvas->TextWidth(" ");
    FItemHeight = CalcItemHeight();
    TitleShown = FTitle->Visible() && !FTitle->Caption().empty();
    FTitleHeight = 0;
    if (TitleShown) {
        FTitle->CalcHeight();
        FTitleHeight = FTitle->GetHeight();
        // Measuring the title can leave another font on the canvas, so the legend's own is put
        // back before row texts are measured. The same is done after the later title calls.
        canvas->AssignFont(Font());
    }

    const bool vertical = GetVertical();
    const Integer checkRoom = HasCheckBoxes() ? 15 : 0;
    if (vertical) {
        if (!CustomPosition()) {
            TDiaShadow* ps = chart->Shadow();
            // A chart shadow that points upwards takes room at the top. With VertSize -3, s is 6;
            // bounds 206 high and FTopPos 10 then give 10% of 200 = 20, plus 6, so Top lies 26
            // below the bounds' top.
            const Integer s = ps->Visible() && ps->VertSize() < 0 ? 2 * std::abs(ps->VertSize()) : 0;
            const Integer h = ShapeBounds.Bottom - ShapeBounds.Top;
            ShapeBounds.Top = Integer(std::lround(FTopPos * 1.0 * (bounds.Height() - s) * 0.01)) + s + bounds.Top;
            ShapeBounds.Bottom = ShapeBounds.Top + h;
        }
        ColumnCount = 1;
        Integer rows = 0;
        // Counts the whole rows that fit above the plot's bottom edge, and guards the division
        // against a zero row height. With Bottom 300, a frame of 1, first row at 30 and rows 16
        // high, 268 / 16 gives 16 rows, so 20 items are cut to 16.
        if (FirstItemTop() < chart->ChartRect.Bottom && FItemHeight > 0)
            rows = std::min(ItemCount, (chart->ChartRect.Bottom - 2 * F - FirstItemTop()) / FItemHeight);
        RowCount = std::max(0, rows);
        LastValueShown = std::min(ItemCount, RowCount) + FFirstValue - 1;
        PrepareTexts();
        FTextWidth = CalcTextWidth();
    } else {
        // The column count depends on the widest text, so all items are measured first and
        // LastValueShown is only provisional. It is lowered below once the grid is known; surplus
        // entries at the end of FTexts do not disturb the indexing.
        LastValueShown = FFirstValue + ItemCount - 1;
        PrepareTexts();
        FTextWidth = CalcTextWidth();
        SymbolPixels = FSymbol->CalcWidth(FTextWidth);
        if (!CustomPosition()) {
            const Integer h = ShapeBounds.Bottom - ShapeBounds.Top;
            if (FAlignment == laBottom) {
                ShapeBounds.Bottom = chart->ChartRect.Bottom -
                                     (F + 1 + (Shadow()->Visible() ? Shadow()->VertSize() : 0));
                ShapeBounds.Top = ShapeBounds.Bottom - h;
            } else {
                ShapeBounds.Top = chart->ChartRect.Top + F + 1;
                ShapeBounds.Bottom = ShapeBounds.Top + h;
            }
        }
        // With symbol 20 and text 60 a cell is 88 wide; a chart 400 wide with a frame of 1 leaves
        // 390, hence 4 columns. Ten items then need 10 / 4 = 2 rows plus one for the remainder.
        // FMaxNumRows can lower that: at 2 rows only 8 items are shown.
        const Integer cell = SymbolPixels + FTextWidth + 8 + (HasCheckBoxes() ? 27 : 0);
        ColumnCount = 0;
        if (8 < chart->ChartRect.Right && cell > 0)
            ColumnCount = std::max(0, std::min(ItemCount, (chart->ChartWidth - 2 * F - 8) / cell));
        RowCount = 0;
        if (ColumnCount > 0)
            RowCount = std::min(FMaxNumRows, ItemCount / ColumnCount + (ItemCount % ColumnCount > 0 ? 1 : 0));
        LastValueShown = std::min(ItemCount, ColumnCount * RowCount) + FFirstValue - 1;
    }

    if (LastValueShown >= FFirstValue) {
        // the box's height
        FRowTop = Integer(std::lround(FItemHeight * 0.1));
        Integer height = FItemHeight * RowCount + 2 + 2 * FRowTop;
        if (TitleShown) {
            height += FTitleHeight + 4;
            if (!FTitle->Transparent() && FTitle->Shadow()->Visible())
                height += std::abs(FTitle->Shadow()->VertSize());
        }
        // A sixth of the row height absorbs the symbol's shadow; only the excess makes the box
        // taller. For rows of 18 and a shadow of 5 that is 2 pixels.
        if (FSymbol->Visible() && FSymbol->Shadow()->Visible() && FSymbol->Shadow()->VertSize() > FItemHeight / 6)
            height += FSymbol->Shadow()->VertSize() - FItemHeight / 6;
        // A legend at the bottom has its lower edge fixed above the plot's bottom, so it grows
        // upwards; otherwise Top is fixed and the box grows down.
        if (FAlignment == laBottom && !CustomPosition()) ShapeBounds.Top = ShapeBounds.Bottom - height;
        else ShapeBounds.Bottom = ShapeBounds.Top + height;

        // the box's width and where its rows start
        Integer x = 0;
        if (vertical) {
            Integer W = FTextWidth + 12;
            // Group rows have no symbol, so SymbolPixels must be cleared here or DrawRow would
            // indent their texts by the width of an earlier drawing. For the other styles the
            // symbol width is derived from the text width including its 12 pixels of padding.
            if (EffectiveStyle != lsSeriesGroups) {
                SymbolPixels = FSymbol->CalcWidth(W);
                W += SymbolPixels;
                if (FSymbol->Visible()) W += 2;
                if (FSymbol->Shadow()->Visible()) W += std::abs(FSymbol->Shadow()->HorizSize());
            } else {
                SymbolPixels = 0;
            }
            if (TitleShown) W = std::max(W, FTitle->TotalWidth());
            canvas->AssignFont(Font());
            if (CustomPosition() || FAlignment == laLeft) {
                if (!CustomPosition()) ShapeBounds.Left = chart->ChartRect.Left + F + 1;
                ShapeBounds.Right = ShapeBounds.Left + W + checkRoom;
            } else {
                ShapeBounds.Right = chart->ChartRect.Right - (Shadow()->Visible() ? Shadow()->HorizSize() : 0) - (F + 1);
                ShapeBounds.Left = ShapeBounds.Right - W - checkRoom;
            }
        } else {
            Integer W = ColumnCount * (FTextWidth + SymbolPixels + 6) + 6 + 2 * ColumnCount;
            if (HasCheckBoxes()) W += 15 * ColumnCount + 4;
            if (TitleShown) W = std::max(W, FTitle->TotalWidth());
            canvas->AssignFont(Font());
            // Halving first keeps the box symmetric and no wider than the chart: W 301 gives half
            // 150 and a box of 300. FTopPos acts sideways here, so 0 centres the box on
            // ChartXCenter, and 10 with bounds 500 wide moves it 20 to the right.
            const Integer half = std::min(chart->ChartWidth, W) / 2;
            if (!CustomPosition())
                ShapeBounds.Left = Integer(std::lround(FTopPos * 1.0 * (bounds.Width() - 2 * half) * 0.01)) +
                                   chart->ChartXCenter - half;
            ShapeBounds.Right = ShapeBounds.Left + 2 * half;
        }
        x = ShapeBounds.Left + checkRoom;
        const Integer checkX = ShapeBounds.Left + 4;

        if (chart->OnGetLegendRect) chart->OnGetLegendRect(chart, ShapeBounds);
        Draw();
        if (TitleShown) {
            FTitle->CalcShapeBounds(ShapeBounds);
            FTitle->Draw();
            FTitle->DrawText();
            canvas->AssignFont(Font());
        }
        DrawRows(x, checkX);
        // Comes after the drawing because the layout above was measured against the old ChartRect.
        // ReCalcWidthHeight must follow so that the chart's derived sizes match the reduced
        // rectangle.
        ResizeChartRect();
        chart->ReCalcWidthHeight();
    }
    if (CustomPosition()) OffsetRect(&ShapeBounds, -shift.X, -shift.Y);
    canvas->EndEntity();
}

// Moves the plot edge on the legend's side to the box and then adds a margin. A zero margin means
// a default share: on the right with Left 320 and ChartWidth 400, the margin is 12 and the plot
// ends at 308. A custom-placed legend takes no room.
void TCustomChartLegend::ResizeChartRect() {
    if (!FResizeChart || CustomPosition()) return;
    TCustomChart* chart = Chart();
    TRect& r = chart->ChartRect;
    switch (FAlignment) {
        case laLeft:
            r.Left = ShapeBounds.Right;
            break;
        case laRight:
            r.Right = ShapeBounds.Left;
            break;
        case laTop:
            r.Top = ShapeBounds.Bottom + (chart->Shadow()->Visible() ? chart->Shadow()->VertSize() : 0);
            break;
        case laBottom:
            r.Bottom = ShapeBounds.Top;
            break;
    }
    if (GetVertical()) {
        const Integer m = FHorizMargin != 0 ? FHorizMargin : 3 * chart->ChartWidth / 100;
        if (FAlignment == laLeft) r.Left += m;
        else r.Right -= m;
    } else {
        const Integer m = FVertMargin != 0 ? FVertMargin : 4 * chart->ChartHeight / 100;
        if (FAlignment == laTop) r.Top += m;
        else r.Bottom -= m;
    }
}

// Items are rebuilt at each drawing unless the rows are custom. The index i picks the content and
// p the place on screen: inverted rows 0 to 4 put item 4 at place 0.
void TCustomChartLegend::DrawRows(Integer X, Integer CheckX) {
    if (!FItems->Custom) FItems->ClearItems();
    Integer p = 0;
    if (FInverted)
        for (Integer i = LastValueShown; i >= FFirstValue; --i) DrawRow(i, p++, X, CheckX);
    else
        for (Integer i = FFirstValue; i <= LastValueShown; ++i) DrawRow(i, p++, X, CheckX);
}

void TCustomChartLegend::DrawRow(Integer I, Integer P, Integer X, Integer CheckX) {
    if (P >= ItemCount) return;
    TCustomChart* chart = Chart();
    TCanvas3D* canvas = chart->Canvas();
    canvas->Brush()->SetColor(Color());
    canvas->Brush()->SetStyle(bsClear);
    canvas->SetBackMode(cbmTransparent);
    PrepareSymbolPen();

    const bool vertical = GetVertical();
    const bool checks = HasCheckBoxes();
    Integer row = P, offset = 0;
    // Horizontal legends fill row by row. With 4 columns, place 5 falls in row 1, column 1, one
    // cell width to the right.
    if (!vertical) {
        row = P / ColumnCount;
        offset = (P % ColumnCount) * (FTextWidth + SymbolPixels + 8 + (checks ? 15 : 0));
    }
    const Integer x = X + offset;
    Integer symbolLeft, textLeft;
    TDiaShadow* symShadow = FSymbol->Shadow();
    // With x 100 and a symbol of 20, the symbol starts at 106 and textLeft is 132. A shadow of -3
    // moves the text to 135 and also the symbol to 109, since that shadow falls on its left.
    if (FSymbol->Visible() && FSymbol->Position() == spLeft) {
        symbolLeft = x + 6;
        textLeft = x + SymbolPixels + 12;
        if (symShadow->Visible()) {
            textLeft += std::abs(symShadow->HorizSize());
            if (symShadow->HorizSize() < 0) symbolLeft += std::abs(symShadow->HorizSize());
        }
    } else {
        textLeft = x + (FSymbol->Visible() ? 6 : 8);
        symbolLeft = textLeft + FTextWidth;
    }
    Integer top = FirstItemTop() + FRowTop + 1 + FItemHeight * row + FVertSpacing / 2;
    if (chart->OnGetLegendPos) chart->OnGetLegendPos(chart, I, textLeft, top, symbolLeft);

    // Series styles have one series per row; the others share the single legend series, whose
    // values or colours are then looked up by row.
    TChartSeries* listed = EffectiveStyle == lsSeries || EffectiveStyle == lsLastValues ? ShownSeries(I)
                                                                                          : GetLegendSeries();
    if (FFontSeriesColor && listed != nullptr) {
        if (EffectiveStyle == lsSeries || EffectiveStyle == lsLastValues)
            canvas->Font()->SetColor(listed->SeriesColor());
        else if (EffectiveStyle == lsValues)
            canvas->Font()->SetColor(listed->LegendItemColor(I));
    }

    const bool custom = FItems->Custom && FItems->Holds(I);
    const auto& texts = FTexts[I - FFirstValue];
    Integer tx = textLeft - 2;
    for (Integer c = 0; c < 2; ++c) {
        String text = c == 0 ? texts.first : texts.second;
        const bool right = LegendColumnRightAligned(EffectiveStyle, FTextStyle, c);
        // For right alignment drawX is the column's right edge. A column at 130 that is 40 wide
        // ends its text at 170.
        Integer drawX = right ? tx + TextColumnWidths[c] : tx;
        Integer drawY = checks ? top + 1 : top;
        Integer align = right ? TA_RIGHT : TA_LEFT;
        // A custom item dictates position, alignment and text of the first column. The second
        // takes only its text from the item and keeps the calculated place.
        if (custom) {
            TLegendItem* item = FItems->Get(I);
            if (c == 0) {
                drawX = item->Left;
                drawY = item->Top;
                text = item->Text();
                align = item->Align;
            } else {
                text = item->Text2();
            }
        } else if (c == 0) {
            TLegendItem* item = FItems->Get(I);
            item->Left = drawX;
            item->Top = drawY;
            // Store is used because SetText would freeze the rows as custom. Recording what is
            // drawn lets a later freeze repeat this layout.
            item->Store(texts.first, texts.second);
            item->Align = align;
        }
        canvas->SetTextAlign(align);
        if (!text.empty()) {
            if (TextFormat() == ttfHtml) HtmlTextOut(canvas, drawX, drawY, text);
            else canvas->TextOut(drawX, drawY, text);
        }
        // The next column starts after this one whichever side it is aligned to.
        tx += TextColumnWidths[c] + FBlankWidth;
    }
    canvas->SetTextAlign(TA_LEFT);

    TRect symbol;
    if (custom) {
        symbol = FItems->Get(I)->SymbolRect;
    } else {
        // Continuous symbols lose the gaps between rows but keep them at the outer ends. With top
        // 50, row height 16 and no spacing, a separate symbol spans 52 to 64, while a continuous
        // middle one spans 50 to 67 and so reaches the next row's top at 66.
        const bool firstRow = P == 0, lastRow = P == std::min(ItemCount, LastValueShown - FFirstValue + 1) - 1;
        symbol.Left = symbolLeft;
        symbol.Right = symbolLeft + SymbolPixels;
        symbol.Top = top + (FSymbol->Continuous() && !firstRow ? 0 : 2);
        symbol.Bottom = top + FItemHeight + 1 - (FSymbol->Continuous() && !lastRow ? 0 : FVertSpacing + 3);
        FItems->Get(I)->SymbolRect = symbol;
    }

    const Integer checkY = top + (FItemHeight - FVertSpacing - 11) / 2 - 1;
    TCanvas* device = canvas->Canvas();
    switch (EffectiveStyle) {
        case lsSeriesGroups:
            if (checks && I < chart->SeriesGroups()->Count())
                DiaDrawCheckBox(CheckX + offset, checkY, device, chart->SeriesGroups()->Get(I)->Active() != gaNo,
                                Color(), FCheckBoxesStyle == cbsCheck);
            break;
        case lsValues:
            if (listed != nullptr) DrawSeriesSymbol(listed, listed->LegendToValueIndex(I), symbol);
            else DrawSeriesSymbol(nullptr, -1, symbol);
            break;
        // FCheckBoxes alone is enough here, because lsValues, the style HasCheckBoxes excludes,
        // has its own case. The index -1 stands for the series as a whole, not one of its points.
        default:
            if (listed != nullptr) {
                if (FCheckBoxes)
                    DiaDrawCheckBox(CheckX + offset, checkY, device, listed->Active(), Color(),
                                    FCheckBoxesStyle == cbsCheck);
                DrawSeriesSymbol(listed, -1, symbol);
            }
    }

    // Lines go between entries, so the first gets none. A vertical line spans the whole box, hence
    // one per column, drawn with the first row, is enough.
    if (P > 0 && FDividingLines->Visible() && (vertical || row == 0)) {
        const Integer h = Frame()->Visible() ? (Frame()->Width() + 1) / 2 : 0;
        canvas->AssignVisiblePen(FDividingLines.get());
        canvas->SetBackMode(cbmTransparent);
        if (vertical) canvas->DoHorizLine(ShapeBounds.Left + h, ShapeBounds.Right - h, top - FVertSpacing / 2);
        else canvas->DoVertLine(ShapeBounds.Left + offset + 2, ShapeBounds.Top + h, ShapeBounds.Bottom - h);
    }
}

// A handler replaces the built-in symbol entirely and is called even when the symbol has no width.
void TCustomChartLegend::DrawSeriesSymbol(TChartSeries* ASeries, Integer ValueIndex, const TRect& R) {
    if (FSymbol->OnDraw) return FSymbol->OnDraw(FSymbol.get(), ASeries, ValueIndex, R);
    if (SymbolPixels <= 0) return;
    if (ASeries != nullptr) ASeries->DrawLegend(ValueIndex, R);
    else FSymbol->Draw(clWhite, R);
}

// Finds the screen row first, then the column, and turns both into an item index offset by
// FFirstValue. Adjoining rows share an edge pixel, which goes to the upper row because the search
// stops at the first match.
Integer TCustomChartLegend::Clicked(Integer X, Integer Y) const {
    if (!PointInRect(ShapeBounds, X, Y) || FItemHeight <= 0) return -1;
    Integer found = -1;
    for (Integer r = 0; r < RowCount; ++r) {
        const Integer rowTop = FirstItemTop() + 1 + r * FItemHeight;
        if (rowTop <= Y && Y <= rowTop + FItemHeight) {
            found = FInverted ? RowCount - r - 1 : r;
            break;
        }
    }
    if (found < 0) return -1;
    if (GetVertical()) return found + FFirstValue;
    if (ColumnCount <= 0) return -1;
    const Integer cell = (ShapeBounds.Right - ShapeBounds.Left) / ColumnCount;
    Integer result = -1;
    for (Integer k = 0; k < ColumnCount; ++k) {
        const Integer from = ShapeBounds.Left + k * cell + 1;
        if (X < from || X > from + cell) continue;
        Integer index = found * ColumnCount + k;
        if (FInverted) {
            index = found * ColumnCount + ColumnCount - k - 1;
            // Inverted drawing leaves the gap of an incomplete row at the end of the lowest item
            // numbers. Ten items in 4 columns: the top left cell starts as 2 * 4 + 3 = 11, and a
            // remainder of 2 corrects it to 9, the item drawn first.
            const Integer rest = (LastValueShown - FFirstValue + 1) % ColumnCount;
            if (rest > 0) index += rest - ColumnCount;
        }
        // Empty cells after the last item count as a miss: with 10 items in 4 columns, row 2,
        // column 2 gives index 10 and so -1.
        result = index > ItemCount - 1 ? -1 : index + FFirstValue;
    }
    return result;
}

// Index is a row as Clicked reports it, with -1 for a miss. Check style toggles the one entry, and
// a group in a state other than gaNo is switched off. Radio style sets the entry and clears the
// rest, so clicking the active one leaves it active.
bool TCustomChartLegend::DoMouseDown(Integer, Integer, Integer Index) {
    if (!HasCheckBoxes() || Index == -1) return false;
    TCustomChart* chart = Chart();
    if (chart == nullptr) return false;
    if (EffectiveStyle == lsSeriesGroups) {
        TSeriesGroups* groups = chart->SeriesGroups();
        if (Index >= groups->Count()) return false;
        if (FCheckBoxesStyle == cbsCheck) {
            TSeriesGroup* g = groups->Get(Index);
            g->SetActive(g->Active() == gaNo ? gaYes : gaNo);
        } else {
            for (Integer t = 0; t < groups->Count(); ++t) groups->Get(t)->SetActive(t == Index ? gaYes : gaNo);
        }
        return true;
    }
    if (FCheckBoxesStyle == cbsCheck) {
        TChartSeries* s = chart->SeriesLegend(Index, false);
        if (s == nullptr) return false;
        s->SetActive(!s->Active());
    } else {
        // The number of listed series is not asked for; the null that SeriesLegend returns past
        // the last one ends the loop.
        for (Integer i = 0;; ++i) {
            TChartSeries* s = chart->SeriesLegend(i, false);
            if (s == nullptr) break;
            s->SetActive(i == Index);
        }
    }
    return true;
}
