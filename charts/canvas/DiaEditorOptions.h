#pragma once
// The chart editors' options, kept as values of one key of the current user's registry.
// A read gives the default when the key or the value is missing; a save that cannot
// open the key is silent.
#include "platform/rtl/Types.h"

// The key under the current user's registry root.
extern const char* const DiaEditorOptionsKey;

bool DiaReadBoolOption(const String& Name, bool Default);
void DiaSaveBoolOption(const String& Name, bool Value);
Integer DiaReadIntegerOption(const String& Name, Integer Default);
void DiaSaveIntegerOption(const String& Name, Integer Value);
String DiaReadStringOption(const String& Name, const String& Default);
void DiaSaveStringOption(const String& Name, const String& Value);
