#pragma once
// The input method's side of a window: its input context and the result string of a
// finished composition (UTF-16). An input method (or the test driver playing one)
// commits a result to the focused window, which gets WM_IME_COMPOSITION with
// GCS_RESULTSTR and reads the string from its context; a window that leaves the
// message to the default procedure gets each character as WM_CHAR instead.
#include "platform/win/Messages.h"

struct TInputContext;
using HIMC = TInputContext*;

constexpr LONG IMM_ERROR_NODATA = -1;
constexpr LONG IMM_ERROR_GENERAL = -2;

// The window's input context; null for a handle that is no window.
HIMC ImmGetContext(HWND hWnd);
BOOL ImmReleaseContext(HWND hWnd, HIMC Context);
// With GCS_RESULTSTR: the result string's size in bytes when BufferBytes is 0, else the
// bytes copied into Buffer (at most BufferBytes, no terminating zero). 0 for the other
// strings, which this layer never composes; IMM_ERROR_GENERAL for a context that is not one.
LONG ImmGetCompositionStringW(HIMC Context, DWORD Index, void* Buffer, DWORD BufferBytes);

// The input method finished composing Text for Window: the window gets
// WM_IME_STARTCOMPOSITION, WM_IME_COMPOSITION (GCS_RESULTSTR) and WM_IME_ENDCOMPOSITION.
void CommitInputMethodResult(HWND Window, const WideString& Text);
// The result string last committed to the window (for the default procedure).
WideString InputMethodResult(HWND Window);
