// Settings kept between runs: column widths and column order in the registry store or an
// INI file (ColumnSize), print settings in an INI file.
#include <memory>

#include "grid/VerAvur.h"
#include "grid/VerObjColumnSize.h"
#include "grid/VerObjIntList.h"
#include "grid/VerObjPrintSettings.h"
#include "grid/VerUtilText.h"
#include "platform/rtl/Convert.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/Registry.h"

namespace {

// The storage ColumnSize names, or null when no key or section is set or the grid is
// being designed.
std::unique_ptr<TCustomIniFile> OpenColumnStore(TRedIzevozUvuv& Grid) {
    // The four column load and save methods all come through here and do nothing when they get
    // null.
    TColumnSize* Size = Grid.ColumnSize();
    if (Size->Key().empty() || Size->Section().empty() || Grid.ComponentState().contains(csDesigning))
        return nullptr;
    // For an INI file the key is the file name, otherwise it is the registry path; callers see the
    // same interface either way.
    if (Size->Location() == clIniFile) return std::make_unique<TIniFile>(Size->Key());
    return std::make_unique<TRegistryIniFile>(Size->Key());
}

// The stored order entries Pos0, Pos1, ... up to Count, those that are set.
void ReadStoredOrder(TCustomIniFile& Store, const String& Section, int Count, TIntList& List) {
    List.Clear();
    for (int i = 0; i < Count; ++i) {
        // -1 stands for a missing entry, and missing entries are skipped rather than kept as gaps:
        // Pos0=2, no Pos1 and Pos2=0 give the list 2, 0. A caller notices the gap only by the
        // shorter count.
        int Value = Store.ReadInteger(Section, "Pos" + IntToStr(i), -1);
        if (Value != -1) List.Add(Value);
    }
}

String YesNo(bool Value) { return Value ? "Y" : "N"; }

// The prefix keeps several fonts apart in one section: "HeaderFont" gives HeaderFontName,
// HeaderFontSize and so on. ReadFontSettings must use the same names.
void WriteFontSettings(TIniFile& Ini, const String& Section, const String& Prefix, TFont* Font) {
    Ini.WriteString(Section, Prefix + "Name", Font->Name());
    Ini.WriteInteger(Section, Prefix + "Size", Font->Size());
    // Only the four lowest style bits are stored, and ReadFontSettings applies the same mask to
    // what it reads.
    Ini.WriteInteger(Section, Prefix + "Style", int(Font->Style().bits() & 15));
    Ini.WriteInteger(Section, Prefix + "Color", int(Font->Color()));
}

// The stored style replaces the font's style: a setting that could only add bits would
// never clear bold or italic again.
void ReadFontSettings(TIniFile& Ini, const String& Section, const String& Prefix, TFont* Font) {
    Font->SetName(Ini.ReadString(Section, Prefix + "Name", "Arial"));
    Font->SetSize(Ini.ReadInteger(Section, Prefix + "Size", 10));
    Font->SetStyle(TFontStyles::fromBits(std::uint64_t(Ini.ReadInteger(Section, Prefix + "Style", 0)) & 15));
    Font->SetColor(Cardinal(Ini.ReadInteger(Section, Prefix + "Color", 0)));
}

// A missing, zero or out-of-range number becomes ppNone, so a damaged entry never reaches the
// cast: 6 is taken as it is, 7 gives ppNone.
TPrintPosition StoredPosition(TIniFile& Ini, const String& Section, const String& Name) {
    int Value = Ini.ReadInteger(Section, Name, 0);
    return Value >= 1 && Value <= 6 ? TPrintPosition(Value) : ppNone;
}

}  // namespace

void TRedIzevozUvuv::SaveColSizes() {
    std::unique_ptr<TCustomIniFile> Store = OpenColumnStore(*this);
    if (!Store) return;
    // Widths are stored under the column's index, so they belong to a place in the grid and not to
    // a column's content.
    for (int i = 0; i < ColCount(); ++i) Store->WriteInteger(FColumnSize->Section(), "Col" + IntToStr(i), ColWidths(i));
    Store->UpdateFile();
}

void TRedIzevozUvuv::LoadColSizes() {
    std::unique_ptr<TCustomIniFile> Store = OpenColumnStore(*this);
    if (!Store) return;
    for (int i = 0; i < ColCount(); ++i) {
        // The current width is the default, so a column without an entry keeps its width and the
        // setter is not called for it.
        int Width = Store->ReadInteger(FColumnSize->Section(), "Col" + IntToStr(i), ColWidths(i));
        if (Width != ColWidths(i)) SetColWidths(i, Width);
    }
}

void TRedIzevozUvuv::SaveColPositions() {
    std::unique_ptr<TCustomIniFile> Store = OpenColumnStore(*this);
    if (!Store) return;
    // Each entry is written under its index in FColumnOrder; LoadColPositions accepts them only if
    // there are as many as the grid has columns.
    for (int i = 0; i < FColumnOrder->Count(); ++i)
        Store->WriteInteger(FColumnSize->Section(), "Pos" + IntToStr(i), FColumnOrder->GetInteger(i));
    Store->UpdateFile();
}

void TRedIzevozUvuv::LoadColPositions() {
    std::unique_ptr<TCustomIniFile> Store = OpenColumnStore(*this);
    if (!Store) return;
    const String& Section = FColumnSize->Section();
    // Without Pos0 no order was stored, and the columns stay as they are.
    if (Store->ReadInteger(Section, "Pos0", -1) == -1) return;
    TIntList Stored(0, 0);
    ReadStoredOrder(*Store, Section, ColCount(), Stored);
    // Only a complete order of the shown columns is applied; anything else is ignored.
    if (Stored.Count() != ColCount()) return;
    // With the count already equal to ColCount(), entries that are in range and free of duplicates
    // must form a permutation. The search below relies on this to find each column exactly once.
    std::vector<bool> Seen(size_t(ColCount()), false);
    for (int k = 0; k < Stored.Count(); ++k) {
        int Entry = Stored[k];
        if (Entry < 0 || Entry >= ColCount() || Seen[size_t(Entry)]) return;
        Seen[size_t(Entry)] = true;
    }
    // FColumnOrder first gets the inverse of the stored order, the place k at which each column i
    // is stored: 2, 0, 1 becomes 1, 2, 0. ResetColumnOrder works from the list in this state, so
    // it has to be filled before the call.
    FColumnOrder->Clear();
    for (int i = 0; i < ColCount(); ++i)
        for (int k = 0; k < Stored.Count(); ++k)
            if (Stored[k] == i) FColumnOrder->Add(k);
    ResetColumnOrder();
    // The list must end up holding the stored order itself, not its inverse, or the next
    // SaveColPositions would write a different order. In the example it is 2, 0, 1 again.
    ReadStoredOrder(*Store, Section, ColCount(), *FColumnOrder);
}

// Key is the INI file's name here; ColumnSize and its choice of the registry play no part. Entry
// names and value forms must match those LoadPrintSettings reads.
void TRedIzevozUvuv::SavePrintSettings(const String& Key, const String& Section) {
    TIniFile Ini(Key);
    TPrintSettings* P = FPrintSettings.get();
    Ini.WriteInteger(Section, "ColumnSpacing", P->ColumnSpacing());
    Ini.WriteInteger(Section, "RowSpacing", P->RowSpacing());
    Ini.WriteInteger(Section, "TitleSpacing", P->TitleSpacing());
    Ini.WriteInteger(Section, "FixedHeight", P->FixedHeight());
    Ini.WriteInteger(Section, "FixedWidth", P->FixedWidth());
    Ini.WriteString(Section, "Centered", YesNo(P->Centered()));
    Ini.WriteString(Section, "NoAutoSize", YesNo(P->NoAutoSize()));
    Ini.WriteString(Section, "UseFixedHeight", YesNo(P->UseFixedHeight()));
    Ini.WriteString(Section, "UseFixedWidth", YesNo(P->UseFixedWidth()));
    Ini.WriteString(Section, "RepeatFixedRows", YesNo(P->RepeatFixedRows()));
    Ini.WriteString(Section, "RepeatFixedCols", YesNo(P->RepeatFixedCols()));
    // Enumerations are stored as their ordinal numbers, so reordering an enumeration changes the
    // meaning of files already written.
    Ini.WriteInteger(Section, "Borders", int(P->Borders()));
    Ini.WriteInteger(Section, "BorderStyle", int(P->BorderStyle()));
    Ini.WriteInteger(Section, "Date", int(P->Date()));
    Ini.WriteInteger(Section, "PageNr", int(P->PageNr()));
    Ini.WriteInteger(Section, "Title", int(P->Title()));
    Ini.WriteInteger(Section, "Time", int(P->Time()));
    Ini.WriteString(Section, "DateFormat", P->DateFormat());
    Ini.WriteString(Section, "TitleText", P->TitleText());
    Ini.WriteInteger(Section, "FooterSize", P->FooterSize());
    Ini.WriteInteger(Section, "HeaderSize", P->HeaderSize());
    Ini.WriteInteger(Section, "LeftSize", P->LeftSize());
    Ini.WriteInteger(Section, "RightSize", P->RightSize());
    Ini.WriteInteger(Section, "FitToPage", int(P->FitToPage()));
    WriteFontSettings(Ini, Section, "Font", P->Font());
    WriteFontSettings(Ini, Section, "HeaderFont", P->HeaderFont());
    WriteFontSettings(Ini, Section, "FooterFont", P->FooterFont());
    Ini.WriteString(Section, "PageNumSep", P->PageNumSep());
    Ini.WriteString(Section, "PageSuffix", P->PageSuffix());
    Ini.WriteString(Section, "PagePrefix", P->PagePrefix());
    Ini.WriteInteger(Section, "Orientation", int(P->Orientation()));
    // The title lines are joined into one string because an INI value takes a single line. The
    // separator goes only between lines, so no empty line is added at the end, and
    // LoadPrintSettings turns the text back with CLFToLF.
    String Lines;
    for (int i = 0; i < P->TitleLines()->Count(); ++i) {
        if (i > 0) Lines += "\r";
        Lines += (*P->TitleLines())[i];
    }
    Ini.WriteString(Section, "TitleLines", LFToCLF(Lines));
    Ini.UpdateFile();
}

// A missing entry sets the default given here; it does not keep the current setting. Loading from
// a file that does not exist therefore resets nearly everything to these defaults.
void TRedIzevozUvuv::LoadPrintSettings(const String& Key, const String& Section) {
    TIniFile Ini(Key);
    TPrintSettings* P = FPrintSettings.get();
    P->SetColumnSpacing(Ini.ReadInteger(Section, "ColumnSpacing", 20));
    P->SetRowSpacing(Ini.ReadInteger(Section, "RowSpacing", 20));
    P->SetTitleSpacing(Ini.ReadInteger(Section, "TitleSpacing", 20));
    P->SetFixedHeight(Ini.ReadInteger(Section, "FixedHeight", 0));
    P->SetFixedWidth(Ini.ReadInteger(Section, "FixedWidth", 0));
    // Only an exact "Y" counts as true. Centered is the one flag that is on when its entry is
    // missing.
    P->SetCentered(Ini.ReadString(Section, "Centered", "Y") == "Y");
    P->SetNoAutoSize(Ini.ReadString(Section, "NoAutoSize", "N") == "Y");
    P->SetUseFixedHeight(Ini.ReadString(Section, "UseFixedHeight", "N") == "Y");
    P->SetUseFixedWidth(Ini.ReadString(Section, "UseFixedWidth", "N") == "Y");
    P->SetRepeatFixedRows(Ini.ReadString(Section, "RepeatFixedRows", "N") == "Y");
    P->SetRepeatFixedCols(Ini.ReadString(Section, "RepeatFixedCols", "N") == "Y");
    // The range is checked before the cast. A number outside it leaves the current borders alone,
    // whereas a missing entry reads as 0 and is applied; BorderStyle, FitToPage and Orientation
    // follow the same rule.
    int Value = Ini.ReadInteger(Section, "Borders", 0);
    if (Value >= 0 && Value <= 8) P->SetBorders(TPrintBorders(Value));
    Value = Ini.ReadInteger(Section, "BorderStyle", 0);
    if (Value >= 0 && Value <= 6) P->SetBorderStyle(TPenStyle(Value));
    // The four positions go through StoredPosition instead, where a bad number sets ppNone and
    // does not keep the old value.
    P->SetDate(StoredPosition(Ini, Section, "Date"));
    P->SetPageNr(StoredPosition(Ini, Section, "PageNr"));
    P->SetTitle(StoredPosition(Ini, Section, "Title"));
    P->SetTime(StoredPosition(Ini, Section, "Time"));
    P->SetDateFormat(Ini.ReadString(Section, "DateFormat", ""));
    P->SetTitleText(Ini.ReadString(Section, "TitleText", ""));
    P->SetFooterSize(Ini.ReadInteger(Section, "FooterSize", 100));
    P->SetHeaderSize(Ini.ReadInteger(Section, "HeaderSize", 100));
    P->SetLeftSize(Ini.ReadInteger(Section, "LeftSize", 100));
    P->SetRightSize(Ini.ReadInteger(Section, "RightSize", 100));
    Value = Ini.ReadInteger(Section, "FitToPage", 0);
    if (Value >= 0 && Value <= 4) P->SetFitToPage(TFitToPage(Value));
    ReadFontSettings(Ini, Section, "Font", P->Font());
    ReadFontSettings(Ini, Section, "HeaderFont", P->HeaderFont());
    ReadFontSettings(Ini, Section, "FooterFont", P->FooterFont());
    P->SetPageNumSep(Ini.ReadString(Section, "PageNumSep", ""));
    P->SetPageSuffix(Ini.ReadString(Section, "PageSuffix", ""));
    P->SetPagePrefix(Ini.ReadString(Section, "PagePrefix", ""));
    Value = Ini.ReadInteger(Section, "Orientation", 0);
    if (Value == 0 || Value == 1) P->SetOrientation(TPrinterOrientation(Value));
    P->TitleLines()->SetText(CLFToLF(Ini.ReadString(Section, "TitleLines", "")));
}
