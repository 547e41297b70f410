#pragma once
// The configurator's run from its first window to its end, and what it says when an
// error ends it.
#include <exception>

#include "platform/rtl/Types.h"

class TApplication;

// Makes the windows and runs the message loop until the main window closes. An error
// that ends the program (one that leaves the start-up) is said in a box with the
// program's caption before it returns. Answers the program's exit code: 0, or 1 after
// such an error.
int RunConfigurator(TApplication& App);

// The text of the box of an error that ended the start-up: what failed and why, in the
// program's language, whatever the error (the program's own exception, a system error,
// memory run out, any other, one of no known kind).
String StartFailureText(const std::exception_ptr& Error);
