#pragma once
// Texts of the client's table and points that records repeat, made again only when what
// they are made of changes: a device's set points are the same record after record, and
// so are the words of a point's label.
#include <cstring>
#include <string_view>

#include "platform/rtl/Convert.h"
#include "platform/rtl/FormatSettings.h"

// A number as the client's table shows it: one decimal.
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

// A point's label: "Heating: On", a line break, "Sensor error: No".
class TClientPointLabelMemo {
public:
    const String& Label(std::string_view Heating, std::string_view HeatingState, std::string_view Sensor,
                        std::string_view SensorState) {
        const std::string_view parts[4] = {Heating, HeatingState, Sensor, SensorState};
        bool same = FKnown;
        for (int i = 0; i < 4 && same; ++i) same = FParts[i] == parts[i];
        if (!same) {
            for (int i = 0; i < 4; ++i) FParts[i].assign(parts[i]);
            FLabel = FParts[0] + ": " + FParts[1] + "\r" + FParts[2] + ": " + FParts[3];
            FKnown = true;
        }
        return FLabel;
    }

private:
    bool FKnown = false;
    String FParts[4];
    String FLabel;
};
