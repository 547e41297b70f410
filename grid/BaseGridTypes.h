#pragma once
// The small enumerations a cell's property record holds beside the platform's
// TAlignment: the vertical alignment and the editor kind a cell is edited with.
#include <cstdint>

#include "platform/ui/ControlTypes.h"  // TAlignment

enum TVAlignment : std::uint8_t { vtaTop, vtaCenter, vtaBottom };

// The editor a cell gets when it is edited; stored in one byte.
enum TEditorType : std::uint8_t {
    edNormal, edSpinEdit, edComboEdit, edComboList, edEditBtn, edCheckBox, edDateEdit, edDateEditUpDown,
    edTimeEdit, edButton, edDataCheckBox, edNumeric, edPositiveNumeric, edFloat, edCapital, edMixedCase,
    edPassword, edUnitEditBtn, edLowerCase, edUpperCase, edFloatSpinEdit, edTimeSpinEdit, edDateSpinEdit,
    edNumericEditBtn, edFloatEditBtn, edCustom, edRichEdit, edNone, edUniEdit, edUniComboEdit, edUniComboList
};
