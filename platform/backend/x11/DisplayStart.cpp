#include "platform/backend/x11/DisplayStart.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/backend/x11/X11Backend.h"
#include "platform/rtl/Exceptions.h"

namespace {
std::unique_ptr<TX11Backend>& Installed() {
    static std::unique_ptr<TX11Backend> b;
    return b;
}

bool IsSet(const char* v) { return v != nullptr && *v != 0; }
}  // namespace

TDisplayChoice ChooseDisplay(const char* Display, const char* Headless) {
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
            Installed() = std::make_unique<TX11Backend>();
        } catch (const Exception& e) {
            std::fprintf(stderr, "This program needs a display to show its windows: %s.\n", e.Message().c_str());
            std::exit(1);
        }
        SetDisplayBackend(Installed().get());
        return;
    }
}

void StopDisplay() { Installed().reset(); }
