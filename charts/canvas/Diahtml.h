#pragma once
// Text with a small set of HTML-like tags, drawn and measured on a chart canvas: bold,
// italic, underline and strike-out, bigger and smaller sizes, headings, sub- and
// superscript, fonts, centring, line breaks, horizontal rules and pictures. The canvas
// font is left as the tags set it. Style tags and saved fonts stay on two stacks the
// unit keeps from one call to the next.
#include <functional>

#include "charts/canvas/DiaCanvas.h"
#include "charts/canvas/DiaTextProcs.h"
#include "platform/rtl/Exceptions.h"

class TGraphic;
class TMemoryStream;

// A tag without its closing bracket.
RTL_EXCEPTION_CLASS(HtmlParserException, Exception)

// A new empty graphic that reads files of the upper-case extension (with its dot), or
// null; unset unless some unit provides it.
using TGraphicFileExtension = std::function<TGraphic*(const String& Extension)>;
extern TGraphicFileExtension GraphicFileExtension;
// Copies the data of Source into Stream: 0 on success; unset unless some unit provides it.
using TGraphicDownload = std::function<Integer(const String& Source, TMemoryStream* Stream)>;
extern TGraphicDownload GraphicDownload;

// Draws Text with its first line at (X, Y).
void HtmlTextOut(TDiaCanvas* ACanvas, Integer X, Integer Y, const String& Text);
// The largest X the text reaches from 0, and the height of its tallest line. Rules and
// pictures move the position as they do when drawn, but nothing is drawn: the canvas's
// pixels, pen and brush stay as they were (its font changes with the tags).
TSize HtmlTextExtent(TDiaCanvas* ACanvas, const String& Text);

// The style tags as written and the saved font descriptions, shared by every call.
TStringsStack* HtmlTagStack();
TStringsStack* HtmlFontStack();
