/*
 * Converts colours between TColor values, their names or hexadecimal text, COLORREFs and opaque
 * surface pixels. One name table serves lookups in both directions as well as the enumeration, and
 * is searched from the front. System colours resolve through a constant table, so the results do
 * not depend on any desktop setting.
 */
#include "platform/gfx/Colors.h"

#include <cstdio>
#include <cstring>

#include "platform/rtl/Convert.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/StrUtils.h"

namespace {

// The classic 3-D scheme, indexed by COLOR_ value (index 25 is unused).
constexpr COLORREF ClassicScheme[SystemColorCount] = {
    RGB(0xD4, 0xD0, 0xC8), RGB(0x3A, 0x6E, 0xA5), RGB(0x0A, 0x24, 0x6A), RGB(0x80, 0x80, 0x80),
    RGB(0xD4, 0xD0, 0xC8), RGB(0xFF, 0xFF, 0xFF), RGB(0x00, 0x00, 0x00), RGB(0x00, 0x00, 0x00),
    RGB(0x00, 0x00, 0x00), RGB(0xFF, 0xFF, 0xFF), RGB(0xD4, 0xD0, 0xC8), RGB(0xD4, 0xD0, 0xC8),
    RGB(0x80, 0x80, 0x80), RGB(0x0A, 0x24, 0x6A), RGB(0xFF, 0xFF, 0xFF), RGB(0xD4, 0xD0, 0xC8),
    RGB(0x80, 0x80, 0x80), RGB(0x80, 0x80, 0x80), RGB(0x00, 0x00, 0x00), RGB(0xD4, 0xD0, 0xC8),
    RGB(0xFF, 0xFF, 0xFF), RGB(0x40, 0x40, 0x40), RGB(0xD4, 0xD0, 0xC8), RGB(0x00, 0x00, 0x00),
    RGB(0xFF, 0xFF, 0xE1), RGB(0x00, 0x00, 0x00), RGB(0x00, 0x00, 0x80), RGB(0xA6, 0xCA, 0xF0),
    RGB(0xC0, 0xC0, 0xC0), RGB(0x0A, 0x24, 0x6A), RGB(0xD4, 0xD0, 0xC8),
};

// One row of the name table. Name points at a string literal, so nothing has to be freed.
struct NamedColor {
    TColor Value;
    const char* Name;
};

// The platform's colour names, in its order: the sixteen basic colours, the four extra
// ones, the system colours, then clNone and clDefault.
constexpr NamedColor ColorNames[] = {
    {clBlack, "clBlack"}, {clMaroon, "clMaroon"}, {clGreen, "clGreen"}, {clOlive, "clOlive"},
    {clNavy, "clNavy"}, {clPurple, "clPurple"}, {clTeal, "clTeal"}, {clGray, "clGray"},
    {clSilver, "clSilver"}, {clRed, "clRed"}, {clLime, "clLime"}, {clYellow, "clYellow"},
    {clBlue, "clBlue"}, {clFuchsia, "clFuchsia"}, {clAqua, "clAqua"}, {clWhite, "clWhite"},
    {clMoneyGreen, "clMoneyGreen"}, {clSkyBlue, "clSkyBlue"}, {clCream, "clCream"}, {clMedGray, "clMedGray"},
    {clActiveBorder, "clActiveBorder"}, {clActiveCaption, "clActiveCaption"},
    {clAppWorkSpace, "clAppWorkSpace"}, {clBackground, "clBackground"}, {clBtnFace, "clBtnFace"},
    {clBtnHighlight, "clBtnHighlight"}, {clBtnShadow, "clBtnShadow"}, {clBtnText, "clBtnText"},
    {clCaptionText, "clCaptionText"}, {clGrayText, "clGrayText"}, {clHighlight, "clHighlight"},
    {clHighlightText, "clHighlightText"}, {clInactiveBorder, "clInactiveBorder"},
    {clInactiveCaption, "clInactiveCaption"}, {clInactiveCaptionText, "clInactiveCaptionText"},
    {clInfoBk, "clInfoBk"}, {clInfoText, "clInfoText"}, {clMenu, "clMenu"}, {clMenuText, "clMenuText"},
    {clScrollBar, "clScrollBar"}, {cl3DDkShadow, "cl3DDkShadow"}, {cl3DLight, "cl3DLight"},
    {clWindow, "clWindow"}, {clWindowFrame, "clWindowFrame"}, {clWindowText, "clWindowText"},
    {clHotLight, "clHotLight"}, {clGradientActiveCaption, "clGradientActiveCaption"},
    {clGradientInactiveCaption, "clGradientInactiveCaption"}, {clMenuHighlight, "clMenuHighlight"},
    {clMenuBar, "clMenuBar"}, {clNone, "clNone"}, {clDefault, "clDefault"},
};

// The sixteen colours of the default palette, for palette-index colours.
constexpr std::uint32_t DefaultPalette[16] = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};

}  // namespace

COLORREF GetSysColor(int Index) {
    // Valid indexes run from 0 to 30. The unused slot 25 gives 0 as well, so a result of 0 can
    // mean black or no such colour.
    if (Index < 0 || Index >= SystemColorCount) return 0;
    return ClassicScheme[Index];
}

COLORREF ColorToRGB(TColor Color) {
    // System colours have the top bit set and are therefore negative, with the index in the low
    // byte. clBtnFace is 0x8000000F, so index 15 is looked up and gives RGB(0xD4, 0xD0, 0xC8).
    // clNone and clDefault are positive and pass through as they are.
    if (Color < 0) return GetSysColor(Color & 0xFF);
    return static_cast<COLORREF>(Color);
}

bool ColorToIdent(TColor Color, String& Ident) {
    // The first row with the value wins. clLtGray and clDkGray have no rows of their own, so their
    // values come back as clSilver and clGray. Ident is left untouched when nothing matches.
    for (const auto& n : ColorNames)
        if (n.Value == Color) {
            Ident = n.Name;
            return true;
        }
    return false;
}

bool IdentToColor(const String& Ident, TColor& Color) {
    for (const auto& n : ColorNames)
        if (SameText(Ident, n.Name)) {
            Color = n.Value;
            return true;
        }
    return false;
}

String ColorToString(TColor Color) {
    String s;
    if (ColorToIdent(Color, s)) return s;
    char buf[16];
    // The cast prints the bit pattern instead of a signed number: 0x123456 gives "$00123456". That
    // is nine characters and the terminator, well within the buffer.
    std::snprintf(buf, sizeof buf, "$%.8X", static_cast<unsigned>(Color));
    return buf;
}

TColor StringToColor(const String& S) {
    TColor c;
    // Names are tried before numbers. Neither c nor v is initialised, so each may be read only
    // after its lookup has returned true.
    if (IdentToColor(S, c)) return c;
    Integer v;
    if (TryStrToInt(S, v)) return v;
    throw EConvertError("'" + S + "' is not a valid integer value");
}

void GetColorValues(const std::function<void(const String&)>& Proc) {
    for (const auto& n : ColorNames) Proc(n.Name);
}

std::uint32_t ColorRefToPixel(COLORREF c) {
    // A palette index is marked by 0x01 in the top byte. The low four bits choose the entry, so
    // index 17 wraps to entry 1. The table already holds red in the high byte, so no swap is
    // needed.
    if ((c >> 24) == 0x01) return 0xFF000000u | DefaultPalette[c & 0x0F];
    // Swaps red and blue, since a COLORREF keeps red lowest and a pixel keeps it at bit 16:
    // 0x00C8D0D4 becomes 0xFFD4D0C8. The top byte is discarded, so a PALETTERGB value is treated
    // as its plain RGB.
    return 0xFF000000u | ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
