#pragma once
// The kinds and small enumerations both spin edits share: the grid's spin editor and the
// stand-alone spin edit give them the same names and values. The grid's editor knows no
// hexadecimal kind and keeps its type when given one.
#include "platform/rtl/Types.h"

enum TSpinEditKind : int { sptNormal, sptFloat, sptDate, sptTime, sptHex };
using TRuzSpinType = TSpinEditKind;
using TVivIdovType = TSpinEditKind;

enum TSpinDirection : int { spVertical, spHorizontal };
enum TEditAlign : int { eaLeft, eaRight, eaCenter };
enum TButtonDirection : int { bdLeft, bdRight, bdUp, bdDown };
enum TTimeBtnStateItem : int { tbFocusRect, tbAllowTimer };
using TTimeBtnState = TSet<TTimeBtnStateItem>;
