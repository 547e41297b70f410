#pragma once
// What every button of the library shares: its states and styles, the drop-down arrow's
// position, the standard glyph kinds, the border width of each style, the faces of a
// multimedia button per state, and reading the styles older window descriptions stored.
#include <array>

#include "platform/rtl/Types.h"

class TBitmap;
class TReader;

// The platform's buttons also call two of their states bsUp and bsDown; the library's
// states live in a namespace of their own so that a unit may include both and qualify
// the name (TZEVButtonState::bsUp) where it uses both.
namespace zev_button {
enum TZEVButtonState : Byte {
    bsUp, bsDisabledUp, bsMouseOver, bsOptionSet, bsDown, bsDragOver, bsDropDownOpen, bsDisabledDown, bsDefaultEd
};
}
using namespace zev_button;

enum TZEVUserButtonStyle : Byte {
    ubsWin31, ubsWin40, ubsBold, ubsBoldFlat, ubsFlat, ubsFlatUnColored, ubsNavigator, ubsExplorer,
    ubsExplorerColored, ubsIntegrated, ubsCombo, ubsOffice, ubsOfficeTransp, ubsWin40Ext
};
enum TZEVArrowPosition : Byte { apRightText, apLeftText, apRightGlyph, apLeftGlyph };
enum TZEVGlyphKind : Byte {
    gkCustom, gkEllipsis, gkFile, gkFolder, gkCalculator, gkCalender, gkSearch, gkColor, gkFont
};
enum TZEVNormalButtonStyle : Byte { nbsAutoDetect, nbsWin31, nbsWin40 };
// The size of a drop-down arrow, 2..10, as ZEVDrawTriangle takes it.
using TZEVDDArrowSize = Byte;

// One face picture of a multimedia button: the list index in the low half, the item
// index in the high half.
struct TZEVButtonFaceIndex {
    Word Low = 0;
    Word High = 0;
    bool operator==(const TZEVButtonFaceIndex&) const = default;
};
// A face per button state, indexed by TZEVButtonState.
using TZEVButtonFaceTable = std::array<TZEVButtonFaceIndex, 9>;

// The styles the visual styles draw as tool-bar buttons.
bool ZEVIsXPToolButton(TZEVUserButtonStyle Style);
// The face's border width in pixels; the state does not matter.
Integer ZEVGetButtonBevel(TZEVUserButtonStyle Style, TZEVButtonState State);
// The standard glyph of a kind, cut from the library's glyph strip (13 x 14 pixels);
// gkCustom leaves the whole strip.
void ZEVGetGlyphKind(TBitmap* Bitmap, TZEVGlyphKind Kind);
// Reads a stored style identifier; the names of the older visual-style styles set Themed.
void ZEVButtonReadExtStyle(TReader* Reader, TZEVUserButtonStyle& Style, bool& Themed);
Integer ZEVMMReturnFaceIndex(Word Low, Word High);
void ZEVMMInitFace(TZEVButtonFaceTable& Faces);
void ZEVMMCopyFace(TZEVButtonFaceTable& Target, const TZEVButtonFaceTable& Source);
// The faces of the derived states from those of bsUp and bsDown (and bsMouseOver, kept
// with KeepMouseOver).
void ZEVMMSynchronize(TZEVButtonFaceTable& Faces, bool KeepMouseOver);
