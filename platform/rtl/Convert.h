#pragma once
// Number <-> text conversions with the platform's rules and error texts: integers
// (decimal and "$"/"0x" hexadecimal), floating-point numbers with the current decimal
// separator, rounding, and the platform's random numbers.
#include <cstddef>
#include <type_traits>
#include <vector>

#include "platform/rtl/Types.h"

enum TFloatFormat : Byte { ffGeneral, ffExponent, ffFixed, ffNumber, ffCurrency };

String IntToStr(Int64 Value);
String UIntToStr(UInt64 Value);

// Upper-case hexadecimal of the value's bits at its own width (IntToHex(-1, 2) is
// "FFFFFFFF"), padded with zeros to at least Digits characters.
String IntToHexBits(UInt64 Bits, Integer Digits);
template <typename T>
    requires std::is_integral_v<T>
String IntToHex(T Value, Integer Digits) {
    return IntToHexBits(static_cast<std::make_unsigned_t<T>>(Value), Digits);
}

// Strict reads: optional leading blanks and sign, decimal digits or "$"/"0x" hex, nothing
// after. A bad text raises EConvertError "'abc' is not a valid integer value".
Integer StrToInt(const String& S);
Integer StrToIntDef(const String& S, Integer Default);
bool TryStrToInt(const String& S, Integer& Value);
Int64 StrToInt64(const String& S);
Int64 StrToInt64Def(const String& S, Int64 Default);
bool TryStrToInt64(const String& S, Int64& Value);

// Lenient reads: Value gets what was read up to the first character that does not fit;
// Code is that character's position (1-based), 0 when the whole text was read. The
// floating-point form always takes "." as its separator.
void Val(const String& S, Integer& Value, Integer& Code);
void Val(const String& S, Int64& Value, Integer& Code);
void Val(const String& S, double& Value, Integer& Code);

// 15 significant digits in the general format: "0,1", "1E20", "1,5E-7".
String FloatToStr(Extended Value);
// Precision is the number of significant digits (at most 18); Digits is the number of
// decimals for ffFixed, ffNumber and ffCurrency, and the least number of exponent digits
// for ffGeneral and ffExponent. Digits are rounded half away from zero on the exact
// binary value, so 2.675 (really 2.67499...) gives "2,67".
String FloatToStrF(Extended Value, TFloatFormat Format, Integer Precision, Integer Digits);

// Reads blanks, a sign, digits with the current DecimalSeparator, an exponent, blanks;
// anything else fails. StrToFloat raises "'x' is not a valid floating point value".
bool TextToFloat(const char* Buffer, Extended& Value);
Extended StrToFloat(const String& S);
Extended StrToFloatDef(const String& S, Extended Default);
bool TryStrToFloat(const String& S, Extended& Value);

// Picture formats: "0" digit, "#" optional digit, "." decimal separator, "," thousands
// grouping, "E+"/"E-" exponent, quoted literals, and up to three sections ("pos;neg;zero").
String FormatFloat(const String& Format, Extended Value);

// A picture format read once, for the many values one format shows (FormatFloat reads
// its format at every call).
class TFloatPicture {
public:
    explicit TFloatPicture(const String& Format);
    ~TFloatPicture();
    TFloatPicture(const TFloatPicture&) = delete;
    TFloatPicture& operator=(const TFloatPicture&) = delete;

    // The text FormatFloat(Format, Value) gives.
    String Format(Extended Value) const;
    // The layout of that text as a number: the section that shows the value, whether a
    // minus stands before it, and how many digits stand before and after the decimal
    // separator. Texts of one layout differ in their digits alone. -1 where the layout is
    // not known without making the text: a value not finite or shown with more than 15
    // digits, a section with an exponent, separators that are digits themselves.
    Int64 Layout(Extended Value) const;
    // The bracket of a value, told by a comparison or two: its section, its sign, and
    // the most digits its text may show before the separator. -1 where the value's layout
    // may be -1.
    Int64 Bracket(Extended Value) const;
    // A value of each layout that the values of Bracket may take (and maybe of others).
    std::vector<Extended> BracketExamples(Int64 Bracket) const;

    struct TSection;  // one section of the format, read

private:
    std::size_t SectionOf(Extended Value) const;

    std::vector<TSection> FSections;
    std::size_t FNegative = 0, FZero = 0;  // the sections of negative values and of zero
};

// Nearest integer, halves to the even one (Round(2.5) = 2, Round(3.5) = 4); Trunc cuts
// toward zero. Both raise EInvalidOp when the value has no Int64.
Int64 Round(Extended Value);
Int64 Trunc(Extended Value);
// Number * Numerator / Denominator through 64 bits, rounded half away from zero; -1 when
// Denominator is 0 or the result does not fit.
Integer MulDiv(Integer Number, Integer Numerator, Integer Denominator);

// The platform's generator: Random(n) in 0..n-1, Random() in [0, 1); the same RandSeed
// gives the same sequence.
extern LongWord RandSeed;
Integer Random(Integer Range);
Extended Random();
void Randomize();
