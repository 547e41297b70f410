/*
 * Holds one optional text in the process's own memory; putting replaces it, emptying drops it, and
 * an empty string still counts as held.
 */
#include "platform/ui/ClipboardText.h"

#include <optional>

namespace {
std::optional<String>& Held() {
    static std::optional<String> text;
    return text;
}
}  // namespace

void PutClipboardText(const String& Text) { Held() = Text; }

bool GetClipboardText(String* Text) {
    if (!Held()) return false;
    if (Text != nullptr) *Text = *Held();
    return true;
}

void EmptyClipboardText() { Held().reset(); }
