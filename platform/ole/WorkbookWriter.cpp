// Writing workbooks through libxlsxwriter. Texts that are numbers, dates or times as the
// program shows them (in the user's decimal separator and date and time layouts) are
// written as numbers and dates with a number format that shows them the same way, so
// that a spreadsheet can sum, sort and chart them; other texts stay texts.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/ole/AutoObject.h"
#include "platform/ole/DocumentFiles.h"
#include "platform/ole/XlsxWriterFunctions.h"
#include "platform/ole/WorkbookFile.h"
#include "platform/rtl/CodePages.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/FileReplacement.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/ThreadReads.h"
#include "platform/rtl/WorkBeside.h"

namespace {

// The most significant digits a number written from a text may have: more would not come
// back as the same text from a double.
constexpr int MaxNumberDigits = 15;

// A text's units as UTF-16: the program's ANSI bytes through its code page. The bytes
// below 0x80 are the same characters.
char16_t Unit(char c) { return static_cast<unsigned char>(c) < 0x80 ? char16_t(c) : AnsiCharToWide(c); }
char16_t Unit(char16_t c) { return c; }

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Powers of ten that a double holds exactly.
constexpr double ExactTens[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// A number as the program shows it: an optional minus, digits, and decimals after the
// user's decimal separator; Decimals is how many. At most 15 digits: the digits as a
// whole number and the power of ten are both exact, so their quotient is the double
// nearest the text, as a full decimal conversion would give it.
template <typename C>
bool NumberFromText(std::basic_string_view<C> Text, double& Value, int& Decimals) {
    const std::size_t n = Text.size();
    std::size_t i = 0;
    const bool negative = i < n && Text[i] == C('-');
    if (negative) ++i;
    const std::size_t first = i;
    std::uint64_t digits = 0;
    for (; i < n && IsDigit(Unit(Text[i])) && i - first < 16; ++i) digits = digits * 10 + static_cast<unsigned>(Text[i] - C('0'));
    const std::size_t whole = i - first;
    // No leading zeros ("007" is a code, not seven), at least one digit before the separator.
    if (whole == 0 || (whole > 1 && Text[first] == C('0'))) return false;
    Decimals = 0;
    if (i < n) {
        if (Unit(Text[i]) != Unit(DecimalSeparator)) return false;
        ++i;
        for (; i < n && IsDigit(Unit(Text[i])) && static_cast<int>(whole) + Decimals < 16; ++i, ++Decimals)
            digits = digits * 10 + static_cast<unsigned>(Text[i] - C('0'));
        if (Decimals == 0 || i != n) return false;
    }
    if (static_cast<int>(whole) + Decimals > MaxNumberDigits) return false;
    Value = static_cast<double>(digits) / ExactTens[Decimals];
    if (negative) Value = -Value;
    return true;
}

// The layouts of dates and times the program writes, tried in this order.
enum TMomentKind { mkDateTime, mkDateShortTime, mkDate, mkTime, mkShortTime, mkMomentKinds };

String MomentLayout(TMomentKind Kind) {
    switch (Kind) {
    case mkDateTime: return ShortDateFormat + " " + LongTimeFormat;
    case mkDateShortTime: return ShortDateFormat + " " + ShortTimeFormat;
    case mkDate: return ShortDateFormat;
    case mkTime: return LongTimeFormat;
    default: return ShortTimeFormat;
    }
}

// The same layout as a spreadsheet number format: minutes are "m" there, and the
// separators are literal characters.
std::string SheetMomentFormat(const String& Layout) {
    std::string out;
    for (char c : Layout) {
        if (c == 'n' || c == 'N') out += 'm';
        else if (c == '/') out += std::string("\\") + DateSeparator;
        else if (c == ':') out += TimeSeparator == ':' ? std::string(":") : std::string("\\") + TimeSeparator;
        else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == ' ') out += c;
        else if (static_cast<unsigned char>(c) < 0x80) out += std::string("\\") + c;
        else out += AnsiToUtf8(String(1, c));
    }
    return out;
}

// A date or time in one of the program's layouts, written back by that layout exactly.
String AnsiText(std::string_view Text) { return String(Text); }
String AnsiText(std::u16string_view Text) { return WideToAnsi(WideString(Text)); }

template <typename C>
bool MomentFromText(std::basic_string_view<C> Text, double& Value, TMomentKind& Kind) {
    if (Text.empty() || !IsDigit(Unit(Text[0])) || Text.size() > 40) return false;
    bool separated = false;
    for (C c : Text) separated = separated || Unit(c) == Unit(DateSeparator) || Unit(c) == Unit(TimeSeparator);
    if (!separated) return false;
    const String text = AnsiText(Text);
    for (int k = 0; k < mkMomentKinds; ++k) {
        const auto kind = static_cast<TMomentKind>(k);
        const bool dated = kind <= mkDate, timed = kind != mkDate;
        if ((dated && ShortDateFormat.empty()) || (timed && (kind == mkDateTime || kind == mkTime ? LongTimeFormat : ShortTimeFormat).empty()))
            continue;   // the profile has no such layout
        TDateTime moment = 0;
        const bool read = kind == mkDate ? TryStrToDate(text, moment)
                          : kind >= mkTime ? TryStrToTime(text, moment)
                                           : TryStrToDateTime(text, moment);
        if (read && FormatDateTime(MomentLayout(kind), moment) == text) {
            Value = moment;
            Kind = kind;
            return true;
        }
    }
    return false;
}

// A text as the workbook carries it, in UTF-8: what XML cannot hold (control characters,
// carriage returns, lone surrogates) as "_xHHHH_", and a "_" that would start such a form
// as "_x005F_", so that every text reads back as it was.
template <typename C>
bool EscapeFormAt(std::basic_string_view<C> Text, std::size_t At) {
    if (At + 7 > Text.size() || Text[At] != C('_') || Text[At + 1] != C('x') || Text[At + 6] != C('_')) return false;
    for (std::size_t i = At + 2; i < At + 6; ++i) {
        const char16_t c = Unit(Text[i]);
        if (!IsDigit(c) && !(c >= u'A' && c <= u'F') && !(c >= u'a' && c <= u'f')) return false;
    }
    return true;
}

template <typename C>
void SheetText(std::basic_string_view<C> Text, std::string& Out) {
    Out.clear();
    for (std::size_t i = 0; i < Text.size(); ++i) {
        const char16_t c = Unit(Text[i]);
        if (c >= 0x20 && c < 0x80 && c != u'_') {
            Out += static_cast<char>(c);
        } else if (c >= 0xD800 && c <= 0xDBFF && i + 1 < Text.size() && Unit(Text[i + 1]) >= 0xDC00 && Unit(Text[i + 1]) <= 0xDFFF) {
            AppendUtf8(Out, 0x10000 + ((char32_t(c) - 0xD800) << 10) + (Unit(Text[i + 1]) - 0xDC00));
            ++i;
        } else if ((c == u'\t' || c == u'\n' || (c >= 0x20 && c < 0xD800) || (c >= 0xE000 && c <= 0xFFFD)) &&
                   !(c == u'_' && EscapeFormAt(Text, i))) {
            AppendUtf8(Out, c);
        } else {
            char form[8];
            std::snprintf(form, sizeof form, "_x%04X_", static_cast<unsigned>(c));
            Out += form;
        }
    }
}

class TXlsxWriter {
public:
    TXlsxWriter(const std::string& Path, const String& FileName, bool Large)
        : FPath(Path), FFileName(FileName) {
        lxw_workbook_options options{};
        options.constant_memory = LXW_TRUE;   // rows go to the file as they are written
        options.use_zip64 = Large ? LXW_TRUE : LXW_FALSE;
        std::string tmp = NativeFileName(ExtractFilePath(FileName));
        if (const char* t = std::getenv("TMPDIR"); t != nullptr && *t != 0) tmp = t;
        options.tmpdir = tmp.empty() ? nullptr : tmp.data();
        errno = 0;
        FBook = workbook_new_opt(Path.c_str(), &options);
        if (FBook == nullptr) Fail(WithSystemReason("Не удалось создать книгу"));
        FWrap = workbook_add_format(FBook);
        format_set_text_wrap(FWrap);
    }
    ~TXlsxWriter() {
        if (FBook != nullptr) {
            // An unfinished workbook: its file is removed by the caller.
            workbook_close(FBook);
        }
    }
    TXlsxWriter(const TXlsxWriter&) = delete;
    TXlsxWriter& operator=(const TXlsxWriter&) = delete;

    // The rows written through first, then the map's cells, which are all below them. Each
    // row begun tells that the rows above it are through.
    void Sheet(const TWorksheetData& Data) {
        errno = 0;
        lxw_worksheet* sheet = workbook_add_worksheet(FBook, WideToUtf8(Data.Name).c_str());
        if (sheet == nullptr) Fail(WithSystemReason("Не удалось добавить лист '" + WideToAnsi(Data.Name) + "'"));
        FSheets.push_back(sheet);
        FMomentWidths.clear();
        TCellArea area;
        const Int64 rows = Data.UsedArea(area) ? area.Rows() : 0;
        int row = 0;
        const auto cell = [&](int Row, int Column, const TCellValue& Value) {
            if (Row != row) {
                row = Row;
                RowsDone(Row - area.Top, rows);
            }
            Cell(sheet, Row, Column, Value);
        };
        Data.Rows.ForEach(cell);
        for (const auto& [key, value] : Data.Cells) cell(key.first, key.second, CellValueOf(value));
        RowsDone(rows, rows);
        WidenMomentColumns(sheet);
    }

    void Close() {
        if (const int error = RowsLost()) Fail(FileErrorText(error));
        lxw_workbook* book = std::exchange(FBook, nullptr);
        const TClosed closed = LongJobListens() ? PackBeside(book) : CloseBook(book);
        if (closed.Result != LXW_NO_ERROR) Fail(LibraryReason(closed.Result, closed.Errno));
    }

private:
    struct TClosed {
        lxw_error Result = LXW_NO_ERROR;
        int Errno = 0;
    };

    // The library writes the parts it holds into the file and packs them.
    static TClosed CloseBook(lxw_workbook* Book) {
        errno = 0;
        TClosed closed;
        closed.Result = workbook_close(Book);
        closed.Errno = errno;
        return closed;
    }

    // The packing touches nothing but the library's workbook and its files: it runs beside
    // this thread, which tells how far it has come. The library lays each sheet out from
    // the rows it keeps in a temporary of the sheet's own before the file grows, then packs
    // it: it reads them twice, and what its thread has read so far tells how far it is.
    TClosed PackBeside(lxw_workbook* Book) {
        const Int64 total = ThreadBytesRead(ThisThreadNumber()) >= 0 ? 2 * RowBytes() : 0;
        TThreadReads packed;
        const TClosed closed = RunBeside<TClosed>(
            [Book, &packed] {
                packed.Begin();
                return CloseBook(Book);
            },
            [&] {
                if (total <= 0) TellLongJob(TLongWork::WorkbookGrown, FileBytesNow(FPath));
                else TellLongJob(TLongWork::WorkbookPacked, std::min(packed.SoFar(), total), total);
            });
        if (closed.Result == LXW_NO_ERROR) {
            if (total > 0) TellLongJob(TLongWork::WorkbookPacked, total, total);
            else TellLongJob(TLongWork::WorkbookGrown, FileBytesNow(FPath));
        }
        return closed;
    }

    // The error of a write of rows into the temporaries the sheets keep them in, which the
    // library never asks about: a sheet would lose its rows past it. 0 when none failed.
    int RowsLost() const {
        for (lxw_worksheet* sheet : FSheets) {
            std::FILE* rows = sheet->optimize_tmpfile;
            if (rows == nullptr) continue;
            errno = 0;
            if (std::fflush(rows) != 0 || std::ferror(rows) != 0) return errno != 0 ? errno : EIO;
        }
        return 0;
    }

    // The bytes of the rows the sheets keep in their temporaries, which are the library's
    // own: removed from their folder as soon as made, held open by the library alone.
    Int64 RowBytes() const {
        Int64 bytes = 0;
        for (lxw_worksheet* sheet : FSheets) {
            if (sheet->optimize_tmpfile == nullptr) continue;
            std::fflush(sheet->optimize_tmpfile);
            struct stat st {};
            if (::fstat(fileno(sheet->optimize_tmpfile), &st) == 0) bytes += static_cast<Int64>(st.st_size);
        }
        return bytes;
    }

    static void RowsDone(Int64 Done, Int64 Total) { TellLongJob(TLongWork::SheetRows, Done, Total); }

    void Cell(lxw_worksheet* Sheet, int Row, int Column, const TCellValue& Value) {
        const lxw_row_t row = static_cast<lxw_row_t>(Row - 1);
        const lxw_col_t col = static_cast<lxw_col_t>(Column - 1);
        lxw_error e = LXW_NO_ERROR;
        switch (Value.Type) {
        case varBoolean: e = worksheet_write_boolean(Sheet, row, col, Value.Truth, nullptr); break;
        case varError: e = worksheet_write_formula(Sheet, row, col, ErrorFormula(Value.Error), nullptr); break;
        case varDate:
            e = worksheet_write_number(Sheet, row, col, Value.Number, Moment(mkDateTime));
            NoteMoment(col, Value.Number, mkDateTime);
            break;
        case varString: e = WriteText(Sheet, row, col, Value.Text); break;
        case varOleStr: e = WriteText(Sheet, row, col, Value.Wide); break;
        case varInteger:
        case varInt64: e = worksheet_write_number(Sheet, row, col, static_cast<double>(Value.Whole), nullptr); break;
        default: e = worksheet_write_number(Sheet, row, col, Value.Number, nullptr); break;
        }
        if (e != LXW_NO_ERROR) Fail(LibraryReason(e));
    }

    template <typename C>
    lxw_error WriteText(lxw_worksheet* Sheet, lxw_row_t Row, lxw_col_t Col, std::basic_string_view<C> Text) {
        double number = 0;
        int decimals = 0;
        TMomentKind kind = mkDate;
        if (NumberFromText(Text, number, decimals)) return worksheet_write_number(Sheet, Row, Col, number, Fixed(decimals));
        if (MomentFromText(Text, number, kind)) {
            NoteMoment(Col, number, kind);
            return worksheet_write_number(Sheet, Row, Col, number, Moment(kind));
        }
        SheetText(Text, FUtf8);
        return worksheet_write_string(Sheet, Row, Col, FUtf8.c_str(), Text.find(C('\n')) != Text.npos ? FWrap : nullptr);
    }

    // A date or time too wide for a column of the default width would show as "###": as
    // a spreadsheet does when one is entered, its column is made wide enough for it.
    void NoteMoment(lxw_col_t Col, double Value, TMomentKind Kind) {
        const std::size_t length = FormatDateTime(MomentLayout(Kind), Value).size();
        std::size_t& widest = FMomentWidths[Col];
        widest = std::max(widest, length);
    }
    void WidenMomentColumns(lxw_worksheet* Sheet) {
        for (const auto& [col, length] : FMomentWidths) {
            const double width = static_cast<double>(length) + 1;
            if (width <= LXW_DEF_COL_WIDTH) continue;
            const lxw_error e = worksheet_set_column(Sheet, col, col, width, nullptr);
            if (e != LXW_NO_ERROR) Fail(LibraryReason(e));
        }
    }

    // The library's reason in the program's language, its own text kept for the rest: a
    // failed file operation of its own says the system's reason Errno, where it is known.
    static String LibraryReason(lxw_error Error, int Errno = 0) {
        switch (Error) {
        case LXW_ERROR_MEMORY_MALLOC_FAILED: return "Недостаточно памяти";
        case LXW_ERROR_CREATING_XLSX_FILE:
        case LXW_ERROR_CREATING_TMPFILE:
        case LXW_ERROR_READING_TMPFILE:
        case LXW_ERROR_ZIP_FILE_OPERATION:
        case LXW_ERROR_ZIP_FILE_ADD:
        case LXW_ERROR_ZIP_CLOSE:
            if (Errno != 0) return FileErrorText(Errno);
            break;
        default: break;
        }
        return "Ошибка формирования книги (" + String(lxw_strerror(Error)) + ")";
    }
    // What failed, with the system's reason when a call of the library's left one (its
    // temporaries could not be made, say).
    static String WithSystemReason(const String& What) {
        return errno != 0 ? What + ": " + FileErrorText(errno) : What;
    }
    [[noreturn]] void Fail(const String& Why) { ServerError("Не удается сохранить файл '" + FFileName + "': " + Why); }

    lxw_format* Fixed(int Decimals) {
        lxw_format*& f = FFixed[Decimals];
        if (f == nullptr) {
            f = workbook_add_format(FBook);
            format_set_num_format(f, Decimals == 0 ? "0" : ("0." + std::string(static_cast<std::size_t>(Decimals), '0')).c_str());
        }
        return f;
    }

    lxw_format* Moment(TMomentKind Kind) {
        lxw_format*& f = FMoments[Kind];
        if (f == nullptr) {
            f = workbook_add_format(FBook);
            format_set_num_format(f, SheetMomentFormat(MomentLayout(Kind)).c_str());
        }
        return f;
    }

    static const char* ErrorFormula(HRESULT Code) {
        switch (Code) {
        case xlErrNull: return "=#NULL!";
        case xlErrDiv0: return "=#DIV/0!";
        case xlErrValue: return "=#VALUE!";
        case xlErrRef: return "=#REF!";
        case xlErrName: return "=#NAME?";
        case xlErrNum: return "=#NUM!";
        default: return "=#N/A";
        }
    }

    std::string FPath;
    std::vector<lxw_worksheet*> FSheets;
    String FFileName;
    lxw_workbook* FBook = nullptr;
    lxw_format* FWrap = nullptr;
    lxw_format* FFixed[MaxNumberDigits + 1] = {};
    lxw_format* FMoments[mkMomentKinds] = {};
    std::map<lxw_col_t, std::size_t> FMomentWidths;  // the longest date or time of each column
    std::string FUtf8;
};

// Parts beyond 4 GB need the zip64 form, which not every reader takes: it is used only
// for workbooks that may come near that size.
constexpr std::size_t Zip64Cells = 40000000;

void WriteXlsx(const TWorkbookData& Book, const std::string& Path, const String& FileName) {
    std::size_t cells = 0;
    for (const auto& sheet : Book.Sheets) cells = std::max(cells, sheet->Cells.size() + sheet->Rows.Count());
    TXlsxWriter writer(Path, FileName, cells > Zip64Cells);
    for (const auto& sheet : Book.Sheets) writer.Sheet(*sheet);
    writer.Close();
}

} // namespace

void WriteWorkbook(const TWorkbookData& Book, const String& FileName) {
    WriteDocumentFileThrough(FileName, [&](const std::string& Path) { WriteXlsx(Book, Path, FileName); });
}

std::string WriteWorkbook(const TWorkbookData& Book) {
    const char* t = std::getenv("TMPDIR");
    std::string path = std::string(t != nullptr && *t != 0 ? t : "/tmp") + "/workbook-XXXXXX";
    const int fd = mkstemp(path.data());
    if (fd < 0) ServerError("Не удается создать временный файл");
    close(fd);
    std::string bytes;
    {
        TScopeExit removeTemporary([&] { unlink(path.c_str()); });
        WriteXlsx(Book, path, String(path));
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return bytes;
}
