// The parameter rows' own small services: how many registers a row spans and its text.
#include <algorithm>

#include "app/Work.h"
#include "platform/rtl/Convert.h"

Integer IntParameter::Registers() const {
    switch (Kind) {
    case KindDateTime: return 2;
    case KindDiscreteInput: return 8;
    default: return 1;
    }
}

String IPAddrParameter::Text() const { return IPv4Text(Octets); }

String TextParameter::Text() const {
    // The text ends at the first zero byte, or at the end of Buffer when it is full and holds
    // none.
    auto end = std::find(Buffer.begin(), Buffer.end(), '\0');
    return String(Buffer.begin(), end);
}

void TextParameter::SetText(const String& Value) {
    Buffer.assign(static_cast<std::size_t>(std::max(Length, 0)), '\0');
    // A longer value is cut to Length without a closing zero; a shorter one keeps the zeros after
    // it: with Length 8, "ABC" leaves five.
    std::copy_n(Value.begin(), std::min(Value.size(), Buffer.size()), Buffer.begin());
}

Integer* TParameterSlot::RowField() const {
    if (Int) return &Int->Row;
    if (Float) return &Float->Row;
    if (IPAddr) return &IPAddr->Row;
    if (Text) return &Text->Row;
    return nullptr;
}

// Tests the pointers in RowField's order, so both answer for the same parameter; an empty slot
// gives nullptr.
Byte* TParameterSlot::GroupOpen() const {
    if (Int) return Int->GroupOpen;
    if (Float) return Float->GroupOpen;
    if (IPAddr) return IPAddr->GroupOpen;
    if (Text) return Text->GroupOpen;
    return nullptr;
}
