#pragma once
// The control states a face controller tells apart: seven conditions of a control and
// the eight named states built from them, in the order in which they are matched.
#include <array>

#include "platform/rtl/Types.h"

enum TZEVStateKind : Byte { skFocused, skMouseAbove, skDown, skModified, skReadOnly, skWrongData, skDisabled };
inline constexpr const char* TZEVStateKindStr[] = {"Focused", "MouseAbove", "Down", "Modified",
                                                   "ReadOnly", "WrongData", "Disabled"};

// One byte per condition, in the order above: 0 any, 1 must hold, 2 must not hold.
using TZEVStateList = std::array<Byte, 7>;
inline constexpr Byte ZEVStateAny = 0, ZEVStateYes = 1, ZEVStateNo = 2;

struct TZEVStateEntry {
    TZEVStateList List;
    String Name;
};

// The available states: "Disabled", "Error", "Focused", "ReadOnly", "Hot", "Pressed",
// "Modified", "Normal".
Integer ZEVCFCGetAvailableStatesCount();
// Null for an index outside the table.
const TZEVStateEntry* ZEVCFCGetAvailableState(Integer Index);
// The state's name; empty for an index outside the table or a list no state has.
String ZEVCFCGetStateDescription(Integer Index);
String ZEVCFCGetStateDescription(const TZEVStateList& List);
// The state of that name; "Normal" for an unknown name.
const TZEVStateEntry* ZEVCFCGetStateByDescription(const String& Name);
// Equal when all seven bytes are.
bool ZEVCFCCompareStates(const TZEVStateList& A, const TZEVStateList& B);
// The first state whose conditions the control's meet ("Normal" when none does).
const TZEVStateEntry* ZEVCFCFindState(bool Focused, bool MouseAbove, bool Down, bool Modified, bool ReadOnly,
                                      bool WrongData, bool Disabled);
// The same for a control's conditions as bytes (1 holds, 2 does not).
const TZEVStateEntry* ZEVCFCFindState(const TZEVStateList& Conditions);
// The state whose list equals List byte for byte; "Normal" when none does.
const TZEVStateEntry* ZEVCFCStateOfList(const TZEVStateList& List);
