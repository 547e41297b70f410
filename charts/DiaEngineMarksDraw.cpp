// Drawing marks and finding them: the box with its callout, symbol and lines of text,
// hit testing, widths, and keeping boxes from covering one another.
#include <algorithm>
#include <cmath>

#include "charts/DiaMarks.h"
#include "charts/canvas/DiaCanvasUnit.h"
#include "charts/canvas/DiaHitTests.h"
#include "charts/canvas/Diahtml.h"
#include "charts/canvas/DiaTextProcs.h"
#include "platform/gfx/TextFlags.h"

namespace {

// Gives at least one line: an empty text yields one empty line, and a separator at the end yields
// an empty last line.
std::vector<String> MarkLines(const String& Text) {
    std::vector<String> lines(1);
    for (char c : Text) {
        if (c == DiaLineSeparator) lines.emplace_back();
        else lines.back() += c;
    }
    return lines;
}

// The remainder keeps the sign of the angle: 450 becomes 90, while -90 stays -90.
Integer MarkAngle(Integer Angle) { return Angle % 360; }

} // namespace

// Paints from back to front: callout, box, symbol, text. The box in Position is changed on the
// way, so the caller gets it back as projected, without the offset added for custom positions.
void TSeriesMarks::DrawItem(TDiaCustomShape* Shape, TColor Colour, TSeriesMarkPosition& Position, const String& Text) {
    TCustomDiaPanel* chart = ParentChart();
    if (chart == nullptr) return;
    TCanvas3D* canvas = chart->Canvas();

    if (FCallout && (FCallout->Visible() || FCallout->Arrow()->Visible()))
        FCallout->Draw(Colour, Position.ArrowStart, Position.UsesBendPoint, FZPosition, Position.ArrowEnd,
                       Position.BendPoint);

    if (Shape->Transparent()) {
        canvas->Brush()->SetStyle(bsClear);
        canvas->SetBackMode(cbmTransparent);
    } else {
        canvas->AssignBrush(Shape->Brush(), Shape->Color());
    }
    canvas->AssignVisiblePen(Shape->Frame());

    // Moves only the box. The arrow points stay as they are, and the callout above was given them
    // together with FZPosition.
    ConvertTo2D(Position.ArrowEnd, Position.BoxTopLeft);
    TRect box{Position.BoxTopLeft.X, Position.BoxTopLeft.Y, Position.BoxTopLeft.X + Position.BoxWidth,
              Position.BoxTopLeft.Y + Position.BoxHeight};
    // Custom positions are kept relative to the chart's bounds.
    if (Position.IsCustom) OffsetRect(&box, chart->ChartBounds.Left, chart->ChartBounds.Top);

    Shape->DrawRectRotated(chart, box, MarkAngle(FAngle), FZPosition + 1);

    // The font must be on the canvas before its height is read, because the symbol is sized from
    // it.
    canvas->AssignFont(Shape->Font());
    const Integer fontHeight = canvas->FontHeight();
    bool symbolDrawn = false;
    if (FSymbol && FSymbol->ShouldDraw()) {
        // The point's colour, without asking the chart to repaint while it is drawn.
        FSymbol->SetParent(nullptr);
        FSymbol->SetColor(Colour);
        FSymbol->SetTransparent(false);
        FSymbol->SetParent(chart);
        // A square of font height less 5, set in from the box corner. With the box at (100, 50)
        // and a font height of 16 it runs from (104, 53) to (115, 64).
        FSymbol->ShapeBounds = {box.Left + 4, box.Top + 3, box.Left + fontHeight - 1, box.Top + fontHeight - 2};
        FSymbol->DrawRectRotated(chart, FSymbol->ShapeBounds, MarkAngle(FAngle), FZPosition + 1);
        symbolDrawn = true;
    }

    // The text is drawn without a background, so that it does not cover the box just painted.
    canvas->Brush()->SetStyle(bsClear);
    canvas->SetBackMode(cbmTransparent);
    TRect textArea = box;
    textArea.Left += 2;
    // Leaves room for the symbol: one 11 pixels wide moves the start of the text area to 17 pixels
    // from the box's left edge.
    if (symbolDrawn) textArea.Left += FSymbol->ShapeBounds.Right - FSymbol->ShapeBounds.Left + 4;
    canvas->AssignFont(Shape->Font());
    // Changes the canvas font only, so the colour set for the shape's own font is kept.
    if (FFontSeriesColor) canvas->Font()->SetColor(Colour);
    DrawText(textArea, Text);
}

void TSeriesMarks::DrawText(const TRect& R, const String& Text) {
    TCanvas3D* canvas = ChartCanvas();
    if (canvas == nullptr) return;
    const TRect m = FMargins->Size();
    // Needed for all alignments, because rotated lines are placed around the centre whatever
    // FTextAlign says.
    const Integer centre = (R.Left + m.Left + R.Right - m.Right) / 2;
    Integer x;
    switch (FTextAlign) {
    case taRightJustify:
        x = R.Right - m.Right;
        canvas->SetTextAlign(TA_RIGHT);
        break;
    case taLeftJustify:
        x = R.Left + m.Left;
        canvas->SetTextAlign(TA_LEFT);
        break;
    default:
        x = centre;
        canvas->SetTextAlign(TA_CENTER);
        break;
    }
    // HTML text goes out in one call, so the splitting into lines and the rotation below do not
    // apply to it.
    if (TextFormat() == ttfHtml) {
        HtmlTextOut(canvas, x, R.Top + m.Top, Text);
        return;
    }
    const Integer fontHeight = canvas->FontHeight();
    // Moves the text past the inner half of the frame: a width of 3 gives 1, a width of 1 gives 0.
    const Integer frameShift = Frame()->Visible() ? (Frame()->Width() - 1) / 2 : 0;
    const bool is3DText = canvas->Supports3DText();
    const std::vector<String> lines = MarkLines(Text);
    for (size_t n = 0; n < lines.size(); ++n) {
        Integer lx, ly;
        if (FAngle == 0) {
            lx = x;
            ly = R.Top + m.Top + Integer(n) * fontHeight + frameShift;
        } else {
            const double theta = FAngle * DiaPiStep;
            const Integer cy = (R.Top + m.Top + R.Bottom - m.Bottom) / 2;
            // The line's offset from the middle, which sine and cosine then turn. With no margins
            // or frame, R from 0 to 40 and a font height of 20, the two lines get -20 and 0; at 90
            // degrees they become columns side by side.
            const double c = Integer(n) * fontHeight - (R.Bottom + m.Bottom - cy) + frameShift;
            lx = centre + Integer(Round(c * std::sin(theta)));
            if (FAngle == 90) ++lx;
            ly = cy + Integer(Round(c * std::cos(theta)));
        }
        if (is3DText) {
            if (FAngle == 0) canvas->TextOut3D(lx, ly, FZPosition, lines[n]);
            else canvas->RotateLabel3D(lx, ly, FZPosition, lines[n], FAngle);
        } else {
            canvas->RotateLabel(lx, ly, lines[n], FAngle);
        }
    }
}

Integer TSeriesMarks::Clicked(Integer X, Integer Y) {
    const TPoint p{X, Y};
    const Integer angle = FAngle > 0 ? MarkAngle(FAngle) : 0;
    // Runs backwards, so where boxes overlap the mark with the highest index is found.
    for (Integer t = FPositions.Count() - 1; t >= 0; --t) {
        // Skipped marks cannot be hit: with FDrawEvery at 3 only 0, 3, 6 and so on are tested.
        if (t % FDrawEvery != 0) continue;
        TSeriesMarkPosition* position = FPositions.Get(t);
        if (position == nullptr) continue;
        const TRect r = position->Bounds();
        if (angle != 0) {
            // A rotated box is tested by its turned corners; 3 is the index of the last corner,
            // not their number.
            const TFourPoints corners = RectToFourPoints(r, angle);
            if (PointInPolygon(p, corners.data(), 3)) return t;
        } else if (PtInRect(r, p)) {
            return t;
        }
    }
    return -1;
}

Integer TSeriesMarks::TextWidth(Integer Index) {
    if (FSeries == nullptr) return 0;
    return TextWidthOf(FSeries->GetMarkText(Index));
}

// Gives the width of the widest line, measured with the font the canvas has at that moment, so the
// mark's font has to be assigned first. Without a canvas or series the width is 0.
Integer TSeriesMarks::TextWidthOf(const String& Text) {
    TCanvas3D* canvas = ChartCanvas();
    if (canvas == nullptr || FSeries == nullptr) return 0;
    // Most marks are one line.
    if (Text.find(DiaLineSeparator) == String::npos) return canvas->TextWidth(Text);
    Integer widest = 0;
    for (const String& line : MarkLines(Text)) widest = std::max(widest, canvas->TextWidth(line));
    return widest;
}

// Compares Position with the stored ones from First up to ValueIndex - 1 and moves it up or down
// off each one it meets. The earlier positions are not changed.
void TSeriesMarks::AntiOverlap(Integer First, Integer ValueIndex, TSeriesMarkPosition* Position) {
    // A box with what its frame and shadow cover, as it shows on the screen.
    auto covered = [this](TSeriesMarkPosition* P) {
        TRect r = P->Bounds();
        const Integer frame = Frame()->Visible() ? Frame()->Width() : 0;
        InflateRect(&r, frame, frame);
        const Integer hs = Shadow()->HorizSize(), vs = Shadow()->VertSize();
        // A negative shadow size means the shadow falls to the left or upwards, so it widens the
        // other side of the box.
        if (hs > 0) r.Right += hs;
        else r.Left += hs;
        if (vs > 0) r.Bottom += vs;
        else r.Top += vs;
        TPoint topLeft{r.Left, r.Top};
        ConvertTo2D(P->ArrowEnd, topLeft);
        OffsetRect(&r, topLeft.X - r.Left, topLeft.Y - r.Top);
        return r;
    };
    for (Integer t = First; t < ValueIndex; ++t) {
        TSeriesMarkPosition* other = FPositions.Get(t);
        if (other == nullptr) continue;
        // Worked out again in each round, because an earlier round may have moved Position.
        const TRect mine = covered(Position), theirs = covered(other);
        TRect overlap;
        if (!IntersectRect(overlap, mine, theirs)) continue;
        // Takes the side on which the box already lies. Against a box from 20 to 40, one from 10
        // to 30 moves up by 10, and one from 25 to 45 moves down by 15; the edges then just touch.
        const Integer dy = mine.Top < theirs.Top ? -(mine.Bottom - theirs.Top) : theirs.Bottom - mine.Top;
        Position->BoxTopLeft.Y += dy;
        // The arrow end and bend point go along with the box so the callout stays attached.
        // ArrowStart stays at the point.
        Position->ArrowEnd.Y += dy;
        if (Position->UsesBendPoint) Position->BendPoint.Y += dy;
    }
}

// Shifts TopLeft by as much as the projection moves Point, without scaling the box. If (100, 80)
// lands on (112, 70), the corner moves 12 right and 10 up. Nothing happens in 2-D, or when the
// canvas places text in 3-D itself.
void TSeriesMarks::ConvertTo2D(TPoint Point, TPoint& TopLeft) {
    TCustomDiaPanel* chart = ParentChart();
    if (chart == nullptr || !chart->View3D()) return;
    TCanvas3D* canvas = chart->Canvas();
    if (canvas->Supports3DText()) return;
    const TPoint projected = canvas->Calculate3DPosition(Point.X, Point.Y, FZPosition);
    TopLeft.X += projected.X - Point.X;
    TopLeft.Y += projected.Y - Point.Y;
}
