#pragma once
// How a control finds the picture painted under it: its parent is asked through
// IZEVBackground; on a form, the form's fill component stands in for the form.
#include "controls/base/intfZEVBase.h"

class TBitmap;
class TCanvas;
class TControl;
class TObject;

// The bitmap the control's container paints under its children, or null.
TBitmap* ZEVBackBitmap(TControl* Control);
// Whether the control takes its background from such a bitmap.
bool ZEVBackBitmapCheck(TControl* Control);
// The point of the background bitmap under the control's point P; the offsets of
// nested containers add up.
TPoint ZEVBackMapPoint(TControl* Control, const TPoint& P);
HPALETTE ZEVBackBitmapPalette(TControl* Control);
// Every other background user among the container's BackControl list updates.
void ZEVBackUpdate(TObject* Sender, TControl* Control);
void ZEVBackUpdate(TControl* Control);
// Does nothing: a container paints its own background.
bool ZEVBackDrawArea(TControl* Control, TCanvas* Canvas, const TRect& Dest, const TPoint& Src, Integer Flags);
