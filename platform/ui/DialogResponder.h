#pragma once
// The stand-in for the user of modal choices: under test a responder says what the
// user typed or chose in a dialog or a menu, in place of its window.
#include <functional>
#include <optional>

#include "platform/rtl/Types.h"

// What a responder is asked: the kind of dialog ("open", "save", "folder", "print",
// "printer setup", "colour") and its title.
struct TDialogQuestion {
    String Kind;
    String Title;
};
// The user's part: OK with a value (a file name or path typed, a folder, a number of
// copies, a colour as text), or Cancel.
struct TDialogAnswer {
    bool Accept = false;
    String Value;
};
// Answers a dialog in place of its form; no answer means "show the form".
using TDialogResponder = std::function<std::optional<TDialogAnswer>(const TDialogQuestion&)>;
// Installs a responder and answers the one it replaces.
TDialogResponder SetDialogResponder(TDialogResponder Responder);
// Asks the responder in use; no answer when none is installed.
std::optional<TDialogAnswer> AskDialogResponder(const TDialogQuestion& Question);
