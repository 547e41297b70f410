/*
 * Holds the rules that buttons share: style groups and border widths, cutting a glyph from the
 * strip, reading stored style names and filling the face table. The functions keep nothing between
 * calls and work on what the caller passes in. In a face table, bsUp and bsDown have to be set
 * before ZEVMMSynchronize copies them to the other states.
 */
#include "controls/base/ZEVButtonBase.h"

#include <iterator>

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Canvas.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/StrUtils.h"
#include "platform/sys/Modules.h"

namespace {
constexpr int GlyphCellWidth = 13;
}

bool ZEVIsXPToolButton(TZEVUserButtonStyle Style) {
    switch (Style) {
    case ubsBold:
    case ubsBoldFlat:
    case ubsFlat:
    case ubsNavigator:
    case ubsExplorer:
    case ubsExplorerColored:
    case ubsOffice:
    case ubsOfficeTransp: return true;
    default: return false;
    }
}

Integer ZEVGetButtonBevel(TZEVUserButtonStyle Style, TZEVButtonState) {
    switch (Style) {
    case ubsWin31: return 3;
    case ubsWin40:
    case ubsBold:
    case ubsBoldFlat:
    case ubsNavigator:
    case ubsIntegrated:
    case ubsWin40Ext: return 2;
    default: return 1;
    }
}

void ZEVGetGlyphKind(TBitmap* Bitmap, TZEVGlyphKind Kind) {
    if (Bitmap == nullptr || Kind == gkCustom) return;
    Bitmap->LoadFromResourceName(GetModuleHandle(nullptr), "ZEVBMPGLYPH");
    if (Kind != gkEllipsis) {
        // Kind 1, gkEllipsis, is already the leftmost cell, so the others are copied over it:
        // gkFile (2) starts at 13, gkFont (8) at 91. SetWidth then cuts off the rest of the strip.
        const int left = GlyphCellWidth * (Kind - 1);
        const TRect cell{0, 0, GlyphCellWidth, Bitmap->Height()};
        Bitmap->Canvas()->CopyRect(cell, Bitmap->Canvas(), {left, 0, left + GlyphCellWidth, Bitmap->Height()});
    }
    Bitmap->SetWidth(GlyphCellWidth);
}

void ZEVButtonReadExtStyle(TReader* Reader, TZEVUserButtonStyle& Style, bool& Themed) {
    // Must keep the order of TZEVUserButtonStyle, as the index is cast to the style: "ubsCombo" at
    // 10 gives ubsCombo. An unknown name leaves Style unchanged, and Themed is never cleared here.
    static const char* const names[] = {"ubsWin31",    "ubsWin40",           "ubsBold",       "ubsBoldFlat",
                                        "ubsFlat",     "ubsFlatUnColored",   "ubsNavigator",  "ubsExplorer",
                                        "ubsExplorerColored", "ubsIntegrated", "ubsCombo",     "ubsOffice",
                                        "ubsOfficeTransp",    "ubsWin40Ext"};
    const String ident = Reader->ReadIdent();
    if (SameText(ident, "ubsWinXP")) {
        Style = ubsWin40;
        Themed = true;
    } else if (SameText(ident, "ubsWinXPCombo")) {
        Style = ubsCombo;
        Themed = true;
    } else if (SameText(ident, "ubsWinXPTool")) {
        Style = ubsExplorer;
        Themed = true;
    } else {
        for (std::size_t i = 0; i < std::size(names); ++i)
            if (SameText(ident, names[i])) Style = static_cast<TZEVUserButtonStyle>(i);
    }
}

Integer ZEVMMReturnFaceIndex(Word Low, Word High) {
    // High is widened to unsigned first, so that a value of 0x8000 or more is not shifted into the
    // sign bit of an int. Low 2 and High 1 give 65538.
    return static_cast<Integer>((static_cast<std::uint32_t>(High) << 16) | Low);
}

void ZEVMMInitFace(TZEVButtonFaceTable& Faces) { Faces.fill({}); }

void ZEVMMCopyFace(TZEVButtonFaceTable& Target, const TZEVButtonFaceTable& Source) { Target = Source; }

void ZEVMMSynchronize(TZEVButtonFaceTable& Faces, bool KeepMouseOver) {
    Faces[bsDisabledUp] = Faces[bsUp];
    // Must come before the bsDragOver copy, which takes whatever bsMouseOver face the table then
    // holds.
    if (!KeepMouseOver) Faces[bsMouseOver] = Faces[bsUp];
    Faces[bsDragOver] = Faces[bsMouseOver];
    Faces[bsDefaultEd] = Faces[bsUp];
    Faces[bsOptionSet] = Faces[bsDown];
    Faces[bsDropDownOpen] = Faces[bsDown];
    Faces[bsDisabledDown] = Faces[bsDown];
}
