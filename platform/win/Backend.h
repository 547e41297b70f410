#pragma once
// The display behind the windows. Everything above the final blit and the event
// source is shared: windows, messages and the pixels of each top-level window's
// surface live in this layer; a backend shows them and feeds input in. With no
// backend installed the windows live in memory only (the headless display).
#include "platform/gfx/Surface.h"
#include "platform/win/WinTypes.h"

struct TMessageBoxRequest;

// How long a display found with nothing to read is not asked again while its loop stays
// busy: a busy loop still reads the user's input and shows its drawing this often.
constexpr std::uint32_t DisplayQuietMicroseconds = 4000;

class TDisplayBackend {
public:
    virtual ~TDisplayBackend() = default;
    // A top-level window was created, shown, hidden, moved, resized or restacked.
    virtual void WindowChanged(HWND) {}
    virtual void WindowDestroyed(HWND) {}
    // Pixels of a top-level window's surface (Painting.h) changed inside Dirty.
    virtual void Present(HWND, const TPixelSurface&, const TRect& /*Dirty*/) {}
    // What Present was given goes to the display now, when called on the loop's thread.
    // Presented rectangles are otherwise sent together when the loop next looks at the
    // display, at the end of a pass of the loop, or before it sleeps.
    virtual void Flush() {}
    // Turns pending native events into messages, after taking what the program changed
    // (its windows, focus, capture, pointer) to the display; never blocks. The loop's
    // looks right after a sleep that ended with the display quiet (DescriptorQuiet) leave
    // it alone.
    virtual void PollEvents() {}
    // Asked by a thread about to sleep for want of messages: the descriptor that becomes
    // readable when the display has events for that thread (-1: none), after taking
    // what the program changed to the display and sending what the display still holds.
    // False when events were already read and wait to be turned into messages: the
    // thread does not sleep then.
    virtual bool WaitDescriptor(int* Fd) {
        *Fd = -1;
        return true;
    }
    // The loop's sleep on that descriptor ended with nothing to read on it (the next
    // timer fell due): the display need not look at it again straight away.
    virtual void DescriptorQuiet() {}
    // The program moved the pointer (SetCursorPos) or keeps it inside a rectangle
    // (ClipCursor; null frees it), in screen coordinates: the display's pointer follows.
    virtual void MovePointer(TPoint) {}
    virtual void ConfinePointer(const TRect*) {}
    virtual void Beep() {}
    // Shows a message box as a modal window and answers the button pressed.
    virtual int ShowMessageBox(const TMessageBoxRequest& Request) = 0;
    // The system clipboard's text, where the display has a clipboard shared with other
    // programs (SharesClipboard), as Windows-1251 or as UTF-16. PutClipboardText: the
    // program copied text. GetClipboardText: the text on the system clipboard (the
    // program's own while it holds the clipboard); false when it holds no text.
    virtual bool SharesClipboard() const { return false; }
    // The display's size in pixels and the part of it left to windows (without the
    // panels and task bars of the desktop); false where the display has no screen of
    // its own (the memory display keeps the fixed screen of SystemInfo.h).
    virtual bool ScreenSize(TSize* /*Size*/) { return false; }
    virtual bool WorkArea(TRect* /*Area*/) { return false; }
    virtual bool PutClipboardText(const String& /*Text*/) { return false; }
    virtual bool PutClipboardWideText(const WideString& /*Text*/) { return false; }
    virtual bool GetClipboardText(String* /*Text*/) { return false; }
    virtual bool GetClipboardWideText(WideString* /*Text*/) { return false; }
    // The program's top-level window the display shows at a screen point, above other
    // programs' windows; null when another program's window (or none of the program's)
    // is there. False where the display shows no other programs (the memory display):
    // the window table alone answers then.
    virtual bool TopLevelAt(TPoint /*Screen*/, HWND* /*Window*/) { return false; }
    // The program emptied the clipboard: it holds the system clipboard with nothing on
    // it, so what it offered other programs goes too.
    virtual void EmptyClipboardText() {}
    // False once another program has taken the shared clipboard since the program last
    // emptied it or put text on it: what the program keeps only in memory is stale then.
    virtual bool HoldsClipboard() const { return true; }
};

// The backend in use (null: memory only); the caller keeps ownership. With a backend,
// the shell's requests start their openers (platform/sys/Shell.h).
void SetDisplayBackend(TDisplayBackend* Backend);
TDisplayBackend* DisplayBackend();
