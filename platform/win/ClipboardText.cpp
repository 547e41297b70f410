#include "platform/win/ClipboardText.h"

#include <optional>

#include "platform/win/Backend.h"

namespace {
std::optional<String>& Held() {
    static std::optional<String> text;
    return text;
}
}  // namespace

void PutClipboardText(const String& Text) {
    Held() = Text;
    if (TDisplayBackend* b = DisplayBackend()) b->PutClipboardText(Text);
}

bool GetClipboardText(String* Text) {
    // A display with a clipboard shared with other programs answers for it: what another
    // program copied last is what is pasted.
    if (TDisplayBackend* b = DisplayBackend(); b != nullptr && b->SharesClipboard()) return b->GetClipboardText(Text);
    if (!Held()) return false;
    if (Text != nullptr) *Text = *Held();
    return true;
}

void EmptyClipboardText() {
    Held().reset();
    if (TDisplayBackend* b = DisplayBackend()) b->EmptyClipboardText();
}
