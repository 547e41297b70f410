// Text routines: searching and counting, classification, the quoting and line-break
// conversions of the exchange formats, code pages, wide text and colours.
#include "grid/VerUtilText.h"

#include <string_view>

#include "platform/rtl/CodePages.h"
#include "platform/rtl/Convert.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/StringList.h"
#include "platform/ui/grids/Grids.h"

namespace {

constexpr char CR = '\r';
constexpr char LF = '\n';

// Every Find in S replaced by Replacement.
String ReplaceAll(const String& S, const String& Find, const String& Replacement) {
    return StringReplace(S, Find, Replacement, TReplaceFlags{rfReplaceAll});
}

String WithoutChar(const String& S, char Ch) {
    String Result;
    Result.reserve(S.size());
    for (char C : S)
        if (C != Ch) Result.push_back(C);
    return Result;
}

bool Contains(const String& S, char Ch) { return S.find(Ch) != String::npos; }

}  // namespace

// ---- searching, counting and small routines ----

Integer VarPos(const String& Substr, const String& S, Integer& Res) {
    Res = Pos(Substr, S);
    return Res;
}

Integer CharPos(char Ch, const String& S) {
    size_t P = S.find(Ch);
    return P == String::npos ? 0 : Integer(P) + 1;
}

Integer VarCharPos(char Ch, const String& S, Integer& Res) {
    Integer P = CharPos(Ch, S);
    if (P > 0) Res = P;
    return P;
}

Integer VarCharPosNC(char Ch, const String& S, Integer& Res) {
    for (size_t i = 0; i < S.size(); ++i) {
        char C = S[i];
        if (C >= 'a' && C <= 'z') C = char(C - 'a' + 'A');
        if (C == Ch) {
            Res = Integer(i) + 1;
            return Res;
        }
    }
    return 0;
}

Integer FIPos(const String& Substr, const String& S) { return Pos(Substr, AnsiUpperCase(S)); }

char FirstChar(const TCharSet& Set, const String& S) {
    // The cast keeps bytes above 127 from becoming negative, and so huge, indexes where char is
    // signed.
    for (char C : S)
        if (Set.test(static_cast<unsigned char>(C))) return C;
    return '\0';
}

Integer SinglePos(char Ch, const String& S, Integer& Res) {
    Res = 0;
    int Run = 0;
    const Integer N = Length(S);
    for (Integer i = 1; i <= N; ++i) {
        if (S[size_t(i - 1)] == Ch) {
            if (i == N) {
                Res = i;
                break;
            }
            // An odd run leaves its last Ch unpaired. With Ch a double quote, a""b"c skips the
            // pair at 2 and 3 and answers 5, once the c shows that the second run has ended.
            ++Run;
        } else if (Run % 2 == 1) {
            Res = i - 1;
            break;
        } else {
            Run = 0;
        }
    }
    return Res;
}

Integer NumSingleChar(char Ch, const String& S) {
    String Rest = S;
    Integer Count = 0, P = 0;
    while (SinglePos(Ch, Rest, P) > 0) {
        ++Count;
        // Cutting through the found position makes the next search start with a fresh run, and
        // shortens Rest each time, so the loop ends.
        Rest.erase(0, size_t(P));
    }
    return Count;
}

Integer NumChar(char Ch, const String& S) {
    Integer Count = 0;
    for (char C : S)
        if (C == Ch) ++Count;
    return Count;
}

Integer NumCharInStr(char Ch, const String& S) { return NumChar(Ch, S); }

String GetToken(String& S, const String& Separator) {
    Integer P = Pos(Separator, S);
    // An empty result also comes from a text that starts with the separator; only then has S
    // become shorter. The last token, with no separator behind it, stays in S for the caller.
    if (P == 0) return "";
    String Result = S.substr(0, size_t(P - 1));
    S.erase(0, size_t(P));
    return Result;
}

Integer StrPosWide(const WideString& Substr, const WideString& S) {
    // Without the first test an empty Substr would be found at position 1.
    if (Substr.empty() || Substr.size() > S.size()) return 0;
    size_t P = S.find(Substr);
    return P == WideString::npos ? 0 : Integer(P) + 1;
}

Integer Max(Integer A, Integer B) { return A > B ? A : B; }
Integer Min(Integer A, Integer B) { return A < B ? A : B; }

Integer CheckLimits(Integer Value, Integer Minimum, Integer Maximum) {
    if (Minimum == Maximum) return Value;
    // The upper limit is tested first, so it wins for a value above it. Limits 0 and 3 turn 5 into
    // 3 but leave -4 alone, as 0 sets no lower limit.
    if (Maximum > 0 && Maximum < Value) return Maximum;
    if (Minimum > 0 && Minimum > Value) return Minimum;
    return Value;
}

bool IsInGridRect(const TGridRect& Rect, Integer ACol, Integer ARow) {
    return Rect.Left <= ACol && ACol <= Rect.Right && Rect.Top <= ARow && ARow <= Rect.Bottom;
}

String StringListToText(TStrings* List) {
    String Result;
    for (int i = 0; i < List->Count(); ++i) Result += List->Strings(i);
    return Result;
}

void StringToPassword(String& S, char PasswordChar) {
    for (char& C : S) C = PasswordChar;
}

bool NameToCell(const String& Name, TPoint& Cell) {
    String S = UpperCase(Name);
    // The shortest name that can pass has four characters, as in "R1C1".
    if (S.size() <= 3 || S[0] != 'R') return false;
    size_t C = S.find('C', 1);
    if (C == String::npos) return false;
    Integer Row = 0, Col = 0;
    if (!TryStrToInt(S.substr(1, C - 1), Row) || !TryStrToInt(S.substr(C + 1), Col)) return false;
    Cell = TPoint{Col, Row};
    return true;
}

String RectString(const TRect& R) {
    return "[" + IntToStr(R.Left) + ":" + IntToStr(R.Top) + "][" + IntToStr(R.Right) + ":" + IntToStr(R.Bottom) + "]";
}

// ---- classification ----

TTextType TextType(const String& S, bool MarkupEnabled) {
    const std::string_view T(S);
    if (T.starts_with('=')) return ttFormula;
    if (T.starts_with("|\\")) return ttUnicode;
    if (T.starts_with("{\\")) return ttRTF;
    // Markup has a closing tag, a bold or an italic one: a '<' before '/', 'B' or 'I'.
    if (MarkupEnabled)
        for (size_t at = T.find('<'); at != std::string_view::npos && at + 1 < T.size(); at = T.find('<', at + 1))
            if (const char next = T[at + 1]; next == '/' || next == 'B' || next == 'I') return ttHTML;
    return ttText;
}

TAutoType IsType(const String& S) {
    // An empty text would skip the loop with both flags still set and come out as a whole number.
    if (S.empty()) return atString;
    bool IsInt = true, IsFloat = true;
    // Starting LastThousands at -1 lets the first separator stand from position 2 on: in "1,234",
    // with "," for thousands, 2 - (-1) is 3, while a leading one gives 2 and rules out a float.
    Integer LastThousands = -1, Thousands = 0, Decimals = 0, Minus = 0;
    for (Integer i = 1; i <= Length(S); ++i) {
        const char C = S[size_t(i - 1)];
        const bool Digit = C >= '0' && C <= '9';
        if (C != '-' && !Digit) IsInt = false;
        if (C == '-' && i > 1) IsInt = IsFloat = false;
        if (C != '-' && !Digit && C != ThousandSeparator && C != DecimalSeparator) IsFloat = false;
        // Neither kind of number can come back: a text (most captions, at their first letter).
        if (!IsInt && !IsFloat) return atString;
        if (C == ThousandSeparator) {
            if (i - LastThousands < 3) IsFloat = false;
            LastThousands = i;
            ++Thousands;
        }
        if (C == DecimalSeparator) ++Decimals;
        if (C == '-') ++Minus;
    }
    // One thousands separator at most is accepted, so "1,234" is a float but "1,234,567" a text.
    if (Thousands > 1 || Decimals > 1 || Minus > 1) return atString;
    if (IsInt) return atNumeric;
    return IsFloat ? atFloat : atString;
}

bool IsURL(const String& S) { return Pos("://", S) > 0 || Pos("mailto:", S) > 0; }

void StripURLProtocol(String& S) {
    if (Integer P = Pos("://", S); P > 0)
        S.erase(0, size_t(P + 2));
    else if (Integer M = Pos("mailto:", S); M > 0)
        S.erase(0, size_t(M + 6));
}

// Asks only for two date separators with something before each, not for digits. With "/", "1/2/3"
// passes and "1//3" fails, as its second separator comes first in the remainder.
bool IsDateStr(const String& S) {
    Integer P = CharPos(DateSeparator, S);
    if (P <= 1) return false;
    return CharPos(DateSeparator, S.substr(size_t(P))) > 1;
}

// ---- quoting and line breaks ----

String CSVQuotes(const String& S) { return ReplaceAll(S, "\"", "\"\""); }

// Halves each pair of Ch and drops a lone one, so three in a row leave one.
String DoubleToSingleChar(char Ch, const String& S) {
    if (!Contains(S, Ch)) return S;
    String Result;
    for (size_t i = 0; i < S.size(); ++i) {
        if (S[i] != Ch) {
            Result.push_back(S[i]);
        } else if (i + 1 < S.size() && S[i + 1] == Ch) {
            Result.push_back(Ch);
            ++i;
        }
    }
    return Result;
}

// Quotes inside S are not doubled here, so CSVQuotes has to run before this; afterwards it would
// double the enclosing quotes too. CSVToLineFeeds restores the breaks but leaves the enclosing
// quotes.
void LineFeedsToCSV(String& S) { S = "\"" + ReplaceAll(S, "\r\n", "\x0B") + "\""; }

void LineFeedsToCSVNQ(String& S) { S = ReplaceAll(S, "\r\n", "\n"); }

void CSVToLineFeeds(String& S) {
    if (Contains(S, '\x0B')) S = ReplaceAll(S, "\x0B", "\r\n");
}

// Line feeds go first, so a CR LF pair gives a single "~".
void LineFeedsToJava(String& S) { S = ReplaceAll(WithoutChar(S, LF), "\r", "~"); }

void JavaToLineFeeds(String& S) {
    S = ReplaceAll(S, "~", "\r\n");
    // A text of just "^" stands for an empty one.
    if (S == "^") S.clear();
}

String LfToFile(const String& S) {
    if (!Contains(S, CR)) return S;
    String Result = S;
    for (char& C : Result) {
        if (C == CR) C = '\x09';
        else if (C == LF) C = '\x08';
    }
    return Result;
}

String FileToLf(const String& S, bool MultiLine) {
    String Result = S;
    // The 08 byte marks a text whose breaks were converted; without one, tabs are left as ordinary
    // tabs.
    if (Contains(Result, '\x08')) {
        for (char& C : Result) {
            if (C == '\x09') C = CR;
            else if (C == '\x08') C = LF;
        }
    }
    if (MultiLine) return Result;
    // Result is a copy, so cutting it down to its first line leaves the caller's text whole.
    return GetNextLine(Result, false);
}

// Takes the first line off S, ending at a CR with the LF after it, if there is one: "ab\r\ncd"
// returns "ab" and leaves "cd". A lone LF ends no line. Without MultiLine the rest is thrown away,
// so a loop that runs until S is empty stops after one line.
String GetNextLine(String& S, bool MultiLine) {
    size_t P = S.find(CR);
    if (P == String::npos) {
        String Result = S;
        S.clear();
        return Result;
    }
    String Result = S.substr(0, P);
    size_t Next = P + 1;
    if (Next < S.size() && S[Next] == LF) ++Next;
    S.erase(0, Next);
    if (!MultiLine) S.clear();
    return Result;
}

// Counts a last empty line too: "ab\r\n" has 2 lines, though GetNextLine leaves S empty after the
// first.
Integer LinesInText(const String& S, bool MultiLine) { return MultiLine ? 1 + NumChar(CR, S) : 1; }

String LFToCLF(const String& S) { return ReplaceAll(WithoutChar(S, LF), "\r", "\\n"); }

// Breaks come back as a bare CR, not as the CR LF pair that LFToCLF may have been given.
String CLFToLF(const String& S) { return ReplaceAll(S, "\\n", "\r"); }

String CRToLF(const String& S) { return WithoutChar(S, CR); }

String LineFeedsToXLS(const String& S) { return WithoutChar(S, CR); }

// An LF behind the CR stays in the text after the tag.
String HTMLLineBreaks(const String& S) { return Contains(S, CR) ? ReplaceAll(S, "\r", "<br>") : S; }

// ---- code pages, wide text and colours ----

void StringToOem(String& S) { S = AnsiToOem(S); }

void OemToString(String& S) { S = OemToAnsi(S); }

String EncodeWideStr(const WideString& Value) {
    String S = "|\\";
    S.reserve(2 + 2 * Value.size());
    for (char16_t C : Value) {
        S.push_back(static_cast<char>(C >> 8));
        S.push_back(static_cast<char>(C & 0xFF));
    }
    return S;
}

WideString DecodeWideStr(const String& Value) {
    if (Value.size() < 2 || Value[0] != '|' || Value[1] != '\\') return AnsiToWide(Value);
    WideString W;
    // Without the unsigned casts a low byte above 7F would be sign-extended where char is signed
    // and overwrite the high byte; bytes 20 AC must give 20AC.
    for (size_t i = 2; i + 1 < Value.size(); i += 2)
        W.push_back(static_cast<char16_t>((static_cast<unsigned char>(Value[i]) << 8) |
                                          static_cast<unsigned char>(Value[i + 1])));
    return W;
}

String HTMLColor(TColor Color) {
    const auto V = static_cast<std::uint32_t>(Color);
    // Red sits in the lowest byte, so the raw value 00FF8000 gives "0080FF". No "#" is put in
    // front.
    return IntToHex(V & 0xFF, 2) + IntToHex((V >> 8) & 0xFF, 2) + IntToHex((V >> 16) & 0xFF, 2);
}
