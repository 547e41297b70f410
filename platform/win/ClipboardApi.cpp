#include "platform/win/ClipboardApi.h"

#include <cstring>
#include <map>

#include "platform/rtl/LastError.h"
#include "platform/win/Backend.h"
#include "platform/win/ClipboardText.h"

namespace {

struct TClipboardState {
    bool Open = false;
    // The blocks the clipboard owns, by format: for the text formats the last one set or
    // handed out (kept while the text is the same), for the others the data itself.
    std::map<UINT, HGLOBAL> Held;
};

TClipboardState& State() {
    static TClipboardState state;
    return state;
}

bool IsTextFormat(UINT format) { return format == CF_TEXT || format == CF_UNICODETEXT; }

void Forget(UINT format) {
    auto& held = State().Held;
    auto it = held.find(format);
    if (it == held.end()) return;
    GlobalFree(it->second);
    held.erase(it);
}

void Hold(UINT format, HGLOBAL block) {
    HGLOBAL& slot = State().Held[format];
    if (slot != nullptr && slot != block) GlobalFree(slot);
    slot = block;
}

// Blocks kept in the process describe what the program put on the clipboard; once
// another program owns a shared clipboard they would paste stale data over its newer
// text, so they go.
void DropStale() {
    TDisplayBackend* b = DisplayBackend();
    if (b == nullptr || !b->SharesClipboard() || b->HoldsClipboard()) return;
    auto& held = State().Held;
    for (auto it = held.begin(); it != held.end();) {
        if (IsTextFormat(it->first)) {
            ++it;
            continue;
        }
        GlobalFree(it->second);
        it = held.erase(it);
    }
}

bool MustBeOpen() {
    if (State().Open) return true;
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
}

// The characters of a block up to its zero (or its end).
template <class S>
S BlockText(HGLOBAL block) {
    using C = typename S::value_type;
    const auto* data = static_cast<const C*>(GlobalLock(block));
    if (data == nullptr) return S();
    const size_t n = GlobalSize(block) / sizeof(C);
    size_t len = 0;
    while (len < n && data[len] != 0) ++len;
    S text(data, len);
    GlobalUnlock(block);
    return text;
}

// The text in Format as a block the clipboard owns: the one held while it still says
// the same, else a new one.
template <class S>
HGLOBAL TextBlock(UINT format, const S& text) {
    auto& held = State().Held;
    auto it = held.find(format);
    if (it != held.end() && BlockText<S>(it->second) == text) return it->second;
    const size_t bytes = (text.size() + 1) * sizeof(typename S::value_type);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, bytes);
    if (block == nullptr) return nullptr;
    std::memcpy(GlobalLock(block), text.c_str(), bytes);
    GlobalUnlock(block);
    Hold(format, block);
    return block;
}

} // namespace

BOOL OpenClipboard(HWND) {
    if (State().Open) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    State().Open = true;
    return TRUE;
}

BOOL CloseClipboard() {
    if (!MustBeOpen()) return FALSE;
    State().Open = false;
    return TRUE;
}

BOOL EmptyClipboard() {
    if (!MustBeOpen()) return FALSE;
    EmptyClipboardText();
    for (auto& [format, block] : State().Held) GlobalFree(block);
    State().Held.clear();
    return TRUE;
}

HGLOBAL SetClipboardData(UINT Format, HGLOBAL Mem) {
    if (!MustBeOpen()) return nullptr;
    if (Format == 0 || GlobalFlags(Mem) == GMEM_INVALID_HANDLE) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (Format == CF_TEXT) {
        PutClipboardText(BlockText<String>(Mem));
        Forget(CF_UNICODETEXT);
    } else if (Format == CF_UNICODETEXT) {
        PutClipboardWideText(BlockText<WideString>(Mem));
        Forget(CF_TEXT);
    }
    Hold(Format, Mem);
    return Mem;
}

HGLOBAL GetClipboardData(UINT Format) {
    if (!MustBeOpen()) return nullptr;
    if (Format == CF_TEXT) {
        String text;
        return GetClipboardText(&text) ? TextBlock(CF_TEXT, text) : nullptr;
    }
    if (Format == CF_UNICODETEXT) {
        WideString text;
        return GetClipboardWideText(&text) ? TextBlock(CF_UNICODETEXT, text) : nullptr;
    }
    DropStale();
    auto it = State().Held.find(Format);
    return it != State().Held.end() ? it->second : nullptr;
}

BOOL IsClipboardFormatAvailable(UINT Format) {
    if (Format == CF_TEXT) return GetClipboardText(nullptr);
    if (Format == CF_UNICODETEXT) return GetClipboardWideText(nullptr);
    DropStale();
    return State().Held.count(Format) != 0 ? TRUE : FALSE;
}
