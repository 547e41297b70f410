#pragma once
// The decimal digits of a double, shared by the number formatters.
#include <string>

// Value = (Negative ? -1 : 1) * 0.D1D2D3... * 10^Exponent; Digits holds no trailing
// zeros and is empty for zero.
struct TFloatRec {
    bool Negative = false;
    int Exponent = 0;
    std::string Digits;
};

// Rounds |Value| half away from zero, on its exact binary value, to at most Precision
// significant digits (1..18) and at most Decimals digits after the point.
TFloatRec FloatToDecimal(double Value, int Precision, int Decimals);
