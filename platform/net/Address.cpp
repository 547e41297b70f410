#include "platform/net/Address.h"

#include <string>

bool ParseDottedIPv4(const String& Text, std::uint32_t& Address) {
    std::uint32_t result = 0;
    int fields = 0;
    std::size_t i = 0;
    while (fields < 4) {
        std::size_t start = i;
        unsigned value = 0;
        while (i < Text.size() && Text[i] >= '0' && Text[i] <= '9' && i - start < 4) {
            value = value * 10 + static_cast<unsigned>(Text[i] - '0');
            ++i;
        }
        // A fourth digit is consumed just to be refused here, so value stays at most 9999 and
        // "0001" fails on its length.
        if (i == start || i - start > 3 || value > 255) return false;
        result = (result << 8) | value;
        ++fields;
        if (fields < 4) {
            if (i >= Text.size() || Text[i] != '.') return false;
            ++i;
        }
    }
    if (i != Text.size()) return false;
    // A false return leaves the caller's Address as it was.
    Address = result;
    return true;
}

String FormatDottedIPv4(std::uint32_t Address) {
    return std::to_string(Address >> 24) + "." + std::to_string((Address >> 16) & 255) + "." +
           std::to_string((Address >> 8) & 255) + "." + std::to_string(Address & 255);
}
