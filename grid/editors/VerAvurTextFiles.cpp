// The text cell file, its stream form, the fixed-width table and fixed-width columns.
#include "grid/editors/VerAvurTextFiles.h"

#include <cstdint>
#include <vector>

#include "grid/VerObjIntList.h"
#include "grid/VerUtilText.h"
#include "grid/editors/VerAvurFileSupport.h"
#include "platform/rtl/Convert.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/TextFiles.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"

namespace {

// Sizes a text cell file may give the grid: far more than any saved table holds, far
// less than what would make a damaged size line exhaust memory.
constexpr std::int64_t MaxFileCols = 16384;
constexpr std::int64_t MaxFileRows = 1048576;

// Two of these at the start mark an escaped cell text; inside such a text, one introduces a letter
// that stands for a control character.
const char Escape = '\x08';
const char TextCR = '\r';
const char TextLF = '\n';

bool HasChar(const String& S, char C) { return S.find(C) != String::npos; }

// A number as the platform's integer reader takes it from a field: leading blanks,
// a sign, "$" or "0x" for hexadecimal, up to the first character that is no digit;
// an empty field is 0. Values far beyond any size stop growing.
std::int64_t LooseNumber(const String& S) {
    size_t i = 0;
    while (i < S.size() && (S[i] == ' ' || S[i] == '\t')) ++i;
    bool Negative = false;
    if (i < S.size() && (S[i] == '-' || S[i] == '+')) Negative = S[i++] == '-';
    int Base = 10;
    if (i < S.size() && S[i] == '$') {
        Base = 16;
        ++i;
    } else if (i + 1 < S.size() && S[i] == '0' && (S[i + 1] == 'x' || S[i + 1] == 'X')) {
        Base = 16;
        i += 2;
    }
    std::int64_t Value = 0;
    for (; i < S.size(); ++i) {
        int Digit;
        char C = S[i];
        if (C >= '0' && C <= '9') Digit = C - '0';
        else if (Base == 16 && C >= 'a' && C <= 'f') Digit = C - 'a' + 10;
        else if (Base == 16 && C >= 'A' && C <= 'F') Digit = C - 'A' + 10;
        else break;
        // Stopping at 2^40 keeps the value below about 2^45 even in base 16, so neither this nor
        // an offset added later can overflow, while the result is still far over the size limits
        // and gets refused.
        if (Value < (std::int64_t(1) << 40)) Value = Value * Base + Digit;
    }
    return Negative ? -Value : Value;
}

// Text before the first Separator (all of S when there is none); S keeps the rest.
String SplitField(String& S, char Separator) {
    size_t P = S.find(Separator);
    // With no separator P is npos, and substr then returns the whole text.
    String Field = S.substr(0, P);
    S = P == String::npos ? String() : S.substr(P + 1);
    return Field;
}

// The lines of a text split at each CR (a LF right after it belongs to the break).
std::vector<String> TextLines(const String& Text, bool MultiLine) {
    std::vector<String> Lines;
    String Rest = Text;
    // The body runs before the test, so an empty text still counts as one empty line.
    do Lines.push_back(GetNextLine(Rest, MultiLine));
    while (!Rest.empty());
    return Lines;
}

// Takes a stored column number, already remapped, and measures the text as it would be exported,
// line by line. An empty grid gives 0.
int LongestLine(TRedIzevozUvuv& Grid, int StoreCol) {
    int Longest = 0;
    for (int r = 0; r < Grid.RowCount(); ++r)
        for (const String& Line : TextLines(ExportedText(Grid, StoreCol, r), Grid.Multilinecells()))
            Longest = std::max(Longest, int(Line.size()));
    return Longest;
}

void RaiseGridError(const String& Message) { throw EVerAvurError(Message); }

// The screen cursor shows the hourglass until the object goes.
class THourGlass {
public:
    THourGlass() : FSaved(Screen->Cursor()) { Screen->SetCursor(crHourGlass); }
    ~THourGlass() { Screen->SetCursor(FSaved); }
    THourGlass(const THourGlass&) = delete;
    THourGlass& operator=(const THourGlass&) = delete;

private:
    TCursor FSaved;
};

void WriteStreamLine(TStream* Stream, const String& Line) {
    String Bytes = Line + "\r\n";
    Stream->WriteBuffer(Bytes.data(), Int64(Bytes.size()));
}

// Bytes up to the next TextCR (dropped) and one more byte, the TextLF of the pair.
String ReadStreamLine(TStream* Stream) {
    String Line;
    char C;
    // A last line without a line break ends with the stream and is returned as far as it goes.
    while (Stream->Read(&C, 1) == 1) {
        if (C == '\r') {
            Stream->Read(&C, 1);
            break;
        }
        Line.push_back(C);
    }
    return Line;
}

// Needs a stream that knows its position and size.
bool StreamAtEnd(TStream* Stream) { return Stream->Position() >= Stream->Size(); }

}  // namespace

// Uses the plain form only if it has no line break of its own, which would split the file's line,
// and reads back as exactly the same text. Otherwise the escaped form is written: a, tab, b
// becomes two backspaces, a, backspace, t, b. CellTextFromFile reverses both, so the two must
// change together.
String CellTextToFile(const String& Text) {
    String Plain = LfToFile(Text);
    if (!HasChar(Plain, TextCR) && !HasChar(Plain, TextLF) && FileToLf(Plain, true) == Text) return Plain;
    String Result(2, Escape);
    for (char C : Text) {
        switch (C) {
        case TextCR: Result += "\x08r"; break;
        case TextLF: Result += "\x08n"; break;
        case '\x09': Result += "\x08t"; break;
        // The literal is split because b is a hexadecimal digit and would otherwise be read as
        // part of the character code.
        case Escape: Result += "\x08" "b"; break;
        default: Result.push_back(C);
        }
    }
    return Result;
}

// Escaped text turns each tab into a letter code, so a real tab shows that the text is in plain
// form even if it begins with two backspaces.
String CellTextFromFile(const String& Text, bool MultiLine) {
    // The plain form never starts with a backspace without also holding a tab.
    if (Text.size() < 2 || Text[0] != Escape || Text[1] != Escape || HasChar(Text, '\x09'))
        return FileToLf(Text, MultiLine);
    String Result;
    for (size_t i = 2; i < Text.size(); ++i) {
        // A single backspace at the very end has no letter after it and is kept as it is.
        if (Text[i] != Escape || i + 1 == Text.size()) {
            Result.push_back(Text[i]);
            continue;
        }
        switch (Text[++i]) {
        case 'r': Result.push_back(TextCR); break;
        case 'n': Result.push_back(TextLF); break;
        case 't': Result.push_back('\x09'); break;
        case 'b': Result.push_back(Escape); break;
        // An unknown letter is kept and only its backspace is dropped.
        default: Result.push_back(Text[i]);
        }
    }
    // A grid without multi-line cells takes just the first line.
    return MultiLine ? Result : GetNextLine(Result, false);
}

// Writes the size line, a "cw" line for each column width, then column, row and text for each cell
// that is not empty. Cells carry the grid's own numbers, not numbers counted from the first saved
// cell as in SaveToStream, so the two forms are not interchangeable when saving starts past column
// or row 0.
void SaveToFile(TRedIzevozUvuv& Grid, const String& FileName) {
    TextFile F;
    CreateText(F, FileName, "Cannot Create ");
    const int Hidden = Grid.ExportHiddenCells() ? Grid.NumHiddenColumns() : 0;
    const int FirstCol = Grid.GetSaveStartCol(), LastCol = Grid.GetSaveEndCol() + Hidden;
    WriteLn(F, IntToStr(Grid.GetSaveColCount() + Hidden) + "," + IntToStr(Grid.GetSaveRowCount()));
    for (int c = FirstCol; c <= LastCol; ++c) WriteLn(F, "cw " + IntToStr(c) + "," + IntToStr(Grid.ColWidths(c)));
    {
        TExportRun Run(Grid);
        int Last = -1;
        for (int r = Grid.GetSaveStartRow(); r <= Grid.GetSaveEndRow(); ++r) {
            Grid.ExportNotification(esExportNewRow, r);
            for (int c = FirstCol; c <= LastCol; ++c) {
                String S = ExportedText(Grid, c, r);
                if (!S.empty()) WriteLn(F, IntToStr(c) + "," + IntToStr(r) + "," + CellTextToFile(S));
            }
            ReportProgress(Grid, Last, r, Grid.GetSaveRowCount() - 1);
        }
    }
    CloseFile(F);
}

// The size is checked before the grid is touched, so a refused file leaves the grid as it was.
// Later lines that name a column or cell outside the grid are passed over.
void LoadFromFile(TRedIzevozUvuv& Grid, const String& FileName) {
    TextFile F;
    if (!OpenGridFile(F, FileName)) RaiseGridError("Cannot open file " + FileName);
    const bool Fixed = Grid.ExportFixedCells();
    // Without exported fixed cells the size line does not count them, so they are added back: 4
    // columns in the file and 1 fixed column make 5.
    const int ColOffset = Fixed ? 0 : Grid.FixedCols(), RowOffset = Fixed ? 0 : Grid.FixedRows();
    String Line;
    if (!Eof(F)) ReadLn(F, Line);
    // These stay in force when the first line is empty, so the grid then keeps its size.
    std::int64_t Cols = Grid.ColCount(), Rows = Grid.RowCount();
    if (!Line.empty()) {
        Cols = LooseNumber(SplitField(Line, ',')) + ColOffset;
        Rows = LooseNumber(Line) + RowOffset;
    }
    // Tested in 64 bits before the casts below, so a huge count cannot wrap round to a small one.
    if (Cols <= 0 || Rows <= 0 || Cols > MaxFileCols || Rows > MaxFileRows)
        RaiseGridError("File contains no data or corrupt file " + FileName);
    Grid.SetColCount(int(Cols));
    Grid.SetRowCount(int(Rows));
    int Last = -1;
    while (!Eof(F)) {
        ReadLn(F, Line);
        if (Line.starts_with("cw")) {
            // Skips "cw" and the blank. The minimum matters for a bare "cw", since substr throws
            // when the start lies past the end.
            String Rest = Line.substr(std::min<size_t>(3, Line.size()));
            std::int64_t Col = LooseNumber(SplitField(Rest, ','));
            std::int64_t Width = LooseNumber(Rest.substr(0, 255));
            if (Col >= 0 && Col < Grid.ColCount() && Width >= 0 && Width <= MaxFileCols * 64)
                Grid.SetColWidths(int(Col), int(Width));
            continue;
        }
        // Only the first two commas separate fields, so the text may hold more: "3,5,a,b" puts
        // "a,b" into column 3, row 5.
        std::int64_t Col = LooseNumber(SplitField(Line, ','));
        std::int64_t Row = LooseNumber(SplitField(Line, ','));
        if (Col >= 0 && Col < Grid.ColCount() && Row >= 0 && Row < Grid.RowCount()) {
            Grid.LoadCell(int(Col), int(Row), CellTextFromFile(Line, Grid.Multilinecells()));
            ReportProgress(Grid, Last, int(Row), Grid.RowCount() - 1);
            // Lets waiting window messages through between cells, so other handlers can run while
            // the grid is only partly loaded.
            Application->ProcessMessages();
        }
    }
    CloseFile(F);
    NotifyLoaded(Grid);
}

// Cell numbers count from the first saved column and row, and LoadFromStream adds its own start to
// them. The "cw" lines are different: they cover every column under its own number and are read
// back without an offset.
void SaveToStream(TRedIzevozUvuv& Grid, TStream* Stream) {
    const int FirstCol = Grid.GetSaveStartCol(), FirstRow = Grid.GetSaveStartRow();
    WriteStreamLine(Stream, IntToStr(Grid.GetSaveColCount()) + "," + IntToStr(Grid.GetSaveRowCount()));
    for (int i = 0; i < Grid.ColCount(); ++i)
        WriteStreamLine(Stream, "cw " + IntToStr(i) + "," + IntToStr(Grid.ColWidths(i)));
    TExportRun Run(Grid);
    for (int r = FirstRow; r <= Grid.GetSaveEndRow(); ++r) {
        Grid.ExportNotification(esExportNewRow, r);
        for (int c = FirstCol; c <= Grid.GetSaveEndCol(); ++c) {
            String S = ExportedText(Grid, c, r);
            // With saving from column 1 and row 1, the cell at column 3, row 2 is written as
            // "2,1,".
            if (!S.empty())
                WriteStreamLine(Stream, IntToStr(c - FirstCol) + "," + IntToStr(r - FirstRow) + "," + CellTextToFile(S));
        }
    }
}

// Reads the grid's lines and stops at the first line that is not one of them, so other data may
// follow in the same stream. An empty stream changes no size or cell and still ends in
// NotifyLoaded.
void LoadFromStream(TRedIzevozUvuv& Grid, TStream* Stream) {
    if (!StreamAtEnd(Stream)) {
        String Line = ReadStreamLine(Stream);
        if (!Line.empty()) {
            std::int64_t Cols = std::int64_t(StrToInt(SplitField(Line, ','))) + Grid.GetSaveStartCol();
            std::int64_t Rows = std::int64_t(StrToInt(Line)) + Grid.GetSaveStartRow();
            if (Cols <= 0 || Rows <= 0 || Cols > MaxFileCols || Rows > MaxFileRows)
                RaiseGridError("Stream contains no data or corrupt data");
            Grid.SetColCount(int(Cols));
            Grid.SetRowCount(int(Rows));
        }
    }
    while (!StreamAtEnd(Stream)) {
        // Remembered so that a line that turns out not to belong to the grid can be given back.
        Int64 Start = Stream->Position();
        String Line = ReadStreamLine(Stream);
        if (Line.starts_with("cw")) {
            String Rest = Line.substr(std::min<size_t>(3, Line.size()));
            int Col = StrToInt(SplitField(Rest, ','));
            Grid.SetColWidths(Col, StrToInt(Rest));
            continue;
        }
        size_t First = Line.find(',');
        size_t Second = First == String::npos ? String::npos : Line.find(',', First + 1);
        // A cell line needs a column, a comma, a row and another comma. In "3,5,text" the commas
        // are at 1 and 3; if either number is empty or a comma is absent, the position goes back
        // to the start of the line for whoever reads next.
        if (First == 0 || First == String::npos || Second == First + 1 || Second == String::npos) {
            Stream->SetPosition(Start);
            break;
        }
        int Col = StrToInt(Line.substr(0, First)) + Grid.GetSaveStartCol();
        int Row = StrToInt(Line.substr(First + 1, Second - First - 1)) + Grid.GetSaveStartRow();
        // Unlike the file form, a cell outside the grid raises an error here, and the cells read
        // before it stay loaded. The column limit is AllColCount, not ColCount.
        if (Col < 0 || Col >= Grid.AllColCount() || Row < 0 || Row >= Grid.RowCount())
            RaiseGridError("Cell " + IntToStr(Col) + "," + IntToStr(Row) + " lies outside the grid");
        Grid.LoadCell(Col, Row, CellTextFromFile(Line.substr(Second + 1), Grid.Multilinecells()));
    }
    NotifyLoaded(Grid);
}

int MaxCharsInCol(TRedIzevozUvuv& Grid, int ACol) { return LongestLine(Grid, Grid.RemapCol(ACol)); }

// The answer is never below 1, and without multi-line cells it is 1 without looking at the row.
int MaxLinesInRow(TRedIzevozUvuv& Grid, int ARow) {
    int Most = 1;
    if (!Grid.Multilinecells()) return Most;
    for (int i = 0; i < Grid.ColCount(); ++i)
        Most = std::max(Most, int(LinesInText(Grid.Cells(Grid.RemapCol(i), ARow), true)));
    return Most;
}

// Goes through every cell of the grid, so the cost grows with its size; a grid without columns or
// multi-line cells answers 1 at once.
int MaxLinesInGrid(TRedIzevozUvuv& Grid) {
    int Most = 1;
    if (!Grid.Multilinecells() || Grid.ColCount() == 0) return Most;
    for (int r = 0; r < Grid.RowCount(); ++r) Most = std::max(Most, MaxLinesInRow(Grid, r));
    return Most;
}
