#pragma once
// The edit for one kind of value: a whole or unsigned number in a base from 2 to 36,
// floating-point numbers in three layouts, currency amounts, dates edited field by
// field, times, character masks or free text. Typed and pasted characters are filtered
// by the kind, the text is rewritten into its layout after each change and checked when
// the focus leaves; failures are told through OnValidationError.
#include <functional>
#include <memory>

#include "controls/ZEVCurrencySettings.h"
#include "controls/ZEVDateFormat.h"
#include "controls/ZEVEdit.h"

enum TZEVMaskType : Byte {
    meInteger, meWord, meFloat, meFloatFixed, meFloatNumber, meCurrency, meDate, meTime, meMask, meNone
};
using TZEVNumberBase = Integer;

using TZEVOnUserRule = std::function<void(TObject* Sender, bool& Ok, char C, Integer At)>;
using TZEVOnRangeError = std::function<void(TObject* Sender, Double Lower, Double Upper, Extended& Value)>;

class EZEVWrongDataType : public Exception {
public:
    using Exception::Exception;
    String ClassName() const override { return "EZEVWrongDataType"; }
};

class TReader;
class TWriter;

class TZEVCustomMaskEdit : public TZEVCustomEdit {
public:
    explicit TZEVCustomMaskEdit(TComponent* AOwner);
    ~TZEVCustomMaskEdit() override;

    TZEVMaskType MaskType() const { return FMaskType; }
    void SetMaskType(TZEVMaskType Value);
    const String& Mask() const { return FMask; }
    void SetMask(const String& Value);
    char BlankChar() const { return FBlankChar; }
    void SetBlankChar(char Value);
    TZEVNumberBase NumberBase() const { return FNumberBase; }
    void SetNumberBase(TZEVNumberBase Value);
    Integer Decimals() const { return FDecimals; }
    // 0 Decimals (also the currency decimals); the other indexes are the engine's.
    void SetInteger(int Index, Integer Value);
    void SetDecimals(Integer Value) { SetInteger(0, Value); }
    const String& Suffix() const { return FSuffix; }
    void SetSuffix(const String& Value);
    bool ForceMaskCheck() const { return FForceMaskCheck; }
    void SetForceMaskCheck(bool Value) { FForceMaskCheck = Value; }
    TZEVCurrencySettings* CurrencySettings() const { return FCurrencySettings.get(); }
    void SetCurSet(TZEVCurrencySettings* Value) { FCurrencySettings->Assign(Value); }
    TZEVDateFormat* DateSettings() const { return FDateSettings.get(); }
    void SetDateFormat(TZEVDateFormat* Value) { FDateSettings->Assign(Value); }
    Double MinValue() const { return FMinValue; }
    Double MaxValue() const { return FMaxValue; }
    // 1 MinValue, 2 MaxValue; each pushes the other along so that Min <= Max.
    void SetDouble(int Index, Double Value);
    bool RangeCheck() const { return FRangeCheck; }
    void SetRangeCheck(bool Value) { FRangeCheck = Value; }

    // Typed values; a wrong type raises EZEVWrongDataType, an unreadable text fires
    // OnValidationError and reads 0.
    Integer AsInteger();
    Cardinal AsCardinal();
    Int64 AsInt64();
    Extended AsFloat();
    TDateTime AsDate();
    TDateTime AsTime();
    Extended AsCurrency();
    String AsString() { return GetPureText(); }
    void SetValue(Extended X);

    String GetPureText() const;
    String GetSuffix() const;
    void SetTextWithSuffix(const String& S);
    bool NoDateTime() const { return FMaskType != meDate && FMaskType != meTime; }
    void ForceMaskValidation();
    void CheckNumberRange();
    void ToDate(Integer Delta);
    Integer NextEditChar();
    Integer PrevEditChar();

    // ---- the character mask ----
    String literalChars() const;
    // The mask character of position Pos (1-based); '\0' beyond the mask.
    char inputCharsAllowedAt(Integer Pos) const;
    // The literal of a literal position, else '\0'.
    char getCharAt(Integer Pos) const;
    bool RealCharAllowedAt(Integer Pos, char C) const;
    bool CharAllowedAt(Integer Pos, char C) const { return C == FBlankChar ? Pos <= MaskLength() : RealCharAllowedAt(Pos, C); }
    bool checkText(const String& S) const;
    // The first required position without an acceptable character, 0 when all are there.
    Integer NeededEntered(const String& S) const;

    void CutToClipboard() override;
    void PasteFromClipboard() override;

    TZEVOnUserRule OnUserRule;
    TNotifyEvent OnValidationError;
    TZEVOnRangeError OnRangeError;

protected:
    virtual void DoValidationError();
    Integer CalcMousePos(TPoint P) override;
    void CursorPosChanged() override;
    void ChangedText(Integer At) override;
    void BeforeChangeText() override;
    void FinishedSetSelText() override;
    void HandleInsertText(String& S) override;
    void HandleReplaceText(Integer Start, Integer Count) override;
    bool AllowedOperation(const String& S) override;
    void Loaded() override;
    void DefineProperties(TFiler* Filer) override;
    void GetCommandKey(Word& Key, TShiftState Shift) override;
    bool DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) override;
    void WndProc(TMessage& Message) override;

private:
    // Posted on leaving: the focus comes back once the system has moved it away.
    static constexpr UINT RefocusMessage = WM_APP + 0x0E02;

    struct TMaskPosition {
        char Kind;      // the mask character; '\\' for a literal
        char Literal;
        bool Required;
    };
    void ParseMask();
    Integer MaskLength() const { return static_cast<Integer>(FPositions.size()); }
    bool IsNumeric() const { return FMaskType <= meFloatNumber; }
    void TypeChar(char C);
    void TypeDateChar(char C);
    void ToggleSign();
    void LeadingZeroRule(char C);
    Extended CurrentValue();
    void SetDirectText(const String& S);
    void SelectField(Integer Pos);
    void ReformatDate();
    void StepCaret(bool Backwards);
    void KillFocusChecks();
    void TakeFocusBack(Integer SelStart, Integer SelLength);
    Integer SeparatorsLeftOfCaret() const;
    Integer DateValueFromText(TDateTime& Value);
    void ReadDateTime(TReader* Reader);
    void WriteDateTime(TWriter* Writer);

    TZEVMaskType FMaskType = meMask;
    String FMask;
    std::vector<TMaskPosition> FPositions;
    char FBlankChar = '_';
    TZEVNumberBase FNumberBase = 10;
    Integer FDecimals = 1;
    String FSuffix;
    bool FForceMaskCheck = false;
    std::unique_ptr<TZEVCurrencySettings> FCurrencySettings;
    std::unique_ptr<TZEVDateFormat> FDateSettings;
    Double FMinValue = -1.0, FMaxValue = -1.0;
    bool FRangeCheck = false;
    char FDecimalSeparator, FThousandSeparator;
    String FPreviousText;
    bool FForceNegative = false;
    Integer FSeparatorsBefore = 0;
    Integer FDateTyping = 0;
    Integer FTypedMonth = 0;
    Word FLastKey = 0;
    bool FInserted = false;
    bool FReformatting = false;
};

class TZEVMaskEdit : public TZEVCustomMaskEdit {
public:
    using TZEVCustomMaskEdit::TZEVCustomMaskEdit;
    const TPropList& PublishedProperties() const override;
};

class TZEVLabeledMaskEdit : public TZEVMaskEdit {
public:
    explicit TZEVLabeledMaskEdit(TComponent* AOwner);
    const TPropList& PublishedProperties() const override;
};
