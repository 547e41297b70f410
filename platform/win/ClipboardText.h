#pragma once
// The text the edits cut, copy and paste: kept in the process (a headless program has
// no other clipboard), and handed to a display whose clipboard other programs share.
#include "platform/rtl/Types.h"

void PutClipboardText(const String& Text);
// False when the clipboard holds no text.
bool GetClipboardText(String* Text);
void EmptyClipboardText();
