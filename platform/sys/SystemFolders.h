#pragma once
// The folders the program asks the system for. This system has no Windows folder: its
// place is taken by the program's own folder of the user's settings (the configuration
// folder under $XDG_CONFIG_HOME or ~/.config named after the program), or by PROGRAM_DIR
// when that is set, as it is under test; it is made when missing. The system folder is
// that of the system's libraries, the temporary folder TMPDIR's (or /tmp). Folders come
// without a trailing delimiter, except the temporary one, as on the platform.
//
// Each call answers the length of the text it copied, or, when the buffer is too small,
// the size the text needs with its terminating zero (buffer untouched); 0 on failure.
#include "platform/rtl/Types.h"

inline constexpr unsigned MAX_PATH = 260;

unsigned GetWindowsDirectory(char* Buffer, unsigned Size);
unsigned GetSystemDirectory(char* Buffer, unsigned Size);
DWORD GetCurrentDirectory(DWORD Size, char* Buffer);
BOOL SetCurrentDirectory(const char* PathName);
DWORD GetTempPath(DWORD Size, char* Buffer);
// "<Path>/<first three letters of Prefix><hex number>.tmp" in TempFileName (MAX_PATH
// bytes). Unique 0: a number no file in Path has yet, and the file is made, empty;
// otherwise that number, and nothing is made. Answers the number; 0 with the last error
// when the folder cannot take the file.
unsigned GetTempFileName(const char* PathName, const char* PrefixString, unsigned Unique, char* TempFileName);
