// The fixed-width text table and fixed-width columns.
#include <algorithm>
#include <string_view>
#include <vector>

#include "grid/VerObjIntList.h"
#include "grid/VerUtilText.h"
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

// The longest line of a cell's exported text, its lines split at each CR (a LF right after
// it belongs to the break), or its first line alone.
size_t LongestTextLine(const String& Text, bool MultiLine) {
    size_t Longest = 0, At = 0;
    do {
        const size_t P = Text.find('\r', At);
        const size_t End = P == String::npos ? Text.size() : P;
        Longest = std::max(Longest, End - At);
        if (P == String::npos || !MultiLine) break;
        At = P + 1;
        if (At < Text.size() && Text[At] == '\n') ++At;
    } while (At < Text.size());
    return Longest;
}

// Appends Size bytes of Piece aligned against Width as AlignPiece aligns them, then the
// spaces that fill the column and the one that parts it from the next.
void AppendAligned(String& Line, const char* Piece, size_t Size, TAlignment Align, size_t Width) {
    size_t Before = 0, After = 0;
    if (Size < Width && Align == taRightJustify) {
        Before = Width - Size;
    } else if (Size < Width && Align == taCenter) {
        Before = After = (Width - Size + 1) / 2;
    }
    const size_t Total = Before + Size + After;
    Line.append(Before, ' ');
    Line.append(Piece, Size);
    Line.append(After, ' ');
    if (Total <= Width) Line.append(Width - Total + 1, ' ');
}

// The texts of the first rows of a table, read once for the widths and again for the
// writing: every cell's text one after another, and where each ends.
struct TKeptTexts {
    std::string Bytes;
    std::vector<size_t> Ends;
    int Rows = 0;
    std::string_view Text(size_t Cell) const {
        const size_t From = Cell == 0 ? 0 : Ends[Cell - 1];
        return std::string_view(Bytes).substr(From, Ends[Cell] - From);
    }
};

// What the kept texts may take; a full day of the polling client's table reads its later
// rows twice rather than hold every text.
constexpr size_t KeptTextBytes = size_t(64) << 20;

}  // namespace

void SaveToASCII(TRedIzevozUvuv& Grid, const String& FileName) {
    TTableCursor Cursor;
    TextFile F;
    AssignFile(F, FileName);
    try {
        Replace(F);  // the old file stays until the new one is whole
    } catch (const Exception&) {
        RaiseTableError("Cannot create file " + FileName);
    }
    const int Cols = Grid.ColCount();
    const bool MultiLine = Grid.Multilinecells();
    std::vector<int> StoreCols;
    for (int i = 0; i < Cols; ++i) StoreCols.push_back(Grid.RemapCol(i));
    // Full widths: a column as wide as its longest line, however long that is. The table
    // is read row by row, as it is stored; the texts read are kept for the writing while
    // they fit in KeptTextBytes, and the rows after them are read again.
    std::vector<size_t> Widths(size_t(std::max(Cols, 0)), 0);
    TKeptTexts Kept;
    String Text;
    for (int r = 0; r < Grid.RowCount(); ++r) {
        const bool Keep = Kept.Rows == r && Kept.Bytes.size() + Kept.Ends.size() * sizeof(Kept.Ends[0]) < KeptTextBytes;
        for (int i = 0; i < Cols; ++i) {
            Grid.SaveCell(StoreCols[size_t(i)], r, Text);
            Widths[size_t(i)] = std::max(Widths[size_t(i)], LongestTextLine(Text, MultiLine));
            if (Keep) {
                Kept.Bytes += Text;
                Kept.Ends.push_back(Kept.Bytes.size());
            }
        }
        if (Keep) ++Kept.Rows;
    }
    {
        TTableExport Run(Grid);
        String Line;
        for (int r = 0; r < Grid.RowCount(); ++r) {
            Grid.ExportNotification(esExportNewRow, r);
            Line.clear();
            std::vector<String> More;
            size_t Start = 0;
            for (int i = 0; i < Cols; ++i) {
                const int StoreCol = StoreCols[size_t(i)];
                const size_t Width = Widths[size_t(i)];
                std::string_view Cell;
                if (r < Kept.Rows) {
                    Cell = Kept.Text(size_t(r) * size_t(Cols) + size_t(i));
                } else {
                    Grid.SaveCell(StoreCol, r, Text);
                    Cell = Text;
                }
                // The first line goes on the row's line; with multi-line cells the others
                // go on lines of their own below it, under the cell's column. Where the
                // line fills its column, or there is none, the alignment changes nothing.
                const size_t Break = Cell.find("\r\n");
                const size_t Size = std::min(Break, Cell.size());
                const bool MoreLines = MultiLine && Break != String::npos;
                const TAlignment Align = Size < Width && (Size > 0 || MoreLines)
                                             ? TAlignment(Grid.GetCellAlignment(StoreCol, r) & 0xFF)
                                             : taLeftJustify;
                AppendAligned(Line, Cell.data(), Size, Align, Width);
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
        RaiseTableError("Cannot Create file " + FileName);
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
