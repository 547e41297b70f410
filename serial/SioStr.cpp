/*
 * Keeps a text in a zero-terminated buffer of its own that grows on demand, together with a
 * cursor. FMaxLen is the room, FLen the length in use, and FCursor a zero-based offset, or -1
 * after a search that found nothing. Arguments called Index or Position count from 1, those called
 * Offset from 0. SetMaxLen does the allocating; methods that add text call EnsureRoom first, which
 * goes through Resize to keep the old text.
 */
#include "serial/SioStr.h"

#include <algorithm>
#include <cstring>

namespace {
// The length of a text up to its first #0, as a zero-terminated buffer would hold it.
Cardinal TextLength(const String& S) { return static_cast<Cardinal>(::strnlen(S.data(), S.size())); }
}  // namespace

TSioStr::TSioStr(Cardinal Size) { SetMaxLen(Size); }

// Empties the text even when the size stays the same. For 0 there is no buffer at all, hence the
// tests of FBuffer elsewhere.
void TSioStr::SetMaxLen(Cardinal N) {
    if (N != FMaxLen) {
        FBuffer.reset();
        FMaxLen = N;
        // The extra bytes leave room for the terminator behind N characters.
        if (N > 0) FBuffer = std::make_unique<char[]>(static_cast<size_t>(N) + 5);
    }
    FLen = 0;
    if (FBuffer) FBuffer[0] = '\0';
    FCursor = 0;
}

void TSioStr::Resize(Cardinal N) {
    // Keeps at most N - 1 characters: "HELLO" resized to 5 becomes "HELL". Growing loses nothing,
    // since EnsureRoom is asked for at least one character more than the text has.
    String keep = Text().substr(0, N > 0 ? N - 1 : 0);
    LongInt cursor = FCursor;
    SetMaxLen(N);
    if (!keep.empty()) {
        std::memcpy(FBuffer.get(), keep.data(), keep.size());
        FLen = static_cast<Cardinal>(keep.size());
        FBuffer[FLen] = '\0';
    }
    if (cursor >= 0) PlaceCursor(cursor);
    else FCursor = cursor;
}

void TSioStr::SetLen(Cardinal N) {
    // Only shortens; a larger N is ignored.
    if (N > FLen) return;
    FLen = N;
    if (FBuffer) FBuffer[N] = '\0';
    if (FCursor >= 0) PlaceCursor(FCursor);
}

void TSioStr::EnsureRoom(Cardinal Needed) {
    if (Needed > FMaxLen) Resize(Needed);
}

void TSioStr::PlaceCursor(LongInt Offset) {
    // FLen itself is allowed: the cursor then stands behind the last character.
    FCursor = std::clamp<LongInt>(Offset, 0, static_cast<LongInt>(FLen));
}

void TSioStr::Append(const String& S) {
    Cardinal n = TextLength(S);
    if (n == 0) return;
    EnsureRoom(FLen + n);
    std::memcpy(FBuffer.get() + FLen, S.data(), n);
    FLen += n;
    FBuffer[FLen] = '\0';
}

Cardinal TSioStr::AppendBuff(const char* Buff) {
    if (Buff == nullptr || *Buff == '\0') return 0;
    // The String is a copy, so Buff may point into this very buffer, which growing would free. The
    // result is the new total length, not the number of characters added.
    Append(String(Buff));
    return FLen;
}

void TSioStr::AppendTSioStr(const TSioStr* Other) {
    if (Other != nullptr) Append(Other->Text());
}

void TSioStr::Assign(const TSioStr* Other) {
    // Assigning a text to itself has to stop here, as SetMaxLen would empty the source.
    if (Other == nullptr || Other == this) return;
    SetMaxLen(Other->FMaxLen);
    if (Other->FLen > 0) {
        std::memcpy(FBuffer.get(), Other->FBuffer.get(), Other->FLen + 1);
        FLen = Other->FLen;
    }
    FCursor = Other->FCursor;
}

void TSioStr::Clear() {
    FLen = 0;
    if (FBuffer) FBuffer[0] = '\0';
    FCursor = 0;
}

String TSioStr::Copy(Cardinal Index, Cardinal Count) {
    if (Index == 0 || Count == 0 || Index > FLen) return String();
    // Copying also moves the cursor to the first character copied; a refused call leaves it alone.
    PlaceCursor(static_cast<LongInt>(Index) - 1);
    return Text().substr(Index - 1, Count);
}

void TSioStr::Delete(Cardinal Index, Cardinal Count) {
    if (Index == 0 || Count == 0 || Index > FLen) return;
    Cardinal from = Index - 1;
    // Added in 64 bits, so a huge Count cannot wrap round and look small.
    if (static_cast<UInt64>(from) + Count >= FLen) {
        FLen = from;  // the range reaches the end: the text ends before Index
    } else {
        // Deleting 3 characters at Index 2 of "ABCDEF" moves the last 6 - 1 - 3 = 2 down to offset
        // 1, leaving "AEF".
        std::memmove(FBuffer.get() + from, FBuffer.get() + from + Count, FLen - from - Count);
        FLen -= Count;
    }
    FBuffer[FLen] = '\0';
    PlaceCursor(static_cast<LongInt>(from));
}

void TSioStr::Insert(const String& S, Cardinal Index) {
    Cardinal n = TextLength(S);
    if (Index < 1 || Index > FLen || n == 0) return;
    // Has to come before any address is taken, because growing replaces the buffer.
    EnsureRoom(FLen + n);
    Cardinal at = Index - 1;
    // The extra byte takes the terminator along. For "BC" put at Index 2 of "AD", "D" and its
    // terminator move from offset 1 to 3, giving "ABCD".
    std::memmove(FBuffer.get() + at + n, FBuffer.get() + at, FLen - at + 1);
    std::memcpy(FBuffer.get() + at, S.data(), n);
    FLen += n;
}

void TSioStr::Prepend(const String& S) {
    // An empty text has no first character to insert before: the text becomes S.
    if (FLen == 0) Append(S);
    else Insert(S, 1);
}

Cardinal TSioStr::Pos(const String& S) { return PosIdx(S, 1); }

// The result counts from the start of the text, not from Index: "AB" sought in "ABAB" from 2 gives
// 3, with the cursor at offset 2.
Cardinal TSioStr::PosIdx(const String& S, Cardinal Index) {
    Cardinal n = TextLength(S);
    if (Index == 0 || Index > FLen || n == 0) {
        FCursor = -1;
        return 0;
    }
    size_t at = Text().find(S.substr(0, n), Index - 1);
    if (at == String::npos) {
        FCursor = -1;
        return 0;
    }
    FCursor = static_cast<LongInt>(at);
    return static_cast<Cardinal>(at) + 1;
}

void TSioStr::First() { FCursor = 0; }

// For an empty text the offset -1 is clamped to 0, so it is not taken for a failed search.
void TSioStr::Last() { PlaceCursor(static_cast<LongInt>(FLen) - 1); }

void TSioStr::Next() { MoveBy(1); }

void TSioStr::Prev() { MoveBy(-1); }

void TSioStr::MoveBy(LongInt N) {
    // After a failed search the cursor does not move until a call such as First or GotoPos places
    // it again.
    if (FCursor < 0) return;
    // The 64-bit sum cannot overflow, and it is brought into range before it is narrowed.
    PlaceCursor(static_cast<LongInt>(std::clamp<Int64>(static_cast<Int64>(FCursor) + N, -1, FLen)));
}

void TSioStr::GotoPos(Cardinal Position) {
    PlaceCursor(Position == 0 ? 0 : static_cast<LongInt>(std::min<Cardinal>(Position - 1, FLen)));
}

char TSioStr::GetChar(Cardinal Offset) const { return Offset < FLen ? FBuffer[Offset] : '\0'; }

char TSioStr::GetCurChar() const { return FCursor >= 0 && FCursor < static_cast<LongInt>(FLen) ? FBuffer[FCursor] : '\0'; }

void TSioStr::SetChar(Cardinal Offset, char Ch) {
    if (Offset >= FLen) return;
    FBuffer[Offset] = Ch;
    // A zero character ends the text, so the length is cut to match and the cursor is pulled back
    // if it stood beyond.
    if (Ch == '\0') SetLen(Offset);
}
