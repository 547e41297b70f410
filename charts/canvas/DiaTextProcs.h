#pragma once
// The chart's small text and list helpers: fields of separated texts, character
// replacement, number formats between the invariant and the locale's separators, unique
// component names, a stack of texts, and a quick sort over data the caller owns.
#include <functional>

#include "platform/rtl/StringList.h"
#include "platform/rtl/Types.h"

class TComponent;

// The separator of DiaNumFields and DiaExtractField.
extern String DiaFieldsSeparator;

String DiaStr(Integer Number);
// 0 for the empty text, else one more than the separators it holds.
Integer DiaNumFields(const String& St);
Integer DiaNumFields(const String& St, const String& Separator);
// Field Index (from 1); the last field for an index beyond it; empty below 1.
String DiaExtractField(String St, Integer Index);
String DiaExtractField(const String& St, Integer Index, const String& Separator);
// Every Old character replaced by New; removed when New is the zero character.
String ReplaceChar(const String& AString, char Old, char New);
// "," becomes the locale's thousands separator and "." its decimal separator, and back.
String InvariantToLocalFormat(const String& Format);
String LocalToInvariantFormat(const String& Format);
// BaseName and the smallest number from 1 that no component of AOwner is called.
String DiaGetUniqueName(TComponent* AOwner, const String& BaseName);

// A stack of texts kept as a list: the last line is the top.
class TStringsStack : public TStringList {
public:
    void Push(const String& S) { Add(S); }
    // The top, removed; empty when the stack is.
    String Pop();
};

// Items A and B compared (negative: A sorts first) and exchanged, by index.
using TDiaSortCompare = std::function<Integer(Integer A, Integer B)>;
using TDiaSortSwap = std::function<void(Integer A, Integer B)>;
// Quick sort of the items l..r; the pivot is followed by index as Swap moves items.
void DiaSort(Integer l, Integer r, const TDiaSortCompare& Compare, const TDiaSortSwap& Swap);
