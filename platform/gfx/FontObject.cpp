/*
 * Makes font handles out of logical font descriptions, keeps three stock fonts, and reads a font's
 * description or screen metrics back. CreateFont only fills in a LOGFONT and passes it to
 * CreateFontIndirect, which gives the new object its own copy. Creating a font realises nothing:
 * the face is looked up when GetFontTextMetrics or another caller first asks for Instance(), and
 * its address is then kept in the object.
 */
#include "platform/gfx/FontObject.h"

#include <algorithm>
#include <cstring>

#include "platform/gfx/FontFaces.h"

const TFontInstance& TFontObject::Instance() const {
    // LogFont is const, so the instance found for it stays the right one. Only its address is
    // kept, so what RealiseFont returns must outlive this font.
    if (FInstance == nullptr) FInstance = &RealiseFont(LogFont);
    return *FInstance;
}

HFONT CreateFontIndirect(const LOGFONT* lf) {
    if (lf == nullptr) return nullptr;
    LOGFONT copy = *lf;
    copy.lfFaceName[LF_FACESIZE - 1] = '\0';  // a name that fills the array is cut, never read past
    return new TFontObject(copy);
}

HFONT CreateFont(int Height, int Width, int Escapement, int Orientation, int Weight, DWORD Italic,
                 DWORD Underline, DWORD StrikeOut, DWORD CharSet, DWORD OutPrecision, DWORD ClipPrecision,
                 DWORD Quality, DWORD PitchAndFamily, const char* FaceName) {
    LOGFONT lf;
    lf.lfHeight = Height;
    lf.lfWidth = Width;
    lf.lfEscapement = Escapement;
    lf.lfOrientation = Orientation;
    lf.lfWeight = Weight;
    // The flags are compared with zero before narrowing: 256 cast straight to a Byte would become
    // 0 and lose the italic.
    lf.lfItalic = static_cast<Byte>(Italic != 0);
    lf.lfUnderline = static_cast<Byte>(Underline != 0);
    lf.lfStrikeOut = static_cast<Byte>(StrikeOut != 0);
    lf.lfCharSet = static_cast<Byte>(CharSet);
    lf.lfOutPrecision = static_cast<Byte>(OutPrecision);
    lf.lfClipPrecision = static_cast<Byte>(ClipPrecision);
    lf.lfQuality = static_cast<Byte>(Quality);
    lf.lfPitchAndFamily = static_cast<Byte>(PitchAndFamily);
    // At most 31 characters are copied into an array that starts zeroed, so its last byte stays a
    // terminator. A null name leaves the face name empty.
    if (FaceName != nullptr) std::strncpy(lf.lfFaceName, FaceName, LF_FACESIZE - 1);
    return CreateFontIndirect(&lf);
}

int GetFontObject(HFONT Font, int Size, LOGFONT* Out) {
    if (Font == nullptr) return 0;
    if (Out == nullptr) return static_cast<int>(sizeof(LOGFONT));
    // A negative Size copies nothing and a large one stops at the end of LOGFONT; a size in
    // between yields just the leading bytes.
    int n = std::clamp(Size, 0, static_cast<int>(sizeof(LOGFONT)));
    std::memcpy(Out, &Font->LogFont, static_cast<size_t>(n));
    return n;
}

namespace {
LOGFONT StockDescription(int Height, int Weight, Byte PitchAndFamily, const char* Face) {
    LOGFONT lf;
    lf.lfHeight = Height;
    lf.lfWeight = Weight;
    lf.lfPitchAndFamily = PitchAndFamily;
    std::strncpy(lf.lfFaceName, Face, LF_FACESIZE - 1);
    return lf;
}
}  // namespace

HFONT StockSystemFont() {
    static TFontObject font(StockDescription(16, FW_BOLD, VARIABLE_PITCH | FF_SWISS, "System"));
    return &font;
}

HFONT StockGuiFont() {
    // A negative height is the em size: 8 points at 96 pixels per inch are 8 * 96 / 72 = 10.67,
    // rounded to 11.
    static TFontObject font(StockDescription(-11, FW_NORMAL, DEFAULT_PITCH, "MS Sans Serif"));
    return &font;
}

HFONT StockFixedFont() {
    static TFontObject font(StockDescription(-13, FW_NORMAL, FIXED_PITCH | FF_MODERN, "Courier"));
    return &font;
}

TEXTMETRIC GetFontTextMetrics(HFONT Font) {
    TEXTMETRIC tm;
    // A null font reports metrics that are all zero.
    if (Font == nullptr) return tm;
    const LOGFONT& lf = Font->LogFont;
    const TFontInstance& fi = Font->Instance();
    TFaceMapping map = MapFaceName(lf.lfFaceName, lf.lfPitchAndFamily);
    tm.tmHeight = fi.Height;
    tm.tmAscent = fi.Ascent;
    tm.tmDescent = fi.Descent;
    tm.tmInternalLeading = fi.InternalLeading;
    tm.tmExternalLeading = fi.ExternalLeading;
    tm.tmAveCharWidth = fi.AveCharWidth;
    tm.tmMaxCharWidth = fi.MaxCharWidth;
    tm.tmWeight = lf.lfWeight != FW_DONTCARE ? lf.lfWeight : FW_NORMAL;
    tm.tmDigitizedAspectX = 96;
    tm.tmDigitizedAspectY = 96;
    tm.tmFirstChar = 0x20;
    tm.tmLastChar = 0xFF;
    tm.tmDefaultChar = 0x1F;
    tm.tmBreakChar = 0x20;
    tm.tmItalic = lf.lfItalic != 0 ? 0xFF : 0;
    tm.tmUnderlined = lf.lfUnderline != 0 ? 0xFF : 0;
    tm.tmStruckOut = lf.lfStrikeOut != 0 ? 0xFF : 0;
    // Indexed by map.Family, so the entries must stay in the order of that enumeration's values.
    static const Byte kFamilyBits[] = {FF_SWISS, FF_ROMAN, FF_MODERN};
    tm.tmPitchAndFamily = kFamilyBits[map.Family];
    if (map.Family != ffMono) tm.tmPitchAndFamily |= TMPF_FIXED_PITCH;  // the bit means variable pitch
    if (map.TrueType) tm.tmPitchAndFamily |= TMPF_VECTOR | TMPF_TRUETYPE;
    // The user's locale is Russian: a font that asks for the default character set gets Cyrillic.
    tm.tmCharSet = map.Symbol ? SYMBOL_CHARSET : lf.lfCharSet == DEFAULT_CHARSET ? RUSSIAN_CHARSET : lf.lfCharSet;
    return tm;
}
