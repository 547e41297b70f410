#pragma once
// DrawText's layout: how a text with DT_ flags falls into lines inside a rectangle,
// apart from the drawing, so that measuring (DT_CALCRECT) and drawing share one
// answer.
#include <string>
#include <vector>

#include "platform/gfx/TextDraw.h"

constexpr unsigned DT_TOP = 0x0, DT_LEFT = 0x0, DT_CENTER = 0x1, DT_RIGHT = 0x2, DT_VCENTER = 0x4,
                   DT_BOTTOM = 0x8, DT_WORDBREAK = 0x10, DT_SINGLELINE = 0x20, DT_EXPANDTABS = 0x40,
                   DT_TABSTOP = 0x80, DT_NOCLIP = 0x100, DT_EXTERNALLEADING = 0x200, DT_CALCRECT = 0x400,
                   DT_NOPREFIX = 0x800, DT_INTERNAL = 0x1000, DT_EDITCONTROL = 0x2000,
                   DT_PATH_ELLIPSIS = 0x4000, DT_END_ELLIPSIS = 0x8000, DT_MODIFYSTRING = 0x10000,
                   DT_HIDEPREFIX = 0x100000, DT_PREFIXONLY = 0x200000;
// Right-to-left reading order: accepted and without effect, as no text the program
// shows runs right to left.
constexpr unsigned DT_RTLREADING = 0x20000;

// DrawTextEx's extra parameters: tab length in average character widths, margins in
// pixels, and (out) how many characters of the text were laid out.
struct DRAWTEXTPARAMS {
    unsigned cbSize = sizeof(DRAWTEXTPARAMS);
    int iTabLength = 0;
    int iLeftMargin = 0;
    int iRightMargin = 0;
    unsigned uiLengthDrawn = 0;
};

// A stretch of a line between tab stops, X from the line's left edge. Layouts of
// narrow (Windows-1251) text hold String pieces, those of wide text WideString ones.
template <typename C>
struct TBasicTextPiece {
    int X = 0;
    std::basic_string<C> Text;
};

struct TTextUnderline {
    int X = 0;  // from the line's left edge
    int Width = 0;
};

template <typename C>
struct TBasicTextLine {
    int X = 0, Y = 0;  // the line's top-left corner
    int Width = 0;
    std::vector<TBasicTextPiece<C>> Pieces;
    std::vector<TTextUnderline> Underlines;  // accelerator characters
};

template <typename C>
struct TBasicTextLayout {
    HFONT Font = nullptr;  // the font measured with (the system font for DT_INTERNAL)
    std::vector<TBasicTextLine<C>> Lines;
    int LineHeight = 0;
    TRect CalcRect;         // what DT_CALCRECT gives back
    int Result = 0;         // DrawText's return value
    bool Clip = true;       // drawing is clipped to ClipRect
    TRect ClipRect;
    std::basic_string<C> Modified;  // the text as displayed, for DT_MODIFYSTRING
    unsigned LengthDrawn = 0;
};

using TTextPiece = TBasicTextPiece<char>;
using TTextLine = TBasicTextLine<char>;
using TTextLayout = TBasicTextLayout<char>;
using TWideTextLayout = TBasicTextLayout<char16_t>;

// Lays out Count characters of Text in Rect with the DT_ flags of Format.
TTextLayout LayoutText(HFONT Font, const String& Text, const TRect& Rect, unsigned Format,
                       const DRAWTEXTPARAMS* Params = nullptr, int CharExtra = 0);
TWideTextLayout LayoutText(HFONT Font, const WideString& Text, const TRect& Rect, unsigned Format,
                           const DRAWTEXTPARAMS* Params = nullptr, int CharExtra = 0);

// DrawText/DrawTextEx onto a target: lays the text out and, unless DT_CALCRECT asks
// only for the rectangle (written back into Rect), draws it with accelerator
// underlines. With DT_MODIFYSTRING the displayed text is written to Modified (when not
// null). Returns the text's height (with DT_VCENTER or DT_BOTTOM of a single line, the
// offset from Rect's top to the text's bottom).
int DrawTextOnTarget(const TTextTarget& Target, HFONT Font, const String& Text, TRect& Rect, unsigned Format,
                     DRAWTEXTPARAMS* Params = nullptr, String* Modified = nullptr);
int DrawTextOnTarget(const TTextTarget& Target, HFONT Font, const WideString& Text, TRect& Rect, unsigned Format,
                     DRAWTEXTPARAMS* Params = nullptr, WideString* Modified = nullptr);
