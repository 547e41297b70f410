#pragma once
// The two kinds of window procedure (narrow and wide) as the window core calls them:
// delivering a message from a caller of one kind to a procedure of either, and the
// stand-ins the window longs and class queries hand out for a procedure of the other
// kind (UnicodeWindows.h). Not for code above the platform layer.
#include "platform/win/Windows.h"

namespace wintable {

// Calls Proc (of the kind ProcWide) with a message from a caller of the kind CallerWide,
// converting its text and characters when the kinds differ.
LRESULT Deliver(WNDPROC Proc, bool ProcWide, bool CallerWide, HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
// What a caller of the kind CallerWide gets for Proc: Proc itself when it is of the
// caller's kind, else a stand-in that remembers Proc's kind.
WNDPROC HandOut(WNDPROC Proc, bool ProcWide, bool CallerWide);
// What a setter of the kind SetterWide stores for Proc: a stand-in's procedure and kind,
// else Proc itself of the setter's kind.
void TakeIn(WNDPROC Proc, bool SetterWide, WNDPROC* Stored, bool* StoredWide);
// Calls Proc for a caller of the kind CallerWide as CallWindowProc(W) does: a stand-in
// converts as needed, any other procedure gets the message as it is.
LRESULT CallAs(WNDPROC Proc, bool CallerWide, HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
// Forgets the stand-ins of a procedure that is freed.
void ForgetStandIns(WNDPROC Proc);
// The character parameter of a character message from a sender of one kind, for a
// window of the other kind (other messages' parameters as they are).
WPARAM CharParamFor(UINT Msg, WPARAM wParam, bool FromWide, bool ToWide);
// Whether the window takes its text and characters wide.
bool IsWide(HWND hWnd);

}  // namespace wintable
