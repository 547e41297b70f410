#pragma once
// The system's own edit and combo box window classes, "EDIT" and "COMBOBOX": Unicode
// classes (their procedures are wide) that exist from the start, as on the original
// platform, for windows that imitate them or take their procedures as defaults. The
// class library's edits and combo boxes draw and behave on their own; these classes
// keep a window's UTF-16 text, items and selection and answer the messages of their
// kind. Also the window styles both kinds of edit and combo box use.
#include "platform/win/Windows.h"

// Edit window styles.
enum : DWORD {
    ES_LEFT = 0x0000, ES_CENTER = 0x0001, ES_RIGHT = 0x0002, ES_MULTILINE = 0x0004, ES_UPPERCASE = 0x0008,
    ES_LOWERCASE = 0x0010, ES_PASSWORD = 0x0020, ES_AUTOVSCROLL = 0x0040, ES_AUTOHSCROLL = 0x0080,
    ES_NOHIDESEL = 0x0100, ES_OEMCONVERT = 0x0400, ES_READONLY = 0x0800, ES_WANTRETURN = 0x1000,
    ES_NUMBER = 0x2000,
};

// Combo box window styles.
enum : DWORD {
    CBS_SIMPLE = 0x0001, CBS_DROPDOWN = 0x0002, CBS_DROPDOWNLIST = 0x0003, CBS_OWNERDRAWFIXED = 0x0010,
    CBS_OWNERDRAWVARIABLE = 0x0020, CBS_AUTOHSCROLL = 0x0040, CBS_OEMCONVERT = 0x0080, CBS_SORT = 0x0100,
    CBS_HASSTRINGS = 0x0200, CBS_NOINTEGRALHEIGHT = 0x0400, CBS_DISABLENOSCROLL = 0x0800,
    CBS_UPPERCASE = 0x2000, CBS_LOWERCASE = 0x4000,
};

// The child window that edits a combo box's text (drop-down and simple styles) has this id.
constexpr int ComboEditId = 1001;

// The classes as the window core registers them (as wide classes) when it starts: the
// edit, the combo box and the popup list a combo box drops down ("ComboLBox").
WNDCLASS SystemEditClass();
WNDCLASS SystemComboBoxClass();
WNDCLASS SystemComboListClass();
