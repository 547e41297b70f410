/*
 * Serves a spreadsheet application to automation callers as a tree of objects: application, books,
 * book, sheets, sheet, range. Each step down creates a fresh object that holds the same
 * TSpreadsheet and shared pointers to the book or sheet it stands for, so two objects for one
 * sheet see each other's changes. Cell values live in the sheet in two places, a map and the
 * compact rows written top to bottom, and the range object decides which one a write goes to. Quit
 * empties the shared state, after which Connected answers false for the objects that hold it.
 */
#include "platform/ole/SpreadsheetServer.h"

#include <algorithm>

#include "platform/ole/AutoObject.h"
#include "platform/ole/DocumentFiles.h"
#include "platform/ole/WorkbookFile.h"
#include "platform/ole/PackageError.h"
#include "platform/rtl/CodePages.h"
#include "platform/rtl/Convert.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/StrUtils.h"

namespace {

const char* const Source = "Spreadsheet";
// The largest block a range's value is read or written as.
constexpr long long MaxRangeCells = 1 << 24;

// Held by shared pointer from the list of books and from the objects handed out, so a closed
// book's data stays in memory until the last of those goes.
struct TBook {
    TWorkbookData Data;
    String Path;   // empty until saved or when new
    String Name;
    // Counted from 0, while callers count sheets from 1. Code that uses it limits it to the number
    // of sheets first.
    std::size_t ActiveSheet = 0;
    bool Open = true;
};

// Active is either one of Books or null; Opened and Close change the two together to keep it so.
struct TSpreadsheet {
    std::vector<std::shared_ptr<TBook>> Books;
    std::shared_ptr<TBook> Active;
    // Only ever counts up: after two new books are added and the first is closed, the next one is
    // numbered 3, not 2.
    int BooksMade = 0;
    bool Quit = false;
};
using TState = std::shared_ptr<TSpreadsheet>;

WideString SheetName(int Number) { return AnsiToWide("Лист" + IntToStr(Number)); }

// A sheet name not used yet in the book: "Лист<n>".
WideString NewSheetName(const TBook& Book) {
    // Ends after at most one try more than the book has sheets, since each number passed over is
    // taken by a sheet.
    for (int n = 1;; ++n) {
        const WideString name = SheetName(n);
        bool used = false;
        // Names that differ only in case count as the same, the rule Rename and SheetIndex follow
        // too.
        for (const auto& s : Book.Data.Sheets) used = used || UpperCase(WideToAnsi(s->Name)) == UpperCase(WideToAnsi(name));
        if (!used) return name;
    }
}

// The common base of the tree: it keeps the shared state alive for as long as an object handed out
// exists, even when the application object has gone.
class TObjectBase : public TAutoObject {
protected:
    explicit TObjectBase(TState State) : TAutoObject(Source), FState(std::move(State)) {}
    bool Connected() const override { return !FState->Quit; }
    TState FState;
};

// A fixed block of one sheet. The area is set at creation and holds no values: each read or write
// of Value goes to the sheet as it is then.
class TRangeObject : public TObjectBase {
public:
    TRangeObject(TState State, std::shared_ptr<TWorksheetData> Sheet, TCellArea Area)
        : TObjectBase(std::move(State)), FSheet(std::move(Sheet)), FArea(Area) {
        Member("Value", {}, [this](const TCall&) { return Value(); },
               [this](const TCall&, const Variant& V) { SetValue(V); });
        Member("Address", {}, [this](const TCall&) { return Variant(AreaAddress(FArea)); });
        Member("Row", {}, [this](const TCall&) { return Variant(FArea.Top); });
        Member("Column", {}, [this](const TCall&) { return Variant(FArea.Left); });
    }

private:
    // Looks in the map alone, so rows written through must have been moved there first, as Value
    // does. A cell not in the map reads as an empty variant.
    Variant Cell(int Row, int Column) const {
        auto it = FSheet->Cells.find({Row, Column});
        return it == FSheet->Cells.end() ? Variant() : it->second;
    }

    // Rows written through (TWorksheetData::Rows) are read or changed in the map.
    bool AmongRows() const { return !FSheet->Rows.Empty() && FArea.Top < FSheet->Rows.EndRow(); }

    // Reading can move the sheet's written rows into the map, which changes how the cells are kept
    // but not their values. A block that starts at or below EndRow() leaves the rows alone.
    Variant Value() const {
        if (AmongRows()) FSheet->RowsToCells();
        // One cell gives its bare value, not an array of one element, and so never meets the size
        // limit.
        if (FArea.Rows() == 1 && FArea.Columns() == 1) return Cell(FArea.Top, FArea.Left);
        if (static_cast<long long>(FArea.Rows()) * FArea.Columns() > MaxRangeCells)
            ServerError("Недостаточно памяти для значений диапазона " + AreaAddress(FArea));
        // Both dimensions count from 1 whatever the block's place: for B2:C3 the cell C2, row 2
        // and column 3, becomes element (1, 2).
        Variant values = VarArrayCreate({1, FArea.Rows(), 1, FArea.Columns()});
        // Walks all cells of the sheet's map, so a small block on a full sheet costs as much as a
        // large one. Positions without a cell keep the element the array was created with.
        for (const auto& [key, value] : FSheet->Cells)
            if (key.first >= FArea.Top && key.first <= FArea.Bottom && key.second >= FArea.Left && key.second <= FArea.Right)
                values.SetElement({key.first - FArea.Top + 1, key.second - FArea.Left + 1}, value);
        return values;
    }

    // The value of the block's cell (Row, Column), counted from 0: an array fills the
    // block from its first element on (a one-dimensional one fills each row alike), cells
    // beyond the array get #N/A; one value fills every cell.
    static const Variant& Item(const Variant& V, int Dims, int Row, int Column) {
        // Static because the function returns a reference, which must outlive the call.
        static const Variant missing = Variant::Error(xlErrNA);
        if (Dims == 0) return V;
        // The row plays no part here. An array with bounds 0 to 2 put into A1:D2 gives column D
        // the index 0 + 3 = 3, past the bound 2, so D1 and D2 both get the error value.
        if (Dims == 1) {
            const int i = V.LowBound(1) + Column;
            return i <= V.HighBound(1) ? V.Element({i}) : missing;
        }
        // Offsets are added to the array's own lower bounds, so arrays counted from 0 and from 1
        // fill the block alike.
        const int i = V.LowBound(1) + Row, j = V.LowBound(2) + Column;
        return i <= V.HighBound(1) && j <= V.HighBound(2) ? V.Element({i, j}) : missing;
    }

    // Rows below every cell of the sheet go on after the rows written through, a few
    // bytes a cell; others are kept in the map. Elements beyond the block are left out.
    void SetValue(const Variant& V) {
        // Multiplied as long long, since the product of two int sizes can overflow. 1048576 rows
        // by 16 columns is exactly the limit and passes; 17 columns do not.
        if (static_cast<long long>(FArea.Rows()) * FArea.Columns() > MaxRangeCells)
            ServerError("Недостаточно памяти для значений диапазона " + AreaAddress(FArea));
        // Zero for a single value, which Item then returns for each cell of the block.
        const int dims = V.DimCount();
        if (V.IsArray() && dims > 2) throw EVariantError("Only one- and two-dimensional arrays fill a range");
        // A two-dimensional array at least as large as the block is read in place: each
        // row of the block is the start of a row of its elements.
        const Variant* rowsOf = nullptr;
        // Elements from one row of the array to the next: the array's width, not the block's.
        std::size_t stride = 0;
        // Both dimensions must cover the block, because the direct reads below check no bounds. A
        // smaller array goes through Item, which supplies the error value past its edges.
        if (dims == 2 && V.HighBound(1) - V.LowBound(1) + 1 >= FArea.Rows() &&
            V.HighBound(2) - V.LowBound(2) + 1 >= FArea.Columns()) {
            rowsOf = V.Elements().data();
            stride = static_cast<std::size_t>(V.HighBound(2) - V.LowBound(2) + 1);
        }
        auto item = [&](int Row, int Column) -> const Variant& {
            // With an array of 3 rows by 5 columns and a block of 2 by 2, the block's last cell is
            // element 1 * 5 + 1 = 6.
            return rowsOf != nullptr ? rowsOf[static_cast<std::size_t>(Row) * stride + static_cast<std::size_t>(Column)]
                                     : Item(V, dims, Row, Column);
        };
        // Every value is checked before the first goes in: a value no cell can hold
        // leaves the sheet as it was.
        for (int r = 0; r < FArea.Rows(); ++r)
            for (int c = 0; c < FArea.Columns(); ++c) CellValueOf(item(r, c));
        // Comes after the check of the values, so that a refused write does not even turn the rows
        // into map cells.
        if (AmongRows()) FSheet->RowsToCells();
        auto& cells = FSheet->Cells;
        TSheetRows& rows = FSheet->Rows;
        // The block joins the written rows only if it starts at or below EndRow() and the map's
        // first cell, the lowest row in its order, lies below the block. With EndRow() at 11, a
        // write to rows 11 to 20 goes there if the map is empty or starts at row 21 or later; a
        // map cell in row 15 sends it to the map. Written rows thus stay above the map's cells,
        // and there is no old cell in the block to erase.
        if (FArea.Top >= rows.EndRow() && (cells.empty() || cells.begin()->first.first > FArea.Bottom)) {
            for (int r = 0; r < FArea.Rows(); ++r) {
                rows.BeginRow(FArea.Top + r);
                // Columns rise with c, as Add requires. Empty values are skipped there, and a row
                // of nothing else leaves no record but still moves EndRow() on.
                for (int c = 0; c < FArea.Columns(); ++c) rows.Add(FArea.Left + c, CellValueOf(item(r, c)));
                rows.FinishRow();
            }
            return;
        }
        for (int r = 0; r < FArea.Rows(); ++r)
            for (int c = 0; c < FArea.Columns(); ++c) {
                const TCellValue value = CellValueOf(item(r, c));
                const std::pair<int, int> key{FArea.Top + r, FArea.Left + c};
                // Writing an empty value removes the cell, so the map holds no entries for blanks
                // and the used area is not stretched by them.
                if (value.Type == varEmpty) cells.erase(key);
                else cells.insert_or_assign(key, value.Stored());
            }
    }

    std::shared_ptr<TWorksheetData> FSheet;
    TCellArea FArea;
};

// Ranges made here share the sheet itself, not its name or position, so they stay on it when it is
// renamed or others are inserted before it.
class TSheetObject : public TObjectBase {
public:
    TSheetObject(TState State, std::shared_ptr<TBook> Book, std::shared_ptr<TWorksheetData> Sheet)
        : TObjectBase(std::move(State)), FBook(std::move(Book)), FSheet(std::move(Sheet)) {
        Member("Name", {}, [this](const TCall&) { return Variant(FSheet->Name); },
               [this](const TCall&, const Variant& V) { Rename(V.AsWideString()); });
        Member("Range", {"Cell1"}, [this](const TCall& C) {
            TCellArea area;
            const String address = C.Required(0).AsString();
            if (!ParseArea(address, area)) ServerError("Недопустимый адрес диапазона '" + address + "'");
            return Range(area);
        });
        Member("UsedRange", {}, [this](const TCall&) {
            TCellArea area;   // an empty sheet's used range is its first cell
            FSheet->UsedArea(area);
            return Range(area);
        });
    }

private:
    Variant Range(const TCellArea& Area) { return Variant(new TRangeObject(FState, FSheet, Area)); }

    // All checks come before the assignment, so a refused name leaves the old one. The limit of 31
    // counts wide units of the name, not bytes of its ANSI form.
    void Rename(const WideString& Name) {
        const String name = WideToAnsi(Name);
        if (Name.empty() || Name.size() > 31 || name.find_first_of("[]:*?/\\") != String::npos)
            ServerError("Недопустимое имя листа '" + name + "'");
        // The sheet itself is left out of the comparison, so a change of case alone is accepted.
        for (const auto& s : FBook->Data.Sheets)
            if (s != FSheet && UpperCase(WideToAnsi(s->Name)) == UpperCase(name))
                ServerError("Лист с именем '" + name + "' уже есть в книге");
        FSheet->Name = Name;
    }

    std::shared_ptr<TBook> FBook;
    std::shared_ptr<TWorksheetData> FSheet;
};

// The index of a sheet, from 1 or by name.
std::size_t SheetIndex(const TBook& Book, const Variant& Index) {
    // Text is taken as a name even when it looks like a number: "2" finds a sheet called 2, not
    // the second sheet.
    if (Index.VarType() == varString || Index.VarType() == varOleStr) {
        const String name = UpperCase(Index.AsString());
        for (std::size_t i = 0; i < Book.Data.Sheets.size(); ++i)
            if (UpperCase(WideToAnsi(Book.Data.Sheets[i]->Name)) == name) return i;
        ServerError("Лист '" + Index.AsString() + "' не найден");
    }
    const int i = Index.AsInteger();
    // The test for below 1 comes first, as a negative number cast to an unsigned size would become
    // a huge one.
    if (i < 1 || static_cast<std::size_t>(i) > Book.Data.Sheets.size()) ServerError("Недопустимый номер листа " + IntToStr(i));
    return static_cast<std::size_t>(i - 1);
}

class TSheetsObject : public TObjectBase {
public:
    TSheetsObject(TState State, std::shared_ptr<TBook> Book) : TObjectBase(std::move(State)), FBook(std::move(Book)) {
        Member("Count", {}, [this](const TCall&) { return Variant(static_cast<int>(FBook->Data.Sheets.size())); });
        Member("Item", {"Index"}, [this](const TCall& C) { return Sheet(SheetIndex(*FBook, C.Required(0))); });
        // The new sheet goes in front of the active one and becomes active: with index 1 active
        // among three sheets, it takes index 1 and the former active sheet moves to 2.
        Member("Add", {}, [this](const TCall&) {
            auto sheet = std::make_shared<TWorksheetData>();
            sheet->Name = NewSheetName(*FBook);
            const std::size_t at = std::min(FBook->ActiveSheet, FBook->Data.Sheets.size());
            FBook->Data.Sheets.insert(FBook->Data.Sheets.begin() + static_cast<std::ptrdiff_t>(at), sheet);
            FBook->ActiveSheet = at;
            return Sheet(at);
        });
    }

    Variant Sheet(std::size_t Index) { return Variant(new TSheetObject(FState, FBook, FBook->Data.Sheets[Index])); }

private:
    std::shared_ptr<TBook> FBook;
};

class TBookObject : public TObjectBase {
public:
    TBookObject(TState State, std::shared_ptr<TBook> Book) : TObjectBase(std::move(State)), FBook(std::move(Book)) {
        // Two names for one member. With an index it answers the sheet itself through the
        // collection's Item; without one, the collection.
        for (const char* sheets : {"Sheets", "WorkSheets"})
            Member(sheets, {"Index"}, [this](const TCall& C) {
                Variant all(new TSheetsObject(FState, FBook));
                return C.Has(0) ? all.Call("Item", C.Arg(0)) : all;
            });
        Member("Name", {}, [this](const TCall&) { return Variant(FBook->Name); });
        Member("SaveAs", {"FileName"}, [this](const TCall& C) {
            const String name = C.Required(0).AsString();
            if (Trim(name).empty()) ServerError("Не указано имя файла");
            SaveTo(WithDefaultExtension(name, ".XLSX"));
            return Variant();
        });
        Member("Save", {}, [this](const TCall&) {
            if (FBook->Path.empty()) ServerError("Книга '" + FBook->Name + "' еще не сохранялась: нужно имя файла");
            SaveTo(FBook->Path);
            return Variant();
        });
        // Without SaveChanges, or with it false, the book closes and its changes are dropped.
        // Saving comes before closing, so an exception while writing leaves the book open with its
        // data.
        Member("Close", {"SaveChanges", "FileName"}, [this](const TCall& C) {
            if (C.Has(0) && C.Arg(0).AsBoolean()) {
                if (C.Has(1)) SaveTo(WithDefaultExtension(C.Arg(1).AsString(), ".XLSX"));
                else if (!FBook->Path.empty()) SaveTo(FBook->Path);
                else ServerError("Книга '" + FBook->Name + "' еще не сохранялась: нужно имя файла");
            }
            Close();
            return Variant();
        });
    }

protected:
    // A book object stops being connected when its book closes, even through another object, as
    // the flag is in the shared TBook.
    bool Connected() const override { return TObjectBase::Connected() && FBook->Open; }

private:
    // Path and name change only once the file is written, so after a failed write Save still goes
    // to the former path.
    void SaveTo(const String& FileName) {
        WriteWorkbook(FBook->Data, FileName);
        FBook->Path = FileName;
        FBook->Name = ExtractFileName(FileName);
    }

    void Close() {
        auto& books = FState->Books;
        // The book leaves the list before a new active one is picked, so that books.back() below
        // cannot be the book being closed. The last one in the list takes over, or none.
        books.erase(std::remove(books.begin(), books.end(), FBook), books.end());
        FBook->Open = false;
        if (FState->Active == FBook) FState->Active = books.empty() ? nullptr : books.back();
    }

    std::shared_ptr<TBook> FBook;
};

class TBooksObject : public TObjectBase {
public:
    explicit TBooksObject(TState State) : TObjectBase(std::move(State)) {
        Member("Count", {}, [this](const TCall&) { return Variant(static_cast<int>(FState->Books.size())); });
        Member("Item", {"Index"}, [this](const TCall& C) {
            const int i = C.Required(0).AsInteger();
            if (i < 1 || static_cast<std::size_t>(i) > FState->Books.size()) ServerError("Недопустимый номер книги " + IntToStr(i));
            return Variant(new TBookObject(FState, FState->Books[i - 1]));
        });
        Member("Add", {}, [this](const TCall&) {
            auto book = std::make_shared<TBook>();
            book->Name = "Книга" + IntToStr(++FState->BooksMade);
            auto sheet = std::make_shared<TWorksheetData>();
            sheet->Name = SheetName(1);
            book->Data.Sheets.push_back(sheet);
            return Opened(book);
        });
        // The book joins the list only after it has been read in full, so a damaged file leaves
        // the books and the active one as they were. Opening the same file twice gives two
        // independent books.
        Member("Open", {"FileName"}, [this](const TCall& C) {
            const String name = C.Required(0).AsString();
            auto book = std::make_shared<TBook>();
            try {
                // Only package errors are reworded here; other exceptions, such as those of
                // reading the file, pass through unchanged.
                book->Data = ReadWorkbook(ReadDocumentFile(name));
            } catch (const EPackageError& e) {
                ServerError("Файл '" + name + "' не является книгой или поврежден (" + e.Message() + ")");
            }
            book->Path = name;
            book->Name = ExtractFileName(name);
            return Opened(book);
        });
    }

private:
    Variant Opened(std::shared_ptr<TBook> Book) {
        FState->Books.push_back(Book);
        FState->Active = Book;
        return Variant(new TBookObject(FState, Book));
    }
};

// The root of the tree. The members for the active book, sheet and cell answer an empty variant
// when no book is open.
class TApplicationObject : public TObjectBase {
public:
    explicit TApplicationObject(TState State) : TObjectBase(std::move(State)) {
        Member("WorkBooks", {}, [this](const TCall&) { return Variant(new TBooksObject(FState)); });
        Member("ActiveWorkBook", {}, [this](const TCall&) {
            return FState->Active ? Variant(new TBookObject(FState, FState->Active)) : Variant();
        });
        Member("ActiveSheet", {}, [this](const TCall&) { return ActiveSheet(); });
        // No selection is kept: the active cell is A1 of the active sheet.
        Member("ActiveCell", {}, [this](const TCall&) {
            Variant sheet = ActiveSheet();
            return sheet.IsEmpty() ? sheet : sheet.Call("Range", "A1");
        });
        Member("Quit", {}, [this](const TCall&) {
            // Every object refuses its calls from now on: the cells go at once, not when
            // the last object of a book goes.
            for (const auto& book : FState->Books) {
                // Set on each book because the list is cleared next, and book objects still held
                // by callers look at this flag.
                book->Open = false;
                for (const auto& sheet : book->Data.Sheets) {
                    sheet->Cells.clear();
                    sheet->Rows.Clear();
                }
            }
            FState->Books.clear();
            FState->Active.reset();
            FState->Quit = true;
            return Variant();
        });
    }

private:
    Variant ActiveSheet() {
        const auto& book = FState->Active;
        if (!book) return Variant();
        // An index past the end gives the last sheet. The book must have at least one sheet, since
        // size() - 1 is unsigned and would wrap at 0.
        return Variant(new TSheetObject(FState, book, book->Data.Sheets[std::min(book->ActiveSheet, book->Data.Sheets.size() - 1)]));
    }
};

} // namespace

// Each call makes its own state, so two applications share no books, numbering or Quit.
Variant CreateSpreadsheetApplication() { return Variant(new TApplicationObject(std::make_shared<TSpreadsheet>())); }
