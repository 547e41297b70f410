/*
 * Converts dates to and from text by a layout such as dd/mm/yyyy, and tells an editor which field
 * the caret is in. GetFormatStr supplies the layout and DateLayoutItems splits it into fields and
 * literals; writing, reading and caret lookup each walk that list, so they agree on the order of
 * fields. GetEditString pads names and one-letter fields, and StrToYMD and DateFieldsOf skip those
 * blanks again. The caret methods build on GetPattern, which finds the field number, and on the
 * field bounds from DateFieldsOf. Caret positions are 1-based, while the parsing inside counts
 * from 0.
 */
#include "controls/ZEVDateFormat.h"

#include <algorithm>
#include <vector>

#include "platform/rtl/Clock.h"
#include "platform/rtl/Convert.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/StrUtils.h"

namespace {

// One element of a date layout: a field (a run of D, M or Y) or a literal character.
struct TDateLayoutItem {
    char Letter = 0;  // 'D', 'M', 'Y' or 0 for a literal
    Integer Run = 0;
    char Literal = 0;
    // Letter and length in one number: D gives 1 to 5, M 11 to 15 and Y 20 plus its length, so MMM
    // is 13 and YYYY is 24. 0 is a literal and also serves as "no field".
    Integer Kind() const {
        switch (Letter) {
        case 'D': return std::min<Integer>(Run, 5);
        case 'M': return 10 + std::min<Integer>(Run, 5);
        case 'Y': return 20 + Run;
        default: return 0;
        }
    }
};

std::vector<TDateLayoutItem> DateLayoutItems(const String& Layout) {
    std::vector<TDateLayoutItem> items;
    // The upper-case copy serves only to recognise the letters; literals are taken from Layout in
    // their own case. "dd/mm/yyyy" gives D2, '/', M2, '/', Y4.
    const String f = UpperCase(Layout);
    for (size_t i = 0; i < f.size();) {
        const char c = f[i];
        if (c == 'D' || c == 'M' || c == 'Y') {
            size_t j = i;
            while (j < f.size() && f[j] == c) ++j;
            items.push_back({c, static_cast<Integer>(j - i), 0});
            i = j;
        } else {
            items.push_back({0, 0, Layout[i]});
            ++i;
        }
    }
    return items;
}

String PadRight(String S, size_t Width) {
    if (S.size() < Width) S.append(Width - S.size(), ' ');
    return S;
}

String TwoDigits(Integer N) { return N < 10 ? "0" + IntToStr(N) : IntToStr(N); }

// The name lists count from 1, so the loop includes Count itself.
template <class Names>
Integer LongestName(const Names& List) {
    Integer n = 0;
    for (int i = 1; i <= Names::Count(); ++i) n = std::max<Integer>(n, static_cast<Integer>(List[i].size()));
    return n;
}

// The number (1-based) of the name of List that S spells at position P (0-based),
// case-insensitively, the longest one when several fit; 0 when none does.
template <class Names>
int NameAt(const Names& List, const String& S, size_t P, size_t& Length) {
    int best = 0;
    Length = 0;
    for (int i = 1; i <= Names::Count(); ++i) {
        const String& n = List[i];
        // A name must beat the best length so far, so of two equally long fits the first wins. The
        // last test keeps the comparison inside S.
        if (n.empty() || n.size() <= Length || P + n.size() > S.size()) continue;
        if (AnsiUpperCase(S.substr(P, n.size())) == AnsiUpperCase(n)) {
            best = i;
            Length = n.size();
        }
    }
    return best;
}

bool IsDateDigit(char C) { return C >= '0' && C <= '9'; }

// Positions are 1-based and EndPos lies just behind the last character, so EndPos minus StartPos
// is the length and an empty field has both equal.
struct TDateField {
    Integer Kind, StartPos, EndPos;
};

// The fields of an edit text S laid out by Layout.
std::vector<TDateField> DateFieldsOf(const String& Layout, const String& S) {
    // For dd/mm/yyyy and "05/11/2024" the fields are 1 to 3, 4 to 6 and 7 to 11.
    std::vector<TDateField> fields;
    size_t p = 0;  // 0-based position in S
    for (const TDateLayoutItem& item : DateLayoutItems(Layout)) {
        const char layoutChar = item.Letter != 0 ? item.Letter : item.Literal;
        // Skips the padding left by a field before it: in "5 /3 " the blank must go before '/' is
        // consumed. A blank in the layout is left to consume its own character.
        if (layoutChar != ' ')
            while (p < S.size() && S[p] == ' ') ++p;
        if (item.Letter == 0) {
            // A literal takes up one character, whatever it is, so another separator in the text
            // does no harm to the positions.
            if (p < S.size()) ++p;
            continue;
        }
        TDateField f{item.Kind(), static_cast<Integer>(p) + 1, 0};
        const bool names = item.Run == 3 || item.Run == 4;
        if (names && item.Letter != 'Y') {
            size_t len = 0;
            if (item.Letter == 'D')
                NameAt(item.Run == 3 ? ShortDayNames : LongDayNames, S, p, len);
            else
                NameAt(item.Run == 3 ? ShortMonthNames : LongMonthNames, S, p, len);
            // Text that spells no known name, such as a half-typed one, counts as the field up to
            // the next blank.
            if (len == 0)
                while (p + len < S.size() && S[p + len] != ' ') ++len;
            p += len;
        } else {
            while (p < S.size() && !IsDateDigit(S[p]) && S[p] != ' ') ++p;
            while (p < S.size() && IsDateDigit(S[p])) ++p;
        }
        f.EndPos = static_cast<Integer>(p) + 1;
        fields.push_back(f);
    }
    return fields;
}

}  // namespace

void TZEVDateFormat::SetFormat(TZEVDateFormats Value) {
    if (Value == FFormat) return;
    FFormat = Value;
    // OnAfterFormatChange runs before Change, with the new format already in force.
    if (OnAfterFormatChange) OnAfterFormatChange(this);
    Change();
}

void TZEVDateFormat::SetFormatStr(const String& Value) {
    if (Value == FFormatStr) return;
    // Called while the old string still stands, so a handler can still read text by the old
    // layout. The notifications after the change are sent only for dfCustom.
    if (OnBeforeFormatChange) OnBeforeFormatChange(this);
    FFormatStr = Value;
    if (FFormat == dfCustom) {
        if (OnAfterFormatChange) OnAfterFormatChange(this);
        Change();
    }
}

void TZEVDateFormat::Assign(TPersistent* Source) {
    if (auto* d = dynamic_cast<TZEVDateFormat*>(Source)) {
        // The fields are copied directly, so none of the format events fire.
        FFormat = d->FFormat;
        FYearDelta = d->FYearDelta;
        FFormatStr = d->FFormatStr;
        return;
    }
    TZEVObject::Assign(Source);
}

String TZEVDateFormat::GetFormatStr() const {
    switch (FFormat) {
    case dfShortSystem: return ShortDateFormat;
    case dfLongSystem: return LongDateFormat;
    default: {
        String s = FFormatStr;
        // A '/' in a custom layout stands for the system's date separator: with '.' set, dd/mm
        // becomes dd.mm.
        std::replace(s.begin(), s.end(), '/', DateSeparator);
        return s;
    }
    }
}

String TZEVDateFormat::DateToStr(TDateTime Date) const {
    Word y, m, d;
    DecodeDate(Date, y, m, d);
    const Word wd = DayOfWeek(Date);
    String out;
    for (const TDateLayoutItem& item : DateLayoutItems(GetFormatStr())) {
        if (item.Letter == 0) {
            out += AnsiUpperCase(String(1, item.Literal));
            continue;
        }
        // Runs of five or more letters add nothing to the text, and neither does a run of three Y.
        if (item.Run >= 5) continue;
        const bool day = item.Letter == 'D';
        const Integer n = day ? d : m;
        switch (item.Letter) {
        case 'Y':
            if (item.Run == 2) out += TwoDigits(y % 100);
            else if (item.Run != 3) out += IntToStr(y);
            break;
        default:
            if (item.Run == 1) out += IntToStr(n);
            else if (item.Run == 2) out += TwoDigits(n);
            else if (day) out += item.Run == 3 ? ShortDayNames[wd] : LongDayNames[wd];
            else out += item.Run == 3 ? ShortMonthNames[m] : LongMonthNames[m];
            break;
        }
    }
    return out;
}

String TZEVDateFormat::GetEditString(Word Year, Word Month, Word Day) const {
    // A date that does not exist, as during typing, still gets a text: it uses day name 1, and a
    // month outside 1 to 12 leaves its name blank.
    Word wd = 1;
    TDateTime date;
    if (TryEncodeDate(Year, Month, Day, date)) wd = DayOfWeek(date);
    String out;
    for (const TDateLayoutItem& item : DateLayoutItems(GetFormatStr())) {
        if (item.Letter == 0) {
            out += item.Literal;
            continue;
        }
        if (item.Letter == 'Y') {
            out += item.Run == 2 ? TwoDigits(Year % 100) : IntToStr(Year);
            continue;
        }
        const bool day = item.Letter == 'D';
        const Integer n = day ? Day : Month;
        switch (item.Run) {
        case 2: out += TwoDigits(n); break;
        case 3:
            // Padding to the longest name keeps the field's width the same for each name, so the
            // fields after it do not move.
            out += day ? PadRight(ShortDayNames[wd], GetShortDayExtend())
                       : PadRight(Month >= 1 && Month <= 12 ? ShortMonthNames[Month] : String(), GetShortMonthExtend());
            break;
        case 4:
            out += day ? PadRight(LongDayNames[wd], GetLongDayExtend())
                       : PadRight(Month >= 1 && Month <= 12 ? LongMonthNames[Month] : String(), GetLongMonthExtend());
            break;
        // A single-letter field is two wide: 5 March 2024 in d/mm/yy gives "5 /03/24".
        default: out += PadRight(IntToStr(n), 2); break;
        }
    }
    return out;
}

String TZEVDateFormat::GetDTEditString(TDateTime Date) const {
    Word y, m, d;
    DecodeDate(Date, y, m, d);
    return GetEditString(y, m, d);
}

void TZEVDateFormat::StrToYMD(const String& S, Word& Year, Word& Month, Word& Day) const {
    // Fields the text does not reach keep these values, so a text that stops early still yields a
    // year, month and day.
    Year = 1900;
    Month = 1;
    Day = 1;
    const std::vector<TDateLayoutItem> items = DateLayoutItems(GetFormatStr());
    size_t p = 0;
    auto dropSpaces = [&] {
        while (p < S.size() && S[p] == ' ') ++p;
    };
    for (size_t k = 0; k < items.size(); ++k) {
        const TDateLayoutItem& item = items[k];
        if (item.Letter == 0) {
            if (p >= S.size()) break;
            // The literal is skipped without being compared, so any character will do as
            // separator.
            ++p;
            continue;
        }
        dropSpaces();
        Integer value = 0;
        if ((item.Run == 3 || item.Run == 4) && item.Letter != 'Y') {
            size_t len = 0;
            if (item.Letter == 'D') {
                NameAt(item.Run == 3 ? ShortDayNames : LongDayNames, S, p, len);
                p += len;
                value = -1;  // a day name sets nothing
            } else {
                // An unknown month name gives month 0, which StrToDate then refuses.
                value = NameAt(item.Run == 3 ? ShortMonthNames : LongMonthNames, S, p, len);
                p += len;
            }
        } else {
            // The limit lets fields stand without separators: "050324" read by ddmmyy splits into
            // 5, 3 and 24. Only a four-letter year takes four digits here.
            const size_t most = item.Run == 4 ? 4 : 2;
            for (size_t n = 0; n < most && p < S.size() && IsDateDigit(S[p]); ++n, ++p)
                value = value * 10 + (S[p] - '0');
        }
        if (value >= 0) {
            if (item.Letter == 'D') Day = static_cast<Word>(value);
            else if (item.Letter == 'M') Month = static_cast<Word>(value);
            else {
                Integer year = value;
                // A year below 100 is put into the current century, then moved back one if it
                // exceeds GetYearDelta. In the 2000s with a delta of 50, 50 becomes 2050 and 51
                // becomes 1951.
                if (year < 100) {
                    const Integer twoDigits = year;
                    year += 100 * (CurrentYear() / 100);
                    if (twoDigits > GetYearDelta()) year -= 100;
                }
                Year = static_cast<Word>(year);
            }
        }
        // Blanks after a field are padding, unless the layout has a blank next; that literal must
        // find one to consume, or it would eat the first character of the following field.
        const bool spaceNext = k + 1 < items.size() && items[k + 1].Letter == 0 && items[k + 1].Literal == ' ';
        if (!spaceNext) dropSpaces();
    }
}

TDateTime TZEVDateFormat::StrToDate(const String& S) const {
    Word y, m, d;
    StrToYMD(S, y, m, d);
    // Only February is corrected: 31 February 2023 becomes the 28th, while 31 April raises the
    // exception below.
    if (m == 2 && d > 28) d = IsLeapYear(y) ? 29 : 28;
    TDateTime date;
    if (!TryEncodeDate(y, m, d, date)) throw Exception("Invalid date format!");
    return date;
}

void TZEVDateFormat::GetPatInfo(Integer Index, const String& S, Integer& Kind, Integer& EndPos,
                                Integer& StartPos) const {
    const std::vector<TDateField> fields = DateFieldsOf(GetFormatStr(), S);
    Kind = 0;
    // An index that names no field, including GetPattern's 0 and -1, leaves EndPos and StartPos
    // untouched, so callers set them beforehand and check Kind.
    if (Index < 1 || Index > static_cast<Integer>(fields.size())) return;
    Kind = fields[Index - 1].Kind;
    EndPos = fields[Index - 1].EndPos;
    StartPos = fields[Index - 1].StartPos;
}

Integer TZEVDateFormat::GetPattern(Integer Pos, const String& S) const {
    // The caret may stand just behind the last character; beyond that the answer is 0, while -1
    // means a place outside the fields searched, which are the first 24.
    if (Pos > static_cast<Integer>(S.size()) + 1) return 0;
    const std::vector<TDateField> fields = DateFieldsOf(GetFormatStr(), S);
    for (size_t i = 0; i < fields.size() && i < 24; ++i) {
        if (Pos < fields[i].StartPos) return -1;
        // EndPos is included, so a caret directly behind a field still belongs to it: in
        // "05/11/2024" position 3 is field 1 and position 4 is field 2.
        if (Pos <= fields[i].EndPos) return static_cast<Integer>(i) + 1;
    }
    return -1;
}

Integer TZEVDateFormat::CurrentType(Integer Pos, const String& S) const {
    Integer kind = 0, e = 0, s = 0;
    GetPatInfo(GetPattern(Pos, S), S, kind, e, s);
    return kind;
}

Integer TZEVDateFormat::CurrentStart(Integer Pos, const String& S) const {
    Integer kind = 0, e = 0, s = 0;
    GetPatInfo(GetPattern(Pos, S), S, kind, e, s);
    // Outside a field the caret's own position comes back, and CurrentLength gives 0, so together
    // they describe an empty selection.
    return kind == 0 ? Pos : s;
}

Integer TZEVDateFormat::CurrentLength(Integer Pos, const String& S) const {
    Integer kind = 0, e = 0, s = 0;
    GetPatInfo(GetPattern(Pos, S), S, kind, e, s);
    return kind == 0 ? 0 : e - s;
}

Integer TZEVDateFormat::NextEditPos(Integer Pos, const String& S) const {
    const std::vector<TDateField> fields = DateFieldsOf(GetFormatStr(), S);
    const Integer i = GetPattern(Pos, S);
    // Must come before the last line, where size() - 1 would wrap around on an empty list.
    if (fields.empty()) return Pos;
    if (i < 1) return fields.front().StartPos;
    // The field number counts from 1, so as an index it already means the next field. From
    // position 2 of "05/11/2024" this gives 4; in the last field it gives that field's own start.
    return fields[std::min<size_t>(static_cast<size_t>(i), fields.size() - 1)].StartPos;
}

Integer TZEVDateFormat::PrevEditPos(Integer Pos, const String& S) const {
    const std::vector<TDateField> fields = DateFieldsOf(GetFormatStr(), S);
    const Integer i = GetPattern(Pos, S);
    if (i <= 1 || fields.empty()) return 1;
    // Minus 1 for the 0-based index and minus 1 for the field before: from position 8 of
    // "05/11/2024", field 3, this gives 4.
    return fields[static_cast<size_t>(i) - 2].StartPos;
}

// The widths are measured on each call, so they follow a change of the name lists.
Integer TZEVDateFormat::GetLongMonthExtend() { return LongestName(LongMonthNames); }
Integer TZEVDateFormat::GetShortMonthExtend() { return LongestName(ShortMonthNames); }
Integer TZEVDateFormat::GetLongDayExtend() { return LongestName(LongDayNames); }
Integer TZEVDateFormat::GetShortDayExtend() { return LongestName(ShortDayNames); }

Word TZEVDateFormat::CurrentYear() {
    Word y, m, d;
    DecodeDate(Now(), y, m, d);
    return y;
}

// -1 means no value of its own: the global TwoDigitYearCenturyWindow is used as the limit.
Integer TZEVDateFormat::GetYearDelta() const { return FYearDelta == -1 ? TwoDigitYearCenturyWindow : FYearDelta; }
