#pragma once
// Format: printf-like formatting with the platform's rules. Specifiers are
// %[index:][-][width][.precision]type with types d u x s f e g n m p; "*" takes a width
// or precision from the arguments; "%%" is a percent sign. Numbers use the current
// DecimalSeparator and ThousandSeparator. Width pads with blanks ("-" on the right);
// precision is the least number of digits for d/u/x, the most characters for s, the
// decimals for f/n/m, significant digits for e/g. A missing or mismatched argument
// raises EConvertError.
//   Format("%d of %s", 3, Name);  Format("%.2f", 2.5);  throw CreateFmt<EListError>("...%d", i);
#include <initializer_list>
#include <string_view>
#include <type_traits>

#include "platform/rtl/Types.h"

// One argument, as Format sees it.
class TFormatArg {
public:
    enum TKind : Byte { akInteger, akUnsigned, akFloat, akString, akChar, akPointer };

    template <typename T>
        requires(std::is_integral_v<T> && !std::is_same_v<T, char> && !std::is_same_v<T, bool>)
    TFormatArg(T v)
        : FKind(std::is_signed_v<T> ? akInteger : akUnsigned), FSize(sizeof(T) > 4 ? 8 : 4),
          FInt(static_cast<Int64>(v)) {}
    template <typename T>
        requires std::is_enum_v<T>
    TFormatArg(T v) : FKind(akInteger), FInt(static_cast<Int64>(v)) {}
    TFormatArg(bool v) : FKind(akInteger), FInt(v ? 1 : 0) {}
    TFormatArg(char v) : FKind(akChar), FInt(static_cast<unsigned char>(v)) {}
    TFormatArg(double v) : FKind(akFloat), FFloat(v) {}
    TFormatArg(float v) : FKind(akFloat), FFloat(v) {}
    TFormatArg(const String& v) : FKind(akString), FText(v) {}
    TFormatArg(const char* v) : FKind(akString), FText(v != nullptr ? v : "") {}
    TFormatArg(std::string_view v) : FKind(akString), FText(v) {}
    TFormatArg(const WideString& v);  // converted to Windows-1251
    TFormatArg(const char16_t* v);
    TFormatArg(const void* v) : FKind(akPointer), FInt(static_cast<Int64>(reinterpret_cast<std::uintptr_t>(v))) {}

    TKind Kind() const { return FKind; }
    int Size() const { return FSize; }  // bytes of an integer argument: 4 or 8
    Int64 AsInteger() const { return FInt; }
    double AsFloat() const { return FFloat; }
    std::string_view AsText() const { return FWide ? std::string_view(FOwned) : FText; }

private:
    TKind FKind;
    Byte FSize = 4;
    bool FWide = false;
    Int64 FInt = 0;
    double FFloat = 0;
    std::string_view FText;
    String FOwned;  // the converted text of a wide string
};

String FormatArgs(const String& Fmt, std::initializer_list<TFormatArg> Args);

template <typename... A>
String Format(const String& Fmt, const A&... Args) {
    return FormatArgs(Fmt, {TFormatArg(Args)...});
}

// An exception whose message is built by Format.
template <typename E, typename... A>
E CreateFmt(const String& Fmt, const A&... Args) {
    return E(Format(Fmt, Args...));
}
