/*
 * Picks the display from two environment variables, installs the X11 backend when that is the
 * choice, and removes it again at the end. gInstalled links the two halves: it is set only by a
 * successful X11 start, so StopDisplay has nothing to do after a headless one.
 */
#include "platform/backend/x11/DisplayStart.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/backend/x11/X11Backend.h"
#include "platform/rtl/Exceptions.h"

namespace {
// Taken down by StopDisplay alone, never by the handlers of the program's exit: by then the
// window table it would leave as it found it may be gone already.
TX11Backend* gInstalled = nullptr;

bool IsSet(const char* v) { return v != nullptr && *v != 0; }
}  // namespace

TDisplayChoice ChooseDisplay(const char* Display, const char* Headless) {
    // Headless wins over DISPLAY, but an empty value or "0" counts as not asked for: "0" with
    // DISPLAY ":0" gives X11.
    if (IsSet(Headless) && std::strcmp(Headless, "0") != 0) return TDisplayChoice::Headless;
    if (IsSet(Display)) return TDisplayChoice::X11;
    return TDisplayChoice::NoDisplay;
}

void StartDisplay() {
    switch (ChooseDisplay(std::getenv("DISPLAY"), std::getenv("KVR_HEADLESS"))) {
    case TDisplayChoice::Headless:
        return;
    case TDisplayChoice::NoDisplay:
        std::fputs("This program needs a display to show its windows, and DISPLAY is not set.\n"
                   "Run it in a graphical session, or set KVR_HEADLESS=1 to run it without windows.\n",
                   stderr);
        std::exit(1);
    case TDisplayChoice::X11:
        try {
            // If the constructor throws, gInstalled stays null and no backend is registered.
            gInstalled = new TX11Backend();
        } catch (const Exception& e) {
            std::fprintf(stderr, "This program needs a display to show its windows: %s.\n", e.Message().c_str());
            std::exit(1);
        }
        SetDisplayBackend(gInstalled);
        return;
    }
}

bool StopDisplay() {
    if (gInstalled == nullptr) return true;
    // Has to be read before the delete, since the message and the result below depend on it.
    const bool lost = gInstalled->ConnectionLost();
    delete gInstalled;
    gInstalled = nullptr;
    if (lost) {
        const char* name = std::getenv("DISPLAY");
        std::fprintf(stderr, "The X display \"%s\" was lost (its server ended or the connection to it broke).\n",
                     name != nullptr ? name : "");
    }
    return !lost;
}
