/*
 * Offers the program's text to other X programs under the CLIPBOARD selection and reads theirs,
 * with one hidden window for both directions. The Put methods and Clear store what is kept and go
 * through Claim; from then on Handle, given the window's events, passes requests to Answer, which
 * converts the kept text for the asker. Get returns the kept text while Owns holds, and otherwise
 * goes through FetchText and Fetch to the other owner, blocking in WaitFor. FKept tells which of
 * FText and FWide counts, and losing the selection resets it.
 */
#include "platform/backend/x11/X11Clipboard.h"

#include <poll.h>

#include <chrono>

#include "platform/rtl/CodePages.h"

namespace x11 {

namespace {
// How long the program waits for another program to hand over the clipboard's text.
constexpr int AnswerWaitMs = 2000;
}  // namespace

TClipboard::TClipboard(TConnection& Connection) : C(Connection) {
    XSetWindowAttributes a{};
    // Selection events reach the window without a mask, but PropertyNotify, which WaitFor can wait
    // for, comes only when this one is selected.
    a.event_mask = PropertyChangeMask;
    FWindow = XCreateWindow(C.Dpy, C.Root, -10, -10, 1, 1, 0, 0, InputOnly, CopyFromParent, CWEventMask, &a);
    // InternKnownAtoms lists all these names, so after it has run these calls cost no round trip.
    FClipboard = C.Intern("CLIPBOARD");
    FTargets = C.Intern("TARGETS");
    FUtf8 = C.Intern("UTF8_STRING");
    FTextTarget = C.Intern("TEXT");
    FTextPlain = C.Intern("text/plain;charset=utf-8");
    FIncr = C.Intern("INCR");
    FProperty = C.Intern("KVR_CLIPBOARD");
}

// Destroying the window also gives up the selection, and needs the connection to be still open.
TClipboard::~TClipboard() { XDestroyWindow(C.Dpy, FWindow); }

// The server is asked as well as FOwned, because another program may have taken the selection
// while its SelectionClear still waits in the queue.
bool TClipboard::Owns() const { return FOwned && XGetSelectionOwner(C.Dpy, FClipboard) == FWindow; }

bool TClipboard::Claim() {
    // This request reports no result, and the server ignores it if the time is older than the
    // selection's last change; reading the owner back tells whether it worked.
    XSetSelectionOwner(C.Dpy, FClipboard, FWindow, C.LastEventTime);
    FOwned = XGetSelectionOwner(C.Dpy, FClipboard) == FWindow;
    return FOwned;
}

bool TClipboard::Put(const String& Text) {
    FKept = TKept::Narrow;
    FText = Text;
    FWide.clear();
    return Claim();
}

bool TClipboard::Put(const WideString& Text) {
    FKept = TKept::Wide;
    FWide = Text;
    FText.clear();
    return Claim();
}

void TClipboard::Clear() {
    FKept = TKept::Nothing;
    FText.clear();
    FWide.clear();
    // With the selection held and nothing kept, Get returns false at once instead of asking
    // another owner.
    Claim();
}

bool TClipboard::FetchText(std::string* Utf8) {
    if (XGetSelectionOwner(C.Dpy, FClipboard) == 0) return false;
    std::string data;
    Atom type = 0;
    // The type is checked too, since an owner may answer in another one. UTF-8 goes first because
    // Latin-1 cannot hold Cyrillic. Each try has its own wait, so an owner that stays silent costs
    // 2 x 2000 ms.
    if (Fetch(FUtf8, &data, &type) && type == FUtf8) {
        *Utf8 = data;
    } else if (Fetch(XA_STRING, &data, &type) && type == XA_STRING) {
        *Utf8 = Latin1ToUtf8(data);
    } else {
        return false;
    }
    *Utf8 = WithCrLf(*Utf8);
    return true;
}

// A null Text only asks whether there is text, though another owner's text is still fetched in
// full for that. On false, Text is left untouched.
bool TClipboard::Get(String* Text) {
    if (Owns()) {
        if (FKept == TKept::Nothing) return false;
        if (Text != nullptr) *Text = FKept == TKept::Narrow ? FText : WideToAnsi(FWide);
        return true;
    }
    std::string utf8;
    if (!FetchText(&utf8)) return false;
    if (Text != nullptr) *Text = Utf8ToAnsi(utf8);
    return true;
}

bool TClipboard::Get(WideString* Text) {
    if (Owns()) {
        if (FKept == TKept::Nothing) return false;
        if (Text != nullptr) *Text = FKept == TKept::Wide ? FWide : AnsiToWide(FText);
        return true;
    }
    std::string utf8;
    if (!FetchText(&utf8)) return false;
    if (Text != nullptr) *Text = Utf8ToWide(utf8);
    return true;
}

// Waits for an event of the clipboard's window: a SelectionNotify, or a PropertyNotify of
// a new value of Property; other events stay queued for the loop.
bool TClipboard::WaitFor(int Type, Atom Property, XEvent* Event) {
    struct TWanted {
        Window W;
        int Type;
        Atom Property;
    } wanted{FWindow, Type, Property};
    // The lambda captures nothing, so that it converts to the plain function pointer Xlib takes;
    // what to look for travels through arg.
    auto match = [](Display*, XEvent* e, XPointer arg) -> Bool {
        auto* w = reinterpret_cast<TWanted*>(arg);
        if (e->xany.window != w->W || e->type != w->Type) return False;
        // Deleting the property raises PropertyNotify as well, so only new values count.
        if (e->type == PropertyNotify) return e->xproperty.atom == w->Property && e->xproperty.state == PropertyNewValue;
        return True;
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(AnswerWaitMs);
    for (;;) {
        // Reading in the previous pass may have met a broken connection; this stops before Xlib is
        // used again.
        if (C.Lost) return false;
        if (XCheckIfEvent(C.Dpy, Event, match, reinterpret_cast<XPointer>(&wanted))) return true;
        // The remainder is worked out anew in each pass, because unrelated events end the poll
        // early: after 300 ms of them, 1700 ms are left.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0) return false;
        XFlush(C.Dpy);
        pollfd p{ConnectionNumber(C.Dpy), POLLIN, 0};
        // Moves what has arrived into Xlib's queue, where the next pass looks for a match; a
        // timeout or a failed poll just leads back to the time check.
        if (poll(&p, 1, static_cast<int>(left)) > 0) XEventsQueued(C.Dpy, QueuedAfterReading);
    }
}

bool TClipboard::Fetch(Atom Target, std::string* Data, Atom* Type) {
    // Removes what an earlier transfer may have left, so it cannot be taken for this answer.
    XDeleteProperty(C.Dpy, FWindow, FProperty);
    XConvertSelection(C.Dpy, FClipboard, Target, FProperty, FWindow, C.LastEventTime);
    XEvent e;
    // A notification with no property means that the owner refused the target.
    if (!WaitFor(SelectionNotify, 0, &e) || e.xselection.property == 0) return false;

    auto read = [&](std::string* out, Atom* type) {
        Atom actual = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* bytes = nullptr;
        if (XGetWindowProperty(C.Dpy, FWindow, FProperty, 0, 0x1FFFFFFF, True, AnyPropertyType, &actual, &format,
                               &items, &after, &bytes) != Success)
            return false;
        *type = actual;
        if (bytes != nullptr) {
            // The item count becomes bytes through the format: 5 items of format 8 give 5 bytes.
            // The buffer belongs to Xlib until copied, hence the XFree.
            out->assign(reinterpret_cast<char*>(bytes), items * static_cast<unsigned long>(format / 8));
            XFree(bytes);
        } else {
            out->clear();
        }
        return true;
    };
    Data->clear();
    if (!read(Data, Type)) return false;
    if (*Type != FIncr) return true;
    // A large text comes in pieces: each new value of the property is the next piece,
    // and an empty one ends it.
    Data->clear();
    for (;;) {
        if (!WaitFor(PropertyNotify, FProperty, &e)) return false;
        std::string piece;
        if (!read(&piece, Type)) return false;
        if (piece.empty()) return true;
        *Data += piece;
    }
}

void TClipboard::Answer(const XSelectionRequestEvent& r) {
    XSelectionEvent reply{};
    reply.type = SelectionNotify;
    reply.display = C.Dpy;
    reply.requestor = r.requestor;
    reply.selection = r.selection;
    reply.target = r.target;
    reply.time = r.time;
    // Old clients name no property: the target's name serves.
    const Atom property = r.property != 0 ? r.property : r.target;
    // Stands for a refusal until a branch below has written the data; the reply is sent either
    // way, so the asker is not left waiting.
    reply.property = 0;
    // A text larger than one request can carry is refused rather than cut short.
    const std::string text = FKept == TKept::Wide ? ToXText(FWide) : ToXText(FText);
    // Xlib counts request sizes in units of 4 bytes and gives 0 for the extended size when the
    // server lacks it. A limit of 65535 units makes 262140 bytes, less 1024 kept for the request's
    // own fields: 261116.
    long maxBytes = XExtendedMaxRequestSize(C.Dpy) > 0 ? XExtendedMaxRequestSize(C.Dpy) : XMaxRequestSize(C.Dpy);
    maxBytes = maxBytes * 4 - 1024;
    if (r.selection == FClipboard && FOwned && r.target == FTargets) {
        // An emptied clipboard offers nothing but the list itself.
        const Atom targets[] = {FTargets, FUtf8, FTextPlain, FTextTarget, XA_STRING};
        // Format 32 data is passed to Xlib as an array of longs, which Atom matches even where a
        // long has 64 bits. FTargets must stay first, since a count of 1 sends it alone.
        XChangeProperty(C.Dpy, r.requestor, property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(targets), FKept == TKept::Nothing ? 1 : 5);
        reply.property = property;
    } else if (r.selection == FClipboard && FOwned && FKept != TKept::Nothing &&
               static_cast<long>(text.size()) <= maxBytes) {
        if (r.target == FUtf8 || r.target == FTextTarget || r.target == FTextPlain) {
            // TEXT leaves the encoding to the owner, so its answer is labelled with the real type,
            // UTF8_STRING.
            XChangeProperty(C.Dpy, r.requestor, property, r.target == FTextPlain ? FTextPlain : FUtf8, 8,
                            PropModeReplace, reinterpret_cast<const unsigned char*>(text.data()),
                            static_cast<int>(text.size()));
            reply.property = property;
        } else if (r.target == XA_STRING) {
            // Latin-1: what it cannot hold becomes '?'.
            std::string latin;
            for (size_t i = 0; i < text.size();) {
                unsigned char b = static_cast<unsigned char>(text[i]);
                char32_t cp = b;
                size_t len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
                if (len > 1 && i + len <= text.size()) {
                    // Keeps the payload bits of the lead byte, then adds 6 bits from each
                    // following one. C3 A9 gives 3 << 6 | 0x29 = 0xE9, one Latin-1 byte; D0 96
                    // gives 0x416, which becomes '?'.
                    cp = b & (0x3F >> (len - 1));
                    for (size_t k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
                }
                latin += cp < 0x100 ? static_cast<char>(cp) : '?';
                i += len;
            }
            XChangeProperty(C.Dpy, r.requestor, property, XA_STRING, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(latin.data()), static_cast<int>(latin.size()));
            reply.property = property;
        }
    }
    XSendEvent(C.Dpy, r.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
    XFlush(C.Dpy);
}

bool TClipboard::Handle(XEvent& e) {
    switch (e.type) {
    case SelectionRequest:
        if (e.xselectionrequest.owner != FWindow) return false;
        Answer(e.xselectionrequest);
        return true;
    case SelectionClear:
        if (e.xselectionclear.window != FWindow) return false;
        if (e.xselectionclear.selection == FClipboard) {
            FOwned = false;
            FKept = TKept::Nothing;
            FText.clear();
            FWide.clear();
        }
        return true;
    default:
        // Other events of the hidden window, such as late property changes, are reported as
        // handled though nothing is done with them.
        return e.xany.window == FWindow;
    }
}

}  // namespace x11
