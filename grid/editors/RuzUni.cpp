// The Unicode edit: its window imitates the system's edit, which keeps and paints the
// wide text; the narrow edit's own text model stays out of it.
#include "grid/editors/RuzUni.h"

#include "platform/rtl/CodePages.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/UnicodeWindows.h"
#include "platform/win/Windows.h"

TCustomUNIEdit::TCustomUNIEdit(TComponent* AOwner) : TCustomEdit(AOwner) { Font()->SetCharset(255); }

TCustomUNIEdit::~TCustomUNIEdit() {
    // The window goes while the edit is still whole.
    if (HandleAllocated()) DestroyWindowHandle();
}

// False before the window exists as well, so callers then use the narrow edit's behaviour.
bool TCustomUNIEdit::UnicodeWindow() { return HandleAllocated() && IsWindowUnicode(FHandle); }

void TCustomUNIEdit::CreateWindowHandle(const TCreateParams& Params) {
    MakeUnicodeWindow(this, FDefWndProc, Params, u"EDIT");
}

void TCustomUNIEdit::WndProc(TMessage& Message) {
    if (UnicodeWindow()) {
        if (IsTextTransferMessage(Message.Msg)) {
            DefaultHandler(Message);
            // The narrow edit's handling is skipped for these messages, so the change has to be
            // announced here.
            if (Message.Msg == WM_SETTEXT) Perform(CM_TEXTCHANGED, 0, 0);
            return;
        }
        if (Message.Msg == WM_PAINT || Message.Msg == WM_ERASEBKGND) {
            DefaultHandler(Message);
            return;
        }
    }
    TCustomEdit::WndProc(Message);
}

void TCustomUNIEdit::DefaultHandler(TMessage& Message) {
    if (!UnicodeWindow()) {
        TCustomEdit::DefaultHandler(Message);
        return;
    }
    // Goes past TCustomEdit's handler straight to the window control's, keeping the narrow text
    // model out.
    TWinControl::DefaultHandler(Message);
    // Sent after the system's edit has handled the key, so listeners read the new text; keys that
    // change nothing announce it too.
    if (Message.Msg == WM_CHAR || Message.Msg == WM_KEYDOWN) Perform(CM_TEXTCHANGED, 0, 0);
}

WideString TCustomUNIEdit::SelText() {
    if (!UnicodeWindow()) return AnsiToWide(TCustomEdit::SelText());
    DWORD Start = 0, End = 0;
    SendMessageW(FHandle, EM_GETSEL, reinterpret_cast<WPARAM>(&Start), reinterpret_cast<LPARAM>(&End));
    const WideString T = Text();
    // Offsets count wide characters: 2 and 5 in "abcdef" give "cde". An empty selection, or one
    // starting past the text, gives an empty string.
    if (Start >= T.size() || End <= Start) return WideString();
    return T.substr(Start, End - Start);
}

void TCustomUNIEdit::SetSelText(const WideString& Value) {
    if (!UnicodeWindow()) {
        TCustomEdit::SetSelText(WideToAnsi(Value));
        return;
    }
    // TRUE lets the user undo the replacement; with nothing selected, the text goes in at the
    // caret.
    SendMessageW(FHandle, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(Value.c_str()));
}
