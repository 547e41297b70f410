#pragma once
// Libraries looked up by name. Nothing is loaded from disk: each name the program asks
// for reaches a table of exports kept by the layer that implements those functions
// (the visual styles, the sockets, the graphics and kernel functions the program binds
// at run time). Names compare without regard to case and ".dll" is understood when the
// name has no extension. A name with a folder (a file loaded as a module) and every name
// no layer registered fail to load, as on a system without that library.
#include <vector>

#include "platform/rtl/Types.h"

using HINSTANCE = void*;
using HMODULE = HINSTANCE;
// The address of an exported function; the caller casts it to the function's own type.
using FARPROC = void (*)();

struct TModuleExport {
    const char* Name;
    FARPROC Proc;
};
// An export of a function of any type, under the name the program looks it up by.
template <typename Function>
TModuleExport ExportOf(const char* Name, Function* Proc) {
    return {Name, reinterpret_cast<FARPROC>(Proc)};
}

// Enters a library in the table (again: its exports are replaced). Loaded libraries are
// those of the process from the start (kernel, graphics, common controls): they answer
// GetModuleHandle before anything loads them.
void RegisterModule(const String& Name, std::vector<TModuleExport> Exports, bool Loaded = false);

// Counts a reference and answers the library's handle (never below 32); null with
// ERROR_MOD_NOT_FOUND for a library this system does not have.
HMODULE LoadLibrary(const char* FileName);
// The handle of a library that is loaded, without counting; null Name: the program.
HMODULE GetModuleHandle(const char* ModuleName);
// Null with ERROR_PROC_NOT_FOUND for a name the library does not export; names compare
// exactly. The program's own module exports nothing.
FARPROC GetProcAddress(HMODULE Module, const char* ProcName);
// Drops a reference; FALSE with ERROR_INVALID_HANDLE for a handle that is not loaded.
BOOL FreeLibrary(HMODULE Module);

// The process's error mode: which error boxes the system may show when a library file
// is missing or a drive is not ready. Nothing here shows such boxes, so the mode is
// only kept and reported; SetErrorMode answers the mode it replaced.
enum : Cardinal {
    SEM_FAILCRITICALERRORS = 0x0001, SEM_NOGPFAULTERRORBOX = 0x0002, SEM_NOALIGNMENTFAULTEXCEPT = 0x0004,
    SEM_NOOPENFILEERRORBOX = 0x8000,
};
Cardinal SetErrorMode(Cardinal Mode);
Cardinal GetErrorMode();

// Test switch: an absent library does not load and is not loaded, as on a system that
// lacks it; switching it back makes it available again.
void SetModuleAbsent(const String& Name, bool Absent);
