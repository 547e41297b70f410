#pragma once
// The serial library's message map: every result code and every dispatch-log name with
// its text. The numbers are fixed here; the texts are the program's string-table
// entries of the numbers' absolute values, loaded on first use.
#include "platform/rtl/Types.h"

struct TSioMessageRecord {
    LongInt Number;
    String Text;
};

// Number of records in the map.
constexpr int kSioMessageCount = 892;

// The map, ordered by the absolute value of the numbers.
const TSioMessageRecord* SioMessageNumberLookup();

// The index of the record whose number has the absolute value of Number; -1 when the
// map holds none.
int FindMessageNumber(LongInt Number);
// The map's text for Number (at most 255 characters), found by its absolute value;
// empty when the map holds none.
String MessageNumberToString(LongInt Number);
