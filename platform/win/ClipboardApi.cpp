#include "platform/win/ClipboardApi.h"

#include <cstring>

#include "platform/rtl/LastError.h"
#include "platform/win/ClipboardText.h"

namespace {

struct TClipboardState {
    bool Open = false;
    HGLOBAL Held = nullptr;  // the block the clipboard owns: the last set or handed out
};

TClipboardState& State() {
    static TClipboardState state;
    return state;
}

void Hold(HGLOBAL block) {
    TClipboardState& s = State();
    if (s.Held != nullptr && s.Held != block) GlobalFree(s.Held);
    s.Held = block;
}

bool MustBeOpen() {
    if (State().Open) return true;
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
}

// The text of a block up to its zero (or its end).
String BlockText(HGLOBAL block) {
    const auto* data = static_cast<const char*>(GlobalLock(block));
    if (data == nullptr) return String();
    String text(data, strnlen(data, GlobalSize(block)));
    GlobalUnlock(block);
    return text;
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
    Hold(nullptr);
    return TRUE;
}

HGLOBAL SetClipboardData(UINT Format, HGLOBAL Mem) {
    if (!MustBeOpen()) return nullptr;
    if (Format != CF_TEXT || GlobalFlags(Mem) == GMEM_INVALID_HANDLE) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    PutClipboardText(BlockText(Mem));
    Hold(Mem);
    return Mem;
}

HGLOBAL GetClipboardData(UINT Format) {
    if (!MustBeOpen()) return nullptr;
    String text;
    if (Format != CF_TEXT || !GetClipboardText(&text)) return nullptr;
    TClipboardState& s = State();
    if (s.Held != nullptr && BlockText(s.Held) == text) return s.Held;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, text.size() + 1);
    if (block == nullptr) return nullptr;
    std::memcpy(GlobalLock(block), text.c_str(), text.size() + 1);
    GlobalUnlock(block);
    Hold(block);
    return block;
}

BOOL IsClipboardFormatAvailable(UINT Format) { return Format == CF_TEXT && GetClipboardText(nullptr); }
