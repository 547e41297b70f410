#include "platform/ole/SheetRows.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/ole/AutoObject.h"
#include "platform/rtl/CodePages.h"

// The byte form: a row is its number and how many cells it has (4 bytes each), then each
// cell a kind byte, its column (4 bytes) unless it is the one after the cell before (the
// kind's NextColumn bit), and the value; a text is its length in units (one byte below
// 255, else 255 and 4 bytes) and its units. The file holds pieces of whole rows, each
// behind its length in 8 bytes.

namespace {

enum TKind : unsigned char { ckAnsi, ckWide, ckInteger, ckInt64, ckDouble, ckDate, ckTrue, ckFalse, ckError };
constexpr unsigned char NextColumn = 0x80;
constexpr unsigned char LongText = 255;

// Rows held in memory before they go to the file: one buffer, taken once and used again
// for every piece, small enough to stay in the processor's caches.
constexpr std::size_t PieceBytes = 256 << 10;

template <typename T>
void Put(std::string& Out, T Value) {
    Out.append(reinterpret_cast<const char*>(&Value), sizeof Value);
}

template <typename T>
T Take(const char*& P) {
    T v;
    std::memcpy(&v, P, sizeof v);
    P += sizeof v;
    return v;
}

std::uint32_t TextLength(const char*& P) {
    const auto n = static_cast<unsigned char>(*P++);
    return n == LongText ? Take<std::uint32_t>(P) : n;
}

void ForEachIn(std::string_view Piece, const TSheetRows::TEachCell& Each) {
    const char* p = Piece.data();
    const char* const end = p + Piece.size();
    TCellValue value;
    std::u16string units;
    while (p < end) {
        const int row = static_cast<int>(Take<std::uint32_t>(p));
        const std::uint32_t cells = Take<std::uint32_t>(p);
        int column = 0;
        for (std::uint32_t i = 0; i < cells; ++i) {
            const auto byte = static_cast<unsigned char>(*p++);
            column = (byte & NextColumn) != 0 ? column + 1 : static_cast<int>(Take<std::uint32_t>(p));
            const auto kind = static_cast<TKind>(byte & ~NextColumn);
            switch (kind) {
            case ckAnsi: {
                const std::uint32_t n = TextLength(p);
                value.Type = varString;
                value.Text = std::string_view(p, n);
                p += n;
                break;
            }
            case ckWide: {
                // Copied out: the bytes need not be aligned for char16_t.
                const std::uint32_t n = TextLength(p);
                units.resize(n);
                std::memcpy(units.data(), p, n * sizeof(char16_t));
                value.Type = varOleStr;
                value.Wide = units;
                p += n * sizeof(char16_t);
                break;
            }
            case ckInteger: value.Type = varInteger, value.Whole = Take<std::int32_t>(p); break;
            case ckInt64: value.Type = varInt64, value.Whole = Take<Int64>(p); break;
            case ckDouble: value.Type = varDouble, value.Number = Take<double>(p); break;
            case ckDate: value.Type = varDate, value.Number = Take<double>(p); break;
            case ckTrue:
            case ckFalse: value.Type = varBoolean, value.Truth = kind == ckTrue; break;
            case ckError: value.Type = varError, value.Error = static_cast<HRESULT>(Take<std::uint32_t>(p)); break;
            }
            Each(row, column, value);
        }
    }
}

// An unnamed file in the temporary folder, or -1.
int TemporaryFile() {
    const char* t = std::getenv("TMPDIR");
    std::string path = std::string(t != nullptr && *t != 0 ? t : "/tmp") + "/sheet-rows-XXXXXX";
    const int fd = mkostemp(path.data(), O_CLOEXEC);
    if (fd >= 0) unlink(path.c_str());
    return fd;
}

bool WriteAll(int Fd, const char* Data, std::size_t Size, std::uint64_t At) {
    while (Size > 0) {
        const ssize_t n = pwrite(Fd, Data, Size, static_cast<off_t>(At));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        Data += n, Size -= static_cast<std::size_t>(n), At += static_cast<std::uint64_t>(n);
    }
    return true;
}

bool ReadAll(int Fd, char* Data, std::size_t Size, std::uint64_t At) {
    while (Size > 0) {
        const ssize_t n = pread(Fd, Data, Size, static_cast<off_t>(At));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        Data += n, Size -= static_cast<std::size_t>(n), At += static_cast<std::uint64_t>(n);
    }
    return true;
}

}  // namespace

Variant TCellValue::Stored() const {
    switch (Type) {
    case varString: return Variant(AnsiToWide(String(Text)));
    case varOleStr: return Variant(WideString(Wide));
    case varInteger: return Variant(static_cast<std::int32_t>(Whole));
    case varInt64: return Variant(static_cast<Int64>(Whole));
    case varDouble: return Variant(Number);
    case varDate: return Variant::Date(Number);
    case varBoolean: return Variant(Truth);
    case varError: return Variant::Error(Error);
    default: return Variant();
    }
}

TCellValue CellValueOf(const Variant& V) {
    TCellValue c;
    c.Type = V.VarType();
    switch (c.Type) {
    case varEmpty:
    case varNull: c.Type = varEmpty; break;
    case varString: c.Text = *V.IfString(); break;
    case varOleStr: c.Wide = *V.IfWideString(); break;
    case varInteger: c.Whole = V.AsInteger(); break;
    case varInt64: c.Whole = *V.IfInt64(); break;
    case varDouble:
    case varDate: c.Number = V.AsDouble(); break;
    case varBoolean: c.Truth = V.AsBoolean(); break;
    case varError: c.Error = V.ErrorCode(); break;
    default: throw EVariantError("A cell cannot hold this value");
    }
    return c;
}

TSheetRows::TSheetRows(TSheetRows&& Other) noexcept { *this = std::move(Other); }

TSheetRows& TSheetRows::operator=(TSheetRows&& Other) noexcept {
    if (this != &Other) {
        Clear();
        FPending = std::move(Other.FPending);
        FFile = std::exchange(Other.FFile, -1);
        FFileSize = Other.FFileSize;
        FFileFailed = Other.FFileFailed;
        FRowStart = Other.FRowStart;
        FRowCells = Other.FRowCells;
        FRow = Other.FRow;
        FFirstColumn = Other.FFirstColumn;
        FLastColumn = Other.FLastColumn;
        FEndRow = Other.FEndRow;
        FCount = Other.FCount;
        FUsed = Other.FUsed;
        Other.Clear();
    }
    return *this;
}

TSheetRows::~TSheetRows() { Clear(); }

void TSheetRows::Clear() {
    if (FFile >= 0) close(FFile);
    FFile = -1;
    FFileSize = 0;
    FFileFailed = false;
    std::string().swap(FPending);
    FRowStart = 0;
    FRowCells = 0;
    FRow = FFirstColumn = FLastColumn = 0;
    FEndRow = 1;
    FCount = 0;
    FUsed = TCellArea();
}

bool TSheetRows::UsedArea(TCellArea& Area) const {
    if (FCount == 0) return false;
    Area = FUsed;
    return true;
}

void TSheetRows::BeginRow(int Row) {
    if (FPending.capacity() < PieceBytes) FPending.reserve(PieceBytes + PieceBytes / 4);
    FRow = std::max(Row, FEndRow);
    FRowStart = FPending.size();
    FRowCells = 0;
    FLastColumn = 0;
    Put<std::uint32_t>(FPending, static_cast<std::uint32_t>(FRow));
    Put<std::uint32_t>(FPending, 0);
}

void TSheetRows::Add(int Column, const TCellValue& Value) {
    if (Value.Type == varEmpty || Column <= FLastColumn) return;
    // The cell's kind, column and length of text or value go in one piece, then its text.
    char head[1 + 4 + 1 + 8];
    std::size_t n = 1;
    auto put = [&](auto V) {
        std::memcpy(head + n, &V, sizeof V);
        n += sizeof V;
    };
    unsigned char kind = 0;
    if (FRowCells > 0 && Column == FLastColumn + 1) kind = NextColumn;
    else put(static_cast<std::uint32_t>(Column));
    std::string_view text;
    auto length = [&](std::size_t Units) {
        if (Units < LongText) {
            head[n++] = static_cast<char>(Units);
        } else {
            head[n++] = static_cast<char>(LongText);
            put(static_cast<std::uint32_t>(Units));
        }
    };
    switch (Value.Type) {
    case varString:
        kind |= ckAnsi;
        length(Value.Text.size());
        text = Value.Text;
        break;
    case varOleStr:
        kind |= ckWide;
        length(Value.Wide.size());
        text = std::string_view(reinterpret_cast<const char*>(Value.Wide.data()), Value.Wide.size() * sizeof(char16_t));
        break;
    case varInteger:
        kind |= ckInteger;
        put(static_cast<std::int32_t>(Value.Whole));
        break;
    case varInt64:
        kind |= ckInt64;
        put(static_cast<Int64>(Value.Whole));
        break;
    case varDouble:
    case varDate:
        kind |= Value.Type == varDate ? ckDate : ckDouble;
        put(Value.Number);
        break;
    case varBoolean: kind |= Value.Truth ? ckTrue : ckFalse; break;
    default:
        kind |= ckError;
        put(static_cast<std::uint32_t>(Value.Error));
        break;
    }
    head[0] = static_cast<char>(kind);
    FPending.append(head, n);
    if (!text.empty()) FPending.append(text);
    if (FRowCells == 0) FFirstColumn = Column;
    FLastColumn = Column;
    ++FRowCells;
    ++FCount;
}

void TSheetRows::FinishRow() {
    if (FRowCells == 0) {
        FPending.resize(FRowStart);   // a row without values leaves nothing
    } else {
        std::memcpy(FPending.data() + FRowStart + sizeof(std::uint32_t), &FRowCells, sizeof FRowCells);
        if (FCount == FRowCells) FUsed = TCellArea{FRow, FFirstColumn, FRow, FLastColumn};
        FUsed.Top = std::min(FUsed.Top, FRow);
        FUsed.Bottom = std::max(FUsed.Bottom, FRow);
        FUsed.Left = std::min(FUsed.Left, FFirstColumn);
        FUsed.Right = std::max(FUsed.Right, FLastColumn);
    }
    FEndRow = FRow + 1;
    if (FPending.size() >= PieceBytes) SpillPending();
}

// Moves the rows held in memory to the end of the file. A file that cannot be made or
// written is cut back to its last whole piece, and the rows stay in memory from then on.
void TSheetRows::SpillPending() {
    if (FFileFailed) return;
    if (FFile < 0 && (FFile = TemporaryFile()) < 0) {
        FFileFailed = true;
        return;
    }
    const std::uint64_t size = FPending.size();
    if (!WriteAll(FFile, reinterpret_cast<const char*>(&size), sizeof size, FFileSize) ||
        !WriteAll(FFile, FPending.data(), FPending.size(), FFileSize + sizeof size)) {
        if (ftruncate(FFile, static_cast<off_t>(FFileSize)) != 0) {
            // The pieces before stay readable: only FFileSize bytes are ever read.
        }
        FFileFailed = true;
        return;
    }
    FFileSize += sizeof size + size;
    FPending.clear();
}

void TSheetRows::ForEach(const TEachCell& Each) const {
    // One buffer for every piece, as large as the largest, its bytes only ever read after
    // the file's bytes went in.
    std::unique_ptr<char[]> piece;
    std::uint64_t room = 0;
    for (std::uint64_t at = 0; at < FFileSize;) {
        std::uint64_t size = 0;
        if (!ReadAll(FFile, reinterpret_cast<char*>(&size), sizeof size, at) || size > FFileSize - at - sizeof size)
            ServerError("Не удается прочитать временный файл листа");
        if (size > room) {
            piece = std::make_unique_for_overwrite<char[]>(size);
            room = size;
        }
        if (!ReadAll(FFile, piece.get(), size, at + sizeof size)) ServerError("Не удается прочитать временный файл листа");
        ForEachIn(std::string_view(piece.get(), size), Each);
        at += sizeof size + size;
    }
    ForEachIn(FPending, Each);
}
