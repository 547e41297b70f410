// The masked edit's input side: the character mask, typed characters, keys, the wheel,
// the editing rules asked by every replacement, and date fields.
#include <algorithm>

#include "controls/ZEVMaskEdit.h"
#include "controls/ZEVMaskRoutines.h"
#include "controls/base/ZEVClass.h"
#include "platform/rtl/Convert.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/StrUtils.h"
#include "platform/win/Messages.h"
#include "platform/win/VirtualKeys.h"

// ---- the character mask

void TZEVCustomMaskEdit::ParseMask() {
    // Turns the mask into one entry per text position. "!" takes no position and marks the next
    // one as required; a backslash makes the character after it a literal. The mask "!0\-a" gives
    // three entries: a required digit, the literal "-" and a lower-case letter.
    FPositions.clear();
    bool required = false;
    for (size_t i = 0; i < FMask.size(); ++i) {
        const char c = FMask[i];
        if (c == '!') {
            required = true;
            continue;
        }
        if (c == '\\') {
            // The index moves on to the literal itself, so "\!" is a plain exclamation mark; a
            // backslash at the very end adds nothing.
            if (i + 1 < FMask.size()) FPositions.push_back({'\\', FMask[++i], required});
        } else {
            FPositions.push_back({c, '\0', required});
        }
        required = false;
    }
}

// The template of an empty entry: literals as they are, the blank character elsewhere. "!0\-a"
// gives "_-_".
String TZEVCustomMaskEdit::literalChars() const {
    String s;
    for (const TMaskPosition& p : FPositions) s += p.Kind == '\\' ? p.Literal : FBlankChar;
    return s;
}

char TZEVCustomMaskEdit::inputCharsAllowedAt(Integer Pos) const {
    // Positions outside the mask give '\0', which matches no case in RealCharAllowedAt, so nothing
    // can be entered there.
    return Pos >= 1 && Pos <= MaskLength() ? FPositions[Pos - 1].Kind : '\0';
}

char TZEVCustomMaskEdit::getCharAt(Integer Pos) const {
    return inputCharsAllowedAt(Pos) == '\\' ? FPositions[Pos - 1].Literal : '\0';
}

// Decides by the mask character of the position. Case matters for letters: 'a' takes lower case,
// 'A' upper case and 'b' both. A mask character without a case here refuses all input.
bool TZEVCustomMaskEdit::RealCharAllowedAt(Integer Pos, char C) const {
    const bool digit = C >= '0' && C <= '9';
    const bool sign = C == '+' || C == '-';
    switch (inputCharsAllowedAt(Pos)) {
    case '\\': return C == getCharAt(Pos);
    case 'a': return IsCharAlpha(C) && IsCharLower(C);
    case 'A': return IsCharAlpha(C) && IsCharUpper(C);
    case 'b': return IsCharAlpha(C);
    case '0': return digit;
    case '9': return digit && C != '0';
    case 'c': return IsCharAlphaNumeric(C);
    case 'r': {
        // Without a handler the position accepts nothing. The cast is needed because the event
        // takes a non-const sender.
        bool ok = false;
        if (OnUserRule) OnUserRule(const_cast<TZEVCustomMaskEdit*>(this), ok, C, Pos);
        return ok;
    }
    case 'v': return sign;
    case '1': return C == '0' || C == '1';
    case '8': return digit || C == ' ';
    case '#': return sign || digit;
    case '*': return sign || (digit && C != '0');
    default: return false;
    }
}

bool TZEVCustomMaskEdit::checkText(const String& S) const {
    // A shorter text passes, and so do blanks at any position of the mask. Whether required
    // positions are filled is left to NeededEntered, so that a text can be checked while it is
    // incomplete.
    if (S.size() > static_cast<size_t>(MaskLength())) return false;
    for (size_t i = 0; i < S.size(); ++i)
        if (!CharAllowedAt(static_cast<Integer>(i) + 1, S[i])) return false;
    return true;
}

// A missing character counts as a blank. With "!0\-a", the text "_-b" gives 1, while "5-_" gives 0
// because the third position is optional.
Integer TZEVCustomMaskEdit::NeededEntered(const String& S) const {
    for (Integer i = 1; i <= MaskLength(); ++i) {
        if (!FPositions[i - 1].Required) continue;
        const char c = i <= static_cast<Integer>(S.size()) ? S[i - 1] : FBlankChar;
        // The blank is tested on its own, since the mask may accept it as input: with a space as
        // the blank, position kind '8' would take it as a real character.
        if (c == FBlankChar || !RealCharAllowedAt(i, c)) return i;
    }
    return 0;
}

// ---- helpers

Extended TZEVCustomMaskEdit::CurrentValue() {
    // Used in the middle of typing, so unlike AsCurrency it gives 0 for unreadable text without
    // firing OnValidationError.
    const String s = GetPureText();
    try {
        if (FMaskType == meCurrency) return FCurrencySettings->toCur(s);
        if (FMaskType == meInteger || FMaskType == meWord)
            return s.empty() || s == "-" ? 0 : static_cast<Extended>(ZEVGetDecimalValue(FNumberBase, s));
        String t;
        for (char c : s)
            if (c != FThousandSeparator) t += c;
        return ZEVGetDecimalFloatValue(FNumberBase, t);
    } catch (const Exception&) {
        return 0;
    }
}

Integer TZEVCustomMaskEdit::SeparatorsLeftOfCaret() const {
    // Counts the separators before the caret, which is 1-based: in "1,234,567" with the caret at 6
    // there is one. BeforeChangeText and FinishedSetSelText compare the counts to move the caret.
    Integer n = 0;
    for (Integer i = 1; i < FCursorPos && i <= static_cast<Integer>(FText.size()); ++i)
        if (FText[i - 1] == FThousandSeparator) ++n;
    return n;
}

void TZEVCustomMaskEdit::SelectField(Integer Pos) {
    // Index 5 is the caret. It goes to the start of the field, and CursorPosChanged stretches the
    // selection over it.
    TZEVBaseEdit::SetInteger(5, FDateSettings->CurrentStart(Pos, FText));
    DrawText(-1);
}

Integer TZEVCustomMaskEdit::NextEditChar() {
    // Leaving the field ends its digit count, so the next digit typed begins a new entry.
    FDateTyping = 0;
    return FMaskType == meDate ? FDateSettings->NextEditPos(FCursorPos, FText) : FCursorPos + 1;
}

Integer TZEVCustomMaskEdit::PrevEditChar() {
    FDateTyping = 0;
    return FMaskType == meDate ? FDateSettings->PrevEditPos(FCursorPos, FText) : std::max<Integer>(FCursorPos - 1, 1);
}

void TZEVCustomMaskEdit::CursorPosChanged() {
    TZEVCustomEdit::CursorPosChanged();
    if (FMaskType == meDate) {
        // Whatever moves the caret in a date, the field it lands in is selected as a whole.
        FSelStart = FCursorPos;
        FSelLength = FDateSettings->CurrentLength(FCursorPos, FText);
    }
}

Integer TZEVCustomMaskEdit::CalcMousePos(TPoint P) {
    const Integer p = TZEVCustomEdit::CalcMousePos(P);
    return FMaskType == meDate ? FDateSettings->CurrentStart(p, FText) : p;
}

// Steps the field under the caret; the keys and the wheel pass 1 or -1. Kinds 1 and 2 are days, 11
// to 14 months and those above 20 years; elsewhere nothing happens.
void TZEVCustomMaskEdit::ToDate(Integer Delta) {
    if (FMaskType != meDate) return;
    const Integer caret = FCursorPos;
    const Integer kind = FDateSettings->CurrentType(caret, FText);
    Word y, m, d;
    FDateSettings->StrToYMD(FText, y, m, d);
    TDateTime date;
    bool ok = false;
    if (kind == 1 || kind == 2) {
        if (TryEncodeDate(y, m, d, date)) {
            // The day is stepped on the whole date, so 31 January plus 1 gives 1 February.
            DecodeDate(date + Delta, y, m, d);
            ok = true;
        }
    } else if (kind >= 11 && kind <= 14) {
        Integer month = m + Delta;
        // The month turns round within its year: December plus 1 is January of the same year.
        if (month > 12) month = 1;
        if (month < 1) month = 12;
        m = static_cast<Word>(month);
        // 31 January plus one month has no valid date, so the encoding fails, the event fires and
        // the text stays.
        ok = TryEncodeDate(y, m, d, date);
    } else if (kind > 20) {
        y = static_cast<Word>(y + Delta);
        ok = TryEncodeDate(y, m, d, date);
    } else {
        return;
    }
    if (!ok) {
        DoValidationError();
    } else {
        SetText(FDateSettings->GetEditString(y, m, d));
    }
    SelectField(caret);
}

// ---- typing

void TZEVCustomMaskEdit::ToggleSign() {
    // Without a selection the sign is added or removed and the caret moves with the text: "-5"
    // with the caret at 3 becomes "5" with the caret at 2.
    if (ReadOnly()) return;
    if (FSelLength == 0) {
        const Integer caret = FCursorPos;
        const size_t at = FText.find('-');
        if (at != String::npos) {
            String s = FText;
            s.erase(at, 1);
            SetText(s);
            TZEVBaseEdit::SetInteger(5, caret - 1);
        } else {
            SetText("-" + FText);
            TZEVBaseEdit::SetInteger(5, caret + 1);
        }
    } else {
        SetSelText("-");
        // The character behind the new sign is selected, so the next digit replaces it.
        TZEVBaseEdit::SetInteger(5, 2);
        FSelStart = 2;
        FSelLength = 1;
        DrawText(-1);
    }
}

// Removes a placeholder zero before a character is inserted, so that 5 typed into "0" gives "5"
// and not "05". In overwrite mode the zero is simply typed over.
void TZEVCustomMaskEdit::LeadingZeroRule(char C) {
    if (FText.empty() || FSelLength != 0 || static_cast<unsigned char>(C) < 32 || C == FDecimalSeparator) return;
    if (!ZEVApplication->EditMode().contains(emInsert)) return;
    const Extended v = CurrentValue();
    const size_t sep = FText.find(FDecimalSeparator);
    // p is the 1-based separator position, or 0 without one. In "0.5" it is 2: with the caret at 1
    // or 2 the zero goes, leaving ".5", and a typed 7 makes "7.5".
    const Integer p = sep == String::npos ? 0 : static_cast<Integer>(sep) + 1;
    const bool zeroWhole = static_cast<Int64>(v) == 0;
    if (!((v == 0 && p == 0) || (zeroWhole && p >= 2 && FCursorPos <= p))) return;
    Integer at = p == 0 ? 1 : p - 1;
    // In "-0" the zero stands behind the sign, so the place moves on by one.
    if (at <= static_cast<Integer>(FText.size()) && FText[at - 1] == '-') ++at;
    if (at > static_cast<Integer>(FText.size()) || FText[at - 1] != '0') return;
    // FText is changed without ChangedText, which would put the zero back before the typed
    // character arrives.
    FText.erase(at - 1, 1);
    TZEVBaseEdit::SetInteger(5, at);
    FSelStart = at;
}

void TZEVCustomMaskEdit::TypeDateChar(char C) {
    if (ReadOnly() || !((C >= '0' && C <= '9') || C == DateSeparator)) return;
    const Integer start = FDateSettings->CurrentStart(FCursorPos, FText);
    const Integer length = FDateSettings->CurrentLength(FCursorPos, FText);
    const Integer kind = FDateSettings->CurrentType(FCursorPos, FText);
    if (C == DateSeparator) {
        // A typed separator jumps to the next field; in the year field it does nothing.
        if (kind < 20) SelectField(NextEditChar());
        return;
    }
    ++FDateTyping;
    String t = Trim(FText.substr(start - 1, length));
    String field;
    if (kind == 1 || kind == 2 || kind == 11 || kind == 12) {
        // The first digit replaces the old day or month instead of adding to it.
        if (FDateTyping == 1) t.clear();
        const bool day = kind <= 2;
        if (day) {
            // A second digit is joined to the first if the result can be a day, so 3 and 1 give
            // "31", while 4 and 5 leave "5 ". If the field already has two characters, the last
            // one counts as the first digit: "03" and 1 give "31".
            auto fits = [&](char first) { return first < '3' || (first == '3' && (C == '0' || C == '1')); };
            if (t.size() == 1 && fits(t[0])) field = t + C;
            else if (t.size() == 2 && fits(t[1])) field = String(1, t[1]) + C;
            else field = String(1, C) + " ";
        } else {
            if (t == "0" || (t == "1" && C <= '2')) field = t + C;
            else if (t.size() == 2 && t[0] == '0' && t[1] <= '1' && C <= '2') field = String(1, t[1]) + C;
            else field = String(1, C) + " ";
        }
    } else if (kind == 13 || kind == 14) {
        if (FDateTyping > 2) FDateTyping = 1;
        if (FDateTyping == 1) FTypedMonth = 0;
        // A month name is chosen by number: 1 shows January, and a 2 after it makes 10 + 2,
        // December. After any other first digit the next one starts afresh; a number outside 1 to
        // 12 leaves the field blank.
        FTypedMonth = FTypedMonth == 1 ? 10 + (C - '0') : C - '0';
        const bool shortName = kind == 13;
        String name = FTypedMonth >= 1 && FTypedMonth <= 12
                          ? (shortName ? ShortMonthNames[FTypedMonth] : LongMonthNames[FTypedMonth])
                          : String();
        const Integer width = shortName ? TZEVDateFormat::GetShortMonthExtend() : TZEVDateFormat::GetLongMonthExtend();
        // Names are padded to a common width, so the fields to the right keep their places.
        if (static_cast<Integer>(name.size()) < width) name.append(width - name.size(), ' ');
        field = name;
    } else if (kind > 20) {
        // A full year is started over, with the count back at 1; ChangedText uses that count to
        // hold the layout back until the fourth digit.
        if (t.size() > 3) {
            t.clear();
            FDateTyping = 1;
        }
        field = t + C;
    } else {
        return;
    }
    FSelStart = start;
    FSelLength = length;
    TZEVCustomEdit::SetInteger(5, start);
    // Moving the caret sets the selection anew through CursorPosChanged, so the field's bounds are
    // restored before SetSelText replaces them.
    FSelStart = start;
    FSelLength = length;
    SetSelText(field);
    // The layout may have been rewritten in between, so the length is measured again. The caret
    // stays at the field's start, ready for the next digit.
    const Integer newLength = FDateSettings->CurrentLength(start, FText);
    TZEVBaseEdit::SetInteger(5, start);
    FSelStart = start;
    FSelLength = newLength;
    DrawText(-1);
}

// Sorts a typed character by kind. A break lets it go on to the engine at the end of the method; a
// refused one is handed to KeyPress alone and changes no text.
void TZEVCustomMaskEdit::TypeChar(char C) {
    const Integer len = static_cast<Integer>(FText.size());
    const char atCaret = FCursorPos <= len ? FText[FCursorPos - 1] : '\0';
    switch (FMaskType) {
    case meInteger:
        if (C == '-') { ToggleSign(); return; }
        // With the caret in front of the sign a digit would end up before the "-", so it is
        // refused.
        if (ZEVIsBaseDigit(FNumberBase, C) && !(len > 0 && atCaret == '-')) break;
        KeyPress(C);
        return;
    case meWord:
        if (ZEVIsBaseDigit(FNumberBase, C)) break;
        KeyPress(C);
        return;
    case meFloat: case meFloatFixed: case meFloatNumber: {
        if (C == '-') { ToggleSign(); return; }
        // A digit may land on the sign when a selection from position 1 on covers it, as the sign
        // is then replaced.
        if (ZEVIsBaseDigit(FNumberBase, C) && (atCaret != '-' || (FSelStart == 1 && FSelLength > 0))) break;
        if (C == FDecimalSeparator) {
            const size_t sep = FText.find(FDecimalSeparator);
            if (sep == String::npos) {
                if (!(FText.size() > 0 && FText[0] == '-' && FCursorPos == 1)) break;
            } else {
                // A second separator is not inserted; the caret jumps behind the one present. In
                // "12.5" sep is 2 and the caret goes to 4, onto the 5.
                TZEVBaseEdit::SetInteger(5, static_cast<Integer>(sep) + 2);
            }
        }
        KeyPress(C);
        return;
    }
    case meCurrency:
        if (C == '-') {
            if (FText.find('-') == String::npos) FForceNegative = true;
            if (FSelLength == 0) {
                // The sign changes the text's length, so the caret is restored by digits: as many
                // digits stand left of it afterwards as before.
                Integer digits = 0;
                for (Integer i = 1; i < FCursorPos && i <= len; ++i)
                    if (FText[i - 1] >= '0' && FText[i - 1] <= '9') ++digits;
                FText = FCurrencySettings->toStr(-CurrentValue(), FForceNegative);
                FForceNegative = false;
                Integer p = 1;
                for (Integer seen = 0; p <= static_cast<Integer>(FText.size()) && seen < digits; ++p)
                    if (FText[p - 1] >= '0' && FText[p - 1] <= '9') ++seen;
                // The amount is formatted already, so the base method is called directly and this
                // class's own pass is skipped.
                TZEVCustomEdit::ChangedText(1);
                TZEVBaseEdit::SetInteger(5, p);
                return;
            }
        } else if (C == FCurrencySettings->DecimalSeparator()) {
            const size_t sep = FText.find(C);
            if (FSelLength == 0) {
                if (sep != String::npos) {
                    // The old separator makes way for the new one. In "12.50" with the caret at 5,
                    // the text becomes "1250" with the caret at 4, and the typed separator then
                    // gives "125.0" before formatting.
                    FText.erase(sep, 1);
                    if (static_cast<Integer>(sep) + 1 < FCursorPos) TZEVBaseEdit::SetInteger(5, FCursorPos - 1);
                }
            } else if (sep == String::npos || static_cast<Integer>(sep) + 1 < FSelStart ||
                       static_cast<Integer>(sep) + 1 >= FSelStart + FSelLength) {
                KeyPress(C);
                return;
            }
        }
        break;
    case meDate: TypeDateChar(C); return;
    case meTime:
        if ((C >= '0' && C <= '9') || C == TimeSeparator) break;
        KeyPress(C);
        return;
    case meMask: {
        auto mode = ZEVApplication->EditMode();
        // Each position belongs to one mask character, so inserting would shift the rest out of
        // place. The mode belongs to ZEVApplication and not to this edit.
        if (mode.contains(emInsert)) {
            mode.exclude(emInsert);
            ZEVApplication->SetEditMode(mode);
        }
        if (CharAllowedAt(FSelStart, C)) break;
        KeyPress(C);
        return;
    }
    default: break;
    }
    // A new message carries the filtered character. It goes to the base class directly, since this
    // class's WndProc would call TypeChar again.
    TMessage m{WM_CHAR, static_cast<WPARAM>(static_cast<unsigned char>(C)), 0, 0};
    TZEVCustomEdit::WndProc(m);
}

// ---- keys and the wheel

void TZEVCustomMaskEdit::StepCaret(bool Backwards) {
    const Integer len = static_cast<Integer>(FText.size());
    // The caret is held between 1 and the last character, or at 1 in an empty text.
    TZEVBaseEdit::SetInteger(5, std::clamp<Integer>(FCursorPos + (Backwards ? -1 : 1), 1, std::max<Integer>(len, 1)));
    FSelStart = FCursorPos;
    FSelLength = 0;
}

void TZEVCustomMaskEdit::GetCommandKey(Word& Key, TShiftState Shift) {
    // AllowedOperation needs the key to tell Backspace from Delete.
    FLastKey = Key;
    const Integer len = static_cast<Integer>(FText.size());
    const Integer suffixLength = static_cast<Integer>(GetSuffix().size());
    switch (Key) {
    case VK_BACK: case VK_DELETE: {
        if (suffixLength > 0) {
            const Integer end = FSelStart + FSelLength - 1;
            const Integer limit = len - suffixLength;
            if ((Key == VK_BACK && end > limit) || (Key == VK_DELETE && FSelStart + std::max<Integer>(FSelLength, 1) - 1 > limit))
                FSelLength = std::max<Integer>(limit - FSelStart + 1, 0);
        }
        // Date fields are overwritten or stepped, and deleting characters would break their
        // layout.
        if (FMaskType == meDate) return;
        if (FMaskType == meMask) {
            if (FText.empty() || ReadOnly()) return;
            if (Key == VK_DELETE && FSelStart > MaskLength()) return;
            if (FSelLength == 0) {
                if (Key == VK_BACK) {
                    if (FCursorPos <= 1) return;
                    FSelStart = FCursorPos - 1;
                }
                FSelLength = 1;
            }
            const Integer start = FSelStart;
            String blanks;
            // In a mask deleting means blanking, so the length never changes and literals stay.
            // With a literal at position 3, deleting positions 2 and 3 of "12-34" gives "1_-34".
            for (Integer i = start; i < start + FSelLength; ++i)
                blanks += inputCharsAllowedAt(i) == '\\' ? getCharAt(i) : FBlankChar;
            String s = FText;
            s.replace(start - 1, blanks.size(), blanks);
            FPreviousText = FText;
            FText = s;
            TZEVCustomEdit::ChangedText(start);
            TZEVBaseEdit::SetInteger(5, Key == VK_BACK ? start : FCursorPos);
            return;
        }
        if (Key == VK_DELETE && (FMaskType == meFloatNumber || FMaskType == meCurrency) && FSelLength == 0 &&
            FCursorPos <= len && FText[FCursorPos - 1] == FThousandSeparator)
            TZEVBaseEdit::SetInteger(5, FCursorPos + 1);
        break;
    }
    case VK_HOME: case VK_END:
        if (FMaskType == meDate) return;
        break;
    case VK_LEFT: case VK_RIGHT:
        if (FMaskType == meDate) {
            SelectField(Key == VK_LEFT ? PrevEditChar() : NextEditChar());
            return;
        }
        break;
    case VK_UP: case VK_DOWN:
        if (FMaskType == meDate && !ReadOnly()) ToDate(Key == VK_UP ? 1 : -1);
        // Up and Down end here for all kinds; in a date that can be changed they step the field.
        return;
    default: break;
    }
    TZEVCustomEdit::GetCommandKey(Key, Shift);
}

bool TZEVCustomMaskEdit::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) {
    const bool handled = TZEVCustomEdit::DoMouseWheel(Shift, WheelDelta, MousePos);
    if (FMaskType == meDate && !ReadOnly()) ToDate(WheelDelta > 0 ? 1 : -1);
    // The base class's answer is returned, whether or not a date was stepped.
    return handled;
}

// ---- editing rules

bool TZEVCustomMaskEdit::AllowedOperation(const String& S) {
    // Asked before a replacement; an empty S is a deletion. False means the replacement is
    // dropped, in several cases because the work has been done here already.
    if (!TZEVCustomEdit::AllowedOperation(S)) return false;
    const Integer len = static_cast<Integer>(FText.size());
    const bool insert = ZEVApplication->EditMode().contains(emInsert);
    const bool fixed = FMaskType == meFloatFixed || FMaskType == meFloatNumber || FMaskType == meCurrency;
    const char dec = FMaskType == meCurrency ? FCurrencySettings->DecimalSeparator() : FDecimalSeparator;
    if (fixed && FCursorPos <= len) {
        const bool back = FLastKey == VK_BACK;
        auto isDigit19 = [](char c) { return (c >= '1' && c <= '9') || (c >= 'A' && c <= 'Z'); };
        if (S.empty() && FSelLength == 1 && FSelStart >= 1 && FSelStart + 1 <= len && FText[FSelStart] == dec &&
            (FSelStart == 1 || !isDigit19(FText[FSelStart - 2])) && ZEVIsBaseDigit(36, FText[FSelStart - 1])) {
            // The last whole digit before the separator turns into a zero instead of vanishing:
            // deleting the 5 in "5.25" gives "0.25".
            FText[FSelStart - 1] = '0';
            FSelLength = 0;
            StepCaret(back);
            TZEVCustomEdit::ChangedText(FSelStart);
            return false;
        }
        const char atCaret = FText[FCursorPos - 1];
        const bool currency = FMaskType == meCurrency;
        auto caretToSymbol = [&] {
            FSelLength = 0;
            const size_t at = FText.find(FCurrencySettings->Symbol());
            if (at != String::npos) TZEVBaseEdit::SetInteger(5, static_cast<Integer>(at) + 1);
            FSelStart = FCursorPos;
        };
        if (atCaret != dec || insert) {
            if (S.empty() && FSelLength == 1 && FSelStart >= 1 && FSelStart <= len && FText[FSelStart - 1] == dec) {
                // The separator itself is not deleted; the caret passes over it, to the left for
                // Backspace and to the right otherwise.
                FSelLength = 0;
                StepCaret(back);
                return false;
            }
            if (!insert) {
                const size_t sep = FText.find(dec);
                const bool leftOfSeparator = sep == String::npos || FCursorPos <= static_cast<Integer>(sep);
                const bool partOfNumber = ZEVIsBaseDigit(36, atCaret) || atCaret == '-' || atCaret == dec;
                // When overwriting an amount, the symbol and the group separators are stepped
                // over, as a digit written there would destroy them.
                if (currency && !S.empty() && S != "-" && leftOfSeparator && !partOfNumber) {
                    StepCaret(back);
                    return false;
                }
                if (S == "-") {
                    caretToSymbol();
                    return false;
                }
            }
        } else if (currency && S == "-") {
            caretToSymbol();
            return false;
        } else {
            // Overwriting at the separator continues behind it: in "12.50" with the caret at 3, a
            // typed 7 lands at 4 and gives "12.70".
            FSelLength = 0;
            if (FCursorPos + 1 > len) return false;
            StepCaret(false);
        }
    }
    const String suffix = GetSuffix();
    if ((FMaskType == meInteger || FMaskType == meFloat || FMaskType == meFloatFixed || FMaskType == meFloatNumber) &&
        !S.empty() && len > 0 && FSelLength < len && !suffix.empty()) {
        // Nothing may be typed into the suffix. For "12 kg" with the suffix " kg", inserting is
        // refused from caret 4 on and overwriting from 3 on, where it would hit the suffix's first
        // character. Replacing the whole text is exempt.
        if (FCursorPos >= len + 1 - static_cast<Integer>(suffix.size()) + (insert ? 1 : 0)) return false;
    }
    return true;
}

void TZEVCustomMaskEdit::HandleReplaceText(Integer, Integer) { FPreviousText = FText; }

void TZEVCustomMaskEdit::BeforeChangeText() { FSeparatorsBefore = SeparatorsLeftOfCaret(); }

// Clearing S refuses the insertion, so a pasted text is taken whole or not at all. Kinds without a
// case here are left to the parsing in ChangedText.
void TZEVCustomMaskEdit::HandleInsertText(String& S) {
    FInserted = !S.empty();
    if (S.empty()) return;
    switch (FMaskType) {
    case meInteger: {
        size_t from = 0;
        if (S[0] == '-') {
            if (!FText.empty() && FText[0] == '-') {
                S.clear();
                return;
            }
            from = 1;
        }
        for (size_t i = from; i < S.size(); ++i)
            if (!ZEVIsBaseDigit(FNumberBase, static_cast<char>(std::toupper(static_cast<unsigned char>(S[i]))))) {
                S.clear();
                return;
            }
        break;
    }
    case meWord:
        for (char c : S)
            if (!ZEVIsBaseDigit(FNumberBase, static_cast<char>(std::toupper(static_cast<unsigned char>(c))))) {
                S.clear();
                return;
            }
        break;
    case meFloat: {
        const Integer at = FSelStart;
        for (size_t i = 0; i < S.size(); ++i) {
            const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(S[i])));
            // A second separator or sign would make the number unreadable.
            const bool ok = ZEVIsBaseDigit(FNumberBase, c) || (c == '-' && i == 0 && at == 1) ||
                            c == FDecimalSeparator;
            if (!ok || ((c == '-' || c == FDecimalSeparator) && FText.find(c) != String::npos)) {
                S.clear();
                return;
            }
        }
        break;
    }
    case meMask: {
        String t = FText;
        // The check runs on a trial copy, so the characters must suit the places they land in and
        // the total must not exceed the mask.
        t.insert(FSelStart - 1, S);
        if (!checkText(t)) S.clear();
        break;
    }
    default: break;
    }
}

void TZEVCustomMaskEdit::FinishedSetSelText() {
    TZEVCustomEdit::FinishedSetSelText();
    if (FMaskType == meCurrency && FInserted) {
        const Integer first = FCurrencySettings->firstDigitPos(CurrentValue());
        const Integer symbol = static_cast<Integer>(FCurrencySettings->Symbol().size());
        // A caret left at or before the first digit is moved on, so that the next digit doesn't
        // land in front of the amount.
        if (first > 0 && first >= FCursorPos) {
            TZEVBaseEdit::SetInteger(5, first + symbol);
            FSelStart = FCursorPos;
        }
    }
    if (FMaskType == meFloatNumber || FMaskType == meCurrency) {
        // Separators that appear or vanish left of the caret shift it. Typing 4 after "123" gives
        // "1,234" and one more separator, so the caret moves from 5 to 6, the end of the text.
        const Integer shift = SeparatorsLeftOfCaret() - FSeparatorsBefore;
        if (shift != 0) {
            TZEVBaseEdit::SetInteger(5, FSelStart + shift);
            FSelStart = FCursorPos;
        }
    }
    FInserted = false;
}

void TZEVCustomMaskEdit::CutToClipboard() {
    const Integer suffix = static_cast<Integer>(GetSuffix().size());
    // A selection that reaches into the suffix is not cut. In "12 kg" with the suffix " kg" its
    // last position may be 2 at most.
    if (suffix == 0 || FSelStart + FSelLength - 1 <= static_cast<Integer>(FText.size()) - suffix)
        TZEVCustomEdit::CutToClipboard();
}

void TZEVCustomMaskEdit::PasteFromClipboard() {
    const Integer suffix = static_cast<Integer>(GetSuffix().size());
    if (suffix == 0 || FSelStart + FSelLength - 1 <= static_cast<Integer>(FText.size()) - suffix)
        TZEVCustomEdit::PasteFromClipboard();
}

// ---- messages

void TZEVCustomMaskEdit::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case WM_CHAR: {
        char c = static_cast<char>(Message.WParam);
        // A typed character fills one mask position, so a longer selection shrinks to its first
        // character.
        if (FMaskType == meMask && FSelLength > 1) FSelLength = 1;
        if (IsNumeric()) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (FForceMaskCheck && c == '\r') {
            ForceMaskValidation();
            return;
        }
        if (static_cast<unsigned char>(c) < 32) {
            TZEVCustomEdit::WndProc(Message);
            return;
        }
        // Runs before TypeChar, which looks at the text and the caret as this call leaves them.
        if (IsNumeric() || FMaskType == meCurrency) LeadingZeroRule(c);
        TypeChar(c);
        return;
    }
    case WM_SETFOCUS:
        TZEVCustomEdit::WndProc(Message);
        if (FMaskType == meDate && !FText.empty()) {
            // The flag keeps the rewrite from starting another one; the base class is then told of
            // the change once.
            FReformatting = true;
            ReformatDate();
            FReformatting = false;
            TZEVCustomEdit::ChangedText(1);
            SelectField(FCursorPos);
        }
        return;
    case WM_KILLFOCUS:
        TZEVCustomEdit::WndProc(Message);
        // The checks may fire events, rewrite the text and post messages, none of which may happen
        // while the edit is being destroyed.
        if (!IsDestroying()) KillFocusChecks();
        return;
    case RefocusMessage:
        if (CanFocus()) SetFocus();
        // Set after SetFocus, as entering the edit can change the selection, and set again below
        // because moving the caret can do so too.
        FSelStart = static_cast<Integer>(Message.WParam);
        FSelLength = static_cast<Integer>(Message.LParam);
        if (FMaskType == meMask) TZEVBaseEdit::SetInteger(5, FSelStart);
        FSelStart = static_cast<Integer>(Message.WParam);
        FSelLength = static_cast<Integer>(Message.LParam);
        DrawText(-1);
        return;
    default: break;
    }
    TZEVCustomEdit::WndProc(Message);
}
