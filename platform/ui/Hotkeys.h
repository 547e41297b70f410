#pragma once
// Hot keys of captions ("&Файл"): which character a caption's "&" marks, and whether a
// typed key chooses it. Keys come from a Latin keyboard, so a Cyrillic hot key is also
// chosen by the Latin letter it is spelt with.
#include "platform/rtl/Types.h"

// The hot-key character of a caption: the one after a single "&" ("&&" is a plain "&");
// 0 when the caption has none.
char GetHotkey(const String& Text);
// Whether a key typed with Alt (or in an open menu) chooses a hot key: the character
// itself, either case, or a Cyrillic hot key typed on a Latin keyboard as the Latin
// letter it is spelt with (Alt+F for "&Файл").
bool HotkeyMatches(char Hotkey, char Typed);
// The same for a key message's character (CM_DIALOGCHAR): the framework's IsAccel, or
// the Latin spelling of a Cyrillic hot key.
bool IsHotkey(Word Key, const String& Caption);
