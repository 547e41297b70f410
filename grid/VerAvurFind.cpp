// Finding cells by their text: the match of one cell against the kept find state and the
// walk over the cells, row by row or column by column, forward or backward.
#include "grid/VerAvur.h"
#include "grid/VerUtilText.h"
#include "grid/Zozuzori.h"
#include "platform/rtl/StrUtils.h"

namespace {
// A search text of just two quote marks asks for empty cells. Upper-casing leaves it unchanged, so
// the comparison in MatchCell holds with or without fnMatchCase.
const String FindEmptyCells = "\"\"";
const WideString FindEmptyWideCells = u"\"\"";
}  // namespace

bool TRedIzevozUvuv::MatchCell(int ACol, int ARow, bool Wide) {
    const TFindParameters& P = FFindParams;
    // With hidden columns included the walk already counts real columns; otherwise ACol is a
    // displayed index and has to be mapped to the real one.
    const int C = P.contains(fnIncludeHiddenColumns) ? ACol : RemapCol(ACol);
    const bool MatchCase = P.contains(fnMatchCase);
    if (Wide) {
        WideString W = GetWideCells(C, ARow);
        // FindInternal upper-cases the kept search text under the same condition, so the cell text
        // must be folded too or the two would not compare.
        if (!MatchCase) W = WideUpperCase(W);
        if (FFindWideText == FindEmptyWideCells) return W.empty();
        // An expression is matched on 8-bit texts, which a wide find does not have.
        if (P.contains(fnMatchRegular)) return false;
        const Integer Found = StrPosWide(FFindWideText, W);
        const bool Start = P.contains(fnMatchStart) ? Found == 1 : Found > 0;
        const bool Full = !P.contains(fnMatchFull) || FFindWideText == W;
        return Start && Full;
    }
    String T = Cells(C, ARow);
    if (!MatchCase) T = AnsiUpperCase(T);
    // Tags go before the test for emptiness, so a cell holding nothing but tags counts as empty.
    if (P.contains(fnIgnoreHTMLTags)) T = HTMLStrip(T);
    if (FFindText == FindEmptyCells) return T.empty();
    // The expression decides alone: fnMatchStart and fnMatchFull play no part once fnMatchRegular
    // is set.
    if (P.contains(fnMatchRegular)) return MatchStrEx(FFindText, T, MatchCase);
    // An empty search text gives 0 here and so matches no cell.
    const Integer Found = FFindText.empty() ? 0 : Pos(FFindText, T);
    const bool Start = P.contains(fnMatchStart) ? Found == 1 : Found > 0;
    const bool Full = !P.contains(fnMatchFull) || FFindText == T;
    return Start && Full;
}

TPoint TRedIzevozUvuv::FindInternal(TPoint Start, const String& Text, const WideString& WideText, bool Wide,
                                    TFindParameters Params) {
    const TPoint None{-1, -1};
    // MatchCell and FindNext read this kept state, which is stored even when the search returns
    // early below.
    FFindParams = Params;
    const bool MatchCase = Params.contains(fnMatchCase);
    FFindText = MatchCase ? Text : AnsiUpperCase(Text);
    FFindWideText = MatchCase ? WideText : WideUpperCase(WideText);
    if (ColCount() == FixedCols() || ColCount() == 0 || RowCount() == FixedRows() || RowCount() == 0) return None;

    const TRect Region = FillRegion(Params.contains(fnIncludeFixed));
    int C0 = Region.Left, C1 = Region.Right, R0 = Region.Top, R1 = Region.Bottom;
    // The column range now runs over real indexes, which is why MatchCell skips the mapping under
    // this flag.
    if (Params.contains(fnIncludeHiddenColumns)) C1 += NumHiddenColumns();
    const bool Fresh = Start.X == -1 && Start.Y == -1;
    if (Params.contains(fnFindInCurrentRow)) {
        // The range shrinks to the cursor's row, and a given start is moved into it; a fresh start
        // keeps its -1, -1 mark.
        R0 = R1 = Row();
        if (!Fresh) Start.Y = Row();
    }
    if (Params.contains(fnFindInCurrentCol)) {
        C0 = C1 = Col();
        if (!Fresh) Start.X = Col();
    }
    // Past this point Width and N are at least 1, so the divisions by Width in the loop are
    // defined.
    if (C0 > C1 || R0 > R1) return None;

    // The cells in search order are numbered 0 .. N - 1: the major index runs over rows
    // (row by row) or columns, the minor one along them.
    const bool ByRow = Params.contains(fnDirectionLeftRight), Backward = Params.contains(fnBackward);
    const int MajorLo = ByRow ? R0 : C0, MajorHi = ByRow ? R1 : C1;
    const int MinorLo = ByRow ? C0 : R0, MinorHi = ByRow ? C1 : R1;
    const int Width = MinorHi - MinorLo + 1;
    // With columns 1..3 and rows 1..4 searched row by row, Width is 3 and N is 12. A forward start
    // at column 2, row 2 gives First = 3 + 1 + 1 = 5, which decodes to column 3, row 2; backward
    // gives 3, column 1 of that row. The start cell itself is not tested again.
    const int N = (MajorHi - MajorLo + 1) * Width;
    const int Major = ByRow ? Start.Y : Start.X, Minor = ByRow ? Start.X : Start.Y;
    int First;  // the first cell to test, -1 or N when there is none
    if (!Backward) {
        // A start past both far edges begins again at the first cell, while one past the major
        // range only gets N, and the loop does not run.
        if (Fresh || (Start.X > C1 && Start.Y > R1) || Major < MajorLo)
            First = 0;
        else if (Major > MajorHi)
            First = N;
        else if (Minor < MinorLo)
            First = (Major - MajorLo) * Width;
        else if (Minor >= MinorHi)
            First = (Major - MajorLo + 1) * Width;
        else
            First = (Major - MajorLo) * Width + Minor - MinorLo + 1;
    } else {
        if (Fresh || (Start.X < C0 && Start.Y < R0) || Major > MajorHi)
            First = N - 1;
        else if (Major < MajorLo)
            First = -1;
        else if (Minor > MinorHi)
            First = (Major - MajorLo) * Width + Width - 1;
        else if (Minor <= MinorLo)
            First = (Major - MajorLo) * Width - 1;
        else
            First = (Major - MajorLo) * Width + Minor - MinorLo - 1;
    }
    const int Step = Backward ? -1 : 1;
    // The walk ends at the edge and does not wrap round.
    for (int i = First; i >= 0 && i < N; i += Step) {
        const int Ma = MajorLo + i / Width, Mi = MinorLo + i % Width;
        const int ACol = ByRow ? Mi : Ma, ARow = ByRow ? Ma : Mi;
        if (!MatchCell(ACol, ARow, Wide)) continue;
        FLastFound = TPoint{ACol, ARow};
        if (Params.contains(fnAutoGoto)) {
            SetRow(ARow);
            SetCol(ACol);
        }
        return FLastFound;
    }
    return None;
}

TPoint TRedIzevozUvuv::Find(TPoint Start, const String& Text, TFindParameters Params) {
    return FindInternal(Start, Text, WideString(), false, Params);
}

TPoint TRedIzevozUvuv::FindWide(TPoint Start, const WideString& Text, TFindParameters Params) {
    return FindInternal(Start, String(), Text, true, Params);
}

TPoint TRedIzevozUvuv::FindFirst(const String& Text, TFindParameters Params) {
    FLastFound = Find(TPoint{-1, -1}, Text, Params);
    return FLastFound;
}

TPoint TRedIzevozUvuv::FindNext() {
    // After a miss FLastFound is -1, -1, so the next call starts afresh from the first cell in
    // search order.
    FLastFound = Find(FLastFound, FFindText, FFindParams);
    return FLastFound;
}
