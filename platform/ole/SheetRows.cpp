#include "platform/ole/SheetRows.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/ole/AutoObject.h"
#include "platform/rtl/CodePages.h"

// The byte form: a row is its number and how many cells it has (4 bytes each), then each
// cell its column (4 bytes), a kind byte and the value; a text is its length in units
// (4 bytes) and its units. The file holds pieces of whole rows, each behind its length
// in 8 bytes.

namespace {

enum TKind : unsigned char { ckAnsi, ckWide, ckInteger, ckInt64, ckDouble, ckDate, ckTrue, ckFalse, ckError };

// Rows held in memory before they go to the file.
constexpr std::size_t PieceBytes = 4 << 20;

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

void ForEachIn(std::string_view Piece, const TSheetRows::TEachCell& Each) {
    const char* p = Piece.data();
    const char* const end = p + Piece.size();
    TCellValue value;
    std::u16string units;
    while (p < end) {
        const int row = static_cast<int>(Take<std::uint32_t>(p));
        const std::uint32_t cells = Take<std::uint32_t>(p);
        for (std::uint32_t i = 0; i < cells; ++i) {
            const int column = static_cast<int>(Take<std::uint32_t>(p));
            const auto kind = static_cast<TKind>(*p++);
            switch (kind) {
            case ckAnsi: {
                const std::uint32_t n = Take<std::uint32_t>(p);
                value.Type = varString;
                value.Text = std::string_view(p, n);
                p += n;
                break;
            }
            case ckWide: {
                // Copied out: the bytes need not be aligned for char16_t.
                const std::uint32_t n = Take<std::uint32_t>(p);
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
    FRow = FLastColumn = 0;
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
    FRow = std::max(Row, FEndRow);
    FRowStart = FPending.size();
    FRowCells = 0;
    FLastColumn = 0;
    Put<std::uint32_t>(FPending, static_cast<std::uint32_t>(FRow));
    Put<std::uint32_t>(FPending, 0);
}

void TSheetRows::Add(int Column, const TCellValue& Value) {
    if (Value.Type == varEmpty || Column <= FLastColumn) return;
    FLastColumn = Column;
    Put<std::uint32_t>(FPending, static_cast<std::uint32_t>(Column));
    switch (Value.Type) {
    case varString:
        FPending += char(ckAnsi);
        Put<std::uint32_t>(FPending, static_cast<std::uint32_t>(Value.Text.size()));
        FPending += Value.Text;
        break;
    case varOleStr:
        FPending += char(ckWide);
        Put<std::uint32_t>(FPending, static_cast<std::uint32_t>(Value.Wide.size()));
        FPending.append(reinterpret_cast<const char*>(Value.Wide.data()), Value.Wide.size() * sizeof(char16_t));
        break;
    case varInteger:
        FPending += char(ckInteger);
        Put<std::int32_t>(FPending, static_cast<std::int32_t>(Value.Whole));
        break;
    case varInt64:
        FPending += char(ckInt64);
        Put<Int64>(FPending, Value.Whole);
        break;
    case varDouble:
    case varDate:
        FPending += char(Value.Type == varDate ? ckDate : ckDouble);
        Put<double>(FPending, Value.Number);
        break;
    case varBoolean: FPending += char(Value.Truth ? ckTrue : ckFalse); break;
    default:
        FPending += char(ckError);
        Put<std::uint32_t>(FPending, static_cast<std::uint32_t>(Value.Error));
        break;
    }
    if (FCount == 0) FUsed = TCellArea{FRow, Column, FRow, Column};
    FUsed.Top = std::min(FUsed.Top, FRow);
    FUsed.Bottom = std::max(FUsed.Bottom, FRow);
    FUsed.Left = std::min(FUsed.Left, Column);
    FUsed.Right = std::max(FUsed.Right, Column);
    ++FRowCells;
    ++FCount;
}

void TSheetRows::FinishRow() {
    if (FRowCells == 0) FPending.resize(FRowStart);   // a row without values leaves nothing
    else std::memcpy(FPending.data() + FRowStart + sizeof(std::uint32_t), &FRowCells, sizeof FRowCells);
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
    std::string piece;
    for (std::uint64_t at = 0; at < FFileSize;) {
        std::uint64_t size = 0;
        if (!ReadAll(FFile, reinterpret_cast<char*>(&size), sizeof size, at) || size > FFileSize - at - sizeof size)
            ServerError("Не удается прочитать временный файл листа");
        piece.resize(size);
        if (!ReadAll(FFile, piece.data(), size, at + sizeof size)) ServerError("Не удается прочитать временный файл листа");
        ForEachIn(piece, Each);
        at += sizeof size + size;
    }
    ForEachIn(FPending, Each);
}
