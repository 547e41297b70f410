#pragma once
// A number as the client's table shows it (one decimal), formatted again only when the
// value or the decimal separator changes: a device's set points are the same record
// after record, and the table shows them in every row.
#include <cstring>

#include "platform/rtl/Convert.h"
#include "platform/rtl/FormatSettings.h"

inline String ClientFixedText(Single Value) { return FloatToStrF(Value, ffFixed, 5, 1); }

class TClientFixedTextMemo {
public:
    const String& Text(Single Value) {
        // Compared bit for bit: -0 and 0 are told apart, and a NaN matches itself.
        if (!FKnown || FSeparator != DecimalSeparator || std::memcmp(&FValue, &Value, sizeof Value) != 0) {
            FText = ClientFixedText(Value);
            FValue = Value;
            FSeparator = DecimalSeparator;
            FKnown = true;
        }
        return FText;
    }

private:
    bool FKnown = false;
    Single FValue = 0;
    char FSeparator = 0;
    String FText;
};
