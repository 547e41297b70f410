#pragma once
// The global atom table: a name (up to 255 characters, case ignored) stands for a 16-bit
// number from 0xC000 on, counted by its additions and gone with the last deletion. A
// number below 0xC000 is an integer atom, given as MAKEINTATOM(n) or the text "#n": it
// stands for itself and is never stored. Window properties (SetProp) take an atom in
// place of a name.
#include <cstdint>

#include "platform/win/WinTypes.h"

inline const char* MAKEINTATOM(ATOM Atom) { return reinterpret_cast<const char*>(static_cast<std::uintptr_t>(Atom)); }
// Whether a name pointer carries an integer (MAKEINTATOM) rather than text, and which.
inline bool IsIntAtomName(const char* Name) { return reinterpret_cast<std::uintptr_t>(Name) < 0x10000; }
inline ATOM AtomOfName(const char* Name) { return static_cast<ATOM>(reinterpret_cast<std::uintptr_t>(Name)); }

// 0 with ERROR_INVALID_PARAMETER for an empty or too long name or integer 0 or above 0xBFFF.
ATOM GlobalAddAtom(const char* Name);
// 0 when the atom was deleted (or is an integer atom); the atom itself, with
// ERROR_INVALID_HANDLE, when there is no such atom.
ATOM GlobalDeleteAtom(ATOM Atom);
// 0 with ERROR_FILE_NOT_FOUND when the name has no atom.
ATOM GlobalFindAtom(const char* Name);
// The atom's name ("#n" for an integer atom) and its length; 0 when there is no such atom.
UINT GlobalGetAtomName(ATOM Atom, char* Buffer, int Size);
