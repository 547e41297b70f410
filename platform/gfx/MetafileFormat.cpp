#include "platform/gfx/MetafileFormat.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstring>

#include "platform/gfx/CodecBmp.h"
#include "platform/rtl/CodePages.h"

namespace {

constexpr std::uint32_t EmfSignature = 0x464D4520;   // " EMF"
constexpr std::uint32_t HeaderBytes = 108;
constexpr std::uint32_t TextRecordFixedBytes = 76;
constexpr std::uint32_t StretchRecordFixedBytes = 80;
constexpr std::uint32_t BlendRecordFixedBytes = 108;     // ALPHABLEND, TRANSPARENTBLT
constexpr std::uint32_t PatternBrushFixedBytes = 32;
constexpr std::uint32_t RegionHeaderBytes = 32;
constexpr std::size_t LogFontBytes = 92;

class TParams : public TByteWriter {
public:
    explicit TParams(TBytes& Out) : TByteWriter(Out) {}
    void Point(TPoint P) { I32(P.X); I32(P.Y); }
    // A rectangle with its right and bottom edges inside, as the records keep them (an
    // edge at the largest coordinate as the reader leaves it).
    void InclusiveRect(const TRect& R) {
        I32(R.Left);
        I32(R.Top);
        I32(R.Right == INT_MAX || R.Right == INT_MIN ? R.Right : R.Right - 1);
        I32(R.Bottom == INT_MAX || R.Bottom == INT_MIN ? R.Bottom : R.Bottom - 1);
    }
    void PlainRect(const TRect& R) { I32(R.Left); I32(R.Top); I32(R.Right); I32(R.Bottom); }
};

class TParamReader : public TByteReader {
public:
    using TByteReader::TByteReader;
    TPoint Point() { int x = I32(); return {x, I32()}; }
    // The edges past an inclusive right and bottom; an edge already at the largest
    // coordinate stays there, as there is none past it.
    TRect InclusiveRect() {
        TRect r = PlainRect();
        if (r.Right < INT_MAX) r.Right += 1;
        if (r.Bottom < INT_MAX) r.Bottom += 1;
        return r;
    }
    TRect PlainRect() {
        TRect r;
        r.Left = I32();
        r.Top = I32();
        r.Right = I32();
        r.Bottom = I32();
        return r;
    }
};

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

bool FitsIn16Bits(const std::vector<TPoint>& Points) {
    return std::all_of(Points.begin(), Points.end(), [](TPoint p) {
        return p.X >= SHRT_MIN && p.X <= SHRT_MAX && p.Y >= SHRT_MIN && p.Y <= SHRT_MAX;
    });
}

void WriteLogFont(TParams& W, const LOGFONT& F) {
    W.I32(F.lfHeight);
    W.I32(F.lfWidth);
    W.I32(F.lfEscapement);
    W.I32(F.lfOrientation);
    W.I32(F.lfWeight);
    for (Byte b : {F.lfItalic, F.lfUnderline, F.lfStrikeOut, F.lfCharSet, F.lfOutPrecision, F.lfClipPrecision,
                   F.lfQuality, F.lfPitchAndFamily})
        W.U8(b);
    WideString face = AnsiToWide(String(F.lfFaceName, strnlen(F.lfFaceName, LF_FACESIZE)));
    for (int i = 0; i < LF_FACESIZE; ++i) W.U16(i < static_cast<int>(face.size()) && i < LF_FACESIZE - 1 ? face[i] : 0);
}

LOGFONT ReadLogFont(TParamReader& R) {
    LOGFONT F;
    F.lfHeight = R.I32();
    F.lfWidth = R.I32();
    F.lfEscapement = R.I32();
    F.lfOrientation = R.I32();
    F.lfWeight = R.I32();
    F.lfItalic = R.U8();
    F.lfUnderline = R.U8();
    F.lfStrikeOut = R.U8();
    F.lfCharSet = R.U8();
    F.lfOutPrecision = R.U8();
    F.lfClipPrecision = R.U8();
    F.lfQuality = R.U8();
    F.lfPitchAndFamily = R.U8();
    WideString face;
    for (int i = 0; i < LF_FACESIZE; ++i) {
        char16_t c = R.U16();
        if (c == 0) {
            R.Skip(2u * (LF_FACESIZE - 1 - i));
            break;
        }
        face.push_back(c);
    }
    String ansi = WideToAnsi(face).substr(0, LF_FACESIZE - 1);
    std::memcpy(F.lfFaceName, ansi.data(), ansi.size());
    F.lfFaceName[ansi.size()] = 0;
    return F;
}

// The size of a packed bitmap's info header and colour table (the rest is its pixels).
std::size_t DibInfoBytes(const TBytes& Dib) {
    TByteReader R(Dib.data(), Dib.size());
    ReadDibHeader(R);
    return R.Pos();
}

void WritePoints(TParams& W, const std::vector<TPoint>& Points, bool Small) {
    for (TPoint p : Points) {
        if (Small) {
            W.U16(static_cast<std::uint16_t>(p.X));
            W.U16(static_cast<std::uint16_t>(p.Y));
        } else {
            W.Point(p);
        }
    }
}

void ReadPoints(TParamReader& R, std::uint32_t Count, bool Small, std::vector<TPoint>& Points) {
    if (Count > R.Remaining() / (Small ? 4 : 8)) R.Fail();
    for (std::uint32_t i = 0; i < Count; ++i) {
        if (Small) {
            int x = R.I16();
            Points.push_back({x, R.I16()});
        } else {
            Points.push_back(R.Point());
        }
    }
}

// A packed bitmap as a record keeps it: its info block and its pixels, each at an
// offset from the record's start. Writes the offsets and sizes at the writer's place.
void WriteDibOffsets(TParams& W, const TBytes& Dib, std::uint32_t FixedBytes) {
    const std::uint32_t info = static_cast<std::uint32_t>(DibInfoBytes(Dib));
    W.U32(FixedBytes);
    W.U32(info);
    W.U32(FixedBytes + info);
    W.U32(static_cast<std::uint32_t>(Dib.size()) - info);
}

void WriteDibBytes(TParams& W, const TBytes& Dib) {
    W.Bytes(Dib.data(), Dib.size());
    W.Zeros((4 - Dib.size() % 4) % 4);
}

// Reads a block of Count bytes at record offset Offset (offsets count the 8-byte
// type and size too).
TBytes Block(const TEmfRecord& Record, std::uint32_t Offset, std::uint32_t Count) {
    if (Count == 0) return {};
    if (Offset < 8 || Offset - 8 > Record.Params.size() || Count > Record.Params.size() - (Offset - 8))
        RaiseInvalidGraphic();
    auto begin = Record.Params.begin() + (Offset - 8);
    return TBytes(begin, begin + Count);
}

TBytes ReadDib(const TEmfRecord& Record, std::uint32_t OffInfo, std::uint32_t InfoBytes, std::uint32_t OffBits,
               std::uint32_t BitsBytes) {
    TBytes dib = Block(Record, OffInfo, InfoBytes);
    TBytes bits = Block(Record, OffBits, BitsBytes);
    dib.insert(dib.end(), bits.begin(), bits.end());
    return dib;
}

// A region as records keep it: a header and its rectangles.
std::uint32_t RegionBytes(const std::vector<TRect>& Rects) { return RegionHeaderBytes + 16 * static_cast<std::uint32_t>(Rects.size()); }

TRect RegionBound(const std::vector<TRect>& Rects) {
    TRect bound{};
    for (const TRect& r : Rects) UnionRect(bound, bound, r);
    return bound;
}

void WriteRegion(TParams& W, const std::vector<TRect>& Rects) {
    W.U32(RegionHeaderBytes);
    W.U32(1);   // rectangles
    W.U32(static_cast<std::uint32_t>(Rects.size()));
    W.U32(16 * static_cast<std::uint32_t>(Rects.size()));
    W.PlainRect(RegionBound(Rects));
    for (const TRect& r : Rects) W.PlainRect(r);
}

void ReadRegion(TParamReader& R, std::uint32_t Bytes, std::vector<TRect>& Rects) {
    if (Bytes < RegionHeaderBytes || Bytes > R.Remaining()) R.Fail();
    R.U32();
    R.U32();
    const std::uint32_t count = R.U32();
    R.U32();
    R.PlainRect();
    if (count > (Bytes - RegionHeaderBytes) / 16) R.Fail();
    for (std::uint32_t i = 0; i < count; ++i) Rects.push_back(R.PlainRect());
}

std::uint32_t MeshWidth(std::uint32_t Mode) { return Mode == 2 ? 3 : 2; }   // triangles, else rectangles

} // namespace

TEmfRecord EncodeEmfCommand(const TEmfCommand& C) {
    TEmfRecord record;
    record.Type = C.Type;
    TParams W(record.Params);
    switch (C.Type) {
    case EMR_CREATEPEN:
        W.U32(C.Index);
        W.U32(C.Style);
        W.I32(C.Width);
        W.I32(0);
        W.U32(C.Color);
        break;
    case EMR_CREATEBRUSHINDIRECT:
        W.U32(C.Index);
        W.U32(C.Style);
        W.U32(C.Color);
        W.U32(C.Hatch);
        break;
    case EMR_EXTCREATEFONTINDIRECTW:
        W.U32(C.Index);
        WriteLogFont(W, C.Font);
        break;
    case EMR_SELECTOBJECT:
    case EMR_DELETEOBJECT:
        W.U32(C.Index);
        break;
    case EMR_SETTEXTCOLOR:
    case EMR_SETBKCOLOR:
        W.U32(C.Color);
        break;
    case EMR_SETMAPMODE:
    case EMR_SETBKMODE:
    case EMR_SETPOLYFILLMODE:
    case EMR_SETROP2:
    case EMR_SETSTRETCHBLTMODE:
    case EMR_SETTEXTALIGN:
    case EMR_RESTOREDC:
        W.I32(C.Value);
        break;
    case EMR_SAVEDC:
        break;
    case EMR_MOVETOEX:
    case EMR_LINETO:
        W.Point(C.Points.at(0));
        break;
    case EMR_SETPIXELV:
        W.Point(C.Points.at(0));
        W.U32(C.Color);
        break;
    case EMR_POLYGON:
    case EMR_POLYLINE:
    case EMR_POLYBEZIER:
    case EMR_POLYGON16:
    case EMR_POLYLINE16:
    case EMR_POLYBEZIER16: {
        const bool small = FitsIn16Bits(C.Points);
        if (C.Type == EMR_POLYGON || C.Type == EMR_POLYGON16) record.Type = small ? EMR_POLYGON16 : EMR_POLYGON;
        else if (C.Type == EMR_POLYLINE || C.Type == EMR_POLYLINE16) record.Type = small ? EMR_POLYLINE16 : EMR_POLYLINE;
        else record.Type = small ? EMR_POLYBEZIER16 : EMR_POLYBEZIER;
        W.InclusiveRect(PointBounds(C.Points));
        W.U32(static_cast<std::uint32_t>(C.Points.size()));
        WritePoints(W, C.Points, small);
        break;
    }
    case EMR_RECTANGLE:
    case EMR_ELLIPSE:
        W.InclusiveRect(C.Box);
        break;
    case EMR_INTERSECTCLIPRECT:
    case EMR_EXCLUDECLIPRECT:
        W.PlainRect(C.Box);
        break;
    case EMR_ROUNDRECT:
        W.InclusiveRect(C.Box);
        W.I32(C.Corner.cx);
        W.I32(C.Corner.cy);
        break;
    case EMR_ARC:
    case EMR_CHORD:
    case EMR_PIE:
        W.InclusiveRect(C.Box);
        W.Point(C.Points.at(0));
        W.Point(C.Points.at(1));
        break;
    case EMR_EXTTEXTOUTW: {
        const std::uint32_t chars = static_cast<std::uint32_t>(C.Text.size());
        const std::uint32_t textBytes = (chars * 2 + 3) / 4 * 4;
        W.PlainRect({});   // bounds: not computed
        W.U32(1);          // compatible graphics mode
        W.U32(0);          // scales (unused in that mode)
        W.U32(0);
        W.Point(C.Points.at(0));
        W.U32(chars);
        W.U32(TextRecordFixedBytes);
        W.U32(C.Options);
        W.PlainRect(C.Box);
        W.U32(C.Dx.empty() ? 0 : TextRecordFixedBytes + textBytes);
        for (char16_t c : C.Text) W.U16(c);
        W.Zeros(textBytes - chars * 2);
        if (!C.Dx.empty())
            for (std::uint32_t i = 0; i < chars; ++i) W.I32(i < C.Dx.size() ? C.Dx[i] : 0);
        break;
    }
    case EMR_STRETCHDIBITS: {
        const std::uint32_t info = static_cast<std::uint32_t>(DibInfoBytes(C.Dib));
        const std::uint32_t bits = static_cast<std::uint32_t>(C.Dib.size()) - info;
        W.InclusiveRect(C.Box);
        W.I32(C.Box.Left);
        W.I32(C.Box.Top);
        W.I32(C.Source.Left);
        W.I32(C.Source.Top);
        W.I32(C.Source.Width());
        W.I32(C.Source.Height());
        W.U32(StretchRecordFixedBytes);
        W.U32(info);
        W.U32(StretchRecordFixedBytes + info);
        W.U32(bits);
        W.U32(0);   // colours are RGB values
        W.U32(static_cast<std::uint32_t>(C.Value));
        W.I32(C.Box.Width());
        W.I32(C.Box.Height());
        W.Bytes(C.Dib.data(), C.Dib.size());
        W.Zeros((4 - C.Dib.size() % 4) % 4);
        break;
    }
    case EMR_BITBLT:
        W.InclusiveRect(C.Box);
        W.I32(C.Box.Left);
        W.I32(C.Box.Top);
        W.I32(C.Box.Width());
        W.I32(C.Box.Height());
        W.U32(static_cast<std::uint32_t>(C.Value));
        W.Zeros(8 + 24 + 4 + 4 + 16);   // no source: position, transform, colour, usage, bitmap
        break;
    case EMR_EXTCREATEPEN:
        W.U32(C.Index);
        W.Zeros(16);   // no brush bitmap
        W.U32(C.Style);
        W.I32(C.Width);
        W.U32(static_cast<std::uint32_t>(C.Value));
        W.U32(C.Color);
        W.U32(C.Hatch);
        W.U32(static_cast<std::uint32_t>(C.Counts.size()));
        for (std::uint32_t v : C.Counts) W.U32(v);
        break;
    case EMR_CREATEDIBPATTERNBRUSHPT:
        W.U32(C.Index);
        W.U32(0);   // colours are RGB values
        WriteDibOffsets(W, C.Dib, PatternBrushFixedBytes);
        WriteDibBytes(W, C.Dib);
        break;
    case EMR_SETARCDIRECTION:
    case EMR_SELECTCLIPPATH:
        W.I32(C.Value);
        break;
    case EMR_SETBRUSHORGEX:
        W.Point(C.Points.at(0));
        break;
    case EMR_EXTFLOODFILL:
        W.Point(C.Points.at(0));
        W.U32(C.Color);
        W.U32(static_cast<std::uint32_t>(C.Value));
        break;
    case EMR_BEGINPATH:
    case EMR_ENDPATH:
    case EMR_CLOSEFIGURE:
    case EMR_FLATTENPATH:
    case EMR_ABORTPATH:
        break;
    case EMR_FILLPATH:
    case EMR_STROKEPATH:
    case EMR_STROKEANDFILLPATH:
        W.PlainRect({});   // bounds: not computed
        break;
    case EMR_POLYPOLYGON:
    case EMR_POLYPOLYGON16: {
        const bool small = FitsIn16Bits(C.Points);
        record.Type = small ? EMR_POLYPOLYGON16 : EMR_POLYPOLYGON;
        W.InclusiveRect(PointBounds(C.Points));
        W.U32(static_cast<std::uint32_t>(C.Counts.size()));
        W.U32(static_cast<std::uint32_t>(C.Points.size()));
        for (std::uint32_t n : C.Counts) W.U32(n);
        WritePoints(W, C.Points, small);
        break;
    }
    case EMR_EXTSELECTCLIPRGN:
        W.U32(C.HasRegion ? RegionBytes(C.Rects) : 0);
        W.I32(C.Value);
        if (C.HasRegion) WriteRegion(W, C.Rects);
        break;
    case EMR_FILLRGN:
    case EMR_INVERTRGN:
    case EMR_PAINTRGN:
        W.InclusiveRect(RegionBound(C.Rects));
        W.U32(RegionBytes(C.Rects));
        if (C.Type == EMR_FILLRGN) W.U32(C.Index);
        WriteRegion(W, C.Rects);
        break;
    case EMR_ALPHABLEND:
    case EMR_TRANSPARENTBLT:
        W.InclusiveRect(C.Box);
        W.I32(C.Box.Left);
        W.I32(C.Box.Top);
        W.I32(C.Box.Width());
        W.I32(C.Box.Height());
        W.U32(C.Type == EMR_TRANSPARENTBLT ? C.Color : static_cast<std::uint32_t>(C.Value));
        W.I32(C.Source.Left);
        W.I32(C.Source.Top);
        for (std::uint32_t f : {0x3F800000u, 0u, 0u, 0x3F800000u, 0u, 0u}) W.U32(f);   // identity transform
        W.U32(0);   // background colour of the source
        W.U32(0);   // colours are RGB values
        WriteDibOffsets(W, C.Dib, BlendRecordFixedBytes);
        W.I32(C.Source.Width());
        W.I32(C.Source.Height());
        WriteDibBytes(W, C.Dib);
        break;
    case EMR_GRADIENTFILL: {
        const std::uint32_t width = MeshWidth(static_cast<std::uint32_t>(C.Value));
        W.PlainRect({});   // bounds: not computed
        W.U32(static_cast<std::uint32_t>(C.Vertices.size()));
        W.U32(static_cast<std::uint32_t>(C.Mesh.size() / width));
        W.U32(static_cast<std::uint32_t>(C.Value));
        for (const TEmfVertex& v : C.Vertices) {
            W.I32(v.X);
            W.I32(v.Y);
            for (std::uint16_t c : {v.Red, v.Green, v.Blue, v.Alpha}) W.U16(c);
        }
        for (std::size_t i = 0; i < C.Mesh.size() / width * width; ++i) W.U32(C.Mesh[i]);
        break;
    }
    default:
        RaiseInvalidGraphic();
    }
    return record;
}

TEmfCommand DecodeEmfCommand(const TEmfRecord& Record) {
    TEmfCommand C;
    C.Type = Record.Type;
    TParamReader R(Record.Params.data(), Record.Params.size());
    switch (Record.Type) {
    case EMR_CREATEPEN:
        C.Index = R.U32();
        C.Style = R.U32();
        C.Width = R.I32();
        R.I32();
        C.Color = R.U32();
        break;
    case EMR_CREATEBRUSHINDIRECT:
        C.Index = R.U32();
        C.Style = R.U32();
        C.Color = R.U32();
        C.Hatch = R.U32();
        break;
    case EMR_EXTCREATEFONTINDIRECTW:
        C.Index = R.U32();
        if (R.Remaining() < LogFontBytes) R.Fail();
        C.Font = ReadLogFont(R);
        break;
    case EMR_SELECTOBJECT:
    case EMR_DELETEOBJECT:
        C.Index = R.U32();
        break;
    case EMR_SETTEXTCOLOR:
    case EMR_SETBKCOLOR:
        C.Color = R.U32();
        break;
    case EMR_SETMAPMODE:
    case EMR_SETBKMODE:
    case EMR_SETPOLYFILLMODE:
    case EMR_SETROP2:
    case EMR_SETSTRETCHBLTMODE:
    case EMR_SETTEXTALIGN:
    case EMR_RESTOREDC:
        C.Value = R.I32();
        break;
    case EMR_MOVETOEX:
    case EMR_LINETO:
        C.Points.push_back(R.Point());
        break;
    case EMR_SETPIXELV:
        C.Points.push_back(R.Point());
        C.Color = R.U32();
        break;
    case EMR_POLYGON:
    case EMR_POLYLINE:
    case EMR_POLYBEZIER:
    case EMR_POLYGON16:
    case EMR_POLYLINE16:
    case EMR_POLYBEZIER16: {
        const bool small = Record.Type == EMR_POLYGON16 || Record.Type == EMR_POLYLINE16 || Record.Type == EMR_POLYBEZIER16;
        R.PlainRect();
        const std::uint32_t count = R.U32();
        ReadPoints(R, count, small, C.Points);
        break;
    }
    case EMR_RECTANGLE:
    case EMR_ELLIPSE:
        C.Box = R.InclusiveRect();
        break;
    case EMR_INTERSECTCLIPRECT:
    case EMR_EXCLUDECLIPRECT:
        C.Box = R.PlainRect();
        break;
    case EMR_ROUNDRECT:
        C.Box = R.InclusiveRect();
        C.Corner.cx = R.I32();
        C.Corner.cy = R.I32();
        break;
    case EMR_ARC:
    case EMR_CHORD:
    case EMR_PIE:
        C.Box = R.InclusiveRect();
        C.Points.push_back(R.Point());
        C.Points.push_back(R.Point());
        break;
    case EMR_EXTTEXTOUTW: {
        R.Skip(16 + 12);   // bounds, graphics mode, scales
        C.Points.push_back(R.Point());
        const std::uint32_t chars = R.U32();
        const std::uint32_t offString = R.U32();
        C.Options = R.U32();
        C.Box = R.PlainRect();
        const std::uint32_t offDx = R.U32();
        if (chars > Record.Params.size()) R.Fail();
        TBytes text = Block(Record, offString, chars * 2);
        for (std::uint32_t i = 0; i < chars; ++i) C.Text.push_back(static_cast<char16_t>(text[i * 2] | (text[i * 2 + 1] << 8)));
        if (offDx != 0) {
            TBytes dx = Block(Record, offDx, chars * 4);
            for (std::uint32_t i = 0; i < chars; ++i) {
                std::uint32_t v = dx[i * 4] | (dx[i * 4 + 1] << 8) | (dx[i * 4 + 2] << 16) | (std::uint32_t(dx[i * 4 + 3]) << 24);
                C.Dx.push_back(static_cast<std::int32_t>(v));
            }
        }
        break;
    }
    case EMR_STRETCHDIBITS: {
        R.PlainRect();
        const int xDest = R.I32(), yDest = R.I32();
        const int xSrc = R.I32(), ySrc = R.I32(), cxSrc = R.I32(), cySrc = R.I32();
        const std::uint32_t offInfo = R.U32(), cbInfo = R.U32(), offBits = R.U32(), cbBits = R.U32();
        R.U32();   // colour usage
        C.Value = R.I32();
        const int cxDest = R.I32(), cyDest = R.I32();
        C.Box = Bounds(xDest, yDest, cxDest, cyDest);
        C.Source = Bounds(xSrc, ySrc, cxSrc, cySrc);
        C.Dib = ReadDib(Record, offInfo, cbInfo, offBits, cbBits);
        break;
    }
    case EMR_BITBLT: {
        R.PlainRect();
        const int x = R.I32(), y = R.I32(), cx = R.I32(), cy = R.I32();
        C.Box = Bounds(x, y, cx, cy);
        C.Value = R.I32();
        break;
    }
    case EMR_EXTCREATEPEN: {
        C.Index = R.U32();
        R.Skip(16);
        C.Style = R.U32();
        C.Width = R.I32();
        C.Value = R.I32();
        C.Color = R.U32();
        C.Hatch = R.U32();
        const std::uint32_t entries = R.U32();
        if (entries > R.Remaining() / 4) R.Fail();
        for (std::uint32_t i = 0; i < entries; ++i) C.Counts.push_back(R.U32());
        break;
    }
    case EMR_CREATEDIBPATTERNBRUSHPT: {
        C.Index = R.U32();
        R.U32();
        const std::uint32_t offInfo = R.U32(), cbInfo = R.U32(), offBits = R.U32(), cbBits = R.U32();
        C.Dib = ReadDib(Record, offInfo, cbInfo, offBits, cbBits);
        break;
    }
    case EMR_SETARCDIRECTION:
    case EMR_SELECTCLIPPATH:
        C.Value = R.I32();
        break;
    case EMR_SETBRUSHORGEX:
        C.Points.push_back(R.Point());
        break;
    case EMR_EXTFLOODFILL:
        C.Points.push_back(R.Point());
        C.Color = R.U32();
        C.Value = R.I32();
        break;
    case EMR_POLYPOLYGON:
    case EMR_POLYPOLYGON16: {
        R.PlainRect();
        const std::uint32_t polygons = R.U32(), count = R.U32();
        if (polygons > R.Remaining() / 4) R.Fail();
        std::uint64_t total = 0;
        for (std::uint32_t i = 0; i < polygons; ++i) {
            C.Counts.push_back(R.U32());
            total += C.Counts.back();
        }
        if (total != count) R.Fail();
        ReadPoints(R, count, Record.Type == EMR_POLYPOLYGON16, C.Points);
        break;
    }
    case EMR_EXTSELECTCLIPRGN: {
        const std::uint32_t bytes = R.U32();
        C.Value = R.I32();
        C.HasRegion = bytes != 0;
        if (C.HasRegion) ReadRegion(R, bytes, C.Rects);
        break;
    }
    case EMR_FILLRGN:
    case EMR_INVERTRGN:
    case EMR_PAINTRGN: {
        R.PlainRect();
        const std::uint32_t bytes = R.U32();
        if (Record.Type == EMR_FILLRGN) C.Index = R.U32();
        C.HasRegion = true;
        ReadRegion(R, bytes, C.Rects);
        break;
    }
    case EMR_ALPHABLEND:
    case EMR_TRANSPARENTBLT: {
        R.PlainRect();
        const int xDest = R.I32(), yDest = R.I32(), cxDest = R.I32(), cyDest = R.I32();
        const std::uint32_t rop = R.U32();
        const int xSrc = R.I32(), ySrc = R.I32();
        R.Skip(24 + 4 + 4);   // transform, background colour, colour usage
        const std::uint32_t offInfo = R.U32(), cbInfo = R.U32(), offBits = R.U32(), cbBits = R.U32();
        const int cxSrc = R.I32(), cySrc = R.I32();
        if (Record.Type == EMR_TRANSPARENTBLT) C.Color = rop;
        else C.Value = static_cast<std::int32_t>(rop);
        C.Box = Bounds(xDest, yDest, cxDest, cyDest);
        C.Source = Bounds(xSrc, ySrc, cxSrc, cySrc);
        C.Dib = ReadDib(Record, offInfo, cbInfo, offBits, cbBits);
        break;
    }
    case EMR_GRADIENTFILL: {
        R.PlainRect();
        const std::uint32_t vertices = R.U32(), pieces = R.U32();
        C.Value = R.I32();
        const std::uint32_t width = MeshWidth(static_cast<std::uint32_t>(C.Value));
        if (vertices > R.Remaining() / 16) R.Fail();
        for (std::uint32_t i = 0; i < vertices; ++i) {
            TEmfVertex v;
            v.X = R.I32();
            v.Y = R.I32();
            v.Red = R.U16();
            v.Green = R.U16();
            v.Blue = R.U16();
            v.Alpha = R.U16();
            C.Vertices.push_back(v);
        }
        if (pieces > R.Remaining() / (4 * width)) R.Fail();
        for (std::uint32_t i = 0; i < pieces * width; ++i) C.Mesh.push_back(R.U32());
        break;
    }
    default:
        break;
    }
    return C;
}

bool IsEmfData(const std::uint8_t* Data, std::size_t Size) {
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
    if (headerSize < 88 || headerSize % 4 || headerSize > Size) R.Fail();
    TRect bounds = R.InclusiveRect();
    TRect frame = R.InclusiveRect();
    doc.Header.Bounds = bounds;
    doc.Header.Frame = frame;
    R.Seek(60);
    const std::uint32_t descriptionChars = R.U32();
    const std::uint32_t descriptionAt = R.U32();
    R.Seek(72);
    doc.Header.DevicePixels.cx = R.I32();
    doc.Header.DevicePixels.cy = R.I32();
    doc.Header.DeviceMillimetres.cx = R.I32();
    doc.Header.DeviceMillimetres.cy = R.I32();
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
        if (size < 8 || size % 4 || size - 8 > R.Remaining()) R.Fail();
        const std::uint8_t* params = R.Take(size - 8);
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
    const std::uint32_t descriptionChars = text.empty() ? 0 : static_cast<std::uint32_t>(text.size() + 1);
    const std::uint32_t headerSize = HeaderBytes + (descriptionChars * 2 + 3) / 4 * 4;

    std::uint32_t handles = 1;
    for (const TEmfRecord& r : Document.Records)
        if ((r.Type == EMR_CREATEPEN || r.Type == EMR_CREATEBRUSHINDIRECT || r.Type == EMR_EXTCREATEFONTINDIRECTW ||
             r.Type == EMR_EXTCREATEPEN || r.Type == EMR_CREATEDIBPATTERNBRUSHPT) &&
            r.Params.size() >= 4) {
            std::uint32_t index = r.Params[0] | (r.Params[1] << 8) | (r.Params[2] << 16) | (std::uint32_t(r.Params[3]) << 24);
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
    W.I32(H.DeviceMillimetres.cx * 1000);
    W.I32(H.DeviceMillimetres.cy * 1000);
    for (char16_t c : text) W.U16(c);
    if (descriptionChars) W.U16(0);
    W.Zeros(headerSize - W.Pos());

    for (const TEmfRecord& r : Document.Records) {
        const std::size_t padded = (r.Params.size() + 3) / 4 * 4;
        W.U32(r.Type);
        W.U32(static_cast<std::uint32_t>(8 + padded));
        W.Bytes(r.Params.data(), r.Params.size());
        W.Zeros(padded - r.Params.size());
    }
    W.U32(EMR_EOF);
    W.U32(20);
    W.U32(0);    // no palette
    W.U32(16);   // where a palette would be
    W.U32(20);   // the record's size, repeated at its end
    W.PatchU32(bytesAt, static_cast<std::uint32_t>(out.size()));
    return out;
}
