// CSV text: the writer, the reader and their line-level routines.
#include "grid/editors/VerAvurCSV.h"

#include <algorithm>

#include "grid/VerAvurFooter.h"
#include "grid/VerUtilText.h"
#include "grid/editors/VerAvurFileSupport.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/TextFiles.h"

namespace {

const char CSVQuote = '"';
const char CSVBreakCode = '\x0B';
const char CSVTildeBreak = '~';

// The reader's separator candidates, in the order they are tried.
const char CSVCandidates[] = {',', ';', '#', '\t', '|', '@', '*', '-', '+', '&'};

bool CSVHas(const String& S, char C) { return S.find(C) != String::npos; }

String CSVWrapped(const String& S) { return CSVQuote + S + CSVQuote; }

// Every line break (CR LF, or a CR or LF alone) as the one character Code, so that the
// field stays on its line.
String CSVEncodeBreaks(const String& S, char Code) {
    String Result;
    Result.reserve(S.size());
    for (size_t i = 0; i < S.size(); ++i) {
        if (S[i] == '\r') {
            if (i + 1 < S.size() && S[i + 1] == '\n') ++i;
            Result.push_back(Code);
        } else if (S[i] == '\n') {
            Result.push_back(Code);
        } else {
            Result.push_back(S[i]);
        }
    }
    return Result;
}

// Pairs of double quotes made single; a lone one stays.
String CSVUndoubled(const String& S) {
    if (!CSVHas(S, CSVQuote)) return S;
    return StringReplace(S, "\"\"", "\"", TReplaceFlags{rfReplaceAll});
}

String CSVRestoreBreaks(String S, bool TildeCodes) {
    if (TildeCodes) JavaToLineFeeds(S);
    else CSVToLineFeeds(S);
    return S;
}

// The closing quote of a quoted field whose text starts at From: the last quote of the
// first run of an odd number of quotes that is followed by more text, or the line's
// last character when that is a quote; npos when there is none.
size_t CSVClosingQuote(const String& Line, size_t From) {
    const size_t N = Line.size();
    size_t i = From;
    while (i < N) {
        if (Line[i] != CSVQuote) {
            ++i;
            continue;
        }
        size_t End = i;
        while (End < N && Line[End] == CSVQuote) ++End;
        if (End == N || (End - i) % 2 == 1) return End - 1;
        i = End;
    }
    return String::npos;
}

// How often Ch stands unpaired in S: each run of an odd number of Ch followed by other
// text counts once, and a run at the end of S counts once whatever its length.
int CSVSingleCount(char Ch, const String& S) {
    int Count = 0;
    size_t i = 0;
    while (i < S.size()) {
        if (S[i] != Ch) {
            ++i;
            continue;
        }
        size_t End = i;
        while (End < S.size() && S[End] == Ch) ++End;
        if (End == S.size() || (End - i) % 2 == 1) ++Count;
        i = End;
    }
    return Count;
}

int CSVAllCount(char Ch, const String& S) { return int(std::count(S.begin(), S.end(), Ch)); }

// The candidate counted equally often in both lines and more often than any earlier
// one; #0 when none is.
char CSVEqualCounts(const String& First, const String& Second, int (*Count)(char, const String&)) {
    char Found = '\0';
    int Best = 0;
    for (char C : CSVCandidates) {
        const int A = Count(C, First);
        if (A == Count(C, Second) && A > Best) {
            Found = C;
            Best = A;
        }
    }
    return Found;
}

TCSVOptions GridCSVOptions(TRedIzevozUvuv& Grid) {
    TCSVOptions Options;
    Options.Separator = Grid.CSVSeparator() != '\0' ? Grid.CSVSeparator() : ',';
    Options.QuoteEmpty = Grid.CSVQuoteEmpty();
    Options.QuoteAll = Grid.CSVQuoteAll();
    Options.TildeCodes = Grid.CSVTildeCodes();
    return Options;
}

// The first two lines of the file (empty when it has fewer).
void CSVFirstLines(const String& FileName, String& First, String& Second) {
    TextFile F;
    if (!OpenGridFile(F, FileName)) throw EVerAvurError("Cannot open file " + FileName);
    if (!Eof(F)) ReadLn(F, First);
    if (!Eof(F)) ReadLn(F, Second);
    CloseFile(F);
}

int CSVLineCount(const String& FileName) {
    TextFile F;
    if (!OpenGridFile(F, FileName)) throw EVerAvurError("Cannot open file " + FileName);
    int Lines = 0;
    String Line;
    while (!Eof(F)) {
        ReadLn(F, Line);
        ++Lines;
    }
    CloseFile(F);
    return Lines;
}

}  // namespace

String CSVField(const String& Text, const TCSVOptions& Options) {
    String T = CSVQuotes(Text);
    const bool HasSeparator = CSVHas(T, Options.Separator);
    bool Quoted = false;
    if (Options.QuoteAll || (!HasSeparator && CSVHas(T, CSVQuote))) {
        T = CSVWrapped(T);
        Quoted = true;
    }
    if (T.empty()) {
        if (Options.TildeCodes) return "^";
        return Options.QuoteEmpty ? "\"\"" : "";
    }
    const bool HasBreak = CSVHas(T, '\r') || CSVHas(T, '\n');
    if (HasBreak) T = CSVEncodeBreaks(T, Options.TildeCodes ? CSVTildeBreak : CSVBreakCode);
    if (!Quoted && (HasSeparator || HasBreak)) T = CSVWrapped(T);
    return T;
}

char DetectCSVSeparator(const String& First, const String& Second) {
    char Found = CSVEqualCounts(First, Second, CSVSingleCount);
    if (Found == '\0') Found = CSVEqualCounts(First, Second, CSVAllCount);
    if (Found != '\0') return Found;
    int Best = 0;
    for (char C : CSVCandidates) {
        const int Most = std::max(CSVAllCount(C, First), CSVAllCount(C, Second));
        if (Most > Best) {
            Found = C;
            Best = Most;
        }
    }
    return Found;
}

std::vector<String> SplitCSVLine(const String& Line, char Separator, bool TildeCodes) {
    std::vector<String> Cells;
    size_t P = 0;
    if (Separator != '\0') {
        while (Line.find(Separator, P) != String::npos) {
            String Field;
            if (Line[P] == CSVQuote) {
                const size_t Close = CSVClosingQuote(Line, P + 1);
                if (Close != String::npos) {
                    Field = CSVUndoubled(Line.substr(P + 1, Close - P - 1));
                    P = Close + 1;
                } else {
                    ++P;  // never closed: an empty field
                }
                const size_t Next = Line.find(Separator, P);
                if (Next != String::npos) P = Next + 1;
            } else {
                const size_t Next = Line.find(Separator, P);
                Field = DoubleToSingleChar(CSVQuote, Line.substr(P, Next - P));
                P = Next + 1;
            }
            Cells.push_back(CSVRestoreBreaks(Field, TildeCodes));
        }
    }
    if (P < Line.size()) {
        String Rest = Line.substr(P);
        if (Rest.front() == CSVQuote) Rest.erase(0, 1);
        if (!Rest.empty() && Rest.back() == CSVQuote) Rest.pop_back();
        Cells.push_back(CSVRestoreBreaks(CSVUndoubled(Rest), TildeCodes));
    }
    return Cells;
}

void SaveToCSV(TRedIzevozUvuv& Grid, const String& FileName) { OutputToCSV(Grid, FileName, false); }

void AppendToCSV(TRedIzevozUvuv& Grid, const String& FileName) { OutputToCSV(Grid, FileName, true); }

void OutputToCSV(TRedIzevozUvuv& Grid, const String& FileName, bool Append) {
    const TCSVOptions Options = GridCSVOptions(Grid);
    const bool Hidden = Grid.ExportHiddenCells();
    const int FirstCol = Grid.GetSaveStartCol();
    const int LastCol = Grid.GetSaveEndCol() + (Hidden ? Grid.NumHiddenColumns() : 0);
    TextFile F;
    if (Append) AppendText(F, FileName, "Cannot Create file ");
    else CreateText(F, FileName, "Cannot Create file ");
    {
        TExportRun Run(Grid);
        int Last = -1;
        for (int r = Grid.GetSaveStartRow(); r <= Grid.GetSaveEndRow(); ++r) {
            Grid.ExportNotification(esExportNewRow, r);
            String Line;
            for (int c = FirstCol; c <= LastCol; ++c) {
                if (c > FirstCol) Line.push_back(Options.Separator);
                String T = ExportedText(Grid, Hidden ? c : Grid.RemapCol(c), r);
                if (Grid.OemConvert()) StringToOem(T);
                Line += CSVField(T, Options);
            }
            WriteLn(F, Line);
            ReportProgress(Grid, Last, r, Grid.RowCount() - 1);
        }
    }
    CloseFile(F);
}

void LoadFromCSV(TRedIzevozUvuv& Grid, const String& FileName) { InputFromCSV(Grid, FileName, false); }

void InsertFromCSV(TRedIzevozUvuv& Grid, const String& FileName) { InputFromCSV(Grid, FileName, true); }

void InputFromCSV(TRedIzevozUvuv& Grid, const String& FileName, bool Insert) {
    const bool Fixed = Grid.ExportFixedCells();
    const int ColOffset = Fixed ? 0 : Grid.FixedCols(), RowOffset = Fixed ? 0 : Grid.FixedRows();
    TextFile F;
    if (!OpenGridFile(F, FileName)) throw EVerAvurError("Cannot open file " + FileName);

    // With a floating footer shown, the new rows go in above the footer row.
    int Row = RowOffset;
    const bool Footer = Insert && Grid.FloatingFooter() != nullptr && Grid.FloatingFooter()->Visible();
    std::vector<String> Kept;
    if (Insert) {
        Row = Grid.RowCount();
        if (Footer) {
            Row = Grid.RowCount() - 1;
            for (int c = 0; c < Grid.AllColCount(); ++c) {
                Kept.push_back(Grid.Cells(c, Row));
                Grid.SetCells(c, Row, "");
            }
        }
    }

    char Separator = Grid.CSVSeparator();
    if (Separator == '\0') {
        String First, Second;
        CSVFirstLines(FileName, First, Second);
        Separator = DetectCSVSeparator(First, Second);
    }
    int Lines = 0;
    if (Grid.OnFileProgress) {
        Lines = CSVLineCount(FileName);
        Grid.SetRowCount(Insert ? Grid.RowCount() + Lines : RowOffset + Lines + Grid.FixedFooters());
    }

    int Last = -1, Read = 0;
    String Line;
    while (!Eof(F)) {
        ReadLn(F, Line);
        if (Grid.OemConvert()) OemToString(Line);
        if (Row >= Grid.RowCount() - Grid.FixedFooters()) Grid.SetRowCount(Row + 1000);
        int Col = ColOffset;
        for (const String& Cell : SplitCSVLine(Line, Separator, Grid.CSVTildeCodes())) {
            if (Grid.ColCount() < Col + 1) Grid.SetColCount(Col + 1);
            Grid.LoadCell(Col, Row, Cell);
            ++Col;
        }
        ++Row;
        ++Read;
        if (Lines > 0) ReportProgress(Grid, Last, Read, Lines);
    }
    CloseFile(F);

    Grid.SetRowCount(Row + Grid.FixedFooters());
    if (Footer)
        for (int c = 0; c < int(Kept.size()) && c < Grid.AllColCount(); ++c)
            Grid.SetCells(c, Grid.RowCount() - 1, Kept[size_t(c)]);
    NotifyLoaded(Grid);
}
