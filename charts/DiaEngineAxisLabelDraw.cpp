// Placing one axis label: its row, its alignment and shift for each angle and side, the
// box of a framed label, the label event, lines drawn one under the other, exponents
// drawn raised, and the axis title.
#include <cmath>
#include <numbers>

#include "charts/DiaAxisPanel.h"
#include "platform/gfx/TextFlags.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/StrUtils.h"

namespace {

// Lines of a label text: separators + 1, the last only when something follows it.
Integer AxisLabelLines(const String& Text) {
    Integer lines = 0;
    size_t start = 0;
    // An empty text counts as 0 lines, so DrawAxisLabel draws nothing for it. An empty line in the
    // middle does count: A, two separators and B make 3 lines.
    while (start < Text.size()) {
        size_t end = Text.find(DiaLineSeparator, start);
        if (end == String::npos) end = Text.size();
        ++lines;
        start = end + 1;
    }
    return lines;
}

} // namespace

void TChartAxis::DrawLabelAt(Integer P, double Value, const String& Text, TAxisItem* Item) {
    if (FTickOnLabelsOnly) TickPositions.push_back(P);
    TCanvas3D* canvas = FParentChart->Canvas();
    if (Item != nullptr) {
        canvas->AssignFont(Item->Font());
    } else {
        // Records the automatic label in the item list. Auto is set again after adding, because
        // Draw would otherwise treat the list as custom items next time.
        FItems->Add(Value, Text);
        FItems->SetAuto(true);
    }
    canvas->Brush()->SetStyle(bsClear);
    canvas->SetBackMode(cbmTransparent);
    const Integer fontHeight = canvas->FontHeight();
    if (IsDepthAxis) {
        canvas->SetTextAlign(DepthAxisAlign());
        TView3DOptions* view = FParentChart->View3DOptions();
        // For a depth axis P is a depth, and in these two views the label is moved along it by
        // half a line.
        if (view->Rotation() == 360 || view->Orthogonal()) P += fontHeight / 2;
        const Integer x = FOtherSide ? PosLabels : PosLabels - canvas->TextWidth("W") / 2 - 2;
        DrawAxisLabel(x, DepthAxisPos(), P, Text, Item, FLabelsAngle);
        return;
    }
    Integer row = PosLabels;
    if (FLabelsAlternate) {
        // A horizontal axis starts on the normal row, a vertical one on the outer row.
        const bool outer = FHorizontal ? FLabelCount % 2 == 1 : FLabelCount % 2 == 0;
        if (outer) {
            if (FHorizontal) {
                row += FOtherSide ? -fontHeight : fontHeight;
            } else {
                // The widest label is measured once per drawing and kept, since Draw resets the
                // width to -1.
                if (FAlternateWidth < 0) FAlternateWidth = MaxLabelsWidth();
                row += FOtherSide ? FAlternateWidth : -FAlternateWidth;
            }
        }
    }
    // Counts only labels that get this far, so a label left out for lack of room does not upset
    // the alternation of rows.
    ++FLabelCount;
    if (FHorizontal) DrawAxisLabel(P, row, 0, Text, Item, FLabelsAngle);
    else DrawAxisLabel(row, P, 0, Text, Item, FLabelsAngle);
}

// Turns an anchor point into a text alignment and an offset for the angle and side, then frames
// the text if a shape is given and draws it line by line. DrawTitle uses it too, with the title as
// the shape.
void TChartAxis::DrawAxisLabel(Integer X, Integer Y, Integer Z, const String& Text, TDiaCustomShape* Shape,
                               Integer Angle) {
    TCustomAxisPanel* chart = FParentChart;
    TCanvas3D* canvas = chart->Canvas();
    const Integer fontHeight = canvas->FontHeight();
    const Integer h2 = fontHeight / 2;
    const bool other = FOtherSide;
    Angle %= 360;
    Integer align = TA_LEFT;
    if (FHorizontal) {
        switch (Angle) {
        case 0: align = other ? TA_CENTER | TA_BOTTOM : TA_CENTER; break;
        case 45:
            if (other) {
                Y -= canvas->TextWidth("Wj");
            } else {
                // Text at 45 degrees is drawn from its start, so the start is moved down and left
                // until the end meets the tick. A width of 100 moves it by 71 both ways.
                const Integer d = Integer(Round(canvas->TextWidth(Text) * std::sin(std::numbers::pi / 4)));
                X -= d;
                Y += d;
            }
            break;
        case 90:
            align = other ? TA_LEFT : TA_RIGHT;
            X -= h2;
            break;
        case 180: align = other ? TA_CENTER : TA_CENTER | TA_BOTTOM; break;
        case 270:
            align = other ? TA_RIGHT : TA_LEFT;
            X += h2;
            break;
        default: break;
        }
    } else {
        switch (Angle) {
        case 0:
            // By default labels line up at the edge nearest the axis. Any other setting moves the
            // anchor by the full label width and lines them up at the far edge.
            if (FLabelsAlign == alDefault) {
                align = other ? TA_LEFT : TA_RIGHT;
            } else if (other) {
                align = TA_RIGHT;
                X += SizeLabels();
            } else {
                X -= SizeLabels();
            }
            if (!IsDepthAxis) Y -= h2;
            break;
        case 90:
            align = other ? TA_CENTER : TA_CENTER | TA_BOTTOM;
            if (IsDepthAxis) Y += h2;
            break;
        case 180:
            align = other ? TA_RIGHT : TA_LEFT;
            Y += IsDepthAxis ? 2 * h2 : h2;
            break;
        case 270:
            align = other ? TA_CENTER | TA_BOTTOM : TA_CENTER;
            if (IsDepthAxis) Y += h2;
            break;
        default: break;
        }
    }
    // Only a depth axis uses the depth it was passed; the other axes put their labels at ZPos.
    if (!IsDepthAxis) Z = ZPos;
    Integer lines = AxisLabelLines(Text);
    // Upside-down and 270 degree text places its following lines the opposite way, hence the
    // negative step.
    const Integer h = Angle == 180 || Angle == 270 ? -fontHeight : fontHeight;
    // Lines are drawn one step further each, so the first starts one step back.
    if (FHorizontal) {
        // At the top the whole block is moved back, so with two lines of height 12 they land at Y
        // - 12 and Y. Across a turned label the lines are centred on the tick: three lines land at
        // -12, 0 and 12.
        if (Angle == 0) Y -= other ? h * lines : h;
        else if (Angle == 90 || Angle == 270) X -= Integer(Round(h * 0.5 * (lines + 1)));
        else if (Angle == 180) Y -= other ? h : h * lines;
    } else {
        if (Angle == 0 || Angle == 180) Y -= Integer(Round(h * 0.5 * (lines + 1)));
        else if (Angle == 90) X -= other ? h : h * lines;
        else if (Angle == 270) X -= other ? h * lines : h;
    }
    if (Shape != nullptr) {
        const Integer w = canvas->TextWidth("W"), m = w / 2;
        Integer textLines = 0;
        const Integer wt = chart->MultiLineTextWidth(Text, textLines);
        const Integer ht = fontHeight * textLines;
        // Adding h undoes the step back made above, so the box begins at the first line. A bottom
        // alignment is then taken off the value, which leaves just the horizontal part for the
        // tests below.
        Integer a = align, left = X, top = Y + h;
        if (a >= Integer(TA_BOTTOM)) {
            top -= ht;
            a -= TA_BOTTOM;
        }
        // The box stays as wide as the unturned text and is only shifted here; DrawRectRotated
        // receives the angle separately.
        switch (Angle) {
        case 90:
            if (a == TA_CENTER) {
                left = other ? X + ht + m : X + ht / 2;
                top = Y - wt / 2 + ht + m;
            } else if (a == TA_RIGHT) {
                left = X + wt - w;
                top = Y + ht + w;
            } else {
                left = X - ht / 2 + m;
                top = Y - 2 * ht;
            }
            break;
        case 180:
            if (a == TA_CENTER) {
                top = align >= Integer(TA_BOTTOM) ? Y - ht : Y - 2 * ht;
            } else if (a == TA_RIGHT) {
                left = X + wt + m / 2;
                top = Y - 2 * ht;
            } else {
                left = X - wt;
                top = Y - 2 * ht;
            }
            break;
        case 270:
            if (a == TA_CENTER) {
                left = other ? X - ht / 2 : X - wt / 2;
                top = Y - w;
            } else if (a == TA_RIGHT) {
                top = Y - wt / 2 - w;
            } else {
                left = X - wt + w;
                top = Y + ht + w;
            }
            break;
        default: break;
        }
        TRect r{left, top, left + wt, top + ht};
        // Up to here left is the anchor point, not yet the edge. For a width of 60 at 100, right
        // alignment gives 40 to 100 and centring gives 70 to 130, before half the width of a W is
        // added on each side.
        if (a == TA_RIGHT) {
            r.Right = r.Left;
            r.Left -= wt;
        } else if (a == TA_CENTER) {
            r.Left -= wt / 2;
            r.Right -= wt / 2;
        }
        r.Left -= m;
        r.Right += m;
        if (chart->View3D() && Z != 0) r = canvas->CalcRect3D(r, Z);
        // The bounds are stored even for a transparent shape, which is not painted.
        Shape->ShapeBounds = r;
        if (!Shape->Transparent()) {
            Shape->DrawRectRotated(r, Angle);
            canvas->Brush()->SetStyle(bsClear);
        }
    }
    canvas->SetTextAlign(align);
    String text = Text;
    bool drawLabel = true;
    if (OnDrawLabel) {
        OnDrawLabel(this, X, Y, Z, text, drawLabel);
        // The handler may have replaced the text, so its lines are counted again for the loop.
        lines = AxisLabelLines(text);
    }
    if (drawLabel) {
        size_t start = 0;
        for (Integer line = 0; line < lines; ++line) {
            size_t end = text.find(DiaLineSeparator, start);
            if (end == String::npos) end = text.size();
            const String part = text.substr(start, end - start);
            start = end + 1;
            if (Angle == 0) {
                // The step comes before the drawing, which is why the start was set one step back.
                Y += h;
                if (FLabelsExponent) DrawExponentLabel(X, Y, Z, part);
                else canvas->TextOut3D(X, Y, Z, part);
                continue;
            }
            if (Angle == 90 || Angle == 270) X += h;
            else if (Angle == 180) Y += h;
            canvas->RotateLabel3D(X, Y, Z, part, Angle);
        }
    }
    canvas->SetTextAlign(TA_LEFT);
}

void TChartAxis::DrawExponentLabel(Integer X, Integer Y, Integer Z, const String& Text) {
    TCanvas3D* canvas = FParentChart->Canvas();
    // Splits at the first E in either case and leaves the letter out, so 1.5E3 shows 1.5 with a
    // raised 3. Text without an E is drawn unchanged.
    const size_t e = UpperCase(Text).find('E');
    if (e == String::npos) {
        canvas->TextOut3D(X, Y, Z, Text);
        return;
    }
    const String mantissa = Text.substr(0, e), exponent = Text.substr(e + 1);
    const Integer align = canvas->TextAlign();
    // With a font height of 16 the exponent is drawn 5 higher. Its font is about a quarter
    // smaller, so size 10 becomes 8.
    const Integer raisedY = Y - (canvas->FontHeight() - 1) / 2 + 2;
    TFont* font = canvas->Font();
    const Integer size = font->Size();
    const Integer smaller = size - size / 4;
    // Restores the size on leaving the method, because the next label is drawn with the same font.
    TScopeExit restoreFontSize([&] { font->SetSize(size); });
    if (align == TA_LEFT) {
        canvas->TextOut3D(X, Y, Z, mantissa);
        const Integer shift = canvas->TextWidth(mantissa) + 1;
        font->SetSize(smaller);
        canvas->TextOut3D(X + shift, raisedY, Z, exponent);
    } else {
        // Here the exponent is placed first, so it must be measured in its smaller size. When
        // right aligned with an exponent width of 10, the exponent ends at X and the mantissa at X
        // - 11.
        font->SetSize(smaller);
        const Integer width = canvas->TextWidth(exponent);
        canvas->TextOut3D((align & TA_CENTER) == TA_CENTER ? X + width / 2 + 1 : X, raisedY, Z, exponent);
        font->SetSize(size);
        canvas->TextOut3D(X - (width + 1), Y, Z, mantissa);
    }
}

void TChartAxis::DrawTitle(Integer X, Integer Y) {
    TCanvas3D* canvas = FParentChart->Canvas();
    canvas->BeginEntity("title");
    canvas->AssignFont(FTitle->Font());
    canvas->SetBackMode(cbmTransparent);
    if (IsDepthAxis) {
        canvas->SetTextAlign(DepthAxisAlign());
        canvas->RotateLabel3D(X, Y, FParentChart->Width3D / 2, FTitle->Caption(), FTitle->Angle());
    } else {
        const bool exponent = FLabelsExponent;
        // A title may contain an E as an ordinary letter, and DrawExponentLabel would split Energy
        // there and drop it. The setting is restored when the block ends.
        FLabelsExponent = false;
        TScopeExit restoreLabelsExponent([&] { FLabelsExponent = exponent; });
        DrawAxisLabel(X, Y, 0, FTitle->Caption(), FTitle.get(), FTitle->Angle());
    }
    canvas->EndEntity();
}
