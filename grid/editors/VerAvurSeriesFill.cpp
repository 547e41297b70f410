// The fill after a paste into a selection: one value into every cell, or the series the
// first two cells begin (dates and times, whole numbers, floats), or the pasted block
// repeated along a column or row.
#include <functional>

#include "grid/VerUtilText.h"
#include "grid/editors/VerAvurClipboard.h"
#include "platform/rtl/Convert.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/FormatSettings.h"

namespace {

bool SeriesHas(const String& S, char C) { return S.find(C) != String::npos; }

bool SeriesIsTime(const String& S) { return IsDateStr(S) || SeriesHas(S, TimeSeparator); }

// A date, a time or both; false for a text that is none (an impossible day included).
bool SeriesDate(const String& S, TDateTime& Value) {
    return TryStrToDateTime(S, Value) || TryStrToDate(S, Value) || TryStrToTime(S, Value);
}

// Writes each cell of the selection in turn, column by column and top to bottom, the
// value Next gives it (false ends the fill), where the cell may change; the top-left
// cell is not offered to OnClipboardBeforePasteCell.
void SeriesWalk(TRedIzevozUvuv& Grid, const TGridRect& S, const std::function<bool(String&)>& Next, bool NotifyEach) {
    const bool Always = Grid.Navigation()->AllowClipboardAlways();
    for (int c = S.Left; c <= S.Right; ++c)
        for (int r = S.Top; r <= S.Bottom; ++r) {
            String Value;
            if (!Next(Value)) return;
            const int RC = Grid.RemapCol(c);
            if (!Always && !Grid.IsEditable(RC, r)) continue;
            bool Allow = true;
            if (!(c == S.Left && r == S.Top) && Grid.OnClipboardBeforePasteCell)
                Grid.OnClipboardBeforePasteCell(&Grid, c, r, Value, Allow);
            if (!Allow) continue;
            Grid.SetCells(RC, r, Value);
            if (NotifyEach) Grid.PasteNotify(Grid.ClipCopyOrigin(), TGridRect{c, r, c, r}, coCopy);
        }
}

}  // namespace

void PasteSeriesFill(TRedIzevozUvuv& Grid, int N) {
    const TGridRect S = Grid.Selection();
    const bool OneCol = S.Left == S.Right, OneRow = S.Top == S.Bottom;
    auto Text = [&Grid](int ACol, int ARow) { return Grid.Cells(Grid.RemapCol(ACol), ARow); };
    if (N == 1) {
        if (OneCol && OneRow) return;
        const String V = Text(S.Left, S.Top);
        SeriesWalk(Grid, S, [&V](String& Out) { Out = V; return true; }, true);
        return;
    }
    if (N < 2 || !(OneCol || OneRow)) return;
    const String First = Text(S.Left, S.Top);
    const String Second = OneCol ? Text(S.Left, S.Top + 1) : Text(S.Left + 1, S.Top);

    if (SeriesIsTime(First) && SeriesIsTime(Second)) {
        TDateTime T = 0, T2 = 0;
        if (!SeriesDate(First, T) || !SeriesDate(Second, T2)) return;
        Word Y1 = 0, M1 = 0, D1 = 0, Y2 = 0, M2 = 0, D2 = 0;
        DecodeDate(T, Y1, M1, D1);
        DecodeDate(T2, Y2, M2, D2);
        int Dy = int(Y2) - Y1, Dm = int(M2) - M1, Dd = int(D2) - D1;
        // Whole years, months or days only when that part alone moves forward.
        if ((Dy != 0) + (Dm != 0) + (Dd != 0) != 1 || Dy < 0 || Dm < 0 || Dd < 0) Dy = Dm = Dd = 0;
        const TDateTime Step = T2 - T;
        const bool Dates = SeriesHas(First, DateSeparator);
        SeriesWalk(
            Grid, S,
            [&](String& Out) {
                Out = Dates ? DateToStr(T) : TimeToStr(T);
                T = GetNextDate(T, Word(Dy), Word(Dm), Word(Dd), Step);
                return true;
            },
            false);
        return;
    }
    const bool Decimal = SeriesHas(First, DecimalSeparator) || SeriesHas(Second, DecimalSeparator);
    Integer V1 = 0, V2 = 0;
    if (!Decimal && TryStrToInt(First, V1) && TryStrToInt(Second, V2)) {
        const Int64 D = Int64(V2) - V1;
        Int64 V = V1;
        SeriesWalk(
            Grid, S,
            [&](String& Out) {
                Out = IntToStr(V);
                V += D;
                return true;
            },
            false);
        return;
    }
    if (!Decimal) {
        // The pasted block repeated down the column or along the row.
        const bool Always = Grid.Navigation()->AllowClipboardAlways();
        if (OneCol) {
            for (int r = S.Top + N - 1; r <= S.Bottom; ++r) {
                const int RC = Grid.RemapCol(S.Left);
                if (Always || Grid.IsEditable(RC, r)) Grid.SetCells(RC, r, Text(S.Left, r - (N - 1)));
            }
        } else {
            for (int c = S.Left + N; c <= S.Right; ++c) {
                const int RC = Grid.RemapCol(c);
                if (Always || Grid.IsEditable(RC, S.Top)) Grid.SetCells(RC, S.Top, Text(c - N, S.Top));
            }
        }
        return;
    }
    Extended F1 = 0, F2 = 0;
    if (!TryStrToFloat(First, F1) || !TryStrToFloat(Second, F2)) return;
    const Extended D = F2 - F1;
    Extended F = F1;
    SeriesWalk(
        Grid, S,
        [&](String& Out) {
            Out = Format(Grid.FloatFormat(), double(F));
            F += D;
            return true;
        },
        false);
}
