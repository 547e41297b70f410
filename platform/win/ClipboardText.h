#pragma once
// The text the edits cut, copy and paste: kept in the process (a headless program has
// no other clipboard), and handed to a display whose clipboard other programs share.
// The text is kept as it was put, Windows-1251 or UTF-16, and read either way: a wide
// text read narrow has '?' for what Windows-1251 lacks.
#include "platform/rtl/Types.h"

void PutClipboardText(const String& Text);
void PutClipboardWideText(const WideString& Text);
// False when the clipboard holds no text.
bool GetClipboardText(String* Text);
bool GetClipboardWideText(WideString* Text);
void EmptyClipboardText();
