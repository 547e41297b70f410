/*
 * Turns the edit's text into typed values and back, with FMaskType choosing the parser and the
 * layout. Changed text comes through ChangedText, which parses it and writes it back in its
 * layout; FReformatting marks a rewrite under way, so that a nested call goes straight to the base
 * class. When the focus leaves, KillFocusChecks reads the text again and then clamps a number to
 * its range or asks for the focus back. The kind has to be set before the text, since parser,
 * layout and suffix all depend on it.
 */
#include "controls/ZEVMaskEdit.h"

#include <cmath>

#include "controls/ZEVMaskRoutines.h"
#include "controls/base/ZEVClass.h"
#include "platform/rtl/Convert.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/StrUtils.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Messages.h"

TZEVCustomMaskEdit::TZEVCustomMaskEdit(TComponent* AOwner)
    : TZEVCustomEdit(AOwner), FCurrencySettings(std::make_unique<TZEVCurrencySettings>()),
      FDateSettings(std::make_unique<TZEVDateFormat>()), FDecimalSeparator(DecimalSeparator),
      FThousandSeparator(ThousandSeparator) {
    // A change in either settings object rewrites the shown text at once, because ChangedText
    // parses and formats with the new settings.
    FCurrencySettings->OnChange = [this](TObject*) { ChangedText(1); };
    FDateSettings->OnChange = [this](TObject*) { ChangedText(1); };
    FDateSettings->OnBeforeFormatChange = [](TObject*) {};
    FDateSettings->OnAfterFormatChange = [](TObject*) {};
}

TZEVCustomMaskEdit::~TZEVCustomMaskEdit() {
    // The handlers hold this edit's pointer, so they are taken off before the settings objects are
    // destroyed along with the other members.
    FCurrencySettings->OnChange = nullptr;
    FDateSettings->OnChange = nullptr;
    FDateSettings->OnBeforeFormatChange = nullptr;
    FDateSettings->OnAfterFormatChange = nullptr;
}

TZEVLabeledMaskEdit::TZEVLabeledMaskEdit(TComponent* AOwner) : TZEVMaskEdit(AOwner) { SetupEditLabel(); }

// ---- properties

void TZEVCustomMaskEdit::SetMask(const String& Value) {
    // An equal mask returns early, which keeps what has been typed; a new one in kind meMask
    // replaces the text by the empty template.
    if (Value == FMask) return;
    FMask = Value;
    // The positions must be parsed first, as literalChars builds the template from them.
    ParseMask();
    if (FMaskType == meMask) SetText(literalChars());
}

void TZEVCustomMaskEdit::SetBlankChar(char Value) {
    if (Value == FBlankChar) return;
    FBlankChar = Value;
    ChangedText(1);
}

void TZEVCustomMaskEdit::SetNumberBase(TZEVNumberBase Value) {
    // Currency amounts are tied to base 10 by SetMaskType, so the base can't be changed while that
    // kind is set. The text isn't converted: "10" reads as 16 once the base is 16.
    if (Value == FNumberBase || Value < 2 || Value > 36 || FMaskType == meCurrency) return;
    FNumberBase = Value;
}

void TZEVCustomMaskEdit::SetInteger(int Index, Integer Value) {
    if (Index != 0) {
        TZEVCustomEdit::SetInteger(Index, Value);
        return;
    }
    if (Value == FDecimals) return;
    FDecimals = Value;
    // The currency settings take a Byte, so a negative count is raised to 0 for them while
    // FDecimals keeps it.
    FCurrencySettings->SetDecimals(static_cast<Byte>(std::max<Integer>(Value, 0)));
    ChangedText(1);
}

// Keeps Min <= Max, on which CheckNumberRange relies. From the initial -1 and -1, setting Min to 5
// raises Max to 5 as well; setting Max to 3 after that lowers Min to 3.
void TZEVCustomMaskEdit::SetDouble(int Index, Double Value) {
    if (Index == 1) {
        if (Value != FMinValue) FMinValue = Value;
        if (Value > FMaxValue) FMaxValue = Value;
    } else if (Index == 2) {
        if (Value != FMaxValue) FMaxValue = Value;
        if (Value < FMinValue) FMinValue = Value;
    }
}

void TZEVCustomMaskEdit::SetSuffix(const String& Value) {
    // The pure text has to be read while FSuffix is still the old one, as GetPureText strips the
    // current suffix. With " kg" replaced by " lb", "5 kg" gives "5" and then "5 lb"; in the other
    // order the old suffix would stay in the text.
    const String pure = GetPureText();
    FSuffix = Value;
    SetTextWithSuffix(pure);
}

// Four kinds have no suffix even when FSuffix is set. The field keeps its value, so the suffix is
// back when the kind changes to one that shows it.
String TZEVCustomMaskEdit::GetSuffix() const {
    switch (FMaskType) {
    case meCurrency: case meDate: case meTime: case meMask: return String();
    default: return FSuffix;
    }
}

String TZEVCustomMaskEdit::GetPureText() const {
    String s = FText;
    const String suffix = GetSuffix();
    if (!suffix.empty())
        if (const size_t at = s.find(suffix); at != String::npos) s.erase(at, suffix.size());
    return s;
}

void TZEVCustomMaskEdit::SetTextWithSuffix(const String& S) { SetText(S + GetSuffix()); }

void TZEVCustomMaskEdit::SetMaskType(TZEVMaskType Value) {
    if (Value == FMaskType) return;
    // The kind is stored before any SetText below, because GetSuffix and ChangedText switch on it.
    FMaskType = Value;
    // In a date the selection follows the field under the caret, see CursorPosChanged.
    FSelectionAllowed = Value != meDate;
    switch (Value) {
    case meFloatFixed: SetText(FloatToStrF(0, ffFixed, 15, FDecimals) + GetSuffix()); break;
    case meFloatNumber: SetText(FloatToStrF(0, ffNumber, 15, FDecimals) + GetSuffix()); break;
    case meCurrency:
        // The base stays 10 after the edit leaves the currency kind, until SetNumberBase is
        // called.
        FNumberBase = 10;
        SetText(FCurrencySettings->toStr(0));
        break;
    case meDate:
        if (FText.empty()) {
            SetText(FDateSettings->DateToStr(Date()));
        } else {
            try {
                // Called for its exception alone: a text that reads as a date is kept, another one
                // is reported and replaced by today's date.
                FDateSettings->StrToDate(FText);
            } catch (const Exception&) {
                DoValidationError();
                SetText(FDateSettings->DateToStr(Date()));
            }
        }
        break;
    case meTime: {
        TDateTime t;
        if (FText.empty()) SetText(TimeToStr(Time()));
        else if (!TryStrToTime(FText, t)) {
            DoValidationError();
            SetText(TimeToStr(Time()));
        }
        break;
    }
    case meMask: SetText(literalChars()); break;
    case meInteger: case meWord: case meFloat: SetText("0" + GetSuffix()); break;
    default: break;
    }
}

void TZEVCustomMaskEdit::DoValidationError() {
    if (OnValidationError) OnValidationError(this);
}

// ---- typed values

namespace {
// Group separators are for display and the number parser gets the text without them: "1,234.5"
// becomes "1234.5" when the separator is a comma.
String NoThousands(const String& S, char Separator) {
    String s;
    for (char c : S)
        if (c != Separator) s += c;
    return s;
}
}  // namespace

Integer TZEVCustomMaskEdit::AsInteger() {
    if (FMaskType != meInteger) throw EZEVWrongDataType("No integer entered");
    // Narrows the 64-bit result; take AsInt64 for values beyond the range of Integer.
    return static_cast<Integer>(AsInt64());
}

Cardinal TZEVCustomMaskEdit::AsCardinal() {
    if (FMaskType != meWord) throw EZEVWrongDataType("No word entered");
    const String s = GetPureText();
    if (s.empty()) return 0;
    try {
        return static_cast<Cardinal>(ZEVGetDecimalValue(FNumberBase, s));
    } catch (const Exception&) {
        DoValidationError();
        return 0;
    }
}

Int64 TZEVCustomMaskEdit::AsInt64() {
    if (FMaskType != meInteger) throw EZEVWrongDataType("No integer entered");
    const String s = GetPureText();
    // An empty text counts as 0 and fires no event, unlike an unreadable one.
    if (s.empty()) return 0;
    try {
        return ZEVGetDecimalValue(FNumberBase, s);
    } catch (const Exception&) {
        DoValidationError();
        return 0;
    }
}

Extended TZEVCustomMaskEdit::AsFloat() {
    // Relies on the order of TZEVMaskType, where the three float kinds and meCurrency stand next
    // to each other.
    if (FMaskType < meFloat || FMaskType > meCurrency) throw EZEVWrongDataType("No float entered");
    return AsCurrency();
}

TDateTime TZEVCustomMaskEdit::AsDate() {
    if (FMaskType != meDate) throw EZEVWrongDataType("No date entered");
    if (FText.empty()) return 0;
    try {
        return FDateSettings->StrToDate(FText);
    } catch (const Exception&) {
        DoValidationError();
        return 0;
    }
}

TDateTime TZEVCustomMaskEdit::AsTime() {
    if (FMaskType != meTime) throw EZEVWrongDataType("No time entered");
    if (FText.empty()) return 0;
    TDateTime t;
    if (TryStrToTime(FText, t)) return t;
    DoValidationError();
    return 0;
}

// Reads the text as a number whatever the kind is, without raising EZEVWrongDataType; AsFloat and
// CheckNumberRange build on that. A date or time gives its TDateTime value.
Extended TZEVCustomMaskEdit::AsCurrency() {
    const String s = GetPureText();
    if (s.empty()) return 0;
    try {
        switch (FMaskType) {
        case meCurrency: return FCurrencySettings->toCur(s);
        case meInteger: case meWord: return static_cast<Extended>(ZEVGetDecimalValue(FNumberBase, s));
        case meDate: return FDateSettings->StrToDate(s);
        case meTime: return StrToTime(s);
        default: return ZEVGetDecimalFloatValue(FNumberBase, NoThousands(s, FThousandSeparator));
        }
    } catch (const Exception&) {
        DoValidationError();
        return 0;
    }
}

void TZEVCustomMaskEdit::SetValue(Extended X) {
    String s;
    switch (FMaskType) {
    // llround takes halves away from zero, so 2.5 is shown as 3 and -2.5 as -3; in base 2 a value
    // of 5 becomes "101".
    case meInteger: case meWord: s = ZEVGetBaseString(FNumberBase, static_cast<Int64>(std::llround(X))); break;
    case meFloat: ZEVFloatToStrF(0, FNumberBase, FDecimals, s, X); break;
    case meFloatFixed: ZEVFloatToStrF(2, FNumberBase, FDecimals, s, X); break;
    case meFloatNumber: ZEVFloatToStrF(3, FNumberBase, FDecimals, s, X); break;
    case meCurrency: s = FCurrencySettings->toStr(X); break;
    case meDate: s = FDateSettings->GetDTEditString(X); break;
    case meTime: s = TimeToStr(X); break;
    // Masks and free text have no numeric form, so their text stays untouched.
    default: return;
    }
    SetText(s + GetSuffix());
}

// ---- range and focus checks

void TZEVCustomMaskEdit::CheckNumberRange() {
    // A lone sign is what remains when the user types "-" and leaves; it is cleared before
    // anything tries to read it as a number, even with the range check off.
    if (GetPureText() == "-") SetText("");
    if (!FRangeCheck) return;
    Extended v = 0;
    switch (FMaskType) {
    case meInteger: v = static_cast<Extended>(AsInt64()); break;
    case meCurrency: v = AsCurrency(); break;
    case meDate: v = AsDate(); break;
    case meTime: v = AsTime(); break;
    default: v = AsCurrency(); break;
    }
    if (v > FMaxValue) {
        // The event gets the value that broke the limit, before the text is overwritten with the
        // limit itself.
        if (OnRangeError) OnRangeError(this, FMinValue, FMaxValue, v);
        v = FMaxValue;
        SetValue(v);
    }
    // After a clamp to FMaxValue this test fails because Min <= Max, so one call fires
    // OnRangeError at most once.
    if (v < FMinValue) {
        if (OnRangeError) OnRangeError(this, FMinValue, FMaxValue, v);
        v = FMinValue;
        SetValue(v);
    }
}

void TZEVCustomMaskEdit::ForceMaskValidation() {
    // Plays leaving and entering the edit through its own message handlers: the first message runs
    // KillFocusChecks, the second lays a date out for editing again.
    Perform(WM_KILLFOCUS, 0, 0);
    Perform(WM_SETFOCUS, 0, 0);
}

void TZEVCustomMaskEdit::TakeFocusBack(Integer Start, Integer Length) {
    // Posted and not called directly, since the system is still moving the focus at this point.
    // The selection travels in the two parameters and is unpacked by WndProc; without a window
    // there is nothing to post to.
    if (HandleAllocated()) PostMessage(Handle(), RefocusMessage, static_cast<WPARAM>(Start), Length);
}

void TZEVCustomMaskEdit::KillFocusChecks() {
    switch (FMaskType) {
    case meDate:
        try {
            // A readable date is written in the DateToStr layout through SetDirectText, as a
            // normal change would turn it back into the editing layout.
            SetDirectText(FDateSettings->DateToStr(FDateSettings->StrToDate(FText)));
        } catch (const Exception&) {
            DoValidationError();
            TakeFocusBack(FSelStart, FSelLength);
        }
        break;
    case meTime: {
        TDateTime t;
        if (!TryStrToTime(FText, t)) {
            DoValidationError();
            TakeFocusBack(FSelStart, FSelLength);
        }
        break;
    }
    case meMask:
        // NeededEntered gives the first required position still open, and that one character is
        // selected when the focus returns.
        if (const Integer p = NeededEntered(FText); p > 0) TakeFocusBack(p, 1);
        break;
    default: CheckNumberRange(); break;
    }
}

// ---- reformatting

void TZEVCustomMaskEdit::SetDirectText(const String& S) {
    if (S == FText) return;
    FText = S;
    // With the flag up ChangedText goes to the base class alone, so the text stays exactly as
    // given.
    FReformatting = true;
    ChangedText(1);
    FReformatting = false;
}

void TZEVCustomMaskEdit::ReformatDate() {
    if (FText.empty()) return;
    Word y, m, d;
    FDateSettings->StrToYMD(FText, y, m, d);
    // A half-typed date fails these limits and is left as it stands, so typing isn't disturbed.
    // The day is tested against 31 and not against the month's length.
    if (m >= 1 && m <= 12 && d >= 1 && d <= 31 && y > 1898) {
        const Integer caret = FCursorPos;
        FText = FDateSettings->GetEditString(y, m, d);
        TZEVBaseEdit::SetInteger(5, caret);
    }
}

void TZEVCustomMaskEdit::ChangedText(Integer At) {
    // A change made during a rewrite must not start another one, or the two would call each other
    // without end.
    if (FReformatting) {
        TZEVCustomEdit::ChangedText(At);
        return;
    }
    FReformatting = true;
    const String suffix = GetSuffix();
    const String pure = GetPureText();
    try {
        switch (FMaskType) {
        case meInteger:
            if (pure.empty()) {
                FText = "0" + suffix;
            } else {
                // The trip through the number normalizes the digits, so "007" becomes "7".
                String s = ZEVGetBaseString(FNumberBase, ZEVGetDecimalValue(FNumberBase, pure));
                // Zero has no sign of its own, so "-0" would come back as "0" and a sign typed
                // ahead of its digits would be lost; it is put back here.
                if (pure[0] == '-' && (s.empty() || s[0] != '-')) s = "-" + s;
                FText = s + suffix;
            }
            break;
        case meFloatFixed: case meFloatNumber: {
            const Extended v = ZEVGetDecimalFloatValue(FNumberBase, NoThousands(pure, FThousandSeparator));
            String s;
            ZEVFloatToStrF(FMaskType == meFloatFixed ? 2 : 3, FNumberBase, FDecimals, s, v);
            // The length limit is applied to the number before the suffix is added.
            if (MaxLength() > 0 && static_cast<Integer>(s.size()) > MaxLength()) s.resize(MaxLength());
            if (s != pure) {
                if (!pure.empty() && pure[0] == '-' && s.size() > 1 && s[0] != '-') s = "-" + s;
                FText = s + suffix;
            }
            break;
        }
        case meCurrency: {
            // FForceNegative asks for a minus even where the amount has none yet; it is set by a
            // typed "-" and dropped once the text has really changed.
            String s = FCurrencySettings->toStr(FCurrencySettings->toCur(FText), FForceNegative);
            if (MaxLength() > 0 && static_cast<Integer>(s.size()) > MaxLength()) s.resize(MaxLength());
            if (s != FText) {
                FText = s;
                FForceNegative = false;
            }
            break;
        }
        case meDate: {
            if (IsLoading() && FText.empty()) {
                // This return skips the end of the method, so the flag must be lowered here;
                // otherwise no later change would be formatted.
                FReformatting = false;
                return;
            }
            const Integer kind = FDateSettings->CurrentType(FCursorPos, FText);
            // Kinds above 20 are year fields. After one to three typed digits the year is
            // incomplete and the layout waits; the fourth digit, or a change from elsewhere, lets
            // it run.
            if (!(kind > 20 && FDateTyping < 4 && FDateTyping > 0)) {
                ReformatDate();
                if (Focused()) SelectField(FCursorPos);
            }
            break;
        }
        case meMask:
            // FPreviousText was saved by HandleReplaceText before the edit, so a text that breaks
            // the mask is undone as a whole.
            if (!checkText(FText)) FText = FPreviousText;
            break;
        default: break;
        }
    } catch (const Exception&) {
        DoValidationError();
    }
    FReformatting = false;
    TZEVCustomEdit::ChangedText(At);
}

// ---- streaming and loading

void TZEVCustomMaskEdit::ReadDateTime(TReader* Reader) {
    // The number is read for all kinds, as the writer puts one out for all of them and the stream
    // must move past it.
    const TDateTime v = Reader->ReadFloat();
    if (FMaskType == meDate) SetText(FDateSettings->DateToStr(v));
    else if (FMaskType == meTime) SetText(TimeToStr(v));
}

void TZEVCustomMaskEdit::WriteDateTime(TWriter* Writer) {
    TDateTime v = 0;
    try {
        // A time is kept as the fraction of a day: 18:00 is 0.75, and whole days are cut off.
        if (FMaskType == meDate && !FText.empty()) v = FDateSettings->StrToDate(FText);
        else if (FMaskType == meTime && !FText.empty()) v = std::fmod(StrToTime(FText), 1.0);
    } catch (const Exception&) {
        v = 0;
    }
    Writer->WriteFloat(v);
}

void TZEVCustomMaskEdit::DefineProperties(TFiler* Filer) {
    TZEVCustomEdit::DefineProperties(Filer);
    Filer->DefineProperty(
        "DateTime", [this](TReader* Reader) { ReadDateTime(Reader); },
        [this](TWriter* Writer) { WriteDateTime(Writer); }, true);
}

void TZEVCustomMaskEdit::Loaded() {
    TZEVCustomEdit::Loaded();
    if ((FMaskType == meFloat || FMaskType == meFloatFixed || FMaskType == meFloatNumber) && !FMask.empty()) {
        Extended v;
        if (!TryStrToFloat(FMask, v)) {
            // The first character that is neither a digit nor "-" becomes the current decimal
            // separator, so "1.5" reads as "1,5" where that is a comma. The last character isn't
            // looked at.
            for (size_t i = 0; i + 1 < FText.size(); ++i) {
                const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(FText[i])));
                if (!ZEVIsBaseDigit(FNumberBase, c) && c != '-') {
                    FText[i] = FDecimalSeparator;
                    break;
                }
            }
        }
    }
    if (FMaskType == meMask) SetText(literalChars());
    if (FMaskType == meDate) FSelectionAllowed = false;
    if (FCurrencySettings->SystemDefaults() == cmSystem) {
        // The amount must be read with the old symbol and separators before LoadDefaults replaces
        // them; then it is written in the new ones.
        const Extended amount = FMaskType == meCurrency ? FCurrencySettings->toCur(FText) : 0;
        FCurrencySettings->LoadDefaults();
        // Set after LoadDefaults, so that the edit's own number of decimals prevails over the
        // loaded one.
        FCurrencySettings->SetDecimals(static_cast<Byte>(std::max<Integer>(FDecimals, 0)));
        if (FMaskType == meCurrency) SetText(FCurrencySettings->toStr(amount));
    }
}
