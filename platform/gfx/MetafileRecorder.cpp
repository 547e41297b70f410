/*
 * Turns drawing on a device context into metafile commands in device units. A drawing method first
 * calls the Use... methods it needs, which compare the context's state with what was last recorded
 * and add a command where the two differ. It then adds its own command and widens the covered
 * area. The remembered state must match what a player would hold at that point, so it changes
 * together with the records. Finish ends the recording by releasing the objects made and handing
 * over the records.
 */
#include "platform/gfx/MetafileRecorder.h"

#include <algorithm>
#include <cstring>

#include "platform/gfx/CodecBmp.h"
#include "platform/gfx/Colors.h"
#include "platform/gfx/Raster.h"
#include "platform/gfx/TextMeasure.h"
#include "platform/rtl/CodePages.h"
#include "platform/rtl/Convert.h"

namespace {

TRect PointsBox(const std::vector<TPoint>& Points) {
    TRect r{};
    for (std::size_t i = 0; i < Points.size(); ++i) {
        // Each point is taken as a one-pixel rectangle, since UnionRect ignores empty ones and a
        // bare point would be lost.
        const TRect p = Rect(Points[i].X, Points[i].Y, Points[i].X + 1, Points[i].Y + 1);
        if (i == 0) r = p;
        else UnionRect(r, r, p);
    }
    return r;
}

// A length along x in device units, its sign kept.
int SignedScaleX(HDC DC, int Length) { return Length < 0 ? -DC->ScaleX(Length) : DC->ScaleX(Length); }

// The advance of each character of a run, the character extra included.
std::vector<int> Advances(HFONT Font, const char* Text, int Count, int CharExtra) {
    std::vector<int> ends(static_cast<std::size_t>(Count));
    // The call fills in where each character ends, counted from the start of the run. The
    // differences are the advances: ends of 7, 12 and 20 give 7, 5 and 8.
    TextExtentEx(Font, Text, Count, 0, nullptr, ends.data(), CharExtra);
    std::vector<int> dx(ends.size());
    for (std::size_t i = 0; i < ends.size(); ++i) dx[i] = ends[i] - (i == 0 ? 0 : ends[i - 1]);
    return dx;
}

}  // namespace

// ---- records and what they cover ----

void TMetafileRecorder::Add(const TEmfCommand& Command) {
    // With a sink set, commands go to it as they are and FRecords gets nothing. Without one they
    // are encoded at once, so a command that cannot be encoded raises during the drawing call.
    if (FSink) FSink(Command);
    else FRecords.push_back(EncodeEmfCommand(Command));
}

void TMetafileRecorder::Cover(TRect R) {
    // Done before the empty test, because a mirrored box has its left edge right of its right one
    // and would count as empty.
    R = NormalisedRect(R);
    if (IsRectEmpty(R)) return;
    if (FCovered) UnionRect(*FCovered, *FCovered, R);
    else FCovered = R;
}

// Widens the box by the full pen width on each side, and by at least one pixel. A pen 5 wide adds
// 5 all round, more than the half width that lies beside a centred line. FPen must already be the
// pen of this drawing, so UsePen has to come first.
void TMetafileRecorder::CoverStroked(const std::vector<TPoint>& Points) {
    TRect box = PointsBox(Points);
    const int w = FPen ? std::max(1, FPen->Width) : 1;
    InflateRect(&box, w, w);
    Cover(box);
}

TPoint TMetafileRecorder::Dev(TPoint P) const { return FDC->LPtoDP(P); }

// Maps the two corners separately and does not sort them. Under a mapping that flips an axis, Top
// can exceed Bottom; code that needs ordered edges normalises the result itself, as Cover and
// ExtTextOut do.
TRect TMetafileRecorder::DevBox(int Left, int Top, int Right, int Bottom) const {
    const TPoint a = Dev(Left, Top), b = Dev(Right, Bottom);
    return {a.X, a.Y, b.X, b.Y};
}

std::vector<TPoint> TMetafileRecorder::DevPoints(const TPoint* Points, int Count) const {
    std::vector<TPoint> out;
    for (int i = 0; i < Count; ++i) out.push_back(Dev(Points[i]));
    return out;
}

// Surface coordinates include the context's origin and records do not. With an origin of (10, 20),
// a rectangle starting at (15, 25) is recorded from (5, 5).
std::vector<TRect> TMetafileRecorder::DeviceRects(const TRegion& SurfaceRegion) const {
    TRegion r = SurfaceRegion;
    r.Offset(-FDC->Origin().X, -FDC->Origin().Y);
    return r.Rects();
}

// ---- objects ----

void TMetafileRecorder::Select(std::uint32_t Index, std::uint32_t& Current) {
    TEmfCommand select;
    select.Type = EMR_SELECTOBJECT;
    select.Index = Index;
    // The new object is selected before the old one is deleted, so that a player never deletes an
    // object still in use.
    Add(select);
    // Zero means none of our objects is selected yet, so there is nothing to free. Current refers
    // to the caller's field for pens, brushes or fonts, each of which has its own.
    if (Current) {
        TEmfCommand del;
        del.Type = EMR_DELETEOBJECT;
        del.Index = Current;
        Add(del);
    }
    Current = Index;
}

// Sums up the context's pen in a key and compares it with the last one recorded. Equal pens share
// one object even when they come from different handles, and a change in the mapping alone can
// call for a new one, since the width in the key depends on it.
void TMetafileRecorder::UsePen() {
    const TDCState& s = FDC->State();
    const HPEN pen = s.Pen;
    TPenKey key;
    if (pen == nullptr) {
        key.Style = PS_NULL;
    } else {
        key.Style = pen->Style;
        key.Extended = pen->Extended;
        key.Dashes = pen->UserStyle;
        // The stock DC_PEN has no colour of its own; it takes the one set on the context.
        key.Color = pen == GetStockObject(DC_PEN) ? s.DCPenColor : pen->Color;
        // The records are in device units, so a pen the mapping widens is recorded wide.
        const bool cosmetic = pen->Extended && (pen->Style & PS_TYPE_MASK) != PS_GEOMETRIC;
        const int device = FDC->ScaleX(pen->Width);
        // A cosmetic pen's width is in device units already, so the mapping does not apply to it.
        key.Width = cosmetic || device <= 1 ? pen->Width : device;
    }
    if (FPen && *FPen == key) return;
    TEmfCommand c;
    c.Type = key.Extended ? EMR_EXTCREATEPEN : EMR_CREATEPEN;
    c.Index = NewObject();
    c.Style = key.Style;
    c.Width = key.Width;
    c.Color = key.Color;
    // Goes into the extended record only; the field list of the plain pen has no brush style.
    c.Value = BS_SOLID;
    c.Counts.assign(key.Dashes.begin(), key.Dashes.end());
    Add(c);
    Select(c.Index, FPenObject);
    FPen = key;
}

// Reduces a brush to what a record needs, so that UseBrush can compare it with the last one and
// MakeBrush can build it. A null brush gives BS_NULL.
TMetafileRecorder::TBrushKey TMetafileRecorder::BrushKeyOf(HBRUSH Brush) const {
    const TDCState& s = FDC->State();
    Brush = raster::ResolveBrush(Brush);
    TBrushKey key;
    if (Brush == nullptr) {
        key.Style = BS_NULL;
        return key;
    }
    key.Color = Brush == GetStockObject(DC_BRUSH) ? s.DCBrushColor : Brush->Color;
    if (Brush->Style == BS_NULL || Brush->Style == BS_HATCHED) {
        key.Style = Brush->Style;
        // The hatch is kept for hatched brushes alone, so a leftover value in another style does
        // not make equal brushes look different.
        key.Hatch = Brush->Style == BS_HATCHED ? Brush->Hatch : 0;
    } else if (Brush->Style == BS_PATTERN && Brush->Pattern) {
        key.Style = BS_PATTERN;
        key.Tile = Brush->Pattern;
        key.Monochrome = Brush->Monochrome;
    } else {
        // Whatever is neither empty, hatched nor a pattern with a bitmap ends here, and is drawn
        // in the colour set above.
        key.Style = BS_SOLID;
    }
    return key;
}

// Creates the brush but does not select it. The caller owns the returned index: UseBrush passes it
// to Select, while SurfaceFill and SurfaceSolid delete it after one use.
std::uint32_t TMetafileRecorder::MakeBrush(const TBrushKey& Key) {
    TEmfCommand c;
    c.Index = NewObject();
    if (Key.Style == BS_PATTERN) {
        c.Type = EMR_CREATEDIBPATTERNBRUSHPT;
        TCodecImage tile;
        tile.Pixels = *Key.Tile;
        // A monochrome tile stays at one bit a pixel with a black and white palette. Its colours
        // when drawn come from the text and background colours, which the callers record with
        // UseTextColours.
        tile.BitsPerPixel = Key.Monochrome ? 1 : 24;
        if (Key.Monochrome) tile.Palette = {0x000000, 0xFFFFFF};
        c.Dib = EncodeDib(tile);
    } else {
        c.Type = EMR_CREATEBRUSHINDIRECT;
        c.Style = Key.Style;
        c.Color = Key.Color;
        c.Hatch = static_cast<std::uint32_t>(Key.Hatch);
    }
    Add(c);
    return c.Index;
}

void TMetafileRecorder::UseBrush() {
    const TBrushKey key = BrushKeyOf(FDC->State().Brush);
    if (FBrush && *FBrush == key) return;
    // Select also deletes the brush recorded before, so at most one of the brushes made here stays
    // alive.
    Select(MakeBrush(key), FBrushObject);
    FBrush = key;
}

LOGFONT TMetafileRecorder::DeviceFont() const {
    const TDCState& s = FDC->State();
    LOGFONT lf = (s.Font != nullptr ? s.Font : StockSystemFont())->LogFont;
    // A font's height is in logical units; the records keep it as the device shows it.
    if (s.MapMode != MM_TEXT) {
        // A height of 0 asks for the default size and is kept. Any other height stays at least 1
        // in size, so that a small font scaled down to nothing does not turn into the default one.
        // The sign is kept as well, because it tells character height from cell height: -2 scaled
        // to 0 gives -1.
        if (lf.lfHeight != 0)
            lf.lfHeight = lf.lfHeight < 0 ? -std::max(1, FDC->ScaleY(lf.lfHeight)) : std::max(1, FDC->ScaleY(lf.lfHeight));
        lf.lfWidth = FDC->ScaleX(lf.lfWidth);
    }
    return lf;
}

void TMetafileRecorder::UseFont(const LOGFONT& Font) {
    // Compares every byte, including what follows the end of the face name. Two equal fonts that
    // differ there are recorded twice, which costs a record but changes nothing in the picture.
    if (FFont && std::memcmp(&*FFont, &Font, sizeof Font) == 0) return;
    TEmfCommand c;
    c.Type = EMR_EXTCREATEFONTINDIRECTW;
    c.Index = NewObject();
    c.Font = Font;
    Add(c);
    Select(c.Index, FFontObject);
    FFont = Font;
}

// ---- state ----

void TMetafileRecorder::UseMode(std::uint32_t Type, int Value, std::optional<int>& Recorded) {
    // An empty optional means the player's mode is not known, so the first use is recorded
    // whatever the value. Recorded must be the field that belongs to Type; sharing one between two
    // modes would suppress needed records.
    if (Recorded && *Recorded == Value) return;
    TEmfCommand c;
    c.Type = Type;
    c.Value = Value;
    Add(c);
    Recorded = Value;
}

void TMetafileRecorder::UseTextColours() {
    const TDCState& s = FDC->State();
    TEmfCommand c;
    // Each of the two colours is compared and recorded separately. The one command is reused for
    // both, since their type and colour are all that is written.
    if (!FTextColor || *FTextColor != s.TextColor) {
        c.Type = EMR_SETTEXTCOLOR;
        c.Color = s.TextColor;
        Add(c);
        FTextColor = s.TextColor;
    }
    if (!FBkColor || *FBkColor != s.BkColor) {
        c.Type = EMR_SETBKCOLOR;
        c.Color = s.BkColor;
        Add(c);
        FBkColor = s.BkColor;
    }
    UseMode(EMR_SETBKMODE, s.BkMode, FBkMode);
}

void TMetafileRecorder::UseClip() {
    const std::shared_ptr<const TRegion>& clip = FDC->State().Clip;
    // There are three cases: nothing recorded yet, recorded as no clip, and recorded as a region.
    // FClipKnown sets the first apart from the second. Regions are compared by content, so a new
    // region object of the same shape adds no record.
    const bool same = FClipKnown && (clip ? FClip && *FClip == *clip : !FClip);
    if (same) return;
    TEmfCommand c;
    c.Type = EMR_EXTSELECTCLIPRGN;
    // The mode replaces the player's clip outright. Without a region it removes the clip, so no
    // earlier state has to be undone.
    c.Value = RGN_COPY;
    c.HasRegion = clip != nullptr;
    if (clip) c.Rects = clip->Rects();
    Add(c);
    FClipKnown = true;
    // Keeps a copy of its own, so the comparison does not depend on the context's region object
    // later on.
    FClip = clip ? std::optional<TRegion>(*clip) : std::nullopt;
}

// Leaves FCurrentPos set in either case, which LineTo and ExtTextOut rely on when they read it
// right afterwards.
void TMetafileRecorder::UseCurrentPosition() {
    const TPoint p = Dev(FDC->State().CurrentPos);
    if (FCurrentPos && *FCurrentPos == p) return;
    TEmfCommand c;
    c.Type = EMR_MOVETOEX;
    c.Points = {p};
    Add(c);
    FCurrentPos = p;
}

void TMetafileRecorder::UseBrushOrigin() {
    const TPoint p = FDC->State().BrushOrg;   // already in device units
    if (FBrushOrg && *FBrushOrg == p) return;
    TEmfCommand c;
    c.Type = EMR_SETBRUSHORGEX;
    c.Points = {p};
    Add(c);
    FBrushOrg = p;
}

// Records what a stroke depends on. The clip comes from the context like the rest, so a method
// that draws without a pen calls UseClip by itself.
void TMetafileRecorder::UseLine() {
    UsePen();
    UseTextColours();   // the gaps of styled lines
    UseMode(EMR_SETROP2, FDC->State().ROP2, FROP2);
    UseClip();
}

// A figure is stroked and filled, so it needs all of a line's state as well as the brush, its
// origin and the fill mode.
void TMetafileRecorder::UseFigure() {
    UseLine();
    UseBrush();
    UseBrushOrigin();
    UseMode(EMR_SETPOLYFILLMODE, FDC->State().PolyFillMode, FPolyFillMode);
}

// ---- lines and figures ----

void TMetafileRecorder::LineTo(int X, int Y) {
    UseLine();
    UseCurrentPosition();
    TEmfCommand c;
    c.Type = EMR_LINETO;
    c.Points = {Dev(X, Y)};
    Add(c);
    // Covered before FCurrentPos moves on, as the line starts at the old position.
    CoverStroked({*FCurrentPos, c.Points[0]});
    // A line record moves the player's position to its end. Keeping that here lets a chain of
    // lines go without a move record between them, as long as the context's position follows too.
    FCurrentPos = c.Points[0];
}

void TMetafileRecorder::Polyline(const TPoint* Points, int Count) {
    UseLine();
    TEmfCommand c;
    // The 16-bit type is just a request: encoding switches to the wide record when a point does
    // not fit. The same goes for the other point lists below.
    c.Type = EMR_POLYLINE16;
    c.Points = DevPoints(Points, Count);
    Add(c);
    CoverStroked(c.Points);
}

void TMetafileRecorder::PolylineTo(const TPoint* Points, int Count) {
    // The same line from the current position on; the records' position stays.
    UseLine();
    TEmfCommand c;
    c.Type = EMR_POLYLINE16;
    // The current position becomes the first point, so the record holds Count + 1 points.
    c.Points = {Dev(FDC->State().CurrentPos)};
    for (TPoint p : DevPoints(Points, Count)) c.Points.push_back(p);
    Add(c);
    CoverStroked(c.Points);
}

void TMetafileRecorder::PolyBezier(const TPoint* Points, DWORD Count) {
    UseLine();
    TEmfCommand c;
    c.Type = EMR_POLYBEZIER16;
    c.Points = DevPoints(Points, static_cast<int>(Count));
    Add(c);
    CoverStroked(c.Points);
}

// Points holds the polygons one after another, and Counts says how many belong to each: 3 and 4
// take 7 points in all. For a single polygon the plain record is used, which leaves the counts
// out.
void TMetafileRecorder::PolyPolygon(const TPoint* Points, const int* Counts, int Polygons) {
    UseFigure();
    TEmfCommand c;
    c.Type = Polygons == 1 ? EMR_POLYGON16 : EMR_POLYPOLYGON16;
    int total = 0;
    for (int i = 0; i < Polygons; ++i) {
        total += Counts[i];
        c.Counts.push_back(static_cast<std::uint32_t>(Counts[i]));
    }
    c.Points = DevPoints(Points, total);
    Add(c);
    CoverStroked(c.Points);
}

void TMetafileRecorder::Box(std::uint32_t Type, int Left, int Top, int Right, int Bottom) {
    UseFigure();
    TEmfCommand c;
    c.Type = Type;
    c.Box = DevBox(Left, Top, Right, Bottom);
    Add(c);
    // Two opposite corners are enough, since the box around them is the box of the whole figure.
    CoverStroked({c.Box.TopLeft(), c.Box.BottomRight()});
}

void TMetafileRecorder::RoundRect(int Left, int Top, int Right, int Bottom, int CornerW, int CornerH) {
    UseFigure();
    TEmfCommand c;
    c.Type = EMR_ROUNDRECT;
    c.Box = DevBox(Left, Top, Right, Bottom);
    // Corner sizes are lengths, not positions, so they are scaled without the origin of the
    // mapping.
    c.Corner = {FDC->ScaleX(CornerW), FDC->ScaleY(CornerH)};
    Add(c);
    CoverStroked({c.Box.TopLeft(), c.Box.BottomRight()});
}

void TMetafileRecorder::ArcFigure(std::uint32_t Type, int Left, int Top, int Right, int Bottom, int X1, int Y1,
                                  int X2, int Y2) {
    // An arc has no inside, so neither brush nor fill mode is recorded for it. Chords and pies are
    // closed and filled.
    if (Type == EMR_ARC) UseLine();
    else UseFigure();
    // The two end points alone leave two possible arcs; the direction decides between them.
    UseMode(EMR_SETARCDIRECTION, FDC->State().ArcDirection, FArcDirection);
    TEmfCommand c;
    c.Type = Type;
    c.Box = DevBox(Left, Top, Right, Bottom);
    c.Points = {Dev(X1, Y1), Dev(X2, Y2)};
    Add(c);
    CoverStroked({c.Box.TopLeft(), c.Box.BottomRight()});
}

void TMetafileRecorder::SetPixel(int X, int Y, COLORREF Color) {
    // A pixel carries its own colour, so apart from the clip no state is needed.
    UseClip();
    TEmfCommand c;
    c.Type = EMR_SETPIXELV;
    c.Points = {Dev(X, Y)};
    c.Color = Color;
    Add(c);
    Cover(Rect(c.Points[0].X, c.Points[0].Y, c.Points[0].X + 1, c.Points[0].Y + 1));
}

void TMetafileRecorder::FloodFill(int X, int Y, COLORREF Color, unsigned Type) {
    // The fill uses the context's brush; Color merely tells the fill where to stop or what to
    // replace, depending on Type.
    UseFigure();
    TEmfCommand c;
    c.Type = EMR_EXTFLOODFILL;
    c.Points = {Dev(X, Y)};
    c.Color = Color;
    c.Value = static_cast<std::int32_t>(Type);
    Add(c);
    // What a fill reaches depends on what it is played onto: the whole drawing area.
    if (const TPixelSurface* s = FDC->Surface())
        Cover(Rect(-FDC->Origin().X, -FDC->Origin().Y, s->Width - FDC->Origin().X, s->Height - FDC->Origin().Y));
}

// Serves the path commands without parameters. Those that merely build or change a path need no
// pen or brush and cover nothing; strokes and fills record their state first.
void TMetafileRecorder::Path(std::uint32_t Type) {
    const bool strokes = Type == EMR_STROKEPATH || Type == EMR_STROKEANDFILLPATH;
    const bool fills = Type == EMR_FILLPATH || Type == EMR_STROKEANDFILLPATH;
    if (fills) UseFigure();
    else if (strokes) UseLine();
    TEmfCommand c;
    c.Type = Type;
    Add(c);
    if (!strokes && !fills) return;
    std::vector<TPoint> points;   // the path's figures are kept in device units
    // The figures are read from the context, so this must run before the context drops its path.
    // Fractions are cut off, which the margin of at least one pixel in CoverStroked makes up for:
    // 7.8 becomes 7, and the box then reaches to 9.
    for (const auto& figure : FDC->State().Path.Figures)
        for (TPointF p : figure.Points) points.push_back({int(p.X), int(p.Y)});
    CoverStroked(points);
}

// ---- region fills ----

void TMetafileRecorder::SurfaceFill(const TRegion& Region, HBRUSH Brush) {
    // An empty region draws nothing, so it should not leave state records or a brush behind
    // either.
    if (Region.Empty()) return;
    UseTextColours();   // hatch backgrounds and one-bit patterns
    UseBrushOrigin();
    UseClip();
    TEmfCommand c;
    c.Type = EMR_FILLRGN;
    // The fill names its brush by number, so the brush is never selected and the remembered FBrush
    // stays true. That is also why it can be deleted right after the fill.
    c.Index = MakeBrush(BrushKeyOf(Brush));
    c.HasRegion = true;
    c.Rects = DeviceRects(Region);
    Add(c);
    TEmfCommand del;
    del.Type = EMR_DELETEOBJECT;
    del.Index = c.Index;
    Add(del);
    // Going through the single rectangles gives the same bound as the whole region.
    for (const TRect& r : c.Rects) Cover(r);
}

void TMetafileRecorder::SurfacePaint(const TRegion& Region) {
    if (Region.Empty()) return;
    // Unlike a fill with a given brush, painting uses the context's own brush and raster mode, so
    // both must be up to date in the records.
    UseBrush();
    UseTextColours();
    UseBrushOrigin();
    UseMode(EMR_SETROP2, FDC->State().ROP2, FROP2);
    UseClip();
    TEmfCommand c;
    c.Type = EMR_PAINTRGN;
    c.HasRegion = true;
    c.Rects = DeviceRects(Region);
    Add(c);
    for (const TRect& r : c.Rects) Cover(r);
}

void TMetafileRecorder::SurfaceInvert(const TRegion& Region) {
    if (Region.Empty()) return;
    // Inverting needs neither brush nor colours; the clip is the one state it depends on.
    UseClip();
    TEmfCommand c;
    c.Type = EMR_INVERTRGN;
    c.HasRegion = true;
    c.Rects = DeviceRects(Region);
    Add(c);
    for (const TRect& r : c.Rects) Cover(r);
}

void TMetafileRecorder::SurfaceSolid(const TRegion& Region, std::uint32_t Color) {
    if (Region.Empty()) return;
    UseClip();
    TBrushKey key;
    key.Style = BS_SOLID;
    // Surface colours are pixel values, while records hold COLORREF ones. A solid brush needs no
    // text colours or origin, so those are not recorded here.
    key.Color = PixelToColorRef(Color);
    TEmfCommand c;
    c.Type = EMR_FILLRGN;
    c.Index = MakeBrush(key);
    c.HasRegion = true;
    c.Rects = DeviceRects(Region);
    Add(c);
    TEmfCommand del;
    del.Type = EMR_DELETEOBJECT;
    del.Index = c.Index;
    Add(del);
    for (const TRect& r : c.Rects) Cover(r);
}

void TMetafileRecorder::SurfacePixel(int X, int Y, std::uint32_t Color) {
    UseClip();
    TEmfCommand c;
    c.Type = EMR_SETPIXELV;
    // The position is a surface one, so the origin is taken off and the mapping is not applied,
    // unlike in SetPixel.
    c.Points = {{X - FDC->Origin().X, Y - FDC->Origin().Y}};
    c.Color = PixelToColorRef(Color);
    Add(c);
    Cover(Rect(c.Points[0].X, c.Points[0].Y, c.Points[0].X + 1, c.Points[0].Y + 1));
}

// ---- copies ----

bool TMetafileRecorder::SourceImage(HDC Src, int XSrc, int YSrc, int WSrc, int HSrc, TRect& Dest, TBytes& Dib,
                                    TRect& Source, bool KeepAlpha) const {
    // Returning false means there is nothing to copy, and callers then drop their command. Dest
    // may have been mirrored by that time, so it must not be used after a failure.
    if (Src == nullptr || Src->Surface() == nullptr) return false;
    TPoint a = Src->ToSurface({XSrc, YSrc}), b = Src->ToSurface({XSrc + WSrc, YSrc + HSrc});
    // The picture is kept the right way round; a mirrored source mirrors the destination.
    if (b.X < a.X) {
        std::swap(a.X, b.X);
        std::swap(Dest.Left, Dest.Right);
    }
    if (b.Y < a.Y) {
        std::swap(a.Y, b.Y);
        std::swap(Dest.Top, Dest.Bottom);
    }
    const TPixelSurface& s = *Src->Surface();
    const TRect full{a.X, a.Y, b.X, b.Y};
    TRect inside;
    // Parts of the source outside its surface have no pixels to store. If nothing overlaps, no
    // picture is made.
    if (!IntersectRect(inside, full, Rect(0, 0, s.Width, s.Height))) return false;
    if (!(inside == full)) {
        // Only the part of the source on its surface is copied; the destination narrows with it.
        auto along = [](int d0, int d1, int s0, int s1, int v) { return d0 + MulDiv(v - s0, d1 - d0, s1 - s0); };
        // The four edges are worked out from the old destination, hence the copy. A destination of
        // 0 to 200 for a source of 0 to 100, of which 25 to 100 exists, becomes 50 to 200: 0 + 25
        // * 200 / 100 = 50. Mirrored destinations work too, as d1 - d0 is then negative.
        const TRect d = Dest;
        Dest = {along(d.Left, d.Right, full.Left, full.Right, inside.Left),
                along(d.Top, d.Bottom, full.Top, full.Bottom, inside.Top),
                along(d.Left, d.Right, full.Left, full.Right, inside.Right),
                along(d.Top, d.Bottom, full.Top, full.Bottom, inside.Bottom)};
    }
    TCodecImage image;
    image.Pixels = TPixelSurface(inside.Width(), inside.Height());
    for (int y = 0; y < inside.Height(); ++y)
        std::copy(s.Row(inside.Top + y) + inside.Left, s.Row(inside.Top + y) + inside.Right, image.Pixels.Row(y));
    // The fourth byte of a pixel is kept where the caller may need its alpha; otherwise 24 bits
    // save space.
    image.BitsPerPixel = KeepAlpha ? 32 : 24;
    image.TopDown = true;
    Dib = EncodeDib(image);
    // The stored picture holds just the cut-out part, so its source rectangle starts at 0, 0 and
    // not at the old position.
    Source = Rect(0, 0, inside.Width(), inside.Height());
    return true;
}

void TMetafileRecorder::Transfer(int X, int Y, int W, int H, HDC Src, int XSrc, int YSrc, int WSrc, int HSrc,
                                 DWORD Rop) {
    // The third byte of a raster operation says how pattern, source and destination combine:
    // SRCCOPY, 0x00CC0020, gives 0xCC. It decides below which state is recorded and whether a
    // source picture is needed.
    const Byte code = Byte(Rop >> 16);
    UseClip();
    if (RopUsesPattern(code)) {
        UseBrush();
        UseTextColours();
        UseBrushOrigin();
    }
    TEmfCommand c;
    c.Box = DevBox(X, Y, X + W, Y + H);
    c.Value = static_cast<std::int32_t>(Rop);
    // Operations without a source, such as PATCOPY, never touch Src, so it may be null for them.
    if (!RopUsesSource(code)) {
        c.Type = EMR_BITBLT;
        Add(c);
        Cover(c.Box);
        return;
    }
    UseMode(EMR_SETSTRETCHBLTMODE, FDC->State().StretchMode, FStretchMode);
    c.Type = EMR_STRETCHDIBITS;
    // Passes c.Box by reference, so the command and the covered area both get the mirrored or
    // narrowed destination. If it fails, the state records added above remain, and they still
    // agree with the remembered state.
    if (!SourceImage(Src, XSrc, YSrc, WSrc, HSrc, c.Box, c.Dib, c.Source, true)) return;
    Add(c);
    Cover(c.Box);
}

void TMetafileRecorder::TransparentBlt(int X, int Y, int W, int H, HDC Src, int XSrc, int YSrc, int WSrc, int HSrc,
                                       unsigned Transparent) {
    UseClip();
    TEmfCommand c;
    c.Type = EMR_TRANSPARENTBLT;
    c.Box = DevBox(X, Y, X + W, Y + H);
    // The colour to leave out is matched against plain colours, so the picture is stored without
    // alpha.
    c.Color = Transparent;
    if (!SourceImage(Src, XSrc, YSrc, WSrc, HSrc, c.Box, c.Dib, c.Source, false)) return;
    Add(c);
    Cover(c.Box);
}

void TMetafileRecorder::AlphaBlend(int X, int Y, int W, int H, HDC Src, int XSrc, int YSrc, int WSrc, int HSrc,
                                   BLENDFUNCTION Blend) {
    UseClip();
    TEmfCommand c;
    c.Type = EMR_ALPHABLEND;
    c.Box = DevBox(X, Y, X + W, Y + H);
    // Packs the four bytes from the lowest up: operation 0, flags 0, constant alpha 128 and format
    // 1 give 0x01800000. The last one is widened first so that its shift stays clear of the sign
    // bit.
    c.Value = static_cast<std::int32_t>(Blend.BlendOp | (Blend.BlendFlags << 8) | (Blend.SourceConstantAlpha << 16) |
                                        (std::uint32_t(Blend.AlphaFormat) << 24));
    if (!SourceImage(Src, XSrc, YSrc, WSrc, HSrc, c.Box, c.Dib, c.Source, true)) return;
    Add(c);
    Cover(c.Box);
}

void TMetafileRecorder::GradientFill(const TRIVERTEX* Vertices, DWORD VertexCount, const void* Mesh, DWORD MeshCount,
                                     DWORD Mode) {
    UseClip();
    TEmfCommand c;
    c.Type = EMR_GRADIENTFILL;
    c.Value = static_cast<std::int32_t>(Mode);
    std::vector<TPoint> corners;
    for (DWORD i = 0; i < VertexCount; ++i) {
        // Positions are mapped to device units while the 16-bit colours are taken over unchanged.
        const TPoint p = Dev(Vertices[i].x, Vertices[i].y);
        c.Vertices.push_back({p.X, p.Y, Vertices[i].Red, Vertices[i].Green, Vertices[i].Blue, Vertices[i].Alpha});
        corners.push_back(p);
    }
    // The mesh is flattened into plain vertex numbers, three a triangle or two a rectangle. The
    // record's piece count is derived from this length, so the numbers per piece must agree with
    // MeshWidth.
    if (Mode == GRADIENT_FILL_TRIANGLE) {
        for (DWORD i = 0; i < MeshCount; ++i) {
            const GRADIENT_TRIANGLE& t = static_cast<const GRADIENT_TRIANGLE*>(Mesh)[i];
            c.Mesh.insert(c.Mesh.end(), {t.Vertex1, t.Vertex2, t.Vertex3});
        }
    } else {
        for (DWORD i = 0; i < MeshCount; ++i) {
            const GRADIENT_RECT& r = static_cast<const GRADIENT_RECT*>(Mesh)[i];
            c.Mesh.insert(c.Mesh.end(), {r.UpperLeft, r.LowerRight});
        }
    }
    Add(c);
    Cover(PointsBox(corners));
}

// ---- text ----

void TMetafileRecorder::Text(const LOGFONT& Font, TPoint At, unsigned Align, unsigned Options, const TRect* Rect,
                             const char* Text, int Count, std::vector<int> Dx) {
    // Font, position, rectangle and advances must all be in device units here; ExtTextOut and
    // TextRun convert them in their own ways before they call this.
    UseFont(Font);
    UseTextColours();
    UseMode(EMR_SETTEXTALIGN, static_cast<int>(Align), FTextAlign);
    UseClip();
    TEmfCommand c;
    c.Type = EMR_EXTTEXTOUTW;
    c.Points = {At};
    // Without a rectangle the options that use one do nothing.
    c.Options = Rect != nullptr ? Options : Options & ~unsigned(ETO_OPAQUE | ETO_CLIPPED);
    if (Rect != nullptr) c.Box = *Rect;
    c.Text = AnsiToWide(String(Text, static_cast<std::size_t>(Count)));
    c.Dx.assign(Dx.begin(), Dx.end());
    Add(c);

    // An opaque rectangle is filled even where no text stands, so it counts in full and apart from
    // the text's box.
    if (Rect != nullptr && (Options & ETO_OPAQUE)) Cover(*Rect);
    TFontObject font(Font);
    TRect box;
    if (Font.lfEscapement != 0) {
        box = RotatedTextBounds(&font, Text, Count);
    } else {
        // Given advances decide the width, as they may spread or squeeze the text. Without them
        // the measured width is used.
        int width = 0;
        for (int d : Dx) width += d;
        const TSize size = TextExtent(&font, Text, Count);
        if (Dx.empty()) width = size.cx;
        box = TRect{0, 0, width, size.cy};
        // TA_CENTER contains the bit of TA_RIGHT, so it is compared as a whole and tested first;
        // TA_BASELINE and TA_BOTTOM overlap in the same way. With a width of 30, centred text
        // spans -15 to 15 and right-aligned text -30 to 0 before it is moved to At.
        if ((Align & TA_CENTER) == TA_CENTER) OffsetRect(&box, -width / 2, 0);
        else if (Align & TA_RIGHT) OffsetRect(&box, -width, 0);
        if ((Align & TA_BASELINE) == TA_BASELINE)
            OffsetRect(&box, 0, -GetFontTextMetrics(&font).tmAscent);
        else if (Align & TA_BOTTOM)
            OffsetRect(&box, 0, -size.cy);
    }
    OffsetRect(&box, At.X, At.Y);
    // Clipped text marks nothing outside its rectangle, so the part beyond it must not enlarge the
    // picture.
    if (Rect != nullptr && (Options & ETO_CLIPPED)) IntersectRect(box, box, *Rect);
    Cover(box);
}

void TMetafileRecorder::ExtTextOut(int X, int Y, unsigned Options, const TRect* Rect, const char* Text,
                                   unsigned Count, const int* Dx) {
    const TDCState& s = FDC->State();
    const bool updateCP = s.TextAlign & TA_UPDATECP;
    // With TA_UPDATECP the text starts at the current position and X and Y are not used. The
    // player must know that position, and FCurrentPos is read below.
    if (updateCP) UseCurrentPosition();
    const LOGFONT font = DeviceFont();
    std::vector<int> dx;
    if (Dx != nullptr) {
        // Advances given by the caller take precedence over the character extra. They are lengths,
        // and their sign is kept because a negative one moves backwards.
        for (unsigned i = 0; i < Count; ++i) dx.push_back(SignedScaleX(FDC, Dx[i]));
    } else if (s.CharExtra != 0 && Count > 0) {
        // The records have no character extra: the spacing goes into the advances.
        TFontObject device(font);
        dx = Advances(&device, Text, static_cast<int>(Count), SignedScaleX(FDC, s.CharExtra));
    }
    TRect rect;
    if (Rect != nullptr) rect = NormalisedRect(DevBox(Rect->Left, Rect->Top, Rect->Right, Rect->Bottom));
    // The parameter Text hides the method of that name, hence this->.
    this->Text(font, updateCP ? *FCurrentPos : Dev(X, Y), s.TextAlign, Options, Rect != nullptr ? &rect : nullptr,
               Text, static_cast<int>(Count), std::move(dx));
    // The text moves the position of whoever plays it by its own advance.
    if (updateCP) FCurrentPos.reset();
}

void TMetafileRecorder::TextRun(HFONT Font, int X, int Y, unsigned Align, unsigned Options, const TRect* Rect,
                                const char* Text, int Count, int CharExtra) {
    // This run comes in surface coordinates with its font and spacing taken as they are, so only
    // the origin is taken off and no mapping is applied.
    const TPoint o = FDC->Origin();
    TRect rect;
    if (Rect != nullptr) rect = {Rect->Left - o.X, Rect->Top - o.Y, Rect->Right - o.X, Rect->Bottom - o.Y};
    std::vector<int> dx;
    if (CharExtra != 0 && Count > 0) dx = Advances(Font, Text, Count, CharExtra);
    this->Text(Font->LogFont, {X - o.X, Y - o.Y}, Align, Options, Rect != nullptr ? &rect : nullptr, Text, Count,
               std::move(dx));
}

void TMetafileRecorder::TextFill(const TRect& Rect, std::uint32_t Color) { SurfaceSolid(TRegion(Rect), Color); }

// ---- the end ----

std::vector<TEmfRecord> TMetafileRecorder::Finish() {
    // Leave nothing of ours selected, then free what was made.
    TEmfCommand select;
    select.Type = EMR_SELECTOBJECT;
    for (std::uint32_t stock : {BLACK_PEN, WHITE_BRUSH, SYSTEM_FONT}) {
        // Stock objects need no create record; the high bit marks the number as one of them.
        // WHITE_BRUSH is 0 and becomes 0x80000000, BLACK_PEN is 7 and becomes 0x80000007.
        select.Index = EmfStockObject | stock;
        Add(select);
    }
    // Indexes still at zero were never used. The others are the last of their kind, as Select has
    // deleted the earlier ones along the way.
    for (std::uint32_t index : {FPenObject, FBrushObject, FFontObject})
        if (index) {
            TEmfCommand del;
            del.Type = EMR_DELETEOBJECT;
            del.Index = index;
            Add(del);
        }
    // Forgetting the objects keeps a later Use... call from relying on a deleted one. The
    // remembered modes, colours and clip are not reset.
    FPenObject = FBrushObject = FFontObject = 0;
    FPen.reset();
    FBrush.reset();
    FFont.reset();
    // Hands the list over without copying it. When a sink was set throughout, it is empty, and the
    // commands above went to the sink like the others.
    return std::move(FRecords);
}
