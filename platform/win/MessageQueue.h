#pragma once
// Message queues: one per thread, made on first use. Posting is thread-safe; a
// message sent to a window of another thread waits until that thread handles it
// inside its own GetMessage, PeekMessage, WaitMessage or SendMessage.
//
// Retrieval order: messages sent from other threads (handled at once), posted and
// input messages in posting order, WM_QUIT, WM_PAINT (parents before children),
// then WM_TIMER of the timers that are due, earliest first.
#include <atomic>

#include "platform/rtl/Threads.h"  // GetCurrentThreadId
#include "platform/win/Messages.h"


BOOL PostMessage(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
BOOL PostThreadMessage(DWORD ThreadId, UINT Msg, WPARAM wParam, LPARAM lParam);
LRESULT SendMessage(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
// The wide twins (UnicodeWindows.h): text and characters in UTF-16.
BOOL PostMessageW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
LRESULT SendMessageW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
enum : UINT { SMTO_NORMAL = 0x0000, SMTO_BLOCK = 0x0001, SMTO_ABORTIFHUNG = 0x0002 };
// Like SendMessage; gives up after Timeout ms of real time (answering 0) when the
// receiving thread has not handled the message by then.
LRESULT SendMessageTimeout(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam, UINT Flags, UINT Timeout,
                           UINT_PTR* Result);
BOOL InSendMessage();

enum : UINT { PM_NOREMOVE = 0x0000, PM_REMOVE = 0x0001, PM_NOYIELD = 0x0002, PM_QS_SENDMESSAGE = 0x00400000 };
// hWnd: null for every message of the thread, a window for its messages only, or
// (HWND)-1 for messages posted to the thread itself. Min = Max = 0 takes every number.
// With PM_QS_SENDMESSAGE only the messages other threads sent are handled: nothing is
// retrieved and the answer is 0.
BOOL PeekMessage(MSG* Msg, HWND hWnd, UINT Min, UINT Max, UINT RemoveMsg);
// Waits for a message; answers 0 for WM_QUIT.
BOOL GetMessage(MSG* Msg, HWND hWnd, UINT Min, UINT Max);
// Makes WM_CHAR / WM_SYSCHAR of a key-down message that types a character.
BOOL TranslateMessage(const MSG* Msg);
LRESULT DispatchMessage(const MSG* Msg);
void PostQuitMessage(int ExitCode);
// Waits until the thread has something to handle: a message, a window to paint or a due
// timer. Under a clock that is not the real one (a test's), waiting for a timer moves
// that clock to the timer's time instead of blocking.
BOOL WaitMessage();
DWORD GetMessageTime();
DWORD GetMessagePos();

// One pass of the loop: only what was pending when the pass began. Posted messages
// queued during the pass and timers coming due during it wait for the next pass, and
// a window is painted at most once per pass.
class TMessagePass {
public:
    TMessagePass();
    ~TMessagePass();
    TMessagePass(const TMessagePass&) = delete;
    TMessagePass& operator=(const TMessagePass&) = delete;
    // Takes (and removes) the next message of the pass; false when the pass is over.
    bool Next(MSG* Msg);

    struct TState;  // the queue's own

private:
    TState* FState;
    // The state's room: a pass is made for every wait that serves the loop, and one made
    // here costs no trip to the heap.
    alignas(16) unsigned char FRoom[64];
};

// Wakes a thread waiting in GetMessage or WaitMessage without giving it a message.
void WakeThread(DWORD ThreadId);
// Work of other parts of the program that must run on a thread's loop (a queue of
// calls handed over by other threads): the hook is run at every retrieval that finds
// Queued set (every retrieval without it) and should answer whether it did anything.
// Producers set Queued and call WakeThread after queueing.
using TExternalWorkHook = bool (*)();
void SetExternalWorkHook(TExternalWorkHook Hook, const std::atomic<bool>* Queued = nullptr);
