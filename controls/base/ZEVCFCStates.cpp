/*
 * Maps a control's seven conditions to one of eight named looks by walking a constant table from
 * top to bottom. Two kinds of comparison are used: ZEVCFCFindState treats a zero byte in a row as
 * a wildcard, while the description and list lookups want all bytes identical. The returned
 * pointers refer to the static table, so callers must not free them.
 */
#include "controls/base/ZEVCFCStates.h"

namespace {

constexpr Byte A = ZEVStateAny, Y = ZEVStateYes, N = ZEVStateNo;

// Built on first use; the order is the matching priority.
const std::array<TZEVStateEntry, 8>& AvailableStates() {
    // Columns follow TZEVStateKind. Each row demands No for the conditions that earlier rows
    // claim, so a full set of conditions fits exactly one row. An unfocused, read-only control
    // under the mouse is ReadOnly, because Hot requires ReadOnly to be No.
    static const std::array<TZEVStateEntry, 8> states{{
        {{A, A, A, A, A, A, Y}, "Disabled"},
        {{A, A, A, A, A, Y, N}, "Error"},
        {{Y, A, A, A, A, N, N}, "Focused"},
        {{N, A, A, A, Y, N, N}, "ReadOnly"},
        {{N, Y, A, A, N, N, N}, "Hot"},
        {{N, N, Y, A, N, N, N}, "Pressed"},
        {{N, N, N, Y, N, N, N}, "Modified"},
        {{N, N, N, N, N, N, N}, "Normal"},
    }};
    return states;
}

// Relies on Normal staying the last row of the table.
const TZEVStateEntry* NormalState() { return &AvailableStates().back(); }

}  // namespace

Integer ZEVCFCGetAvailableStatesCount() { return static_cast<Integer>(AvailableStates().size()); }

const TZEVStateEntry* ZEVCFCGetAvailableState(Integer Index) {
    if (Index < 0 || Index >= ZEVCFCGetAvailableStatesCount()) return nullptr;
    return &AvailableStates()[static_cast<size_t>(Index)];
}

String ZEVCFCGetStateDescription(Integer Index) {
    const TZEVStateEntry* e = ZEVCFCGetAvailableState(Index);
    return e != nullptr ? e->Name : String();
}

String ZEVCFCGetStateDescription(const TZEVStateList& List) {
    // This is equality, not matching: {2,1,2,2,2,2,2} finds Hot through ZEVCFCFindState, but gives
    // an empty string here because Hot's own list is {2,1,0,0,2,2,2}.
    for (const TZEVStateEntry& e : AvailableStates())
        if (ZEVCFCCompareStates(e.List, List)) return e.Name;
    return String();
}

const TZEVStateEntry* ZEVCFCGetStateByDescription(const String& Name) {
    for (const TZEVStateEntry& e : AvailableStates())
        if (e.Name == Name) return &e;
    return NormalState();
}

bool ZEVCFCCompareStates(const TZEVStateList& A, const TZEVStateList& B) { return A == B; }

const TZEVStateEntry* ZEVCFCFindState(const TZEVStateList& Conditions) {
    for (const TZEVStateEntry& e : AvailableStates()) {
        bool match = true;
        for (size_t i = 0; i < Conditions.size() && match; ++i)
            match = e.List[i] == ZEVStateAny || e.List[i] == Conditions[i];
        if (match) return &e;
    }
    return NormalState();  // the last one tried
}

const TZEVStateEntry* ZEVCFCFindState(bool Focused, bool MouseAbove, bool Down, bool Modified, bool ReadOnly,
                                      bool WrongData, bool Disabled) {
    // Conditions are passed on as Yes or No, never Any, in the column order of the table.
    auto b = [](bool v) { return v ? ZEVStateYes : ZEVStateNo; };
    return ZEVCFCFindState(TZEVStateList{b(Focused), b(MouseAbove), b(Down), b(Modified), b(ReadOnly),
                                         b(WrongData), b(Disabled)});
}

const TZEVStateEntry* ZEVCFCStateOfList(const TZEVStateList& List) {
    for (const TZEVStateEntry& e : AvailableStates())
        if (ZEVCFCCompareStates(e.List, List)) return &e;
    return NormalState();
}
