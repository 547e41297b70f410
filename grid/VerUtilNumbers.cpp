// Number and date notation: neutral number texts, the short-date parsers, stepping a
// date, and mixed case for names.
#include "grid/VerUtilText.h"

#include "platform/rtl/Convert.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/StrUtils.h"

namespace {

bool IsDigit(char C) { return C >= '0' && C <= '9'; }

// The three numbers of a short date, in the order written; False when the text has no
// separator, lacks the second one or holds something that is no whole number.
bool SplitShortDate(const String& S, Integer& First, Integer& Second, Integer& Third) {
    size_t P = String::npos;
    for (char Sep : {'/', '.', '-'}) {
        P = S.find(Sep);
        if (P != String::npos) break;
    }
    if (P == String::npos) return false;
    const char Sep = S[P];
    const size_t Q = S.find(Sep, P + 1);
    if (Q == String::npos) return false;
    return TryStrToInt(S.substr(0, P), First) && TryStrToInt(S.substr(P + 1, Q - P - 1), Second) &&
           TryStrToInt(S.substr(Q + 1), Third);
}

// A one- or two-digit year gets its century; a longer one stands as written.
Integer FullYear(Integer Year) {
    if (Year < 0 || Year >= 100) return Year;
    return Year > 25 ? Year + 1900 : Year + 2000;
}

// The date, or 0 for numbers that make no date.
TDateTime DateOrZero(Integer Year, Integer Month, Integer Day) {
    TDateTime D = 0;
    if (Year < 1 || Year > 9999 || Month < 1 || Month > 12 || Day < 1 || Day > 31) return 0;
    return TryEncodeDate(Word(Year), Word(Month), Word(Day), D) ? D : 0;
}

}  // namespace

String RemoveSeps(const String& S) {
    const String T = Trim(S);
    bool Negative = !T.empty() && T.front() == '(' && T.back() == ')';
    String Rest = S;
    while (Rest.size() >= 2) {
        const char C = Rest[0];
        if (IsDigit(C) || C == 'E' || C == 'e' || C == ThousandSeparator || C == DecimalSeparator) break;
        if (C == '-') Negative = true;
        Rest.erase(0, 1);
    }
    String Result;
    for (char C : Rest) {
        if (C == ThousandSeparator) continue;
        if (C == DecimalSeparator) {
            Result.push_back('.');
            continue;
        }
        if (!(IsDigit(C) || C == '+' || C == '-' || C == '.' || C == 'E' || C == 'e')) break;
        Result.push_back(C);
    }
    return Negative ? "-" + Result : Result;
}

String FixDecimalSeparator(const String& S) {
    if (DecimalSeparator != ',') return S;
    String Result = S;
    if (size_t P = Result.find(','); P != String::npos) Result[P] = '.';
    return Result;
}

TDateTime StrToShortdateUS(const String& S) {
    Integer Month = 0, Day = 0, Year = 0;
    if (!SplitShortDate(S, Month, Day, Year)) return 0;
    return DateOrZero(FullYear(Year), Month, Day);
}

TDateTime StrToShortDateEU(const String& S) {
    Integer Day = 0, Month = 0, Year = 0;
    if (!SplitShortDate(S, Day, Month, Year)) return 0;
    return DateOrZero(FullYear(Year), Month, Day);
}

TDateTime GetNextDate(TDateTime D, Word Years, Word Months, Word Days, TDateTime Step) {
    Word Y = 0, M = 0, Dd = 0;
    DecodeDate(D, Y, M, Dd);
    const int Given = (Years != 0) + (Months != 0) + (Days != 0);
    if (Given != 1) return D + Step;
    if (Days != 0) return D + Days;
    if (Years != 0) return DateOrZero(Integer(Y) + Years, M, Dd);
    // A month past December carries into the next year once: a step of more than a
    // year that still ends past December, like a day the month lacks, makes no date.
    Integer Year = Y, Month = Integer(M) + Months;
    if (Month > 12) {
        Month -= 12;
        ++Year;
    }
    return DateOrZero(Year, Month, Dd);
}

String ShiftCase(const String& S) {
    // Worked in place, as the checks for "Mc" and Roman numerals look at what has been
    // converted so far.
    String T = S;
    const Integer N = Length(T);
    bool Capital = true;
    for (Integer i = 1; i <= N; ++i) {
        char& C = T[size_t(i - 1)];
        if (C == ' ' || C == '\'' || C == ',' || C == '-' || C == '.') {
            Capital = true;
        } else if (Capital) {
            C = AnsiUpperChar(C);
            Capital = false;
        } else if (C >= 'A' && C <= 'Z') {
            C = char(C - 'A' + 'a');
        }
        if (T.compare(0, size_t(i), "Mc") == 0 && i == 2) Capital = true;
        if (Integer Mc = Pos(" Mc", T); Mc > 0 && i == Mc + 2 && i > 2) Capital = true;
        if (i >= N - 2) {
            if (i >= 2 && T.compare(size_t(i - 2), 2, " I") == 0) Capital = true;
            if (i >= 3 && T.compare(size_t(i - 3), 3, " II") == 0) Capital = true;
        }
    }
    return T;
}
