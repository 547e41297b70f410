#pragma once
// The enhanced metafile file format: a header record, drawing records and an end
// record, each a 32-bit type and size followed by its parameters, little-endian. A
// metafile canvas records drawing as TEmfCommand values; these functions turn them
// into records and back, and whole documents into files and back.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/gfx/CodecImage.h"
#include "platform/gfx/FontObject.h"
#include "platform/rtl/Geometry.h"

enum : std::uint32_t {
    EMR_HEADER = 1,
    EMR_POLYBEZIER = 2,
    EMR_POLYGON = 3,
    EMR_POLYLINE = 4,
    EMR_POLYPOLYGON = 8,
    EMR_SETBRUSHORGEX = 13,
    EMR_EOF = 14,
    EMR_SETPIXELV = 15,
    EMR_SETMAPMODE = 17,
    EMR_SETBKMODE = 18,
    EMR_SETPOLYFILLMODE = 19,
    EMR_SETROP2 = 20,
    EMR_SETSTRETCHBLTMODE = 21,
    EMR_SETTEXTALIGN = 22,
    EMR_SETTEXTCOLOR = 24,
    EMR_SETBKCOLOR = 25,
    EMR_MOVETOEX = 27,
    EMR_EXCLUDECLIPRECT = 29,
    EMR_INTERSECTCLIPRECT = 30,
    EMR_SAVEDC = 33,
    EMR_RESTOREDC = 34,
    EMR_SELECTOBJECT = 37,
    EMR_CREATEPEN = 38,
    EMR_CREATEBRUSHINDIRECT = 39,
    EMR_DELETEOBJECT = 40,
    EMR_ELLIPSE = 42,
    EMR_RECTANGLE = 43,
    EMR_ROUNDRECT = 44,
    EMR_ARC = 45,
    EMR_CHORD = 46,
    EMR_PIE = 47,
    EMR_EXTFLOODFILL = 53,
    EMR_LINETO = 54,
    EMR_SETARCDIRECTION = 57,
    EMR_BEGINPATH = 59,
    EMR_ENDPATH = 60,
    EMR_CLOSEFIGURE = 61,
    EMR_FILLPATH = 62,
    EMR_STROKEANDFILLPATH = 63,
    EMR_STROKEPATH = 64,
    EMR_FLATTENPATH = 65,
    EMR_SELECTCLIPPATH = 67,
    EMR_ABORTPATH = 68,
    EMR_FILLRGN = 71,
    EMR_INVERTRGN = 73,
    EMR_PAINTRGN = 74,
    EMR_EXTSELECTCLIPRGN = 75,
    EMR_BITBLT = 76,
    EMR_STRETCHDIBITS = 81,
    EMR_EXTCREATEFONTINDIRECTW = 82,
    EMR_EXTTEXTOUTW = 84,
    EMR_POLYBEZIER16 = 85,
    EMR_POLYGON16 = 86,
    EMR_POLYLINE16 = 87,
    EMR_POLYPOLYGON16 = 91,
    EMR_CREATEDIBPATTERNBRUSHPT = 94,
    EMR_EXTCREATEPEN = 95,
    EMR_ALPHABLEND = 114,
    EMR_TRANSPARENTBLT = 116,
    EMR_GRADIENTFILL = 118,
};

// Stock objects are selected by this bit plus their number.
constexpr std::uint32_t EmfStockObject = 0x80000000u;

// A corner of a gradient: its position and colour (16 bits a channel).
struct TEmfVertex {
    std::int32_t X = 0, Y = 0;
    std::uint16_t Red = 0, Green = 0, Blue = 0, Alpha = 0;
};

// One drawing operation. Which fields matter depends on Type:
//  CREATEPEN: Index, Style, Width, Color     CREATEBRUSHINDIRECT: Index, Style, Color, Hatch
//  EXTCREATEPEN: Index, Style, Width, Value (brush style), Color, Hatch, Counts (dashes)
//  CREATEDIBPATTERNBRUSHPT: Index, Dib (the tile)
//  EXTCREATEFONTINDIRECTW: Index, Font       SELECTOBJECT, DELETEOBJECT: Index
//  SETTEXTCOLOR, SETBKCOLOR: Color           SETBKMODE and the other SET...MODE, SETTEXTALIGN,
//                                            SETARCDIRECTION, RESTOREDC, SELECTCLIPPATH: Value
//  MOVETOEX, LINETO, SETPIXELV, SETBRUSHORGEX: Points[0] (and Color)
//  EXTFLOODFILL: Points[0], Color, Value (mode)
//  POLYGON(16), POLYLINE(16), POLYBEZIER(16): Points
//  POLYPOLYGON(16): Points, Counts (points of each polygon)
//  RECTANGLE, ELLIPSE, INTERSECT/EXCLUDECLIPRECT: Box
//  ROUNDRECT: Box, Corner                    ARC, CHORD, PIE: Box, Points[0] start, Points[1] end
//  EXTTEXTOUTW: Points[0], Options, Box (clip), Text, Dx
//  STRETCHDIBITS: Box (destination), Source, Value (raster operation), Dib (packed bitmap)
//  ALPHABLEND: the same with Value the blend function (op, flags, constant alpha, format
//  from the low byte up); TRANSPARENTBLT: the same with Color the transparent colour
//  BITBLT (pattern fill without a source): Box, Value (raster operation)
//  EXTSELECTCLIPRGN: Value (mode), HasRegion and Rects (the region, device units)
//  FILLRGN: Index (the brush), Rects; INVERTRGN, PAINTRGN: Rects
//  GRADIENTFILL: Value (mode), Vertices, Mesh (two or three vertex numbers a piece)
//  BEGINPATH, ENDPATH, CLOSEFIGURE, FILLPATH, STROKEPATH, STROKEANDFILLPATH,
//  FLATTENPATH, ABORTPATH: nothing
// Rectangles are the usual left/top-inclusive, right/bottom-exclusive ones; the
// record format's inclusive corners are handled inside.
struct TEmfCommand {
    std::uint32_t Type = 0;
    std::uint32_t Index = 0;
    std::uint32_t Style = 0;
    std::int32_t Width = 0;
    std::uint32_t Color = 0;   // COLORREF 0x00BBGGRR
    std::uint32_t Hatch = 0;
    std::int32_t Value = 0;
    TRect Box;
    TRect Source;
    TSize Corner;
    std::vector<TPoint> Points;
    LOGFONT Font;
    std::uint32_t Options = 0;
    WideString Text;
    std::vector<std::int32_t> Dx;
    TBytes Dib;
    std::vector<std::uint32_t> Counts;
    bool HasRegion = false;
    std::vector<TRect> Rects;
    std::vector<TEmfVertex> Vertices;
    std::vector<std::uint32_t> Mesh;
};

struct TEmfRecord {
    std::uint32_t Type = 0;
    TBytes Params;   // what follows the type and size
};

struct TEmfHeader {
    TRect Bounds;               // device pixels the picture covers
    TRect Frame;                // the picture's frame, in hundredths of a millimetre
    TSize DevicePixels{1024, 768};
    TSize DeviceMillimetres{320, 240};
    WideString Description;
};

struct TEmfDocument {
    TEmfHeader Header;
    std::vector<TEmfRecord> Records;   // without the header and end records
};

TEmfRecord EncodeEmfCommand(const TEmfCommand& Command);
// Unknown record types come back with only Type set; damaged parameters raise
// "Invalid graphic format".
TEmfCommand DecodeEmfCommand(const TEmfRecord& Record);

bool IsEmfData(const std::uint8_t* Data, std::size_t Size);
TEmfDocument ReadEmf(const std::uint8_t* Data, std::size_t Size);
// The file; the header's record count, size and handle count are computed.
TBytes WriteEmf(const TEmfDocument& Document);
