#include "platform/win/Clipboard.h"

#include <cstring>

namespace {

// Opens the clipboard for the time of one call.
class TOpening {
public:
    explicit TOpening(TClipboard& C) : FClipboard(C) { FClipboard.Open(); }
    ~TOpening() { FClipboard.Close(); }
    TOpening(const TOpening&) = delete;
    TOpening& operator=(const TOpening&) = delete;

private:
    TClipboard& FClipboard;
};

} // namespace

void TClipboard::Open() {
    if (FOpenRefCount == 0 && !OpenClipboard(nullptr)) throw Exception("Cannot open clipboard");
    ++FOpenRefCount;
}

void TClipboard::Close() {
    if (FOpenRefCount == 0) return;
    if (--FOpenRefCount == 0) CloseClipboard();
}

void TClipboard::Clear() {
    TOpening opening(*this);
    EmptyClipboard();
}

bool TClipboard::HasFormat(Word Format) { return IsClipboardFormatAvailable(Format) != FALSE; }

String TClipboard::AsText() {
    TOpening opening(*this);
    HGLOBAL block = GetClipboardData(CF_TEXT);
    const auto* data = static_cast<const char*>(GlobalLock(block));
    if (data == nullptr) return String();
    String text(data, strnlen(data, GlobalSize(block)));
    GlobalUnlock(block);
    return text;
}

void TClipboard::SetAsText(const String& Value) {
    TOpening opening(*this);
    EmptyClipboard();
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, Value.size() + 1);
    if (block == nullptr) return;
    std::memcpy(GlobalLock(block), Value.c_str(), Value.size() + 1);
    GlobalUnlock(block);
    if (SetClipboardData(CF_TEXT, block) == nullptr) GlobalFree(block);
}

TClipboard* Clipboard() {
    static TClipboard clipboard;
    return &clipboard;
}
