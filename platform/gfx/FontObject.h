#pragma once
// Font objects: the logical-font description a program fills in (LOGFONT), the font
// handle made from it (HFONT, a TFontObject), and the text metrics a font reports.
// A font handle is freed like every drawing object, by deleting its TGdiObject.
#include "platform/gfx/GdiObject.h"
#include "platform/rtl/Types.h"

constexpr int LF_FACESIZE = 32;

// Weights
constexpr int FW_DONTCARE = 0, FW_THIN = 100, FW_EXTRALIGHT = 200, FW_LIGHT = 300, FW_NORMAL = 400,
              FW_MEDIUM = 500, FW_SEMIBOLD = 600, FW_BOLD = 700, FW_EXTRABOLD = 800, FW_HEAVY = 900;
// Character sets
constexpr Byte ANSI_CHARSET = 0, DEFAULT_CHARSET = 1, SYMBOL_CHARSET = 2, RUSSIAN_CHARSET = 204,
               EASTEUROPE_CHARSET = 238, OEM_CHARSET = 255;
// Precisions
constexpr Byte OUT_DEFAULT_PRECIS = 0, OUT_STRING_PRECIS = 1, OUT_CHARACTER_PRECIS = 2, OUT_STROKE_PRECIS = 3,
               OUT_TT_PRECIS = 4, OUT_DEVICE_PRECIS = 5, OUT_RASTER_PRECIS = 6, OUT_TT_ONLY_PRECIS = 7;
constexpr Byte CLIP_DEFAULT_PRECIS = 0, CLIP_CHARACTER_PRECIS = 1, CLIP_STROKE_PRECIS = 2;
// Qualities: 3 draws hard-edged glyphs, every other quality anti-aliased ones
constexpr Byte DEFAULT_QUALITY = 0, DRAFT_QUALITY = 1, PROOF_QUALITY = 2, NONANTIALIASED_QUALITY = 3,
               ANTIALIASED_QUALITY = 4, CLEARTYPE_QUALITY = 5, CLEARTYPE_NATURAL_QUALITY = 6;
// Pitch (low bits) and family (high bits) of lfPitchAndFamily
constexpr Byte DEFAULT_PITCH = 0, FIXED_PITCH = 1, VARIABLE_PITCH = 2;
constexpr Byte FF_DONTCARE = 0x00, FF_ROMAN = 0x10, FF_SWISS = 0x20, FF_MODERN = 0x30, FF_SCRIPT = 0x40,
               FF_DECORATIVE = 0x50;
// tmPitchAndFamily bits. TMPF_FIXED_PITCH set means a variable-pitch font.
constexpr Byte TMPF_FIXED_PITCH = 0x01, TMPF_VECTOR = 0x02, TMPF_TRUETYPE = 0x04, TMPF_DEVICE = 0x08;

struct LOGFONT {
    Integer lfHeight = 0;       // < 0: character (em) height; > 0: cell height; 0: a default size
    Integer lfWidth = 0;        // average character width; 0: the face's own proportions
    Integer lfEscapement = 0;   // angle of the baseline, tenths of a degree counter-clockwise
    Integer lfOrientation = 0;  // angle of each character; kept, drawn as the escapement
    Integer lfWeight = FW_NORMAL;
    Byte lfItalic = 0;
    Byte lfUnderline = 0;
    Byte lfStrikeOut = 0;
    Byte lfCharSet = DEFAULT_CHARSET;
    Byte lfOutPrecision = OUT_DEFAULT_PRECIS;
    Byte lfClipPrecision = CLIP_DEFAULT_PRECIS;
    Byte lfQuality = DEFAULT_QUALITY;
    Byte lfPitchAndFamily = DEFAULT_PITCH;
    char lfFaceName[LF_FACESIZE] = {};  // zero-terminated, Windows-1251
};
using LOGFONTA = LOGFONT;
using TLogFont = LOGFONT;
// The wide form, as the visual-style calls take it.
struct LOGFONTW {
    Integer lfHeight = 0, lfWidth = 0, lfEscapement = 0, lfOrientation = 0, lfWeight = FW_NORMAL;
    Byte lfItalic = 0, lfUnderline = 0, lfStrikeOut = 0, lfCharSet = DEFAULT_CHARSET;
    Byte lfOutPrecision = OUT_DEFAULT_PRECIS, lfClipPrecision = CLIP_DEFAULT_PRECIS;
    Byte lfQuality = DEFAULT_QUALITY, lfPitchAndFamily = DEFAULT_PITCH;
    char16_t lfFaceName[LF_FACESIZE] = {};
};

struct TEXTMETRIC {
    Integer tmHeight = 0;            // ascent + descent
    Integer tmAscent = 0;
    Integer tmDescent = 0;
    Integer tmInternalLeading = 0;   // height less the em size
    Integer tmExternalLeading = 0;   // extra space the face asks for between lines
    Integer tmAveCharWidth = 0;
    Integer tmMaxCharWidth = 0;
    Integer tmWeight = 0;
    Integer tmOverhang = 0;
    Integer tmDigitizedAspectX = 0;
    Integer tmDigitizedAspectY = 0;
    Byte tmFirstChar = 0;
    Byte tmLastChar = 0;
    Byte tmDefaultChar = 0;
    Byte tmBreakChar = 0;
    Byte tmItalic = 0;
    Byte tmUnderlined = 0;
    Byte tmStruckOut = 0;
    Byte tmPitchAndFamily = 0;
    Byte tmCharSet = 0;
};
using TEXTMETRICA = TEXTMETRIC;
using TTextMetric = TEXTMETRIC;
// The wide form, as the visual-style calls take it.
struct TEXTMETRICW {
    Integer tmHeight = 0, tmAscent = 0, tmDescent = 0, tmInternalLeading = 0, tmExternalLeading = 0;
    Integer tmAveCharWidth = 0, tmMaxCharWidth = 0, tmWeight = 0, tmOverhang = 0;
    Integer tmDigitizedAspectX = 0, tmDigitizedAspectY = 0;
    char16_t tmFirstChar = 0, tmLastChar = 0, tmDefaultChar = 0, tmBreakChar = 0;
    Byte tmItalic = 0, tmUnderlined = 0, tmStruckOut = 0, tmPitchAndFamily = 0, tmCharSet = 0;
};

class TFontInstance;

// The object behind an HFONT: the description it was made from, and (once text is
// measured or drawn with it) the realised face at its pixel size, shared by every
// font with the same realisation.
struct TFontObject : TGdiObject {
    explicit TFontObject(const LOGFONT& lf) : TGdiObject(gokFont), LogFont(lf) {}
    const LOGFONT LogFont;

    // The realised face; created on first use.
    const TFontInstance& Instance() const;

private:
    mutable const TFontInstance* FInstance = nullptr;
};

HFONT CreateFontIndirect(const LOGFONT* lf);
HFONT CreateFont(int Height, int Width, int Escapement, int Orientation, int Weight, DWORD Italic,
                 DWORD Underline, DWORD StrikeOut, DWORD CharSet, DWORD OutPrecision, DWORD ClipPrecision,
                 DWORD Quality, DWORD PitchAndFamily, const char* FaceName);

// Reads a font's description back, as GetObject does for a font handle: with Out
// null returns the size a LOGFONT needs; otherwise copies at most Size bytes of it
// and returns how many were copied (0 for a null font).
int GetFontObject(HFONT Font, int Size, LOGFONT* Out);

// The stock system font ("System", bold, 16 pixels high): what DT_INTERNAL measures
// with and what a device context starts with. It lives as long as the process and must
// not be deleted.
HFONT StockSystemFont();
// The other stock fonts, as long-lived as the system font: the default font of the
// user interface ("MS Sans Serif", 8 points) and a fixed-pitch one ("Courier").
HFONT StockGuiFont();
HFONT StockFixedFont();

// The text metrics of a font as the screen (96 pixels per inch) reports them.
TEXTMETRIC GetFontTextMetrics(HFONT Font);
