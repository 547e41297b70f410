// Fuzz target for the CSV format's lines. The first byte chooses the separator (one of
// the reader's candidates) and the settings; the rest is read as a file's lines, and
// cut at byte 31 into cell texts for the writer:
// - any line splits without fault, and the separator found from the first two lines is
//   the one the plain counting routines give;
// - the cells written as one line make a line without line breaks that reads back as
//   the same cells (line breaks as CR LF), unless a cell holds the line-break code
//   itself.
#include <cstdlib>
#include <vector>

#include "grid/VerUtilText.h"
#include "grid/editors/VerAvurCSV.h"

namespace {

const char Candidates[] = {',', ';', '#', '\t', '|', '@', '*', '-', '+', '&'};

char ReferenceSeparator(const String& First, const String& Second) {
    for (auto Count : {NumSingleChar, NumChar}) {
        char Found = '\0';
        int Best = 0;
        for (char C : Candidates) {
            const int A = Count(C, First);
            if (A == Count(C, Second) && A > Best) {
                Found = C;
                Best = A;
            }
        }
        if (Found != '\0') return Found;
    }
    char Found = '\0';
    int Best = 0;
    for (char C : Candidates) {
        const int Most = std::max(NumChar(C, First), NumChar(C, Second));
        if (Most > Best) {
            Found = C;
            Best = Most;
        }
    }
    return Found;
}

// Lines as the text-file reader gives them: ended by CR LF, LF or CR.
std::vector<String> FileLines(const String& Text) {
    std::vector<String> Lines;
    String Line;
    for (size_t i = 0; i < Text.size(); ++i) {
        if (Text[i] == '\r' || Text[i] == '\n') {
            if (Text[i] == '\r' && i + 1 < Text.size() && Text[i + 1] == '\n') ++i;
            Lines.push_back(Line);
            Line.clear();
        } else {
            Line.push_back(Text[i]);
        }
    }
    if (!Line.empty()) Lines.push_back(Line);
    return Lines;
}

// Every line break (CR LF, a CR or a LF alone) as CR LF.
String NormalBreaks(const String& S) {
    String Result;
    for (size_t i = 0; i < S.size(); ++i) {
        if (S[i] == '\r' || S[i] == '\n') {
            if (S[i] == '\r' && i + 1 < S.size() && S[i + 1] == '\n') ++i;
            Result += "\r\n";
        } else {
            Result.push_back(S[i]);
        }
    }
    return Result;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    TCSVOptions Options;
    Options.Separator = Candidates[(data[0] & 0x0F) % 10];
    Options.TildeCodes = (data[0] & 0x10) != 0;
    Options.QuoteAll = (data[0] & 0x20) != 0;
    Options.QuoteEmpty = (data[0] & 0x40) != 0;
    const String Text(reinterpret_cast<const char*>(data) + 1, size - 1);

    const std::vector<String> Lines = FileLines(Text);
    const String First = Lines.size() > 0 ? Lines[0] : String(), Second = Lines.size() > 1 ? Lines[1] : String();
    const char Found = DetectCSVSeparator(First, Second);
    if (Found != ReferenceSeparator(First, Second)) std::abort();
    for (const String& Line : Lines) {
        (void)SplitCSVLine(Line, Found, Options.TildeCodes);
        (void)SplitCSVLine(Line, Options.Separator, Options.TildeCodes);
    }

    std::vector<String> Cells(1);
    for (char C : Text) {
        if (C == '\x1F') Cells.emplace_back();
        else Cells.back().push_back(C);
    }
    String Line;
    bool Codes = false;
    for (size_t i = 0; i < Cells.size(); ++i) {
        if (i > 0) Line.push_back(Options.Separator);
        Line += CSVField(Cells[i], Options);
        Codes = Codes || (Options.TildeCodes ? Cells[i].find('~') != String::npos || Cells[i] == "^"
                                             : Cells[i].find('\x0B') != String::npos);
    }
    if (Line.find('\r') != String::npos || Line.find('\n') != String::npos) std::abort();
    if (Codes) return 0;
    std::vector<String> Read = SplitCSVLine(Line, Options.Separator, Options.TildeCodes);
    if (Read.size() + 1 == Cells.size() && Cells.back().empty()) Read.emplace_back();  // an empty last field
    if (Read.size() != Cells.size()) std::abort();
    for (size_t i = 0; i < Cells.size(); ++i)
        if (Read[i] != NormalBreaks(Cells[i])) std::abort();
    return 0;
}
