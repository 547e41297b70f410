#pragma once
// Clipboard text through the CLIPBOARD selection: the program's copies (Windows-1251 or
// UTF-16) are offered to other programs as UTF-8 (and Latin-1 for old ones), and text
// other programs hold is fetched and read as Windows-1251 or UTF-16. A hidden window of
// its own owns the selection, so the text outlives the window it was copied from.
#include "platform/backend/x11/X11Internals.h"

namespace x11 {

class TClipboard {
public:
    explicit TClipboard(TConnection& Connection);
    ~TClipboard();
    TClipboard(const TClipboard&) = delete;
    TClipboard& operator=(const TClipboard&) = delete;

    bool Put(const String& Text);
    bool Put(const WideString& Text);
    // Takes the selection with no text on it, so no program gets the old text.
    void Clear();
    // Whether the program holds the selection still (no other program took it since).
    bool Owns() const;
    // Waits for the owner's answer for a short real time at most.
    bool Get(String* Text);
    bool Get(WideString* Text);
    // Selection events for the clipboard's window; false for any other event.
    bool Handle(XEvent& Event);

private:
    bool Claim();
    // The other owner's text as UTF-8 with the program's CR LF line ends; false when
    // there is none.
    bool FetchText(std::string* Utf8);
    void Answer(const XSelectionRequestEvent& Request);
    bool WaitFor(int Type, Atom Property, XEvent* Event);
    bool Fetch(Atom Target, std::string* Data, Atom* Type);

    TConnection& C;
    Window FWindow = 0;
    // The program's own text, kept as it was put so that the program reads it back
    // unchanged: one of the two, or none.
    enum class TKept { Nothing, Narrow, Wide } FKept = TKept::Nothing;
    String FText;
    WideString FWide;
    bool FOwned = false;
    Atom FClipboard, FTargets, FUtf8, FTextTarget, FTextPlain, FIncr, FProperty;
};

}  // namespace x11
