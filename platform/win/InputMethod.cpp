/*
 * Holds the last committed input method result for each window and plays the messages that
 * announce it. CommitInputMethodResult stores the text and sends start, composition and end in
 * turn; a handler reads the text through ImmGetContext and ImmGetCompositionStringW. The result
 * stays readable until the next commit or the end of its window.
 */
#include "platform/win/InputMethod.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>

#include "platform/win/UnicodeWindows.h"

struct TInputContext {
    WideString Result;
};

namespace {

// The contexts of the windows; one for each window that asked for one or was given a
// result, dropped with its window.
std::map<HWND, std::unique_ptr<TInputContext>>& Contexts() {
    static std::map<HWND, std::unique_ptr<TInputContext>> c;
    return c;
}

TInputContext* ContextOf(HWND h) {
    auto& contexts = Contexts();
    // Contexts of destroyed windows are freed here, at the next request for any window.
    std::erase_if(contexts, [](const auto& e) { return !IsWindow(e.first); });
    if (!IsWindow(h)) return nullptr;
    auto& slot = contexts[h];
    if (!slot) slot = std::make_unique<TInputContext>();
    return slot.get();
}

// Compares addresses without following the pointer, so a handle whose context is already freed can
// be tested.
bool Known(HIMC context) {
    for (auto& [h, c] : Contexts())
        if (c.get() == context) return true;
    return false;
}

}  // namespace

HIMC ImmGetContext(HWND hWnd) { return ContextOf(hWnd); }

BOOL ImmReleaseContext(HWND hWnd, HIMC Context) { return IsWindow(hWnd) && Known(Context) ? TRUE : FALSE; }

LONG ImmGetCompositionStringW(HIMC Context, DWORD Index, void* Buffer, DWORD BufferBytes) {
    if (Context == nullptr || !Known(Context)) return IMM_ERROR_GENERAL;
    if (Index != static_cast<DWORD>(GCS_RESULTSTR)) return 0;
    const WideString& r = Context->Result;
    // Bytes, not characters, with no closing zero: three UTF-16 units give 6.
    const DWORD bytes = static_cast<DWORD>(r.size() * sizeof(char16_t));
    if (BufferBytes == 0) return static_cast<LONG>(bytes);
    if (Buffer == nullptr) return IMM_ERROR_GENERAL;
    const DWORD n = std::min(bytes, BufferBytes);
    std::memcpy(Buffer, r.data(), n);
    return static_cast<LONG>(n);
}

void CommitInputMethodResult(HWND Window, const WideString& Text) {
    TInputContext* c = ContextOf(Window);
    if (c == nullptr) return;
    c->Result = Text;
    SendMessageW(Window, WM_IME_STARTCOMPOSITION, 0, 0);
    // The handler may have destroyed the window, so each further message needs a new check.
    if (!IsWindow(Window)) return;
    SendMessageW(Window, WM_IME_COMPOSITION, Text.empty() ? 0 : Text.back(), GCS_RESULTSTR);
    if (!IsWindow(Window)) return;
    SendMessageW(Window, WM_IME_ENDCOMPOSITION, 0, 0);
}

WideString InputMethodResult(HWND Window) {
    // Looks up without creating a context, unlike ContextOf.
    auto it = Contexts().find(Window);
    return it != Contexts().end() && IsWindow(Window) ? it->second->Result : WideString();
}
