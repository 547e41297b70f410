#pragma once
// What the parts of the X11 backend share: the connection, its visual and atoms, and
// the helpers between the window table and X. Included by the backend's sources only.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <string>

#include "platform/rtl/Types.h"

namespace x11 {

struct TConnection {
    Display* Dpy = nullptr;
    int Screen = 0;
    Window Root = 0;
    Visual* Vis = nullptr;
    int Depth = 0;
    Colormap Map = 0;
    Time LastEventTime = CurrentTime;  // of the last input event, for selection ownership
    // The server went away or the connection to it broke (WatchConnection). Nothing more
    // may be asked of Xlib then: it sends nothing again, and once some 16 KB of requests
    // have filled its buffer the next one writes through a null pointer.
    bool Lost = false;

    Atom Intern(const char* Name) const { return XInternAtom(Dpy, Name, False); }
};

// Asks the server for every atom the backend uses, all in one round trip; Xlib keeps
// them, so Intern finds them without asking again.
void InternKnownAtoms(Display* Dpy);

// X errors arrive asynchronously; a window the server no longer knows or a focus request
// on a window not yet viewable are not fatal. ErrorsSeen counts them, so a caller can
// tell whether one request failed (after XSync).
void InstallErrorHandler();
int ErrorsSeen();

// A broken connection is fatal to a program by Xlib's default: it says so and calls
// exit, in the middle of whatever request met the break, with the program's windows
// and objects still in use. Watched, the connection is marked Lost instead and the
// request that met the break returns, failed; the program goes on to end in its own
// way. Connections not watched keep Xlib's default. A connection is unwatched once
// XCloseDisplay has closed it (a break met while closing stays quiet too).
void WatchConnection(TConnection& C);
void UnwatchConnection(Display* Closed);

// The program's text (Windows-1251 or UTF-16) to and from the X selections' forms
// (UTF-8, Latin-1), with the line ends of each side: CR LF in the program, LF on the X side.
std::string ToXText(const String& Text);
std::string ToXText(const WideString& Text);
// UTF-8 of Latin-1 bytes.
std::string Latin1ToUtf8(const std::string& Latin1);
// A lone LF becomes CR LF, as the program's texts end their lines.
std::string WithCrLf(const std::string& Text);
String FromUtf8Text(const std::string& Utf8);
String FromLatin1Text(const std::string& Latin1);

// A window name in the form of the older WM_NAME property, made without Xlib's locale
// converters (whose first use reads the locale files): STRING when every character is
// Latin-1, else COMPOUND_TEXT of Latin-1 and Cyrillic (ISO 8859-5) runs. False for a name
// with any other character or a control character other than tab and line feed.
bool LegacyWindowName(const WideString& Name, std::string& Bytes, bool& Compound);

}  // namespace x11
