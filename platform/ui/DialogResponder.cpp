/*
 * Keeps one responder for the whole program and passes each question to it.
 */
#include "platform/ui/DialogResponder.h"

namespace {
TDialogResponder& Responder() {
    static TDialogResponder r;
    return r;
}
}  // namespace

TDialogResponder SetDialogResponder(TDialogResponder R) {
    TDialogResponder old = std::move(Responder());
    Responder() = std::move(R);
    return old;
}

std::optional<TDialogAnswer> AskDialogResponder(const TDialogQuestion& Question) {
    // Calling an empty std::function would throw, so it is tested first.
    if (!Responder()) return std::nullopt;
    return Responder()(Question);
}
