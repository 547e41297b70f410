// The matcher behind filtering and finding: expressions of masks joined by operators,
// comparisons against numbers, dates or text, and wildcards.
#include <charconv>
#include <cstring>

#include "grid/VerUtilText.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/StrUtils.h"

namespace {

bool IsOperator(char C) { return C == '&' || C == ';' || C == '^' || C == '|' || C == '='; }

// The expression with every blank next to an operator removed.
String SqueezeOperators(const String& S) {
    String Result;
    for (size_t i = 0; i < S.size(); ++i) {
        if (S[i] == ' ') {
            // A blank goes when an operator stands before it (already kept) or after its run.
            size_t j = i;
            while (j < S.size() && S[j] == ' ') ++j;
            const bool AfterOperator = !Result.empty() && IsOperator(Result.back());
            const bool BeforeOperator = j < S.size() && IsOperator(S[j]);
            if (!AfterOperator && !BeforeOperator) Result.append(j - i, ' ');
            i = j - 1;
            continue;
        }
        Result.push_back(S[i]);
    }
    return Result;
}

// A whole number text in the neutral notation (locale decimal separator as ".", no
// thousands separators), blanks around it allowed.
bool AsNumber(const String& S, double& Value) {
    String T;
    for (char C : S) {
        if (C == ThousandSeparator) continue;
        T.push_back(C == DecimalSeparator ? '.' : C);
    }
    T = Trim(T);
    if (!T.empty() && T[0] == '+') T.erase(0, 1);
    if (T.empty()) return false;
    for (char C : T)
        if (!((C >= '0' && C <= '9') || C == '.' || C == '-' || C == 'e' || C == 'E' || C == '+')) return false;
    const auto [End, Error] = std::from_chars(T.data(), T.data() + T.size(), Value);
    return Error == std::errc() && End == T.data() + T.size();
}

// Three whole numbers separated by the locale's date separator, in the order the short
// date format gives them; an impossible date is no date.
bool AsDate(const String& S, TDateTime& Value) {
    const String Format = UpperCase(ShortDateFormat);
    const size_t PD = Format.find('D'), PM = Format.find('M'), PY = Format.find('Y');
    if (PD == String::npos || PM == String::npos || PY == String::npos) return false;
    Integer Numbers[3];
    size_t Start = 0;
    for (int i = 0; i < 3; ++i) {
        const size_t End = i < 2 ? S.find(DateSeparator, Start) : S.size();
        if (End == String::npos) return false;
        const String Part = S.substr(Start, End - Start);
        if (Part.empty() || Part.find_first_not_of("0123456789") != String::npos || Part.size() > 9) return false;
        Numbers[i] = std::stoi(Part);
        Start = End + 1;
    }
    // The rank of each field among the three positions in the format.
    auto Rank = [&](size_t P) { return int(P > PD) + int(P > PM) + int(P > PY); };
    const Integer Day = Numbers[Rank(PD)], Month = Numbers[Rank(PM)], Year = Numbers[Rank(PY)];
    if (Day >= 32 || Month > 12 || Day < 1 || Month < 1 || Year < 1 || Year > 9999) return false;
    return TryEncodeDate(Word(Year), Word(Month), Word(Day), Value);
}

// Below 0, 0 or above 0 as Text is less than, equal to or greater than Operand.
int Compare(const char* Text, const String& Operand) {
    double A = 0, B = 0;
    if (AsNumber(Text, A) && AsNumber(Operand, B)) return A < B ? -1 : A > B ? 1 : 0;
    TDateTime DA = 0, DB = 0;
    if (AsDate(Text, DA) && AsDate(Operand, DB)) return DA < DB ? -1 : DA > DB ? 1 : 0;
    return StrLComp(Text, Operand.c_str(), 255);
}

// The operand after the comparison sign at Sign: an "=" right after it makes the
// comparison inclusive; blanks are skipped; it runs to a blank, "&", "|" or the end;
// a double quote at its start and one at its end are dropped.
String OperandAfter(const String& Mask, size_t Sign, bool& Inclusive) {
    size_t i = Sign + 1;
    Inclusive = i < Mask.size() && Mask[i] == '=';
    if (Inclusive) ++i;
    while (i < Mask.size() && Mask[i] == ' ') ++i;
    size_t End = i;
    while (End < Mask.size() && Mask[End] != ' ' && Mask[End] != '&' && Mask[End] != '|') ++End;
    String Operand = Mask.substr(i, End - i);
    if (!Operand.empty() && Operand.front() == '"') Operand.erase(0, 1);
    if (!Operand.empty() && Operand.back() == '"') Operand.pop_back();
    return Operand;
}

bool MatchesAt(const char* Mask, const char* Text);

// The wildcard walk over mask and text.
bool WildcardMatch(const char* M, const char* T) {
    bool Invert = false, Matched = false;
    for (;;) {
        if (*M == '\0' && *T == '\0') {
            Matched = true;
            break;
        }
        const char C = *M;
        if (C == '!') {
            Invert = true;
            ++M;
        } else if (C == '"') {
            ++M;
        } else if (C == '?') {
            if (*T == '\0') break;
            ++M;
            ++T;
        } else if (C == '*') {
            while (*M == '*') ++M;
            // Each tail of the text once, from the empty one to the whole rest.
            for (const char* Tail = T + std::strlen(T);; --Tail) {
                if (MatchesAt(M, Tail)) {
                    Matched = true;
                    break;
                }
                if (Tail == T) break;
            }
            break;
        } else if (C == '\\') {
            ++M;
            if (*M == '\0') {
                Matched = *T == '\0';
                break;
            }
            if (*M != *T) break;
            ++M;
            ++T;
        } else {
            if (C == '\0' || *T == '\0' || C != *T) break;
            ++M;
            ++T;
        }
    }
    return Invert ? !Matched : Matched;
}

bool MatchesAt(const char* Mask, const char* Text) {
    const String M = Mask;
    const size_t Gt = M.find('>'), Lt = M.find('<');
    if (Gt != String::npos || Lt != String::npos) {
        bool GT = false, LT = false, Inclusive = false;
        if (Gt != String::npos) {
            const int R = Compare(Text, OperandAfter(M, Gt, Inclusive));
            GT = Inclusive ? R >= 0 : R > 0;
        }
        if (Lt != String::npos) {
            const int R = Compare(Text, OperandAfter(M, Lt, Inclusive));
            LT = Inclusive ? R <= 0 : R < 0;
        }
        bool Result;
        if (Gt != String::npos && Lt != String::npos && M.find('&') != String::npos)
            Result = GT && LT;
        else
            Result = (Gt != String::npos && GT) || (Lt != String::npos && LT);
        if (Result) return true;
    }
    return WildcardMatch(Mask, Text);
}

}  // namespace

bool Matches(const String& Mask, const String& S) { return MatchesAt(Mask.c_str(), S.c_str()); }

bool MatchStr(const String& Mask, const String& S, bool CaseSensitive) {
    if (CaseSensitive) return Matches(Mask, S);
    return Matches(AnsiUpperCase(Mask), AnsiUpperCase(S));
}

bool MatchStrEx(const String& Expression, const String& S, bool CaseSensitive) {
    String E = SqueezeOperators(Trim(Expression));
    if (!E.empty() && E[0] == '=') E.erase(0, 1);
    bool Result = false;
    char Operator = '\0';
    size_t Start = 0;
    for (;;) {
        const size_t End = E.find_first_of("&;^|", Start);
        const bool Part = MatchStr(E.substr(Start, End == String::npos ? String::npos : End - Start), S, CaseSensitive);
        if (Operator == '\0')
            Result = Part;
        else if (Operator == '&')
            Result = Result && Part;
        else
            Result = Result || Part;
        if (End == String::npos) break;
        Operator = E[End];
        Start = End + 1;
    }
    return Result;
}
