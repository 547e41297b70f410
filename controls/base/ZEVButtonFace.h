#pragma once
// The face of a button (background, border, pressed and focus look) for each button
// style and state, drawn plainly or through the visual style's button, combo-box or
// tool-bar part. Every button of the library paints its face here before its caption
// and glyph are laid out.
#include "controls/base/ZEVButtonBase.h"
#include "platform/gfx/Colors.h"
#include "platform/gfx/Themes.h"
#include "platform/rtl/Geometry.h"

class TCanvas;
class TControl;

// The face flags a button passes.
enum : Word {
    BFF_WIN31CORNERS = 0x0001,  // ubsWin31: the corner pixels in the face colour (rounded look)
    BFF_ACTIVE = 0x0002,        // the active button: black outer frame, focus rectangle
    BFF_EDGEDOWN = 0x0004,      // ubsWin40: pressed drawn as a sunken edge
    BFF_SUNKENDOWN = 0x0008,    // with BFF_EDGEDOWN: the full sunken edge
    BFF_FOCUSED = 0x0020,       // black outer frame
    BFF_HOT = 0x0040,           // the mouse is over the button
    BFF_SPLIT = 0x0080,         // themed tool-bar look: split-button part
    BFF_SPLITDROPDOWN = 0x0100, // with BFF_SPLIT: its drop-down part
    BFF_THEMED = 0x0200,        // through the visual style when a theme handle is given
};

// The styles drawn flat until the mouse comes.
bool ZEVDrawBtnIsFlat(TZEVUserButtonStyle Style);
// The states drawn pressed.
bool ZEVBtnStatePressed(TZEVButtonState State);
// The plain face; R comes back as the content rectangle for caption and glyph.
bool ZEVDrawBtnFace(TCanvas* Canvas, bool Hot, TRect& R, TZEVUserButtonStyle Style, TZEVButtonState State,
                    Word Flags, TColor FaceColor);
// The face through the theme (BFF_THEMED and a theme handle), the plain face, or the two
// Office styles drawn here (then false); R comes back as the content rectangle.
bool ZEVDrawBtnFaceExt(TControl* Control, TCanvas* Canvas, bool Hot, TRect& R, TZEVUserButtonStyle Style,
                       TZEVButtonState State, Word Flags, TColor FaceColor, HTHEME Theme);
