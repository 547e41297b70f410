// Keyed scrambling and the 6-bit text form of the settings component's encoded values.
#include "controls/base/ZEVStrings.h"

#include <algorithm>

#include "platform/rtl/Convert.h"
#include "platform/rtl/StrUtils.h"

namespace {

// Both directions feed the scrambled byte back into the running key, so decoding with
// the same key retraces the encoding.
String Scramble(const String& S, DWORD Key, bool Encoding) {
    String result(S.size(), '\0');
    std::uint32_t k = Key & 0xFFFF;
    for (size_t i = 0; i < S.size(); ++i) {
        const Byte in = static_cast<Byte>(S[i]);
        const Byte out = static_cast<Byte>(in ^ (k >> 8));
        result[i] = static_cast<char>(out);
        const Byte scrambled = Encoding ? out : in;
        k = ((k + scrambled) * 52845u + 22719u) & 0xFFFF;
    }
    return result;
}

constexpr int Base64First = 48;  // "0"; the alphabet runs to "o"

} // namespace

String ZEVEncode(const String& S, DWORD Key) { return Scramble(S, Key, true); }

String ZEVDecode(const String& S, DWORD Key) { return Scramble(S, Key, false); }

String ZEVEncode64(const String& S) {
    String data = S;
    if (data.empty())
        data.assign({' ', ' ', '\0'});
    else
        data.append((3 - data.size() % 3) % 3, ' ');
    String result = IntToStr(static_cast<Int64>(S.size())) + ':';
    for (size_t i = 0; i < data.size(); i += 3) {
        const std::uint32_t group = static_cast<std::uint32_t>(static_cast<Byte>(data[i])) << 16 |
                                    static_cast<std::uint32_t>(static_cast<Byte>(data[i + 1])) << 8 |
                                    static_cast<Byte>(data[i + 2]);
        for (int shift = 18; shift >= 0; shift -= 6)
            result += static_cast<char>(Base64First + ((group >> shift) & 0x3F));
    }
    return result;
}

String ZEVDecode64(const String& S) {
    if (S.empty()) return String();
    const size_t colon = S.find(':');
    const Integer length = StrToInt(colon == String::npos ? S : S.substr(0, colon));
    const String payload = colon == String::npos ? S : S.substr(colon + 1);
    String result;
    for (size_t i = 0; i + 4 <= payload.size(); i += 4) {
        std::uint32_t group = 0;
        // A character outside the alphabet is kept to its six bits, so no input reaches
        // beyond its three bytes.
        for (size_t j = 0; j < 4; ++j)
            group = group << 6 | (static_cast<std::uint32_t>(static_cast<Byte>(payload[i + j]) - Base64First) & 0x3F);
        result += static_cast<char>(group >> 16);
        result += static_cast<char>((group >> 8) & 0xFF);
        result += static_cast<char>(group & 0xFF);
    }
    if (length < Length(result)) result.resize(static_cast<size_t>(std::max<Integer>(length, 0)));
    return result;
}
