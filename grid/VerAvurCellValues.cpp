// Typed views of cell texts (integers, numbers, dates, times, markup control values) and
// the per-cell settings kept in a cell's record, with the row-wide colour setters.
#include "grid/VerAvur.h"
#include "grid/VerObjControlList.h"
#include "grid/VerUtilText.h"
#include "grid/Zozuzori.h"
#include "platform/rtl/Convert.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/StrUtils.h"
#include "platform/ui/Controls.h"

namespace {

// Converts cell texts to and from typed values, and reads and changes the settings kept in a
// cell's record. The typed getters parse the text at each call and the setters format a value back
// into it, so the text itself holds the value. The setting getters mostly read through
// CellSettings and give a default where the cell has no record, while the setters change the
// record and, where the look of the cell depends on it, repaint. SetColors first tries a record
// shared between cells, and SetRowColor drops records left with nothing but defaults.
bool CellValueIsBlankSeparator(char C) { return C == ' ' || C == '\xA0'; }

// A cell text as one number: blanks around it, parentheses or a sign, the locale's
// currency sign in front and its thousands separators inside are allowed; anything else
// makes it no number. A blank and a no-break space count as the same thousands
// separator, as users type either.
bool ReadCellFloat(const String& Text, double& Value) {
    String T = Trim(Text);
    // Blank text and a lone minus read as 0. A lone plus does not: its sign is erased further
    // down, N stays empty and the read fails.
    if (T.empty() || T == "-") {
        Value = 0;
        return true;
    }
    bool Negative = false;
    // Accounting style: "(12.5)" reads as -12.5. Empty parentheses leave no digits and fail at the
    // check before Val.
    if (T.size() >= 2 && T.front() == '(' && T.back() == ')') {
        Negative = true;
        T = Trim(T.substr(1, T.size() - 2));
    }
    if (!T.empty() && (T[0] == '-' || T[0] == '+')) {
        // The sign toggles the flag set by the parentheses, so "(-5)" reads as 5.
        if (T[0] == '-') Negative = !Negative;
        T.erase(0, 1);
    }
    // The currency sign is looked for after the number's sign. With "$" as currency, "-$5" reads
    // as -5, but "$-5" leaves a minus in front and is refused.
    if (!CurrencyString.empty() && T.starts_with(CurrencyString)) T = TrimLeft(T.substr(CurrencyString.size()));
    String N;
    for (char C : T) {
        // Val expects a point whatever the locale. With a comma as decimal and a point as
        // thousands separator, "1.234,5" becomes "1234.5".
        if (C == DecimalSeparator) {
            N.push_back('.');
            continue;
        }
        if (C == ThousandSeparator ||
            (CellValueIsBlankSeparator(C) && CellValueIsBlankSeparator(ThousandSeparator)))
            continue;
        N.push_back(C);
    }
    // Val takes a sign of its own, so the first character must already be a digit or a point here;
    // otherwise "--5" would pass with its second minus.
    if (N.empty() || !((N[0] >= '0' && N[0] <= '9') || N[0] == '.')) return false;
    double V = 0;
    Integer Code = 0;
    Val(N, V, Code);
    // Val reports the position of the first character it cannot use, and 0 for success. Value is
    // assigned only after this test, so a refused text leaves the caller's variable as it was.
    if (Code != 0) return false;
    Value = Negative ? -V : V;
    return true;
}

}  // namespace

// ---- typed values ----

Integer TRedIzevozUvuv::Ints(int ACol, int ARow) {
    const String S = GetCellEx(ACol, ARow);
    // The text is not trimmed for this test, so a cell of blanks alone is an error here, although
    // Floats reads it as 0.
    if (S.empty() || S == "-") return 0;
    // Hexadecimal numbers carry no sign.
    const String T = TrimLeft(S);
    // Stops "-$1F", "+x1F" and "-0x1F" before the conversion, while an unsigned "$1F" goes on to
    // TryStrToInt. The size tests keep T[1] and T[2] within the text.
    const bool SignedHex = T.size() > 1 && (T[0] == '-' || T[0] == '+') &&
                           (T[1] == '$' || T[1] == 'x' || T[1] == 'X' ||
                            (T.size() > 2 && T[1] == '0' && (T[2] == 'x' || T[2] == 'X')));
    Integer Value = 0;
    if (SignedHex || !TryStrToInt(S, Value)) throw EVerAvurError("Cell does not contain integer value");
    return Value;
}

void TRedIzevozUvuv::SetInts(int ACol, int ARow, Integer Value) { SetCellEx(ACol, ARow, IntToStr(Value)); }

double TRedIzevozUvuv::Floats(int ACol, int ARow) {
    double Value = 0;
    // A blank cell gives 0; the exception is for text that ReadCellFloat refuses.
    if (!ReadCellFloat(GetCellEx(ACol, ARow), Value)) throw EVerAvurError("Cell does not contain a float value");
    return Value;
}

void TRedIzevozUvuv::SetFloats(int ACol, int ARow, double Value) {
    // The cell keeps the formatted text, so digits that FFloatFormat leaves out are gone when
    // Floats reads the value back.
    SetCellEx(ACol, ARow, Format(FFloatFormat, Value));
}

// As Floats, by real row: a hidden row's text is read from its record.
double TRedIzevozUvuv::AllFloats(int ACol, int ARow) {
    double Value = 0;
    if (!ReadCellFloat(GetCellsEx(ACol, ARow), Value)) throw EVerAvurError("Cell does not contain a float value");
    return Value;
}

void TRedIzevozUvuv::SetAllFloats(int ACol, int ARow, double Value) {
    SetCellsEx(ACol, ARow, Format(FFloatFormat, Value));
}

// Unlike Ints and Floats, there is no case for an empty cell: the text goes straight to StrToDate,
// which raises a conversion error for anything that is no date.
TDateTime TRedIzevozUvuv::Dates(int ACol, int ARow) { return StrToDate(GetCellEx(ACol, ARow)); }
void TRedIzevozUvuv::SetDates(int ACol, int ARow, TDateTime Value) { SetCellEx(ACol, ARow, DateToStr(Value)); }
TDateTime TRedIzevozUvuv::Times(int ACol, int ARow) { return StrToTime(GetCellEx(ACol, ARow)); }
void TRedIzevozUvuv::SetTimes(int ACol, int ARow, TDateTime Value) { SetCellEx(ACol, ARow, TimeToStr(Value)); }

String TRedIzevozUvuv::CtrlVal(int ACol, int ARow, const String& Name) {
    String Value;
    GetControlValue(GetCellEx(ACol, ARow), Name, Value);
    return Value;
}

void TRedIzevozUvuv::SetCtrlVal(int ACol, int ARow, const String& Name, const String& Value) {
    String S = GetCellEx(ACol, ARow);
    // S is a copy of the cell's text, so the cell changes only when SetControlValue returns true.
    if (SetControlValue(S, Name, Value)) SetCellEx(ACol, ARow, S);
}

String TRedIzevozUvuv::StrippedCell(int ACol, int ARow) { return HTMLStrip(GetCellEx(ACol, ARow)); }

bool TRedIzevozUvuv::IsWideCell(int ACol, int ARow) { return GetCellEx(ACol, ARow).starts_with("|\\"); }

// ---- cell settings ----

TColor TRedIzevozUvuv::Colors(int ACol, int ARow) {
    // A cell without a record reports clNone, the same value CellRecordIsPlain takes as the
    // default.
    const TCellProperties* P = CellSettings(ACol, ARow);
    return P != nullptr ? P->BrushColor() : clNone;
}

void TRedIzevozUvuv::SetColors(int ACol, int ARow, TColor Value) {
    // A cell holding no more than a colour and a comment shares the record of that pair.
    TSharedCellView Key;
    // Key is filled with the settings the cell has now. Replacing only its Brush keeps the comment
    // when the matching shared record is looked up.
    if (ACol >= 0 && ARow >= 0 && SharedSettingsOf(ACol, ARow, Key)) {
        Key.Brush = Value;
        if (TCellProperties* Shared = SharedRecordOf(Key, ACol)) {
            PutSharedRecord(ACol, ARow, Shared);
            RepaintCell(ACol, ARow);
            // The column may be displayed at another index, in which case both positions are
            // repainted.
            if (DisplColIndex(ACol) != ACol) RepaintCell(DisplColIndex(ACol), ARow);
            return;
        }
    }
    // Reached for negative coordinates, for cells with further settings and when no shared record
    // is to be had.
    GetCellProperties(ACol, ARow)->SetBrushColor(Value);
    RepaintCell(DisplColIndex(ACol), ARow);
}

TColor TRedIzevozUvuv::ColorsTo(int ACol, int ARow) {
    const TCellProperties* P = CellSettings(ACol, ARow);
    return P != nullptr ? P->BrushColorTo() : clNone;
}

void TRedIzevozUvuv::SetColorsTo(int ACol, int ARow, TColor Value) {
    // No sharing is tried here: a shared record stands for a brush colour and a comment, so this
    // setting goes through GetCellProperties.
    GetCellProperties(ACol, ARow)->SetBrushColorTo(Value);
    RepaintCell(DisplColIndex(ACol), ARow);
}

TColor TRedIzevozUvuv::FontColors(int ACol, int ARow) {
    const TCellProperties* P = CellSettings(ACol, ARow);
    return P != nullptr ? P->FontColor() : clNone;
}

void TRedIzevozUvuv::SetFontColors(int ACol, int ARow, TColor Value) {
    GetCellProperties(ACol, ARow)->SetFontColor(Value);
    RepaintCell(DisplColIndex(ACol), ARow);
}

TFontStyles TRedIzevozUvuv::FontStyles(int ACol, int ARow) {
    const TCellProperties* P = CellSettings(ACol, ARow);
    return P != nullptr ? P->FontStyle() : TFontStyles{};
}

void TRedIzevozUvuv::SetFontStyles(int ACol, int ARow, TFontStyles Value) {
    GetCellProperties(ACol, ARow)->SetFontStyle(Value);
    RepaintCell(DisplColIndex(ACol), ARow);
}

String TRedIzevozUvuv::FontNames(int ACol, int ARow) {
    const TCellProperties* P = CellSettings(ACol, ARow);
    return P != nullptr ? P->FontName() : String();
}

void TRedIzevozUvuv::SetFontNames(int ACol, int ARow, const String& Value) {
    GetCellProperties(ACol, ARow)->SetFontName(Value);
    RepaintCell(DisplColIndex(ACol), ARow);
}

int TRedIzevozUvuv::FontSizes(int ACol, int ARow) {
    const TCellProperties* P = CellSettings(ACol, ARow);
    // Size 0 stands for no size set, and CellRecordIsPlain relies on the same value.
    return P != nullptr ? P->FontSize() : 0;
}

void TRedIzevozUvuv::SetFontSizes(int ACol, int ARow, int Value) {
    GetCellProperties(ACol, ARow)->SetFontSize(Value);
    RepaintCell(DisplColIndex(ACol), ARow);
}

TAlignment TRedIzevozUvuv::Alignments(int ACol, int ARow) {
    const TCellProperties* P = CellSettings(ACol, ARow);
    return P != nullptr ? P->Alignment() : taLeftJustify;
}

void TRedIzevozUvuv::SetAlignments(int ACol, int ARow, TAlignment Value) {
    GetCellProperties(ACol, ARow)->SetAlignment(Value);
    RepaintCell(DisplColIndex(ACol), ARow);
}

bool TRedIzevozUvuv::ReadOnly(int ACol, int ARow) { return GetCellProperties(ACol, ARow)->ReadOnly(); }

void TRedIzevozUvuv::SetReadOnly(int ACol, int ARow, bool Value) { GetCellProperties(ACol, ARow)->SetReadOnly(Value); }

TControl* TRedIzevozUvuv::CellControls(int ACol, int ARow) {
    const TCellProperties* P = CellSettings(ACol, ARow);
    return P != nullptr ? P->Control() : nullptr;
}

void TRedIzevozUvuv::SetCellControls(int ACol, int ARow, TControl* Value) {
    const int Index = FControlList->ControlIndex(ACol, ARow);
    // The old entry goes first, so that setting a control again does not leave two entries for the
    // cell.
    if (Index >= 0) FControlList->RemoveControl(Index);
    if (Value == nullptr) {
        // Asking first avoids fetching a record for a cell that has none just to store a null
        // control.
        if (HasCellProperties(ACol, ARow)) GetCellProperties(ACol, ARow)->SetControl(nullptr);
        return;
    }
    FControlList->AddControl(ACol, ARow, Value);
    GetCellProperties(ACol, ARow)->SetControl(Value);
    // The parent is set before the bounds because CellRect gives coordinates within the grid.
    Value->SetParent(this);
    const TRect R = CellRect(ACol, ARow);
    // The control stays one pixel short at the right and bottom: a cell of 100 by 20 gets a
    // control of 99 by 19.
    Value->SetBounds(R.Left, R.Top, R.Width() - 1, R.Height() - 1);
}

// Col() is the displayed column, and RemapCol turns it into the real one under which the text is
// kept.
String TRedIzevozUvuv::CurrentCell() { return GetGridCell(RemapCol(Col()), Row()); }

void TRedIzevozUvuv::SetCurrentCell(const String& Value) { SetCellEx(RemapCol(Col()), Row(), Value); }

namespace {

// A record whose every setting is at its default and that holds no object says nothing
// a missing record would not say.
bool CellRecordIsPlain(const TCellProperties* P) {
    // SetRowColor discards a record that passes this test, so a setting added to TCellProperties
    // must be tested here too, or clearing a row's colour would lose it. A merged cell fails
    // through its base-cell flag or spans.
    return P->BrushColor() == clNone && P->BrushColorTo() == clNone && P->BrushStyle() == bsSolid &&
           P->FontColor() == clNone && P->FontStyle().empty() && P->FontName().empty() && P->FontSize() == 0 &&
           P->Alignment() == taLeftJustify && P->VAlignment() == vtaTop && !P->WordWrap() && !P->ReadOnly() &&
           P->CellObject() == nullptr && P->GraphicObject() == nullptr && P->Control() == nullptr &&
           P->CalcObject() == nullptr && P->CalcType() == 0 && P->NodeLevel() == 0 && P->Editor() == edNormal &&
           P->BorderWidth() == 0 && P->BorderColor() == 0 && P->IsBaseCell() && P->CellSpanX() == -1 &&
           P->CellSpanY() == -1;
}

}  // namespace

void TRedIzevozUvuv::SetRowColor(int ARow, TColor Color) {
    for (int C = FixedCols(); C < ColCount(); ++C) {
        // Setting a colour gives every cell right of the fixed columns a record, while clearing
        // touches only cells that already have one.
        if (Color != clNone) {
            GetCellProperties(C, ARow)->SetBrushColor(Color);
        } else if (HasCellProperties(C, ARow)) {
            // Only the colour goes: the row's check boxes, merge state and other settings
            // stay with their cells.
            TCellProperties* P = GetCellProperties(C, ARow);
            P->SetBrushColor(clNone);
            // A cell that held only the colour loses its record here, while one with, say, a font
            // size keeps it.
            if (CellRecordIsPlain(P)) SetCellProperties(C, ARow, nullptr);
        }
    }
    InvalidateRow(ARow);
}

void TRedIzevozUvuv::SetRowFontColor(int ARow, TColor Color) {
    for (int C = FixedCols(); C < ColCount(); ++C) GetCellProperties(C, ARow)->SetFontColor(Color);
    // The whole row is repainted once after the loop instead of cell by cell.
    InvalidateRow(ARow);
}
