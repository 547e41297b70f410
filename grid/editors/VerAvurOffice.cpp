// Workbooks, documents and database tables through the automation servers.
#include "grid/editors/VerAvurOffice.h"

#include <algorithm>
#include <exception>
#include <string_view>
#include <vector>

#include "grid/VerUtilText.h"
#include "grid/editors/VerAvurFileSupport.h"
#include "platform/ole/CellAddress.h"
#include "platform/ole/ComObj.h"
#include "platform/ole/Variants.h"
#include "platform/rtl/Convert.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/StringList.h"
#include "platform/ui/Screen.h"

namespace {

// Carries the grid's cells to and from worksheets, word-processor tables and database records
// through automation calls. The workbook and document operations get their server from GetServer
// and hand it to a TServerRun, whose destructor ends a server they started and restores the cursor
// on every way out. That guard must be declared after the server record it refers to and before
// the workbook or document variants, so these are released before the server quits. Saving writes
// a worksheet in blocks of rows, loading reads the used range in one array, and the database
// loader works alone with a connection and a record set.
struct TOfficeServer {
    Variant App;
    bool Started = false;
};

// A running server borrowed, or one started; "… OLE server not found" when neither.
TOfficeServer GetServer(const String& ClassName, const String& Missing, bool Borrow) {
    // With Borrow, a running server is returned with Started still false, so TServerRun leaves it
    // open for its user. When none is running, GetActiveOleObject throws and the code falls
    // through to starting one.
    TOfficeServer Server;
    if (Borrow) {
        try {
            Server.App = GetActiveOleObject(ClassName);
            return Server;
        } catch (const Exception&) {
        }
    }
    try {
        Server.App = CreateOleObject(ClassName);
        Server.Started = true;
    } catch (const Exception&) {
        // No TServerRun exists yet when this fails, so the hourglass is taken off here.
        Screen->SetCursor(crDefault);
        throw EVerAvurError(Missing);
    }
    return Server;
}

// Quits a server the operation started, and puts the cursor back, however it ends.
class TServerRun {
public:
    TServerRun(TOfficeServer& Server, TCursor Saved) : FServer(Server), FCursor(Saved) {}
    // An error from Quit is swallowed, because the destructor may run while another exception
    // unwinds the stack, and a second one leaving it would end the program.
    ~TServerRun() {
        if (FServer.Started) {
            try {
                FServer.App.Call("Quit");
            } catch (const Exception&) {
            }
        }
        Screen->SetCursor(FCursor);
    }
    // A copy would quit the same server a second time and reset the cursor twice, so copying is
    // ruled out.
    TServerRun(const TServerRun&) = delete;
    TServerRun& operator=(const TServerRun&) = delete;

private:
    // A reference, not a copy: the server record has to outlive this object.
    TOfficeServer& FServer;
    TCursor FCursor;
};

// DisplayCol is the column as shown; RemapCol turns it into the column SaveCell expects. ARow is
// passed on unchanged.
String OfficeCellText(TRedIzevozUvuv& Grid, int DisplayCol, int ARow) {
    String S;
    Grid.SaveCell(Grid.RemapCol(DisplayCol), ARow, S);
    return S;
}

// Letters of a corner ("B", "AB", "DKW") as a column from 1; 0 when they are no column.
int LettersToColumn(const String& Letters) {
    // ParseCell wants a complete cell address, so row 1 is added to the letters: "AB" is parsed as
    // "AB1" and gives column 28.
    int Row = 0, Col = 0;
    return ParseCell(Letters + "1", Row, Col) ? Col : 0;
}

// The most cells one range of a worksheet is written in: a large table goes in blocks
// of whole rows, each small enough for its array to stay in the processor's caches.
constexpr int MaxBlockCells = 1 << 14;

// A corner of a used range without its leading "$": "B$2" or "2".
bool ParseCorner(const String& Corner, bool WholeRows, int& Col, int& Row) {
    // "B$2" splits at the dollar into "B" and "2", giving column 2 and row 2. In the whole-rows
    // form the corner is digits only and Col is set to 0 for the caller to replace. Without a
    // dollar in the other form the digits stay empty and the corner is refused, as is a row below
    // 1.
    size_t Dollar = Corner.find('$');
    String Letters = WholeRows ? String() : Corner.substr(0, Dollar);
    String Digits = WholeRows ? Corner : (Dollar == String::npos ? String() : Corner.substr(Dollar + 1));
    if (!TryStrToInt(Digits, Row) || Row < 1) return false;
    Col = WholeRows ? 0 : LettersToColumn(Letters);
    return WholeRows || Col > 0;
}

}  // namespace

String XLSColumnLetters(int Column) { return ColumnLetters(Column); }

void SaveToXLS(TRedIzevozUvuv& Grid, const String& FileName, bool NewWorkbook) { SaveXLS(Grid, FileName, "", NewWorkbook); }

void SaveToXLSSheet(TRedIzevozUvuv& Grid, const String& FileName, const String& SheetName) {
    SaveXLS(Grid, FileName, SheetName, true);
}

void SaveXLS(TRedIzevozUvuv& Grid, const String& FileName, const String& SheetName, bool NewWorkbook) {
    // Read before the hourglass is set, since this is the cursor TServerRun puts back at the end.
    const TCursor Saved = Screen->Cursor();
    Screen->SetCursor(crHourGlass);
    TOfficeServer Server = GetServer("excel.application", "Excel OLE server not found", true);
    Screen->SetCursor(crHourGlass);
    TServerRun Run(Server, Saved);
    bool SaveAs = true;
    int StartRow = 1;
    Variant Book, Sheet;
    if (!SheetName.empty()) {
        // SaveAs remains false only when the workbook was opened from FileName, which is then
        // saved in place. Every other path sets it, or leaves it set, and writes under FileName.
        SaveAs = false;
        try {
            if (FileExists(FileName)) Book = Server.App.Call("WorkBooks").Call("Open", FileName);
            else {
                Book = Server.App.Call("WorkBooks").Call("Add");
                SaveAs = true;
            }
        } catch (const Exception&) {
            try {
                if (!Book.IsObject()) Book = Server.App.Call("WorkBooks").Call("Add");
                SaveAs = true;
            } catch (const Exception&) {
                throw EVerAvurError("Cannot create workbook " + FileName);
            }
        }
        const int Count = Book.Call("Sheets").Call("Count").AsInteger();
        // Automation collections count from 1, so the loop runs from 1 up to and including Count.
        for (int i = 1; i <= Count; ++i)
            if (Book.Call("Sheets", i).Call("Name").AsString() == SheetName) Sheet = Book.Call("Sheets", i);
        // A variant that holds no object means that no sheet had the name, so one is added and
        // named. An existing sheet is written over from its first row, and cells outside the
        // written range keep their contents.
        if (!Sheet.IsObject()) {
            Sheet = Book.Call("WorkSheets").Call("Add");
            Sheet.Set("Name", SheetName);
        }
    } else if (NewWorkbook || Server.App.Call("WorkBooks").Call("Count").AsInteger() == 0) {
        Book = Server.App.Call("WorkBooks").Call("Add");
        Sheet = Book.Call("Sheets", 1);
    } else {
        Book = Server.App.Call("ActiveWorkBook");
        Sheet = Server.App.Call("ActiveSheet");
        // Writing into the active sheet starts at the active cell's row, but still in column A,
        // whatever column that cell is in.
        StartRow = Server.App.Call("ActiveCell").Call("Row").AsInteger();
    }
    const bool Fixed = Grid.ExportFixedCells();
    // DC and DR are the first grid column and row to export: 0 when fixed cells are exported too,
    // otherwise just past the fixed ones. The counts below and the offsets in the block loop
    // depend on them.
    const int DC = Fixed ? 0 : Grid.FixedCols(), DR = Fixed ? 0 : Grid.FixedRows();
    const int Rows = Grid.RowCount() - DR, Cols = Grid.ColCount() - DC;
    // A table the worksheet cannot hold is refused before anything is written.
    if (Cols > MaxSheetColumns)
        throw EVerAvurError("The table has " + IntToStr(Cols) + " columns; a worksheet holds at most " +
                            IntToStr(MaxSheetColumns));
    // The rows above StartRow are lost to the table: starting at row 11 leaves ten rows fewer than
    // the sheet's limit.
    if (Rows > MaxSheetRows - StartRow + 1)
        throw EVerAvurError("The table has " + IntToStr(Rows) + " rows; a worksheet holds at most " +
                            IntToStr(MaxSheetRows) + (StartRow > 1 ? " (from row " + IntToStr(StartRow) + " on)" : String()));
    // An empty table skips the export and its notifications but is still saved as a workbook. The
    // test also keeps the division by Cols below from dividing by zero.
    if (Rows > 0 && Cols > 0) {
        Grid.ExportNotification(esExportStart, -1);
        std::vector<int> StoreCols;
        // The column mapping is worked out once per column here instead of once per cell. The list
        // is indexed by display column and includes fixed columns, so c needs no offset.
        for (int c = 0; c < Grid.ColCount(); ++c) StoreCols.push_back(Grid.RemapCol(c));
        // Ten columns give 16384 / 10 = 1638 rows a block. The lower bound of 1 keeps the loop
        // advancing however wide the table is.
        const int BlockRows = std::max(1, MaxBlockCells / Cols);
        // One array serves every block: the last one's range leaves out what it does not fill.
        Variant Values = VarArrayCreate({0, std::min(BlockRows, Rows) - 1, 0, Cols - 1});
        // Stored texts are read in place while no hook runs between a read and the next.
        const bool Stored = Grid.SavesStoredText();
        String Text;
        int Reported = -1;
        for (int First = DR; First < Grid.RowCount(); First += BlockRows) {
            // Last is inclusive, and the final block is cut at the grid's last row.
            const int Last = std::min(Grid.RowCount(), First + BlockRows) - 1;
            for (int r = First; r <= Last; ++r) {
                Grid.ExportNotification(esExportNewRow, r);
                for (int c = DC; c < Grid.ColCount(); ++c) {
                    // Text is a buffer shared by all the reads, so the view returned must be
                    // copied into a String before the next read, as the line below does.
                    const std::string_view Cell = ExportedText(Grid, Stored, StoreCols[size_t(c)], r, Text);
                    // Array indexes count from the block's first row and the first exported
                    // column, both from 0. Only a text with a carriage return goes through the
                    // line-break conversion.
                    Values.SetElement({r - First, c - DC},
                                      Cell.find('\r') == std::string_view::npos ? String(Cell) : LineFeedsToXLS(String(Cell)));
                }
            }
            // With one fixed row left out (DR = 1), StartRow 1 and ten columns, the second full
            // block has First = 1 + 1638 = 1639 and Last = 3276. Top is then 1 + 1639 - 1 = 1639,
            // and the range is A1639:J3276.
            const int Top = StartRow + First - DR;
            Sheet.Call("Range", "A" + IntToStr(Top) + ":" + XLSColumnLetters(Cols) + IntToStr(Top + Last - First))
                .Set("Value", Values);
            ReportProgress(Grid, Reported, Last, Grid.RowCount() - 1);
        }
        Grid.ExportNotification(esExportDone, -1);
    }
    // A workbook that cannot be written is reported, never taken for saved.
    try {
        if (SaveAs) Book.Call("SaveAs", FileName);
        else Book.Call("Save");
    } catch (const Exception& E) {
        // The server's exception stays nested inside the new one, so a caller can still get at the
        // original error.
        std::throw_with_nested(EVerAvurError("Cannot save workbook " + FileName + ": " + E.Message()));
    }
}

void LoadFromXLS(TRedIzevozUvuv& Grid, const String& FileName) { LoadXLS(Grid, FileName, ""); }

void LoadFromXLSSheet(TRedIzevozUvuv& Grid, const String& FileName, const String& SheetName) {
    LoadXLS(Grid, FileName, SheetName);
}

void LoadXLS(TRedIzevozUvuv& Grid, const String& FileName, const String& SheetName) {
    const TCursor Saved = Screen->Cursor();
    Screen->SetCursor(crHourGlass);
    TOfficeServer Server;
    try {
        // Loading never borrows a running server, so the Quit at the end cannot close workbooks
        // the user has open. TServerRun is not built yet, which is why the cursor is restored by
        // hand on failure.
        Server = GetServer("excel.application", "Excel OLE server not found", false);
    } catch (...) {
        Screen->SetCursor(Saved);
        throw;
    }
    // Declared before Run and so destroyed after it: the server has quit and the cursor is back
    // when the grid is told about its new cells. It also runs when loading fails halfway, as some
    // cells may have changed by then.
    TScopeExit End([&] {
        Grid.CellsChanged(TRect(0, 0, Grid.ColCount(), Grid.RowCount()));
        Grid.CellsLoaded();
    });
    TServerRun Run(Server, Saved);
    Variant Book = Server.App.Call("WorkBooks").Call("Open", FileName);
    Variant Sheet;
    if (!SheetName.empty()) {
        const int Count = Book.Call("Sheets").Call("Count").AsInteger();
        for (int i = 1; i <= Count; ++i)
            if (Book.Call("Sheets", i).Call("Name").AsString() == SheetName) Sheet = Book.Call("Sheets", i);
        if (!Sheet.IsObject()) throw EVerAvurError("Excel worksheet " + SheetName + " not found");
    } else
        Sheet = Server.App.Call("ActiveSheet");
    // The address looks like "$B$2:$D$9", or "$1:$20" when whole rows are used. With the leading
    // dollars removed, the first gives "B$2" and "D$9", so columns 2 to 4 and rows 2 to 9. A
    // corner with no dollar left is taken as the whole-rows form.
    String Address = Sheet.Call("UsedRange").Call("Address").AsString();
    int C1 = 1, R1 = 1, C2 = 1, R2 = 1;
    bool Valid = true;
    size_t Colon = Address.find(':');
    if (Colon != String::npos) {
        String First = Address.substr(0, Colon), Last = Address.substr(Colon + 1);
        if (First.starts_with("$")) First.erase(0, 1);
        if (Last.starts_with("$")) Last.erase(0, 1);
        const bool WholeRows = First.find('$') == String::npos;
        Valid = ParseCorner(First, WholeRows, C1, R1) && ParseCorner(Last, WholeRows, C2, R2);
        if (WholeRows) C1 = 1, C2 = 256;
    }
    const int OldFixedCols = Grid.FixedCols(), OldFixedRows = Grid.FixedRows();
    const bool Fixed = Grid.ExportFixedCells();
    const int CO = Fixed ? 0 : OldFixedCols, RO = Fixed ? 0 : OldFixedRows;
    // The grid takes the size of the used range plus any fixed cells that are not loaded: B2:D9
    // with one fixed column and one fixed row gives 4 columns and 9 rows. An address that could
    // not be parsed leaves the size alone.
    if (Valid && C2 >= C1 && R2 >= R1) {
        Grid.SetColCount(C2 - C1 + 1 + CO);
        Grid.SetRowCount(R2 - R1 + 1 + RO);
        // The earlier fixed counts are set again only where at least one ordinary column or row
        // remains beside them.
        if (OldFixedCols < Grid.ColCount()) Grid.SetFixedCols(OldFixedCols);
        if (OldFixedRows < Grid.RowCount()) Grid.SetFixedRows(OldFixedRows);
    }
    Variant Values = Sheet.Call("Range", XLSColumnLetters(C1) + IntToStr(R1) + ":" + XLSColumnLetters(C2) + IntToStr(R2))
                         .Call("Value");
    for (int r = 1; r <= Grid.RowCount() - RO; ++r)
        for (int c = 1; c <= Grid.ColCount() - CO; ++c) {
            Variant V;
            // A range of several cells arrives as an array indexed from 1, a single cell as a
            // plain value that belongs to the first position only. The grid can be larger than the
            // array, so positions beyond its bounds are skipped.
            if (Values.IsArray()) {
                if (r > Values.HighBound(1) || c > Values.HighBound(2)) continue;
                V = Values.Element({r, c});
            } else if (r == 1 && c == 1)
                V = Values;
            // Empty and error cells are not loaded, so the grid keeps what it had at those
            // positions.
            if (V.IsEmpty() || V.IsNull() || V.IsObject() || V.IsError()) continue;
            Grid.LoadCell(CO + c - 1, RO + r - 1, V.AsString());
        }
    // Closing with SaveChanges false discards changes such as recalculated values and avoids a
    // question to the user.
    Book.Call("Close", NamedArg("SaveChanges", false));
}

TStringList* GetXLSSheets(const String& FileName) {
    const TCursor Saved = Screen->Cursor();
    TOfficeServer Server = GetServer("excel.application", "Excel OLE server not found", false);
    TServerRun Run(Server, Saved);
    auto* List = new TStringList;
    try {
        Variant Sheets = Server.App.Call("WorkBooks").Call("Open", FileName).Call("WorkSheets");
        const int Count = Sheets.Call("Count").AsInteger();
        for (int i = 1; i <= Count; ++i) List->Add(Sheets.Call("item", i).Call("Name").AsString());
    } catch (...) {
        // The caller owns the list only once it is returned, so a failure while filling it must
        // free it here.
        delete List;
        throw;
    }
    return List;
}

void SaveToDOC(TRedIzevozUvuv& Grid, const String& FileName, bool NewDocument) {
    const TCursor Saved = Screen->Cursor();
    Screen->SetCursor(crHourGlass);
    TOfficeServer Server = GetServer("word.application", "Word OLE server not found", true);
    Screen->SetCursor(crHourGlass);
    TServerRun Run(Server, Saved);
    Variant Doc = NewDocument || Server.App.Call("Documents").Call("Count").AsInteger() == 0
                      ? Server.App.Call("Documents").Call("Add")
                      : Server.App.Call("ActiveDocument");
    Doc.Set("ShowSpellingErrors", false);
    Server.App.Call("Selection").Call("TypeText", Grid.Caption());
    Server.App.Call("Selection").Call("TypeParagraph");
    // From 0 to 0 is the empty position at the very start of the document, so the table goes in
    // ahead of the text already there.
    Variant Range = Doc.Call("Range", NamedArg("start", 0), NamedArg("end", 0));
    Variant Table = Doc.Call("Tables").Call("Add", Range, NamedArg("numRows", Grid.RowCount()),
                                               NamedArg("numColumns", Grid.ColCount()));
    for (int r = 1; r <= Grid.RowCount(); ++r)
        for (int c = 1; c <= Grid.ColCount(); ++c) {
            Variant Cell = Table.Call("Cell", NamedArg("Row", r), NamedArg("Column", c)).Call("Range");
            Cell.Call("InsertAfter", OfficeCellText(Grid, c - 1, r - 1));
            // Only the low byte of the cell's alignment is the TAlignment value, so the rest is
            // masked off before comparing. Left-aligned cells keep the paragraph's default.
            const TAlignment Align = TAlignment(Grid.GetCellAlignment(Grid.RemapCol(c - 1), r - 1) & 0xFF);
            if (Align == taRightJustify) Cell.Call("ParagraphFormat").Set("Alignment", 2);
            else if (Align == taCenter) Cell.Call("ParagraphFormat").Set("Alignment", 1);
        }
    // The columns share the page's width as the grid's columns share the grid's.
    long long Total = 0;
    for (int c = 0; c < Grid.ColCount(); ++c) Total += std::max(0, Grid.ColWidths(Grid.RemapCol(c)));
    // Widths are set as percentages: grid columns of 50 and 150 pixels get 25 and 75. Negative
    // widths count as 0, and when all are 0 the step is skipped, as it would divide by zero.
    if (Total > 0)
        for (int c = 1; c <= Grid.ColCount(); ++c) {
            Variant Column = Table.Call("Columns", c);
            Column.Set("PreferredWidthType", 2);
            Column.Set("PreferredWidth", 100.0 * std::max(0, Grid.ColWidths(Grid.RemapCol(c - 1))) / double(Total));
        }
    Doc.Call("SaveAs", FileName);
}

void LoadFromMDBTable(TRedIzevozUvuv& Grid, const String& Database, const String& Table) {
    LoadFromMDBSQL(Grid, Database, "SELECT * FROM " + Table);
}

void LoadFromMDBSQL(TRedIzevozUvuv& Grid, const String& Database, const String& Query) {
    Variant Connection = CreateOleObject("ADODB.Connection");
    Connection.Call("Open", "Driver={Microsoft Access Driver (*.mdb)};DBQ=" + Database);
    Variant Records = CreateOleObject("ADODB.RecordSet");
    Records.Set("ActiveConnection", Connection);
    Records.Call("Open", Query);
    const int Fields = Records.Call("Fields").Call("Count").AsInteger();
    Grid.SetColCount(Grid.FixedCols() + Fields);
    // Field names go into the lowest fixed row, directly above the data; without fixed rows they
    // are left out.
    if (Grid.FixedRows() > 0)
        for (int i = 0; i < Fields; ++i)
            Grid.SetCells(Grid.FixedCols() + i, Grid.FixedRows() - 1, Records.Call("Fields", i).Call("Name").AsString());
    // The provider may report -1 when it cannot count the records in advance. A positive count
    // only sizes the grid beforehand; the loop adds a row whenever the records run past the end.
    const int Count = Records.Call("RecordCount").AsInteger();
    if (Count > 0) Grid.SetRowCount(Grid.FixedRows() + Count);
    int Row = Grid.FixedRows();
    while (!Records.Call("Eof").AsBoolean()) {
        if (Row >= Grid.RowCount()) Grid.SetRowCount(Row + 1);
        for (int i = 0; i < Fields; ++i) {
            Variant Field = Records.Call("Fields", i);
            // A field with no data, such as a null, is loaded as empty text, so its value is never
            // converted.
            Grid.LoadCell(Grid.FixedCols() + i, Row,
                          Field.Call("ActualSize").AsInteger() > 0 ? VarToStr(Field.Call("Value")) : String());
        }
        // Without this step Eof would never become true and the loop would not end.
        Records.Call("MoveNext");
        ++Row;
    }
    Records.Call("Close");
    Connection.Call("Close");
}
