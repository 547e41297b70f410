#pragma once
// Room for a window's caption: the window manager draws the caption in the frame and
// shortens it ("…") when the window is narrower than the text.
#include "platform/rtl/Types.h"

class TForm;

// The client width a top-level window needs for its whole caption in the frame: the text
// in the classic caption font (bold, 8 pt), with room for the frame's icon and buttons.
// The frame is the window manager's: its font is often wider than the classic one (a
// half more is kept for that) and it may show its minimise and maximise buttons too.
int CaptionRoom(const String& Caption);

// Widens a form laid out narrower than its caption needs, its controls kept together in
// the middle.
void WidenForCaption(TForm& Form);
