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
    EMR_POLYGON = 3,
    EMR_POLYLINE = 4,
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
    EMR_LINETO = 54,
    EMR_BITBLT = 76,
    EMR_STRETCHDIBITS = 81,
    EMR_EXTCREATEFONTINDIRECTW = 82,
    EMR_EXTTEXTOUTW = 84,
    EMR_POLYGON16 = 86,
    EMR_POLYLINE16 = 87,
};

// Stock objects are selected by this bit plus their number.
constexpr std::uint32_t EmfStockObject = 0x80000000u;

// One drawing operation. Which fields matter depends on Type:
//  CREATEPEN: Index, Style, Width, Color     CREATEBRUSHINDIRECT: Index, Style, Color, Hatch
//  EXTCREATEFONTINDIRECTW: Index, Font       SELECTOBJECT, DELETEOBJECT: Index
//  SETTEXTCOLOR, SETBKCOLOR: Color           SETBKMODE and the other SET...MODE, SETTEXTALIGN,
//                                            RESTOREDC: Value
//  MOVETOEX, LINETO, SETPIXELV: Points[0] (and Color)
//  POLYGON(16), POLYLINE(16): Points         RECTANGLE, ELLIPSE, INTERSECT/EXCLUDECLIPRECT: Box
//  ROUNDRECT: Box, Corner                    ARC, CHORD, PIE: Box, Points[0] start, Points[1] end
//  EXTTEXTOUTW: Points[0], Options, Box (clip), Text, Dx
//  STRETCHDIBITS: Box (destination), Source, Value (raster operation), Dib (packed bitmap)
//  BITBLT (pattern fill without a source): Box, Value (raster operation)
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
