#pragma once
// The markup engine of cell texts: HTMLDrawEx lays a text with a small HTML-like markup
// out in lines inside a rectangle of a canvas, and paints it, measures it, or tells what
// lies under a point (an anchor's address, or a control with its rectangle, type and
// value). Also here: printing a bitmap at any printer resolution.
//
// Tags (a tag is recognised by its first letters, in any case): B, I, U, S, SUB, SUP,
// SHAD, Z (hidden), E (error marking), HI (highlight), FONT (FACE, COLOR, BGCOLOR,
// SIZE), A (HREF), BR, HR, P (ALIGN, INDENT, BGCOLOR), UL, LI, IND x, IMG (SRC, ALT,
// WIDTH, HEIGHT, ALIGN), CONTROL (TYPE, ID, VALUE, WIDTH, PROP), BODY (BACKGROUND,
// BGCOLOR), BLINK and R (rotated text); entities &amp; &quot; &sect; &permil; &reg;
// &copy; &para; &trade; &euro; &nbsp; &lt; &gt;.
#include "platform/gfx/Colors.h"
#include "platform/rtl/Geometry.h"
#include "platform/rtl/Types.h"
#include "platform/win/WinTypes.h"

class TBitmap;
class TCanvas;
class TImageList;
class THTMLPictureCache;
class TPictureContainer;

// Set once as the unit starts: the platform is version 5.1 or later, so controls in
// texts may take the visual styles when these are active.
bool IsWinXP();

// Copies the bitmap as a device-independent bitmap stretched to R.
void PrintBitmap(TCanvas* Canvas, const TRect& R, TBitmap* Bitmap);

// Lays out Text in Rect of Canvas (see the header's comment for the language). Canvas
// font and brush at the call are the starting font and the background colour, and both
// are the same again afterwards.
//
// XPos, YPos: the point to hit-test. FocusLink: the anchor with the keyboard focus (from
// 0, -1 none); HoverLink: the anchor under the mouse (from 1). CheckHotSpot: lay out
// without painting and hit-test (ControlID is then an input too). CheckHeight: measure
// only (nothing painted or hit; the result is False). Print: image-list images scaled by
// ResFactor and printed. Selected: anchors and font colours leave the colours alone.
// Blink: the visible phase of blinking text. HoverStyle: only the hovered anchor shows as
// a link. WordWrap: lines break at blanks; without it a line ends in an ellipsis. Down: a
// button of the text shows pressed.
//
// Outputs: AnchorVal (the address hit, or "ctrl" for a control), StripVal (the visible
// text, each pass adding to it), FocusAnchor, XSize (the widest line), YSize (the sum of
// the line heights), HyperLinks (anchors met), MouseLink (the anchor hit, from 1, -1
// none), HoverRect (the anchor hit), ControlRect, ControlID, ControlValue, ControlType.
// True when the point lies on anchor text, an image in an anchor, or a control.
// MirrorAlignment: the text is written into a rectangle mirrored for a right-to-left
// layout, so its paragraphs' left and right alignments change places (centred stays).
bool HTMLDrawEx(TCanvas* Canvas, String Text, const TRect& Rect, TImageList* Images, int XPos, int YPos,
                int FocusLink, int HoverLink, int ShadowOffset, bool CheckHotSpot, bool CheckHeight, bool Print,
                bool Selected, bool Blink, bool HoverStyle, bool WordWrap, bool Down, double ResFactor,
                TColor URLColor, TColor HoverColor, TColor HoverFontColor, TColor ShadowColor, String& AnchorVal,
                String& StripVal, String& FocusAnchor, int& XSize, int& YSize, int& HyperLinks, int& MouseLink,
                TRect& HoverRect, TRect& ControlRect, String& ControlID, String& ControlValue, String& ControlType,
                THTMLPictureCache* PictureCache, TPictureContainer* PictureContainer, HWND WinHandle,
                bool MirrorAlignment = false);

// The five attributes of a CONTROL tag's text (from its ninth character on): each
// value is the text between the first two double quotes after the attribute's name;
// an absent or unclosed one is empty. Type comes upper-cased, and "&lt;"/"&gt;" in the
// value are decoded.
void ParseControlTag(const String& Tag, String& Type, String& Width, String& ID, String& Value, String& Prop);
// A colour attribute: "#RRGGBB" (missing digits read as 0) or a colour name such as
// "clRed" (an unknown name gives black).
TColor HTMLColorValue(const String& Value);

// ---- markup texts as plain strings (no canvas; each routine keeps no state) ----
// The visible text: tags dropped, "<BR>" and "<HR>" (any case) made line breaks; an
// unclosed "<" and what follows stay as they are.
String HTMLStrip(const String& S);
// Every find of Search in the visible text wrapped in "<Tag>" and "</Tag>"; the search
// goes on at the first character after a find, so adjacent finds are all wrapped.
// Without CaseSensitive the letters a to z match either case.
String HiLight(const String& S, const String& Search, const String& Tag, bool CaseSensitive);
// Every "<Tag>" and "</Tag>", in any case, removed.
String UnHiLight(const String& S, const String& Tag);
// "&", double quote, "<" and ">" as entities, so that the text is safe inside markup.
String FixMarkup(const String& S);
// Every blank as "&nbsp;".
String FixNonBreaking(const String& S);
bool HasHTMLControl(const String& S);
// The ID of the first control after the control ID (the first of all for an empty ID)
// that takes typed input (no button, check box or radio button); empty when none.
String GetNextControlID(const String& S, const String& ID);
// The value of the first control with the ID, entities decoded; False, Value untouched,
// when there is none.
bool GetControlValue(const String& S, const String& ID, String& Value);
String GetControlProp(const String& S, const String& ID);
// Rewrites the first control with the ID to hold Value; False, S untouched, when none.
bool SetControlValue(String& S, const String& ID, const String& Value);
