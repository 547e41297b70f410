#include "grid/VerUtilText.h"

#include "platform/rtl/CodePages.h"

String EncodeWideStr(const WideString& Value) {
    String S = "|\\";
    S.reserve(2 + 2 * Value.size());
    for (char16_t C : Value) {
        S.push_back(static_cast<char>(C >> 8));
        S.push_back(static_cast<char>(C & 0xFF));
    }
    return S;
}

WideString DecodeWideStr(const String& Value) {
    if (Value.size() < 2 || Value[0] != '|' || Value[1] != '\\') return AnsiToWide(Value);
    WideString W;
    for (size_t i = 2; i + 1 < Value.size(); i += 2)
        W.push_back(static_cast<char16_t>((static_cast<unsigned char>(Value[i]) << 8) |
                                          static_cast<unsigned char>(Value[i + 1])));
    return W;
}
