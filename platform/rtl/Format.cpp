/*
 * Expands a format string in one pass from left to right. Run copies plain text through and hands
 * each "%" to Specifier, which reads the index, width and precision, has Convert turn one argument
 * into text, pads it and returns where scanning resumes. ReadNumber and Specifier draw arguments
 * through the shared cursor FNext, so the order of those reads decides which argument each one
 * gets. An error throws out of Run, and the partly built text is lost.
 */
#include "platform/rtl/Format.h"

#include "platform/rtl/CodePages.h"
#include "platform/rtl/Convert.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"

// The converted text is kept in FOwned and FText stays empty: AsText makes its view from FOwned at
// each call, so a copied argument views its own text.
TFormatArg::TFormatArg(const WideString& v) : FKind(akString), FWide(true), FOwned(WideToAnsi(v)) {}

TFormatArg::TFormatArg(const char16_t* v) : TFormatArg(WideString(v != nullptr ? v : u"")) {}

namespace {
class TFormatter {
public:
    TFormatter(const String& fmt, std::initializer_list<TFormatArg> args) : FFmt(fmt), FArgs(args) {}

    String Run() {
        String out;
        out.reserve(FFmt.size() + 16);
        size_t i = 0, n = FFmt.size();
        while (i < n) {
            size_t pct = FFmt.find('%', i);
            if (pct == String::npos) {
                out.append(FFmt, i, String::npos);
                break;
            }
            out.append(FFmt, i, pct - i);
            i = pct + 1;
            if (i < n && FFmt[i] == '%') {
                out += '%';
                ++i;
                continue;
            }
            // A "%" that ends the format also comes here and is refused once no type letter is
            // found.
            i = Specifier(i, out);
        }
        return out;
    }

private:
    [[noreturn]] void Invalid() const {
        throw EConvertError("Format '" + FFmt + "' invalid or incompatible with argument");
    }

    const TFormatArg& NextArg() {
        // An explicit index is not checked where it is read; one past the last argument is caught
        // here.
        if (FNext >= FArgs.size()) throw EConvertError("No argument for format '" + FFmt + "'");
        return FArgs.begin()[FNext++];
    }

    // A number written in the format, or "*" taken from the arguments; -1 when neither.
    int ReadNumber(size_t& i) {
        if (i < FFmt.size() && FFmt[i] == '*') {
            ++i;
            const TFormatArg& a = NextArg();
            if (a.Kind() != TFormatArg::akInteger && a.Kind() != TFormatArg::akUnsigned) Invalid();
            return static_cast<int>(a.AsInteger());
        }
        // Starting at -1 tells "no digits" from a written 0.
        int v = -1;
        while (i < FFmt.size() && FFmt[i] >= '0' && FFmt[i] <= '9') {
            v = (v < 0 ? 0 : v) * 10 + (FFmt[i] - '0');
            // Checked after each digit, so v cannot overflow however long the number is.
            if (v > 100000) Invalid();
            ++i;
        }
        return v;
    }

    // Reads one specifier starting after its "%", appends its text; returns the index after it.
    size_t Specifier(size_t i, String& out) {
        bool left = false;
        // This number may be an index or a width; only a following ":" tells. "%1:-8.2f" gives
        // index 1, left alignment, width 8 and precision 2, while "%8d" keeps 8 as the width.
        int number = ReadNumber(i);
        if (number >= 0 && i < FFmt.size() && FFmt[i] == ':') {
            // Indexes count from 0, and later specifiers go on from here: "%1:s %s" prints
            // arguments 1 and 2.
            FNext = static_cast<size_t>(number);
            ++i;
            number = -1;
        }
        if (number < 0 && i < FFmt.size() && FFmt[i] == '-') {
            left = true;
            ++i;
        }
        int width = number >= 0 ? number : ReadNumber(i);
        int precision = -1;
        if (i < FFmt.size() && FFmt[i] == '.') {
            ++i;
            precision = ReadNumber(i);
            // A "." without digits means precision 0, not the default of the type.
            if (precision < 0) precision = 0;
        }
        if (i >= FFmt.size()) Invalid();
        char type = FFmt[i++];
        if (type >= 'A' && type <= 'Z') type = static_cast<char>(type + 32);

        // The value is taken after any "*", so "%*.*f" uses width, precision, value in that order.
        String text = Convert(type, precision, NextArg());
        // The cast keeps the comparison signed; an absent width of -1 would otherwise become huge.
        // Longer text is never cut.
        if (width > static_cast<int>(text.size())) {
            String pad(static_cast<size_t>(width) - text.size(), ' ');
            text = left ? text + pad : pad + text;
        }
        out += text;
        return i;
    }

    String Convert(char type, int precision, const TFormatArg& a) {
        bool integer = a.Kind() == TFormatArg::akInteger || a.Kind() == TFormatArg::akUnsigned;
        switch (type) {
        case 'd':
        case 'u':
        case 'x': {
            if (!integer) Invalid();
            Int64 v = a.AsInteger();
            bool unsignedValue = a.Kind() == TFormatArg::akUnsigned || type != 'd';
            UInt64 bits = static_cast<UInt64>(v);
            // A 32-bit -1 is held sign-extended to 64 bits; the mask makes "%u" give 4294967295.
            if (unsignedValue && a.Size() == 4) bits &= 0xFFFFFFFFu;  // a negative Integer's own bits
            String digits;
            bool negative = !unsignedValue && v < 0;
            if (type == 'x') digits = IntToHexBits(bits, 0);
            else if (negative) digits = IntToStr(v).substr(1);
            else digits = UIntToStr(bits);
            // Zeros go in before the sign is added: "%.5d" of -42 gives "-00042".
            if (precision > static_cast<int>(digits.size())) digits.insert(0, static_cast<size_t>(precision) - digits.size(), '0');
            return negative ? "-" + digits : digits;
        }
        case 'p':
            if (a.Kind() != TFormatArg::akPointer) Invalid();
            return IntToHexBits(static_cast<UInt64>(a.AsInteger()), 8);
        case 's': {
            String s;
            if (a.Kind() == TFormatArg::akString) s = String(a.AsText());
            else if (a.Kind() == TFormatArg::akChar) s = String(1, static_cast<char>(a.AsInteger()));
            else Invalid();
            if (precision >= 0 && precision < static_cast<int>(s.size())) s.resize(static_cast<size_t>(precision));
            return s;
        }
        case 'f':
        case 'e':
        case 'g':
        case 'n':
        case 'm': {
            // Integers are not converted: "%f" with the argument 3 raises.
            if (a.Kind() != TFormatArg::akFloat) Invalid();
            double v = a.AsFloat();
            switch (type) {
            case 'f': return FloatToStrF(v, ffFixed, 18, precision < 0 ? 2 : precision);
            case 'n': return FloatToStrF(v, ffNumber, 18, precision < 0 ? 2 : precision);
            case 'm': return FloatToStrF(v, ffCurrency, 18, precision < 0 ? CurrencyDecimals : precision);
            case 'e': return FloatToStrF(v, ffExponent, precision < 0 ? 15 : precision, 3);
            default: return FloatToStrF(v, ffGeneral, precision < 0 ? 15 : precision, 3);
            }
        }
        default:
            Invalid();
        }
    }

    const String& FFmt;
    std::initializer_list<TFormatArg> FArgs;
    // Run does not reset this, so a formatter serves for one run.
    size_t FNext = 0;
};
}  // namespace

String FormatArgs(const String& Fmt, std::initializer_list<TFormatArg> Args) { return TFormatter(Fmt, Args).Run(); }
