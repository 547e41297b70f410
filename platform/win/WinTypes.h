#pragma once
// The handle and parameter types of the window layer, and the word-packing helpers
// messages use. Window handles are numbers looked up in the window table, so a stale
// handle is merely invalid, never a dangling pointer.
#include <cstdint>

#include "platform/rtl/Geometry.h"
#include "platform/rtl/Handles.h"
#include "platform/rtl/HResult.h"
#include "platform/rtl/Types.h"

struct HWND__;
using HWND = HWND__*;
// HANDLE comes from the run-time library's handle table.
using HINSTANCE = void*;
using HMENU = void*;

using UINT = std::uint32_t;
using LONG = std::int32_t;
using SHORT = std::int16_t;
using ATOM = std::uint16_t;
using LONG_PTR = std::intptr_t;
using UINT_PTR = std::uintptr_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using COLORREF = std::uint32_t;

constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;

constexpr Word LOWORD(std::uintptr_t v) { return static_cast<Word>(v & 0xFFFF); }
constexpr Word HIWORD(std::uintptr_t v) { return static_cast<Word>((v >> 16) & 0xFFFF); }
constexpr LONG MAKELONG(Word lo, Word hi) { return static_cast<LONG>(static_cast<std::uint32_t>(lo) | (static_cast<std::uint32_t>(hi) << 16)); }
constexpr WPARAM MAKEWPARAM(Word lo, Word hi) { return static_cast<WPARAM>(static_cast<std::uint32_t>(MAKELONG(lo, hi))); }
constexpr LPARAM MAKELPARAM(Word lo, Word hi) { return static_cast<LPARAM>(MAKELONG(lo, hi)); }
// The signed coordinates packed into a mouse message's LParam.
constexpr int GET_X_LPARAM(LPARAM l) { return static_cast<SHORT>(LOWORD(static_cast<std::uintptr_t>(l))); }
constexpr int GET_Y_LPARAM(LPARAM l) { return static_cast<SHORT>(HIWORD(static_cast<std::uintptr_t>(l))); }
constexpr LPARAM PointToLParam(TPoint p) { return MAKELPARAM(static_cast<Word>(p.X), static_cast<Word>(p.Y)); }
constexpr TPoint LParamToPoint(LPARAM l) { return {GET_X_LPARAM(l), GET_Y_LPARAM(l)}; }

// A message as it sits in a queue.
struct MSG {
    HWND hwnd = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    DWORD time = 0;
    TPoint pt;
};
using TMsg = MSG;

// A window procedure. Procedures are objects so that a method of an object can be a
// window's procedure (MakeObjectInstance) and a handle can still be stored in a window
// long; plain functions become procedures through MakeWndProc.
struct TWindowProcedure {
    virtual ~TWindowProcedure() = default;
    virtual LRESULT Call(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) = 0;
};
using WNDPROC = TWindowProcedure*;
using WNDPROCFN = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
using TIMERPROC = void (*)(HWND, UINT, UINT_PTR, DWORD);
