#pragma once
// Clipboard text through the CLIPBOARD selection: the program's copies are offered to
// other programs as UTF-8 (and Latin-1 for old ones), and text other programs hold is
// fetched and read as Windows-1251. A hidden window of its own owns the selection, so
// the text outlives the window it was copied from.
#include "platform/backend/x11/X11Internals.h"

namespace x11 {

class TClipboard {
public:
    explicit TClipboard(TConnection& Connection);
    ~TClipboard();
    TClipboard(const TClipboard&) = delete;
    TClipboard& operator=(const TClipboard&) = delete;

    bool Put(const String& Text);
    // Gives the selection up when the program holds it, so no program gets the old text.
    void Release();
    // Waits for the owner's answer for a short real time at most.
    bool Get(String* Text);
    // Selection events for the clipboard's window; false for any other event.
    bool Handle(XEvent& Event);

private:
    bool Owns() const;
    void Answer(const XSelectionRequestEvent& Request);
    bool WaitFor(int Type, Atom Property, XEvent* Event);
    bool Fetch(Atom Target, std::string* Data, Atom* Type);

    TConnection& C;
    Window FWindow = 0;
    String FText;
    bool FOwned = false;
    Atom FClipboard, FTargets, FUtf8, FTextTarget, FTextPlain, FIncr, FProperty;
};

}  // namespace x11
