/*
 * Turns single drawing commands into metafile records and back, and whole documents into files and
 * back. One set of field lists serves both directions: RecordFields picks the list for a record
 * type, and a writer or a reader walks it, so the order of fields is stated once. EncodeEmfCommand
 * and DecodeEmfCommand start those walks on a single record's parameters. ReadEmf and WriteEmf
 * handle the layer around them, the header, the type and size before each record and the end
 * record, and leave the parameters as raw bytes.
 */
#include "platform/gfx/MetafileFormat.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstring>
#include <iterator>

#include "platform/gfx/MetafileFields.h"
#include "platform/rtl/Geometry.h"

namespace {

constexpr std::uint32_t EmfSignature = 0x464D4520;   // " EMF"
constexpr std::uint32_t HeaderBytes = 108;
// These fixed sizes include the 8 bytes of type and size, since offsets inside a record count from
// its start. For text: 8 + 16 bounds + 4 mode + 8 scales + 8 position + 4 count + 4 offset + 4
// options + 16 rectangle + 4 offset = 76. Adding a field to one of the lists below means changing
// its constant too.
constexpr std::uint32_t TextRecordFixedBytes = 76;
constexpr std::uint32_t StretchRecordFixedBytes = 80;
constexpr std::uint32_t BlendRecordFixedBytes = 108;     // ALPHABLEND, TRANSPARENTBLT
constexpr std::uint32_t PatternBrushFixedBytes = 32;
constexpr std::uint32_t RegionHeaderBytes = 32;
// Five 32-bit numbers, eight single bytes and 32 UTF-16 units of face name: 20 + 8 + 64.
constexpr std::size_t LogFontBytes = 92;

// Gives the smallest right/bottom-exclusive rectangle holding the points, hence the + 1: (2,3) and
// (5,1) give 2, 1, 6, 4. An empty list returns a zero rectangle early, as the inverted start
// values would otherwise come out as the result.
TRect PointBounds(const std::vector<TPoint>& Points) {
    if (Points.empty()) return {};
    TRect r{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    for (TPoint p : Points) {
        r.Left = std::min(r.Left, p.X);
        r.Top = std::min(r.Top, p.Y);
        r.Right = std::max(r.Right, p.X + 1);
        r.Bottom = std::max(r.Bottom, p.Y + 1);
    }
    return r;
}

// True for an empty list as well, so a command without points is written as the 16-bit record.
bool FitsIn16Bits(const std::vector<TPoint>& Points) {
    return std::all_of(Points.begin(), Points.end(), [](TPoint p) {
        return p.X >= SHRT_MIN && p.X <= SHRT_MAX && p.Y >= SHRT_MIN && p.Y <= SHRT_MAX;
    });
}

// A region as records keep it: a header and its rectangles.
std::uint32_t RegionBytes(const std::vector<TRect>& Rects) { return RegionHeaderBytes + 16 * static_cast<std::uint32_t>(Rects.size()); }

// Starts from an empty rectangle, which UnionRect ignores, so the first real rectangle becomes the
// bound. No rectangles give a zero bound.
TRect RegionBound(const std::vector<TRect>& Rects) {
    TRect bound{};
    for (const TRect& r : Rects) UnionRect(bound, bound, r);
    return bound;
}

std::uint32_t MeshWidth(std::uint32_t Mode) { return Mode == 2 ? 3 : 2; }   // triangles, else rectangles

// Adds in 64 bits so that counts from a damaged record cannot wrap round to a matching total:
// 0xFFFFFFFF + 2 stays 4294967297 and does not become 1.
std::uint64_t Sum(const std::vector<std::uint32_t>& Values) {
    std::uint64_t total = 0;
    for (std::uint32_t v : Values) total += v;
    return total;
}

// The point-list records, each with its twin that keeps the points in 16 bits.
struct TPointRecordTwins {
    std::uint32_t Wide, Small;
};
// RecordTypeOf and IsSmallPointType both search this table. A new pair of point records also needs
// its two cases in RecordFields.
constexpr TPointRecordTwins PointRecordTwins[] = {{EMR_POLYGON, EMR_POLYGON16},
                                                  {EMR_POLYLINE, EMR_POLYLINE16},
                                                  {EMR_POLYBEZIER, EMR_POLYBEZIER16},
                                                  {EMR_POLYPOLYGON, EMR_POLYPOLYGON16}};

bool IsSmallPointType(std::uint32_t Type) {
    return std::any_of(std::begin(PointRecordTwins), std::end(PointRecordTwins),
                       [Type](const TPointRecordTwins& t) { return t.Small == Type; });
}

// The record type a command is written as: the point lists take the 16-bit records when
// every point fits them.
std::uint32_t RecordTypeOf(const TEmfCommand& C) {
    // Either twin is accepted as the command's type, so callers need not check the range of their
    // points. One X of 40000 is enough to turn EMR_POLYGON16 into EMR_POLYGON.
    for (const TPointRecordTwins& t : PointRecordTwins)
        if (C.Type == t.Wide || C.Type == t.Small) return FitsIn16Bits(C.Points) ? t.Small : t.Wide;
    return C.Type;
}

// The field lists. Each takes a field walker (TFieldWriter or TFieldReader) and a
// command (const when written) and names the record's fields in their order.

// The items of the records' lists.
constexpr auto U32Item = [](auto& io, auto& V) { io.U32(V); };
constexpr auto RectItem = [](auto& io, auto& R) { io.PlainRect(R); };
constexpr auto PointItem = [](auto& io, auto& P) { io.Point(P); };
constexpr auto SmallPointItem = [](auto& io, auto& P) { io.SmallPoint(P); };
constexpr auto VertexItem = [](auto& io, auto& V) {
    io.I32(V.X);
    io.I32(V.Y);
    for (auto* c : {&V.Red, &V.Green, &V.Blue, &V.Alpha}) io.U16(*c);
};

// A point takes 4 bytes in the small records and 8 in the wide ones. Count is passed separately
// because the list is still empty when a record is being read.
void PointItems(auto& io, auto& Points, std::uint32_t Count, bool Small) {
    if (Small) io.Items(Points, Count, 4, SmallPointItem);
    else io.Items(Points, Count, 8, PointItem);
}

// Bytes is the size the enclosing record states for the region. It has to cover the 32-byte header
// before anything is subtracted from it further down.
void RegionFields(auto& io, auto& Rects, std::uint32_t Bytes) {
    io.Require(Bytes >= RegionHeaderBytes);
    io.Within(Bytes);
    io.Fixed32(RegionHeaderBytes);
    io.Fixed32(1);   // rectangles
    // Kept in a local variable because a reader takes the count from the record before any
    // rectangle is in the list.
    std::uint32_t count = static_cast<std::uint32_t>(Rects.size());
    io.U32(count);
    io.Fixed32(16 * static_cast<std::uint32_t>(Rects.size()));
    io.FixedPlainRect(RegionBound(Rects));
    // Dividing the room avoids multiplying a count that may be huge. With 80 bytes the test is
    // count <= (80 - 32) / 16, so three rectangles still pass and four do not.
    io.Require(count <= (Bytes - RegionHeaderBytes) / 16);
    io.Items(Rects, count, 16, RectItem);
}

void LogFontFields(auto& io, auto& F) {
    io.Within(LogFontBytes);
    for (auto* v : {&F.lfHeight, &F.lfWidth, &F.lfEscapement, &F.lfOrientation, &F.lfWeight}) io.I32(*v);
    for (auto* b : {&F.lfItalic, &F.lfUnderline, &F.lfStrikeOut, &F.lfCharSet, &F.lfOutPrecision, &F.lfClipPrecision,
                    &F.lfQuality, &F.lfPitchAndFamily})
        io.U8(*b);
    io.FaceName(F.lfFaceName);
}

void CreatePenFields(auto& io, auto& C) {
    io.U32(C.Index);
    io.U32(C.Style);
    io.I32(C.Width);
    // A pen's width is stored as a point, of which only the x part is used; this is its y.
    io.Fixed32(0);
    io.U32(C.Color);
}

void CreateBrushFields(auto& io, auto& C) {
    io.U32(C.Index);
    io.U32(C.Style);
    io.U32(C.Color);
    io.U32(C.Hatch);
}

void ExtCreatePenFields(auto& io, auto& C) {
    io.U32(C.Index);
    io.Reserved(16);   // no brush bitmap
    io.U32(C.Style);
    io.I32(C.Width);
    io.I32(C.Value);
    io.U32(C.Color);
    io.U32(C.Hatch);
    const std::uint32_t entries = io.Count(C.Counts);
    io.Items(C.Counts, entries, 4, U32Item);
}

void PatternBrushFields(auto& io, auto& C) {
    io.U32(C.Index);
    io.Fixed32(0);   // colours are RGB values
    // The place of the bitmap comes before its bytes in the record, so it is settled here and
    // handed on to DibBytes. The fixed size tells where the variable part begins.
    const TDibPlace dib = io.DibPlace(C.Dib, PatternBrushFixedBytes);
    io.DibBytes(C.Dib, dib);
}

void PolyFields(auto& io, auto& C, bool Small) {
    io.FixedInclusiveRect(PointBounds(C.Points));
    const std::uint32_t count = io.Count(C.Points);
    PointItems(io, C.Points, count, Small);
}

// Both totals come first, then the points per polygon, then all points in one run.
void PolyPolygonFields(auto& io, auto& C, bool Small) {
    io.FixedInclusiveRect(PointBounds(C.Points));
    const std::uint32_t polygons = io.Count(C.Counts);
    const std::uint32_t count = io.Count(C.Points);
    io.Items(C.Counts, polygons, 4, U32Item);
    // The counts must share out the points exactly, or a polygon would reach past the list. Counts
    // of 3 and 4 need a total of 7 points.
    io.Require(Sum(C.Counts) == count);
    PointItems(io, C.Points, count, Small);
}

void ArcFields(auto& io, auto& C) {
    io.InclusiveRect(C.Box);
    io.PointAt(C.Points, 0);
    io.PointAt(C.Points, 1);
}

void TextOutFields(auto& io, auto& C) {
    io.FixedPlainRect({});   // bounds: not computed
    io.Fixed32(1);           // compatible graphics mode
    io.Fixed32(0);           // scales (unused in that mode)
    io.Fixed32(0);
    io.PointAt(C.Points, 0);
    const std::uint32_t chars = io.Count(C.Text);
    std::uint32_t textAt = TextRecordFixedBytes;
    io.U32(textAt);
    io.U32(C.Options);
    io.PlainRect(C.Box);
    // The text is padded to four bytes before the advances start: 5 characters take 10 bytes,
    // padded to 12, so the advances lie at 76 + 12 = 88. Zero stands for no advances. While
    // reading, Dx is still empty here and the next line supplies the offset from the record.
    std::uint32_t advancesAt = C.Dx.empty() ? 0 : TextRecordFixedBytes + (chars * 2 + 3) / 4 * 4;
    io.U32(advancesAt);
    io.Chars(C.Text, chars, textAt);
    io.Advances(C.Dx, chars, advancesAt);
}

void StretchDibFields(auto& io, auto& C) {
    io.FixedInclusiveRect(C.Box);
    // The record keeps corner and size apart, with the destination's size near its end. The parts
    // are therefore gathered in locals, and Place puts them into the rectangles once they are all
    // there.
    TCornerSize dest(C.Box), source(C.Source);
    io.I32(dest.X);
    io.I32(dest.Y);
    io.I32(source.X);
    io.I32(source.Y);
    io.I32(source.Cx);
    io.I32(source.Cy);
    const TDibPlace dib = io.DibPlace(C.Dib, StretchRecordFixedBytes);
    io.Fixed32(0);   // colours are RGB values
    io.I32(C.Value);
    io.I32(dest.Cx);
    io.I32(dest.Cy);
    io.Place(C.Box, dest);
    io.Place(C.Source, source);
    io.DibBytes(C.Dib, dib);
}

// A pattern fill without a source.
void BitBltFields(auto& io, auto& C) {
    io.FixedInclusiveRect(C.Box);
    TCornerSize dest(C.Box);
    io.I32(dest.X);
    io.I32(dest.Y);
    io.I32(dest.Cx);
    io.I32(dest.Cy);
    io.I32(C.Value);
    io.Place(C.Box, dest);
    // 56 bytes, which bring the record to 8 + 16 + 16 + 4 + 56 = 100.
    io.ZeroTail(8 + 24 + 4 + 4 + 16);   // no source: position, transform, colour, usage, bitmap
}

// ALPHABLEND keeps its blend function where TRANSPARENTBLT keeps its transparent colour.
void BlendFields(auto& io, auto& C, bool Transparent) {
    io.FixedInclusiveRect(C.Box);
    TCornerSize dest(C.Box), source(C.Source);
    io.I32(dest.X);
    io.I32(dest.Y);
    io.I32(dest.Cx);
    io.I32(dest.Cy);
    // Both record types have one 32-bit slot here. It passes through a local, and the Store calls
    // below put a value that was read into the field belonging to the type.
    std::uint32_t blend = Transparent ? C.Color : static_cast<std::uint32_t>(C.Value);
    io.U32(blend);
    io.I32(source.X);
    io.I32(source.Y);
    // 0x3F800000 is 1.0 as a single-precision float, so the six numbers are 1, 0, 0, 1, 0, 0.
    for (std::uint32_t f : {0x3F800000u, 0u, 0u, 0x3F800000u, 0u, 0u}) io.Fixed32(f);   // identity transform
    io.Fixed32(0);   // background colour of the source
    io.Fixed32(0);   // colours are RGB values
    const TDibPlace dib = io.DibPlace(C.Dib, BlendRecordFixedBytes);
    io.I32(source.Cx);
    io.I32(source.Cy);
    if (Transparent) io.Store(C.Color, blend);
    else io.Store(C.Value, static_cast<std::int32_t>(blend));
    io.Place(C.Box, dest);
    io.Place(C.Source, source);
    io.DibBytes(C.Dib, dib);
}

void ClipRegionFields(auto& io, auto& C) {
    // Zero bytes mean no region at all, which removes the clip. A region without rectangles still
    // takes its 32-byte header, so the two cases stay apart in the record.
    std::uint32_t bytes = C.HasRegion ? RegionBytes(C.Rects) : 0;
    io.U32(bytes);
    io.I32(C.Value);
    io.Store(C.HasRegion, bytes != 0);
    if (bytes != 0) RegionFields(io, C.Rects, bytes);
}

// FILLRGN names the brush it fills with; INVERTRGN and PAINTRGN have none.
void RegionPaintFields(auto& io, auto& C, bool WithBrush) {
    io.FixedInclusiveRect(RegionBound(C.Rects));
    // When reading, this is just the size of an empty region until the next line replaces it with
    // the record's own.
    std::uint32_t bytes = RegionBytes(C.Rects);
    io.U32(bytes);
    if (WithBrush) io.U32(C.Index);
    io.Store(C.HasRegion, true);
    RegionFields(io, C.Rects, bytes);
}

void GradientFields(auto& io, auto& C) {
    io.FixedPlainRect({});   // bounds: not computed
    const std::uint32_t vertices = io.Count(C.Vertices);
    // While reading, Mesh is empty and this gives 0, to be replaced by the stored number. While
    // writing, 6 vertex numbers in triangle mode give 6 / 3 = 2 pieces.
    std::uint32_t pieces = static_cast<std::uint32_t>(C.Mesh.size() / MeshWidth(static_cast<std::uint32_t>(C.Value)));
    io.U32(pieces);
    io.I32(C.Value);
    // Worked out again because a reader knows the mode only after the line above. The product
    // below is taken in 64 bits so that a large piece count does not wrap.
    const std::uint32_t width = MeshWidth(static_cast<std::uint32_t>(C.Value));
    io.Items(C.Vertices, vertices, 16, VertexItem);
    io.Items(C.Mesh, std::uint64_t{pieces} * width, 4, U32Item);
}

// Walks the fields of a record of the given type; false for a type not known here.
bool RecordFields(auto& io, auto& C, std::uint32_t Type) {
    switch (Type) {
    case EMR_CREATEPEN: CreatePenFields(io, C); return true;
    case EMR_CREATEBRUSHINDIRECT: CreateBrushFields(io, C); return true;
    case EMR_EXTCREATEPEN: ExtCreatePenFields(io, C); return true;
    case EMR_CREATEDIBPATTERNBRUSHPT: PatternBrushFields(io, C); return true;
    case EMR_EXTCREATEFONTINDIRECTW:
        io.U32(C.Index);
        LogFontFields(io, C.Font);
        return true;
    case EMR_SELECTOBJECT:
    case EMR_DELETEOBJECT:
        io.U32(C.Index);
        return true;
    case EMR_SETTEXTCOLOR:
    case EMR_SETBKCOLOR:
        io.U32(C.Color);
        return true;
    case EMR_SETMAPMODE:
    case EMR_SETBKMODE:
    case EMR_SETPOLYFILLMODE:
    case EMR_SETROP2:
    case EMR_SETSTRETCHBLTMODE:
    case EMR_SETTEXTALIGN:
    case EMR_RESTOREDC:
    case EMR_SETARCDIRECTION:
    case EMR_SELECTCLIPPATH:
        io.I32(C.Value);
        return true;
    case EMR_MOVETOEX:
    case EMR_LINETO:
    case EMR_SETBRUSHORGEX:
        io.PointAt(C.Points, 0);
        return true;
    case EMR_SETPIXELV:
        io.PointAt(C.Points, 0);
        io.U32(C.Color);
        return true;
    case EMR_EXTFLOODFILL:
        io.PointAt(C.Points, 0);
        io.U32(C.Color);
        io.I32(C.Value);
        return true;
    case EMR_POLYGON:
    case EMR_POLYLINE:
    case EMR_POLYBEZIER:
    case EMR_POLYGON16:
    case EMR_POLYLINE16:
    case EMR_POLYBEZIER16: PolyFields(io, C, IsSmallPointType(Type)); return true;
    case EMR_POLYPOLYGON:
    case EMR_POLYPOLYGON16: PolyPolygonFields(io, C, IsSmallPointType(Type)); return true;
    case EMR_RECTANGLE:
    case EMR_ELLIPSE:
        // Figures store their last pixel rather than the edge after it: a box of 10, 10, 20, 20 is
        // written as 10, 10, 19, 19. The clip rectangles below keep their exclusive edges.
        io.InclusiveRect(C.Box);
        return true;
    case EMR_INTERSECTCLIPRECT:
    case EMR_EXCLUDECLIPRECT:
        io.PlainRect(C.Box);
        return true;
    case EMR_ROUNDRECT:
        io.InclusiveRect(C.Box);
        io.I32(C.Corner.cx);
        io.I32(C.Corner.cy);
        return true;
    case EMR_ARC:
    case EMR_CHORD:
    case EMR_PIE: ArcFields(io, C); return true;
    case EMR_EXTTEXTOUTW: TextOutFields(io, C); return true;
    case EMR_STRETCHDIBITS: StretchDibFields(io, C); return true;
    case EMR_BITBLT: BitBltFields(io, C); return true;
    case EMR_ALPHABLEND:
    case EMR_TRANSPARENTBLT: BlendFields(io, C, Type == EMR_TRANSPARENTBLT); return true;
    case EMR_EXTSELECTCLIPRGN: ClipRegionFields(io, C); return true;
    case EMR_FILLRGN:
    case EMR_INVERTRGN:
    case EMR_PAINTRGN: RegionPaintFields(io, C, Type == EMR_FILLRGN); return true;
    case EMR_GRADIENTFILL: GradientFields(io, C); return true;
    case EMR_FILLPATH:
    case EMR_STROKEPATH:
    case EMR_STROKEANDFILLPATH:
        io.ZeroTail(16);   // bounds: not computed
        return true;
    case EMR_SAVEDC:
    case EMR_BEGINPATH:
    case EMR_ENDPATH:
    case EMR_CLOSEFIGURE:
    case EMR_FLATTENPATH:
    case EMR_ABORTPATH:
        return true;
    default:
        return false;
    }
}

} // namespace

// The record type is settled before the fields are walked, since it decides how wide the points
// are written. A type without a field list raises, so no record goes out without its parameters.
TEmfRecord EncodeEmfCommand(const TEmfCommand& C) {
    TEmfRecord record;
    record.Type = RecordTypeOf(C);
    TFieldWriter io(record.Params);
    if (!RecordFields(io, C, record.Type)) RaiseInvalidGraphic();
    return record;
}

TEmfCommand DecodeEmfCommand(const TEmfRecord& Record) {
    TEmfCommand C;
    C.Type = Record.Type;
    TFieldReader io(Record);
    // The result is left unused on purpose: an unknown type is no error when reading, and the
    // command then carries its type alone.
    RecordFields(io, C, Record.Type);
    return C;
}

bool IsEmfData(const std::uint8_t* Data, std::size_t Size) {
    // The signature takes bytes 40 to 43, so 44 bytes are the least that can be tested.
    if (Size < 44) return false;
    TByteReader R(Data, Size);
    const std::uint32_t type = R.U32();
    R.Seek(40);
    return type == EMR_HEADER && R.U32() == EmfSignature;
}

TEmfDocument ReadEmf(const std::uint8_t* Data, std::size_t Size) {
    if (!IsEmfData(Data, Size)) RaiseInvalidGraphic();
    TParamReader R(Data, Size);
    TEmfDocument doc;
    R.U32();
    const std::uint32_t headerSize = R.U32();
    // The fields read below end at byte 88, the end of the shortest header taken. Longer ones are
    // fine, since the records are looked for at headerSize.
    if (headerSize < 88 || headerSize % 4 || headerSize > Size) R.Fail();
    TRect bounds = R.InclusiveRect();
    TRect frame = R.InclusiveRect();
    doc.Header.Bounds = bounds;
    doc.Header.Frame = frame;
    // Passes over signature, version, file size, record count, handle count and a reserved field.
    // WriteEmf computes these afresh, so nothing of them is kept.
    R.Seek(60);
    const std::uint32_t descriptionChars = R.U32();
    const std::uint32_t descriptionAt = R.U32();
    R.Seek(72);
    doc.Header.DevicePixels.cx = R.I32();
    doc.Header.DevicePixels.cy = R.I32();
    doc.Header.DeviceMillimetres.cx = R.I32();
    doc.Header.DeviceMillimetres.cy = R.I32();
    // A description is optional. One that claims to start before byte 88, or to have more
    // characters than half the header's bytes, is left empty and the drawing is still read.
    if (descriptionChars && descriptionAt >= 88 && descriptionChars <= headerSize / 2 &&
        descriptionAt + descriptionChars * 2 <= headerSize) {
        R.Seek(descriptionAt);
        for (std::uint32_t i = 0; i < descriptionChars; ++i) doc.Header.Description.push_back(static_cast<char16_t>(R.U16()));
        while (!doc.Header.Description.empty() && doc.Header.Description.back() == 0) doc.Header.Description.pop_back();
    }

    R.Seek(headerSize);
    for (;;) {
        const std::uint32_t type = R.U32();
        const std::uint32_t size = R.U32();
        // The size counts its own 8 bytes. Testing size < 8 first keeps size - 8 from wrapping to
        // a huge number; a size of exactly 8 is a record without parameters.
        if (size < 8 || size % 4 || size - 8 > R.Remaining()) R.Fail();
        const std::uint8_t* params = R.Take(size - 8);
        // The end record passes the same size check but is not stored, because WriteEmf adds its
        // own. Bytes after it are ignored.
        if (type == EMR_EOF) break;
        if (type == EMR_HEADER) R.Fail();
        doc.Records.push_back({type, TBytes(params, params + size - 8)});
    }
    return doc;
}

TBytes WriteEmf(const TEmfDocument& Document) {
    TBytes out;
    TParams W(out);
    const WideString& text = Document.Header.Description;
    // The count includes the closing null. "ab" gives 3 characters, 6 bytes padded to 8, and a
    // header of 116 bytes; without a description the header stays at 108.
    const std::uint32_t descriptionChars = text.empty() ? 0 : static_cast<std::uint32_t>(text.size() + 1);
    const std::uint32_t headerSize = HeaderBytes + (descriptionChars * 2 + 3) / 4 * 4;

    // Handle 0 belongs to the metafile itself, so the count is 1 even when no object is created.
    // Otherwise it is the highest index created plus one.
    std::uint32_t handles = 1;
    for (const TEmfRecord& r : Document.Records)
        if ((r.Type == EMR_CREATEPEN || r.Type == EMR_CREATEBRUSHINDIRECT || r.Type == EMR_EXTCREATEFONTINDIRECTW ||
             r.Type == EMR_EXTCREATEPEN || r.Type == EMR_CREATEDIBPATTERNBRUSHPT) &&
            r.Params.size() >= 4) {
            // These five record types all begin with the object's index, low byte first. The top
            // byte is widened before its shift because it could otherwise run into the sign bit of
            // an int.
            std::uint32_t index = r.Params[0] | (r.Params[1] << 8) | (r.Params[2] << 16) | (std::uint32_t(r.Params[3]) << 24);
            // The header keeps the count in 16 bits, so the largest index that can be counted is
            // 0xFFFE.
            if (index < 0xFFFF) handles = std::max(handles, index + 1);
        }

    const TEmfHeader& H = Document.Header;
    W.U32(EMR_HEADER);
    W.U32(headerSize);
    W.InclusiveRect(H.Bounds);
    W.InclusiveRect(H.Frame);
    W.U32(EmfSignature);
    W.U32(0x10000);
    const std::size_t bytesAt = W.Pos();
    W.U32(0);                    // file size, patched below
    // The header and end records count too, though they are not in Records.
    W.U32(static_cast<std::uint32_t>(Document.Records.size() + 2));
    W.U16(static_cast<std::uint16_t>(handles));
    W.U16(0);
    W.U32(descriptionChars);
    W.U32(descriptionChars ? HeaderBytes : 0);
    W.U32(0);                    // palette entries
    W.I32(H.DevicePixels.cx);
    W.I32(H.DevicePixels.cy);
    W.I32(H.DeviceMillimetres.cx);
    W.I32(H.DeviceMillimetres.cy);
    W.U32(0);                    // pixel format
    W.U32(0);
    W.U32(0);                    // not OpenGL
    // The same size once more in micrometres: 320 millimetres become 320000.
    W.I32(H.DeviceMillimetres.cx * 1000);
    W.I32(H.DeviceMillimetres.cy * 1000);
    for (char16_t c : text) W.U16(c);
    if (descriptionChars) W.U16(0);
    W.Zeros(headerSize - W.Pos());

    for (const TEmfRecord& r : Document.Records) {
        // Records must be a multiple of four bytes long, which ReadEmf insists on. Five bytes of
        // parameters are padded to 8 and the record's size becomes 16.
        const std::size_t padded = (r.Params.size() + 3) / 4 * 4;
        W.U32(r.Type);
        W.U32(static_cast<std::uint32_t>(8 + padded));
        W.Bytes(r.Params.data(), r.Params.size());
        W.Zeros(padded - r.Params.size());
    }
    W.U32(EMR_EOF);
    // Type and size plus the three numbers that follow: 8 + 12.
    W.U32(20);
    W.U32(0);    // no palette
    W.U32(16);   // where a palette would be
    W.U32(20);   // the record's size, repeated at its end
    W.PatchU32(bytesAt, static_cast<std::uint32_t>(out.size()));
    return out;
}
