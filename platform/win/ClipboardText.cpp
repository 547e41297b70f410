/*
 * Keeps a single text, narrow or wide as it was last put, and converts it only when it is read in
 * the other form. Writes go to the copy in the process and to the display backend when there is
 * one, while reads go to the backend alone if it shares its clipboard.
 */
#include "platform/win/ClipboardText.h"

#include <variant>

#include "platform/rtl/CodePages.h"
#include "platform/win/Backend.h"

namespace {
using TKept = std::variant<std::monostate, String, WideString>;

TKept& Held() {
    static TKept text;
    return text;
}

// A display with a clipboard shared with other programs answers for it: what another
// program copied last is what is pasted.
TDisplayBackend* SharedDisplay() {
    TDisplayBackend* b = DisplayBackend();
    return b != nullptr && b->SharesClipboard() ? b : nullptr;
}
}  // namespace

void PutClipboardText(const String& Text) {
    Held() = Text;
    if (TDisplayBackend* b = DisplayBackend()) b->PutClipboardText(Text);
}

void PutClipboardWideText(const WideString& Text) {
    Held() = Text;
    if (TDisplayBackend* b = DisplayBackend()) b->PutClipboardWideText(Text);
}

bool GetClipboardText(String* Text) {
    if (TDisplayBackend* b = SharedDisplay()) return b->GetClipboardText(Text);
    const TKept& held = Held();
    if (std::holds_alternative<std::monostate>(held)) return false;
    // A null Text only asks whether there is text, so nothing is converted. An empty string that
    // was put still counts as text.
    if (Text != nullptr)
        *Text = std::holds_alternative<String>(held) ? std::get<String>(held) : WideToAnsi(std::get<WideString>(held));
    return true;
}

bool GetClipboardWideText(WideString* Text) {
    if (TDisplayBackend* b = SharedDisplay()) return b->GetClipboardWideText(Text);
    const TKept& held = Held();
    if (std::holds_alternative<std::monostate>(held)) return false;
    if (Text != nullptr)
        *Text = std::holds_alternative<WideString>(held) ? std::get<WideString>(held) : AnsiToWide(std::get<String>(held));
    return true;
}

void EmptyClipboardText() {
    // The monostate, not an empty string, is what makes both readers answer false.
    Held() = std::monostate{};
    if (TDisplayBackend* b = DisplayBackend()) b->EmptyClipboardText();
}
