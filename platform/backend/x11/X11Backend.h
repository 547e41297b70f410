#pragma once
// The real-window display: every visible top-level window is an X window showing its
// surface's pixels (the client area with the menu bar, edges and scroll bars; the
// caption and border are the window manager's, except for pop-ups), and the X
// server's keyboard, mouse, focus, close requests and resizes come back as messages.
// Popups are override-redirect windows, owned windows are transient for their owners,
// window regions shape their X windows; clipboard text goes through the CLIPBOARD
// selection. Xlib stays out of this header.
#include <memory>

#include "platform/win/Backend.h"

struct TX11Options {
    String DisplayName;        // empty: the DISPLAY of the environment
    bool SharedMemory = true;  // blit through MIT-SHM when the server offers it
};

class TX11Backend : public TDisplayBackend {
public:
    // Opens the display; throws EOSError when it cannot be opened.
    explicit TX11Backend(const TX11Options& Options = {});
    ~TX11Backend() override;
    TX11Backend(const TX11Backend&) = delete;
    TX11Backend& operator=(const TX11Backend&) = delete;

    void WindowChanged(HWND Window) override;
    void WindowDestroyed(HWND Window) override;
    void Present(HWND Window, const TPixelSurface& Surface, const TRect& Dirty) override;
    void Flush() override;
    void PollEvents() override;
    bool WaitDescriptor(int* Fd) override;
    void DescriptorQuiet() override;
    void MovePointer(TPoint At) override;
    void ConfinePointer(const TRect* Rect) override;
    void Beep() override;
    int ShowMessageBox(const TMessageBoxRequest& Request) override;
    bool SharesClipboard() const override { return true; }
    bool PutClipboardText(const String& Text) override;
    bool PutClipboardWideText(const WideString& Text) override;
    bool GetClipboardText(String* Text) override;
    bool GetClipboardWideText(WideString* Text) override;
    bool HoldsClipboard() const override;
    bool TopLevelAt(TPoint Screen, HWND* Found) override;
    // The X screen's size, and the work area the window manager publishes.
    bool ScreenSize(TSize* Size) override;
    bool WorkArea(TRect* Area) override;
    void EmptyClipboardText() override;

    // The X window showing a top-level window; 0 while it has none (never shown).
    unsigned long NativeWindow(HWND Window) const;
    // True when blits go through shared memory.
    bool UsesSharedMemory() const;
    // Waits until the server has handled every request sent so far; the events they
    // caused are then read and wait for the loop (EventsPending).
    void Sync();
    bool EventsPending() const;
    // True once the server went away or the connection to it broke. The loop's next look
    // at the display tells the program (CM_DISPLAYLOST to the application window, which
    // ends it); nothing more goes to the display, and the windows live on in memory only.
    bool ConnectionLost() const;

    struct TImpl;

private:
    std::unique_ptr<TImpl> F;
};
