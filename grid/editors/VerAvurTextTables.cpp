// The fixed-width text table and fixed-width columns.
#include <algorithm>
#include <cstring>
#include <exception>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "grid/VerObjIntList.h"
#include "grid/VerUtilText.h"
#include "grid/editors/VerAvurFileSupport.h"
#include "grid/editors/VerAvurTextFiles.h"
#include "platform/rtl/Convert.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/TextFiles.h"
#include "platform/ui/Screen.h"

namespace {

String TableCellText(TRedIzevozUvuv& Grid, int ACol, int ARow) {
    String S;
    Grid.SaveCell(ACol, ARow, S);
    return S;
}

// A piece of a cell's text aligned against the column width: right-justified pieces get
// spaces before them, centred ones a space on each side at a time.
String AlignPiece(String Piece, TAlignment Align, size_t Width) {
    if (Align == taRightJustify)
        while (Piece.size() < Width) Piece.insert(Piece.begin(), ' ');
    else if (Align == taCenter)
        while (Piece.size() < Width) Piece = " " + Piece + " ";
    return Piece;
}

String FirstPiece(String& Rest) {
    size_t P = Rest.find("\r\n");
    String Piece = Rest.substr(0, P);
    Rest = P == String::npos ? String() : Rest.substr(P + 2);
    return Piece;
}

void RaiseTableError(const String& Message) { throw EVerAvurError(Message); }

class TTableCursor {
public:
    TTableCursor() : FSaved(Screen->Cursor()) { Screen->SetCursor(crHourGlass); }
    ~TTableCursor() { Screen->SetCursor(FSaved); }
    TTableCursor(const TTableCursor&) = delete;
    TTableCursor& operator=(const TTableCursor&) = delete;

private:
    TCursor FSaved;
};

class TTableExport {
public:
    explicit TTableExport(TRedIzevozUvuv& Grid) : FGrid(Grid) { FGrid.ExportNotification(esExportStart, -1); }
    ~TTableExport() { FGrid.ExportNotification(esExportDone, -1); }
    TTableExport(const TTableExport&) = delete;
    TTableExport& operator=(const TTableExport&) = delete;

private:
    TRedIzevozUvuv& FGrid;
};

// Where the first CR at or after From is in Text, or Text's size when there is none.
// Most cells are a few characters long: those are scanned in place.
inline size_t FindCR(std::string_view Text, size_t From) {
    const size_t Size = Text.size();
    if (Size - From <= 16) {
        while (From < Size && Text[From] != '\r') ++From;
        return From;
    }
    const void* P = std::memchr(Text.data() + From, '\r', Size - From);
    return P == nullptr ? Size : size_t(static_cast<const char*>(P) - Text.data());
}

// The longest line of a cell's exported text, its lines split at each CR (a LF right after
// it belongs to the break), or its first line alone.
size_t LongestTextLine(std::string_view Text, bool MultiLine) {
    size_t At = 0, End = FindCR(Text, 0), Longest = End;
    while (MultiLine && End < Text.size()) {
        At = End + 1;
        if (At < Text.size() && Text[At] == '\n') ++At;
        if (At == Text.size()) break;
        End = FindCR(Text, At);
        Longest = std::max(Longest, End - At);
    }
    return Longest;
}

// Where a cell's first CR LF is, or npos when it has none.
size_t FirstLineBreak(std::string_view Text) {
    for (size_t At = FindCR(Text, 0); At < Text.size(); At = FindCR(Text, At + 1))
        if (At + 1 < Text.size() && Text[At + 1] == '\n') return At;
    return std::string_view::npos;
}

// Puts Size bytes of Piece, aligned against Width as AlignPiece aligns them, into Line at
// At, where the column's room (Width and the separating space) is already spaces and so is
// everything after it. A piece longer than the room pushes the rest of the line on: the
// spaces it takes are added at the end, the same as putting them in at its room. Answers
// where the next column starts.
size_t PutAligned(String& Line, size_t At, const char* Piece, size_t Size, TAlignment Align, size_t Width) {
    size_t Before = 0, After = 0;
    if (Size < Width && Align == taRightJustify) {
        Before = Width - Size;
    } else if (Size < Width && Align == taCenter) {
        Before = After = (Width - Size + 1) / 2;
    }
    const size_t Room = Width + 1, Used = std::max(Room, Before + Size + After);
    if (Used > Room) Line.append(Used - Room, ' ');
    if (Size > 0) std::memcpy(Line.data() + At + Before, Piece, Size);
    return At + Used;
}

// Whether every cell is left-justified without asking: no record aligns its cell
// otherwise, no hook or number alignment has a say, and the grid is of the grid class
// itself (a descendant may align its cells its own way).
bool AllLeftJustified(TRedIzevozUvuv& Grid) {
    return typeid(Grid) == typeid(TRedIzevozUvuv) && !Grid.AutoNumAlign() && !Grid.OnGetAlignment &&
           !TCellProperties::AnyAligned();
}


}  // namespace

void SaveToASCII(TRedIzevozUvuv& Grid, const String& FileName) {
    TTableCursor Cursor;
    TextFile F;
    AssignFile(F, FileName);
    try {
        Replace(F);  // the old file stays until the new one is whole
    } catch (const Exception&) {
        // The system's reason travels along for a caller that shows it.
        std::throw_with_nested(EVerAvurError("Cannot create file " + FileName));
    }
    const int Cols = Grid.ColCount();
    const bool MultiLine = Grid.Multilinecells();
    const bool AllLeft = AllLeftJustified(Grid);
    // Texts read in place stay valid while no cell changes: no hook runs between a read
    // and its writing unless alignments are asked for.
    const bool Stored = Grid.SavesStoredText();
    std::vector<int> StoreCols;
    for (int i = 0; i < Cols; ++i) StoreCols.push_back(Grid.RemapCol(i));
    // Full widths: a column as wide as its longest line, however long that is. The table
    // is read row by row, as it is stored, into one reused string; reading each cell again
    // for the writing costs less than keeping every text between the two passes.
    std::vector<size_t> Widths(size_t(std::max(Cols, 0)), 0);
    String Text;
    // Whether any text holds a CR: without one no cell has a line break to look for when
    // the same texts are read again for the writing.
    bool AnyReturn = false;
    // A large table takes a while to read through before its first row is written: the
    // measuring tells its progress as the writing does, each from 0 to 100 %.
    int Measured = -1;
    for (int r = 0; r < Grid.RowCount(); ++r) {
        for (int i = 0; i < Cols; ++i) {
            const std::string_view Cell = ExportedText(Grid, Stored, StoreCols[size_t(i)], r, Text);
            const size_t Return = FindCR(Cell, 0);
            AnyReturn = AnyReturn || Return < Cell.size();
            Widths[size_t(i)] = std::max(Widths[size_t(i)], Return < Cell.size() ? LongestTextLine(Cell, MultiLine) : Return);
        }
        ReportProgress(Grid, Measured, r, Grid.RowCount() - 1);
    }
    // A row's line is as long as its columns' rooms unless a cell's first line is longer.
    size_t RowWidth = 0;
    for (size_t Width : Widths) RowWidth += Width + 1;
    // The texts read in place are the very ones measured: those need no second look.
    const bool InPlace = Stored && AllLeft, SeekBreaks = AnyReturn || !InPlace;
    {
        TTableExport Run(Grid);
        String Line;
        std::vector<String> More;
        int Reported = -1;
        for (int r = 0; r < Grid.RowCount(); ++r) {
            Grid.ExportNotification(esExportNewRow, r);
            Line.assign(RowWidth, ' ');
            More.clear();
            size_t Start = 0, At = 0;
            for (int i = 0; i < Cols; ++i) {
                const int StoreCol = StoreCols[size_t(i)];
                const size_t Width = Widths[size_t(i)];
                const std::string_view Cell = ExportedText(Grid, InPlace, StoreCol, r, Text);
                // The first line goes on the row's line; with multi-line cells the others
                // go on lines of their own below it, under the cell's column. Where the
                // line fills its column, or there is none, the alignment changes nothing.
                const size_t Break = SeekBreaks ? FirstLineBreak(Cell) : String::npos;
                const size_t Size = std::min(Break, Cell.size());
                const bool MoreLines = MultiLine && Break != String::npos;
                const TAlignment Align = !AllLeft && Size < Width && (Size > 0 || MoreLines)
                                             ? TAlignment(Grid.GetCellAlignment(StoreCol, r) & 0xFF)
                                             : taLeftJustify;
                At = PutAligned(Line, At, Cell.data(), Size, Align, Width);
                if (MoreLines) {
                    String Rest(Cell.substr(Break + 2));
                    const TAlignment PieceAlign = TAlignment(Grid.GetCellAlignment(StoreCol, r) & 0xFF);
                    for (size_t k = 0; !Rest.empty(); ++k) {
                        String Piece = FirstPiece(Rest);
                        if (More.size() <= k) More.resize(k + 1);
                        if (More[k].size() < Start) More[k].append(Start - More[k].size(), ' ');
                        More[k] += TrimRight(AlignPiece(Piece, PieceAlign, Width));
                    }
                }
                Start += Width + 1;
            }
            WriteLn(F, Line);
            for (const String& Extra : More) WriteLn(F, Extra);
            ReportProgress(Grid, Reported, r, Grid.RowCount() - 1);
        }
    }
    CloseFile(F);
}

void SaveToFixed(TRedIzevozUvuv& Grid, const String& FileName, TIntList* Widths) {
    TextFile F;
    AssignFile(F, FileName);
    try {
        Replace(F);  // the old file stays until the new one is whole
    } catch (const Exception&) {
        std::throw_with_nested(EVerAvurError("Cannot Create file " + FileName));
    }
    const int FirstCol = Grid.GetSaveStartCol();
    for (int c = FirstCol; c <= Grid.GetSaveEndCol(); ++c) {
        if (c - FirstCol < Widths->Count()) continue;
        int Longest = 0;
        for (int r = 0; r < Grid.RowCount(); ++r) {
            String Text = TableCellText(Grid, c, r);
            do Longest = std::max(Longest, int(GetNextLine(Text, Grid.Multilinecells()).size()));
            while (!Text.empty());
        }
        Widths->Add(Longest + 1);
    }
    {
        TTableExport Run(Grid);
        for (int r = Grid.GetSaveStartRow(); r <= Grid.GetSaveEndRow(); ++r) {
            Grid.ExportNotification(esExportNewRow, r);
            String Line;
            for (int c = FirstCol; c <= Grid.GetSaveEndCol(); ++c) {
                String Text = TableCellText(Grid, c, r);
                size_t Width = size_t(std::max(0, (*Widths)[c - FirstCol]));
                if (Text.size() > Width) Text.resize(Width);
                else Text.append(Width - Text.size(), ' ');
                Line += Text;
            }
            WriteLn(F, Line);
        }
    }
    CloseFile(F);
}

void LoadFromFixed(TRedIzevozUvuv& Grid, const String& FileName, TIntList* Positions) {
    CheckGridFileSize(FileName);
    TextFile F;
    AssignFile(F, FileName);
    try {
        Reset(F);
    } catch (const Exception&) {
        RaiseTableError("File " + FileName + " not found");
    }
    const int Fields = Positions->Count() - 1;
    if (Fields < 1) RaiseTableError("No field positions for " + FileName);
    Grid.SetColCount(Grid.FixedCols() + Fields);
    int Row = Grid.GetSaveStartRow();
    while (!Eof(F)) {
        String Line;
        ReadLn(F, Line);
        if (Row >= Grid.RowCount()) Grid.SetRowCount(Row + 1);
        for (int k = 1; k <= Fields; ++k) {
            int From = std::max(1, (*Positions)[k - 1]), To = (*Positions)[k];
            String Field = From <= int(Line.size()) && To > From ? Line.substr(size_t(From - 1), size_t(To - From)) : String();
            Grid.LoadCell(Grid.GetSaveStartCol() + k - 1, Row, Trim(Field));
        }
        ++Row;
    }
    CloseFile(F);
    Grid.CellsChanged(TRect(0, 0, Grid.ColCount(), Grid.RowCount()));
    Grid.CellsLoaded();
}
