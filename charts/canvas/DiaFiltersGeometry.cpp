// The filters that move pixels or change the bitmap's size: resize, crop, zoom, rotate,
// mirror and tile.
#include <cmath>
#include "charts/canvas/DiaCanvasProcs.h"
#include <cstdlib>

#include "charts/canvas/DiaChartPen.h"
#include "charts/canvas/DiaFilters.h"
#include "charts/canvas/Diaconst.h"
#include "platform/rtl/Convert.h"
#include "platform/rtl/TypInfo.h"

namespace {


// A new 24-bit bitmap of W x H in one colour.
std::unique_ptr<TBitmap> NewBitmap(Integer W, Integer H, TColor Color = clWhite) {
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetPixelFormat(pf24bit);
    bitmap->SetSize(W, H);
    // Only a colour other than white is painted; for white the bitmap is left as SetSize made it.
    if (Color != clWhite) {
        bitmap->Canvas()->Brush()->SetColor(Color);
        bitmap->Canvas()->FillRect({0, 0, W, H});
    }
    return bitmap;
}

} // namespace

// ---- resize, crop, zoom

void TResizeFilter::Apply(TBitmap* Bitmap, const TRect&) {
    // A width or height of 0 or less leaves the bitmap untouched. The rectangle is ignored,
    // because a new size can only apply to the whole bitmap.
    if (FWidth <= 0 || FHeight <= 0) return;
    // The picture is copied out first: Bitmap is both source and target, and its old pixels are
    // needed after SetSize has changed it.
    TBitmap source;
    source.Assign(Bitmap);
    Bitmap->SetPixelFormat(pf24bit);
    Bitmap->SetSize(FWidth, FHeight);
    SmoothStretch(&source, Bitmap);
}

String TResizeFilter::Description() const { return DiaMsg_Resize; }

void TResizeFilter::Assign(TPersistent* Source) {
    // A source of another class fails the cast and still reaches the base, which takes the enabled
    // state and the region. A TCropFilter passes the cast, so its size can be copied into a plain
    // resize filter.
    if (auto* filter = dynamic_cast<TResizeFilter*>(Source)) {
        FWidth = filter->FWidth;
        FHeight = filter->FHeight;
    }
    TDiaFilter::Assign(Source);
}

const TPropList& TResizeFilter::PublishedProperties() const {
    // Built once, on the first call, on top of the base's list, so inherited properties are kept.
    // The last argument repeats the field's initial value in the header; change both together.
    static const TPropList list = TPublisher<TResizeFilter>(TDiaFilter::PublishedProperties())
                                      .Integer("Height", &TResizeFilter::Height, &TResizeFilter::SetHeight, 0)
                                      .Integer("Width", &TResizeFilter::Width, &TResizeFilter::SetWidth, 0)
                                      .List();
    return list;
}

// The area is taken as a rectangle whose right and bottom edges lie inside it, one
// pixel less each way, stretched onto Width x Height and back over the bitmap.
void TCropFilter::Apply(TBitmap* Bitmap, const TRect&) {
    // Width and Height are the size of the area here, not of the result: the bitmap keeps its own
    // size, which is read before anything is drawn.
    if (FWidth < 1 || FHeight < 1 || Bitmap->Empty()) return;
    const Integer w = Bitmap->Width(), h = Bitmap->Height();
    TBitmap part;
    part.SetPixelFormat(Bitmap->PixelFormat());
    part.SetSize(FWidth, FHeight);
    part.Canvas()->CopyRect({0, 0, FWidth, FHeight}, Bitmap->Canvas(),
                            {FLeft, FTop, FLeft + FWidth - 1, FTop + FHeight - 1});
    if (FSmooth) SmoothStretch(&part, Bitmap);
    else Bitmap->Canvas()->CopyRect({0, 0, w - 1, h - 1}, part.Canvas(), {0, 0, FWidth, FHeight});
}

String TCropFilter::Description() const { return DiaMsg_Crop; }

void TCropFilter::Assign(TPersistent* Source) {
    if (auto* filter = dynamic_cast<TCropFilter*>(Source)) {
        FLeft = filter->FLeft;
        FTop = filter->FTop;
        FSmooth = filter->FSmooth;
    }
    // Going through TResizeFilter brings Width and Height along. When the source is a plain resize
    // filter, only those are taken, and Left, Top and Smooth stay as they were.
    TResizeFilter::Assign(Source);
}

const TPropList& TCropFilter::PublishedProperties() const {
    static const TPropList list = TPublisher<TCropFilter>(TResizeFilter::PublishedProperties())
                                      .Integer("Left", &TCropFilter::Left, &TCropFilter::SetLeft, 0)
                                      .Boolean("Smooth", &TCropFilter::Smooth, &TCropFilter::SetSmooth, false)
                                      .Integer("Top", &TCropFilter::Top, &TCropFilter::SetTop, 0)
                                      .List();
    return list;
}

void TZoomFilter::Apply(TBitmap* Bitmap, const TRect& R) {
    if (Bitmap->Empty()) return;
    // The corners of R are inclusive, so the last valid column is Width - 1 and the size below
    // needs + 1. A rectangle wholly outside the bitmap ends with a size of 0 or less and is
    // dropped.
    TRect r{std::max(0, R.Left), std::max(0, R.Top), std::min(Bitmap->Width() - 1, R.Right),
            std::min(Bitmap->Height() - 1, R.Bottom)};
    const Integer w = r.Right - r.Left + 1, h = r.Bottom - r.Top + 1;
    if (w <= 0 || h <= 0) return;
    // Half of Percent goes from each side, hence 0.005. With w = 200 and Percent = 10, dx is 10
    // and the crop keeps 180 columns starting at column 10.
    const Integer dx = RoundInt(w * FPercent * 0.005), dy = RoundInt(h * FPercent * 0.005);
    TCropFilter crop(nullptr);
    crop.SetLeft(dx);
    crop.SetTop(dy);
    // At least 1, since TCropFilter does nothing for a smaller size: Percent = 100 on 200 columns
    // would leave 200 - 2 * 100 = 0.
    crop.SetWidth(std::max(1, w - 2 * dx));
    crop.SetHeight(std::max(1, h - 2 * dy));
    crop.SetSmooth(FSmooth);
    // The crop stretches over the entire bitmap it is given. It can therefore work directly on
    // Bitmap only when the rectangle covers all of it; a smaller region is copied out, cropped on
    // its own and drawn back in place.
    if (r == TRect{0, 0, Bitmap->Width() - 1, Bitmap->Height() - 1}) {
        crop.Apply(Bitmap);
        return;
    }
    TBitmap part;
    part.SetPixelFormat(pf24bit);
    part.SetSize(w, h);
    // The inclusive corners become exclusive edges by adding 1: columns 20..59 make w = 40 and
    // edges 20 and 60.
    part.Canvas()->CopyRect({0, 0, w, h}, Bitmap->Canvas(), {r.Left, r.Top, r.Right + 1, r.Bottom + 1});
    crop.Apply(&part);
    Bitmap->Canvas()->Draw(r.Left, r.Top, &part);
}

String TZoomFilter::Description() const { return DiaMsg_Zoom; }

void TZoomFilter::Assign(TPersistent* Source) {
    if (auto* filter = dynamic_cast<TZoomFilter*>(Source)) {
        FPercent = filter->FPercent;
        FSmooth = filter->FSmooth;
    }
    TDiaFilter::Assign(Source);
}

const TPropList& TZoomFilter::PublishedProperties() const {
    static const TPropList list = TPublisher<TZoomFilter>(TDiaFilter::PublishedProperties())
                                      .Float("Percent", &TZoomFilter::Percent, &TZoomFilter::SetPercent)
                                      .Boolean("Smooth", &TZoomFilter::Smooth, &TZoomFilter::SetSmooth, false)
                                      .List();
    return list;
}

// ---- rotate

void TRotateFilter::Apply(TBitmap* Bitmap, const TRect& R) {
    while (FAngle > 360) FAngle -= 360;
    // The loop above changes the field itself, so after a turn of 450 degrees Angle reads 90.
    // Exactly 360 is not reduced; it takes the general way below with a = 0, which maps each pixel
    // onto itself.
    if (FAngle == 0) return;
    // A half turn is a flip followed by a reverse. The size stays the same and no corner is
    // uncovered, so AutoSize and BackColor play no part.
    if (FAngle == 180) {
        TFlipFilter flip(nullptr);
        flip.Apply(Bitmap);
        TReverseFilter reverse(nullptr);
        reverse.Apply(Bitmap);
        return;
    }
    const Integer w = Bitmap->Width(), h = Bitmap->Height();
    if (w <= 1 || h <= 1) return;
    // Quarter turns are compared exactly: they swap width and height whatever AutoSize says, and
    // move pixels one to one without rounding. An angle just beside 90 takes the general way.
    const bool quarter = FAngle == 90 || FAngle == 270;
    // The general loop goes from the turned picture back to the source, so it needs the opposite
    // turn, 360 - Angle.
    const double a = (360 - FAngle) * Pi / 180, c = std::cos(a), s = std::sin(a);
    Integer nw = w, nh = h;
    if (quarter) {
        nw = h;
        nh = w;
    } else if (FAutoSize) {
        // The box around the turned picture measures |w cos| + |h sin| by |w sin| + |h cos|. The
        // signs of s and c decide whether adding or subtracting gives those sums. For 400 x 200 at
        // 30 degrees, c = 0.866 and s = -0.5, so the second branch gives 446 x 373.
        if (s * c > 0) {
            nw = std::abs(RoundInt(w * c + h * s));
            nh = std::abs(RoundInt(w * s + h * c));
        } else {
            nw = std::abs(RoundInt(w * c - h * s));
            nh = std::abs(RoundInt(w * s - h * c));
        }
    }
    // The rows are taken only now, after the cases that return early or leave the work to other
    // filters.
    TDiaFilter::Apply(Bitmap, R);
    if (Rows.empty()) return;
    // clNone cannot be painted, so the corners are filled with white and the result is marked
    // transparent at the end.
    auto turned = NewBitmap(nw, nh, FBackColor == clNone ? clWhite : FBackColor);
    TDiaScanLines target;
    DiaCalcLines(target, turned.get());
    if (FAngle == 90) {
        // Row y becomes column h - 1 - y, so the top row ends up at the right edge: the pixel at
        // (0, 0) moves to column h - 1 of row 0.
        for (Integer y = 0; y < h; ++y)
            for (Integer x = 0; x < w; ++x) target[x][h - 1 - y] = Rows[y][x];
    } else if (FAngle == 270) {
        // Column x becomes row w - 1 - x, so the top-left pixel lands in the bottom-left corner.
        for (Integer y = 0; y < h; ++y)
            for (Integer x = 0; x < w; ++x) target[w - 1 - x][y] = Rows[y][x];
    } else {
        // The loop visits target pixels rather than source pixels; the other way round, rounding
        // could leave holes in the picture.
        for (Integer row = 0; row < nh; ++row)
            for (Integer col = 0; col < nw; ++col) {
                const double u = col - nw / 2, v = row - nh / 2;
                // Both pictures turn about their middles, and the nearest source pixel is taken
                // without blending. A position outside the source is skipped and keeps the
                // background.
                const Integer x = RoundInt(u * c - v * s + w / 2), y = RoundInt(u * s + v * c + h / 2);
                if (x >= 0 && x < w && y >= 0 && y < h) target[row][col] = Rows[y][x];
            }
    }
    // Rows was taken from the old pixels, so all reading from it has to be finished before this
    // line.
    Bitmap->Assign(turned.get());
    if (FBackColor == clNone) Bitmap->SetTransparent(true);
}

String TRotateFilter::Description() const { return DiaMsg_Rotate; }

void TRotateFilter::Assign(TPersistent* Source) {
    if (auto* filter = dynamic_cast<TRotateFilter*>(Source)) {
        FAngle = filter->FAngle;
        FAutoSize = filter->FAutoSize;
        FBackColor = filter->FBackColor;
    }
    TDiaFilter::Assign(Source);
}

const TPropList& TRotateFilter::PublishedProperties() const {
    static const TPropList list =
        TPublisher<TRotateFilter>(TDiaFilter::PublishedProperties())
            .Float("Angle", &TRotateFilter::Angle, &TRotateFilter::SetAngle)
            .Boolean("AutoSize", &TRotateFilter::AutoSize, &TRotateFilter::SetAutoSize, true)
            .Ordinal("BackColor", ColorTypeInfo(), &TRotateFilter::BackColor, &TRotateFilter::SetBackColor, clWhite)
            .List();
    return list;
}

// ---- mirror and tile

void TMirrorFilter::Apply(TBitmap* Bitmap, const TRect& R) {
    TDiaFilter::Apply(Bitmap, R);
    if (Rows.empty()) return;
    const Integer w = Bitmap->Width(), h = Bitmap->Height();
    const bool vertical = FDirection == mdDown || FDirection == mdUp;
    // The mirror always covers the whole bitmap; R is only handed to the base. Two images need
    // twice the size along the mirrored direction.
    auto doubled = NewBitmap(vertical ? w : 2 * w, vertical ? 2 * h : h);
    TDiaScanLines target;
    DiaCalcLines(target, doubled.get());
    // Where the image goes (the mirror takes the other half).
    const Integer x0 = FDirection == mdLeft ? w : 0, y0 = FDirection == mdUp ? h : 0;
    // With mdDown and h = 100, source row 0 goes to rows 0 and 199, and row 99 to rows 99 and 100,
    // so the two images meet at equal rows. With mdUp, row 0 goes to rows 100 and 99.
    for (Integer y = 0; y < h; ++y)
        for (Integer x = 0; x < w; ++x) {
            const TRGB p = Rows[y][x];
            target[y0 + y][x0 + x] = p;
            if (vertical) target[(h - y0) + (h - 1 - y)][x] = p;
            else target[y][(w - x0) + (w - 1 - x)] = p;
        }
    Bitmap->Assign(doubled.get());
}

String TMirrorFilter::Description() const { return DiaMsg_Mirror; }

void TMirrorFilter::Assign(TPersistent* Source) {
    if (auto* filter = dynamic_cast<TMirrorFilter*>(Source)) FDirection = filter->FDirection;
    TDiaFilter::Assign(Source);
}

const TPropList& TMirrorFilter::PublishedProperties() const {
    // The names stand in the order of TMirrorDirection's values; a new direction has to be added
    // at the same place in both.
    static const TPropList list =
        TPublisher<TMirrorFilter>(TDiaFilter::PublishedProperties())
            .Ordinal("Direction", EnumTypeInfo("TMirrorDirection", {"mdDown", "mdUp", "mdRight", "mdLeft"}),
                     &TMirrorFilter::Direction, &TMirrorFilter::SetDirection, mdDown)
            .List();
    return list;
}

void TTileFilter::Apply(TBitmap* Bitmap, const TRect& R) {
    // Whole-number division drops any remainder. The setters keep NumCols and NumRows at 1 or
    // more, so neither division can be by zero.
    const Integer a = (R.Right - R.Left) / FNumCols, b = (R.Bottom - R.Top) / FNumRows;
    if (a < 1 || b < 1) return;
    // The shrunken picture is finished before the first tile is drawn, because the tiles overwrite
    // the bitmap it is made from.
    auto tile = NewBitmap(a, b);
    // Resampling needs two pixels each way; a thinner tile takes plain stretching.
    if (a > 1 && b > 1) SmoothStretch(Bitmap, tile.get());
    else tile->Canvas()->StretchDraw({0, 0, a, b}, Bitmap);
    for (Integer r = 0; r < FNumRows; ++r)
        for (Integer c = 0; c < FNumCols; ++c) Bitmap->Canvas()->Draw(a * c, b * r, tile.get());
}

String TTileFilter::Description() const { return DiaMsg_Tile; }

void TTileFilter::Assign(TPersistent* Source) {
    if (auto* filter = dynamic_cast<TTileFilter*>(Source)) {
        FNumCols = filter->FNumCols;
        FNumRows = filter->FNumRows;
    }
    TDiaFilter::Assign(Source);
}

const TPropList& TTileFilter::PublishedProperties() const {
    static const TPropList list = TPublisher<TTileFilter>(TDiaFilter::PublishedProperties())
                                      .Integer("NumCols", &TTileFilter::NumCols, &TTileFilter::SetNumCols, 3)
                                      .Integer("NumRows", &TTileFilter::NumRows, &TTileFilter::SetNumRows, 3)
                                      .List();
    return list;
}
