#pragma once
// How a currency amount is written and read: the positive and negative layouts ('1'
// and the two characters after it stand for the number, '¤' for the symbol), the
// symbol, the digit grouping, the decimals and the separators, by default the system's.
#include "controls/base/Zevbase.h"

enum TZEVCurrencyMode : Byte { cmSystem, cmUser };

// The currency sign of a layout (code 164).
inline constexpr char ZEVCurrencySign = '\xA4';

String ZEVCurrToStr(const String& Symbol, const String& PositiveFormat, const String& NegativeFormat,
                    Extended Amount, Byte GroupSize, Byte Decimals, char ThousandSeparator,
                    char DecimalSeparator, bool ForceNegative = false);

class TZEVCurrencySettings : public TZEVObject {
public:
    TZEVCurrencySettings();

    TZEVCurrencyMode SystemDefaults() const { return FMode; }
    void SetSystemDefaults(TZEVCurrencyMode Value);
    const TPropList& PublishedProperties() const override;
    // 0 PositiveFormatStr, 1 NegativeFormatStr, 2 Symbol.
    const String& GetString(int Index) const;
    void SetString(int Index, const String& Value);
    const String& PositiveFormatStr() const { return FPositive; }
    const String& NegativeFormatStr() const { return FNegative; }
    const String& Symbol() const { return FSymbol; }
    void SetPositiveFormatStr(const String& Value) { SetString(0, Value); }
    void SetNegativeFormatStr(const String& Value) { SetString(1, Value); }
    void SetSymbol(const String& Value) { SetString(2, Value); }
    Byte GroupSize() const { return FGroupSize; }
    void SetGroupSize(Byte Value) { FGroupSize = Value; }
    Byte Decimals() const { return FDecimals; }
    void SetDecimals(Byte Value) { FDecimals = Value; }
    char ThousandSeparator() const { return FThousandSeparator; }
    void SetThousandSeparator(char Value) { FThousandSeparator = Value; }
    char DecimalSeparator() const { return FDecimalSeparator; }
    void SetDecimalSeparator(char Value) { FDecimalSeparator = Value; }
    void Assign(TPersistent* Source) override;

    String toStr(Extended Amount, bool ForceNegative = false) const;
    // Never raises: an unreadable text is 0. A '-' or an opening parenthesis is a minus sign.
    Extended toCur(const String& S) const;
    Integer firstDigitPos(Extended Amount) const;
    void LoadDefaults();

private:
    TZEVCurrencyMode FMode = cmSystem;
    String FPositive, FNegative, FSymbol;
    Byte FGroupSize = 3;
    Byte FDecimals = 2;
    char FThousandSeparator = ',';
    char FDecimalSeparator = '.';
};
