#pragma once
// TSioStr: a growable zero-terminated text with a cursor. Positions are 1-based except
// in GetChar and SetChar, which take 0-based offsets. The cursor always stays inside the
// text or on its terminator; a search that finds nothing clears it.
#include <memory>

#include "platform/rtl/Object.h"

class TSioStr : public TObject {
public:
    explicit TSioStr(Cardinal Size);

    // Makes room for N characters (a new buffer when N differs) and empties the text.
    void SetMaxLen(Cardinal N);
    // Makes room for N characters, keeping as much of the text as fits (at most N - 1).
    void Resize(Cardinal N);
    // Ends the text after N characters when N is not above its length.
    void SetLen(Cardinal N);

    void Append(const String& S);
    // Appends a zero-terminated text; returns the new length, 0 for an empty one.
    Cardinal AppendBuff(const char* Buff);
    void AppendTSioStr(const TSioStr* Other);
    // Copies the other's size, text and cursor; nothing for null.
    void Assign(const TSioStr* Other);
    void Clear();

    String Copy(Cardinal Index, Cardinal Count);
    void Delete(Cardinal Index, Cardinal Count);
    void Insert(const String& S, Cardinal Index);
    void Prepend(const String& S);

    Cardinal Pos(const String& S);
    Cardinal PosIdx(const String& S, Cardinal Index);

    void First();
    void Last();
    void Next();
    void Prev();
    void MoveBy(LongInt N);
    void GotoPos(Cardinal Position);

    Cardinal GetLen() const { return FLen; }
    Cardinal GetMaxLen() const { return FMaxLen; }
    Cardinal GetBuffLen() const { return FMaxLen + 1; }
    char GetChar(Cardinal Offset) const;
    // The character under the cursor; #0 on the terminator or when the cursor is clear.
    char GetCurChar() const;
    void SetChar(Cardinal Offset, char Ch);
    // The text as a value.
    String Text() const { return String(Data(), FLen); }

private:
    const char* Data() const { return FBuffer ? FBuffer.get() : ""; }
    // Grows the buffer so that the text can reach Needed characters.
    void EnsureRoom(Cardinal Needed);
    void PlaceCursor(LongInt Offset);

    Cardinal FMaxLen = 0;
    Cardinal FLen = 0;
    std::unique_ptr<char[]> FBuffer;  // FMaxLen + 5 bytes, none for 0
    LongInt FCursor = 0;              // 0-based offset; -1 when cleared
};

// The cursor class that accompanies TSioStr; it holds nothing.
class TSioStrCur : public TObject {};
