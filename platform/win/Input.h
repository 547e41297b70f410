#pragma once
// The keyboard state and the mouse position. GetKeyState answers as of the input
// message being handled (it follows the messages as they are taken from the queue);
// GetAsyncKeyState answers the state the input devices are in right now.
#include <cstdint>
#include <functional>

#include "platform/win/Messages.h"
#include "platform/win/VirtualKeys.h"

// High bit: the key is down; low bit: the key is toggled (Caps Lock, Num Lock...).
SHORT GetKeyState(int VirtKey);
SHORT GetAsyncKeyState(int VirtKey);
// 256 bytes: 0x80 down, 0x01 toggled.
BOOL GetKeyboardState(Byte* KeyState);
BOOL SetKeyboardState(const Byte* KeyState);
BOOL GetCursorPos(TPoint* Point);
BOOL SetCursorPos(int X, int Y);
// Synthesises a key going down (or up, with KEYEVENTF_KEYUP) as if the keyboard had
// sent it: the key message goes to the focused window through the input queue.
constexpr DWORD KEYEVENTF_EXTENDEDKEY = 0x0001;
constexpr DWORD KEYEVENTF_KEYUP = 0x0002;
void keybd_event(Byte VirtKey, Byte ScanCode, DWORD Flags, std::uintptr_t ExtraInfo);

// The devices' side, for a backend or the test driver: a key or button went down or
// up, the pointer moved.
void SetAsyncKeyDown(int VirtKey, bool Down);
void SetCursorPosition(TPoint ScreenPoint);
// A key went up while the program was not told (the release went to another program's
// grab): the display found it when the program got the keyboard back. The key is up at
// once in both states, with no message; its key-downs still waiting in the calling
// thread's queue leave it up when they are taken (no key-up will follow them).
void ForgetKeyDown(int VirtKey);
// Brings the message-time state in line with an input message taken from the queue;
// Seq is its place in the order of posting (0: after everything).
void TrackInputMessage(const MSG& Msg, std::uint64_t Seq = 0);
// The character a key-down types with the current state; 0 when it types none.
unsigned char CharForKey(Word VirtKey);
// The scan code the key-data word of a key message carries for a key.
Byte ScanCodeOf(Word VirtKey);
// Forgets every key and button held, the toggles and the last button press.
void ResetInputState();

// Input a test driver holds back for a loop that runs inside the handling of earlier
// input (a drag, a modal form): when a loop of the thread would wait for a message, the
// feeder is asked first and answers whether it gave some input. Null: none.
using TInputFeeder = std::function<bool()>;
void SetInputFeeder(TInputFeeder Feeder);
TInputFeeder& InputFeeder();

// A display with a real keyboard layout composes the characters of a key itself (its
// input method knows the layout; CharForKey knows only the Latin one). It posts the
// key-down and then tells what the key typed; TranslateMessage turns that key-down into
// these characters (UTF-16; empty when it typed none) instead of CharForKey's: a
// Unicode window gets them as they are, another one as Windows-1251 ('?' for a
// character the code page lacks).
void SetTypedChars(const MSG& KeyDown, const WideString& Chars);
// The characters composed for the key-down being handled; false when none were given.
bool TypedCharsOf(const MSG& KeyDown, WideString* Chars);
