/*
 * Compiles a mask string into a list of places, one per character shown, and does the editing
 * arithmetic on strings held by the caller. The constructor builds the places and the editing
 * methods only read them, so the methods are const and hand text and caret back through reference
 * parameters. TextOf and EditTextOf convert between the shown text and the value. Keys go through
 * TypeChar, which falls back on TypeLiteral, or through Erase; both work on a Normalize copy, so a
 * string index and a place index mean the same character.
 */
#include "platform/ui/controls/EditMask.h"

#include <algorithm>

#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/StrUtils.h"

const char* const SMaskEditErr = "Invalid input value.  Use escape key to abandon changes";

namespace {

bool IsInputCode(char C) {
    switch (C) {
    case '0': case '9': case '#': case 'L': case 'l': case 'A': case 'a': case 'C': case 'c':
        return true;
    default:
        return false;
    }
}

// The mask's fields, split at the separators that are not taken literally by "\".
std::vector<String> SplitFields(const String& Mask) {
    // Starts with one empty field, so the constructor can read fields[0] even for an empty mask.
    std::vector<String> fields(1);
    for (size_t i = 0; i < Mask.size(); ++i) {
        if (Mask[i] == '\\' && i + 1 < Mask.size()) {
            // The backslash stays in the field because the constructor interprets it again:
            // "\;0;0" splits into "\;0" and "0", and the first then yields a literal ";" and a
            // digit place.
            fields.back() += Mask[i];
            fields.back() += Mask[++i];
        } else if (Mask[i] == ';') {
            fields.emplace_back();
        } else {
            fields.back() += Mask[i];
        }
    }
    return fields;
}

}  // namespace

TEditMask::TEditMask(const String& Mask) {
    std::vector<String> fields = SplitFields(Mask);
    if (fields.size() > 1 && !fields[1].empty()) FSaveLiterals = fields[1][0] != '0';
    if (fields.size() > 2 && !fields[2].empty()) FBlank = fields[2][0];

    const String& m = fields[0];
    // The rule in force is stamped on each place as it is added, so a later > or < affects only
    // the places after it.
    CaseRule rule = CaseRule::Keep;
    for (size_t i = 0; i < m.size(); ++i) {
        char c = m[i];
        if (c == '\\') {
            if (i + 1 < m.size()) FPlaces.push_back({0, m[++i], rule});
        } else if (c == '!') {
            FLeadingBlanks = true;
        } else if (c == '>') {
            rule = CaseRule::Upper;
        } else if (c == '<') {
            if (i + 1 < m.size() && m[i + 1] == '>') {
                rule = CaseRule::Keep;
                ++i;
            } else {
                rule = CaseRule::Lower;
            }
        } else if (IsInputCode(c)) {
            FPlaces.push_back({c, 0, rule});
        } else if (c == ':') {
            // The separator is copied now; a mask already built keeps it if the setting changes
            // later.
            FPlaces.push_back({0, TimeSeparator, rule});
        } else if (c == '/') {
            FPlaces.push_back({0, DateSeparator, rule});
        } else if (c == '_') {
            FPlaces.push_back({0, ' ', rule});
        } else {
            FPlaces.push_back({0, c, rule});
        }
    }
}

bool TEditMask::IsLiteral(int Pos) const {
    return Pos >= 0 && Pos < Length() && FPlaces[Pos].Code == 0;
}

bool TEditMask::IsRequired(int Pos) const {
    if (Pos < 0 || Pos >= Length()) return false;
    char c = FPlaces[Pos].Code;
    return c == '0' || c == 'L' || c == 'A' || c == 'C';
}

char TEditMask::LiteralAt(int Pos) const { return IsLiteral(Pos) ? FPlaces[Pos].Literal : 0; }

// Ch may come back with its case changed even when the answer is false, so callers that still need
// the original character pass a copy.
bool TEditMask::Accepts(int Pos, char& Ch) const {
    if (Pos < 0 || Pos >= Length() || IsLiteral(Pos)) return false;
    const Place& p = FPlaces[Pos];
    if (p.Case == CaseRule::Upper) Ch = AnsiUpperChar(Ch);
    if (p.Case == CaseRule::Lower) Ch = AnsiLowerChar(Ch);
    switch (p.Code) {
    case '0': case '9':
        return Ch >= '0' && Ch <= '9';
    case '#':
        return (Ch >= '0' && Ch <= '9') || Ch == '+' || Ch == '-';
    case 'L': case 'l':
        return IsCharAlpha(Ch);
    case 'A': case 'a':
        return IsCharAlphaNumeric(Ch);
    default:  // C, c: any character that is not a control character
        // Without the cast, characters above 0x7F would be negative where char is signed and would
        // be refused.
        return static_cast<unsigned char>(Ch) >= 0x20;
    }
}

String TEditMask::EmptyEditText() const {
    String s;
    for (const Place& p : FPlaces) s += p.Code ? FBlank : p.Literal;
    return s;
}

// The result has exactly Length() characters: surplus input is dropped and literals come from the
// mask. With "00-00", "12x3" becomes "12-3_".
String TEditMask::Normalize(const String& EditText) const {
    String s = EmptyEditText();
    for (int i = 0; i < Length() && i < static_cast<int>(EditText.size()); ++i)
        if (!IsLiteral(i)) s[i] = EditText[i];
    return s;
}

bool TEditMask::IsBlankAt(const String& EditText, int Pos) const {
    return Pos >= static_cast<int>(EditText.size()) || EditText[Pos] == FBlank;
}

String TEditMask::TextOf(const String& EditText) const {
    String s;
    // With literals kept nothing is trimmed, so each character of the value stays at its place's
    // position.
    if (FSaveLiterals) {
        s = Normalize(EditText);
        for (int i = 0; i < Length(); ++i)
            if (!IsLiteral(i) && s[i] == FBlank) s[i] = ' ';
        return s;
    }
    // Without literals only input places are gathered and one end is trimmed; inner gaps survive
    // as spaces. With "00-00;0", "1_-2_" gathers "1_2_", trims to "1_2" and returns "1 2".
    for (int i = 0; i < Length(); ++i)
        if (!IsLiteral(i)) s += IsBlankAt(EditText, i) ? FBlank : EditText[i];
    // Unfilled places on the side the mask leaves blank are not part of the value.
    if (FLeadingBlanks) {
        size_t first = s.find_first_not_of(FBlank);
        s.erase(0, first == String::npos ? s.size() : first);
    } else {
        size_t last = s.find_last_not_of(FBlank);
        s.erase(last == String::npos ? 0 : last + 1);
    }
    for (char& c : s)
        if (c == FBlank) c = ' ';
    return s;
}

String TEditMask::EditTextOf(const String& Text) const {
    String s = EmptyEditText();
    // Spaces of the value stand for unfilled places; characters take their place's case.
    auto place = [&](int Pos, char c) {
        // Accepts is called only for its case change. A character the place refuses is stored all
        // the same, and InvalidPos reports it later.
        if (c == ' ') c = FBlank;
        else Accepts(Pos, c);
        s[Pos] = c;
    };
    if (!FSaveLiterals) {
        // The value holds the input places only; "!" aligns a short value to the right.
        std::vector<int> inputs;
        for (int i = 0; i < Length(); ++i)
            if (!IsLiteral(i)) inputs.push_back(i);
        int n = std::min<int>(Text.size(), inputs.size());
        // With "!9999;0" and the value "12" there are 4 inputs and n is 2, so skip is 2 and the
        // result is "__12". Characters beyond the number of inputs are dropped.
        int skip = FLeadingBlanks ? static_cast<int>(inputs.size()) - n : 0;
        for (int k = 0; k < n; ++k) place(inputs[skip + k], Text[k]);
        return s;
    }
    // The value holds the literals too; a group typed short ("0" in "192.168.0.254") is
    // padded with blanks up to the literal that closes it, on the side "!" names.
    size_t v = 0;
    int pos = 0;
    while (pos < Length()) {
        if (IsLiteral(pos)) {
            // A literal is consumed only when the value has it here, so a value without literals
            // still lines up: "12345" in "000-00" gives "123-45".
            if (v < Text.size() && Text[v] == FPlaces[pos].Literal) ++v;
            ++pos;
            continue;
        }
        int end = GroupEnd(pos);
        char closing = end < Length() ? FPlaces[end].Literal : 0;
        String group;
        while (v < Text.size() && static_cast<int>(group.size()) < end - pos &&
               !(closing && Text[v] == closing))
            group += Text[v++];
        // With "!999.999" and the value "0.25", the first group is "0" and ends at 3, so it starts
        // at 2; the second is "25", ends at 7 and starts at 5. The result is "__0._25".
        int start = FLeadingBlanks ? end - static_cast<int>(group.size()) : pos;
        for (size_t k = 0; k < group.size(); ++k) place(start + k, group[k]);
        pos = end;
    }
    return s;
}

int TEditMask::InvalidPos(const String& EditText) const {
    for (int i = 0; i < Length(); ++i) {
        if (IsLiteral(i)) continue;
        // A local copy, since Accepts may change the case; the caller's text is left as it is.
        char c = i < static_cast<int>(EditText.size()) ? EditText[i] : FBlank;
        // A place holding the blank character is unfilled, as Text reads it.
        if (c == FBlank || c == ' ') {
            if (IsRequired(i)) return i;
        } else if (!Accepts(i, c)) {
            return i;
        }
    }
    return -1;
}

int TEditMask::NextInput(int Pos) const {
    for (int i = std::max(Pos, 0); i < Length(); ++i)
        if (!IsLiteral(i)) return i;
    return Length();
}

// Pos itself is not examined, which lets Backspace pass the caret position directly.
int TEditMask::PrevInput(int Pos) const {
    for (int i = std::min(Pos, Length()) - 1; i >= 0; --i)
        if (!IsLiteral(i)) return i;
    return -1;
}

int TEditMask::GroupEnd(int Pos) const {
    while (Pos < Length() && !IsLiteral(Pos)) ++Pos;
    return Pos;
}

// Caret may equal Length(), the position after the last place. On false neither EditText nor Caret
// has been changed.
bool TEditMask::TypeLiteral(String& EditText, int& Caret, char Ch) const {
    if (Caret < 0 || Caret > Length()) return false;
    // The caret skipped this literal after the group before it was filled.
    if (Caret > 0 && IsLiteral(Caret - 1) && FPlaces[Caret - 1].Literal == Ch && !IsLiteral(Caret)) return true;
    int run = GroupEnd(Caret);
    int runEnd = run;
    bool found = false;
    while (runEnd < Length() && IsLiteral(runEnd)) found |= FPlaces[runEnd++].Literal == Ch;
    // Any literal of the run after the group will do, and the caret passes the whole run. In
    // "(000) 000" with the caret at 3, ")" or a space moves it to 6.
    if (!found) return false;
    if (FLeadingBlanks && !IsLiteral(Caret)) {
        int groupStart = Caret;
        while (groupStart > 0 && !IsLiteral(groupStart - 1)) --groupStart;
        bool restBlank = true;
        for (int i = Caret; i < run; ++i) restBlank &= IsBlankAt(EditText, i);
        // Characters move only if the group is blank from the caret on; otherwise the shift would
        // overwrite filled places.
        if (restBlank && Caret > groupStart) {
            EditText = Normalize(EditText);
            String typed = EditText.substr(groupStart, Caret - groupStart);
            int width = run - groupStart;
            EditText.replace(groupStart, width, String(width - typed.size(), FBlank) + typed);
        }
    }
    Caret = runEnd;
    return true;
}

// EditText must already be Length() long, since it is indexed by place; both callers pass a
// normalized copy.
void TEditMask::BlankRange(String& EditText, int Start, int Count) const {
    for (int i = std::max(Start, 0); i < Start + Count && i < Length(); ++i)
        if (!IsLiteral(i)) EditText[i] = FBlank;
}

bool TEditMask::TypeChar(String& EditText, int SelStart, int SelLength, char Ch, int& Caret) const {
    String edit = Normalize(EditText);
    int pos = NextInput(SelStart);
    // Accepts works on a copy so that TypeLiteral below still compares the key as it was typed.
    char c = Ch;
    if (pos < Length() && Accepts(pos, c)) {
        // Blanking comes before the store; the other way round it would wipe out the new character
        // when its place lies inside the selection.
        if (SelLength > 1) BlankRange(edit, SelStart, SelLength);
        edit[pos] = c;
        EditText = edit;
        Caret = NextInput(pos + 1);
        return true;
    }
    int caret = SelStart;
    if (!TypeLiteral(edit, caret, Ch)) return false;
    EditText = edit;
    Caret = caret;
    return true;
}

bool TEditMask::Erase(String& EditText, int SelStart, int SelLength, bool Back, int& Caret) const {
    String edit = Normalize(EditText);
    if (SelLength > 1) {
        BlankRange(edit, SelStart, SelLength);
        Caret = SelStart;
    } else {
        // Literals are stepped over: in "00-00" Backspace at 3 blanks place 1 and leaves the caret
        // there. Later characters do not move up, as each belongs to its place.
        int pos = Back ? PrevInput(SelStart) : NextInput(SelStart);
        if (pos < 0 || pos >= Length()) return false;
        edit[pos] = FBlank;
        Caret = pos;
    }
    EditText = edit;
    return true;
}
